// GTSSequenceGenerator: the depth-first search over a timed-constraint interpreter. Memory
// grows with the depth of the path: every choice point holds one copy of the values and of
// the scheduler state, and the machine keeps no history of its own (the search restores
// states from its choice points, so a machine history would only copy the state at every
// firing).
#include "pathgen/GTSSequenceGenerator.h"

#include "gtscore/GTSAbstractModel.h"
#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSEmpiricalDistribution.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtscore/GTSTransition.h"
#include "gtsengine/GTSExecutionContext.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSTimedConstraintContext.h"
#include "gtsengine/GTSTimedConstraintInterpretedMachine.h"
#include "pathgen/GTSChoicePoint.h"
#include "pathgen/GTSSequenceNodeFactory.h"
#include "pathgen/GTSSequenceProperty.h"
#include "utility/UTArray.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

using GTSResultCode::IsSuccess;

GTSSequenceGenerator::GTSSequenceGenerator(int maxLength, int maxNumber, bool propagate,
                                           int propagationNumber)
    : m_Machine(nullptr), m_Stack(new UTList()), m_Depth(0), m_MaxLength(maxLength),
      m_MaxNumber(maxNumber), m_Propagate(propagate), m_PropagationNumber(propagationNumber),
      m_FiringNumber(0), m_AnyMayBeImmediate(true) {}

GTSSequenceGenerator::~GTSSequenceGenerator() {
  m_Stack->DeleteWithItems(GTSChoicePoint::Free);
  delete m_Machine;
}

int GTSSequenceGenerator::GenerateSequences(GTSAbstractModel& model,
                                            GTSSequenceProperty const& target,
                                            UTList& constraints, GTSSequenceNodeFactory& trie) {
  GTSAbstractInterpretedMachine* made = nullptr;
  int code = GTSTimedConstraintInterpretedMachine::Create(&model, made, false, m_Propagate);
  if (!IsSuccess(code)) return code;
  delete m_Machine;
  m_Machine = static_cast<GTSTimedConstraintInterpretedMachine*>(made);
  if (!m_Machine) return 1;
  MarkMayBeImmediate(model);
  code = m_Machine->Initialize();
  if (!IsSuccess(code)) return code;
  UTList incoming;
  if (m_Propagate) {
    code = Propagate(incoming);
    if (!IsSuccess(code)) {
      incoming.DeleteItems(UTIdentifier::Free);
      return code;
    }
  }
  bool hold = true;
  code = VerifyConstraintProperties(constraints, hold);
  if (!IsSuccess(code) || !hold) {
    incoming.DeleteItems(UTIdentifier::Free);
    return IsSuccess(code) ? 0 : code;
  }
  GTSChoicePoint* point = nullptr;
  code = CreateChoicePoint(incoming, point);
  if (!point) {
    incoming.DeleteItems(UTIdentifier::Free);
    return IsSuccess(code) ? 1 : code;
  }
  m_Stack->PushItem(point);
  return GenerateSequences(target, constraints, trie);
}

int GTSSequenceGenerator::GenerateSequences(GTSSequenceProperty const& target,
                                            UTList& constraints, GTSSequenceNodeFactory& trie) {
  int code = 0;
  while (!m_Stack->IsEmpty()) {
    if (CheckIsMaxSequenceNumber(trie)) break;
    bool isTarget = false;
    code = CheckSequence(target, isTarget);
    if (!IsSuccess(code)) return code;
    if (isTarget) {
      // A target state ends its path: the search never goes below it.
      UTList sequence;
      code = CreateSequence(sequence);
      if (IsSuccess(code)) code = trie.InsertSequence(sequence);
      if (IsSuccess(code)) code = Backtrack();
    } else if (m_Depth < m_MaxLength) {
      code = Expand(constraints);
    } else {
      code = Backtrack();
    }
    if (!IsSuccess(code)) return code;
  }
  return code;
}

bool GTSSequenceGenerator::CheckIsMaxSequenceNumber(GTSSequenceNodeFactory& trie) const {
  return m_MaxNumber != -1 && trie.GetSequenceNumber() >= m_MaxNumber;
}

int GTSSequenceGenerator::CheckSequence(GTSSequenceProperty const& target, bool& isTarget) {
  isTarget = false;
  if (!m_AnyMayBeImmediate) return VerifyTargetProperty(target, isTarget);
  UTList enabled;
  int code = m_Machine->GetEnabledTransitions(enabled);
  if (IsSuccess(code)) {
    bool immediate = false;
    if (!enabled.IsEmpty()) code = CheckExistingEnabledImmediateTransitions(enabled, immediate);
    // A state in which an immediate transition is enabled is never a target: it is left at
    // once, before any time passes.
    if (IsSuccess(code) && !immediate) code = VerifyTargetProperty(target, isTarget);
  }
  enabled.DeleteItems(UTIdentifier::Free);
  return code;
}

