// VORTHandle: build results on variables and the quantities computed from them.
#include "vort/model/VORTHandle.h"

#include <climits>
#include <cstring>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTSystem.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTTerm.h"
#include "vort/model/VORTVariable.h"

namespace {

// Holds a diagram built for a variable and answers probability, importance and product-count
// questions from it, passing the work to the BDT or BDD package according to the handle's type.
// New handles join a process-wide chain and leave it when their lists of events and parameters are
// collected or when they are destroyed. Results are cached on the basic events, on the top
// variable and on the handle, with negative values standing for "not computed". Probabilities must
// be copied into the diagram with SetBasicEventProbabilities before they can affect a computation,
// and caches must be cleared before a changed group or probability is asked about.
bool InUnitRange(double x) { return x >= 0.0 && x <= 1.0; }

}  // namespace

// Head and tail of the chain of pending handles; both are null when it is empty, and they change
// only together with the links of the handles.
VORTHandle* VORTHandle::_firstPending = nullptr;
VORTHandle* VORTHandle::_lastPending = nullptr;

VORTHandle::VORTHandle(int type, VORTVariable* variable, const char* name)
    : _variable(variable),
      _name(nullptr),
      _type(type),
      _diagram(nullptr),
      _parameters(nullptr),
      _basicEvents(nullptr),
      _pending(true),
      _previousPending(_lastPending),
      _nextPending(nullptr),
      _method(0),
      _groupProbability(-1.0),
      _groupProbabilityIfTrue(-1.0),
      _groupProbabilityIfFalse(-1.0),
      _conditionalsFailed(false) {
  QUILMemoryManager::TraceNew(this, "VORTHandle");
  // A constructor that throws gets no destructor call, so the trace made above has to be undone
  // here by hand.
  try {
    _name = name != nullptr ? QUILRawString::Copy(name) : nullptr;
  } catch (...) {
    QUILMemoryManager::TraceDelete(this, "VORTHandle");
    throw;
  }
  // Chained last, once nothing can fail.
  if (_lastPending != nullptr)
    _lastPending->_nextPending = this;
  else
    _firstPending = this;
  _lastPending = this;
}

VORTHandle::~VORTHandle() {
  // A handle destroyed before its lists were read is still linked to its neighbours, which would
  // otherwise keep pointers to freed memory. Its lists are then null, and deleting them does
  // nothing.
  if (_pending) _Unchain();
  delete _parameters;
  delete _basicEvents;
  switch (_type) {
  case SYSTEM: delete static_cast<VORTSystem*>(_diagram); break;
  case BDT: delete static_cast<VORTBDTHandle*>(_diagram); break;
  case ZBDD:
  case BDD: {
    // Both diagram types share one handle class. The root's reference is released first, while the
    // handle can still tell the root.
    VORTBDDHandle* handle = static_cast<VORTBDDHandle*>(_diagram);
    if (handle != nullptr) {
      // Terminals and saturated counts are left as they are.
      if (handle->GetRoot() != nullptr) VORTBDDManager::Release(handle->GetRoot());
      delete handle;
    }
    break;
  }
  default: break;
  }
  // A destructor never raises: a null name is simply not freed.
  if (_name != nullptr) QUILRawString::Delete(_name);
  QUILMemoryManager::TraceDelete(this, "VORTHandle");
}

// Ordinary removal from a doubly linked list, where a missing neighbour means that the head or
// tail has to move instead. It is const, working on mutable links, because the const list getters
// reach it.
void VORTHandle::_Unchain() const {
  if (_previousPending != nullptr)
    _previousPending->_nextPending = _nextPending;
  else
    _firstPending = _nextPending;
  if (_nextPending != nullptr)
    _nextPending->_previousPending = _previousPending;
  else
    _lastPending = _previousPending;
  _previousPending = nullptr;
  _nextPending = nullptr;
  _pending = false;
}

