// VORTBDDManager operations: And, Or, Not and the weighted forms (the weighted conversion to
// minimal solutions with its Without among them), all run by one explicit-stack engine so that
// deep diagrams never deepen the call stack. The unweighted conversion has its own engine.
#include "vort/assessment/VORTBDDManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "vort/assessment/VORTBDDCache.h"
#include "vort/assessment/VORTBDDUniqueTable.h"

namespace {

enum Code {
  AND = 101,
  OR = 102,
  NOT = 103,
  ZBDD = 104,
  WEIGHTED_RESTRICT = 110,
  WEIGHTED_AND = 111,
  WEIGHTED_NOT = 113,
  WZBDD = 114,
  WITHOUT = 204
};

const double INF = HUGE_VAL;

// One pending operation: its operands (after normalisation, as they key the cache), its budget,
// the state it resumes in, the top variable, the sub-results it holds references on and, for a
// weighted operation, the range of budgets [low, high) over which the sub-results so far hold.
struct Frame {
  int code;
  int state;
  VORTBDDNode* f;
  VORTBDDNode* g;
  double x;
  int v;
  VORTBDDNode* r1;
  VORTBDDNode* r2;
  double low;
  double high;
};

// A range that holds at budget x - w, seen from budget x.
double ShiftLow(double low, double w) { return low == -INF ? -INF : low + w; }
double ShiftHigh(double high, double w) { return high == INF ? INF : high + w; }

bool Below(const VORTBDDNode* a, const VORTBDDNode* b) {
  return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
}

}  // namespace

void VORTBDDManager::_Prefetch(int code, VORTBDDNode* f, VORTBDDNode* g) const {
  if (Below(g, f)) std::swap(f, g);
  _cache->Prefetch(code, 0.0, f, g);
  __builtin_prefetch(f);
  __builtin_prefetch(g);
}

VORTBDDNode* VORTBDDManager::_LookUp(int code, double budget, VORTBDDNode* f, VORTBDDNode* g, double* low,
                                     double* high) {
#if VORT_BDD_STATISTICS
  _statistics.cacheLookups++;
#endif
  VORTBDDNode* r = _cache->LookUp(code, budget, f, g, low, high);
#if VORT_BDD_STATISTICS
  if (r != nullptr) _statistics.cacheHits++;
#endif
  if (r != nullptr) Reference(r);
  return r;
}

