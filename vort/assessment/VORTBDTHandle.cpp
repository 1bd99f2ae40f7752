// VORTBDTHandle: trie insertion of products, the probability-ordered product tree with bounded
// size, module substitution and the probability methods.
#include "vort/assessment/VORTBDTHandle.h"

#include <algorithm>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTBDTUniqueTable.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/script/VORTCutoff.h"

namespace {

// Product-tree links of a leaf: then-child left (more probable), else-child right.
int Height(const VORTBDTNode* n) { return n != nullptr ? n->GetHeight() : 0; }

// A missing child counts 0, so a leaf without links has height 1. The children's heights must
// already be current.
void UpdateHeight(VORTBDTNode* n) { n->SetHeight(std::max(Height(n->thenChild), Height(n->elseChild)) + 1); }

// Needs a then-child. The in-order sequence is unchanged, and the caller must store the returned
// node where n hung. The parent field is left alone because it belongs to the trie, not to this
// tree.
VORTBDTNode* RotateRight(VORTBDTNode* n) {
  VORTBDTNode* l = n->thenChild;
  n->thenChild = l->elseChild;
  l->elseChild = n;
  // n now lies below l, so its height has to be computed first.
  UpdateHeight(n);
  UpdateHeight(l);
  return l;
}

VORTBDTNode* RotateLeft(VORTBDTNode* n) {
  VORTBDTNode* r = n->elseChild;
  n->elseChild = r->thenChild;
  r->thenChild = n;
  UpdateHeight(n);
  UpdateHeight(r);
  return r;
}

// A double rotation only when the inner grandchild is strictly higher: with equal heights (after
// a removal) the single rotation keeps the tree balanced, the double one may not.
VORTBDTNode* Rebalance(VORTBDTNode* n) {
  int a = Height(n->thenChild);
  int b = Height(n->elseChild);
  if (a >= b + 2) {
    // Inserting 0.5, 0.2, 0.3 gives the mirror case: 0.3 hangs left of 0.2, which is right of 0.5.
    // Rotating 0.2 right and then 0.5 left puts 0.3 on top with 0.5 left and 0.2 right.
    if (Height(n->thenChild->elseChild) > Height(n->thenChild->thenChild)) n->thenChild = RotateLeft(n->thenChild);
    return RotateRight(n);
  }
  if (b >= a + 2) {
    if (Height(n->elseChild->thenChild) > Height(n->elseChild->elseChild)) n->elseChild = RotateRight(n->elseChild);
    return RotateLeft(n);
  }
  n->SetHeight(std::max(a, b) + 1);
  return n;
}

}  // namespace

// The manager's empty leaf stands for no products; the trie code recognises it by comparing
// pointers, so _root is never null here.
VORTBDTHandle::VORTBDTHandle(VORTBDTManager* manager)
    : _manager(manager), _root(manager->GetEmptyLeaf()), _productTree(nullptr), _productCount(0),
      _lastInserted(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTBDTHandle");
}

VORTBDTHandle::~VORTBDTHandle() { QUILMemoryManager::TraceDelete(this, "VORTBDTHandle"); }

// Less probable leaves lie to the right, so the end of the else-chain is the minimum; null when no
// product is stored.
VORTBDTNode* VORTBDTHandle::GetLeastProbableLeaf() const {
  VORTBDTNode* n = _productTree;
  while (n != nullptr && n->elseChild != nullptr) n = n->elseChild;
  return n;
}

// Builds the chain of tests of items from..count-1 above a new product leaf.
VORTBDTNode* VORTBDTHandle::_Chain(VORTMinimalCutset* cutset, int from, VORTBDTNode** leaf) {
  VORTBDTUniqueTable* table = _manager->GetUniqueTable();
  VORTBDTNode* empty = table->GetEmptyLeaf();
  *leaf = table->MakeLeaf(cutset->GetProbability());
  VORTBDTNode* sub = *leaf;
  // Built from the last item upwards because each test needs its then-child first. With items 2,
  // 5, 9 and from = 1, the test of 9 goes above the leaf and the test of 5 above that. When from
  // equals the count, the bare leaf is returned.
  for (int i = cutset->GetCount() - 1; i >= from; i--) sub = table->MakeNode(cutset->GetItem(i), sub, empty);
  return sub;
}

