// GTSAbstractInterpretedMachine: contexts, history and queries shared by the machines.
#include "gtsengine/GTSAbstractInterpretedMachine.h"

#include <vector>

#include "gtscore/GTSAbstractModel.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSExecutionUnit.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSPropagationPlan.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"
#include "utility/UTList.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

using GTSResultCode::IsSuccess;

// One flag for all machines, on until SetTrace changes it.
bool GTSAbstractInterpretedMachine::m_Trace = true;

// The machine takes over the three contexts and both tables, which its destructor deletes, so they
// must not be shared with another owner. The model is only referred to and must outlive the
// machine. CreateMembers builds a matching set of arguments.
GTSAbstractInterpretedMachine::GTSAbstractInterpretedMachine(
    GTSAbstractModel* model, GTSInterpretationContext* current,
    GTSInterpretationContext* observers, GTSInterpretationContext* defaults,
    UTArray* variableTable, UTArray* observerTable, bool keepHistory, bool noHistoryForImmediate)
    : m_Model(model), m_Current(current), m_Observers(observers), m_Defaults(defaults),
      m_VariableTable(variableTable), m_ObserverTable(observerTable),
      m_KeepHistory(keepHistory), m_NoHistoryForImmediate(noHistoryForImmediate), m_Step(0) {}

GTSAbstractInterpretedMachine::~GTSAbstractInterpretedMachine() {
  delete m_Current;
  delete m_Observers;
  delete m_Defaults;
  delete m_VariableTable;
  delete m_ObserverTable;
}

void GTSAbstractInterpretedMachine::SetTrace(bool trace) {
  m_Trace = trace;
  // The stepper has a trace flag of its own, and setting both here keeps the two in step.
  GTSStepper::SetTrace(trace);
}

// Builds what the constructor takes over. Without a model or its variables it returns 1 and leaves
// the outputs untouched. After a later failure the outputs already hold allocated objects, which
// are then the caller's to release.
int GTSAbstractInterpretedMachine::CreateMembers(GTSAbstractModel* model,
                                                 GTSInterpretationContext*& current,
                                                 GTSInterpretationContext*& observers,
                                                 GTSInterpretationContext*& defaults,
                                                 UTArray*& variableTable,
                                                 UTArray*& observerTable) {
  if (!model || !model->GetVariables()) return 1;
  UTAVLTree* variables = model->GetVariables();
  int count = variables->GetItemNumber();
  current = new GTSInterpretationContext(count);
  // The table gets at least one cell, even for a model without variables, while the context keeps
  // the exact count.
  variableTable = new UTArray(count > 0 ? count : 1);
  UTAVLTreeCursor cursor(*variables);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSVariable* variable = static_cast<GTSVariable*>(cursor.GetItem());
    // An identifier doubles as table index and context slot, which is what lets GetVariableName
    // and GetValueOfVariable take the same index. With three variables only 0 to 2 are accepted; a
    // variable numbered 3 or -1 is left out of the table.
    if (variable && variable->GetId() >= 0 && variable->GetId() < count) {
      variableTable->SetCell(variable->GetId(), variable);
    }
  }
  // Both stay null when the model has no observer tree, and the observer queries then answer 1.
  observers = nullptr;
  observerTable = nullptr;
  if (UTAVLTree* tree = model->GetObservers()) {
    int number = tree->GetItemNumber();
    observers = new GTSInterpretationContext(number);
    observerTable = new UTArray(number > 0 ? number : 1);
    UTAVLTreeCursor walk(*tree);
    for (walk.ResetOnFirstItem(); !walk.IsAfterLastItem(); walk.Increment()) {
      GTSObserver* observer = static_cast<GTSObserver*>(walk.GetItem());
      if (observer && observer->GetId() >= 0 && observer->GetId() < number) {
        observerTable->SetCell(observer->GetId(), observer);
      }
    }
  }
  // The defaults start as a clone of the fresh current context, which gives both the same slots.
  // InitializeStateVariables relies on this when it copies slot by slot.
  GTSInterpretationContext* copy = nullptr;
  int code = current->Clone(copy);
  defaults = copy;
  // A clone that reports code 0 but delivers no context is turned into 1, so the caller does not
  // take it for a success.
  if (!IsSuccess(code) || !copy) return code ? code : 1;
  GTSStepper stepper;
  return stepper.CalculateDefaultExecutionContext(*variables, *defaults);
}