VORTBDDNode* VORTBDDManager::_Apply(int code, VORTBDDNode* f, VORTBDDNode* g, double budget) {
  VORTBDDNode* const zero = GetZero();
  VORTBDDNode* const one = GetOne();
  std::vector<Frame> stack;
  stack.push_back({code, 0, f, g, budget, 0, nullptr, nullptr, -INF, INF});
  VORTBDDNode* ret = nullptr;
  // The range of budgets over which `ret` holds (weighted operations only).
  double retLow = -INF;
  double retHigh = INF;

  while (!stack.empty()) {
    Frame fr = stack.back();
    // A sub-operation: the current frame resumes in `next` once the sub-result is in `ret`.
    auto call = [&](int next, int c, VORTBDDNode* a, VORTBDDNode* b, double y) {
      fr.state = next;
      stack.back() = fr;
      stack.push_back({c, 0, a, b, y, 0, nullptr, nullptr, -INF, INF});
    };
    auto finishIn = [&](VORTBDDNode* r, double low, double high) {
      stack.pop_back();
      ret = r;
      retLow = low;
      retHigh = high;
    };
    auto finish = [&](VORTBDDNode* r) { finishIn(r, -INF, INF); };
    // The then-result holds at x - w: its range seen from x starts the frame's range.
    auto takeThen = [&](double w) {
      fr.r1 = ret;
      fr.low = ShiftLow(retLow, w);
      fr.high = ShiftHigh(retHigh, w);
    };
    // The else-result holds at x; the node is built only for x >= 0.
    auto meetElse = [&]() {
      fr.low = std::max(std::max(fr.low, retLow), 0.0);
      fr.high = std::min(fr.high, retHigh);
    };
    // Cofactors of an operand with respect to the frame's top variable.
    auto high = [&](VORTBDDNode* n) { return n->GetIndex() == fr.v ? n->thenChild : n; };
    auto low = [&](VORTBDDNode* n) { return n->GetIndex() == fr.v ? n->elseChild : n; };
    auto top = [&](VORTBDDNode* a, VORTBDDNode* b) { return a->GetIndex() < b->GetIndex() ? a->GetIndex() : b->GetIndex(); };

    switch (fr.code) {
    case AND:
    case OR:
      if (fr.state == 0) {
        // Terminal cases.
        VORTBDDNode* absorbing = fr.code == AND ? zero : one;
        VORTBDDNode* neutral = fr.code == AND ? one : zero;
        if (fr.f == absorbing || fr.g == absorbing) {
          finish(absorbing);
          break;
        }
        if (fr.f == neutral) {
          Reference(fr.g);
          finish(fr.g);
          break;
        }
        if (fr.g == neutral || fr.f == fr.g) {
          Reference(fr.f);
          finish(fr.f);
          break;
        }
        // Canonical operand order.
        if (Below(fr.g, fr.f)) std::swap(fr.f, fr.g);
        // Cache lookup.
        VORTBDDNode* r = _LookUp(fr.code, 0.0, fr.f, fr.g);
        if (r != nullptr) {
          finish(r);
          break;
        }
        // Top variable and cofactors; sub-results.
        fr.v = top(fr.f, fr.g);
        // Both sub-operations' cache slots and operands start loading now, so that their memory
        // latencies overlap each other and the whole then-branch rather than follow one another.
        _Prefetch(fr.code, low(fr.f), low(fr.g));
        _Prefetch(fr.code, high(fr.f), high(fr.g));
        call(1, fr.code, high(fr.f), high(fr.g), 0.0);
      } else if (fr.state == 1) {
        fr.r1 = ret;
        call(2, fr.code, low(fr.f), low(fr.g), 0.0);
      } else {
        // Reduce and find-or-add; cache insert.
        VORTBDDNode* r = MakeNode(fr.v, fr.r1, ret);
        Release(fr.r1);
        Release(ret);
        _cache->Insert(fr.code, 0.0, fr.f, fr.g, r);
        finish(r);
      }
      break;

    case NOT:
      if (fr.state == 0) {
        if (fr.f == one || fr.f == zero) {
          finish(fr.f == one ? zero : one);
          break;
        }
        VORTBDDNode* r = _LookUp(NOT, 0.0, fr.f, nullptr);
        if (r != nullptr) {
          finish(r);
          break;
        }
        fr.v = fr.f->GetIndex();
        call(1, NOT, fr.f->thenChild, nullptr, 0.0);
      } else if (fr.state == 1) {
        fr.r1 = ret;
        call(2, NOT, fr.f->elseChild, nullptr, 0.0);
      } else {
        VORTBDDNode* r = MakeNode(fr.v, fr.r1, ret);
        Release(fr.r1);
        Release(ret);
        _cache->Insert(NOT, 0.0, fr.f, nullptr, r);
        finish(r);
      }
      break;

    case ZBDD:
    case WZBDD:
      // The products that contain v are the minimal solutions of the then-cofactor extended by
      // v, minus those that already contain a minimal solution of the else-cofactor.
      if (fr.state == 0) {
        if (fr.code == WZBDD && fr.x < 0) {
          finishIn(zero, -INF, 0.0);
          break;
        }
        if (fr.f == zero || fr.f == one) {
          finishIn(fr.f, fr.f == one && fr.code == WZBDD ? 0.0 : -INF, INF);
          break;
        }
        double low = -INF;
        double high = INF;
        VORTBDDNode* r = _LookUp(fr.code, fr.x, fr.f, nullptr, &low, &high);
        if (r != nullptr) {
          finishIn(r, low, high);
          break;
        }
        fr.v = fr.f->GetIndex();
        double w = fr.code == WZBDD ? _GetWeight(fr.v) : 0.0;
        call(1, fr.code, fr.f->thenChild, nullptr, fr.x - w);
      } else if (fr.state == 1) {
        takeThen(fr.code == WZBDD ? _GetWeight(fr.v) : 0.0);
        call(2, fr.code, fr.f->elseChild, nullptr, fr.x);
      } else if (fr.state == 2) {
        fr.r2 = ret;
        meetElse();
        call(3, WITHOUT, fr.r1, fr.r2, 0.0);
      } else {
        // The difference is unweighted: the range stays that of the two conversions.
        Release(fr.r1);
        VORTBDDNode* r = MakeZNode(fr.v, ret, fr.r2);
        Release(ret);
        Release(fr.r2);
        if (fr.code == WZBDD) {
          _cache->Insert(fr.code, fr.x, fr.f, nullptr, r, fr.low, fr.high);
          finishIn(r, fr.low, fr.high);
        } else {
          _cache->Insert(fr.code, fr.x, fr.f, nullptr, r);
          finish(r);
        }
      }
      break;

    case WITHOUT:
      if (fr.state == 0) {
        if (fr.f == zero) {
          finish(zero);
          break;
        }
        bool done = false;
        for (;;) {
          if (fr.g == one || fr.g == fr.f) {
            finish(zero);
            done = true;
            break;
          }
          if (fr.f == one) {
            finish(one);
            done = true;
            break;
          }
          // Nothing to take away: the family stays whole.
          if (fr.g == zero) {
            Reference(fr.f);
            finish(fr.f);
            done = true;
            break;
          }
          // Products of g that contain g's top variable cannot be subsets of products of f,
          // which lack it.
          if (fr.f->GetIndex() > fr.g->GetIndex()) {
            fr.g = fr.g->elseChild;
            continue;
          }
          break;
        }
        if (done) break;
        VORTBDDNode* r = _LookUp(WITHOUT, 0.0, fr.f, fr.g);
        if (r != nullptr) {
          finish(r);
          break;
        }
        fr.v = fr.f->GetIndex();
        if (fr.v < fr.g->GetIndex())
          call(1, WITHOUT, fr.f->thenChild, fr.g, 0.0);
        else
          call(3, WITHOUT, fr.f->thenChild, fr.g->thenChild, 0.0);
      } else if (fr.state == 1) {
        fr.r1 = ret;
        call(5, WITHOUT, fr.f->elseChild, fr.g, 0.0);
      } else if (fr.state == 3) {
        fr.r2 = ret;
        call(4, WITHOUT, fr.r2, fr.g->elseChild, 0.0);
      } else if (fr.state == 4) {
        fr.r1 = ret;
        Release(fr.r2);
        fr.r2 = nullptr;
        call(5, WITHOUT, fr.f->elseChild, fr.g->elseChild, 0.0);
      } else {
        VORTBDDNode* r = MakeZNode(fr.v, fr.r1, ret);
        Release(fr.r1);
        Release(ret);
        _cache->Insert(WITHOUT, 0.0, fr.f, fr.g, r);
        finish(r);
      }
      break;

    case WEIGHTED_RESTRICT:
    case WEIGHTED_NOT:
      if (fr.state == 0) {
        if (fr.x < 0) {
          finishIn(zero, -INF, 0.0);
          break;
        }
        if (fr.f == zero || fr.f == one) {
          // A terminal result is the 0 terminal below budget 0 in any case: it holds for every
          // budget when it is 0, from 0 up when it is 1.
          VORTBDDNode* r = fr.code == WEIGHTED_NOT ? (fr.f == one ? zero : one) : fr.f;
          finishIn(r, r == one ? 0.0 : -INF, INF);
          break;
        }
        double low = -INF;
        double high = INF;
        VORTBDDNode* r = _LookUp(fr.code, fr.x, fr.f, nullptr, &low, &high);
        if (r != nullptr) {
          finishIn(r, low, high);
          break;
        }
        fr.v = fr.f->GetIndex();
        call(1, fr.code, fr.f->thenChild, nullptr, fr.x - _GetWeight(fr.v));
      } else if (fr.state == 1) {
        takeThen(_GetWeight(fr.v));
        call(2, fr.code, fr.f->elseChild, nullptr, fr.x);
      } else {
        meetElse();
        VORTBDDNode* r = MakeNode(fr.v, fr.r1, ret);
        Release(fr.r1);
        Release(ret);
        _cache->Insert(fr.code, fr.x, fr.f, nullptr, r, fr.low, fr.high);
        finishIn(r, fr.low, fr.high);
      }
      break;

    case WEIGHTED_AND:
      if (fr.state == 0) {
        if (fr.x < 0) {
          finishIn(zero, -INF, 0.0);
          break;
        }
        if (fr.f == zero || fr.g == zero) {
          finish(zero);
          break;
        }
        // The remaining terminal cases restrict the other operand: the frame becomes that
        // operation (a tail call).
        if (fr.f == one) {
          stack.back() = {WEIGHTED_RESTRICT, 0, fr.g, nullptr, fr.x, 0, nullptr, nullptr, -INF, INF};
          break;
        }
        if (fr.g == one || fr.f == fr.g) {
          stack.back() = {WEIGHTED_RESTRICT, 0, fr.f, nullptr, fr.x, 0, nullptr, nullptr, -INF, INF};
          break;
        }
        if (Below(fr.g, fr.f)) std::swap(fr.f, fr.g);
        double lowBudget = -INF;
        double highBudget = INF;
        VORTBDDNode* r = _LookUp(WEIGHTED_AND, fr.x, fr.f, fr.g, &lowBudget, &highBudget);
        if (r != nullptr) {
          finishIn(r, lowBudget, highBudget);
          break;
        }
        fr.v = top(fr.f, fr.g);
        call(1, WEIGHTED_AND, high(fr.f), high(fr.g), fr.x - _GetWeight(fr.v));
      } else if (fr.state == 1) {
        takeThen(_GetWeight(fr.v));
        call(2, WEIGHTED_AND, low(fr.f), low(fr.g), fr.x);
      } else {
        meetElse();
        VORTBDDNode* r = MakeNode(fr.v, fr.r1, ret);
        Release(fr.r1);
        Release(ret);
        _cache->Insert(WEIGHTED_AND, fr.x, fr.f, fr.g, r, fr.low, fr.high);
        finishIn(r, fr.low, fr.high);
      }
      break;

    default:
      finish(nullptr);
      break;
    }
  }
  return ret;
}

