// GTSTimedConstraintInterpretedMachine: guards decide what is enabled; constraint systems over
// the step dates decide which enabled transitions can fire first.
#include "gtsengine/GTSTimedConstraintInterpretedMachine.h"

#include <algorithm>

#include "gtscore/GTSAbstractModel.h"
#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSTransition.h"
#include "gtsengine/GTSDistributionIntervalCalculator.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSInterval.h"
#include "gtsengine/GTSTimedConstraintContext.h"
#include "gtsengine/GTSTimedConstraintGenerator.h"
#include "gtsengine/GTSTimedConstraintSolver.h"
#include "gtsengine/GTSTimedConstraintSystem.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTPair.h"

using GTSResultCode::IsSuccess;

// CreateMembers fills six pointers that all start null. If it fails, each is deleted here, which
// does nothing for one still null, and machine is left as it was. On success the pointers pass to
// the constructor and are not freed here. The model is asked for its event and transition numbers,
// so it must not be null once CreateMembers has succeeded.
int GTSTimedConstraintInterpretedMachine::Create(GTSAbstractModel* model,
                                                 GTSAbstractInterpretedMachine*& machine,
                                                 bool keepHistory, bool noHistoryForImmediate) {
  GTSInterpretationContext* current = nullptr;
  GTSInterpretationContext* observers = nullptr;
  GTSInterpretationContext* defaults = nullptr;
  UTArray* variableTable = nullptr;
  UTArray* observerTable = nullptr;
  int code = CreateMembers(model, current, observers, defaults, variableTable, observerTable);
  if (!IsSuccess(code)) {
    delete current;
    delete observers;
    delete defaults;
    delete variableTable;
    delete observerTable;
    return code;
  }
  machine = new GTSTimedConstraintInterpretedMachine(
      model, current, observers, defaults, variableTable, observerTable, keepHistory,
      noHistoryForImmediate, model->GetEventNumber(), model->GetTransitionNumber());
  return code;
}

// The arrays get at least one cell even for a model without events or transitions, while the
// vectors indexed by transition id may be empty. First steps are held twice, as identifiers in
// m_FirstSteps and as plain ints in m_FirstStepOf; both start at -1, meaning not enabled.
GTSTimedConstraintInterpretedMachine::GTSTimedConstraintInterpretedMachine(
    GTSAbstractModel* model, GTSInterpretationContext* current,
    GTSInterpretationContext* observers, GTSInterpretationContext* defaults,
    UTArray* variableTable, UTArray* observerTable, bool keepHistory, bool noHistoryForImmediate,
    int eventNumber, int transitionNumber)
    : GTSAbstractInterpretedMachine(model, current, observers, defaults, variableTable,
                                    observerTable, keepHistory, noHistoryForImmediate),
      m_Intervals(new UTArray(eventNumber > 0 ? eventNumber : 1)),
      m_FirstSteps(new UTArray(transitionNumber > 0 ? transitionNumber : 1)),
      m_FiringHistory(new UTArray(1024)),
      m_EventNumber(eventNumber), m_TransitionNumber(transitionNumber),
      m_Offered(static_cast<size_t>(transitionNumber > 0 ? transitionNumber : 0), 0),
      m_AllIntervals(false) {
  m_FirstStepOf.assign(static_cast<size_t>(transitionNumber > 0 ? transitionNumber : 0), -1);
  for (int i = 0; i < transitionNumber; ++i) m_FirstSteps->SetCell(i, new UTIdentifier(-1));
}

GTSTimedConstraintInterpretedMachine::~GTSTimedConstraintInterpretedMachine() {
  m_Intervals->DeleteWithItems(GTSInterval::Free);
  m_FirstSteps->DeleteWithItems(UTIdentifier::Free);
  m_FiringHistory->DeleteWithItems(FreePairWithFirstAsIdentifier);
}

// Writes a first step to both copies, after saving the old value in the newest backtrack point.
// m_FirstStepSavedIn holds the serial of the point that last saved this transition, so one point
// normally takes one entry: under serial 5, a step going 2, -1, 6 saves only the 2. Serials start
// at 1, so 0 means not saved yet. The save must come before SetId, or the old value is lost.
void GTSTimedConstraintInterpretedMachine::SetFirstStep(int transition, UTIdentifier& first,
                                                        int step) {
  if (!m_SchedulerHistory.empty() && transition >= 0 && first.GetId() != step) {
    SchedulerPoint& last = m_SchedulerHistory.back();
    if (m_FirstStepSavedIn.size() <= static_cast<size_t>(transition)) {
      m_FirstStepSavedIn.resize(static_cast<size_t>(transition) + 1, 0);
    }
    if (m_FirstStepSavedIn[static_cast<size_t>(transition)] != last.serial) {
      m_FirstStepSavedIn[static_cast<size_t>(transition)] = last.serial;
      last.firstSteps.emplace_back(transition, first.GetId());
    }
  }
  first.SetId(step);
  if (transition >= 0 && transition < static_cast<int>(m_FirstStepOf.size())) {
    m_FirstStepOf[static_cast<size_t>(transition)] = step;
  }
}

