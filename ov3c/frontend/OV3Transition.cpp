// OV3Transition: construction and release of the members.
#include "ov3c/frontend/OV3Transition.h"

#include "ov3c/frontend/OV3SynchronizedEvent.h"
#include "utility/UTList.h"

// Takes over the member list, which may be null, and frees it together with its members.
OV3Transition::OV3Transition(const UTString& file, int line, const UTString& label,
                             UTList* members)
    : OV3NamedElement(file, line, label), m_Members(members), m_Flag(false) {}

OV3Transition::~OV3Transition() {
  // Freeing a member leaves its guard and action alone, since those belong to the factories.
  if (m_Members) m_Members->DeleteWithItems(OV3SynchronizedEvent::Free);
}

void OV3Transition::Free(void* element) { delete static_cast<OV3Transition*>(element); }
