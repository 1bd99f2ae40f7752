// MONTEObfuscation: the identifier renamer: every model element the generated code needs gets
// a category prefix and a number from one counter shared by all categories, handed out on the
// first request and returned again for the same element.
// Invariant: numbers are never reused, so no two identifiers are equal.
#pragma once

#include "utility/UTAVLTree.h"
#include "utility/UTString.h"

class GTSEvent;
class GTSInstruction;
class GTSParameter;
class GTSTransition;
class GTSVariable;
class MONTEDataMemory;
class MONTEIndicator;
class UTVariant;

class MONTEObfuscation {
public:
  // Creates the renamer when there is none.
  static void SetUp(MONTEDataMemory& memory);
  static MONTEObfuscation* Get() { return m_Instance; }
  static void TearDown();

  // Every returned identifier belongs to the renamer and stays valid until TearDown.
  int GetParameterName(GTSParameter& parameter, UTString*& name);
  UTString* GetVariableName(GTSVariable& variable);
  UTString* GetVariableName(GTSVariable* variable);
  // Keyed by the pair (observer name, indicator name).
  UTString* GetObserverName(MONTEIndicator* indicator);
  // Keyed by the event's name and the transition's index.
  UTString* GetTransitionName(GTSTransition* transition, int index);
  UTString* GetEventName(GTSEvent* event);
  UTString* GetInstructionName(GTSInstruction* instruction);
  // The same map for both: a symbol gets one identifier whether asked by text or by value.
  UTString* GetSymbolName(UTString* symbol);
  UTString* GetSymbolName(UTVariant* symbol);
  // Keyed by the caller's text (the canonical text of an assertion instruction).
  UTString* GetAssertionName(UTString* key);
  // One identifier for the whole assertion, made on the first call.
  UTString* GetAssertionName();

  int GetCounter() const { return m_Counter; }

  // Name-map callbacks: pairs (identifier, key) ordered by key; a null pair sorts last.
  static int ComparePair(void* a, void* b);
  static int ComparePairToName(void* pair, void* key);
  static void FreePair(void* pair);

private:
  explicit MONTEObfuscation(MONTEDataMemory& memory);
  ~MONTEObfuscation();
  MONTEObfuscation(MONTEObfuscation const&) = delete;
  MONTEObfuscation& operator=(MONTEObfuscation const&) = delete;

  UTString* GetName(UTAVLTree& map, UTString const& key, char const* prefix);

  static MONTEObfuscation* m_Instance;

  MONTEDataMemory& m_Memory;
  UTAVLTree m_InstructionNames;
  UTAVLTree m_ParameterNames;
  UTAVLTree m_VariableNames;
  UTAVLTree m_IndicatorNames;
  UTAVLTree m_TransitionNames;
  UTAVLTree m_EventNames;
  UTAVLTree m_SymbolNames;
  UTAVLTree m_AssertionFunctionNames;
  UTString m_AssertionName;
  int m_Counter;
};