// Frees a firing history entry: the identifier holding the first step and the pair itself. The
// transition in the second place is only referred to, so it is not freed here.
void GTSTimedConstraintInterpretedMachine::FreePairWithFirstAsIdentifier(void* pair) {
  UTPair* item = static_cast<UTPair*>(pair);
  if (!item) return;
  UTIdentifier::Free(item->GetFirst());
  delete item;
}

// A transition without an event, or whose event has no interval, counts as bounded. That is the
// cautious answer, because a bounded transition stays among those the others are tested against.
bool GTSTimedConstraintInterpretedMachine::HasBoundedEnd(GTSTransition& transition) const {
  if (!transition.GetEvent()) return true;
  GTSInterval* interval =
      static_cast<GTSInterval*>(m_Intervals->GetCell(transition.GetEvent()->GetId()));
  return !interval || !interval->GetEndInfinity();
}

// Remembers the answer per transition id, so the interval is looked up once between
// initialisations. An id outside the table is worked out anew each time.
bool GTSTimedConstraintInterpretedMachine::HasBoundedEnd(int id, GTSTransition& transition) const {
  // The intervals change only at an initialisation, which forgets what is known here.
  if (id < 0 || id >= m_TransitionNumber) return HasBoundedEnd(transition);
  if (m_BoundedEnd.size() != static_cast<size_t>(m_TransitionNumber)) {
    m_BoundedEnd.assign(static_cast<size_t>(m_TransitionNumber), 0);
  }
  char& known = m_BoundedEnd[static_cast<size_t>(id)];
  if (known == 0) known = HasBoundedEnd(transition) ? 1 : 2;
  return known == 1;
}

// Rebuilds m_Offered from m_TimedIds, so it must run after the offered list is final. It also
// drops m_OfferedIsEnabled; a caller that knows the offered list equals the enabled list has to
// set that flag again afterwards.
void GTSTimedConstraintInterpretedMachine::MarkOffered() {
  // Only the marks set last time are cleared: a firing costs what is offered, not the model.
  if (m_MarksListed) {
    for (int id : m_MarkedIds) m_Offered[static_cast<size_t>(id)] = 0;
  } else {
    // After an update by changes the marks are no longer all listed in m_MarkedIds, so the whole
    // table is cleared.
    std::fill(m_Offered.begin(), m_Offered.end(), 0);
  }
  m_MarkedIds.clear();
  m_MarksListed = true;
  m_OfferedIsEnabled = false;
  for (int id : m_TimedIds) {
    if (id >= 0 && id < static_cast<int>(m_Offered.size())) {
      m_Offered[static_cast<size_t>(id)] = 1;
      m_MarkedIds.push_back(id);
    }
  }
}

// The order matters: values are set first, then the delay intervals are computed from those
// values, then the first steps are reset, and only then are the guards read and the enabled
// transitions given step 0. Without a model, contexts or variables it returns 0 after resetting
// the step alone.
int GTSTimedConstraintInterpretedMachine::Initialize() {
  m_Step = 0;
  if (!m_Model || !m_Defaults || !m_Current || !m_Model->GetVariables()) return 0;
  // A restart begins from a clean schedule.
  m_GuardToken = 0;
  m_StepsKnown = false;
  m_RefreshedByChanges = false;
  m_Enabled.clear();
  m_EnabledIds.clear();
  m_TimedEnabled.clear();
  m_TimedIds.clear();
  m_Intervals->DeleteItems(GTSInterval::Free);
  // These answers were derived from the intervals just deleted, so they have to go with them.
  m_BoundedEnd.clear();
  m_FiringHistory->DeleteItems(FreePairWithFirstAsIdentifier);
  int code = m_Model->GetInitialisations()
                 ? m_Stepper.InitializeExecutionContext(*m_Model->GetVariables(),
                                                        *m_Model->GetInitialisations(),
                                                        *m_Defaults, *m_Current)
                 : InitializeStateVariables();
  if (!IsSuccess(code)) return code;
  NoteSettled();
  UTAVLTree* events = m_Model->GetEvents();
  // Without events the work ends here with an empty offered list, and marking it clears what an
  // earlier run left in m_Offered.
  if (!events) {
    MarkOffered();
    return code;
  }
  // The intervals are computed once, in the initial state.
  m_AllIntervals = true;
  UTAVLTreeCursor cursor(*events);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem() && IsSuccess(code);
       cursor.Increment()) {
    GTSEvent* event = static_cast<GTSEvent*>(cursor.GetItem());
    GTSDistribution* delay = nullptr;
    if (!event || event->GetDelay(delay) != 0 || !delay) {
      m_AllIntervals = false;
      continue;
    }
    GTSDistributionIntervalCalculator calculator;
    GTSInterval* interval = nullptr;
    code = calculator.CalculateDistributionInterval(*delay, *m_Current, interval);
    if (interval) {
      m_Intervals->DeleteItem(event->GetId(), GTSInterval::Free);
      m_Intervals->SetCell(event->GetId(), interval);
      if (interval->IsInfinity()) m_AllIntervals = false;
    } else {
      m_AllIntervals = false;
    }
  }
  if (!IsSuccess(code)) return code;
  // UpdateFirstFiringSteps keeps a step that is already set, so steps of an earlier run must be
  // put back to -1 before the enabled transitions get step 0.
  for (int i = 0; i < m_TransitionNumber; ++i) {
    UTIdentifier* step = static_cast<UTIdentifier*>(m_FirstSteps->GetCell(i));
    if (step) SetFirstStep(i, *step, -1);
  }
  if (!m_Model->GetTransitions()) {
    MarkOffered();
    return code;
  }
  code = FindEnabled(m_Enabled, m_EnabledIds);
  if (!IsSuccess(code)) return code;
  code = UpdateFirstFiringSteps(0, -1, {}, m_EnabledIds);
  if (!IsSuccess(code)) return code;
  m_StepsKnown = AllEnabledHaveSteps();
  return ComputeTimedEnabledTransitions();
}

