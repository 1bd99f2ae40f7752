// GTSInterpretedMachine: initialisation, firing and going back without timing.
#include "gtsengine/GTSInterpretedMachine.h"

#include "gtscore/GTSAbstractModel.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSTransition.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "utility/UTArray.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"

using GTSResultCode::IsSuccess;

// Runs a model without timing, on top of the contexts and tables that its base class holds. Create
// builds those parts and hands them to the constructor; Initialize must then fill the current
// context before transitions are asked for or fired. The stepper finds the fireable transitions
// and carries out firings directly on the current context. With history kept, firing and setting a
// variable first record an entry, which Backtrack relies on. The methods give 1 when the model or
// a context is missing.
int GTSInterpretedMachine::Create(GTSAbstractModel* model, GTSInterpretedMachine*& machine,
                                  bool keepHistory) {
  GTSInterpretationContext* current = nullptr;
  GTSInterpretationContext* observers = nullptr;
  GTSInterpretationContext* defaults = nullptr;
  UTArray* variableTable = nullptr;
  UTArray* observerTable = nullptr;
  int code = CreateMembers(model, current, observers, defaults, variableTable, observerTable);
  if (!IsSuccess(code)) {
    // CreateMembers may have stopped halfway; the parts not made are still null, and deleting null
    // does nothing.
    delete current;
    delete observers;
    delete defaults;
    delete variableTable;
    delete observerTable;
    return code;
  }
  machine = new GTSInterpretedMachine(model, current, observers, defaults, variableTable,
                                      observerTable, keepHistory);
  return code;
}

int GTSInterpretedMachine::Create(GTSAbstractModel* model,
                                  GTSAbstractInterpretedMachine*& machine, bool keepHistory) {
  // A base class pointer cannot be passed where a reference to a derived pointer is expected, so a
  // local takes the result. It stays null on failure, and the caller's pointer is then left as it
  // was.
  GTSInterpretedMachine* made = nullptr;
  int code = Create(model, made, keepHistory);
  if (made) machine = made;
  return code;
}

GTSInterpretedMachine::GTSInterpretedMachine(GTSAbstractModel* model,
                                             GTSInterpretationContext* current,
                                             GTSInterpretationContext* observers,
                                             GTSInterpretationContext* defaults,
                                             UTArray* variableTable, UTArray* observerTable,
                                             bool keepHistory)
    : GTSAbstractInterpretedMachine(model, current, observers, defaults, variableTable,
                                    observerTable, keepHistory, false) {}

GTSInterpretedMachine::~GTSInterpretedMachine() {}

int GTSInterpretedMachine::Initialize() {
  if (!m_Model || !m_Defaults || !m_Current || !m_Model->GetVariables()) return 1;
  // A model without initialisations has nothing for the stepper to run, so the base class sets up
  // the state variables instead.
  int code = m_Model->GetInitialisations()
                 ? m_Stepper.InitializeExecutionContext(*m_Model->GetVariables(),
                                                        *m_Model->GetInitialisations(),
                                                        *m_Defaults, *m_Current)
                 : InitializeStateVariables();
  // Noted on success only, as a failed initialisation may leave the context half filled.
  if (IsSuccess(code)) NoteSettled();
  return code;
}

int GTSInterpretedMachine::GetFireableTransitions(UTList& timed, UTList& immediate) {
  if (!m_Model || !m_Current) return 1;
  return m_Stepper.GetFireableTransitions(*m_Model, *m_Current, timed, immediate);
}

int GTSInterpretedMachine::GetEnabledTransitions(UTList& enabled) {
  UTList immediate;
  // The timed transitions go straight into the caller's list and the immediate ones are added
  // after them, so the result lists timed before immediate.
  int code = GetFireableTransitions(enabled, immediate);
  if (IsSuccess(code)) {
    enabled.Append(immediate);
  } else {
    // The identifiers gathered before the failure are this call's own.
    immediate.DeleteItems(UTIdentifier::Free);
  }
  return code;
}

int GTSInterpretedMachine::FireTransition(int index) {
  if (!m_Model || !m_Defaults || !m_Current || !m_Model->GetTransitions()) return 1;
  GTSTransition* transition = GetTransition(index);
  // An unknown index leaves before the history is touched.
  if (!transition) return 3;
  if (m_KeepHistory) AddElementToContextHistory();
  // Passed as a pointer because a model may have no initialisations.
  return m_Stepper.ExecuteTransition(*transition, *m_Defaults, *m_Current,
                                     m_Model->GetInitialisations());
}

int GTSInterpretedMachine::Backtrack() {
  // Without history no entries were recorded, so there is no state to go back to.
  if (!m_KeepHistory) return 3;
  return BacktrackContext();
}

int GTSInterpretedMachine::SetValueOfVariable(int index, UTVariant const& value) {
  if (m_KeepHistory) {
    int code = AddElementToContextHistory();
    // Stops before the write, so that a value is not changed when no entry could be recorded for
    // undoing it.
    if (!IsSuccess(code)) return code;
  }
  return GTSAbstractInterpretedMachine::SetValueOfVariable(index, value);
}
