// VORTBDTBuilder: the minimal-cutset search over threshold equations (unit propagation on
// literal counters, cutoff choices, branching, chronological backtracking, incremental
// minimality test) and its stacks.
#include "vort/assessment/VORTBDTBuilder.h"

#include <climits>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/assessment/VORTSystem.h"
#include "vort/assessment/VORTSystemEquation.h"
#include "vort/assessment/VORTSystemVariable.h"
#include "vort/assessment/VORTWalkObserver.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTCutoff.h"
#include "vort/script/VORTInterpreter.h"

// Invariants of the search, between two steps of a walk:
// - every equation's counters c0..c3 count its literals by literal value code;
// - a variable is on the unit stack exactly when its queued value is 2 or 3;
// - the search stack holds one record per variable assigned on the current path, in assignment
//   order, and the cutset stack one record per leaf set true, in the same order.

namespace {

// Enumerates the minimal cutsets of a system of k-out-of-n equations by assuming the top variable
// true and looking for sets of true leaves that support it. BuildMinimalCutsets computes starting
// values and counters, assigns the top and hands over to _Search, which alternates _Walk and
// _Backtrack until no open branch is left. A walk propagates units, rules out variables beyond the
// cutoffs and branches; its solutions go to _TestSolution, which offers the minimal ones to the
// handle. Four stacks carry the state: assignments, unsettled equations, queued units and true
// leaves. Each assignment record notes the length of the second, so backtracking can shorten it.
const int FREE_FALSE = VORTSystemVariable::FREE_FALSE;
const int FREE_TRUE = VORTSystemVariable::FREE_TRUE;
const int FALSE_VALUE = VORTSystemVariable::FALSE_VALUE;
const int TRUE_VALUE = VORTSystemVariable::TRUE_VALUE;

inline bool IsFree(const VORTSystemVariable* v) { return v->GetValueCode() <= FREE_TRUE; }

inline bool IsLeaf(const VORTSystemVariable* v) { return v->GetEquation() == nullptr; }

// 0<->1, 2<->3.
inline int Negate(int c) { return c ^ 1; }

// The state of an equation from its counters.
int State(const VORTSystemEquation* e) {
  // Assigned literals decide first; if they do not settle the equation, the defaults of the free
  // ones do. In a 2 of 3 with c0=1, c1=1, c3=1 the sum c3+c1 reaches 2, so the state is FREE_TRUE;
  // with c0=1 and c2=2 only one literal can still be true, so it is FALSE_VALUE.
  int k = e->GetThreshold();
  int c0 = e->GetCounter(0), c1 = e->GetCounter(1), c3 = e->GetCounter(3);
  if (c3 >= k) return TRUE_VALUE;
  if (c3 + c1 >= k) return FREE_TRUE;
  if (c3 + c1 + c0 < k) return FALSE_VALUE;
  return FREE_FALSE;
}

inline void MoveCounter(VORTSystemEquation* e, int from, int to) {
  e->SetCounter(from, e->GetCounter(from) - 1);
  e->SetCounter(to, e->GetCounter(to) + 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Stacks

VORTStack::VORTStack(int capacity) : _capacity(capacity < 2 ? 2 : capacity), _records(nullptr), _top(0), _floor(0) {
  _records = new Record[_capacity];
  Clear();
  QUILMemoryManager::TraceNew(this, "VORTStack");
}

VORTStack::~VORTStack() {
  delete[] _records;
  QUILMemoryManager::TraceDelete(this, "VORTStack");
}

void VORTStack::Push(VORTSystemVariable* v, int previous, int resolvant, int kind) {
  // Records start at slot 1, so top 0 means empty and the last usable slot is _capacity - 1: with
  // 4096 slots the 4096th record triggers the growth.
  if (_top + 1 >= _capacity) Resize(2 * _capacity);
  _records[++_top] = {v, previous, resolvant, kind};
}

void VORTStack::Resize(int n) {
  if (_capacity >= n) return;
  Record* records = new Record[n];
  for (int i = 0; i < _capacity; ++i) records[i] = _records[i];
  for (int i = _capacity; i < n; ++i) records[i] = {nullptr, 0, 0, IMPLIED};
  delete[] _records;
  _records = records;
  _capacity = n;
}

void VORTStack::Clear() {
  for (int i = 0; i < _capacity; ++i) _records[i] = {nullptr, 0, 0, IMPLIED};
  _top = 0;
}

VORTResolvant::VORTResolvant(int capacity) : _capacity(capacity < 1 ? 1 : capacity), _entries(nullptr), _count(0) {
  _entries = new VORTSystemVariable*[_capacity]();
  QUILMemoryManager::TraceNew(this, "VORTResolvant");
}

VORTResolvant::~VORTResolvant() {
  delete[] _entries;
  QUILMemoryManager::TraceDelete(this, "VORTResolvant");
}

void VORTResolvant::Append(VORTSystemVariable* v) {
  if (_count == _capacity) {
    VORTSystemVariable** entries = new VORTSystemVariable*[2 * _capacity]();
    for (int i = 0; i < _count; ++i) entries[i] = _entries[i];
    delete[] _entries;
    _entries = entries;
    _capacity *= 2;
  }
  _entries[_count++] = v;
}

void VORTResolvant::Reserve(int n) {
  _count = 0;
  if (_capacity >= n) return;
  VORTSystemVariable** entries = new VORTSystemVariable*[n]();
  delete[] _entries;
  _entries = entries;
  _capacity = n;
}

void VORTResolvant::Clear() {
  for (int i = 0; i < _capacity; ++i) _entries[i] = nullptr;
  _count = 0;
}

VORTUnitStack::VORTUnitStack(int capacity) : _capacity(capacity < 1 ? 1 : capacity), _entries(nullptr), _top(0) {
  _entries = new VORTSystemVariable*[_capacity]();
  QUILMemoryManager::TraceNew(this, "VORTUnitStack");
}

VORTUnitStack::~VORTUnitStack() {
  delete[] _entries;
  QUILMemoryManager::TraceDelete(this, "VORTUnitStack");
}

void VORTUnitStack::Push(VORTSystemVariable* v) {
  if (_top == _capacity) {
    VORTSystemVariable** entries = new VORTSystemVariable*[2 * _capacity]();
    for (int i = 0; i < _top; ++i) entries[i] = _entries[i];
    delete[] _entries;
    _entries = entries;
    _capacity *= 2;
  }
  _entries[_top++] = v;
}

void VORTUnitStack::Reserve(int n) {
  _top = 0;
  if (_capacity >= n) return;
  VORTSystemVariable** entries = new VORTSystemVariable*[n]();
  delete[] _entries;
  _entries = entries;
  _capacity = n;
}

// Also resets the queued value of each variable dropped, which keeps the rule that only variables
// on the stack have one; Clear leaves the variables alone and just drops the pointers.
void VORTUnitStack::Empty() {
  while (_top > 0) _entries[--_top]->SetQueuedValue(0);
}

void VORTUnitStack::Clear() {
  for (int i = 0; i < _capacity; ++i) _entries[i] = nullptr;
  _top = 0;
}

VORTCutsetStack::VORTCutsetStack(int capacity)
    : _capacity(capacity < 2 ? 2 : capacity), _records(nullptr), _top(0), _members(nullptr), _working(nullptr),
      _numberOfMembers(0), _system(nullptr), _topVariable(nullptr), _cutoff(nullptr) {
  try {
    _records = new Record[_capacity];
    _members = new VORTSystemVariable*[_capacity]();
    _working = new VORTMinimalCutset(_capacity);
  } catch (...) {
    delete[] _records;
    delete[] _members;
    throw;
  }
  Clear();
  QUILMemoryManager::TraceNew(this, "VORTCutsetStack");
}

VORTCutsetStack::~VORTCutsetStack() {
  delete _working;
  delete[] _members;
  delete[] _records;
  QUILMemoryManager::TraceDelete(this, "VORTCutsetStack");
}

void VORTCutsetStack::SetSearch(VORTSystem* system, VORTSystemVariable* top, VORTCutoff* cutoff) {
  _system = system;
  _topVariable = top;
  _cutoff = cutoff;
}

void VORTCutsetStack::Push(VORTSystemVariable* leaf, double p) {
  if (_top + 1 >= _capacity) Resize(2 * _capacity);
  // Slot 0 keeps the product 1.0 of the empty set, so each record holds the product up to itself:
  // leaves of 0.1 and 0.2 give 0.1 and 0.02. Popping a leaf brings back the earlier product
  // without a division.
  double product = _records[_top].probability * p;
  _records[++_top] = {leaf, product};
}

void VORTCutsetStack::Resize(int n) {
  if (_capacity >= n) return;
  Record* records = new Record[n];
  VORTSystemVariable** members = nullptr;
  try {
    members = new VORTSystemVariable*[n]();
  } catch (...) {
    delete[] records;
    throw;
  }
  for (int i = 0; i < _capacity; ++i) {
    records[i] = _records[i];
    members[i] = _members[i];
  }
  for (int i = _capacity; i < n; ++i) records[i] = {nullptr, 1.0};
  _working->Resize(n);
  delete[] _records;
  delete[] _members;
  _records = records;
  _members = members;
  _capacity = n;
}

void VORTCutsetStack::MakeCutset() {
  if (_working->GetCapacity() < _top) _working->Resize(_top);
  int* items = _working->GetItems();
  for (int i = 1; i <= _top; ++i) items[i - 1] = _records[i].leaf->GetBDTIndex();
  _working->SetCount(_top);
  _working->SetProbability(_records[_top].probability);
}

void VORTCutsetStack::Clear() {
  _top = 0;
  _numberOfMembers = 0;
  for (int i = 0; i < _capacity; ++i) {
    _records[i] = {nullptr, 1.0};
    _members[i] = nullptr;
  }
  _working->SetCount(0);
  _working->SetProbability(1.0);
  _system = nullptr;
  _topVariable = nullptr;
  _cutoff = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Builder

VORTBDTBuilder::VORTBDTBuilder(VORTInterpreter* interpreter)
    : _interpreter(interpreter), _bdtManager(nullptr), _bddManager(nullptr), _handle(nullptr),
      _searchStack(nullptr), _resolvant(nullptr), _unitStack(nullptr), _cutsetStack(nullptr), _system(nullptr),
      _cutoff(nullptr), _topVariable(nullptr), _observer(nullptr), _status(RUNNING) {
  if (interpreter != nullptr) _bdtManager = interpreter->GetBDTManager();
  try {
    _searchStack = new VORTStack(4096);
    _resolvant = new VORTResolvant(1024);
    _unitStack = new VORTUnitStack(1024);
    _cutsetStack = new VORTCutsetStack(1024);
    _observer = new VORTWalkObserver();
  } catch (...) {
    delete _cutsetStack;
    delete _unitStack;
    delete _resolvant;
    delete _searchStack;
    throw;
  }
  QUILMemoryManager::TraceNew(this, "VORTBDTBuilder");
}

VORTBDTBuilder::~VORTBDTBuilder() {
  delete _observer;
  delete _unitStack;
  delete _resolvant;
  delete _cutsetStack;
  delete _searchStack;
  QUILMemoryManager::TraceDelete(this, "VORTBDTBuilder");
}

void VORTBDTBuilder::Reset() {
  _searchStack->Clear();
  _resolvant->Clear();
  _unitStack->Clear();
  _cutsetStack->Clear();
  _handle = nullptr;
  _system = nullptr;
  _cutoff = nullptr;
  _topVariable = nullptr;
  _observer->Reset();
}

int VORTBDTBuilder::_MaximumOrder() const { return _cutoff != nullptr ? _cutoff->GetMaximumOrder() : INT_MAX; }

double VORTBDTBuilder::_MinimumProbability() const {
  return _cutoff != nullptr ? _cutoff->GetMinimumProbability() : 0.0;
}

// Does nothing if system, handle or top variable is null. A top with an equation is searched; a
// top that is itself a leaf has the single candidate cutset {top}, which only needs the cutoff
// test.
void VORTBDTBuilder::BuildMinimalCutsets(VORTSystem* system, VORTCutoff* cutoff, VORTBDTHandle* handle) {
  if (system == nullptr || handle == nullptr || system->GetTopVariable() == nullptr) return;
  _InitializeSearch(system, cutoff, handle);
  VORTSystemVariable* t = _topVariable;
  int s = t->GetValueCode();
  if (!IsLeaf(t)) {
    _status = RUNNING;
    // The top's record lies at the bottom of the stack. _Search raises the floor to it, so the top
    // stays true for the whole search, and the _Backtrack that follows takes it off.
    _searchStack->Push(t, s, 0, VORTStack::IMPLIED);
    _Assign(t, TRUE_VALUE);
    _searchStack->SetFloor(0);
    // A top that cannot be true (a threshold above its literals) is a dead end at once: the
    // search would reset the status and look for solutions of a false system.
    if (_status == DEAD_END) {
      _observer->CountDeadEnd();
    } else {
      _Search();
    }
    _Backtrack();
  } else if (0 < _MaximumOrder() && t->GetGreatestProductProbability() >= _MinimumProbability()) {
    _searchStack->Push(t, s, 0, VORTStack::IMPLIED);
    _cutsetStack->Push(t, t->GetGreatestProductProbability());
    t->MakePresent();
    _Assign(t, TRUE_VALUE);
    _cutsetStack->MakeCutset();
    _handle->InsertProduct(_cutsetStack->GetWorkingCutset(), _cutoff);
    _observer->CountMinimalCutset();
    t->MakeAbsent();
    _cutsetStack->Pop();
    _searchStack->SetTop(0);
  } else {
    _observer->CountCutoff();
  }
  // Needed for the leaf case, where SetTop(0) drops the record without undoing the assignment.
  // After _Backtrack the value is already s and nothing moves.
  _Restore(t, s);
  _FinishSearch();
}

void VORTBDTBuilder::_FinishSearch() {
  VORTSystemVariable** members = _cutsetStack->GetMembers();
  for (int i = 0; i < _cutsetStack->GetNumberOfMembers(); ++i) {
    if (members[i]->GetPresence() != 0) members[i]->MakeAbsent();
  }
  _cutsetStack->SetTop(0);
  _cutsetStack->SetNumberOfMembers(0);
  _cutsetStack->SetSearch(nullptr, nullptr, nullptr);
  _unitStack->Empty();
  _searchStack->SetTop(0);
  _resolvant->SetCount(0);
  _topVariable = nullptr;
  _handle = nullptr;
  _cutoff = nullptr;
  _system = nullptr;
}

void VORTBDTBuilder::_InitializeSearch(VORTSystem* system, VORTCutoff* cutoff, VORTBDTHandle* handle) {
  _handle = handle;
  _cutoff = cutoff;
  _system = system;
  _topVariable = system->GetTopVariable();
  int m = system->GetNumberOfVariables();
  int leaves = 0;
  VORTBDTEntryTable* entries = _bdtManager != nullptr ? _bdtManager->GetEntryTable() : nullptr;
  // Array order: the links made do not depend on the order unless two system variables share
  // a model variable.
  for (int i = 0; i < m; ++i) {
    VORTSystemVariable* v = system->GetVariable(i);
    if (!IsLeaf(v)) continue;
    ++leaves;
    // A leaf without model variable (a system made by hand) keeps the index it was given.
    if (v->GetVariable() != nullptr) v->SetBDTIndex(v->GetVariable()->GetBDTIndex());
    VORTBDTEntry* entry = entries != nullptr && v->GetBDTIndex() > 0 ? entries->GetEntry(v->GetBDTIndex()) : nullptr;
    if (entry != nullptr) entry->SetSystemVariable(v);
  }
  _searchStack->Resize(m + 1);
  _searchStack->SetTop(0);
  _searchStack->SetFloor(0);
  // One entry per equation at most in the resolvant (each defined variable is assigned once on
  // a path), one per variable on the unit stack (each is queued once).
  _resolvant->Reserve(system->GetNumberOfEquations());
  _unitStack->Reserve(m);
  _cutsetStack->SetTop(0);
  _cutsetStack->SetNumberOfMembers(0);
  _cutsetStack->SetSearch(system, _topVariable, cutoff);
  // Slot 0 holds no leaf, so 1023 leaves fit a capacity of 1024 while 1024 leaves need 1025.
  if (leaves >= _cutsetStack->GetCapacity()) _cutsetStack->Resize(leaves + 1);
  _cutsetStack->GetWorkingCutset()->SetCount(0);
  _cutsetStack->GetWorkingCutset()->SetProbability(1.0);
  _observer->Reset();
  _observer->SetSystem(system);
  // Variables outside the top's cone (a system made by hand) get consistent counters too: the
  // assignments of shared variables reach their equations.
  _ComputeInitialValues(_topVariable);
  for (int i = 0; i < m; ++i) _ComputeInitialValues(system->GetVariable(i));
  // The marks let the calls above treat each variable once between them. They must be 0 again
  // here, since a marked variable counts as done and _TestSolution uses the same marks to compare
  // cutsets.
  for (int i = 0; i < m; ++i) system->GetVariable(i)->SetVisitMark(0);
  system->ComputeMaximumProbability(_topVariable);
  _topVariable->ClearVisitMarks();
}

void VORTBDTBuilder::_ComputeInitialValues(VORTSystemVariable* top) {
  if (top->GetVisitMark() != 0) return;
  // Post-order along the literals, each variable once.
  struct Frame {
    VORTSystemVariable* variable;
    int position;
  };
  std::vector<Frame> stack;
  top->SetVisitMark(1);
  stack.push_back({top, 0});
  while (!stack.empty()) {
    // push_back can move the frames, so f is not used after it: the position is advanced before
    // the push and the loop starts over.
    Frame& f = stack.back();
    VORTSystemVariable* v = f.variable;
    VORTSystemEquation* e = v->GetEquation();
    if (e == nullptr) {
      v->SetActivity(0);
      v->SetValueCode(FREE_FALSE);
      v->SetQueuedValue(0);
      v->SetPresence(0);
      stack.pop_back();
      continue;
    }
    if (f.position < e->GetNumberOfLiterals()) {
      VORTSystemVariable* w = e->GetLiterals()[f.position++].variable;
      if (w != nullptr && w->GetVisitMark() == 0) {
        w->SetVisitMark(1);
        stack.push_back({w, 0});
      }
      continue;
    }
    // The literals' variables are finished by now, so their codes can be counted. Leaves start as
    // FREE_FALSE: for leaves a and b, the equation a or not b counts a in c0 and not b in c1,
    // which reaches threshold 1 and makes the variable FREE_TRUE; with threshold 2 it would be
    // FREE_FALSE.
    int c[4] = {0, 0, 0, 0};
    int present = 0;
    for (int l = 0; l < e->GetNumberOfLiterals(); ++l) {
      const VORTSystemLiteral& literal = e->GetLiterals()[l];
      if (literal.variable == nullptr) continue;
      ++c[VORTSystemVariable::LiteralValueCode(literal.variable->GetValueCode(), literal.sign)];
      // An absent variable satisfies a negative literal. The presence counter set below is the
      // number of satisfied literals still missing: threshold 2 with one satisfied leaves 1, so
      // the variable is absent; at 0 or less it is present.
      if (literal.variable->GetPresence() == literal.sign) ++present;
    }
    for (int i = 0; i < 4; ++i) e->SetCounter(i, c[i]);
    int k = e->GetThreshold();
    e->SetThresholdCopy(k);
    e->SetFalseThreshold(e->GetNumberOfLiterals() - k + 1);
    v->SetActivity(0);
    v->SetValueCode(State(e));
    v->SetQueuedValue(0);
    e->SetPresenceCounter(k - present);
    v->SetPresence(e->GetPresenceCounter() <= 0 ? 1 : 0);
    stack.pop_back();
  }
}

// Keeps a variable on the unit stack at most once: asking again for the same value changes
// nothing, asking for the opposite one is a conflict and returns false.
bool VORTBDTBuilder::_Queue(VORTSystemVariable* v, int value) {
  int queued = v->GetQueuedValue();
  if (queued == 0) {
    v->SetQueuedValue(value);
    _unitStack->Push(v);
  } else if (queued != value) {
    _status = DEAD_END;
    return false;
  }
  return true;
}

void VORTBDTBuilder::_Assign(VORTSystemVariable* v, int c) {
  _observer->CountAssignment();
  // _Restore does not take this back, so activity counts assignments over the whole search;
  // _FindBranchingChoice prefers high counts.
  v->SetActivity(v->GetActivity() + 1);
  int old = v->GetValueCode();
  v->SetValueCode(c);
  // Every counter moves before any equation is checked: a variable that occurs twice in one
  // equation would otherwise show it half moved (once true, once false) to the check.
  VORTSystemEquation** positive = v->GetPositiveOccurrences();
  VORTSystemEquation** negative = v->GetNegativeOccurrences();
  for (int i = 0; i < v->GetNumberOfPositiveOccurrences(); ++i) MoveCounter(positive[i], old, c);
  // A negative literal sees the negated codes: a variable going from 0 to 3 moves one literal from
  // c0 to c3 in a positive occurrence and from c1 to c2 in a negative one.
  for (int i = 0; i < v->GetNumberOfNegativeOccurrences(); ++i) MoveCounter(negative[i], Negate(old), Negate(c));
  for (int i = 0; i < v->GetNumberOfPositiveOccurrences(); ++i) _CheckEquation(positive[i]);
  for (int i = 0; i < v->GetNumberOfNegativeOccurrences(); ++i) _CheckEquation(negative[i]);
  VORTSystemEquation* e = v->GetEquation();
  if (_status != RUNNING || e == nullptr) return;
  int n = e->GetNumberOfLiterals();
  int k = e->GetThreshold();
  int c2 = e->GetCounter(FALSE_VALUE);
  int c3 = e->GetCounter(TRUE_VALUE);
  if (c == FALSE_VALUE) {
    // The variable must be false, so at least n - k + 1 literals must be. When c3 is k - 1, one
    // more true literal would break that and the free ones are forced: a false 2 of 3 with one
    // true literal needs both others false.
    if (c3 >= k) {
      _status = DEAD_END;
    } else if (c2 >= n - k + 1) {
      // Already false.
    } else if (n - c3 == n - k + 1) {
      _ForceLiterals(e);
    } else {
      // Several ways to make the equation false remain, so it waits here for a choice. The entry
      // stays when the equation is settled later, and the two Find methods then skip it by its
      // state.
      _resolvant->Append(v);
    }
  } else {
    // The mirror case: at least k literals must be true. A true 2 of 3 with one false literal has
    // n - c2 = 2 left, exactly k, so both must be true.
    if (c2 >= n - k + 1) {
      _status = DEAD_END;
    } else if (c3 >= k) {
      // Already true.
    } else if (n - c2 == k) {
      _ForceLiterals(e);
    } else {
      _resolvant->Append(v);
    }
  }
}

void VORTBDTBuilder::_CheckEquation(VORTSystemEquation* e) {
  VORTSystemVariable* d = e->GetDefinedVariable();
  if (d == nullptr) return;
  int n = e->GetNumberOfLiterals();
  int k = e->GetThreshold();
  int c2 = e->GetCounter(FALSE_VALUE);
  int c3 = e->GetCounter(TRUE_VALUE);
  switch (d->GetValueCode()) {
  case FALSE_VALUE:
    if (c3 >= k) {
      _status = DEAD_END;
    } else if (c2 < n - k + 1 && n - c3 == n - k + 1) {
      _ForceLiterals(e);
    }
    break;
  case TRUE_VALUE:
    if (c2 >= n - k + 1) {
      _status = DEAD_END;
    } else if (c3 < k && n - c2 == k) {
      _ForceLiterals(e);
    }
    break;
  default:
    // A variable that occurs several times in the equation moves a counter by several steps at
    // once, past the equality; both bounds cannot hold together (c2 + c3 <= n).
    if (c2 >= n - k + 1) {
      _Queue(d, FALSE_VALUE);
    } else if (c3 >= k) {
      _Queue(d, TRUE_VALUE);
    }
    break;
  }
}

void VORTBDTBuilder::_ForceLiterals(VORTSystemEquation* e) {
  // Both callers come here only with the defined variable assigned, so d is 2 or 3. A negative
  // literal passes the opposite on: with d = 3, a literal not w queues w as false.
  int d = e->GetDefinedVariable()->GetValueCode();
  VORTSystemLiteral* literals = e->GetLiterals();
  // The conflict that ends the loop is this call's own: during a backtrack the status still
  // holds the outcome of the last walk.
  for (int l = 0; l < e->GetNumberOfLiterals(); ++l) {
    VORTSystemVariable* w = literals[l].variable;
    if (w == nullptr || !IsFree(w)) continue;
    if (!_Queue(w, literals[l].sign ? d : Negate(d))) break;
  }
}

void VORTBDTBuilder::_Restore(VORTSystemVariable* v, int p) {
  int old = v->GetValueCode();
  if (old == p) return;
  VORTSystemEquation** positive = v->GetPositiveOccurrences();
  // Counters move back without any check, as this state was held before the assignment. _Backtrack
  // undoes records newest first, so p is the value that came just before.
  for (int i = 0; i < v->GetNumberOfPositiveOccurrences(); ++i) MoveCounter(positive[i], old, p);
  VORTSystemEquation** negative = v->GetNegativeOccurrences();
  for (int i = 0; i < v->GetNumberOfNegativeOccurrences(); ++i) MoveCounter(negative[i], Negate(old), Negate(p));
  v->SetValueCode(p);
}

void VORTBDTBuilder::_PropagateUnits() {
  while (!_unitStack->IsEmpty() && _status == RUNNING) {
    _observer->CountUnitChoice();
    VORTSystemVariable* w = _unitStack->Pop();
    int c = w->GetQueuedValue();
    // Off the stack means no queued value; a leftover would make a later _Queue for this variable
    // report a conflict or skip the push.
    w->SetQueuedValue(0);
    int old = w->GetValueCode();
    bool leafTrue = IsLeaf(w) && c == TRUE_VALUE;
    if (leafTrue && (_cutsetStack->GetTop() >= _MaximumOrder() ||
                     _cutsetStack->GetProbability() * w->GetGreatestProductProbability() < _MinimumProbability())) {
      // The leaf is not yet on the search or cutset stack, so there is nothing to undo for it.
      // With a maximum order of 2 and two leaves held, a third stops the walk here.
      _status = CUTOFF;
      break;
    }
    // The resolvant length is taken before _Assign, which may append the variable, so that popping
    // the record removes the entry too.
    _searchStack->Push(w, old, _resolvant->GetCount(), VORTStack::IMPLIED);
    if (leafTrue) _cutsetStack->Push(w, w->GetGreatestProductProbability());
    _Assign(w, c);
  }
  _unitStack->Empty();
}

VORTSystemVariable* VORTBDTBuilder::_FindCutoffChoice() {
  int top = _cutsetStack->GetTop();
  double p = top == 0 ? 1.0 : _cutsetStack->GetProbability();
  long slack = static_cast<long>(_MaximumOrder()) - top;
  // The factor that the rest of the cutset must still reach: with a minimum of 1e-6 and a product
  // of 1e-4 it is 0.01, so a variable whose bound is 0.001 is returned to be set false.
  double m = _MinimumProbability() / p;
  for (int r = _resolvant->GetCount() - 1; r >= 0; --r) {
    VORTSystemVariable* d = _resolvant->GetEntry(r);
    VORTSystemEquation* e = d->GetEquation();
    if (d->GetValueCode() != TRUE_VALUE || State(e) != FREE_FALSE) continue;
    VORTSystemLiteral* literals = e->GetLiterals();
    for (int l = 0; l < e->GetNumberOfLiterals(); ++l) {
      VORTSystemVariable* w = literals[l].variable;
      if (w == nullptr || !IsFree(w) || !literals[l].sign) continue;
      if (m > w->GetBound() || (slack == 0 && IsLeaf(w))) return w;
    }
  }
  return nullptr;
}

// Picks the open equation with the fewest candidate literals, the newest on a tie, and in it the
// variable with the highest activity, the first on a tie. Returns null when no listed equation is
// at odds with the value asked of it: the free variables can keep their defaults, and _Walk takes
// that as a solution.
VORTSystemVariable* VORTBDTBuilder::_FindBranchingChoice(int* value) {
  VORTSystemEquation* best = nullptr;
  int bestState = 0;
  int bestScore = INT_MAX;
  for (int r = _resolvant->GetCount() - 1; r >= 0; --r) {
    VORTSystemVariable* d = _resolvant->GetEntry(r);
    VORTSystemEquation* e = d->GetEquation();
    int state = State(e);
    int score;
    // An equation is open when its default state contradicts its variable. State then guarantees a
    // score of at least 1: with k = 2, c3 = 1 and c1 = 0, FREE_FALSE means that c0 is 1 or more.
    if (d->GetValueCode() == TRUE_VALUE && state == FREE_FALSE) {
      score = e->GetCounter(FREE_FALSE);
    } else if (d->GetValueCode() == FALSE_VALUE && state == FREE_TRUE) {
      score = e->GetCounter(FREE_TRUE);
    } else {
      continue;
    }
    if (score < bestScore) {
      best = e;
      bestState = state;
      bestScore = score;
    }
  }
  if (best == nullptr) return nullptr;
  VORTSystemVariable* chosen = nullptr;
  unsigned char sign = 1;
  VORTSystemLiteral* literals = best->GetLiterals();
  for (int l = 0; l < best->GetNumberOfLiterals(); ++l) {
    VORTSystemVariable* w = literals[l].variable;
    if (w == nullptr || VORTSystemVariable::LiteralValueCode(w->GetValueCode(), literals[l].sign) != bestState) continue;
    if (chosen == nullptr || w->GetActivity() > chosen->GetActivity()) {
      chosen = w;
      sign = literals[l].sign;
    }
  }
  if (chosen == nullptr) return nullptr;
  // State 0: the literal must become true; state 1: false.
  if (bestState == FREE_FALSE) {
    *value = sign ? TRUE_VALUE : FALSE_VALUE;
  } else {
    *value = sign ? FALSE_VALUE : TRUE_VALUE;
  }
  return chosen;
}

// Runs from the current assignments to a dead end, a cutoff or a solution. Units come first so
// that choices see settled counters; a cutoff choice starts the loop over, so its consequences
// spread before another choice is made.
void VORTBDTBuilder::_Walk() {
  _status = RUNNING;
  while (_status == RUNNING) {
    _PropagateUnits();
    if (_status != RUNNING) break;
    VORTSystemVariable* w = _FindCutoffChoice();
    if (w != nullptr) {
      _observer->CountCutoffChoice();
      // _Backtrack undoes this kind without flipping it: the true side is what the cutoffs
      // exclude.
      _searchStack->Push(w, w->GetValueCode(), _resolvant->GetCount(), VORTStack::CUTOFF_CHOICE);
      _Assign(w, FALSE_VALUE);
      continue;
    }
    int value = 0;
    w = _FindBranchingChoice(&value);
    if (w == nullptr) {
      _status = SOLUTION;
      break;
    }
    _observer->CountBranchingChoice();
    _searchStack->Push(w, w->GetValueCode(), _resolvant->GetCount(), VORTStack::FIRST_BRANCH);
    if (IsLeaf(w) && value == TRUE_VALUE) _cutsetStack->Push(w, w->GetGreatestProductProbability());
    _Assign(w, value);
  }
  // A dead end met in an _Assign of this loop leaves units queued; they belong to the abandoned
  // path.
  _unitStack->Empty();
}

// Undoes records from the newest down to the latest first branch and flips that one. With x a
// first branch and y and z implied after it, z and y are restored, then x takes its other value.
// Records up to the floor stay; reaching it or the bottom sets EXHAUSTED.
void VORTBDTBuilder::_Backtrack() {
  for (;;) {
    int top = _searchStack->GetTop();
    if (top == 0 || top == _searchStack->GetFloor()) {
      _status = EXHAUSTED;
      return;
    }
    VORTStack::Record r = _searchStack->Pop();
    _resolvant->SetCount(r.resolvant);
    VORTSystemVariable* w = r.variable;
    if (r.kind == VORTStack::FIRST_BRANCH) {
      // The record keeps the value from before the first branch, not the first branch's own, so
      // popping it later restores the free state in one step.
      _searchStack->Push(w, r.previous, r.resolvant, VORTStack::SECOND_BRANCH);
      if (IsLeaf(w)) {
        // The cutset stack follows the flip: a leaf leaving true is its newest record, as the
        // later ones are already popped; a leaf turning true is pushed.
        if (w->GetValueCode() == TRUE_VALUE) {
          _cutsetStack->Pop();
        } else if (w->GetValueCode() == FALSE_VALUE) {
          _cutsetStack->Push(w, w->GetGreatestProductProbability());
        }
      }
      _Assign(w, Negate(w->GetValueCode()));
      return;
    }
    if (IsLeaf(w) && w->GetValueCode() == TRUE_VALUE) _cutsetStack->Pop();
    _Restore(w, r.previous);
  }
}

void VORTBDTBuilder::_Search() {
  _status = RUNNING;
  int floor = _searchStack->GetFloor();
  // Backtracking stops at the records present on entry; the caller's floor comes back at the end.
  _searchStack->SetFloor(_searchStack->GetTop());
  while (_status != EXHAUSTED) {
    _Walk();
    switch (_status) {
    case DEAD_END: _observer->CountDeadEnd(); break;
    case CUTOFF: _observer->CountCutoff(); break;
    case SOLUTION: _TestSolution(); break;
    default: break;
    }
    _Backtrack();
  }
  _searchStack->SetFloor(floor);
}

void VORTBDTBuilder::_TestSolution() {
  int top = _cutsetStack->GetTop();
  VORTSystemVariable** members = _cutsetStack->GetMembers();
  // Only the members that changed since the last tested cutset move.
  for (int i = 1; i <= top; ++i) _cutsetStack->GetRecord(i).leaf->SetVisitMark(1);
  // A mark left standing means new. From {a, b, c} to {a, b, d}, a and b lose their marks here, c
  // is made absent, and d, still marked, is made present below.
  for (int i = 0; i < _cutsetStack->GetNumberOfMembers(); ++i) {
    if (members[i]->GetVisitMark() != 0) {
      members[i]->SetVisitMark(0);
    } else {
      members[i]->MakeAbsent();
    }
  }
  for (int i = 1; i <= top; ++i) {
    VORTSystemVariable* leaf = _cutsetStack->GetRecord(i).leaf;
    if (leaf->GetVisitMark() != 0) {
      leaf->SetVisitMark(0);
      leaf->MakePresent();
    }
    members[i - 1] = leaf;
  }
  // Set before the tests below, so that a rejected solution too is the base of the next
  // comparison.
  _cutsetStack->SetNumberOfMembers(top);
  // A solution whose leaves do not make the top true is no cutset at all; without this test
  // every member would look needed.
  if (_topVariable->GetPresence() == 0) {
    _observer->CountDeadEnd();
    return;
  }
  for (int i = 0; i < top; ++i) {
    // If the top stays true without this member, the set is not minimal. The member is put back
    // before the result is used, so that what is present still matches the member list on the
    // early return.
    members[i]->MakeAbsent();
    bool stays = _topVariable->GetPresence() != 0;
    members[i]->MakePresent();
    if (stays) {
      _observer->CountNonMinimalCutset();
      return;
    }
  }
  _cutsetStack->MakeCutset();
  if (_handle->InsertProduct(_cutsetStack->GetWorkingCutset(), _cutoff) != nullptr) {
    _observer->CountMinimalCutset();
  } else {
    _observer->CountRefusedCutset();
  }
}
