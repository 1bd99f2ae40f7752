// VORTBDTManager: leaf removal and measures of BDTs, each walk on an explicit stack.
#include "vort/assessment/VORTBDTManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTUniqueTable.h"

namespace {

// Post-order fold: leaf(n) for the empty leaf and product leaves, combine(n, then, else) for an
// internal node. Trees are not shared, so no memo is needed.
template <class T, class Leaf, class Combine>
T Fold(VORTBDTNode* root, Leaf leaf, Combine combine) {
  // An internal node is visited twice: first it goes back as expanded with its children above it,
  // then it combines the two values they left.
  struct Frame {
    VORTBDTNode* node;
    bool expanded;
  };
  std::vector<Frame> stack;
  std::vector<T> values;
  stack.push_back({root, false});
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    // A product leaf must end the walk here, because its child fields link the product tree and
    // not the BDT. A null node also goes to leaf, which has to accept it.
    if (f.node == nullptr || !f.node->IsInternal()) {
      values.push_back(leaf(f.node));
    } else if (!f.expanded) {
      stack.push_back({f.node, true});
      stack.push_back({f.node->elseChild, false});
      stack.push_back({f.node->thenChild, false});
    } else {
      // The then-child is pushed last and folded first, so its value lies under that of the
      // else-child and e comes off before t.
      T e = values.back();
      values.pop_back();
      T t = values.back();
      values.pop_back();
      values.push_back(combine(f.node, t, e));
    }
  }
  return values.back();
}

bool HoldsProduct(const VORTBDTNode* n) { return n != nullptr && n->IsProductLeaf(); }

}  // namespace

// Both pointers start null so that the catch block can delete the unique table even when building
// it threw. The destructor does not run for a constructor that throws, so the trace is undone
// there too.
VORTBDTManager::VORTBDTManager() : _uniqueTable(nullptr), _entryTable(nullptr), _flag(0) {
  QUILMemoryManager::TraceNew(this, "VORTBDTManager");
  try {
    _uniqueTable = new VORTBDTUniqueTable(this);
    _entryTable = new VORTBDTEntryTable(this);
  } catch (...) {
    delete _uniqueTable;
    QUILMemoryManager::TraceDelete(this, "VORTBDTManager");
    throw;
  }
}

// Entries can refer to nodes, such as a module root, so they go before the pages holding those
// nodes.
VORTBDTManager::~VORTBDTManager() {
  delete _entryTable;
  delete _uniqueTable;
  QUILMemoryManager::TraceDelete(this, "VORTBDTManager");
}

VORTBDTNode* VORTBDTManager::GetEmptyLeaf() const { return _uniqueTable->GetEmptyLeaf(); }

// Node pointers taken earlier, the old empty leaf included, are dead after this call. The flag
// keeps its value.
VORTBDTNode* VORTBDTManager::Reset() {
  _entryTable->Clear();
  return _uniqueTable->Reset();
}

double VORTBDTManager::GetProbability(int index) const {
  VORTBDTEntry* entry = _entryTable->LookForEntry(index);
  return entry != nullptr ? entry->GetProbability() : 0.0;
}

int VORTBDTManager::GetState(int index) const {
  VORTBDTEntry* entry = _entryTable->LookForEntry(index);
  return entry != nullptr ? entry->GetState() : VORTBDTEntry::FREE;
}

