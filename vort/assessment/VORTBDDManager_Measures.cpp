// VORTBDDManager measures: size, products, orders, occurrences and the four probability methods,
// each on an explicit stack. Memos are double or 64-bit values in the nodes' link words, the
// scratch word holding the node's slot in a side array: single precision loses cutsets below
// 1e-38 and counts above 3.4e38.
#include "vort/assessment/VORTBDDManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDUniqueTable.h"
#include "vort/assessment/VORTMinimalCutset.h"

namespace {

// Every node of the diagram to -1. SetMarks stops at a node that already holds the mark, so a
// root left at -1 above nodes marked by an earlier walk of a sub-diagram would keep their stale
// marks: a first pass with a mark no walk leaves behind reaches every node.
void ResetMarks(VORTBDDManager* manager, VORTBDDNode* root) {
  manager->SetMarks(root, INT_MIN);
  manager->SetMarks(root, -1);
}

// Post-order over the diagram: terminal(n) for the terminals, combine(n, then, else) once per
// internal node. The value is memoised in the node's link word, which only free slots use, and
// the node's mark holds its slot in an array of the nodes visited: a mark counts as a slot of
// this walk only when the slot names that very node, so marks left by other walks need no reset
// pass. The value beside the mark it is checked with costs no memory-cache line beyond the node's.
template <class T, class Terminal, class Combine>
T MemoFold(VORTBDDManager* manager, VORTBDDNode* root, Terminal terminal, Combine combine) {
  static_assert(sizeof(T) <= sizeof(VORTBDDNode::next) && std::is_trivially_copyable<T>::value,
                "a memo value fits the link word");
  if (manager->IsTerminal(root)) return terminal(root);
  struct Frame {
    VORTBDDNode* node;
    bool expanded;
  };
  std::vector<Frame> stack;
  std::vector<T> values;
  // At most one slot per internal node, so the store's slot count bounds the array: taken whole
  // from huge-page memory and kept by the manager, it never moves, and only the slots used become
  // resident (a growing vector's copies and small-page faults were a tenth of the largest
  // probability passes; fresh memory is slow to touch, hence the values in the nodes rather than
  // beside the owners, and one array for every walk).
  size_t bound = static_cast<size_t>(manager->GetUniqueTable()->GetNodeCount());
  struct Memo {
    VORTBDDNode** owners;
    size_t size;
  } memo{manager->GetWalkArray(bound), 0};
  auto visited = [&memo](VORTBDDNode* n) {
    int k = n->GetMark();
    return k >= 0 && static_cast<size_t>(k) < memo.size && memo.owners[k] == n;
  };
  auto memoised = [](const VORTBDDNode* n) {
    T v;
    std::memcpy(&v, &n->next, sizeof v);
    return v;
  };
  stack.push_back({root, false});
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    VORTBDDNode* n = f.node;
    if (manager->IsTerminal(n)) {
      values.push_back(terminal(n));
    } else if (!f.expanded && visited(n)) {
      values.push_back(memoised(n));
    } else if (!f.expanded) {
      // The else-child is read only after the whole then-branch: its load starts now.
      __builtin_prefetch(n->GetElse());
      stack.push_back({n, true});
      stack.push_back({n->GetElse(), false});
      stack.push_back({n->GetThen(), false});
    } else {
      T e = values.back();
      values.pop_back();
      T t = values.back();
      values.pop_back();
      T v = combine(n, t, e);
      n->SetMark(static_cast<int>(memo.size));
      memo.owners[memo.size++] = n;
      std::memcpy(&n->next, &v, sizeof v);
      values.push_back(v);
    }
  }
  return values.back();
}

int64_t SaturatingAdd(int64_t a, int64_t b) { return a > INT64_MAX - b ? INT64_MAX : a + b; }

}  // namespace

double VORTBDDManager::GetEntryProbability(int index) const {
  VORTBDDEntry* entry = _entryTable->LookForEntry(index);
  return entry != nullptr ? entry->GetProbability() : 0.0;
}

