// KOVAFaultTree: a fault tree compiled from a sum of products: literal events, constants and
// AND/OR gates, with fresh gate names Gate1, Gate2 ... It owns its events.
// Invariant: gate and constant names are unique in the name index; literals are indexed by
// (decision variable, constant) instead, so a literal never answers for a gate name.
#pragma once

#include "treegen/kova/KOVAAVLTree.h"
#include "treegen/kova/KOVAEvent.h"
#include "treegen/kova/KOVAList.h"

class KOVAConstant;
class KOVAVariable;
class UTAVLTree;

class KOVAFaultTree {
public:
  KOVAFaultTree();
  ~KOVAFaultTree();
  KOVAFaultTree(KOVAFaultTree const&) = delete;
  KOVAFaultTree& operator=(KOVAFaultTree const&) = delete;

  // Every event in creation order.
  KOVAList& GetEvents() { return _events; }
  int GetTopFreshGateIndex() const { return _topFreshGateIndex; }
  void SetTopFreshGateIndex(int index) { _topFreshGateIndex = index; }
  // Names that fresh gates must avoid besides those of the tree: a tree of C strings ordered
  // by UTRawString::Compare (not owned), or null.
  void SetReservedNames(UTAVLTree* names) { _reservedNames = names; }

  // The gate or constant event of that name, or null.
  KOVAEvent* LookForEvent(const char* name);
  // The event of that name already in the tree, unchanged; otherwise a new one (value false,
  // no children).
  KOVAEvent* NewEvent(const char* name, KOVAEvent::Type type);
  // The basic event of the literal (variable = constant), named "<variable>_<constant>";
  // created once per literal.
  KOVAEvent* NewLiteralEvent(KOVAVariable* variable, KOVAConstant* constant);
  void RenameEvent(KOVAEvent* event, const char* name);
  // Raises the top index until the prefix and index name no event of the tree and no reserved
  // name, then creates that event.
  KOVAEvent* GetFreshGate(KOVAEvent::Type type);
  void AppendChildToGate(KOVAEvent* gate, KOVAEvent* child) { gate->AppendChild(child); }
  void CoalesceGate(KOVAEvent* gate, KOVAEvent* other) { gate->CoalesceGate(other); }

private:
  bool _IsNameUsed(const char* name);
  static int _CompareLiterals(void* a, void* b);

  KOVAAVLTree _eventsByName;
  KOVAAVLTree _literals;
  KOVAList _events;
  int _topFreshGateIndex;
  const char* _freshGatePrefix;
  UTAVLTree* _reservedNames;
};
