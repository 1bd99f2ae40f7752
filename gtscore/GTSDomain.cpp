// GTSDomain: domains of a GTS model.
#include "gtscore/GTSDomain.h"

#include "utility/UTList.h"
#include "utility/UTVariant.h"

// Ties a name to a list of symbols and owns both the list and its UTVariant items. The comparators
// serve containers ordered by name.
GTSDomain::GTSDomain(UTString const& name, UTList* symbols) : m_Name(name), m_Symbols(symbols) {}

GTSDomain::~GTSDomain() {
  if (m_Symbols) m_Symbols->DeleteWithItems(UTVariant::Free);
}

int GTSDomain::CompareByName(void* a, void* b) {
  // Two nulls are equal; otherwise the null side comes last: (domain, null) gives -1 and (null,
  // domain) gives 1.
  if (!a || !b) return (a == b) ? 0 : (a ? -1 : 1);
  return static_cast<GTSDomain*>(a)->m_Name.Compare(static_cast<GTSDomain*>(b)->m_Name);
}

int GTSDomain::CompareToName(void* domain, void* name) {
  if (!domain || !name) return (domain == name) ? 0 : (domain ? -1 : 1);
  return static_cast<GTSDomain*>(domain)->m_Name.Compare(*static_cast<UTString*>(name));
}

void GTSDomain::Free(void* domain) { delete static_cast<GTSDomain*>(domain); }