int VORTBDDManager::GetEntryState(int index) const {
  VORTBDDEntry* entry = _entryTable->LookForEntry(index);
  return entry != nullptr ? entry->GetState() : VORTBDDEntry::FREE;
}

int VORTBDDManager::ComputeSize(VORTBDDNode* node) {
  ResetMarks(this, node);
  int count = 0;
  std::vector<VORTBDDNode*> stack{node};
  while (!stack.empty()) {
    VORTBDDNode* n = stack.back();
    stack.pop_back();
    if (n->GetMark() != -1) continue;
    n->SetMark(1);
    count++;
    if (IsTerminal(n)) continue;
    stack.push_back(n->GetElse());
    stack.push_back(n->GetThen());
  }
  return count;
}

double VORTBDDManager::ComputeNumberOfProducts(VORTBDDNode* node) {
  VORTBDDNode* one = GetOne();
  return MemoFold<double>(
      this, node, [one](VORTBDDNode* n) { return n == one ? 1.0 : 0.0; },
      [](VORTBDDNode*, double t, double e) { return t + e; });
}

double VORTBDDManager::ComputeSizeOfSumOfProducts(VORTBDDNode* node, double depth) {
  double sum = 0.0;
  std::vector<std::pair<VORTBDDNode*, double>> stack{{node, depth}};
  while (!stack.empty()) {
    auto [n, d] = stack.back();
    stack.pop_back();
    if (n == GetOne()) sum += d;
    if (IsTerminal(n)) continue;
    stack.push_back({n->GetElse(), d});
    stack.push_back({n->GetThen(), d + 1});
  }
  return sum;
}

int VORTBDDManager::ComputeLowestOrder(VORTBDDNode* node) {
  VORTBDDNode* one = GetOne();
  return MemoFold<int>(
      this, node, [one](VORTBDDNode* n) { return n == one ? 0 : -1; },
      [](VORTBDDNode*, int a, int b) {
        if (a == -1) return b;
        if (b == -1) return a + 1;
        return std::min(a + 1, b);
      });
}

int VORTBDDManager::ComputeHighestOrder(VORTBDDNode* node) {
  VORTBDDNode* one = GetOne();
  return MemoFold<int>(
      this, node, [one](VORTBDDNode* n) { return n == one ? 0 : -1; },
      [](VORTBDDNode*, int a, int b) { return a == -1 ? b : std::max(a + 1, b); });
}

void VORTBDDManager::CountProductsByOrder(VORTBDDNode* node, int depth, int counts[]) {
  // One pass over the nodes: each node's products counted per order, from its lowest order on;
  // a then-edge shifts the then-child's counts one order up. Doubles count exactly up to 2^53,
  // where a walk of every path would never end; the int results saturate.
  struct Counts {
    int low;
    std::vector<double> c;
  };
  std::vector<Counts> store{{0, {}}, {0, {1.0}}};
  VORTBDDNode* one = GetOne();
  int root = MemoFold<int>(
      this, node, [one](VORTBDDNode* n) { return n == one ? 1 : 0; },
      [&store](VORTBDDNode*, int t, int e) {
        const Counts& ct = store[static_cast<size_t>(t)];
        const Counts& ce = store[static_cast<size_t>(e)];
        if (ct.c.empty() && ce.c.empty()) return 0;
        int low = ct.c.empty() ? ce.low : ce.c.empty() ? ct.low + 1 : std::min(ct.low + 1, ce.low);
        int high = std::max(ct.c.empty() ? INT_MIN : ct.low + static_cast<int>(ct.c.size()),
                            ce.c.empty() ? INT_MIN : ce.low + static_cast<int>(ce.c.size()) - 1);
        Counts r{low, std::vector<double>(static_cast<size_t>(high - low + 1), 0.0)};
        for (size_t i = 0; i < ct.c.size(); i++) r.c[static_cast<size_t>(ct.low + 1 - low) + i] += ct.c[i];
        for (size_t i = 0; i < ce.c.size(); i++) r.c[static_cast<size_t>(ce.low - low) + i] += ce.c[i];
        store.push_back(std::move(r));
        return static_cast<int>(store.size() - 1);
      });
  const Counts& r = store[static_cast<size_t>(root)];
  for (size_t i = 0; i < r.c.size(); i++) {
    int& slot = counts[depth + r.low + static_cast<int>(i)];
    double sum = static_cast<double>(slot) + r.c[i];
    slot = sum >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(sum);
  }
}

