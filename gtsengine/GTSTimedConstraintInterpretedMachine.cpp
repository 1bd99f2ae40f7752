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

namespace {
int FirstStepOf(UTArray& firstSteps, GTSTransition& transition) {
  UTIdentifier* step = static_cast<UTIdentifier*>(firstSteps.GetCell(transition.GetId()));
  return step ? step->GetId() : -1;
}
}  // namespace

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

GTSTimedConstraintInterpretedMachine::GTSTimedConstraintInterpretedMachine(
    GTSAbstractModel* model, GTSInterpretationContext* current,
    GTSInterpretationContext* observers, GTSInterpretationContext* defaults,
    UTArray* variableTable, UTArray* observerTable, bool keepHistory, bool noHistoryForImmediate,
    int eventNumber, int transitionNumber)
    : GTSAbstractInterpretedMachine(model, current, observers, defaults, variableTable,
                                    observerTable, keepHistory, noHistoryForImmediate),
      m_Enabled(new UTList()), m_TimedEnabled(new UTList()),
      m_Intervals(new UTArray(eventNumber > 0 ? eventNumber : 1)),
      m_FirstSteps(new UTArray(transitionNumber > 0 ? transitionNumber : 1)),
      m_FiringHistory(new UTArray(1024)),
      m_EventNumber(eventNumber), m_TransitionNumber(transitionNumber),
      m_Offered(static_cast<size_t>(transitionNumber > 0 ? transitionNumber : 0), 0),
      m_AllIntervals(false) {
  for (int i = 0; i < transitionNumber; ++i) m_FirstSteps->SetCell(i, new UTIdentifier(-1));
}

GTSTimedConstraintInterpretedMachine::~GTSTimedConstraintInterpretedMachine() {
  delete m_Enabled;
  delete m_TimedEnabled;
  m_Intervals->DeleteWithItems(GTSInterval::Free);
  m_FirstSteps->DeleteWithItems(UTIdentifier::Free);
  m_FiringHistory->DeleteWithItems(FreePairWithFirstAsIdentifier);
}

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
}

void GTSTimedConstraintInterpretedMachine::FreePairWithFirstAsIdentifier(void* pair) {
  UTPair* item = static_cast<UTPair*>(pair);
  if (!item) return;
  UTIdentifier::Free(item->GetFirst());
  delete item;
}

bool GTSTimedConstraintInterpretedMachine::HasBoundedEnd(GTSTransition& transition) const {
  if (!transition.GetEvent()) return true;
  GTSInterval* interval =
      static_cast<GTSInterval*>(m_Intervals->GetCell(transition.GetEvent()->GetId()));
  return !interval || !interval->GetEndInfinity();
}

void GTSTimedConstraintInterpretedMachine::MarkOffered() {
  std::fill(m_Offered.begin(), m_Offered.end(), 0);
  for (UTListCell* cell = m_TimedEnabled->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    int id = static_cast<GTSTransition*>(cell->GetItem())->GetId();
    if (id >= 0 && id < static_cast<int>(m_Offered.size())) m_Offered[static_cast<size_t>(id)] = 1;
  }
}

int GTSTimedConstraintInterpretedMachine::Initialize() {
  m_Step = 0;
  if (!m_Model || !m_Defaults || !m_Current || !m_Model->GetVariables()) return 0;
  // A restart begins from a clean schedule.
  m_Enabled->RemoveItems();
  m_TimedEnabled->RemoveItems();
  m_Intervals->DeleteItems(GTSInterval::Free);
  m_FiringHistory->DeleteItems(FreePairWithFirstAsIdentifier);
  int code = m_Model->GetInitialisations()
                 ? m_Stepper.InitializeExecutionContext(*m_Model->GetVariables(),
                                                        *m_Model->GetInitialisations(),
                                                        *m_Defaults, *m_Current)
                 : InitializeStateVariables();
  if (!IsSuccess(code)) return code;
  NoteSettled();
  UTAVLTree* events = m_Model->GetEvents();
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
  for (int i = 0; i < m_TransitionNumber; ++i) {
    UTIdentifier* step = static_cast<UTIdentifier*>(m_FirstSteps->GetCell(i));
    if (step) SetFirstStep(i, *step, -1);
  }
  if (!m_Model->GetTransitions()) {
    MarkOffered();
    return code;
  }
  code = m_Stepper.GetEnabledTransitions(*m_Model->GetTransitions(), *m_Current, *m_Enabled);
  if (!IsSuccess(code)) return code;
  UTList none;
  code = UpdateFirstFiringSteps(0, nullptr, none, *m_Enabled);
  if (!IsSuccess(code)) return code;
  return ComputeTimedEnabledTransitions();
}