int GTSSequenceGenerator::CheckExistingEnabledImmediateTransitions(UTList& enabled,
                                                                   bool& found) {
  found = false;
  for (UTListCell* cell = enabled.GetNthCell(1); cell && !found; cell = cell->GetNextCell()) {
    UTIdentifier* id = static_cast<UTIdentifier*>(cell->GetItem());
    if (!id) continue;
    // Every state offers most transitions: their delays are evaluated only when they can be 0.
    int index = id->GetId();
    if (index >= 0 && static_cast<size_t>(index) < m_MayBeImmediate.size() &&
        !m_MayBeImmediate[static_cast<size_t>(index)]) {
      continue;
    }
    int code = m_Machine->IsImmediateTransition(index, found);
    if (code != 0) return code;
  }
  return 0;
}

int GTSSequenceGenerator::VerifyTargetProperty(GTSSequenceProperty const& target, bool& holds) {
  int code = m_Machine->CalculateObservers();
  if (!IsSuccess(code)) return code;
  GTSExecutionContext* values = m_Machine->GetObserversValues();
  if (!values) return 1;
  return VerifyProperty(target, *values, holds);
}

int GTSSequenceGenerator::VerifyProperty(GTSSequenceProperty const& property,
                                         GTSExecutionContext& observerValues, bool& holds) {
  if (!property.GetObserver()) return 0;
  UTVariant value;
  int code = observerValues.GetValue(property.GetObserver()->GetId(), value);
  if (code != 0) return 1;
  bool equal = value.Equals(property.GetExpectedValue());
  switch (property.GetPropertyType()) {
    case GTSSequenceProperty::TARGET:
      holds = equal;
      return 0;
    case GTSSequenceProperty::ALWAYS:
      if (!equal) holds = false;
      return 0;
    case GTSSequenceProperty::NEVER:
      if (equal) holds = false;
      return 0;
  }
  return 1;
}

int GTSSequenceGenerator::VerifyConstraintProperties(UTList& constraints, bool& hold) {
  // Without constraints the observers need not be computed here: the target test does it.
  if (constraints.IsEmpty()) return 0;
  int code = m_Machine->CalculateObservers();
  if (!IsSuccess(code)) return code;
  GTSExecutionContext* values = m_Machine->GetObserversValues();
  if (!values) return 1;
  for (UTListCell* cell = constraints.GetNthCell(1); cell && hold; cell = cell->GetNextCell()) {
    GTSSequenceProperty* constraint = static_cast<GTSSequenceProperty*>(cell->GetItem());
    if (!constraint) continue;
    code = VerifyProperty(*constraint, *values, hold);
    if (!IsSuccess(code)) return code;
  }
  return code;
}

int GTSSequenceGenerator::Expand(UTList& constraints) {
  GTSChoicePoint* top = static_cast<GTSChoicePoint*>(m_Stack->GetFirstItem());
  if (!top) return 0;
  if (!top->HasState()) {
    // The machine still stands in the top's state: checking it changed nothing.
    int code = SaveState(*top);
    if (!IsSuccess(code)) return code;
  }
  if (top->GetEnabledTransitions()->IsEmpty()) return Backtrack();
  UTIdentifier* next = static_cast<UTIdentifier*>(top->GetEnabledTransitions()->RemoveFirstItem());
  if (!next) return 0;
  int index = next->GetId();
  int code = m_Machine->FireTransition(index);
  if (code != 0) {
    // 3 and 5 leave the search going with the next transition of this choice point.
    delete next;
    return code;
  }
  ++m_Depth;
  ++m_FiringNumber;
  UTList incoming;
  incoming.InsertItemLast(next);
  if (m_Propagate) {
    code = Propagate(incoming);
    if (!IsSuccess(code)) {
      incoming.DeleteItems(UTIdentifier::Free);
      return code;
    }
  }
  // Most points are leaves (a target, a broken constraint, the length bound): their state is
  // saved only when the search goes on from them, so that a leaf costs no copy of the state.
  m_Stack->PushItem(new GTSChoicePoint(incoming, nullptr, nullptr, nullptr));
  bool hold = true;
  code = VerifyConstraintProperties(constraints, hold);
  if (!IsSuccess(code)) return code;
  if (!hold) return Backtrack();
  return code;
}