int64_t VORTBDDManager::ComputeNumbersOfOccurrences(VORTBDDNode* node, VORTVariable*** variables,
                                                    int64_t** counters, int* n) {
  int highest = _entryTable->GetHighestIndex();
  VORTVariable** vars = new VORTVariable*[highest + 1]();
  int64_t* counts;
  try {
    counts = new int64_t[highest + 1]();
  } catch (...) {
    delete[] vars;
    throw;
  }
  for (int i = 1; i <= highest; i++) {
    VORTBDDEntry* entry = _entryTable->LookForEntry(i);
    if (entry != nullptr) vars[i] = entry->GetVariable();
  }
  VORTBDDNode* one = GetOne();
  int64_t total = node == one ? 1 : 0;
  if (!IsTerminal(node)) {
    // A variable occurs in (paths into a node of it) x (products below its then-child), summed
    // over its nodes. The fold lists the nodes in post-order, each node's memo slot being its
    // position, so walking the list backwards meets every node after all of its parents.
    std::vector<VORTBDDNode*> nodes;
    std::vector<int64_t> products;
    total = MemoFold<int64_t>(
        this, node, [one](VORTBDDNode* t) -> int64_t { return t == one ? 1 : 0; },
        [&nodes, &products](VORTBDDNode* x, int64_t a, int64_t b) {
          nodes.push_back(x);
          products.push_back(SaturatingAdd(a, b));
          return products.back();
        });
    std::vector<int64_t> paths(nodes.size(), 0);
    paths.back() = 1;
    for (size_t k = nodes.size(); k-- > 0;) {
      VORTBDDNode* x = nodes[k];
      VORTBDDNode* t = x->GetThen();
      VORTBDDNode* e = x->GetElse();
      int64_t belowThen = t == one ? 1 : IsTerminal(t) ? 0 : products[t->GetMark()];
      int64_t add = paths[k] == 0 || belowThen == 0 ? 0
                    : paths[k] > INT64_MAX / belowThen ? INT64_MAX
                                                       : paths[k] * belowThen;
      int v = x->GetIndex();
      if (v <= highest) counts[v] = SaturatingAdd(counts[v], add);
      if (!IsTerminal(t)) paths[t->GetMark()] = SaturatingAdd(paths[t->GetMark()], paths[k]);
      if (!IsTerminal(e)) paths[e->GetMark()] = SaturatingAdd(paths[e->GetMark()], paths[k]);
    }
  }
  *variables = vars;
  *counters = counts;
  if (n != nullptr) *n = highest;
  return total;
}

double VORTBDDManager::ComputeMaximumProductProbability(VORTBDDNode* node) {
  VORTBDDNode* one = GetOne();
  return MemoFold<double>(
      this, node, [one](VORTBDDNode* n) { return n == one ? 1.0 : 0.0; },
      [this](VORTBDDNode* n, double t, double e) { return std::max(GetEntryProbability(n->GetIndex()) * t, e); });
}

double VORTBDDManager::ComputeExactProbability(VORTBDDNode* node) {
  VORTBDDNode* one = GetOne();
  return MemoFold<double>(
      this, node, [one](VORTBDDNode* n) { return n == one ? 1.0 : 0.0; },
      [this](VORTBDDNode* n, double t, double e) {
        int v = n->GetIndex();
        switch (GetEntryState(v)) {
        case VORTBDDEntry::FORCED_FALSE: return e;
        case VORTBDDEntry::FORCED_TRUE: return t;
        default: {
          double p = GetEntryProbability(v);
          return p * t + (1.0 - p) * e;
        }
        }
      });
}

