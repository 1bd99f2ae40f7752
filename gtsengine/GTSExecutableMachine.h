// GTSExecutableMachine: the interface through which the programs drive a GTS model: initial
// state, fireable transitions (by index in the model's transition array), firing, going back.
#pragma once

class GTSExecutionContext;
class GTSInstruction;
class UTList;
class UTString;
class UTVariant;

class GTSExecutableMachine {
public:
  GTSExecutableMachine();
  virtual ~GTSExecutableMachine();

  virtual int FireTransition(int index) = 0;
  // Lists of transitions hold new UTIdentifier objects that the caller frees.
  virtual int GetEnabledTransitions(UTList& enabled) = 0;
  virtual int GetFireableTransitions(UTList& timed, UTList& immediate) = 0;
  virtual int Initialize() = 0;
  virtual int GetValueOfVariable(int index, UTVariant& value) = 0;
  virtual int SetValueOfVariable(int index, UTVariant const& value) = 0;
  virtual int GetValueOfObserver(int index, UTVariant& value) = 0;
  virtual int GetNumberOfVariables(int& number) = 0;
  virtual int GetNumberOfObservers(int& number) = 0;
  virtual int GetNumberOfTransitions(int& number) = 0;
  virtual int GetNumberOfEvents(int& number) = 0;
  // The copy belongs to the caller.
  virtual int CopyExecutionContext(GTSExecutionContext*& copy) = 0;
  virtual int ResetOnContext(GTSExecutionContext& context) = 0;
  virtual int Backtrack() = 0;
  virtual int GetEventIdentifier(int index) = 0;
  virtual int GetTransitionEventName(int index, UTString& name) = 0;
  virtual int GetVariableName(int index, UTString& name) = 0;
  virtual int GetObserverName(int index, UTString& name) = 0;
  virtual int ExecuteInstruction(GTSInstruction& instruction) = 0;

  static void Free(void* machine);

private:
  GTSExecutableMachine(GTSExecutableMachine const&) = delete;
  GTSExecutableMachine& operator=(GTSExecutableMachine const&) = delete;
};
