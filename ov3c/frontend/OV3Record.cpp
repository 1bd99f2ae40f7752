// OV3Record: construction and release of extends and variables.
#include "ov3c/frontend/OV3Record.h"

#include "ov3c/frontend/OV3ExtendedElement.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"

// Takes over two containers at construction and releases them with their contents at destruction.
// The mark starts false, so a new record counts as not being expanded.
OV3Record::OV3Record(const UTString& file, int line, const UTString& name,
                     UTList* extendedRecords, UTAVLTree* variables)
    : OV3NamedElement(file, line, name), m_ExtendedRecords(extendedRecords),
      m_Variables(variables), m_Flag(false) {}

// Either container may be null, meaning there is nothing to release.
OV3Record::~OV3Record() {
  if (m_ExtendedRecords) m_ExtendedRecords->DeleteWithItems(OV3ExtendedElement::Free);
  if (m_Variables) m_Variables->DeleteWithItems(OV3Variable::Free);
}

void OV3Record::Free(void* element) { delete static_cast<OV3Record*>(element); }