// The first step is the step since which a transition has been enabled without firing. With step
// 5, fired 2, old set 1, 2, 3 and new set 2, 3, 4: transitions 2 and 4 get 5, 3 keeps its step and
// 1 goes to -1. An id out of range ends the call with 1, and steps written before it stay written.
int GTSTimedConstraintInterpretedMachine::UpdateFirstFiringSteps(int step, int fired,
                                                                 std::vector<int> const& oldSet,
                                                                 std::vector<int> const& newSet) {
  // Cleared again on every way out, so that the next call starts from nothing marked.
  m_InNew.resize(static_cast<size_t>(m_TransitionNumber > 0 ? m_TransitionNumber : 0), 0);
  auto clear = [&](size_t count) {
    for (size_t k = 0; k < count; ++k) m_InNew[static_cast<size_t>(newSet[k])] = 0;
  };
  auto set = [&](int id, int value) {
    SetFirstStep(id, *static_cast<UTIdentifier*>(m_FirstSteps->GetCell(id)), value);
  };
  for (size_t k = 0; k < newSet.size(); ++k) {
    int id = newSet[k];
    if (id < 0 || id >= m_TransitionNumber) {
      // Only the first k ids have been checked and marked; the one at k is out of range and must
      // not be used as an index.
      clear(k);
      return 1;
    }
    m_InNew[static_cast<size_t>(id)] = 1;
    if (id == fired || FirstStep(id) == -1) set(id, step);
  }
  for (int id : oldSet) {
    if (id < 0 || id >= m_TransitionNumber) {
      clear(newSet.size());
      return 1;
    }
    // A transition that left the enabled set loses its step, so if it is enabled again later it
    // starts from the step of that moment.
    if (!m_InNew[static_cast<size_t>(id)] && FirstStep(id) != -1) set(id, -1);
  }
  clear(newSet.size());
  return 0;
}

// Besides filling the two lists it sets m_EnabledAt, m_BoundedEnabled and the guard token to match
// them. A caller that passes lists of its own must therefore move them into m_Enabled and
// m_EnabledIds, or later updates by changes would start from a list that does not fit.
int GTSTimedConstraintInterpretedMachine::FindEnabled(std::vector<GTSTransition*>& enabled,
                                                      std::vector<int>& ids) {
  UTArray& transitions = *m_Model->GetTransitions();
  int const number = transitions.GetItemNumber();
  if (m_IdAt.size() != static_cast<size_t>(number)) {
    m_IdAt.assign(static_cast<size_t>(number), -1);
    // The updates by changes use a position directly as an id in tables sized by
    // m_TransitionNumber, so they need both as many ids as positions and equality at each
    // position. An empty cell keeps id -1 and rules them out too.
    m_IdsArePositions = number <= m_TransitionNumber;
    for (int i = 0; i < number; ++i) {
      GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(i));
      if (transition) m_IdAt[static_cast<size_t>(i)] = transition->GetId();
      if (m_IdAt[static_cast<size_t>(i)] != i) m_IdsArePositions = false;
    }
  }
  std::vector<int> positions;
  positions.reserve(m_Enabled.size() + 2);
  int code = m_Stepper.GetEnabledTransitions(transitions, *m_Current, positions);
  enabled.clear();
  ids.clear();
  enabled.reserve(positions.size());
  ids.reserve(positions.size());
  m_EnabledAt.assign(static_cast<size_t>(number), 0);
  m_BoundedEnabled = 0;
  for (int i : positions) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(i));
    enabled.push_back(transition);
    ids.push_back(m_IdAt[static_cast<size_t>(i)]);
    m_EnabledAt[static_cast<size_t>(i)] = 1;
    if (transition && HasBoundedEnd(m_IdAt[static_cast<size_t>(i)], *transition)) {
      ++m_BoundedEnabled;
    }
  }
  // The callers decide anew once the first firing steps are set.
  m_StepsKnown = false;
  // A failed read leaves token 0, so no later refresh builds on this list.
  m_GuardToken = IsSuccess(code) ? m_Stepper.MarkGuardsRead(transitions, *m_Current) : 0;
  return code;
}