void VORTHandle::_CollectLists() const {
  // A failure leaves the handle pending and without lists, to be collected again.
  QUILList* parameters = new QUILList();
  QUILList* events = nullptr;
  // Both lists stay in locals until everything has succeeded, so the catch can delete them without
  // touching the handle; events is still null if its own allocation failed.
  try {
    events = new QUILList();
    if (_variable != nullptr) {
      // VORTVariable::CollectParameters, with the one walk for the events that both lists need.
      _variable->CollectPorts(VORTPort::IsNotBasicEvent, events);
      VORTForEachItem(events, [parameters](void* event) {
        VORTTerm* expression = static_cast<VORTVariable*>(event)->GetProbabilityExpression();
        if (expression != nullptr) expression->CollectPorts(VORTPort::IsNotParameter, nullptr, parameters);
      });
      // The marks of the collected parameters go back to 0 only after the last expression has been
      // walked. Items of another kind keep theirs.
      VORTForEachItem(parameters, [](void* item) {
        VORTPort* port = static_cast<VORTPort*>(item);
        if (port->GetKind() == VORT_PARAMETER) port->SetMarkValue(0);
      });
    }
  } catch (...) {
    delete events;
    delete parameters;
    throw;
  }
  // The fields are set before the handle leaves the chain, so a handle that is no longer pending
  // has both lists.
  _parameters = parameters;
  _basicEvents = events;
  _Unchain();
}

// Each collection unchains the head, which is what ends the loop. An exception leaves the failing
// handle and those after it pending, so a later call resumes there.
void VORTHandle::CollectPendingLists() {
  while (_firstPending != nullptr) _firstPending->_CollectLists();
}

void VORTHandle::Delete(void* handle) { delete static_cast<VORTHandle*>(handle); }

int VORTHandle::CompareWithName(void* handle, void* name) {
  const char* a = static_cast<VORTHandle*>(handle)->_name;
  const char* b = static_cast<const char*>(name);
  // Two null names are equal (0 - 0), a null name against a real one gives 0 - 1 = -1, and the
  // reverse gives 1.
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  int c = std::strcmp(a, b);  // strcmp compares bytes as unsigned char
  // Reduces the result of strcmp, of which only the sign is specified, to -1, 0 or 1.
  return (c > 0) - (c < 0);
}

int VORTHandle::CompareHandles(void* a, void* b) { return CompareWithName(a, static_cast<VORTHandle*>(b)->_name); }

// These filters answer 0 for a match, as a comparison does, so a true result means the handle is
// passed over.
int VORTHandle::IsNotSystem(void* h, void*) { return static_cast<VORTHandle*>(h)->_type != SYSTEM; }
int VORTHandle::IsNotBDT(void* h, void*) { return static_cast<VORTHandle*>(h)->_type != BDT; }
int VORTHandle::IsNotZBDD(void* h, void*) { return static_cast<VORTHandle*>(h)->_type != ZBDD; }
int VORTHandle::IsNotBDD(void* h, void*) { return static_cast<VORTHandle*>(h)->_type != BDD; }

int VORTHandle::IsNotBDTOrZBDD(void* h, void*) {
  int t = static_cast<VORTHandle*>(h)->_type;
  return t != BDT && t != ZBDD;
}

int VORTHandle::IsNotZBDDOrBDD(void* h, void*) {
  int t = static_cast<VORTHandle*>(h)->_type;
  return t != ZBDD && t != BDD;
}

int VORTHandle::IsNotDiagram(void* h, void*) {
  int t = static_cast<VORTHandle*>(h)->_type;
  return t != BDT && t != ZBDD && t != BDD;
}

// Resets what the handle itself stores, including the per-index tables. Conditionals cached on the
// events and totals cached on the top variable are not reset here.
void VORTHandle::ClearGroupCaches() {
  _ForgetConditionalProbabilities();
  _groupProbability = -1.0;
  _groupProbabilityIfTrue = -1.0;
  _groupProbabilityIfFalse = -1.0;
}