// Gives null both for a missing model and for an empty cell, so the methods here test the result
// before using it.
GTSTransition* GTSAbstractInterpretedMachine::GetTransition(int index) const {
  if (!m_Model || !m_Model->GetTransitions()) return nullptr;
  return static_cast<GTSTransition*>(m_Model->GetTransitions()->GetCell(index));
}

// Chooses what SetValueOfVariable runs after a write. A model with an optimised assertion uses its
// initialisation instruction; any other uses its assertion and falls back on the initialisation
// instruction when it has none. The result can be null.
GTSInstruction* GTSAbstractInterpretedMachine::GetPropagationInstruction() const {
  if (!m_Model) return nullptr;
  if (m_Model->GetIsOptimizedAssertion()) return m_Model->GetInitialisations();
  return m_Model->GetAssertion() ? m_Model->GetAssertion() : m_Model->GetInitialisations();
}

// The stepper is given the post-instruction of the transition in cell 0. If that cell is empty or
// its transition has none, the model's initialisation instruction takes its place, and null is
// passed on when that is missing too.
void GTSAbstractInterpretedMachine::NoteSettled() {
  if (!m_Current) return;
  GTSTransition* first = GetTransition(0);
  GTSInstruction* post = first ? first->GetAssertion() : nullptr;
  if (!post && m_Model) post = m_Model->GetInitialisations();
  m_Stepper.NoteSettled(post, *m_Current);
}

// Copies values only: no instruction is run and the observers keep their old values until
// CalculateObservers is called. The copy stops at the first failing slot, with the earlier ones
// already overwritten.
int GTSAbstractInterpretedMachine::InitializeStateVariables() {
  if (!m_Defaults || !m_Current) return 1;
  int code = 0;
  UTVariant value;
  int count = m_Current->GetItemNumber();
  for (int i = 0; i < count && IsSuccess(code); ++i) {
    code = m_Defaults->GetValue(i, value);
    if (IsSuccess(code)) code = m_Current->SetValue(i, value);
  }
  return code;
}

int GTSAbstractInterpretedMachine::GetValueOfVariable(int index, UTVariant& value) {
  if (!m_Current) return 1;
  return m_Current->GetValue(index, value);
}

// Writes the slot, then propagates the change to the other variables. If the propagation fails,
// its code is returned and the written value is not taken back. Observers are not recalculated
// here.
int GTSAbstractInterpretedMachine::SetValueOfVariable(int index, UTVariant const& value) {
  if (!m_Model || !m_Current) return 1;
  int code = m_Current->SetValue(index, value);
  if (!IsSuccess(code)) return code;
  GTSInstruction* propagation = GetPropagationInstruction();
  if (!propagation) return code;
  return ExecuteInstruction(*propagation);
}

int GTSAbstractInterpretedMachine::GetValueOfObserver(int index, UTVariant& value) {
  if (!m_Observers) return 1;
  return m_Observers->GetValue(index, value);
}

// The four counting methods share one pattern: the number comes from the model, and without a
// model they return 1 and leave the argument unchanged.
int GTSAbstractInterpretedMachine::GetNumberOfVariables(int& number) {
  if (!m_Model) return 1;
  number = m_Model->GetVariableNumber();
  return 0;
}

int GTSAbstractInterpretedMachine::GetNumberOfObservers(int& number) {
  if (!m_Model) return 1;
  number = m_Model->GetObserverNumber();
  return 0;
}

int GTSAbstractInterpretedMachine::GetNumberOfTransitions(int& number) {
  if (!m_Model) return 1;
  number = m_Model->GetTransitionNumber();
  return 0;
}

int GTSAbstractInterpretedMachine::GetNumberOfEvents(int& number) {
  if (!m_Model) return 1;
  number = m_Model->GetEventNumber();
  return 0;
}

// The counterpart of ResetOnContext, which can later bring the machine back to the copied values.
int GTSAbstractInterpretedMachine::CopyExecutionContext(GTSExecutionContext*& copy) {
  if (!m_Current) return 1;
  return m_Current->Clone(copy);
}

