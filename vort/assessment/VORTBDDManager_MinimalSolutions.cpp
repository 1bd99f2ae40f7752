// VORTBDDManager minimal solutions: the ZBDD of the minimal solutions of a BDD and the difference
// Without it rests on, on an explicit stack of their own that keeps the frames small.
#include "vort/assessment/VORTBDDManager.h"

#include <cstdint>
#include <vector>

#include "vort/assessment/VORTBDDCache.h"

namespace {

// The operation codes of the cache, those of the operations file, so that the records of either
// engine serve the other (the weighted conversion runs Without on the general engine).
const int ZBDD = 104;
const int WITHOUT = 204;

// What a frame does next: issue a sub-operation, or take the sub-result just computed.
enum Step : int {
  ZBDD_ENTER,       // ZBDD(f): convert the then-cofactor
  ZBDD_THEN,        // its minimal solutions are in: convert the else-cofactor
  ZBDD_ELSE,        // both are in: take from the then-solutions those containing an else-solution
  ZBDD_DIFFERENCE,  // the difference is in: make the node
  WITHOUT_ENTER,    // Without(f, g), f's top above g's: the then-branch against g
  WITHOUT_THEN,     // its result is in: the else-branch against g
  WITHOUT_ELSE,     // both branches are in: make the node
  WITHOUT_SHARED_ENTER,  // f and g share their top: then-branch against g's then-branch
  WITHOUT_SHARED,        // that result is in: take from it what contains a product of g's else-branch
  WITHOUT_SHARED_THEN,   // the then-branch is in: else-branch against g's else-branch
};

// One pending operation: its operands (as they key the cache), its next step, its top variable
// and the sub-results it holds a reference on.
struct Frame {
  VORTBDDNode* f;
  VORTBDDNode* g;
  VORTBDDNode* r1;
  VORTBDDNode* r2;
  int step;
  int v;
};

// The ZBDD conversion and Without on one explicit stack. Results carry one reference for the
// caller, and the cache is read and written in the order of a recursive run, so that the same
// nodes come out in the same order whatever the engine.
class MinimalSolutions {
public:
  explicit MinimalSolutions(VORTBDDManager* manager)
      : _manager(manager),
        _cache(manager->GetCache()),
        _zero(manager->GetZero()),
        _one(manager->GetOne()),
        _stack(64),
        _top(0),
        _anyFamily(false) {}

  // ZBDD(f) when g is null, else Without(f, g) for any family g.
  VORTBDDNode* Run(VORTBDDNode* f, VORTBDDNode* g);

private:
  // A cached result with a reference for the caller, or null.
  VORTBDDNode* _LookUp(int code, VORTBDDNode* f, VORTBDDNode* g) {
#if VORT_BDD_STATISTICS
    _manager->GetStatistics().cacheLookups++;
#endif
    VORTBDDNode* r = _cache->LookUp(code, 0.0, f, g);
    if (r != nullptr) {
#if VORT_BDD_STATISTICS
      _manager->GetStatistics().cacheHits++;
#endif
      VORTBDDManager::Reference(r);
    }
    return r;
  }
  // MakeZNode(v, t, e), knowing that node f has index v: f itself when t and e are its children,
  // as nothing was taken away, which spares the look-up in the unique table.
  VORTBDDNode* _MakeNode(VORTBDDNode* f, int v, VORTBDDNode* t, VORTBDDNode* e) {
    if (t == f->thenChild && e == f->elseChild && t != _zero) {
      VORTBDDManager::Reference(f);
      return f;
    }
    return _manager->MakeZNode(v, t, e);
  }
  // Whether the family holds the empty product: its else-chain ends in the 1 terminal.
  bool _HoldsEmptyProduct(const VORTBDDNode* g) const {
    while (g != _zero && g != _one) g = g->elseChild;
    return g == _one;
  }
  // ZBDD(f) from its terminal cases or the cache (with a reference), or a new frame and null.
  VORTBDDNode* _CallZBDD(VORTBDDNode* f);
  // Without(f, g) likewise; g is first stripped of its top variables above f's top.
  VORTBDDNode* _CallWithout(VORTBDDNode* f, VORTBDDNode* g);

  // Pushes a frame; the frames of the stack may move.
  void _Open(const Frame& frame) {
    if (_top == _stack.size()) _stack.resize(_stack.size() * 2);
    _stack[_top++] = frame;
  }

