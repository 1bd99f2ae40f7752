// OV3FlatNode: construction and release of the element sets.
#include "ov3c/frontend/OV3FlatNode.h"

#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3Observer.h"
#include "ov3c/frontend/OV3Parameter.h"
#include "ov3c/frontend/OV3Transition.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"

// Takes over seven containers as given and releases them with the node. Six go through
// DeleteWithItems with the callback matching their item type, so a container must hold only that
// type; the assertion list alone is deleted without its items. The class-with-block mark starts
// false and can only be raised afterwards.
OV3FlatNode::OV3FlatNode(const UTString& file, int line, const UTString& name,
                         UTAVLTree* variables, UTAVLTree* events, UTAVLTree* parameters,
                         UTAVLTree* observers, UTList* transitions, UTList* hiddenEvents,
                         UTList* assertion)
    : OV3NamedElement(file, line, name), m_Variables(variables), m_Events(events),
      m_Parameters(parameters), m_Observers(observers), m_Transitions(transitions),
      m_HiddenEvents(hiddenEvents), m_Assertion(assertion), m_IsClassWithBlock(false) {}

OV3FlatNode::~OV3FlatNode() {
  // The null tests are needed because DeleteWithItems is a member call.
  if (m_Variables) m_Variables->DeleteWithItems(OV3Variable::Free);
  if (m_Events) m_Events->DeleteWithItems(OV3Event::Free);
  if (m_Parameters) m_Parameters->DeleteWithItems(OV3Parameter::Free);
  if (m_Observers) m_Observers->DeleteWithItems(OV3Observer::Free);
  if (m_Transitions) m_Transitions->DeleteWithItems(OV3Transition::Free);
  if (m_HiddenEvents) m_HiddenEvents->DeleteWithItems(UTString::Free);
  // Freeing the items here would delete instructions that their factory deletes again in its
  // TearDown.
  delete m_Assertion;
}

void OV3FlatNode::Free(void* node) { delete static_cast<OV3FlatNode*>(node); }