// Compares each reported guard with m_EnabledAt, so a guard that changed and changed back counts
// for nothing. With 1, 4, 7 enabled and 4 now false, 5 now true and 7 still true, m_Removed gets
// 4, m_Added gets 5 and the list becomes 1, 5, 7. Both vectors stay filled after the return
// because OfferEnabled and the callers read them.
bool GTSTimedConstraintInterpretedMachine::ApplyGuardChanges() {
  m_Changes.clear();
  m_Added.clear();
  m_Removed.clear();
  UTArray* transitions = m_Model ? m_Model->GetTransitions() : nullptr;
  // TakeGuardChanges stands last so that it is called only when the tables by position fit the
  // model's array.
  if (!m_IdsArePositions || !transitions || !m_Current ||
      m_EnabledAt.size() != static_cast<size_t>(transitions->GetItemNumber()) ||
      m_IdAt.size() != m_EnabledAt.size() ||
      !m_Stepper.TakeGuardChanges(*transitions, *m_Current, m_GuardToken, m_Changes)) {
    return false;
  }
  std::sort(m_Changes.begin(), m_Changes.end());
  m_Changes.erase(std::unique(m_Changes.begin(), m_Changes.end()), m_Changes.end());
  for (int position : m_Changes) {
    if (position < 0 || static_cast<size_t>(position) >= m_EnabledAt.size()) continue;
    char const now = m_Stepper.GuardHolds(position) ? 1 : 0;
    char& was = m_EnabledAt[static_cast<size_t>(position)];
    if (now == was) continue;
    was = now;
    (now ? m_Added : m_Removed).push_back(position);
    GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(position));
    // m_BoundedEnabled moves by one per real change, so it stays equal to a full count without
    // going over the enabled list.
    if (transition && HasBoundedEnd(position, *transition)) m_BoundedEnabled += now ? 1 : -1;
  }
  ApplyChanges(m_Enabled, m_EnabledIds);
  return true;
}

// Relies on ids being in increasing order for the binary search, and keeps them so. A removal of
// an absent position or an addition of a present one is skipped.
void GTSTimedConstraintInterpretedMachine::ApplyChanges(std::vector<GTSTransition*>& list,
                                                        std::vector<int>& ids) const {
  UTArray& transitions = *m_Model->GetTransitions();
  // A firing changes a few guards: each change moves the list's tail once.
  for (int position : m_Removed) {
    auto at = std::lower_bound(ids.begin(), ids.end(), position);
    if (at == ids.end() || *at != position) continue;
    // The list is edited before ids, because its offset is computed from the iterator into ids,
    // which the erase or insert on ids makes invalid.
    list.erase(list.begin() + (at - ids.begin()));
    ids.erase(at);
  }
  for (int position : m_Added) {
    auto at = std::lower_bound(ids.begin(), ids.end(), position);
    if (at != ids.end() && *at == position) continue;
    list.insert(list.begin() + (at - ids.begin()),
                static_cast<GTSTransition*>(transitions.GetCell(position)));
    ids.insert(at, position);
  }
}

bool GTSTimedConstraintInterpretedMachine::AllEnabledHaveSteps() const {
  for (int id : m_EnabledIds) {
    if (FirstStep(id) < 0) return false;
  }
  return true;
}