void GTSSequenceGenerator::MarkMayBeImmediate(GTSAbstractModel& model) {
  // A transition is immediate when its event's delay evaluates to 0 in the state. Only a Dirac
  // distribution or an expression can: any other standard distribution and an empirical one
  // evaluate to nil, and a transition without event or delay is never immediate, in any state.
  static UTString const dirac("Dirac");
  m_MayBeImmediate.clear();
  UTArray* transitions = model.GetTransitions();
  int size = transitions ? transitions->GetSize() : 0;
  m_MayBeImmediate.assign(static_cast<size_t>(size), 1);
  m_AnyMayBeImmediate = false;
  for (int i = 0; i < size; ++i) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(i));
    // The machine answers for an index without transition itself (none is ever offered).
    if (!transition) continue;
    GTSEvent* event = transition->GetEvent();
    if (!event) {
      m_MayBeImmediate[static_cast<size_t>(i)] = 0;
      continue;
    }
    GTSDistribution* delay = nullptr;
    if (event->GetDelay(delay) != 0 || !delay) {
      m_MayBeImmediate[static_cast<size_t>(i)] = 0;
    } else if (auto* standard = dynamic_cast<GTSStandardDistribution*>(delay)) {
      if (!(standard->GetName() == dirac)) m_MayBeImmediate[static_cast<size_t>(i)] = 0;
    } else if (dynamic_cast<GTSEmpiricalDistribution*>(delay)) {
      m_MayBeImmediate[static_cast<size_t>(i)] = 0;
    }
    if (m_MayBeImmediate[static_cast<size_t>(i)]) m_AnyMayBeImmediate = true;
  }
}

int GTSSequenceGenerator::Propagate(UTList& incoming) {
  for (int fired = 0; fired < m_PropagationNumber; ++fired) {
    UTList enabled;
    int code = m_Machine->GetEnabledTransitions(enabled);
    UTIdentifier* first = static_cast<UTIdentifier*>(enabled.GetFirstItem());
    int index = first ? first->GetId() : -1;
    enabled.DeleteItems(UTIdentifier::Free);
    if (!IsSuccess(code)) return code;
    if (!first || !m_Machine->IsImmediateTransition(index)) return 0;
    code = m_Machine->FireTransition(index);
    if (code != 0) return code;
    ++m_Depth;
    ++m_FiringNumber;
    incoming.InsertItemLast(new UTIdentifier(index));
  }
  return 0;
}

int GTSSequenceGenerator::CreateChoicePoint(UTList& incoming, GTSChoicePoint*& out) {
  out = nullptr;
  GTSChoicePoint* point = new GTSChoicePoint(incoming, nullptr, nullptr, nullptr);
  int code = SaveState(*point);
  if (!IsSuccess(code)) {
    // The caller keeps the identifiers of incoming on failure.
    point->GetIncoming().RemoveItems();
    delete point;
    return code;
  }
  out = point;
  return 0;
}

int GTSSequenceGenerator::SaveState(GTSChoicePoint& point) {
  GTSExecutionContext* values = nullptr;
  int code = m_Machine->CopyExecutionContext(values);
  if (!IsSuccess(code) || !values) {
    delete values;
    return IsSuccess(code) ? 1 : code;
  }
  GTSTimedConstraintContext* scheduler = nullptr;
  code = m_Machine->CopySchedulerContext(scheduler);
  if (!IsSuccess(code) || !scheduler) {
    delete values;
    delete scheduler;
    return IsSuccess(code) ? 1 : code;
  }
  UTList* enabled = new UTList();
  code = m_Machine->GetEnabledTransitions(*enabled);
  if (!IsSuccess(code)) {
    enabled->DeleteWithItems(UTIdentifier::Free);
    delete values;
    delete scheduler;
    return code;
  }
  point.SetState(values, scheduler, enabled);
  return 0;
}

int GTSSequenceGenerator::Backtrack() {
  GTSChoicePoint* top = static_cast<GTSChoicePoint*>(m_Stack->PopItem());
  if (!top) return 0;
  int taken = top->GetIncomingTransitionsNumber();
  m_Depth -= taken > 0 ? taken : 1;
  delete top;
  GTSChoicePoint* previous = static_cast<GTSChoicePoint*>(m_Stack->GetFirstItem());
  if (!previous || !previous->GetExecutionContext() || !previous->GetTimedConstraintContext()) {
    return 0;
  }
  int code = m_Machine->ResetOnContext(*previous->GetExecutionContext());
  if (!IsSuccess(code)) return code;
  return m_Machine->ResetOnSchedulerContext(*previous->GetTimedConstraintContext());
}

int GTSSequenceGenerator::CreateSequence(UTList& sequence) {
  // The stack's top is its first cell: walking from the last cell up gives the path from the
  // initial state on.
  for (UTListCell* cell = m_Stack->GetNthCell(-1); cell; cell = cell->GetPreviousCell()) {
    GTSChoicePoint* point = static_cast<GTSChoicePoint*>(cell->GetItem());
    if (point) point->GetIncomingTransitions(sequence);
  }
  return 0;
}
