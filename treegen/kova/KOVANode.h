// KOVANode: a node of a shared, reduced decision diagram over multi-valued variables. The
// internal node (x, c, T, E) stands for { (x = c) and p : p in T } united with E; the two leaves
// stand for the empty set (index 0) and the set holding only the empty product (index 1).
// Each node knows the fewest and the most literals of its products, found from its sons when it
// is made: an operation can then tell without a walk that no product of one sum contains one of
// another.
#pragma once

#include <climits>

#include "treegen/kova/KOVAVariable.h"

class KOVAConstant;
class KOVAEvent;

class KOVANode {
public:
  KOVANode(int index, KOVAVariable* variable, KOVAConstant* constant, KOVANode* thenSon,
           KOVANode* elseSon)
      : _index(index), _variable(variable), _constant(constant), _then(thenSon), _else(elseSon),
        _event(nullptr), _flag(0) {
    if (variable == nullptr) {
      // A leaf: the empty product has no literal; the empty set has no product at all.
      _shortest = index == 1 ? 0 : INT_MAX;
      _longest = index == 1 ? 0 : -1;
    } else {
      int thenShortest = thenSon->_shortest == INT_MAX ? INT_MAX : thenSon->_shortest + 1;
      _shortest = thenShortest < elseSon->_shortest ? thenShortest : elseSon->_shortest;
      int thenLongest = thenSon->_longest < 0 ? -1 : thenSon->_longest + 1;
      _longest = thenLongest > elseSon->_longest ? thenLongest : elseSon->_longest;
    }
  }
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
  // The number of literals of the shortest and of the longest product: INT_MAX and -1 for the
  // empty set.
  int GetShortestProduct() const { return _shortest; }
  int GetLongestProduct() const { return _longest; }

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
  int _shortest;  // beside the index and the flag, where the node has room to spare
  KOVAVariable* _variable;
  KOVAConstant* _constant;
  KOVANode* _then;
  KOVANode* _else;
  KOVAEvent* _event;
  int _flag;
  int _longest;
};
