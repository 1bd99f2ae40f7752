// OV3Event: construction, release of the attribute tree and the labelled transitions.
#include "ov3c/frontend/OV3Event.h"

#include "ov3c/frontend/OV3Transition.h"
#include "utility/UTAVLTree.h"
#include "utility/UTListCell.h"

// Keeps an event's attribute tree and the transitions it labels. The tree is deleted with the
// event, while AddTransition stores only the address of a transition, which must stay alive as
// long as GetTransitions may hand it out.
OV3Event::OV3Event(const UTString& file, int line, const UTString& name, UTAVLTree* attributes)
    : OV3NamedElement(file, line, name), m_Attributes(attributes) {}

OV3Event::~OV3Event() { delete m_Attributes; }

void OV3Event::AddTransition(OV3Transition& transition) {
  m_Transitions.InsertItemLast(&transition);
}

void OV3Event::GetTransitions(UTList& out) const {
  for (UTListCell* cell = m_Transitions.GetNthCell(1); cell; cell = cell->GetNextCell())
    out.InsertItemLast(cell->GetItem());
}

void OV3Event::Free(void* element) { delete static_cast<OV3Event*>(element); }