bool VORTBDDManager::ComputeConditionalProbabilities(VORTBDDNode* node, int n, double ifTrue[], double ifFalse[]) {
  // Pass 1, children first: F(v), the probability of each node, and the nodes in post-order.
  // Pass 2, parents first: R(v), the probability of reaching v from the top. With x forced to a
  // value, the top's probability is the mass of the paths that skip every node of x, A(x), plus
  // R(v) F(child) over the nodes v of x. The skipping mass is summed over the edges that jump
  // across x's level; a count of such edges makes A(x) exactly 0 when every path meets x.
  VORTBDDNode* one = GetOne();
  std::vector<VORTBDDNode*> order;
  std::vector<double> f;
  std::vector<VORTBDDNode*> stack;
  auto slot = [&order](VORTBDDNode* v) {
    int k = v->GetMark();
    return k >= 0 && static_cast<size_t>(k) < order.size() && order[static_cast<size_t>(k)] == v ? k : -1;
  };
  auto value = [&](VORTBDDNode* v) { return IsTerminal(v) ? (v == one ? 1.0 : 0.0) : f[static_cast<size_t>(slot(v))]; };
  if (!IsTerminal(node)) stack.push_back(node);
  while (!stack.empty()) {
    VORTBDDNode* v = stack.back();
    if (slot(v) >= 0) {
      stack.pop_back();
      continue;
    }
    bool ready = true;
    for (VORTBDDNode* c : {v->GetElse(), v->GetThen()})
      if (!IsTerminal(c) && slot(c) < 0) {
        stack.push_back(c);
        ready = false;
      }
    if (!ready) continue;
    stack.pop_back();
    if (GetEntryState(v->GetIndex()) != VORTBDDEntry::FREE) return false;
    double p = GetEntryProbability(v->GetIndex());
    double fv = p * value(v->GetThen()) + (1.0 - p) * value(v->GetElse());
    v->SetMark(static_cast<int>(order.size()));
    order.push_back(v);
    f.push_back(fv);
  }
  double top = value(node);
  std::vector<double> reach(order.size(), 0.0), skip(static_cast<size_t>(n) + 2, 0.0);
  std::vector<double> withTrue(static_cast<size_t>(n) + 1, 0.0), withFalse(static_cast<size_t>(n) + 1, 0.0);
  std::vector<int> jumps(static_cast<size_t>(n) + 2, 0);
  std::vector<bool> present(static_cast<size_t>(n) + 1, false);
  auto level = [&](VORTBDDNode* v) { return IsTerminal(v) ? n + 1 : std::min(v->GetIndex(), n + 1); };
  // An edge from level a to level b skips the levels a+1 to b-1 with the given mass.
  auto jump = [&](int a, int b, double mass) {
    if (a + 1 >= b || mass == 0.0) return;
    skip[static_cast<size_t>(a + 1)] += mass;
    skip[static_cast<size_t>(b)] -= mass;
    jumps[static_cast<size_t>(a + 1)]++;
    jumps[static_cast<size_t>(b)]--;
  };
  jump(-1, level(node), top);
  if (!order.empty()) reach.back() = 1.0;
  for (size_t i = order.size(); i-- > 0;) {
    VORTBDDNode* v = order[i];
    double p = GetEntryProbability(v->GetIndex());
    double r = reach[i];
    int x = v->GetIndex();
    if (x <= n) {
      present[static_cast<size_t>(x)] = true;
      withTrue[static_cast<size_t>(x)] += r * value(v->GetThen());
      withFalse[static_cast<size_t>(x)] += r * value(v->GetElse());
    }
    VORTBDDNode* t = v->GetThen();
    VORTBDDNode* e = v->GetElse();
    if (!IsTerminal(t)) reach[static_cast<size_t>(slot(t))] += r * p;
    if (!IsTerminal(e)) reach[static_cast<size_t>(slot(e))] += r * (1.0 - p);
    jump(x, level(t), r * p * value(t));
    jump(x, level(e), r * (1.0 - p) * value(e));
  }
  double a = 0.0;
  int count = 0;
  for (int x = 0; x <= n; x++) {
    a += skip[static_cast<size_t>(x)];
    count += jumps[static_cast<size_t>(x)];
    if (!present[static_cast<size_t>(x)]) {
      ifTrue[x] = ifFalse[x] = top;
      continue;
    }
    double skipped = count == 0 ? 0.0 : std::max(0.0, a);
    ifTrue[x] = std::min(1.0, skipped + withTrue[static_cast<size_t>(x)]);
    ifFalse[x] = std::min(1.0, skipped + withFalse[static_cast<size_t>(x)]);
  }
  return true;
}

