// PATHGENNode: nodes of the sequence decision diagrams and their walks; every walk keeps its
// own stack, as products and sets may be long chains.
#include "pathgen/PATHGENNode.h"

#include <utility>
#include <vector>

#include "pathgen/PATHGENVariable.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

PATHGENNode::PATHGENNode(int index, int groupIndex, PATHGENVariable* variable,
                         PATHGENNode* thenSon, PATHGENNode* elseSon)
    : _index(index), _groupIndex(groupIndex), _variable(variable), _thenSon(thenSon),
      _elseSon(elseSon), _flag(0) {}

PATHGENNode::~PATHGENNode() {}

int PATHGENNode::GetIndexOfVariable() const { return _variable ? _variable->GetIndex() : -1; }

int PATHGENNode::GetIndexOfVariableGroup() const {
  return _variable ? _variable->GetGroupIndex() : -1;
}

void PATHGENNode::SetFlags(int flag) {
  std::vector<PATHGENNode*> stack{this};
  while (!stack.empty()) {
    PATHGENNode* node = stack.back();
    stack.pop_back();
    // Along the else-chain; each then-son starts a chain of its own.
    for (; node && node->_flag != flag; node = node->_elseSon) {
      node->_flag = flag;
      if (node->_thenSon) stack.push_back(node->_thenSon);
    }
  }
}

void PATHGENNode::_CollectDescendants(UTList& list) {
  // (node, sons done): a node is appended after both of its subdiagrams.
  std::vector<std::pair<PATHGENNode*, bool>> stack{{this, false}};
  while (!stack.empty()) {
    auto [node, done] = stack.back();
    stack.pop_back();
    if (done) {
      list.InsertItemLast(node);
      continue;
    }
    if (!node || node->IsLeaf() || node->_flag != 0) continue;
    node->_flag = 1;
    stack.emplace_back(node, true);
    stack.emplace_back(node->_elseSon, false);
    stack.emplace_back(node->_thenSon, false);
  }
}

void PATHGENNode::CollectDescendants(UTList& list) {
  int before = list.GetItemNumber();
  _CollectDescendants(list);
  // Only the nodes this call marked are in the list after the earlier items.
  UTListCell* cell = before > 0 ? list.GetNthCell(before)->GetNextCell() : list.GetNthCell(1);
  for (; cell; cell = cell->GetNextCell()) static_cast<PATHGENNode*>(cell->GetItem())->_flag = 0;
}

PATHGENNode* PATHGENNode::GetOtherwiseSon(PATHGENVariable* v) {
  PATHGENNode* node = this;
  while (node && node->IsInternalNode() && node->_variable == v) node = node->_elseSon;
  return node;
}

int PATHGENNode::Compare(void* a, void* b) {
  PATHGENNode* x = static_cast<PATHGENNode*>(a);
  PATHGENNode* y = static_cast<PATHGENNode*>(b);
  if (x == y) return 0;
  if (!x) return -1;
  if (!y) return 1;
  int order = x->GetIndexOfVariable() - y->GetIndexOfVariable();
  if (order != 0) return order;
  order = (x->_thenSon ? x->_thenSon->_index : -1) - (y->_thenSon ? y->_thenSon->_index : -1);
  if (order != 0) return order;
  return (x->_elseSon ? x->_elseSon->_index : -1) - (y->_elseSon ? y->_elseSon->_index : -1);
}

void PATHGENNode::Delete(void* node) { delete static_cast<PATHGENNode*>(node); }