int GTSAbstractInterpretedMachine::ResetOnContext(GTSExecutionContext& context) {
  if (!m_Current) return 1;
  int code = 0;
  int count = m_Current->GetItemNumber();
  UTVariant value;
  // Only the slots that differ are written: a search going back to a state one step away
  // then keeps its guard results but for the guards reading what that step changed.
  unsigned long long const stamp = m_Current->GetWriteStamp();
  // The stamp is read before the first write and the list gathers the slots written since, so
  // together they tell the stepper exactly what changed. If only slot 3 of five differs, the list
  // is just 3.
  std::vector<int> written;
  for (int i = 0; i < count && IsSuccess(code); ++i) {
    code = context.GetValue(i, value);
    if (!IsSuccess(code)) break;
    UTVariant const* mine = m_Current->PeekSlot(i);
    // A slot that cannot be peeked at is written without comparison, so a missing value is never
    // mistaken for an equal one.
    if (mine && GTSPropagationPlan::IsSameValue(*mine, value)) continue;
    code = m_Current->SetValue(i, value);
    written.push_back(i);
  }
  if (!IsSuccess(code)) return code;
  m_Stepper.NoteWritten(*m_Current, stamp, written);
  // The same values: settled as the copied state was.
  if (auto* slots = dynamic_cast<GTSInterpretationContext*>(&context)) {
    // The mark is taken over only from a context of equal size. From a longer one just the first
    // slots were copied, so what holds for its whole state need not hold here.
    if (slots->GetItemNumber() == count) m_Current->SetSettledBy(slots->GetSettledBy());
  }
  // The variables are already reset at this point. A 1 from here says that the observers could not
  // be recalculated, not that the old state is still in place.
  if (!m_Model || !m_Model->GetObservers() || !m_Observers) return 1;
  return m_Stepper.CalculateObservers(*m_Model->GetObservers(), *m_Current, *m_Observers);
}

// There is no separate result code: 0 is also the answer for an empty cell or a transition without
// event.
int GTSAbstractInterpretedMachine::GetEventIdentifier(int index) {
  GTSTransition* transition = GetTransition(index);
  if (!transition || !transition->GetEvent()) return 0;
  return transition->GetEvent()->GetId();
}

int GTSAbstractInterpretedMachine::GetTransitionEventName(int index, UTString& name) {
  GTSTransition* transition = GetTransition(index);
  if (!transition || !transition->GetEvent()) return 1;
  name = transition->GetEvent()->GetName();
  return 0;
}

int GTSAbstractInterpretedMachine::GetTransitionEvent(int index, UTString& name,
                                                      UTAVLTree*& attributes) {
  GTSTransition* transition = GetTransition(index);
  if (!transition || !transition->GetEvent()) return 1;
  name = transition->GetEvent()->GetName();
  // This is the event's own tree, not a copy, so it stays with the event. It can be null for an
  // event without attributes, and the result is still 0.
  attributes = transition->GetEvent()->GetAttributes();
  return 0;
}

int GTSAbstractInterpretedMachine::GetVariableName(int index, UTString& name) {
  if (!m_VariableTable) return 1;
  GTSTypedElement* element = static_cast<GTSTypedElement*>(m_VariableTable->GetCell(index));
  if (!element) return 1;
  name = element->GetName();
  return 0;
}

int GTSAbstractInterpretedMachine::GetObserverName(int index, UTString& name) {
  if (!m_ObserverTable) return 1;
  GTSTypedElement* element = static_cast<GTSTypedElement*>(m_ObserverTable->GetCell(index));
  if (!element) return 1;
  name = element->GetName();
  return 0;
}

int GTSAbstractInterpretedMachine::GetVariableIndex(UTString const& name, int& index) {
  if (!m_VariableTable) return 1;
  UTString key(name);
  index = m_VariableTable->SearchIndexOfItem(GTSTypedElement::CompareToName, &key);
  // An unknown name is not an error: the result is 0 and the index is -1, so callers must test the
  // index. The result 1 means only that there is no table.
  if (index < 0) index = -1;
  return 0;
}

// Works directly on the current context, with the defaults passed alongside. Observers are left as
// they were.
int GTSAbstractInterpretedMachine::ExecuteInstruction(GTSInstruction& instruction) {
  if (!m_Model || !m_Defaults || !m_Current) return 1;
  GTSExecutionUnit unit;
  return unit.Propagate(instruction, *m_Defaults, *m_Current);
}