// Tests t against the others one pair at a time: t can fire now only if the system of each pair
// has a solution, and the first one without ends the loop. A transition without a first step does
// not pass. On a failure code passes may still be true, so the code has to be checked first.
int GTSTimedConstraintInterpretedMachine::IsEnabled(GTSTransition& t,
                                                    std::vector<GTSTransition*> const& others,
                                                    bool& passes) {
  passes = false;
  int first = FirstStep(t.GetId());
  if (first < 0) return 0;
  passes = true;
  // Without another transition to test against there is no system to solve.
  if (others.empty() || (others.size() == 1 && others.front() == &t)) return 0;
  // The firing of t is appended for the time of the test, as if t fired now.
  int n = m_FiringHistory->GetItemNumber();
  // The entry and its identifier live on the stack. They must be taken out with RemoveItem, not
  // deleted, before this method returns, which is why a failure inside the loop breaks instead of
  // returning.
  UTIdentifier firstCopy(first);
  UTPair entry(&firstCopy, &t);
  m_FiringHistory->SetCell(n, &entry);
  int code = 0;
  GTSTimedConstraintGenerator generator;
  GTSTimedConstraintSolver solver;
  for (size_t k = 0; k < others.size() && passes; ++k) {
    GTSTransition* o = others[k];
    if (o == &t) continue;
    GTSTimedConstraintSystem* system = nullptr;
    code = generator.Generate(&t, *o, *m_Intervals, *m_FirstSteps, *m_FiringHistory, system);
    if (IsSuccess(code)) code = solver.FourierMotkineResolution(*system, passes);
    // Generate hands out a system even when it fails, so it is deleted before the code is looked
    // at.
    delete system;
    if (!IsSuccess(code)) break;
  }
  m_FiringHistory->RemoveItem(n);
  return code;
}

// The recorded changes fit the offered list only if that list equalled the enabled list before
// them. If it was a smaller selection, the whole enabled list is copied and marked again.
void GTSTimedConstraintInterpretedMachine::OfferEnabled(bool byChanges) {
  if (byChanges && m_OfferedIsEnabled) {
    ApplyChanges(m_TimedEnabled, m_TimedIds);
    for (int id : m_Removed) m_Offered[static_cast<size_t>(id)] = 0;
    for (int id : m_Added) m_Offered[static_cast<size_t>(id)] = 1;
    // The new marks were written straight into m_Offered and not added to m_MarkedIds, so the next
    // full marking must not rely on that list.
    m_MarksListed = false;
  } else {
    m_TimedEnabled = m_Enabled;
    m_TimedIds = m_EnabledIds;
    MarkOffered();
  }
  // This follows MarkOffered, which sets the flag to false.
  m_OfferedIsEnabled = true;
}

// Chooses what is offered from m_Enabled, the first steps and the firing history, so the enabled
// list must be refreshed before the call. On a failure the transitions that passed so far stay
// offered, and the marks agree with them.
int GTSTimedConstraintInterpretedMachine::ComputeTimedEnabledTransitions() {
  // The flag is read and cleared at once, because m_Added and m_Removed may be applied to the
  // offered list only once.
  bool const byChanges = m_RefreshedByChanges;
  m_RefreshedByChanges = false;
  if (m_AllIntervals && m_IdsArePositions && m_StepsKnown && m_BoundedEnabled == 0) {
    // The general case below with nothing to test against, every enabled transition having a
    // first firing step: the enabled list is offered. After a refresh by changes, the offered
    // list and its marks follow the same changes.
    OfferEnabled(byChanges);
    return 0;
  }
  m_TimedEnabled.clear();
  m_TimedIds.clear();
  // A transition o whose delay has no upper bound can never be forced to fire before t: the
  // system of (t, o) then holds no upper bound on its last date, so the elimination cannot
  // find it inconsistent. When every event has an interval no system can fail either, and
  // such an o is left out of the tests: exponential delays cost no constraint system.
  std::vector<GTSTransition*> bounded;
  std::vector<GTSTransition*> const* others = &m_Enabled;
  // Only the tested-against side is reduced; an unbounded transition is itself still tested. With
  // a of unbounded delay and b of bounded delay enabled, a is tested against b, while b has only
  // itself in the list and passes without a system.
  if (m_AllIntervals) {
    for (size_t k = 0; k < m_Enabled.size(); ++k) {
      if (HasBoundedEnd(m_EnabledIds[k], *m_Enabled[k])) bounded.push_back(m_Enabled[k]);
    }
    others = &bounded;
  }
  int code = 0;
  for (size_t k = 0; k < m_Enabled.size(); ++k) {
    bool passes = false;
    if (others->empty()) {
      // Nothing to test against: what has a first firing step is offered.
      passes = FirstStep(m_EnabledIds[k]) >= 0;
    } else {
      code = IsEnabled(*m_Enabled[k], *others, passes);
      if (!IsSuccess(code)) break;
    }
    if (passes) {
      m_TimedEnabled.push_back(m_Enabled[k]);
      m_TimedIds.push_back(m_EnabledIds[k]);
    }
  }
  MarkOffered();
  return code;
}

