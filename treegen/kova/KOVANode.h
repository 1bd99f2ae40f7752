// KOVANode: a node of a shared, reduced decision diagram over multi-valued variables. The
// internal node (x, c, T, E) stands for { (x = c) and p : p in T } united with E; the two leaves
// stand for the empty set (index 0) and the set holding only the empty product (index 1).
#pragma once

#include "treegen/kova/KOVAVariable.h"

class KOVAConstant;
class KOVAEvent;

class KOVANode {
public:
  KOVANode(int index, KOVAVariable* variable, KOVAConstant* constant, KOVANode* thenSon,
           KOVANode* elseSon)
      : _index(index), _variable(variable), _constant(constant), _then(thenSon), _else(elseSon),
        _event(nullptr), _flag(0) {}
  KOVANode(KOVANode const&) = delete;
  KOVANode& operator=(KOVANode const&) = delete;

  int GetIndex() const { return _index; }
  KOVAVariable* GetVariable() const { return _variable; }
  // Not defined on a leaf.
  int GetIndexOfVariable() const { return _variable->GetIndex(); }
  KOVAConstant* GetConstant() const { return _constant; }
  KOVANode* GetThenSon() const { return _then; }
  KOVANode* GetElseSon() const { return _else; }
  KOVAEvent* GetEvent() const { return _event; }
  void SetEvent(KOVAEvent* event) { _event = event; }
  int GetFlag() const { return _flag; }
  void SetFlag(int flag) { _flag = flag; }
  bool IsLeaf() const { return _variable == nullptr; }
  bool IsInternalNode() const { return _variable != nullptr; }

  // From this node on, the first node along the else-chain whose variable is not x; a leaf ends
  // the walk.
  KOVANode* GetOtherwiseSon(KOVAVariable* x);
  // Gives the flag to every node reachable through then- and else-sons, leaves included,
  // without walking below a node that already carries it.
  void SetFlags(int flag);

  // The unique-table order: variable indexes, constants, then-son indexes, else-son indexes.
  int Compare(const KOVANode* other) const;
  static int Compare(void* a, void* b);
  static void Delete(void* node);

private:
  int _index;
  KOVAVariable* _variable;
  KOVAConstant* _constant;
  KOVANode* _then;
  KOVANode* _else;
  KOVAEvent* _event;
  int _flag;
};