// Looks names up in an index built on the first call. An unknown name gives 3 and leaves the
// argument unchanged.
int GTSAbstractInterpretedMachine::GetTransitionByName(UTString const& name, int& index) {
  if (!m_Model || !m_Model->GetTransitions()) return 1;
  UTArray* transitions = m_Model->GetTransitions();
  // The index is rebuilt only when the model hands out another array or the array's size changes.
  // It relies on cells and event names staying as they are in between; a transition replaced in
  // place would go unnoticed.
  if (m_NamedTransitions != transitions || m_NamedSize != transitions->GetSize()) {
    m_TransitionByName.clear();
    m_FirstGap = -1;
    for (int i = 0; i < transitions->GetSize(); ++i) {
      GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(i));
      if (!transition) {
        if (m_FirstGap < 0) m_FirstGap = i;
        continue;
      }
      if (transition->GetEvent()) {
        // An entry already present is kept, so for transitions sharing an event name the lowest
        // index wins. With the same name at cells 2 and 5 the answer is 2.
        m_TransitionByName.emplace(transition->GetEvent()->GetName().ToCString(), i);
      }
    }
    m_NamedTransitions = transitions;
    m_NamedSize = transitions->GetSize();
  }
  auto found = m_TransitionByName.find(name.ToCString());
  if (found == m_TransitionByName.end()) return 3;
  // The index is stored even when the result is 1. With the first empty cell at 3, a name found at
  // 5 gives 1 and a name found at 2 gives 0.
  index = found->second;
  // An empty cell before the transition found makes the answer uncertain.
  return m_FirstGap >= 0 && m_FirstGap < index ? 1 : 0;
}

// Answers false for a missing context or transition as well. The overload with an output argument
// returns 1 in that case, for callers that must tell the two apart.
bool GTSAbstractInterpretedMachine::IsImmediateTransition(int index) {
  GTSTransition* transition = GetTransition(index);
  if (!m_Current || !transition) return false;
  return m_Stepper.IsImmediate(*transition, *m_Current);
}

int GTSAbstractInterpretedMachine::IsImmediateTransition(int index, bool& immediate) {
  GTSTransition* transition = GetTransition(index);
  if (!m_Current || !transition) return 1;
  immediate = m_Stepper.IsImmediate(*transition, *m_Current);
  return 0;
}

// To be called after InitializeStateVariables or SetValueOfVariable when observer values are
// needed, since neither refreshes them.
int GTSAbstractInterpretedMachine::CalculateObservers() {
  if (!m_Model || !m_Model->GetObservers() || !m_Observers || !m_Current) return 1;
  return m_Stepper.CalculateObservers(*m_Model->GetObservers(), *m_Current, *m_Observers);
}

// The history is the current context's undo journal: a backtrack point costs what the step
// after it changes, not a copy of the whole state.
int GTSAbstractInterpretedMachine::AddElementToContextHistory() {
  if (!m_Current) return 1;
  m_Current->Mark();
  return 0;
}

int GTSAbstractInterpretedMachine::BacktrackContext() {
  // Having nothing to go back to counts as success and changes nothing. Callers that need to know
  // whether a step back took place can ask GetHistoryLength first.
  if (!m_Current || m_Current->GetMarkNumber() == 0) return 0;
  // The guard results kept for the state left follow the slots written back, as after a
  // reset on a saved state: a step back then evaluates only the guards reading them.
  unsigned long long const stamp = m_Current->GetWriteStamp();
  // Filled by RestoreMark with the slots it wrote back. No comparison as in ResetOnContext is
  // needed, because the journal already knows which slots changed.
  std::vector<int> restored;
  m_Current->RestoreMark(restored);
  m_Stepper.NoteWritten(*m_Current, stamp, restored);
  // As a reset on the saved state: the observers follow the values.
  if (!m_Model || !m_Model->GetObservers() || !m_Observers) return 1;
  return m_Stepper.CalculateObservers(*m_Model->GetObservers(), *m_Current, *m_Observers);
}

int GTSAbstractInterpretedMachine::GetHistoryLength() const {
  return m_Current ? m_Current->GetMarkNumber() : 0;
}

int GTSAbstractInterpretedMachine::ForgetOldestHistoryPoint() {
  // A missing context gives 3 here, not the 1 that most methods use. Dropping a point shortens the
  // way back by one: after three marks and one drop, two backtracks remain.
  return m_Current ? m_Current->DropOldestMark() : 3;
}

// Afterwards BacktrackContext finds no mark and returns 0 without touching the state.
void GTSAbstractInterpretedMachine::ClearHistory() {
  if (m_Current) m_Current->ClearMarks();
}