// Trie insertion along one path (items sorted): a new leaf, or null when the product contains a
// stored product or is contained in stored ones.
VORTBDTNode* VORTBDTHandle::_AddProductToBDT(VORTMinimalCutset* cutset) {
  VORTBDTNode* empty = _manager->GetEmptyLeaf();
  // slot is the link that leads to the current node, so a new subtree can be hung in the root or
  // in either branch by the same assignment.
  VORTBDTNode** slot = &_root;
  VORTBDTNode* parent = nullptr;
  int d = 0;
  int count = cutset->GetCount();
  for (;;) {
    VORTBDTNode* n = *slot;
    VORTBDTNode* leaf = nullptr;
    if (n == empty) {
      VORTBDTNode* sub = _Chain(cutset, d, &leaf);
      *slot = sub;
      sub->parent = parent;
      return leaf;
    }
    if (!n->IsInternal() || d == count) return nullptr;
    int v = n->GetIndex();
    int c = cutset->GetItem(d);
    if (v < c) {
      parent = n;
      slot = &n->elseChild;
    } else if (c < v) {
      // Item c is missing from this else-chain, so its test goes in front of n, which becomes its
      // else-branch. With {2, 5} stored, adding {2, 3} passes 2, meets 5 and puts a test of 3
      // there, whose then-branch is the new leaf.
      VORTBDTNode* sub = _Chain(cutset, d + 1, &leaf);
      VORTBDTNode* test = _manager->GetUniqueTable()->MakeNode(c, sub, n);
      *slot = test;
      test->parent = parent;
      return leaf;
    } else {
      parent = n;
      slot = &n->thenChild;
      d++;
    }
  }
}

void VORTBDTHandle::_AddToProductTree(VORTBDTNode* leaf) {
  if (_productTree == nullptr) {
    _productTree = leaf;
    return;
  }
  // The descent is recorded because the way back up cannot use the parent field, which holds the
  // trie's links.
  _path.clear();
  VORTBDTNode* n = _productTree;
  float p = leaf->probability;
  // Left only when strictly more probable: equal (or incomparable) products go right, after
  // those inserted before them.
  for (;;) {
    _path.push_back(n);
    VORTBDTNode** next = n->probability < p ? &n->thenChild : &n->elseChild;
    if (*next == nullptr) {
      *next = leaf;
      break;
    }
    n = *next;
  }
  // Bottom up, so each node is rebalanced with its subtrees' heights already final. A rotation
  // changes the subtree's top node, hence the link above it is rewritten every time.
  for (int i = static_cast<int>(_path.size()) - 1; i >= 0; i--) {
    VORTBDTNode* node = _path[i];
    VORTBDTNode* sub = Rebalance(node);
    if (i == 0)
      _productTree = sub;
    else if (_path[i - 1]->thenChild == node)
      _path[i - 1]->thenChild = sub;
    else
      _path[i - 1]->elseChild = sub;
  }
}

// The product tree must not be empty. Since equal probabilities are placed to the right, the
// newest of several equally improbable products is the one removed.
VORTBDTNode* VORTBDTHandle::_RemoveLeastProbable() {
  _path.clear();
  VORTBDTNode* n = _productTree;
  while (n->elseChild != nullptr) {
    _path.push_back(n);
    n = n->elseChild;
  }
  // The rightmost node has no else-child, so its then-child can take its place without disturbing
  // the order.
  if (_path.empty())
    _productTree = n->thenChild;
  else
    _path.back()->elseChild = n->thenChild;
  for (int i = static_cast<int>(_path.size()) - 1; i >= 0; i--) {
    VORTBDTNode* node = _path[i];
    VORTBDTNode* sub = Rebalance(node);
    if (i == 0)
      _productTree = sub;
    else
      _path[i - 1]->elseChild = sub;
  }
  n->thenChild = nullptr;
  n->elseChild = nullptr;
  return n;
}

