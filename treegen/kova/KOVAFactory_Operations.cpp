// KOVAFactory operations on sums of products, run on an explicit frame stack: else-chains are
// as long as a sum is wide (one node per product of a flat sum), far beyond any call stack.
// Each operation follows one skeleton: terminal cases; canonical operand order; cache look-up;
// key comparison and cofactors; calls; reduce and find-or-add (NewNode); cache insert. The
// calls run in the order a recursive definition would make them (then-part before else-part),
// so node indexes do not depend on the stack.
// Memo table: diagrams are canonical and nodes live as long as the factory, so a cached result
// is the very node a recomputation returns. Minimisations read domain sizes, which may grow
// between calls: their entries carry a generation that each top-level call renews.
#include "treegen/kova/KOVAFactory.h"

#include <unordered_map>
#include <vector>

#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVADomain.h"
#include "treegen/kova/KOVAEvent.h"
#include "treegen/kova/KOVAFaultTree.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVANode.h"
#include "treegen/kova/KOVAVariable.h"

namespace {

// The cache starts small and doubles while it fills, keeping its entries (a cleared table made
// the largest sums compute again what they had just found); past the last size it is lossy.
const size_t kCacheFirstSize = size_t(1) << 12;
const size_t kCacheLastSize = size_t(1) << 21;

// Order of the keys (variable index, constant) of two internal nodes.
int CompareKeys(KOVANode* a, KOVANode* b) {
  int c = a->GetIndexOfVariable() - b->GetIndexOfVariable();
  if (c != 0) return c;
  if (a->GetConstant() == b->GetConstant()) return 0;
  return a->GetConstant()->Compare(b->GetConstant());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public forms

KOVANode* KOVAFactory::SetValueOfVariableInProduct(KOVAVariable* x, KOVAConstant* c,
                                                   KOVAHandle* product) {
  if (product == nullptr) return nullptr;
  product->SetRootNode(SetValueOfVariableInProduct(x, c, product->GetRootNode()));
  return product->GetRootNode();
}

KOVANode* KOVAFactory::SetValueOfVariableInProduct(KOVAVariable* x, KOVAConstant* c,
                                                   KOVANode* product) {
  if (x == nullptr || c == nullptr || product == nullptr) return product;
  return _Run(OP_SET, product, nullptr, x, c);
}

KOVANode* KOVAFactory::InsertProductInSumOfProducts(KOVAHandle* product, KOVAHandle* sum) {
  if (product == nullptr || sum == nullptr) return nullptr;
  sum->SetRootNode(InsertProductInSumOfProducts(product->GetRootNode(), sum->GetRootNode()));
  return sum->GetRootNode();
}

KOVANode* KOVAFactory::InsertProductInSumOfProducts(KOVANode* product, KOVANode* sum) {
  if (product == nullptr || sum == nullptr) return nullptr;
  return _Run(OP_INSERT, product, sum, nullptr, nullptr);
}

KOVANode* KOVAFactory::ComputeUnion(KOVAHandle* a, KOVAHandle* b, KOVAHandle* result) {
  if (a == nullptr || b == nullptr || result == nullptr) return nullptr;
  result->SetRootNode(ComputeUnion(a->GetRootNode(), b->GetRootNode()));
  return result->GetRootNode();
}

KOVANode* KOVAFactory::ComputeUnion(KOVANode* a, KOVANode* b) {
  if (a == nullptr || b == nullptr) return nullptr;
  return _Run(OP_UNION, a, b, nullptr, nullptr);
}

KOVANode* KOVAFactory::ComputeIntersection(KOVANode* a, KOVANode* b) {
  if (a == nullptr || b == nullptr) return nullptr;
  return _Run(OP_INTERSECTION, a, b, nullptr, nullptr);
}

KOVANode* KOVAFactory::ComputeWithout(KOVANode* a, KOVANode* b) {
  if (a == nullptr || b == nullptr) return nullptr;
  return _Run(OP_WITHOUT, a, b, nullptr, nullptr);
}

KOVANode* KOVAFactory::Minimize(KOVAHandle* in, KOVAHandle* out) {
  if (in == nullptr || out == nullptr) return nullptr;
  out->SetRootNode(Minimize(in->GetRootNode()));
  return out->GetRootNode();
}

KOVANode* KOVAFactory::Minimize(KOVANode* n) {
  if (n == nullptr || n->IsLeaf()) return n;
  ++_generation;
  return _Run(OP_MINIMIZE, n, nullptr, nullptr, nullptr);
}

KOVANode* KOVAFactory::ComputePrimeImplicants(KOVAHandle* in, KOVAHandle* out) {
  if (in == nullptr || out == nullptr) return nullptr;
  out->SetRootNode(ComputePrimeImplicants(in->GetRootNode()));
  return out->GetRootNode();
}

KOVANode* KOVAFactory::ComputePrimeImplicants(KOVANode* n) {
  if (n == nullptr || n->IsLeaf()) return n;
  ++_generation;
  return _Run(OP_PRIME, n, nullptr, nullptr, nullptr);
}

void KOVAFactory::SetCacheEnabled(bool enabled) {
  _cacheEnabled = enabled;
  if (!enabled) {
    _cache.clear();
    _cache.shrink_to_fit();
    _cacheInsertions = 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Frame machine

KOVANode* KOVAFactory::_Run(int op, KOVANode* a, KOVANode* b, KOVAVariable* x,
                            KOVAConstant* c) {
  size_t base = _frames.size();
  size_t runBase = _runs.size();
  Frame frame = {};
  frame.op = op;
  frame.a = a;
  frame.b = b;
  frame.x = x;
  frame.c = c;
  _frames.push_back(frame);
  KOVANode* ret = nullptr;
  while (_frames.size() > base) {
    size_t fi = _frames.size() - 1;
    KOVANode* result = _Step(fi, ret);
    if (result == nullptr) continue;  // a callee was pushed
    _frames.pop_back();
    ret = result;
  }
  _runs.resize(runBase);
  return ret;
}

KOVANode* KOVAFactory::_Step(size_t fi, KOVANode* ret) {
  switch (_frames[fi].op) {
    case OP_SET:
      return _StepSet(fi, ret);
    case OP_INSERT:
      return _StepInsert(fi, ret);
    case OP_UNION:
      return _StepUnion(fi, ret);
    case OP_INTERSECTION:
      return _StepIntersection(fi, ret);
    case OP_WITHOUT:
      return _StepWithout(fi, ret);
    case OP_MINIMIZE:
      return _StepMinimize(fi, ret);
    default:
      return _StepPrime(fi, ret);
  }
}

KOVANode* KOVAFactory::_Call(size_t fi, int nextPhase, int op, KOVANode* a, KOVANode* b) {
  Frame callee = {};
  callee.op = op;
  callee.a = a;
  callee.b = b;
  callee.x = _frames[fi].x;
  callee.c = _frames[fi].c;
  _frames[fi].phase = nextPhase;
  _frames.push_back(callee);
  return nullptr;
}

KOVANode* KOVAFactory::_PushRun(size_t fi, KOVANode* n) {
  KOVAVariable* x = n->GetVariable();
  _frames[fi].runBase = static_cast<int>(_runs.size());
  int count = 0;
  for (; n->GetVariable() == x; n = n->GetElseSon()) {
    _runs.push_back(n);
    ++count;
  }
  _frames[fi].runCount = count;
  return n;
}

// ---------------------------------------------------------------------------------------------
// Memo table

uint32_t KOVAFactory::_Tag(int op) const {
  if (op == OP_MINIMIZE || op == OP_PRIME) return uint32_t(op) | (_generation << 3);
  return uint32_t(op);
}

namespace {

size_t HashKey(uint32_t tag, int a, int b, const void* c, size_t size) {
  uint64_t h = tag * 0x9E3779B97F4A7C15ull;
  h ^= uint64_t(uint32_t(a)) * 0xC2B2AE3D27D4EB4Full;
  h ^= uint64_t(uint32_t(b)) * 0x165667B19E3779F9ull;
  h ^= uint64_t(reinterpret_cast<uintptr_t>(c)) * 0x27D4EB2F165667C5ull;
  h ^= h >> 29;
  return size_t(h) & (size - 1);
}

}  // namespace

KOVANode* KOVAFactory::_LookUp(size_t fi, int ka, int kb, const void* kc) {
  Frame& f = _frames[fi];
  f.ka = ka;
  f.kb = kb;
  f.kc = kc;
  if (!_cacheEnabled || _cache.empty()) return nullptr;
  uint32_t tag = _Tag(f.op);
  const CacheEntry& entry = _cache[HashKey(tag, ka, kb, kc, _cache.size())];
  if (entry.tag == tag && entry.a == ka && entry.b == kb && entry.c == kc) return entry.result;
  return nullptr;
}

void KOVAFactory::_CacheInsert(int op, int ka, int kb, const void* kc, KOVANode* result) {
  if (!_cacheEnabled) return;
  if (_cache.empty() || (_cache.size() < kCacheLastSize && _cacheInsertions > 2 * _cache.size())) {
    size_t size = _cache.empty() ? kCacheFirstSize : 2 * _cache.size();
    std::vector<CacheEntry> previous;
    previous.swap(_cache);
    _cache.assign(size, CacheEntry{0, 0, 0, nullptr, nullptr});
    for (const CacheEntry& e : previous) {
      if (e.result != nullptr) _cache[HashKey(e.tag, e.a, e.b, e.c, size)] = e;
    }
    _cacheInsertions = 0;
  }
  ++_cacheInsertions;
  uint32_t tag = _Tag(op);
  _cache[HashKey(tag, ka, kb, kc, _cache.size())] = CacheEntry{tag, ka, kb, kc, result};
}

KOVANode* KOVAFactory::_Finish(size_t fi, KOVANode* result) {
  Frame& f = _frames[fi];
  _CacheInsert(f.op, f.ka, f.kb, f.kc, result);
  return result;
}

// ---------------------------------------------------------------------------------------------
// Set a value in a product: Set(x, c, p).

KOVANode* KOVAFactory::_StepSet(size_t fi, KOVANode* ret) {
  Frame& f = _frames[fi];
  KOVANode* p = f.a;
  if (f.phase == 1) {
    // p's variable precedes x: the value went into the then-son.
    if (ret == p->GetThenSon()) return _Finish(fi, p);
    return _Finish(fi, NewNode(p->GetVariable(), p->GetConstant(), ret, p->GetElseSon()));
  }
  // Terminal cases.
  if (p == _emptyProduct) return NewNode(f.x, f.c, _emptyProduct, _emptySet);
  if (p == _emptySet) return _emptySet;
  int vp = p->GetIndexOfVariable();
  int vx = f.x->GetIndex();
  if (vp > vx) return NewNode(f.x, f.c, p, _emptySet);
  if (vp == vx) {
    if (p->GetConstant() == f.c) return p;
    return NewNode(f.x, f.c, p->GetThenSon(), p->GetElseSon());
  }
  // Cache look-up: the variable's index stands in the second operand's place.
  KOVANode* cached = _LookUp(fi, p->GetIndex(), vx, f.c);
  if (cached != nullptr) return cached;
  // p's variable precedes x: set the value in the then-son.
  return _Call(fi, 1, OP_SET, p->GetThenSon(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Insert a product p into a sum s. A product that ends where the sum goes on absorbs the longer
// products below; a sum that ends first absorbs the product.

KOVANode* KOVAFactory::_StepInsert(size_t fi, KOVANode* ret) {
  Frame& f = _frames[fi];
  KOVANode* p = f.a;
  KOVANode* s = f.b;
  switch (f.phase) {
    case 1:
      return _Finish(fi, NewNode(s->GetVariable(), s->GetConstant(), s->GetThenSon(), ret));
    case 2:
      return _Finish(fi, NewNode(p->GetVariable(), p->GetConstant(), ret, s->GetElseSon()));
    default:
      break;
  }
  // Terminal cases.
  if (p == _emptySet) return s;
  if (p == _emptyProduct) return _emptyProduct;
  if (s == _emptyProduct) return _emptyProduct;
  if (s == _emptySet) return p;
  // Cache look-up.
  KOVANode* cached = _LookUp(fi, p->GetIndex(), s->GetIndex(), nullptr);
  if (cached != nullptr) return cached;
  // Keys and cofactors.
  int k = CompareKeys(p, s);
  if (k < 0) return _Finish(fi, NewNode(p->GetVariable(), p->GetConstant(), p->GetThenSon(), s));
  if (k > 0) return _Call(fi, 1, OP_INSERT, p, s->GetElseSon());
  return _Call(fi, 2, OP_INSERT, p->GetThenSon(), s->GetThenSon());
}

// ---------------------------------------------------------------------------------------------
// Union. The empty product absorbs every other product.

KOVANode* KOVAFactory::_StepUnion(size_t fi, KOVANode* ret) {
  Frame& f = _frames[fi];
  KOVANode* a = f.a;
  KOVANode* b = f.b;
  switch (f.phase) {
    case 1:
      return _Finish(fi, NewNode(a->GetVariable(), a->GetConstant(), a->GetThenSon(), ret));
    case 2:
      return _Finish(fi, NewNode(b->GetVariable(), b->GetConstant(), b->GetThenSon(), ret));
    case 3:
      f.t = ret;
      return _Call(fi, 4, OP_UNION, a->GetElseSon(), b->GetElseSon());
    case 4:
      return _Finish(fi, NewNode(a->GetVariable(), a->GetConstant(), f.t, ret));
    default:
      break;
  }
  // Terminal cases, in this order.
  if (a == _emptyProduct) return _emptyProduct;
  if (a == _emptySet) return b;
  if (b == _emptyProduct) return _emptyProduct;
  if (b == _emptySet) return a;
  // Canonical operand order: the definition is symmetric, so both orders give one result and
  // create the same nodes in the same order.
  if (a->GetIndex() > b->GetIndex()) {
    f.a = b;
    f.b = a;
    a = f.a;
    b = f.b;
  }
  KOVANode* cached = _LookUp(fi, a->GetIndex(), b->GetIndex(), nullptr);
  if (cached != nullptr) return cached;
  int k = CompareKeys(a, b);
  if (k < 0) return _Call(fi, 1, OP_UNION, a->GetElseSon(), b);
  if (k > 0) return _Call(fi, 2, OP_UNION, a, b->GetElseSon());
  return _Call(fi, 3, OP_UNION, a->GetThenSon(), b->GetThenSon());
}

// ---------------------------------------------------------------------------------------------
// Intersection: the products present in both; the empty product is the neutral element.

KOVANode* KOVAFactory::_StepIntersection(size_t fi, KOVANode* ret) {
  Frame& f = _frames[fi];
  KOVANode* a = f.a;
  KOVANode* b = f.b;
  switch (f.phase) {
    case 1:
      return _Finish(fi, ret);
    case 2:
      f.t = ret;
      return _Call(fi, 3, OP_INTERSECTION, a->GetElseSon(), b->GetElseSon());
    case 3:
      return _Finish(fi, NewNode(a->GetVariable(), a->GetConstant(), f.t, ret));
    default:
      break;
  }
  if (a == _emptyProduct) return b;
  if (a == _emptySet) return _emptySet;
  if (b == _emptyProduct) return a;
  if (b == _emptySet) return _emptySet;
  if (a->GetIndex() > b->GetIndex()) {
    f.a = b;
    f.b = a;
    a = f.a;
    b = f.b;
  }
  KOVANode* cached = _LookUp(fi, a->GetIndex(), b->GetIndex(), nullptr);
  if (cached != nullptr) return cached;
  int k = CompareKeys(a, b);
  if (k < 0) return _Call(fi, 1, OP_INTERSECTION, a->GetElseSon(), b);
  if (k > 0) return _Call(fi, 1, OP_INTERSECTION, a, b->GetElseSon());
  return _Call(fi, 2, OP_INTERSECTION, a->GetThenSon(), b->GetThenSon());
}

// ---------------------------------------------------------------------------------------------
// Without(a, b): the products of a that contain no product of b.

KOVANode* KOVAFactory::_StepWithout(size_t fi, KOVANode* ret) {
  Frame& f = _frames[fi];
  KOVANode* a = f.a;
  KOVANode* b = f.b;
  switch (f.phase) {
    case 1:  // then-part done; the else-part keeps all of b
      f.t = ret;
      return _Call(fi, 2, OP_WITHOUT, a->GetElseSon(), b);
    case 2:
      return _Finish(fi, NewNode(a->GetVariable(), a->GetConstant(), f.t, ret));
    case 5:  // equal literals: what survives b's then-son must survive b's else-son too
      return _Call(fi, 6, OP_WITHOUT, ret, b->GetElseSon());
    case 6:
      f.t = ret;
      return _Call(fi, 2, OP_WITHOUT, a->GetElseSon(), b->GetElseSon());
    case 9:
      return _Finish(fi, ret);
    default:
      break;
  }
  if (b == _emptyProduct) return _emptySet;
  if (b == _emptySet || a == _emptyProduct || a == _emptySet) return a;
  // A product contains only products of as many literals or fewer: when b's shortest is longer
  // than a's longest, nothing goes (the sub-sums of a threshold reach this at every pair).
  if (a->GetLongestProduct() < b->GetShortestProduct()) return a;
  KOVANode* cached = _LookUp(fi, a->GetIndex(), b->GetIndex(), nullptr);
  if (cached != nullptr) return cached;
  int va = a->GetIndexOfVariable();
  int vb = b->GetIndexOfVariable();
  if (va < vb) return _Call(fi, 1, OP_WITHOUT, a->GetThenSon(), b);
  if (vb < va) return _Call(fi, 9, OP_WITHOUT, a, b->GetElseSon());
  int c = a->GetConstant() == b->GetConstant() ? 0 : a->GetConstant()->Compare(b->GetConstant());
  if (c > 0) return _Call(fi, 9, OP_WITHOUT, a, b->GetElseSon());
  if (c < 0) {
    return _Call(fi, 1, OP_WITHOUT, a->GetThenSon(), b->GetOtherwiseSon(b->GetVariable()));
  }
  return _Call(fi, 5, OP_WITHOUT, a->GetThenSon(), b->GetThenSon());
}

// ---------------------------------------------------------------------------------------------
// Both minimisations begin alike on a node n of variable x: walk the x-run (k nodes, r the
// otherwise-son); when the run names every value of x's domain, the products present under
// all of them hold without x and join r; then r is minimised in turn (same operation).

bool KOVAFactory::_StepRunHead(size_t fi, KOVANode*& ret) {
  Frame& f = _frames[fi];
  switch (f.phase) {
    case 0: {
      KOVANode* n = f.a;  // internal: the callers return a leaf themselves
      KOVANode* cached = _LookUp(fi, n->GetIndex(), -1, nullptr);
      if (cached != nullptr) {
        ret = cached;
        return true;
      }
      f.x = n->GetVariable();
      f.r = _PushRun(fi, n);
      KOVADomain* domain = f.x->GetDomain();
      if (domain == nullptr || f.runCount != domain->GetSize()) return _StepRemainder(fi, ret);
      f.t = _runs[f.runBase]->GetThenSon();
      f.i = 1;
      f.phase = 1;
      return false;
    }
    case 1:
      if (f.i < f.runCount) {
        KOVANode* m = _runs[f.runBase + f.i];
        ++f.i;
        ret = _Call(fi, 2, OP_INTERSECTION, f.t, m->GetThenSon());
      } else {
        ret = _Call(fi, 3, OP_UNION, f.t, f.r);
      }
      return true;
    case 2:
      f.t = ret;
      f.phase = 1;
      return false;
    case 3:
      f.r = ret;
      return _StepRemainder(fi, ret);
    default:  // 4: the remainder came back minimised
      f.r = ret;
      f.phase = 5;
      return false;
  }
}

bool KOVAFactory::_StepRemainder(size_t fi, KOVANode*& ret) {
  Frame& f = _frames[fi];
  if (f.r->IsInternalNode()) {
    ret = _Call(fi, 4, f.op, f.r, nullptr);
    return true;
  }
  f.phase = 5;
  return false;
}

// Minimisation M(n): after the head, the run is rebuilt from its last node back, each value's
// sub-sum rid of r's products and then minimised.

KOVANode* KOVAFactory::_StepMinimize(size_t fi, KOVANode* ret) {
  for (;;) {
    Frame& f = _frames[fi];
    if (f.phase < 5) {
      if (f.phase == 0 && f.a->IsLeaf()) return f.a;
      if (_StepRunHead(fi, ret)) return ret;
      continue;
    }
    switch (f.phase) {
      case 5:
        f.i = f.runCount - 1;
        f.acc = f.r;
        f.phase = 6;
        break;
      case 6: {
        if (f.i < 0) {
          _runs.resize(f.runBase);
          return _Finish(fi, f.acc);
        }
        KOVANode* m = _runs[f.runBase + f.i];
        return _Call(fi, 7, OP_WITHOUT, m->GetThenSon(), f.r);
      }
      case 7:
        if (ret->IsInternalNode()) return _Call(fi, 8, OP_MINIMIZE, ret, nullptr);
        f.phase = 8;
        break;
      default: {  // 8
        KOVANode* m = _runs[f.runBase + f.i];
        f.acc = NewNode(f.x, m->GetConstant(), ret, f.acc);
        --f.i;
        f.phase = 6;
        break;
      }
    }
  }
}

// Prime implicants P(n): after the head, each value's sub-sum is reduced to its prime
// implicants first and rid of r's products after, in run order. The values are then united in
// run order, and the result with r. Those unions rebuild nothing but the run: every value node
// (x, c, T, 0) has the key of x and a constant above those before it, and r's key is above all
// of them, so each union copies the run built so far with one more node at its end, k(k+1)/2
// nodes for a run of k values (a counter of n values made n^2/2 nodes in its glue). The union
// is the chain of the value nodes over r, the run's constants in order, built here from its
// last node back: the same canonical node, k nodes at most. Union(result, 1) is 1.

KOVANode* KOVAFactory::_StepPrime(size_t fi, KOVANode* ret) {
  for (;;) {
    Frame& f = _frames[fi];
    if (f.phase < 5) {
      if (f.phase == 0 && f.a->IsLeaf()) return f.a;
      if (_StepRunHead(fi, ret)) return ret;
      continue;
    }
    switch (f.phase) {
      case 5:
        f.i = 0;
        f.phase = 6;
        break;
      case 6: {
        if (f.i >= f.runCount) {
          // The values' sub-sums follow the run on the run stack, in run order; a callee has
          // given back all it pushed.
          KOVANode* acc = f.r == _emptyProduct ? _emptyProduct : f.r;
          for (int i = f.runCount - 1; acc != _emptyProduct && i >= 0; --i) {
            KOVANode* m = _runs[f.runBase + i];
            acc = NewNode(f.x, m->GetConstant(), _runs[f.runBase + f.runCount + i], acc);
          }
          _runs.resize(f.runBase);
          return _Finish(fi, acc);
        }
        KOVANode* t = _runs[f.runBase + f.i]->GetThenSon();
        if (t->IsInternalNode()) return _Call(fi, 7, OP_PRIME, t, nullptr);
        ret = t;
        f.phase = 7;
        break;
      }
      case 7:
        return _Call(fi, 8, OP_WITHOUT, ret, f.r);
      default:  // 8
        _runs.push_back(ret);
        ++f.i;
        f.phase = 6;
        break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Compilation into a fault tree

void KOVAFactory::CompileSumOfProductsIntoFaultTree(KOVAHandle* handle, KOVAFaultTree* faultTree) {
  if (handle == nullptr || faultTree == nullptr || handle->GetRootNode() == nullptr) return;
  KOVANode* root = handle->GetRootNode();
  const char* name = handle->GetName();
  if (root->IsLeaf()) {
    KOVAEvent* constant = name ? faultTree->NewEvent(name, KOVAEvent::CONSTANT)
                               : faultTree->GetFreshGate(KOVAEvent::CONSTANT);
    constant->SetValue(root == _emptyProduct);
    handle->SetRootEvent(constant);
    return;
  }
  if (root->GetFlag() == 0) _CompileNodes(root, faultTree);
  root->SetFlags(0);
  if (name == nullptr) return;
  KOVAEvent* event = root->GetEvent();
  if (event->GetType() == KOVAEvent::BASIC) {
    KOVAEvent* gate = faultTree->NewEvent(name, KOVAEvent::GATE);
    faultTree->AppendChildToGate(gate, event);
    event = gate;
  } else {
    faultTree->RenameEvent(event, name);
  }
  handle->SetRootEvent(event);
}

void KOVAFactory::_CompileNodes(KOVANode* root, KOVAFaultTree* faultTree) {
  // How many edges of the compiled diagram reach each node. A node reached once has its gate
  // referred to by its one parent alone: once coalesced into the parent's gate it is never
  // reached again, so its children move instead of being copied. Copying would be quadratic
  // along the else-chain of a flat sum. A gate reached more often is joined to the parent's
  // instead: copies made the trees of threshold sums hundreds of megabytes.
  std::unordered_map<KOVANode*, int> inDegree;
  {
    std::vector<KOVANode*> stack;
    inDegree[root] = 0;
    stack.push_back(root);
    while (!stack.empty()) {
      KOVANode* n = stack.back();
      stack.pop_back();
      if (n->IsLeaf()) continue;
      for (KOVANode* son : {n->GetThenSon(), n->GetElseSon()}) {
        auto found = inDegree.find(son);
        if (found != inDegree.end()) {
          ++found->second;
        } else {
          inDegree[son] = 1;
          stack.push_back(son);
        }
      }
    }
  }
  // Post-order on an explicit stack: then-son, else-son, then the node; each node once.
  struct Item {
    KOVANode* node;
    int phase;
  };
  std::vector<Item> stack;
  root->SetFlag(1);
  stack.push_back({root, 0});
  while (!stack.empty()) {
    Item& item = stack.back();
    KOVANode* n = item.node;
    if (n->IsLeaf()) {
      stack.pop_back();
      continue;
    }
    if (item.phase == 0) {
      item.phase = 1;
      if (n->GetThenSon()->GetFlag() == 0) {
        n->GetThenSon()->SetFlag(1);
        stack.push_back({n->GetThenSon(), 0});
        continue;
      }
    }
    if (item.phase == 1) {
      item.phase = 2;
      if (n->GetElseSon()->GetFlag() == 0) {
        n->GetElseSon()->SetFlag(1);
        stack.push_back({n->GetElseSon(), 0});
        continue;
      }
    }
    stack.pop_back();
    KOVAEvent* literal = faultTree->NewLiteralEvent(n->GetVariable(), n->GetConstant());
    KOVAEvent* product = literal;
    if (n->GetThenSon() != _emptyProduct) {
      KOVAEvent* gate = faultTree->GetFreshGate(KOVAEvent::AND);
      _AppendOrCoalesce(gate, literal, n->GetThenSon(), inDegree[n->GetThenSon()] == 1);
      product = gate;
    }
    if (n->GetElseSon() == _emptySet) {
      n->SetEvent(product);
      continue;
    }
    KOVAEvent* gate = faultTree->GetFreshGate(KOVAEvent::OR);
    _AppendOrCoalesce(gate, product, n->GetElseSon(), inDegree[n->GetElseSon()] == 1);
    n->SetEvent(gate);
  }
}

void KOVAFactory::_AppendOrCoalesce(KOVAEvent* gate, KOVAEvent* first, KOVANode* son,
                                    bool reachedOnce) {
  KOVAEvent* child = son->GetEvent();
  if (child->GetType() != gate->GetType()) {
    gate->AppendChild(first);
    gate->AppendChild(child);
  } else if (reachedOnce) {
    gate->SwapChildren(child);
    gate->InsertChildFirst(first);
  } else {
    gate->AppendChild(first);
    gate->JoinGate(child);
  }
}
