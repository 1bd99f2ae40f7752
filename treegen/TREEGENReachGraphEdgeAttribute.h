// TREEGENReachGraphEdgeAttribute: what one edge of a reachability graph stands for: the event
// and transition fired, and whether it was fired among immediate transitions.
#pragma once

class UTIdentifier;
class UTTextWriter;

class TREEGENReachGraphEdgeAttribute {
public:
  TREEGENReachGraphEdgeAttribute(int eventIdentifier, int transitionIdentifier, bool immediate);
  virtual ~TREEGENReachGraphEdgeAttribute();

  int GetEventIdentifier() const { return _eventIdentifier; }
  // -1 when the edge carries no transition index.
  int GetTransitionIdentifier() const;
  bool IsImmediate() const { return _immediate; }

  // The middle of a transition trace line: from " --- ( " to " ) ---> " (or the immediate form).
  void Dump(UTTextWriter& writer) const;

  static void Free(void* attribute);

private:
  TREEGENReachGraphEdgeAttribute(TREEGENReachGraphEdgeAttribute const&) = delete;
  TREEGENReachGraphEdgeAttribute& operator=(TREEGENReachGraphEdgeAttribute const&) = delete;

  int _eventIdentifier;
  UTIdentifier* _transitionIdentifier;
  bool _immediate;
};
