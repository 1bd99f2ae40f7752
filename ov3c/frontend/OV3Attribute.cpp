// OV3Attribute: construction, value assignment and free callback.
#include "ov3c/frontend/OV3Attribute.h"

#include "ov3c/frontend/OV3Expression.h"

// Binds a name to a value expression that is held by pointer: the constructor makes no copy and
// the destructor leaves the expression alone.
OV3Attribute::OV3Attribute(const UTString& file, int line, const UTString& name,
                           OV3Expression* value, bool isVirtual)
    : OV3NamedElement(file, line, name), OV3VirtualElement(isVirtual), m_Value(value) {}

void OV3Attribute::SetExpression(OV3Expression& expression) { *m_Value = expression; }

// The pointer must be that of the OV3Attribute itself; one to its OV3VirtualElement base would be
// cast to a wrong address.
void OV3Attribute::Free(void* attribute) { delete static_cast<OV3Attribute*>(attribute); }
