// GTSSequenceGenerator: the depth-first search over a timed-constraint interpreter that keeps
// its history. Going back uses that history (an undo journal): a step down and back costs what
// the firing changed, not a copy of the state, and memory grows with the depth of the path and
// what its firings changed. The offered transitions are read in place, without identifiers.
#include "pathgen/GTSSequenceGenerator.h"

#include <utility>
#include <vector>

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
      m_FiringNumber(0), m_StepNumber(0), m_StepLimit(0), m_StepLimitReached(false),
      m_AnyMayBeImmediate(true) {}

GTSSequenceGenerator::~GTSSequenceGenerator() {
  m_Stack->DeleteWithItems(GTSChoicePoint::Free);
  delete m_Machine;
}

int GTSSequenceGenerator::GenerateSequences(GTSAbstractModel& model,
                                            GTSSequenceProperty const& target,
                                            UTList& constraints, GTSSequenceNodeFactory& trie) {
  GTSAbstractInterpretedMachine* made = nullptr;
  // Every firing, immediate ones too, leaves a backtrack point: a choice point's history
  // length then tells how many to undo.
  int code = GTSTimedConstraintInterpretedMachine::Create(&model, made, true, false);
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
  if (!m_Machine->GetExecutionContext()) {
    incoming.DeleteItems(UTIdentifier::Free);
    return 1;
  }
  m_Stack->PushItem(new GTSChoicePoint(incoming, m_Machine->GetHistoryLength()));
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
      m_StepNumber += sequence.GetItemNumber();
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
  bool immediate = false;
  int code = CheckExistingEnabledImmediateTransitions(immediate);
  // A state in which an immediate transition is enabled is never a target: it is left at
  // once, before any time passes.
  if (IsSuccess(code) && !immediate) code = VerifyTargetProperty(target, isTarget);
  return code;
}

int GTSSequenceGenerator::CheckExistingEnabledImmediateTransitions(bool& found) {
  found = false;
  // Every state offers most transitions: their delays are evaluated only when they can be 0,
  // and the shorter of the offered list and the list of those that can be is walked. The
  // order makes no difference: a delay's evaluation changes nothing, and the machine answers
  // with an error only without a state, for the first transition asked about.
  int offered = m_Machine->GetOfferedNumber();
  if (static_cast<size_t>(offered) > m_ImmediateCandidates.size()) {
    for (size_t k = 0; k < m_ImmediateCandidates.size() && !found; ++k) {
      int index = m_ImmediateCandidates[k];
      if (!m_Machine->IsOffered(index)) continue;
      int code = m_Machine->IsImmediateTransition(index, found);
      if (code != 0) return code;
    }
    return 0;
  }
  std::vector<int> const& ids = m_Machine->GetOfferedIds();
  for (size_t k = 0; k < ids.size() && !found; ++k) {
    int index = ids[k];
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
  // The machine still stands in the top's state: checking it changed nothing.
  if (!top->IsExpanded()) ListOffered(*top);
  if (!top->HasNext()) return Backtrack();
  if (!MayFire()) return 1;
  int index = top->TakeNext();
  int code = m_Machine->FireTransition(index);
  // 3 and 5 leave the search going with the next transition of this choice point, from the
  // state the firing left; going back to the point later undoes that firing too.
  if (code != 0) return code;
  ++m_Depth;
  ++m_FiringNumber;
  ++m_StepNumber;
  UTList incoming;
  incoming.InsertItemLast(new UTIdentifier(index));
  if (m_Propagate) {
    code = Propagate(incoming);
    if (!IsSuccess(code)) {
      incoming.DeleteItems(UTIdentifier::Free);
      return code;
    }
  }
  // Most points are leaves (a target, a broken constraint, the length bound): their offered
  // transitions are listed only when the search goes on from them.
  m_Stack->PushItem(new GTSChoicePoint(incoming, m_Machine->GetHistoryLength()));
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
  m_ImmediateCandidates.clear();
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
    if (m_MayBeImmediate[static_cast<size_t>(i)]) {
      m_AnyMayBeImmediate = true;
      m_ImmediateCandidates.push_back(i);
    }
  }
}

int GTSSequenceGenerator::Propagate(UTList& incoming) {
  for (int fired = 0; fired < m_PropagationNumber; ++fired) {
    std::vector<int> const& ids = m_Machine->GetOfferedIds();
    if (ids.empty()) return 0;
    int index = ids.front();
    if (!m_Machine->IsImmediateTransition(index)) return 0;
    if (!MayFire()) return 1;
    int code = m_Machine->FireTransition(index);
    if (code != 0) return code;
    ++m_Depth;
    ++m_FiringNumber;
    ++m_StepNumber;
    incoming.InsertItemLast(new UTIdentifier(index));
  }
  return 0;
}

bool GTSSequenceGenerator::MayFire() {
  if (m_StepLimit <= 0 || m_StepNumber < m_StepLimit) return true;
  m_StepLimitReached = true;
  return false;
}

void GTSSequenceGenerator::ListOffered(GTSChoicePoint& point) {
  point.SetOffered(m_Machine->GetOfferedIds());
}

int GTSSequenceGenerator::Backtrack() {
  GTSChoicePoint* top = static_cast<GTSChoicePoint*>(m_Stack->PopItem());
  if (!top) return 0;
  int taken = top->GetIncomingTransitionsNumber();
  m_Depth -= taken > 0 ? taken : 1;
  delete top;
  GTSChoicePoint* previous = static_cast<GTSChoicePoint*>(m_Stack->GetFirstItem());
  if (!previous) return 0;
  // Each backtrack point above the previous one's undoes one firing after it, failed ones too.
  int code = 0;
  while (m_Machine->GetHistoryLength() > previous->GetHistoryLength()) {
    code = m_Machine->Backtrack();
    if (!IsSuccess(code)) return code;
  }
  return code;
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