VORTBDTNode* VORTBDTHandle::InsertProduct(VORTMinimalCutset* cutset, VORTCutoff* cutoff) {
  if (cutset == nullptr) return nullptr;
  double p = cutset->GetProbability();
  if (cutoff != nullptr) {
    if (cutset->GetCount() > cutoff->GetMaximumOrder()) return nullptr;
    // Nothing can be kept; the threshold stays as it is.
    if (cutoff->GetMaximumNumber() < 1) return nullptr;
    double minimum = cutoff->GetMinimumProbability();
    // Once the handle is full, a product equal to the threshold would be the newest of the least
    // probable and be evicted at once, so it is refused before the trie is touched.
    if (p < minimum || (p == minimum && _productCount == cutoff->GetMaximumNumber())) return nullptr;
  }
  cutset->Sort();
  // Items are distinct indexes; a repeated one would break the index order along a path.
  int* items = cutset->GetItems();
  cutset->SetCount(static_cast<int>(std::unique(items, items + cutset->GetCount()) - items));
  VORTBDTNode* leaf = _AddProductToBDT(cutset);
  if (leaf == nullptr) return nullptr;
  _lastInserted = leaf;
  _AddToProductTree(leaf);
  _productCount++;
  if (cutoff == nullptr || _productCount <= cutoff->GetMaximumNumber()) return leaf;
  // The leaf leaves the product tree before the trie, because its links are needed to unhook it
  // and RemoveLeaf gives the node up.
  VORTBDTNode* least = _RemoveLeastProbable();
  _root = _manager->RemoveLeaf(least, _root);
  _productCount--;
  VORTBDTNode* now = GetLeastProbableLeaf();
  // The threshold only rises. With at most 2 products, 0.5 and 0.25 stored and 0.375 added, 0.25
  // is evicted and the minimum becomes 0.375, so later products below that are refused early.
  if (now != nullptr && static_cast<double>(now->probability) > cutoff->GetMinimumProbability())
    cutoff->SetMinimumProbability(now->probability);
  // The evicted leaf is back on the free list: never hand it out.
  if (least == leaf) {
    _lastInserted = nullptr;
    return nullptr;
  }
  return leaf;
}

// Merges the leaves of another product tree into this one's order; _root is not changed. Both
// links are read before they are cleared, since _AddToProductTree uses the same fields again.
void VORTBDTHandle::ReinsertProducts(VORTBDTNode* subtree) {
  std::vector<VORTBDTNode*> stack;
  if (subtree != nullptr) stack.push_back(subtree);
  while (!stack.empty()) {
    VORTBDTNode* n = stack.back();
    stack.pop_back();
    VORTBDTNode* left = n->thenChild;
    VORTBDTNode* right = n->elseChild;
    if (right != nullptr) stack.push_back(right);
    if (left != nullptr) stack.push_back(left);
    n->thenChild = nullptr;
    n->elseChild = nullptr;
    n->SetHeight(1);
    _AddToProductTree(n);
    _productCount++;
  }
}

