// GTSEvent: events of a GTS model.
#include "gtscore/GTSEvent.h"

#include "gtscore/GTSAttribute.h"
#include "utility/UTAVLTree.h"

// Holds an event's name, id and owned attribute tree, and answers queries for its delay and
// expectation by searching that tree by name. GetDelay and GetExpectation differ only in the key
// they pass to GetAttribute.
GTSEvent::GTSEvent(UTString const& name, UTAVLTree* attributes)
    : m_Name(name), m_Id(0), m_Attributes(attributes) {}

GTSEvent::GTSEvent(UTString const& name, int id, UTAVLTree* attributes)
    : m_Name(name), m_Id(id), m_Attributes(attributes) {}

GTSEvent::~GTSEvent() {
  if (m_Attributes) m_Attributes->DeleteWithItems(GTSAttribute::Free);
}

int GTSEvent::GetAttribute(char const* name, GTSDistribution*& distribution) const {
  if (!m_Attributes) return 3;
  // The comparator expects a UTString behind its void pointer, so the plain characters are wrapped
  // first.
  UTString key(name);
  GTSAttribute* attribute =
      static_cast<GTSAttribute*>(m_Attributes->LookForItem(GTSAttribute::CompareToName, &key));
  if (!attribute) return 3;
  // An attribute may hold a null distribution, so callers can get result 0 together with a null
  // pointer.
  distribution = attribute->GetDistribution();
  return 0;
}

int GTSEvent::GetDelay(GTSDistribution*& distribution) const {
  return GetAttribute("delay", distribution);
}

int GTSEvent::GetExpectation(GTSDistribution*& distribution) const {
  return GetAttribute("expectation", distribution);
}

int GTSEvent::CompareByName(void* a, void* b) {
  // The signs are the reverse of those in GTSAttribute and GTSDomain: (null, event) gives -1 here.
  if (!a || !b) return (a == b) ? 0 : (a ? 1 : -1);
  return static_cast<GTSEvent*>(a)->m_Name.Compare(static_cast<GTSEvent*>(b)->m_Name);
}

int GTSEvent::CompareToName(void* event, void* name) {
  if (!event || !name) return (event == name) ? 0 : (event ? 1 : -1);
  return static_cast<GTSEvent*>(event)->m_Name.Compare(*static_cast<UTString*>(name));
}

void GTSEvent::Free(void* event) { delete static_cast<GTSEvent*>(event); }