// Brings the enabled list and the first steps to the state after a step. Fired is null when a
// variable was set, and then the id -1 matches no transition. The short way needs known steps and
// usable guard changes; otherwise the guards are read in full.
int GTSTimedConstraintInterpretedMachine::RefreshEnabled(int step, GTSTransition* fired) {
  m_RefreshedByChanges = false;
  if (m_StepsKnown && step >= 0 && ApplyGuardChanges()) {
    // UpdateFirstFiringSteps on the changes alone: a transition that stays enabled keeps its
    // first step (which it has) unless it fired.
    m_RefreshedByChanges = true;
    auto set = [&](int id, int value) {
      SetFirstStep(id, *static_cast<UTIdentifier*>(m_FirstSteps->GetCell(id)), value);
    };
    int const firedId = fired ? fired->GetId() : -1;
    // A transition that is still enabled after firing starts waiting again from this step. One
    // that is no longer enabled is dealt with among the removed ones.
    if (firedId >= 0 && static_cast<size_t>(firedId) < m_EnabledAt.size() &&
        m_EnabledAt[static_cast<size_t>(firedId)]) {
      set(firedId, step);
    }
    for (int id : m_Added) {
      if (FirstStep(id) == -1) set(id, step);
      if (FirstStep(id) < 0) m_StepsKnown = false;
    }
    for (int id : m_Removed) {
      if (FirstStep(id) != -1) set(id, -1);
    }
    return 0;
  }
  // The fresh lists are kept apart because UpdateFirstFiringSteps compares the old ids with the
  // new ones.
  std::vector<GTSTransition*> fresh;
  std::vector<int> freshIds;
  int code = FindEnabled(fresh, freshIds);
  if (IsSuccess(code)) {
    code = UpdateFirstFiringSteps(step, fired ? fired->GetId() : -1, m_EnabledIds, freshIds);
  }
  // The swap happens on failure too, since FindEnabled has already made the membership table and
  // the bounded count describe the fresh list.
  m_Enabled.swap(fresh);
  m_EnabledIds.swap(freshIds);
  m_StepsKnown = IsSuccess(code) && AllEnabledHaveSteps();
  return code;
}

// Replaces the list and its ids but not the marks, so MarkOffered has to follow.
void GTSTimedConstraintInterpretedMachine::SetOffered(std::vector<GTSTransition*> offered) {
  m_TimedEnabled = std::move(offered);
  m_TimedIds.clear();
  m_TimedIds.reserve(m_TimedEnabled.size());
  for (GTSTransition* transition : m_TimedEnabled) m_TimedIds.push_back(transition->GetId());
}

// Saves the state before a change, so it must be called while values, step and offered list are
// still the old ones. A scheduler point is added only when the context was saved, which keeps the
// two histories paired. The offered list is stored in the cheapest form that can be restored: a
// flag, a bit set or the list itself.
void GTSTimedConstraintInterpretedMachine::PushHistory() {
  if (AddElementToContextHistory() == 0) {
    SchedulerPoint point{++m_PointSerial, m_Step, {}, {}, {}};
    UTArray* transitions = m_Model ? m_Model->GetTransitions() : nullptr;
    // The flag is enough only if the guards read for the enabled list still match the present
    // values, since a step back reads the list again from the restored values.
    if (m_OfferedIsEnabled && m_IdsArePositions && transitions &&
        m_Stepper.IsGuardReadCurrent(*transitions, *m_Current, m_GuardToken)) {
      point.offeredIsEnabled = true;
      m_SchedulerHistory.push_back(std::move(point));
      return;
    }
    // A point of a large model would otherwise hold a pointer per offered transition.
    bool increasing = true;
    int last = -1;
    if (m_OfferedIsEnabled && m_IdsArePositions) {
      // Read from the positions in order, each id its position.
      if (!m_TimedIds.empty()) last = m_TimedIds.back();
    } else {
      for (size_t k = 0; k < m_TimedIds.size() && increasing; ++k) {
        int id = m_TimedIds[k];
        increasing = id > last && id < m_TransitionNumber &&
                     static_cast<size_t>(id) < m_IdAt.size() &&
                     m_IdAt[static_cast<size_t>(id)] == id &&
                     GetTransition(id) == m_TimedEnabled[k];
        last = id;
      }
    }
    if (increasing) {
      // The last id is the greatest, so it gives the size: id 70 needs two words and sets bit 6 of
      // word 1. For an empty list last is -1 and -1 / 64 is 0, which gives one zero word. An empty
      // offeredSet therefore tells Backtrack that the plain list was stored.
      point.offeredSet.assign(static_cast<size_t>(last / 64 + 1), 0);
      for (int id : m_TimedIds) {
        point.offeredSet[static_cast<size_t>(id / 64)] |= std::uint64_t{1} << (id % 64);
      }
    } else {
      point.offered = m_TimedEnabled;
    }
    m_SchedulerHistory.push_back(std::move(point));
  }
}

