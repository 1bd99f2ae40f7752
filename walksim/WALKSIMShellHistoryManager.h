// WALKSIMShellHistoryManager: the shell's bounded list of steps (firings and set-variable
// steps), oldest first, listed by "print history" and undone by "back".
#pragma once

#include "utility/UTList.h"

class UTIdentifier;
class UTString;

// One step: the fired transition's index, or -1 for a set-variable step with its text.
class WALKSIMShellHistoryElement {
public:
  // Takes ownership of both (the text may be null).
  WALKSIMShellHistoryElement(UTIdentifier* identifier, UTString* text);
  ~WALKSIMShellHistoryElement();

  UTIdentifier* GetIdentifier() const { return m_Identifier; }
  // The variable name, a blank and the value as typed; null for a firing.
  UTString* GetText() const { return m_Text; }

  static void Free(void* element);

private:
  WALKSIMShellHistoryElement(WALKSIMShellHistoryElement const&) = delete;
  WALKSIMShellHistoryElement& operator=(WALKSIMShellHistoryElement const&) = delete;

  UTIdentifier* m_Identifier;
  UTString* m_Text;
};

class WALKSIMShellHistoryManager {
public:
  static int const kCapacity = 500;

  WALKSIMShellHistoryManager();
  ~WALKSIMShellHistoryManager();

  // Appends a step owning both arguments; at capacity the oldest step is freed first (IsFull
  // tells the caller beforehand, so that it can drop its own oldest undo point too). 0.
  int StepForward(UTIdentifier* identifier, UTString* text);
  // Frees the newest step: 0, or 3 when the history is empty.
  int StepBack();
  void Reset();

  bool IsFull() const { return m_Steps.GetItemNumber() >= kCapacity; }
  int GetStepNumber() const { return m_Steps.GetItemNumber(); }
  // The steps, oldest first (items are WALKSIMShellHistoryElement, owned by the manager).
  UTList& GetHistory() { return m_Steps; }

private:
  WALKSIMShellHistoryManager(WALKSIMShellHistoryManager const&) = delete;
  WALKSIMShellHistoryManager& operator=(WALKSIMShellHistoryManager const&) = delete;

  UTList m_Steps;
};