int GTSTimedConstraintInterpretedMachine::UpdateFirstFiringSteps(int step, GTSTransition* fired,
                                                                 UTList& oldSet,
                                                                 UTList& newSet) {
  std::vector<char> inNew(static_cast<size_t>(m_TransitionNumber > 0 ? m_TransitionNumber : 0), 0);
  for (UTListCell* cell = newSet.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSTransition* transition = static_cast<GTSTransition*>(cell->GetItem());
    UTIdentifier* first = static_cast<UTIdentifier*>(m_FirstSteps->GetCell(transition->GetId()));
    if (!first) return 1;
    inNew[static_cast<size_t>(transition->GetId())] = 1;
    if (first->GetId() == -1 || transition == fired) SetFirstStep(transition->GetId(), *first, step);
  }
  for (UTListCell* cell = oldSet.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSTransition* transition = static_cast<GTSTransition*>(cell->GetItem());
    UTIdentifier* first = static_cast<UTIdentifier*>(m_FirstSteps->GetCell(transition->GetId()));
    if (!first) return 1;
    if (!inNew[static_cast<size_t>(transition->GetId())]) SetFirstStep(transition->GetId(), *first, -1);
  }
  return 0;
}

int GTSTimedConstraintInterpretedMachine::IsEnabled(GTSTransition& t, UTList& others,
                                                    bool& passes) {
  passes = false;
  int first = FirstStepOf(*m_FirstSteps, t);
  if (first < 0) return 0;
  passes = true;
  // The firing of t is appended for the time of the test, as if t fired now.
  int n = m_FiringHistory->GetItemNumber();
  UTIdentifier firstCopy(first);
  UTPair entry(&firstCopy, &t);
  m_FiringHistory->SetCell(n, &entry);
  int code = 0;
  GTSTimedConstraintGenerator generator;
  GTSTimedConstraintSolver solver;
  for (UTListCell* cell = others.GetNthCell(1); cell && passes; cell = cell->GetNextCell()) {
    GTSTransition* o = static_cast<GTSTransition*>(cell->GetItem());
    if (o == &t) continue;
    GTSTimedConstraintSystem* system = nullptr;
    code = generator.Generate(&t, *o, *m_Intervals, *m_FirstSteps, *m_FiringHistory, system);
    if (IsSuccess(code)) code = solver.FourierMotkineResolution(*system, passes);
    delete system;
    if (!IsSuccess(code)) break;
  }
  m_FiringHistory->RemoveItem(n);
  return code;
}

int GTSTimedConstraintInterpretedMachine::ComputeTimedEnabledTransitions() {
  m_TimedEnabled->RemoveItems();
  // A transition o whose delay has no upper bound can never be forced to fire before t: the
  // system of (t, o) then holds no upper bound on its last date, so the elimination cannot
  // find it inconsistent. When every event has an interval no system can fail either, and
  // such an o is left out of the tests: exponential delays cost no constraint system.
  UTList bounded;
  UTList* others = m_Enabled;
  if (m_AllIntervals) {
    for (UTListCell* cell = m_Enabled->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      GTSTransition* o = static_cast<GTSTransition*>(cell->GetItem());
      if (HasBoundedEnd(*o)) bounded.InsertItemLast(o);
    }
    others = &bounded;
  }
  int code = 0;
  for (UTListCell* cell = m_Enabled->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSTransition* t = static_cast<GTSTransition*>(cell->GetItem());
    bool passes = false;
    code = IsEnabled(*t, *others, passes);
    if (!IsSuccess(code)) break;
    if (passes) m_TimedEnabled->InsertItemLast(t);
  }
  MarkOffered();
  return code;
}

int GTSTimedConstraintInterpretedMachine::RefreshEnabled(int step, GTSTransition* fired) {
  UTList* fresh = new UTList();
  int code = m_Stepper.GetEnabledTransitions(*m_Model->GetTransitions(), *m_Current, *fresh);
  if (IsSuccess(code)) code = UpdateFirstFiringSteps(step, fired, *m_Enabled, *fresh);
  delete m_Enabled;
  m_Enabled = fresh;
  return code;
}

