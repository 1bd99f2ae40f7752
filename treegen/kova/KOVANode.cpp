// KOVANode: a node of a shared, reduced decision diagram.
#include "treegen/kova/KOVANode.h"

#include <vector>

#include "treegen/kova/KOVAConstant.h"

// Walks, marks and orders the nodes of a diagram. Marking relies on sharing, since a node already
// carrying the flag is not entered again, and ordering relies on son indexes in place of a
// descent.
KOVANode* KOVANode::GetOtherwiseSon(KOVAVariable* x) {
  KOVANode* node = this;
  while (node->_variable != nullptr && node->_variable == x) node = node->_else;
  return node;
}

void KOVANode::SetFlags(int flag) {
  // Explicit stack: else-chains are as long as the sums are wide.
  if (_flag == flag) return;
  std::vector<KOVANode*> stack;
  // Nodes are flagged when pushed, not when popped, so a node shared by several fathers enters the
  // stack once.
  _flag = flag;
  stack.push_back(this);
  while (!stack.empty()) {
    KOVANode* node = stack.back();
    stack.pop_back();
    if (node->_variable == nullptr) continue;
    if (node->_else->_flag != flag) {
      node->_else->_flag = flag;
      stack.push_back(node->_else);
    }
    if (node->_then->_flag != flag) {
      node->_then->_flag = flag;
      stack.push_back(node->_then);
    }
  }
}

int KOVANode::Compare(const KOVANode* b) const {
  // A leaf counts as 0, ahead of the 1-based variable indexes.
  int xa = _variable ? _variable->GetIndex() : 0;
  int xb = b->_variable ? b->_variable->GetIndex() : 0;
  if (xa != xb) return xa - xb;
  if (_constant != b->_constant) {
    int c = _constant->Compare(b->_constant);
    if (c != 0) return c;
  }
  // Sons are compared by index alone, which suffices because equal subdiagrams are shared; -1
  // stands for a missing son.
  int ta = _then ? _then->_index : -1;
  int tb = b->_then ? b->_then->_index : -1;
  if (ta != tb) return ta - tb;
  int ea = _else ? _else->_index : -1;
  int eb = b->_else ? b->_else->_index : -1;
  return ea - eb;
}

int KOVANode::Compare(void* a, void* b) {
  return static_cast<KOVANode*>(a)->Compare(static_cast<KOVANode*>(b));
}

void KOVANode::Delete(void* node) { delete static_cast<KOVANode*>(node); }
