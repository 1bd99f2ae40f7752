// OV3Function: construction and release of the argument and instruction lists.
#include "ov3c/frontend/OV3Function.h"

#include "ov3c/frontend/OV3TypedElement.h"
#include "utility/UTList.h"

// Takes over both lists and releases them differently: the arguments go with their items, while
// the instructions stay alive for their factory to delete, so only their list is freed.
OV3Function::OV3Function(const UTString& file, int line, const UTString& name, UTList* arguments,
                         UTList* instructions)
    : OV3NamedElement(file, line, name), m_Arguments(arguments), m_Instructions(instructions) {}

OV3Function::~OV3Function() {
  if (m_Arguments) m_Arguments->DeleteWithItems(OV3TypedElement::Free);
  delete m_Instructions;
}

void OV3Function::Free(void* element) { delete static_cast<OV3Function*>(element); }
