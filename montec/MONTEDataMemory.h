// MONTEDataMemory: the generator's summary of the GTS model: variables, parameters and
// observers with their kinds and types, the symbols met anywhere, and the dependency tables
// (guards, observers, flow variables through the assertion, actions) that code generation reads.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

class MONTEAffectedMap;
class UTArray;
class UTList;
class UTString;
class UTStreamWriter;

// 0 state variable ("init"), 1 flow variable ("reset").
typedef int VARIABLE_KIND;
// 0 Boolean, 1 integer, 2 real, 3 symbol, for variables, parameters and observers alike.
typedef int VARIABLE_TYPE;
typedef int PARAMETER_TYPE;
typedef int OBSERVER_TYPE;

class MONTEDataMemory {
public:
  MONTEDataMemory();
  // Frees every list, table, map and symbol with their items.
  ~MONTEDataMemory();

  // Each appends a record and counts it under its kind and type (codes outside those above are
  // listed but counted nowhere); 0.
  int insertVariable(UTString const& name, VARIABLE_KIND kind, VARIABLE_TYPE type);
  int insertParameter(UTString const& name, PARAMETER_TYPE type);
  int insertObserver(UTString const& name, OBSERVER_TYPE type);

  // Tables of n empty slots; the map gets one cell per variable counted so far.
  int initAffectedGuard(int n);
  int initAffectedObservers(int n);
  int initAffectedVarsByActions(int n);
  int initAffectedFlowVars();
  // Append an identifier to a slot's list (created on demand; the table grows when needed).
  int insertAffectedGuard(int slot, int id);
  int insertAffectedObservers(int slot, int id);
  int insertAffectedVarsByActions(int slot, int id);
  // Keeps the first occurrence of each text, in the order met.
  int insertSymbol(UTString const& symbol);
  bool existsSymbol(UTString const& symbol) const;

  int getVariablesFlowIntegerNumber() const { return m_FlowInteger; }
  int getVariablesFlowRealNumber() const { return m_FlowReal; }
  int getVariablesFlowBooleanNumber() const { return m_FlowBoolean; }
  int getVariablesFlowSymbolNumber() const { return m_FlowSymbol; }
  int getVariablesStateIntegerNumber() const { return m_StateInteger; }
  int getVariablesStateRealNumber() const { return m_StateReal; }
  int getVariablesStateBooleanNumber() const { return m_StateBoolean; }
  int getVariablesStateSymbolNumber() const { return m_StateSymbol; }
  int getVariablesNumber() const;
  int getParametersNumber() const;
  int getObserversNumber() const;
  // Record lists (MONTEVariableInfo, MONTEParameterInfo, MONTEDataObserverInfo), null until the
  // first insertion.
  UTList* getVariables() const { return m_Variables; }
  UTList* getParameters() const { return m_Parameters; }
  UTList* getObservers() const { return m_DataObservers; }
  // Slot = 1-based position of the transition; items UTList of int* (variables its guard reads).
  UTArray* getAffectedGuards() const { return m_AffectedGuards; }
  // Slot = observer identifier; items UTList of int* (variables its expression reads).
  UTArray* getAffectedObservers() const { return m_AffectedObservers; }
  // Slot = 0-based transition index; items UTList of int* (variables its action assigns).
  UTArray* getAffectedVarsByActions() const { return m_VarsByActions; }
  // The dependency map over variable identifiers; null until initAffectedFlowVars.
  MONTEAffectedMap* getAffectedFlowVars() const { return m_AffectedFlowVars; }
  int getObserversTableSize() const { return m_ObserverNumber; }
  int getTransitionsTableSize() const { return m_TransitionNumber; }
  // UTString items, null until the first symbol.
  UTList* getSymbols() const { return m_Symbols; }

  // The first record of that exact name; 0 (state, Boolean) when there is none.
  VARIABLE_KIND getVariableKindFromName(UTString const& name) const;
  VARIABLE_TYPE getVariableTypeFromName(UTString const& name) const;
  PARAMETER_TYPE getParameterTypeFromName(UTString const& name) const;

  // The trace listing.
  void print(UTStreamWriter& writer) const;

private:
  MONTEDataMemory(MONTEDataMemory const&) = delete;
  MONTEDataMemory& operator=(MONTEDataMemory const&) = delete;

  UTList* m_Variables;
  int m_FlowInteger, m_FlowReal, m_FlowBoolean, m_FlowSymbol;
  int m_StateInteger, m_StateReal, m_StateBoolean, m_StateSymbol;
  UTList* m_Parameters;
  int m_ParameterInteger, m_ParameterReal, m_ParameterBoolean, m_ParameterSymbol;
  UTList* m_DataObservers;
  int m_ObserverInteger, m_ObserverReal, m_ObserverBoolean, m_ObserverSymbol;
  UTArray* m_AffectedGuards;
  UTArray* m_AffectedObservers;
  MONTEAffectedMap* m_AffectedFlowVars;
  int m_ObserverNumber;
  int m_TransitionNumber;
  UTArray* m_VarsByActions;
  UTList* m_Symbols;
  // Lookups by name, first record wins: every printer asks for each reference it writes.
  std::unordered_map<std::string, void*> m_VariableIndex;
  std::unordered_map<std::string, void*> m_ParameterIndex;
  std::unordered_set<std::string> m_SymbolIndex;
};