double VORTBDDManager::ComputeRareEventApproximation(VORTBDDNode* node) {
  VORTBDDNode* one = GetOne();
  double r = MemoFold<double>(
      this, node, [one](VORTBDDNode* n) { return n == one ? 1.0 : 0.0; },
      [this](VORTBDDNode* n, double t, double e) {
        int v = n->GetIndex();
        switch (GetEntryState(v)) {
        case VORTBDDEntry::FORCED_FALSE: return e;
        case VORTBDDEntry::FORCED_TRUE: return t + e;
        default: return GetEntryProbability(v) * t + e;
        }
      });
  return std::min(1.0, std::max(0.0, r));
}

double VORTBDDManager::ComputeMincutUpperBound(VORTBDDNode* node) {
  // 1 - prod(1 - x) through logarithms, so that a product of 1e-40 is not lost against 1.
  double logA = 0.0;
  std::vector<std::pair<VORTBDDNode*, double>> stack{{node, 1.0}};
  while (!stack.empty()) {
    auto [n, x] = stack.back();
    stack.pop_back();
    if (n == GetOne()) logA += std::log1p(-std::min(x, 1.0));
    if (IsTerminal(n)) continue;
    stack.push_back({n->GetElse(), x});
    int v = n->GetIndex();
    int s = GetEntryState(v);
    if (s == VORTBDDEntry::FORCED_TRUE)
      stack.push_back({n->GetThen(), x});
    else if (s != VORTBDDEntry::FORCED_FALSE)
      stack.push_back({n->GetThen(), x * GetEntryProbability(v)});
  }
  return -std::expm1(logA);
}

double VORTBDDManager::ComputePivotalUpperBound(VORTBDDNode* node) {
  VORTBDDNode* one = GetOne();
  double u = MemoFold<double>(
      this, node, [one](VORTBDDNode* n) { return n == one ? 1.0 : 0.0; },
      [this](VORTBDDNode* n, double t, double b) {
        int v = n->GetIndex();
        int s = GetEntryState(v);
        if (s == VORTBDDEntry::FORCED_FALSE) return b;
        double a = s == VORTBDDEntry::FORCED_TRUE ? t : GetEntryProbability(v) * t;
        return a + b - a * b;
      });
  return std::min(1.0, std::max(0.0, u));
}

double VORTBDDManager::ComputeProductProbability(VORTMinimalCutset* cutset) {
  double p = 1.0;
  for (int i = 0; i < cutset->GetCount(); i++) p *= GetEntryProbability(cutset->GetItem(i));
  return p;
}

double VORTBDDManager::ComputeProductFailureIntensity(VORTMinimalCutset* cutset) {
  double w = 0.0;
  for (int i = 0; i < cutset->GetCount(); i++) {
    VORTBDDEntry* entry = _entryTable->LookForEntry(cutset->GetItem(i));
    double term = entry != nullptr ? entry->GetFailureIntensity() : 0.0;
    for (int j = 0; j < cutset->GetCount() && term != 0.0; j++)
      if (j != i) term *= GetEntryProbability(cutset->GetItem(j));
    w += term;
  }
  return w;
}
