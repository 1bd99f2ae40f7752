// MONTEStoreDataMemory: fills the data memory from a loaded model: records, dependency tables
// and symbols, in a fixed order of steps.
#pragma once

class GTSDistribution;
class GTSExpression;
class GTSInstruction;
class GTSModel;
class GTSObserver;
class GTSParameter;
class GTSTransition;
class GTSVariable;
class MONTEDataMemory;

class MONTEStoreDataMemory {
public:
  // The steps below in order; the first result other than 0, 3 or 5 ends the filling. 1 also
  // for a variable with neither "init" nor "reset" (reported through MONTECMessenger).
  static int storeData(MONTEDataMemory& memory, GTSModel* model);

  static int storeVariables(MONTEDataMemory& memory, GTSModel* model);
  static int storeParameters(MONTEDataMemory& memory, GTSModel* model);
  static int storeDataObservers(MONTEDataMemory& memory, GTSModel* model);
  static int storeAffectedGuards(MONTEDataMemory& memory, GTSModel* model);
  static int storeAffectedObservers(MONTEDataMemory& memory, GTSModel* model);
  // A model without assertion has none to analyse: 0.
  static int storeAffectedVarsByVars(MONTEDataMemory& memory, GTSModel* model);
  static int storeAffectedVarsByActions(MONTEDataMemory& memory, GTSModel* model);
  // Transitions (guard, action, assertion; a missing assertion contributes nothing), then the
  // assertion when there is one.
  static int storeSymbols(MONTEDataMemory& memory, GTSModel* model);
  // Symbols of every other text the code printers write: parameter and observer definitions of
  // every type, initial and reset values, event delays and expectations. Run last, so that the
  // order of the symbols found by the steps before is kept.
  static int storeRemainingSymbols(MONTEDataMemory& memory, GTSModel* model);

  // The distribution of the variable's "init" (state) or "reset" (flow) attribute.
  static int storeSymbolsFromVariable(MONTEDataMemory& memory, GTSVariable* variable,
                                      bool isState);
  static int storeSymbolsFromParameter(MONTEDataMemory& memory, GTSParameter* parameter);
  static int storeSymbolsFromObserver(MONTEDataMemory& memory, GTSObserver* observer);
  static int storeSymbolsFromTransition(MONTEDataMemory& memory, GTSTransition* transition);
  // Expression, condition, then each instruction of the list, recursively, in order.
  static int storeSymbolsFromInstruction(MONTEDataMemory& memory, GTSInstruction* instruction);
  static int storeSymbolsFromExpression(MONTEDataMemory& memory, GTSExpression* expression);
  static int storeSymbolsFromDistribution(MONTEDataMemory& memory, GTSDistribution* distribution);
};