VORTBDDNode* VORTBDDManager::MakeVariable(int index) { return MakeNode(index, GetOne(), GetZero()); }

VORTBDDNode* VORTBDDManager::And(VORTBDDNode* f, VORTBDDNode* g) {
  if (f == nullptr || g == nullptr) return nullptr;
  return _Apply(AND, f, g, 0.0);
}

VORTBDDNode* VORTBDDManager::Or(VORTBDDNode* f, VORTBDDNode* g) {
  if (f == nullptr || g == nullptr) return nullptr;
  return _Apply(OR, f, g, 0.0);
}

VORTBDDNode* VORTBDDManager::Not(VORTBDDNode* f) {
  if (f == nullptr) return nullptr;
  return _Apply(NOT, f, nullptr, 0.0);
}

VORTBDDNode* VORTBDDManager::IfThenElse(VORTBDDNode* k, VORTBDDNode* t, VORTBDDNode* e) {
  if (k == nullptr || t == nullptr || e == nullptr) return nullptr;
  VORTBDDNode* a = And(k, t);
  VORTBDDNode* n = Not(k);
  VORTBDDNode* b = And(n, e);
  Release(n);
  VORTBDDNode* r = Or(a, b);
  Release(a);
  Release(b);
  return r;
}

// The cache keys a budget by its rounded-up value (-0.0 as +0.0) and keeps the range over which
// each result holds, so budgets of one key share a record exactly where the results agree.
VORTBDDNode* VORTBDDManager::WeightedRestrict(VORTBDDNode* f, double budget) {
  if (f == nullptr) return nullptr;
  return _Apply(WEIGHTED_RESTRICT, f, nullptr, budget == 0 ? 0.0 : budget);
}