void VORTHandle::SetBasicEventProbabilities() {
  // The tables were computed from the old probabilities, so they must go before new ones are
  // written.
  _ForgetConditionalProbabilities();
  if (GetBDTHandle() != nullptr) {
    VORTBDTEntryTable* entries = GetBDTHandle()->GetManager()->GetEntryTable();
    VORTForEachItem(GetBasicEvents(), [entries](void* item) {
      VORTVariable* e = static_cast<VORTVariable*>(item);
      VORTBDTEntry* entry = entries->GetEntry(e->GetBDTIndex());
      if (entry != nullptr) entry->SetProbability(e->GetProbability());
    });
  } else if (GetBDDHandle() != nullptr) {
    VORTBDDEntryTable* entries = GetBDDHandle()->GetManager()->GetEntryTable();
    VORTForEachItem(GetBasicEvents(), [entries](void* item) {
      VORTVariable* e = static_cast<VORTVariable*>(item);
      VORTBDDEntry* entry = entries->GetEntry(e->GetBDDIndex());
      if (entry != nullptr) entry->SetProbability(e->GetProbability());
    });
  }
}

double VORTHandle::GetConditionalProbability(VORTVariable* event, bool value) {
  double cached = value ? event->GetProbabilityIfTrue() : event->GetProbabilityIfFalse();
  // Only a cached value from 0 to 1 counts as computed; the marker -1.0 falls through to the
  // computation.
  if (InUnitRange(cached)) return cached;
  double p = cached;
  if (_type == SYSTEM) {
    p = 0.0;
  } else if (GetBDTHandle() != nullptr) {
    VORTBDTEntryTable* entries = GetBDTHandle()->GetManager()->GetEntryTable();
    VORTBDTEntry* entry = entries->GetEntry(event->GetBDTIndex());
    if (entry != nullptr) {
      // The event is fixed by forcing its entry for one evaluation of the whole diagram, then the
      // saved state is put back so that the next computation sees the entry as it was.
      int state = entry->GetState();
      entry->SetState(value ? VORTBDTEntry::FORCED_TRUE : VORTBDTEntry::FORCED_FALSE);
      p = GetBDTHandle()->ComputeProbability(_method);
      entry->SetState(state);
    } else {
      // Without an entry there is nothing to force, so the plain probability of the top serves for
      // both values.
      p = GetBDTHandle()->ComputeProbability(_method);
    }
  } else if (GetBDDHandle() != nullptr) {
    // The exact method gives every event's pair in one go, kept on the handle until the
    // probabilities change: importance tables ask for them all.
    if (_method != VORTBDDHandle::EXACT || !_LookUpConditionalProbability(event, value, &p))
      p = GetBDDHandle()->ComputeConditionalProbability(event, value, _method);
  } else {
    // With no diagram the marker is returned as it stands and nothing is stored on the event.
    return cached;
  }
  if (value)
    event->SetProbabilityIfTrue(p);
  else
    event->SetProbabilityIfFalse(p);
  return p;
}

bool VORTHandle::_LookUpConditionalProbability(VORTVariable* event, bool value, double* p) {
  VORTBDDHandle* bdd = GetBDDHandle();
  // A failed table computation is remembered, so later events go straight to the direct method
  // until the tables are forgotten.
  if (bdd == nullptr || bdd->GetRoot() == nullptr || _conditionalsFailed) return false;
  VORTBDDManager* manager = bdd->GetManager();
  // The tables are filled once for all indexes. A highest index of 3 gives four slots, so a BDD
  // index is used unshifted and slot 0 is never read. Even with no index there is one slot, which
  // keeps the tables from looking uncomputed.
  if (_ifTrue.empty()) {
    int n = manager->GetEntryTable()->GetHighestIndex();
    if (n < 0) n = 0;
    _ifTrue.assign(static_cast<size_t>(n) + 1, 0.0);
    _ifFalse.assign(static_cast<size_t>(n) + 1, 0.0);
    if (!manager->ComputeConditionalProbabilities(bdd->GetRoot(), n, _ifTrue.data(), _ifFalse.data())) {
      _ifTrue.clear();
      _ifFalse.clear();
      _conditionalsFailed = true;
      return false;
    }
  }
  // Events without an entry of their own are left to the direct computation.
  int i = event->GetBDDIndex();
  // Turns away events without an index and those whose index lies beyond the tables, as for an
  // entry added after they were filled.
  if (i < 1 || static_cast<size_t>(i) >= _ifTrue.size()) return false;
  VORTBDDEntry* entry = manager->GetEntryTable()->LookForEntry(i);
  // The tables serve only entries in the FREE state; an event with a forced entry goes to the
  // direct computation.
  if (entry == nullptr || entry->GetState() != VORTBDDEntry::FREE) return false;
  *p = value ? _ifTrue[static_cast<size_t>(i)] : _ifFalse[static_cast<size_t>(i)];
  return true;
}

