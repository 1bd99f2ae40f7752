// OV3Operator: construction and release of the arguments.
#include "ov3c/frontend/OV3Operator.h"

#include "utility/UTList.h"

// Takes over the argument list and refers to the body without owning it, so destruction releases
// the one and leaves the other.
OV3Operator::OV3Operator(const UTString& file, int line, const UTString& name, const Type& type,
                         const UTString& typeName, UTList* arguments, OV3Expression* body)
    : OV3TypedElement(file, line, name, type, typeName), m_Arguments(arguments), m_Body(body) {}

OV3Operator::~OV3Operator() { m_Arguments->DeleteWithItems(OV3TypedElement::Free); }

// The cast adjusts nothing, so element must have been stored as an OV3Operator pointer.
void OV3Operator::Free(void* element) { delete static_cast<OV3Operator*>(element); }