// Pushes the backtrack point, runs the transition, records the firing, then refreshes the enabled
// and the offered lists. If the execution fails, it returns with the point already pushed and the
// step and firing history unchanged.
int GTSTimedConstraintInterpretedMachine::FireTransition(int index) {
  if (!m_Model || !m_Defaults || !m_Current || !m_Model->GetTransitions()) return 0;
  GTSTransition* transition = GetTransition(index);
  if (!transition || index < 0 || index >= static_cast<int>(m_Offered.size()) ||
      !m_Offered[static_cast<size_t>(index)]) {
    return 3;
  }
  if (m_KeepHistory && !(m_NoHistoryForImmediate && IsImmediateTransition(index))) PushHistory();
  int code = m_Stepper.ExecuteTransition(*transition, *m_Defaults, *m_Current,
                                         m_Model->GetInitialisations());
  if (!IsSuccess(code)) return code;
  // Read before RefreshEnabled, which overwrites it. A transition enabled since step 2 that fires
  // at step 5 enters the history with 2, and gets first step 6 if it is still enabled.
  int first = FirstStep(transition->GetId());
  ++m_Step;
  m_FiringHistory->SetCell(m_FiringHistory->GetItemNumber(),
                           new UTPair(new UTIdentifier(first), transition));
  code = RefreshEnabled(m_Step, transition);
  if (!IsSuccess(code)) return code;
  return ComputeTimedEnabledTransitions();
}

// Setting a value counts as a step of its own but adds no firing to the history. Transitions that
// stay enabled keep their first step, and those that become enabled start from the new step.
int GTSTimedConstraintInterpretedMachine::SetValueOfVariable(int index, UTVariant const& value) {
  if (m_Model && m_Current && m_Model->GetTransitions()) {
    if (m_KeepHistory) PushHistory();
    int code = GTSAbstractInterpretedMachine::SetValueOfVariable(index, value);
    if (!IsSuccess(code)) return code;
    ++m_Step;
    code = RefreshEnabled(m_Step, nullptr);
    if (!IsSuccess(code)) return code;
  }
  return ComputeTimedEnabledTransitions();
}

int GTSTimedConstraintInterpretedMachine::GetEnabledTransitions(UTList& enabled) {
  for (int id : m_TimedIds) enabled.InsertItemLast(new UTIdentifier(id));
  return 0;
}

int GTSTimedConstraintInterpretedMachine::GetFireableTransitions(UTList& timed, UTList&) {
  return GetEnabledTransitions(timed);
}

// Restores the values first, because the enabled list is then worked out from the guards on those
// values. The saved step, first steps and offered list follow. Without a scheduler point only the
// values go back.
int GTSTimedConstraintInterpretedMachine::Backtrack() {
  if (!m_KeepHistory) return 3;
  int code = BacktrackContext();
  if (!IsSuccess(code)) return code;
  if (m_SchedulerHistory.empty()) return code;
  // The point is taken off before anything is restored, so that first steps changed from now on
  // are saved in the point before it.
  SchedulerPoint point = std::move(m_SchedulerHistory.back());
  m_SchedulerHistory.pop_back();
  // As a reset on a saved scheduler context: enabled from the guards (by what the step back
  // changed when the list is known), then the saved state.
  m_RefreshedByChanges = false;
  code = 0;
  bool const byChanges = ApplyGuardChanges();
  if (!byChanges) {
    m_Enabled.clear();
    m_EnabledIds.clear();
    m_StepsKnown = false;
    m_GuardToken = 0;
  }
  if (!byChanges && m_Model && m_Model->GetTransitions() && m_Current) {
    code = FindEnabled(m_Enabled, m_EnabledIds);
    if (!IsSuccess(code)) {
      m_TimedEnabled.clear();
      m_TimedIds.clear();
      MarkOffered();
      return code;
    }
  }
  m_Step = point.step;
  // Newest first: a step saved twice ends with its oldest value. Not saved again in the older
  // point: these are the values its own writes start from.
  for (auto it = point.firstSteps.rbegin(); it != point.firstSteps.rend(); ++it) {
    UTIdentifier* first = static_cast<UTIdentifier*>(m_FirstSteps->GetCell(it->first));
    if (first) first->SetId(it->second);
    if (it->first >= 0 && it->first < static_cast<int>(m_FirstStepOf.size())) {
      m_FirstStepOf[static_cast<size_t>(it->first)] = it->second;
    }
  }
  if (byChanges) {
    // Known before the step back; what changed since is the enabled transitions that came and
    // the steps written back.
    for (int id : m_Added) {
      if (FirstStep(id) < 0) m_StepsKnown = false;
    }
    for (auto const& restored : point.firstSteps) {
      int id = restored.first;
      if (id >= 0 && static_cast<size_t>(id) < m_EnabledAt.size() &&
          m_EnabledAt[static_cast<size_t>(id)] && FirstStep(id) < 0) {
        m_StepsKnown = false;
      }
    }
  } else {
    m_StepsKnown = IsSuccess(code) && AllEnabledHaveSteps();
  }
  int last = m_FiringHistory->GetItemNumber();
  // Entries from the restored step on are dropped: going back to step 4 with six entries removes
  // those at 4 and 5.
  for (int i = m_Step > 0 ? m_Step : 0; i < last; ++i) {
    m_FiringHistory->DeleteItem(i, FreePairWithFirstAsIdentifier);
  }
  if (point.offeredIsEnabled) {
    // The values are the point's again, so the enabled list is that of the point.
    OfferEnabled(byChanges);
    return code;
  }
  m_TimedEnabled.clear();
  m_TimedIds.clear();
  if (point.offeredSet.empty()) {
    SetOffered(std::move(point.offered));
  } else {
    for (size_t word = 0; word < point.offeredSet.size(); ++word) {
      // Each round takes the lowest set bit as an id and then clears it, so ids come out in
      // increasing order. Bit 6 of word 1 gives 64 + 6 = 70.
      for (std::uint64_t bits = point.offeredSet[word]; bits != 0; bits &= bits - 1) {
        int id = static_cast<int>(word * 64) + __builtin_ctzll(bits);
        m_TimedEnabled.push_back(GetTransition(id));
        m_TimedIds.push_back(id);
      }
    }
  }
  MarkOffered();
  return code;
}