// Follows the BDT links alone. FreeNode wipes the leaf's product-tree links, so the leaf must have
// left that tree before. Removing the single product {1, 2} frees the leaf and node 2, then node
// 1, and returns the empty leaf.
VORTBDTNode* VORTBDTManager::RemoveLeaf(VORTBDTNode* leaf, VORTBDTNode* root) {
  VORTBDTNode* empty = GetEmptyLeaf();
  VORTBDTNode* q = leaf;
  VORTBDTNode* r = leaf->parent;
  bool freed = false;
  // A node left with no product through its then-edge is replaced by its else-subtree; when that
  // is empty too, its own parent loses a then-subtree and the same step repeats one level up.
  for (;;) {
    if (r == nullptr) {
      if (!freed) _uniqueTable->FreeNode(q);
      return empty;
    }
    if (r->elseChild == q) {
      r->elseChild = empty;
      if (!freed) _uniqueTable->FreeNode(q);
      return root;
    }
    // Read before the frees, because FreeNode reuses parent for the free list and clears the child
    // fields.
    VORTBDTNode* e = r->elseChild;
    VORTBDTNode* p = r->parent;
    bool elseOfParent = p != nullptr && p->elseChild == r;
    if (!freed) _uniqueTable->FreeNode(q);
    _uniqueTable->FreeNode(r);
    if (e != empty) e->parent = nullptr;
    if (p == nullptr) return e;
    if (elseOfParent) {
      p->elseChild = e;
      if (e != empty) e->parent = p;
      return root;
    }
    // Nothing is left on the then-side of p. From here q names a freed node: it is compared but
    // not read, and the flag keeps it from entering the free list twice.
    if (e == empty) {
      q = r;
      freed = true;
      r = p;
      continue;
    }
    p->thenChild = e;
    e->parent = p;
    return root;
  }
}

int VORTBDTManager::ComputeSize(VORTBDTNode* node) const {
  return Fold<int>(
      node, [](VORTBDTNode*) { return 0; },
      [](VORTBDTNode*, int t, int e) { return t + e + 1; });
}

double VORTBDTManager::ComputeNumberOfProducts(VORTBDTNode* node) const {
  return Fold<double>(
      node, [](VORTBDTNode* n) { return HoldsProduct(n) ? 1.0 : 0.0; },
      [](VORTBDTNode*, double t, double e) { return t + e; });
}

// The depth grows on then-edges alone, since an else-edge skips its variable: {1, 2} and {3} from
// depth 0 give 2 + 1 = 3.
double VORTBDTManager::ComputeSizeOfSumOfProducts(VORTBDTNode* node, double depth) const {
  double sum = 0.0;
  std::vector<std::pair<VORTBDTNode*, double>> stack;
  stack.push_back({node, depth});
  while (!stack.empty()) {
    auto [n, d] = stack.back();
    stack.pop_back();
    if (n == nullptr) continue;
    if (n->IsProductLeaf()) sum += d;
    if (!n->IsInternal()) continue;
    stack.push_back({n->elseChild, d});
    stack.push_back({n->thenChild, d + 1});
  }
  return sum;
}

// INT_MAX stands for no product and is passed up unchanged, since adding 1 to it would overflow.
int VORTBDTManager::ComputeLowestOrder(VORTBDTNode* node) const {
  return Fold<int>(
      node, [](VORTBDTNode* n) { return HoldsProduct(n) ? 0 : INT_MAX; },
      [](VORTBDTNode*, int t, int e) { return std::min(t == INT_MAX ? INT_MAX : t + 1, e); });
}

// Without the test on -1, a then-side without product would come out as -1 + 1 = 0, the order of a
// real product.
int VORTBDTManager::ComputeHighestOrder(VORTBDTNode* node) const {
  return Fold<int>(
      node, [](VORTBDTNode* n) { return HoldsProduct(n) ? 0 : -1; },
      [](VORTBDTNode*, int t, int e) { return t == -1 ? e : std::max(t + 1, e); });
}

void VORTBDTManager::CountProductsByOrder(VORTBDTNode* node, int depth, int counts[]) const {
  std::vector<std::pair<VORTBDTNode*, int>> stack;
  stack.push_back({node, depth});
  while (!stack.empty()) {
    auto [n, d] = stack.back();
    stack.pop_back();
    if (n == nullptr) continue;
    if (n->IsProductLeaf()) counts[d] += 1;
    if (!n->IsInternal()) continue;
    stack.push_back({n->elseChild, d});
    stack.push_back({n->thenChild, d + 1});
  }
}

void VORTBDTManager::ComputeNumbersOfOccurrences(VORTBDTNode* node, int64_t counters[], int* numberOfProducts,
                                                 int highestIndex) const {
  int n = Fold<int>(
      node, [](VORTBDTNode* leaf) { return HoldsProduct(leaf) ? 1 : 0; },
      [counters, highestIndex](VORTBDTNode* internal, int t, int e) {
        // The t products below the then-edge are the ones that hold this variable at this node.
        // Counters are added to, not cleared.
        if (internal->GetIndex() <= highestIndex) counters[internal->GetIndex()] += t;
        return t + e;
      });
  if (numberOfProducts != nullptr) *numberOfProducts = n;
}