  VORTBDDManager* _manager;
  VORTBDDCache* _cache;
  VORTBDDNode* _zero;
  VORTBDDNode* _one;
  // The frames [0, _top) are pending, the last one on top.
  std::vector<Frame> _stack;
  size_t _top;
  // Set when Without runs on families of any shape; the conversion's are minimal solutions.
  bool _anyFamily;
};


VORTBDDNode* MinimalSolutions::_CallZBDD(VORTBDDNode* f) {
  if (f == _zero || f == _one) return f;
  VORTBDDNode* r = _LookUp(ZBDD, f, nullptr);
  if (r != nullptr) return r;
  // Both cofactors are read soon, the then-cofactor at once: their loads overlap.
  __builtin_prefetch(f->thenChild);
  __builtin_prefetch(f->elseChild);
  _Open({f, nullptr, nullptr, nullptr, ZBDD_ENTER, f->GetIndex()});
  return nullptr;
}

VORTBDDNode* MinimalSolutions::_CallWithout(VORTBDDNode* f, VORTBDDNode* g) {
  if (f == _zero) return _zero;
  for (;;) {
    if (g == _one || g == f) return _zero;
    // The empty product contains only the empty product, which a family of minimal solutions
    // holds only as the 1 terminal itself (caught above); any other g is searched for it.
    if (f == _one) return _anyFamily && _HoldsEmptyProduct(g) ? _zero : _one;
    // Nothing to take away: the family stays whole.
    if (g == _zero) {
      VORTBDDManager::Reference(f);
      return f;
    }
    // Products of g that contain g's top variable cannot be subsets of products of f, which
    // lack it.
    if (f->GetIndex() <= g->GetIndex()) break;
    g = g->elseChild;
  }
  VORTBDDNode* r = _LookUp(WITHOUT, f, g);
  if (r != nullptr) return r;
  int v = f->GetIndex();
  _Open({f, g, nullptr, nullptr, v < g->GetIndex() ? WITHOUT_ENTER : WITHOUT_SHARED_ENTER, v});
  return nullptr;
}

VORTBDDNode* MinimalSolutions::Run(VORTBDDNode* f, VORTBDDNode* g) {
  _anyFamily = g != nullptr;
  VORTBDDNode* ret = g == nullptr ? _CallZBDD(f) : _CallWithout(f, g);
  // Each pass advances the top frame by one step. A step that calls an operation either has its
  // result at once (ret, and the frame goes on at its next step in the next pass) or finds a new
  // frame above it, which hands its result back in ret when it is popped.
  while (_top != 0) {
    Frame& fr = _stack[_top - 1];
    VORTBDDNode* r;
    switch (fr.step) {
    case ZBDD_ENTER:
      fr.step = ZBDD_THEN;
      ret = _CallZBDD(fr.f->thenChild);
      break;
    case ZBDD_THEN:
      fr.r1 = ret;
      fr.step = ZBDD_ELSE;
      ret = _CallZBDD(fr.f->elseChild);
      break;
    case ZBDD_ELSE:
      fr.r2 = ret;
      fr.step = ZBDD_DIFFERENCE;
      ret = _CallWithout(fr.r1, fr.r2);
      break;
    case ZBDD_DIFFERENCE:
      // The products with v: the then-solutions extended by v, less those that hold an
      // else-solution already.
      VORTBDDManager::Release(fr.r1);
      r = _MakeNode(fr.f, fr.v, ret, fr.r2);
      VORTBDDManager::Release(ret);
      VORTBDDManager::Release(fr.r2);
      _cache->Insert(ZBDD, 0.0, fr.f, nullptr, r);
      ret = r;
      _top--;
      break;
    case WITHOUT_ENTER:
      fr.step = WITHOUT_THEN;
      ret = _CallWithout(fr.f->thenChild, fr.g);
      break;
    case WITHOUT_THEN:
      fr.r1 = ret;
      fr.step = WITHOUT_ELSE;
      ret = _CallWithout(fr.f->elseChild, fr.g);
      break;
    case WITHOUT_ELSE:
      r = _MakeNode(fr.f, fr.v, fr.r1, ret);
      VORTBDDManager::Release(fr.r1);
      VORTBDDManager::Release(ret);
      _cache->Insert(WITHOUT, 0.0, fr.f, fr.g, r);
      ret = r;
      _top--;
      break;
    case WITHOUT_SHARED_ENTER:
      fr.step = WITHOUT_SHARED;
      ret = _CallWithout(fr.f->thenChild, fr.g->thenChild);
      break;
    case WITHOUT_SHARED:
      fr.r2 = ret;
      fr.step = WITHOUT_SHARED_THEN;
      ret = _CallWithout(fr.r2, fr.g->elseChild);
      break;
    default:  // WITHOUT_SHARED_THEN
      fr.r1 = ret;
      VORTBDDManager::Release(fr.r2);
      fr.r2 = nullptr;
      fr.step = WITHOUT_ELSE;
      ret = _CallWithout(fr.f->elseChild, fr.g->elseChild);
      break;
    }
  }
  return ret;
}

}  // namespace

VORTBDDNode* VORTBDDManager::BuildZBDDFromBDD(VORTBDDNode* f) {
  if (f == nullptr) return nullptr;
  return MinimalSolutions(this).Run(f, nullptr);
}

VORTBDDNode* VORTBDDManager::Without(VORTBDDNode* f, VORTBDDNode* g) {
  if (f == nullptr || g == nullptr) return nullptr;
  return MinimalSolutions(this).Run(f, g);
}
