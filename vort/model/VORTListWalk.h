// VORTListWalk: visits the items of a QUIL container in order without allocating a cursor, so
// that walks stay cheap and a failed allocation cannot strand one.
#pragma once

#include "quil/src/Containers/QUILContainer.h"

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