double VORTBDTManager::ComputeMaximumProductProbability(VORTBDTNode* node) const {
  return Fold<double>(
      node, [](VORTBDTNode* n) { return HoldsProduct(n) ? 1.0 : 0.0; },
      [this](VORTBDTNode* n, double t, double e) { return std::max(GetProbability(n->GetIndex()) * t, e); });
}

bool VORTBDTManager::UpdateProductProbabilities(VORTBDTNode* node, double x) {
  bool changed = false;
  std::vector<std::pair<VORTBDTNode*, double>> stack;
  stack.push_back({node, x});
  while (!stack.empty()) {
    auto [n, p] = stack.back();
    stack.pop_back();
    if (n == nullptr) continue;
    if (n->IsProductLeaf()) {
      // Compared in double with the widened float: a stored 0.25 is found unchanged on a second
      // call, while 0.1 has no exact float and reports a change again. Leaves keep their place in
      // the product tree, so its order may need rebuilding.
      if (p != static_cast<double>(n->probability)) changed = true;
      n->probability = static_cast<float>(p);
    }
    if (!n->IsInternal()) continue;
    stack.push_back({n->elseChild, p});
    stack.push_back({n->thenChild, GetProbability(n->GetIndex()) * p});
  }
  return changed;
}

// Sums the products with shared variables factored out: {1, 2} and {3} with 0.1, 0.2 and 0.05 give
// 0.1 * 0.2 + 0.05 = 0.07.
double VORTBDTManager::ComputeRareEventApproximation(VORTBDTNode* node) const {
  double r = Fold<double>(
      node, [](VORTBDTNode* n) { return HoldsProduct(n) ? 1.0 : 0.0; },
      [this](VORTBDTNode* n, double t, double e) {
        int v = n->GetIndex();
        switch (GetState(v)) {
        case VORTBDTEntry::FORCED_FALSE: return e;
        case VORTBDTEntry::FORCED_TRUE: return t + e;
        default: return GetProbability(v) * t + e;
        }
      });
  return std::min(1.0, std::max(0.0, r));
}

double VORTBDTManager::ComputeMincutUpperBound(VORTBDTNode* node) const {
  // 1 - prod(1 - x) through logarithms, so that a product of 1e-40 is not lost against 1.
  double logA = 0.0;
  std::vector<std::pair<VORTBDTNode*, double>> stack;
  stack.push_back({node, 1.0});
  while (!stack.empty()) {
    auto [n, x] = stack.back();
    stack.pop_back();
    if (n == nullptr) continue;
    // The cap keeps log1p within its domain; x = 1 gives minus infinity, which the last line turns
    // into a bound of 1.
    if (n->IsProductLeaf()) logA += std::log1p(-std::min(x, 1.0));
    if (!n->IsInternal()) continue;
    stack.push_back({n->elseChild, x});
    int v = n->GetIndex();
    int s = GetState(v);
    if (s == VORTBDTEntry::FORCED_TRUE)
      stack.push_back({n->thenChild, x});
    else if (s != VORTBDTEntry::FORCED_FALSE)
      stack.push_back({n->thenChild, x * GetProbability(v)});
  }
  return -std::expm1(logA);
}

double VORTBDTManager::ComputePivotalUpperBound(VORTBDTNode* node) const {
  double u = Fold<double>(
      node, [](VORTBDTNode* n) { return HoldsProduct(n) ? 1.0 : 0.0; },
      [this](VORTBDTNode* n, double t, double b) {
        int v = n->GetIndex();
        int s = GetState(v);
        if (s == VORTBDTEntry::FORCED_FALSE) return b;
        double a = s == VORTBDTEntry::FORCED_TRUE ? t : GetProbability(v) * t;
        // Joins the two sides as if independent, with the variable they share counted once: {1, 2}
        // and {1, 3} with 0.1, 0.2 and 0.3 give 0.1 * (0.2 + 0.3 - 0.06) = 0.044, against 0.0494
        // for the mincut bound.
        return a + b - a * b;
      });
  return std::min(1.0, std::max(0.0, u));
}