// The oldest point is at the front. Each point holds the values needed to return to itself from
// the next one, so the newer points do not need the one dropped.
int GTSTimedConstraintInterpretedMachine::ForgetOldestHistoryPoint() {
  int code = GTSAbstractInterpretedMachine::ForgetOldestHistoryPoint();
  if (!m_SchedulerHistory.empty()) m_SchedulerHistory.pop_front();
  return code;
}

// m_PointSerial goes on counting, so the serials left in m_FirstStepSavedIn cannot match a point
// pushed later.
void GTSTimedConstraintInterpretedMachine::ClearHistory() {
  GTSAbstractInterpretedMachine::ClearHistory();
  m_SchedulerHistory.clear();
}

// The first steps are copied as new identifiers, while the offered list refers to the model's own
// transitions. The firing history is not part of the copy.
int GTSTimedConstraintInterpretedMachine::CopySchedulerContext(
    GTSTimedConstraintContext*& context) {
  int size = m_FirstSteps->GetSize();
  UTArray* steps = new UTArray(size > 0 ? size : 1);
  for (int i = 0; i < size; ++i) {
    UTIdentifier* step = static_cast<UTIdentifier*>(m_FirstSteps->GetCell(i));
    if (step) steps->SetCell(i, new UTIdentifier(step->GetId()));
  }
  UTList* offered = new UTList();
  for (GTSTransition* transition : m_TimedEnabled) offered->InsertItemLast(transition);
  context = new GTSTimedConstraintContext(m_Step, steps, offered);
  return 0;
}

// The context has no firing history: entries before its step are kept as they stand, so they must
// be those of the run the context was copied from. A missing first step gives code 1, but the
// history and the offered list are still restored.
int GTSTimedConstraintInterpretedMachine::ResetOnSchedulerContext(
    GTSTimedConstraintContext& context) {
  m_Enabled.clear();
  m_EnabledIds.clear();
  m_TimedEnabled.clear();
  m_TimedIds.clear();
  m_StepsKnown = false;
  m_RefreshedByChanges = false;
  int code = 0;
  if (m_Model && m_Model->GetTransitions() && m_Current) {
    code = FindEnabled(m_Enabled, m_EnabledIds);
    if (!IsSuccess(code)) {
      MarkOffered();
      return code;
    }
  }
  m_Step = context.GetCurrentStep();
  UTArray* saved = context.GetFirstFiringSteps();
  for (int i = 0; i < m_FirstSteps->GetSize(); ++i) {
    UTIdentifier* mine = static_cast<UTIdentifier*>(m_FirstSteps->GetCell(i));
    if (!mine) continue;
    UTIdentifier* theirs = saved ? static_cast<UTIdentifier*>(saved->GetCell(i)) : nullptr;
    if (!theirs) {
      code = 1;
      break;
    }
    // Unlike Backtrack, this goes through SetFirstStep, so the newest backtrack point can undo the
    // reset.
    SetFirstStep(i, *mine, theirs->GetId());
  }
  int last = m_FiringHistory->GetItemNumber();
  for (int i = m_Step > 0 ? m_Step : 0; i < last; ++i) {
    m_FiringHistory->DeleteItem(i, FreePairWithFirstAsIdentifier);
  }
  if (UTList* offered = context.GetTimedEnabledTransitions()) {
    std::vector<GTSTransition*> transitions;
    for (UTListCell* cell = offered->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      transitions.push_back(static_cast<GTSTransition*>(cell->GetItem()));
    }
    SetOffered(std::move(transitions));
  }
  // Checked only now because the answer depends on the first steps just replaced.
  m_StepsKnown = IsSuccess(code) && AllEnabledHaveSteps();
  // This also clears m_OfferedIsEnabled, so the restored list is not taken for the enabled list
  // and the next full offer copies it afresh.
  MarkOffered();
  return code;
}
