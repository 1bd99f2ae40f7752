// GTSAbstractInterpretedMachine: everything of a machine that does not depend on time: the
// contexts of the state, the defaults and the observers, the history, and the queries by
// index and by name.
#pragma once

#include <string>
#include <unordered_map>

#include "gtsengine/GTSExecutableMachine.h"
#include "gtsengine/GTSStepper.h"

class GTSAbstractModel;
class GTSInterpretationContext;
class UTArray;
class UTAVLTree;

class GTSAbstractInterpretedMachine : public GTSExecutableMachine {
public:
  // Takes ownership of the contexts and tables (the model stays the caller's).
  GTSAbstractInterpretedMachine(GTSAbstractModel* model, GTSInterpretationContext* current,
                                GTSInterpretationContext* observers,
                                GTSInterpretationContext* defaults, UTArray* variableTable,
                                UTArray* observerTable, bool keepHistory,
                                bool noHistoryForImmediate);
  ~GTSAbstractInterpretedMachine() override;

  // The code of the default values computed last; the out-parameters belong to the caller.
  static int CreateMembers(GTSAbstractModel* model, GTSInterpretationContext*& current,
                           GTSInterpretationContext*& observers,
                           GTSInterpretationContext*& defaults, UTArray*& variableTable,
                           UTArray*& observerTable);

  int GetValueOfVariable(int index, UTVariant& value) override;
  int SetValueOfVariable(int index, UTVariant const& value) override;
  int GetValueOfObserver(int index, UTVariant& value) override;
  int GetNumberOfVariables(int& number) override;
  int GetNumberOfObservers(int& number) override;
  int GetNumberOfTransitions(int& number) override;
  int GetNumberOfEvents(int& number) override;
  int CopyExecutionContext(GTSExecutionContext*& copy) override;
  int ResetOnContext(GTSExecutionContext& context) override;
  int GetEventIdentifier(int index) override;
  int GetTransitionEventName(int index, UTString& name) override;
  int GetVariableName(int index, UTString& name) override;
  int GetObserverName(int index, UTString& name) override;
  int ExecuteInstruction(GTSInstruction& instruction) override;
  // index := first id of a variable of that name, -1 when none; 0 in both cases.
  virtual int GetVariableIndex(UTString const& name, int& index);

  // The attribute tree is the event's (not owned by the caller).
  int GetTransitionEvent(int index, UTString& name, UTAVLTree*& attributes);
  // 3 when no transition has an event of that name.
  int GetTransitionByName(UTString const& name, int& index);
  bool IsImmediateTransition(int index);
  int IsImmediateTransition(int index, bool& immediate);
  int CalculateObservers();
  GTSInterpretationContext* GetExecutionContext() const { return m_Current; }
  GTSInterpretationContext* GetObserversValues() const { return m_Observers; }
  GTSInterpretationContext* GetDefaultContext() const { return m_Defaults; }
  GTSAbstractModel* GetModel() const { return m_Model; }
  int AddElementToContextHistory();
  int BacktrackContext();
  int GetHistoryLength() const;
  // Drops the oldest backtrack point, so that a caller keeping a bounded history of its own
  // stays in step and the machine's memory stays bounded too: 0, or 3 when there is none.
  virtual int ForgetOldestHistoryPoint();
  // Drops every backtrack point (a restart leaves nothing to go back to).
  virtual void ClearHistory();

  // Sets the three trace flags of the engine together.
  static void SetTrace(bool trace);
  static bool m_Trace;

protected:
  // The instruction that keeps the flow variables in step after a change by hand: the model's
  // assertion, or once optimised its initial instruction (the assertion read is released).
  GTSInstruction* GetPropagationInstruction() const;
  class GTSTransition* GetTransition(int index) const;
  // Marks the current state as settled by the transitions' post-instruction when it is (after
  // an initialisation), so that the first firing recomputes only what it changes.
  void NoteSettled();
  // The initial state of a model without any initial instruction: state variables at their
  // defaults, flow variables at their defaults too.
  int InitializeStateVariables();

  GTSAbstractModel* m_Model;
  GTSInterpretationContext* m_Current;
  GTSInterpretationContext* m_Observers;
  GTSInterpretationContext* m_Defaults;
  UTArray* m_VariableTable;
  UTArray* m_ObserverTable;
  GTSStepper m_Stepper;
  bool m_KeepHistory;
  bool m_NoHistoryForImmediate;
  int m_Step;

private:
  // The first transition of each event name and the first empty cell of the transition array,
  // built at the first search by name (a shell fires by name, and the array may be large).
  std::unordered_map<std::string, int> m_TransitionByName;
  UTArray* m_NamedTransitions = nullptr;
  int m_NamedSize = -1;
  int m_FirstGap = -1;
};
