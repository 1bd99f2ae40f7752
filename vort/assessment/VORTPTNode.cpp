// VORTPTNode: the shared entries of parent sets, their comparison and their release.
#include "vort/assessment/VORTPTNode.h"

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/model/VORTVariable.h"

namespace {

int IndexOf(VORTVariable* gate) { return gate->GetAttributes()->GetAttributeValueAsInt("PTINDEX", 0); }

}  // namespace

VORTPTNode::VORTPTNode(VORTVariable* gate, int connective, bool polarity, VORTPTNode* next)
    : _gate(gate), _connective(connective), _polarity(polarity), _next(next), _references(0),
      _length(1 + (next != nullptr ? next->_length : 0)) {
  if (next != nullptr) next->Retain();
  QUILMemoryManager::TraceNew(this, "VORTPTNode");
}

VORTPTNode::~VORTPTNode() { QUILMemoryManager::TraceDelete(this, "VORTPTNode"); }

int VORTPTNode::Compare(VORTVariable* gate1, bool polarity1, const VORTPTNode* rest1, VORTVariable* gate2,
                        bool polarity2, const VORTPTNode* rest2) {
  for (;;) {
    // Gates are compared by identity first: the index is read only where the sets differ.
    if (gate1 != gate2) return IndexOf(gate1) - IndexOf(gate2);
    if (polarity1 != polarity2) return polarity1 ? 1 : -1;
    // Rests are canonical nodes of the tree: the same node is the same set.
    if (rest1 == rest2) return 0;
    if (rest1 == nullptr) return 1;
    if (rest2 == nullptr) return -1;
    gate1 = rest1->_gate;
    polarity1 = rest1->_polarity;
    gate2 = rest2->_gate;
    polarity2 = rest2->_polarity;
    rest1 = rest1->_next;
    rest2 = rest2->_next;
  }
}

int VORTPTNode::CompareNodes(const VORTPTNode* a, const VORTPTNode* b) {
  if (a == b) return 0;
  if (a == nullptr) return 1;
  if (b == nullptr) return -1;
  return Compare(a->_gate, a->_polarity, a->_next, b->_gate, b->_polarity, b->_next);
}

void VORTPTNode::Release(void* node) {
  VORTPTNode* n = static_cast<VORTPTNode*>(node);
  while (n != nullptr && --n->_references <= 0) {
    VORTPTNode* next = n->_next;
    delete n;
    n = next;
  }
}