void GTSTimedConstraintInterpretedMachine::PushHistory() {
  if (AddElementToContextHistory() == 0) {
    SchedulerPoint point{++m_PointSerial, m_Step, {}, {}};
    point.offered.reserve(static_cast<size_t>(m_TimedEnabled->GetItemNumber()));
    for (UTListCell* cell = m_TimedEnabled->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      point.offered.push_back(static_cast<GTSTransition*>(cell->GetItem()));
    }
    m_SchedulerHistory.push_back(std::move(point));
  }
}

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
  int first = FirstStepOf(*m_FirstSteps, *transition);
  ++m_Step;
  m_FiringHistory->SetCell(m_FiringHistory->GetItemNumber(),
                           new UTPair(new UTIdentifier(first), transition));
  code = RefreshEnabled(m_Step, transition);
  if (!IsSuccess(code)) return code;
  return ComputeTimedEnabledTransitions();
}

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
  for (UTListCell* cell = m_TimedEnabled->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    enabled.InsertItemLast(new UTIdentifier(static_cast<GTSTransition*>(cell->GetItem())->GetId()));
  }
  return 0;
}

int GTSTimedConstraintInterpretedMachine::GetOfferedNumber() const {
  return m_TimedEnabled->GetItemNumber();
}

int GTSTimedConstraintInterpretedMachine::GetFireableTransitions(UTList& timed, UTList&) {
  return GetEnabledTransitions(timed);
}

int GTSTimedConstraintInterpretedMachine::Backtrack() {
  if (!m_KeepHistory) return 3;
  int code = BacktrackContext();
  if (!IsSuccess(code)) return code;
  if (m_SchedulerHistory.empty()) return code;
  SchedulerPoint point = std::move(m_SchedulerHistory.back());
  m_SchedulerHistory.pop_back();
  // As a reset on a saved scheduler context: enabled from the guards, then the saved state.
  m_Enabled->RemoveItems();
  m_TimedEnabled->RemoveItems();
  code = 0;
  if (m_Model && m_Model->GetTransitions() && m_Current) {
    code = m_Stepper.GetEnabledTransitions(*m_Model->GetTransitions(), *m_Current, *m_Enabled);
    if (!IsSuccess(code)) {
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
  }
  int last = m_FiringHistory->GetItemNumber();
  for (int i = m_Step > 0 ? m_Step : 0; i < last; ++i) {
    m_FiringHistory->DeleteItem(i, FreePairWithFirstAsIdentifier);
  }
  for (GTSTransition* transition : point.offered) m_TimedEnabled->InsertItemLast(transition);
  MarkOffered();
  return code;
}

int GTSTimedConstraintInterpretedMachine::ForgetOldestHistoryPoint() {
  int code = GTSAbstractInterpretedMachine::ForgetOldestHistoryPoint();
  if (!m_SchedulerHistory.empty()) m_SchedulerHistory.pop_front();
  return code;
}

void GTSTimedConstraintInterpretedMachine::ClearHistory() {
  GTSAbstractInterpretedMachine::ClearHistory();
  m_SchedulerHistory.clear();
}

int GTSTimedConstraintInterpretedMachine::CopySchedulerContext(
    GTSTimedConstraintContext*& context) {
  int size = m_FirstSteps->GetSize();
  UTArray* steps = new UTArray(size > 0 ? size : 1);
  for (int i = 0; i < size; ++i) {
    UTIdentifier* step = static_cast<UTIdentifier*>(m_FirstSteps->GetCell(i));
    if (step) steps->SetCell(i, new UTIdentifier(step->GetId()));
  }
  context = new GTSTimedConstraintContext(m_Step, steps, m_TimedEnabled->Copy());
  return 0;
}

int GTSTimedConstraintInterpretedMachine::ResetOnSchedulerContext(
    GTSTimedConstraintContext& context) {
  m_Enabled->RemoveItems();
  m_TimedEnabled->RemoveItems();
  int code = 0;
  if (m_Model && m_Model->GetTransitions() && m_Current) {
    code = m_Stepper.GetEnabledTransitions(*m_Model->GetTransitions(), *m_Current, *m_Enabled);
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
    SetFirstStep(i, *mine, theirs->GetId());
  }
  int last = m_FiringHistory->GetItemNumber();
  for (int i = m_Step > 0 ? m_Step : 0; i < last; ++i) {
    m_FiringHistory->DeleteItem(i, FreePairWithFirstAsIdentifier);
  }
  if (UTList* offered = context.GetTimedEnabledTransitions()) m_TimedEnabled->Append(*offered);
  MarkOffered();
  return code;
}