VORTBDDNode* VORTBDDManager::WeightedAnd(VORTBDDNode* f, VORTBDDNode* g, double budget) {
  if (f == nullptr || g == nullptr) return nullptr;
  return _Apply(WEIGHTED_AND, f, g, budget == 0 ? 0.0 : budget);
}

VORTBDDNode* VORTBDDManager::WeightedNot(VORTBDDNode* f, double budget) {
  if (f == nullptr) return nullptr;
  return _Apply(WEIGHTED_NOT, f, nullptr, budget == 0 ? 0.0 : budget);
}

VORTBDDNode* VORTBDDManager::WeightedIfThenElse(VORTBDDNode* k, VORTBDDNode* t, VORTBDDNode* e, double budget) {
  if (k == nullptr || t == nullptr || e == nullptr) return nullptr;
  VORTBDDNode* a = WeightedAnd(k, t, budget);
  VORTBDDNode* n = WeightedNot(k, budget);
  VORTBDDNode* b = WeightedAnd(n, e, budget);
  Release(n);
  VORTBDDNode* r = Or(a, b);
  Release(a);
  Release(b);
  return r;
}

VORTBDDNode* VORTBDDManager::BuildWZBDDFromBDD(VORTBDDNode* f, double budget) {
  if (f == nullptr) return nullptr;
  return _Apply(WZBDD, f, nullptr, budget == 0 ? 0.0 : budget);
}
