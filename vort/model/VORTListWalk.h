// VORTListWalk: visits the items of a QUIL container in order without allocating a cursor, so
// that walks stay cheap and a failed allocation cannot strand one.
#pragma once

#include "quil/src/Containers/QUILContainer.h"
#include "quil/src/Containers/QUILList.h"

namespace VORTListWalkDetail {

template <class Visit> int Call(void* item, void* visit) {
  (*static_cast<Visit*>(visit))(item);
  return 1;
}

}  // namespace VORTListWalkDetail

// Calls visit(item) for every item, in the container's order (the search never matches).
template <class Visit> void VORTForEachItem(QUILContainer* container, Visit visit) {
  container->LookForItem(VORTListWalkDetail::Call<Visit>, &visit);
}

// The same walk over a list, inline: no list derived from QUILList changes LookForItem, so the
// items come in the same order with the next link read after each visit, as above.
template <class Visit> void VORTForEachItem(QUILList* list, Visit visit) { list->VisitItems(visit); }
