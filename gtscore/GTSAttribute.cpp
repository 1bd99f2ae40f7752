// GTSAttribute: attributes of variables and events.
#include "gtscore/GTSAttribute.h"

#include "gtscore/GTSDistribution.h"

// Pairs a name with a distribution it owns, and supplies the callbacks that let a name-ordered
// tree sort, search and free such pairs. Both comparators must order names alike, or a search by
// key could miss a stored attribute.
GTSAttribute::GTSAttribute(UTString const& name, GTSDistribution* distribution)
    : m_Name(name), m_Distribution(distribution) {}

GTSAttribute::~GTSAttribute() { delete m_Distribution; }

void GTSAttribute::SetDistribution(GTSDistribution& distribution) {
  SetDistribution(&distribution);
}

void GTSAttribute::SetDistribution(GTSDistribution* distribution) {
  // Without this test, setting the current distribution again would delete it and then keep the
  // dangling pointer.
  if (m_Distribution == distribution) return;
  delete m_Distribution;
  m_Distribution = distribution;
}

int GTSAttribute::CompareByName(void* a, void* b) {
  if (!a || !b) return (a == b) ? 0 : (a ? -1 : 1);
  return static_cast<GTSAttribute*>(a)->m_Name.Compare(static_cast<GTSAttribute*>(b)->m_Name);
}

int GTSAttribute::CompareToName(void* attribute, void* name) {
  if (!attribute || !name) return (attribute == name) ? 0 : (attribute ? -1 : 1);
  return static_cast<GTSAttribute*>(attribute)->m_Name.Compare(*static_cast<UTString*>(name));
}

void GTSAttribute::Free(void* attribute) { delete static_cast<GTSAttribute*>(attribute); }
