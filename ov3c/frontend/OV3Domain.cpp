// OV3Domain: construction and release of the symbol values.
#include "ov3c/frontend/OV3Domain.h"

#include "utility/UTList.h"
#include "utility/UTVariant.h"

// Holds a domain's symbol list, which may be null, and frees it together with its UTVariant items
// on destruction.
OV3Domain::OV3Domain(const UTString& file, int line, const UTString& name, UTList* symbols)
    : OV3NamedElement(file, line, name), m_Symbols(symbols) {}

OV3Domain::~OV3Domain() {
  if (m_Symbols) m_Symbols->DeleteWithItems(UTVariant::Free);
}

void OV3Domain::Free(void* element) { delete static_cast<OV3Domain*>(element); }