void VORTHandle::_ForgetConditionalProbabilities() {
  _ifTrue.clear();
  _ifFalse.clear();
  _conditionalsFailed = false;
}

double VORTHandle::_MarginalImportance(VORTVariable* event) {
  double m = event->GetMarginalImportance();
  if (m >= 0.0) return m;
  // How much the top's probability rises when the event goes from false to true: 0.30 given true
  // and 0.10 given false make 0.20.
  m = GetConditionalProbability(event, true) - GetConditionalProbability(event, false);
  event->SetMarginalImportance(m);
  return m;
}

double VORTHandle::GetFailureIntensity() {
  // A negative value on the top variable means not computed yet; zero is a valid cached result.
  if (_variable->GetFailureIntensity() >= 0.0) return _variable->GetFailureIntensity();
  double w = 0.0;
  double total = 0.0;
  VORTForEachItem(GetBasicEvents(), [&](void* item) {
    VORTVariable* e = static_cast<VORTVariable*>(item);
    double m = _MarginalImportance(e);
    // Each event adds its own intensity weighted by its marginal importance. Importances 0.5 and
    // 0.2 with intensities 0.01 and 0.1 give 0.005 + 0.02 = 0.025, and a total importance of 0.7.
    w += m * e->GetFailureIntensity();
    total += m;
  });
  _variable->SetFailureIntensity(w);
  // The sum comes free from the same walk, so a later GetTotalMarginalImportance returns at once.
  _variable->SetMarginalImportance(total);
  return w;
}

double VORTHandle::GetTotalMarginalImportance() {
  if (_variable->GetMarginalImportance() >= 0.0) return _variable->GetMarginalImportance();
  double total = 0.0;
  VORTForEachItem(GetBasicEvents(), [&](void* item) { total += _MarginalImportance(static_cast<VORTVariable*>(item)); });
  _variable->SetMarginalImportance(total);
  return total;
}

double VORTHandle::GetGroupConditionalProbability(QUILList* events, bool value) {
  // A reference to the member, so the assignments below store the result directly. For a system or
  // a missing diagram it is returned still at -1.0.
  double& cache = value ? _groupProbabilityIfTrue : _groupProbabilityIfFalse;
  if (InUnitRange(cache)) return cache;
  if (GetBDTHandle() != nullptr) {
    VORTBDTEntryTable* entries = GetBDTHandle()->GetManager()->GetEntryTable();
    int state = value ? VORTBDTEntry::FORCED_TRUE : VORTBDTEntry::FORCED_FALSE;
    // All entries of the group are forced before the single evaluation, since the result is for
    // the events taken together and does not follow from their separate conditionals.
    VORTForEachItem(events, [&](void* item) {
      VORTBDTEntry* entry = entries->GetEntry(static_cast<VORTVariable*>(item)->GetBDTIndex());
      if (entry != nullptr) entry->SetState(state);
    });
    cache = GetBDTHandle()->ComputeProbability(_method);
    VORTForEachItem(events, [&](void* item) {
      VORTBDTEntry* entry = entries->LookForEntry(static_cast<VORTVariable*>(item)->GetBDTIndex());
      // Entries end up FREE whatever their state was before, unlike in GetConditionalProbability,
      // which restores the saved one.
      if (entry != nullptr) entry->SetState(VORTBDTEntry::FREE);
    });
  } else if (GetBDDHandle() != nullptr) {
    cache = GetBDDHandle()->ComputeGroupConditionalProbability(events, value, _method);
  }
  return cache;
}

