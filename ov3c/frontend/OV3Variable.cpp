// OV3Variable: construction and release of the attribute tree (never its attributes).
#include "ov3c/frontend/OV3Variable.h"

#include "utility/UTAVLTree.h"

OV3Variable::OV3Variable(const UTString& file, int line, const UTString& name, const Type& type,
                         const Kind& kind, UTAVLTree* attributes, const UTString& typeName)
    : OV3TypedElement(file, line, name, type, typeName), m_Kind(kind), m_Attributes(attributes) {}

OV3Variable::~OV3Variable() { delete m_Attributes; }

void OV3Variable::Free(void* variable) { delete static_cast<OV3Variable*>(variable); }
