// OV3Parameter: construction, value assignment and free callback.
#include "ov3c/frontend/OV3Parameter.h"

#include "ov3c/frontend/OV3Expression.h"

// Keeps a pointer to an expression owned elsewhere, which the destructor leaves alone.
OV3Parameter::OV3Parameter(const UTString& file, int line, const UTString& name, const Type& type,
               OV3Expression* expression, const UTString& typeName)
    : OV3TypedElement(file, line, name, type, typeName), m_Expression(expression) {}

// Unlike the pointer overload, this changes the object and not the link, so other holders of the
// expression see the change.
void OV3Parameter::SetExpression(OV3Expression& expression) { *m_Expression = expression; }

void OV3Parameter::Free(void* element) { delete static_cast<OV3Parameter*>(element); }