double VORTHandle::GetNumberOfProducts() {
  if (GetBDTHandle() != nullptr) {
    VORTBDTHandle* h = GetBDTHandle();
    return h->GetManager()->ComputeNumberOfProducts(h->GetRoot());
  }
  // A BDD handle may have no root and then counts 0 products, like a system.
  if (GetBDDHandle() != nullptr && GetBDDHandle()->GetRoot() != nullptr) {
    VORTBDDHandle* h = GetBDDHandle();
    return h->GetManager()->ComputeNumberOfProducts(h->GetRoot());
  }
  return 0.0;
}

void VORTHandle::ComputeOrders(int** counts, int* highestOrder, double* total) {
  *counts = nullptr;
  *highestOrder = 0;
  *total = 0.0;
  VORTBDTHandle* bdt = GetBDTHandle();
  VORTBDDHandle* bdd = GetBDDHandle();
  if (bdt == nullptr && (bdd == nullptr || bdd->GetRoot() == nullptr)) return;
  int h = bdt != nullptr ? bdt->GetManager()->ComputeHighestOrder(bdt->GetRoot())
                         : bdd->GetManager()->ComputeHighestOrder(bdd->GetRoot());
  *highestOrder = h;
  // A negative order means no products; it is still reported through highestOrder, while the array
  // stays null.
  if (h < 0) return;
  // One zeroed slot for each order from 0 to h, to which the counting adds. Counts 0, 3, 5 for h =
  // 2 give a total of 8.
  int* n = new int[h + 1]();
  if (bdt != nullptr)
    bdt->GetManager()->CountProductsByOrder(bdt->GetRoot(), 0, n);
  else
    bdd->GetManager()->CountProductsByOrder(bdd->GetRoot(), 0, n);
  double t = 0.0;
  bool saturated = false;
  for (int i = 0; i <= h; i++) {
    // Summing in double avoids overflow when several int counts are large.
    t += n[i];
    saturated = saturated || n[i] == INT_MAX;
  }
  // A count past the int range saturates; the total then comes from the diagram itself.
  if (saturated && bdt == nullptr) t = bdd->GetManager()->ComputeNumberOfProducts(bdd->GetRoot());
  *counts = n;
  *total = t;
}

void VORTHandle::ComputeNumbersOfOccurrences(VORTVariable*** variables, int64_t** counters, int* n) {
  *variables = nullptr;
  *counters = nullptr;
  *n = 0;
  if (GetBDTHandle() != nullptr) {
    VORTBDTManager* manager = GetBDTHandle()->GetManager();
    VORTBDTEntryTable* entries = manager->GetEntryTable();
    int highest = entries->GetHighestIndex();
    // Sized to be indexed by entry number, so slot 0 is unused and an index without an entry keeps
    // a null variable and a count of 0.
    VORTVariable** vars = new VORTVariable*[highest + 1]();
    int64_t* counts;
    // If the second array can't be allocated, the first has no other owner yet and is freed before
    // the exception goes on.
    try {
      counts = new int64_t[highest + 1]();
    } catch (...) {
      delete[] vars;
      throw;
    }
    for (int i = 1; i <= highest; i++) {
      VORTBDTEntry* entry = entries->LookForEntry(i);
      if (entry != nullptr) vars[i] = entry->GetVariable();
    }
    // A root that is not internal has no variables to count, so the counters stay at zero but both
    // arrays are still handed out.
    if (GetBDTHandle()->GetRoot()->IsInternal())
      manager->ComputeNumbersOfOccurrences(GetBDTHandle()->GetRoot(), counts, nullptr, highest);
    *variables = vars;
    *counters = counts;
    *n = highest;
  } else if (GetBDDHandle() != nullptr && GetBDDHandle()->GetRoot() != nullptr) {
    // Here the BDD manager allocates and fills the outputs itself.
    GetBDDHandle()->GetManager()->ComputeNumbersOfOccurrences(GetBDDHandle()->GetRoot(), variables, counters, n);
  }
}
