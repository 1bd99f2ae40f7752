// OV3Observer: construction, value assignment and free callback.
#include "ov3c/frontend/OV3Observer.h"

#include "ov3c/frontend/OV3Expression.h"

// Keeps the pointer to an expression owned elsewhere and never deletes it; later changes go
// through that pointer.
OV3Observer::OV3Observer(const UTString& file, int line, const UTString& name, const Type& type,
              const UTString& typeName, OV3Expression* expression)
    : OV3TypedElement(file, line, name, type, typeName), m_Expression(expression) {}

// Overwrites the object in place, so every other holder of the same pointer sees the new value.
void OV3Observer::SetExpression(OV3Expression& expression) { *m_Expression = expression; }

void OV3Observer::Free(void* element) { delete static_cast<OV3Observer*>(element); }