void VORTBDTHandle::SubstituteModules(VORTCutoff* cutoff) {
  VORTBDTEntryTable* entries = _manager->GetEntryTable();
  VORTBDTUniqueTable* table = _manager->GetUniqueTable();
  VORTBDTNode* empty = table->GetEmptyLeaf();
  int modules = 0;
  // An empty table has lowest index 0, and the test i > 0 then ends the loop at once.
  for (int i = entries->GetLowestIndex(); i <= entries->GetHighestIndex() && i > 0; i++) {
    VORTBDTEntry* entry = entries->LookForEntry(i);
    if (entry != nullptr && entry->GetModuleRoot() != nullptr) modules++;
  }
  if (modules == 0) return;
  std::vector<VORTBDTNode*> pending(modules + 1, nullptr);
  VORTMinimalCutset working(entries->GetHighestIndex() + 1);
  VORTMinimalCutset copy(entries->GetHighestIndex() + 1);
  // The old trie stays reachable through oldRoot while InsertProduct fills the handle anew from
  // the empty leaf.
  VORTBDTNode* oldRoot = _root;
  _root = empty;
  _productTree = nullptr;
  _productCount = 0;
  _lastInserted = nullptr;

  // The walk over the old products, extending each by the products of the modules it holds in
  // turn; a frame either visits a node or undoes the item appended for a then-edge.
  struct Frame {
    // depth counts the modules met on the path, and next those already expanded; pending[next] up
    // to pending[depth - 1] are still to be walked.
    VORTBDTNode* node;
    int next;
    int depth;
    bool restore;
    double probability;
  };
  std::vector<Frame> stack;
  stack.push_back({oldRoot, 0, 0, false, 0.0});
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    if (f.restore) {
      working.SetCount(working.GetCount() - 1);
      working.SetProbability(f.probability);
      continue;
    }
    // Going deeper only adds items and multiplies by further probabilities, so a path beyond the
    // cutoff can be dropped whole. A module literal counts for nothing until it is expanded.
    if (cutoff != nullptr && (working.GetCount() > cutoff->GetMaximumOrder() ||
                              working.GetProbability() < cutoff->GetMinimumProbability()))
      continue;
    VORTBDTNode* n = f.node;
    if (n == nullptr || n == empty) continue;
    if (n->IsProductLeaf()) {
      // For an old product of module 5 and event 7, where the module has the product {2, 3}, the
      // first leaf is met with depth 1 and next 0. The walk goes on in the module's trie with next
      // 1, and its leaf completes {7, 2, 3}.
      if (f.depth == f.next) {
        // InsertProduct sorts its argument and drops repeated items, so it gets a copy: working
        // must keep its append order for the restore frames to take back the right item.
        if (copy.GetCapacity() < working.GetCount()) copy.Resize(working.GetCapacity());
        for (int i = 0; i < working.GetCount(); i++) copy.GetItems()[i] = working.GetItem(i);
        copy.SetCount(working.GetCount());
        copy.SetProbability(working.GetProbability());
        InsertProduct(&copy, cutoff);
      } else {
        stack.push_back({pending[f.next], f.next + 1, f.depth, false, 0.0});
      }
      continue;
    }
    if (!n->IsInternal()) continue;
    int v = n->GetIndex();
    VORTBDTEntry* entry = entries->LookForEntry(v);
    // Pushed first and so popped last: the else-branch starts after the then-branch is finished,
    // and may then overwrite pending from its own depth on.
    stack.push_back({n->elseChild, f.next, f.depth, false, 0.0});
    if (entry != nullptr && entry->GetModuleRoot() != nullptr && f.depth < modules + 1) {
      pending[f.depth] = entry->GetModuleRoot();
      stack.push_back({n->thenChild, f.next, f.depth + 1, false, 0.0});
    } else {
      double p = entry != nullptr ? entry->GetProbability() : 0.0;
      // Lies under the then-branch's frame, so the item and the saved probability are taken back
      // once that whole branch has been walked.
      stack.push_back({nullptr, 0, 0, true, working.GetProbability()});
      working.Append(v);
      working.SetProbability(working.GetProbability() * p);
      stack.push_back({n->thenChild, f.next, f.depth, false, 0.0});
    }
  }
  // Freed only now because the walk read these nodes. The empty leaf is shared and is kept. A root
  // that is itself a product leaf has product-tree links as children, so they are not followed.
  if (oldRoot != empty) {
    if (oldRoot->IsInternal()) {
      table->FreeSubtree(oldRoot->thenChild);
      table->FreeSubtree(oldRoot->elseChild);
    }
    table->FreeNode(oldRoot);
  }
}

// Each method is evaluated by the manager on the trie below _root; an unknown method gives 0.0.
double VORTBDTHandle::ComputeProbability(int method) const {
  switch (method) {
  case RARE_EVENT: return _manager->ComputeRareEventApproximation(_root);
  case MINCUT_UPPER_BOUND: return _manager->ComputeMincutUpperBound(_root);
  case PIVOTAL_UPPER_BOUND: return _manager->ComputePivotalUpperBound(_root);
  default: return 0.0;
  }
}
