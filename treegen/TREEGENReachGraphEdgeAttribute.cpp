// TREEGENReachGraphEdgeAttribute: event, transition and immediacy of a reachability-graph edge.
#include "treegen/TREEGENReachGraphEdgeAttribute.h"

#include "utility/UTIdentifier.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

// Keeps the event as a plain number and wraps the transition index in a heap UTIdentifier that the
// edge owns until its destructor; copying is deleted, so no two edges free the same one.
TREEGENReachGraphEdgeAttribute::TREEGENReachGraphEdgeAttribute(int eventIdentifier,
                                                               int transitionIdentifier,
                                                               bool immediate)
    : _eventIdentifier(eventIdentifier),
      _transitionIdentifier(new UTIdentifier(transitionIdentifier)),
      _immediate(immediate) {}

TREEGENReachGraphEdgeAttribute::~TREEGENReachGraphEdgeAttribute() { delete _transitionIdentifier; }

int TREEGENReachGraphEdgeAttribute::GetTransitionIdentifier() const {
  return _transitionIdentifier ? _transitionIdentifier->GetId() : -1;
}

void TREEGENReachGraphEdgeAttribute::Dump(UTTextWriter& writer) const {
  // Both ends of the arrow depend on _immediate; event 2 with transition 5, not immediate, gives "
  // --- ( eventID = 2 , transitionID = 5 ) ---> ".
  writer.Write(UTString(_immediate ? " - - ( " : " --- ( "));
  writer.Write(UTString("eventID = "));
  writer.Write(UTString::ToString(_eventIdentifier));
  writer.Write(UTString(" , transitionID = "));
  writer.Write(UTString::ToString(GetTransitionIdentifier()));
  writer.Write(UTString(_immediate ? " ) - -> " : " ) ---> "));
}

// Untyped so that it can serve as a free callback; the pointer must really be an edge attribute.
void TREEGENReachGraphEdgeAttribute::Free(void* attribute) {
  delete static_cast<TREEGENReachGraphEdgeAttribute*>(attribute);
}
