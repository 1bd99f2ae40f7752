// MONTEStoreDataMemory: the filling steps of the data memory.
#include "montec/MONTEStoreDataMemory.h"

#include <unordered_set>
#include <vector>

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSDistributionPoint.h"
#include "gtscore/GTSDistributionVisitor.h"
#include "gtscore/GTSEmpiricalDistribution.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSVariable.h"
#include "montec/MONTEAffectedActionVisitor.h"
#include "montec/MONTEAffectedGuardsVisitor.h"
#include "montec/MONTEAffectedInstructionVisitor.h"
#include "montec/MONTECMessenger.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTESymbolDistributionVisitor.h"
#include "montec/MONTESymbolExpressionVisitor.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

namespace {

// Fills the data memory from a model by running a fixed series of steps, ending at the first that
// fails. The first steps record variables, parameters and observers, the next ones which guards,
// observers and variables are affected by variables or actions, and the last ones the remaining
// symbols. All of them write to the same MONTEDataMemory and read the model. The symbol helpers at
// the end are shared by several steps, which mostly ignore their results: there a 1 often just
// means that there was no expression to read.
bool IsSuccess(int result) { return GTSResultCode::IsSuccess(result); }

// GTS value types to the data memory's codes: a domain-typed element (4) is a symbol like 5;
// -1 for a type that is not stored.
int TypeCode(UTVariant::Type type) {
  // Callers test for a negative code and pass over the element, so an unstored type is not a
  // failure.
  switch (type) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4:
    case 5: return 3;
    default: return -1;
  }
}

void Collect(UTAVLTree* tree, UTList& list) {
  // A missing tree leaves the list empty, so the loops of the callers simply do not run.
  if (tree) tree->CollectItems(list);
}

// Slot by slot, the transitions of the array with their 0-based slot index and their 1-based
// position among the filled slots (one pass: UTArray::GetNthItem scans from the start).
template <typename F>
int ForEachTransition(UTArray& transitions, F f) {
  // Starts as a success, which lets the loop begin and is also the result for an array without
  // transitions.
  int result = 0;
  int position = 0;
  for (int slot = 0; slot < transitions.GetSize() && IsSuccess(result); ++slot) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(slot));
    // With slots A, empty, B the calls are f(A, 0, 1) and f(B, 2, 2): the slot index counts the
    // gap, the position does not. The first failing result ends the scan and is returned.
    if (transition) result = f(transition, slot, ++position);
  }
  return result;
}

// The symbols of every expression a distribution holds: the arguments of a standard
// distribution and the coordinates of an empirical one are printed into the code too.
class DistributionSymbols : public GTSDistributionVisitor {
public:
  explicit DistributionSymbols(MONTEDataMemory& memory) : m_Memory(memory) {}
  int VisitStandardDistribution(GTSStandardDistribution& distribution) override {
    if (distribution.GetArguments()) Collect(*distribution.GetArguments());
    return 0;
  }
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution& distribution) override {
    UTList* points = distribution.GetPoints();
    // A distribution without a point list runs the loop zero times.
    for (UTListCell* cell = points ? points->GetNthCell(1) : nullptr; cell;
         cell = cell->GetNextCell()) {
      GTSDistributionPoint* point = static_cast<GTSDistributionPoint*>(cell->GetItem());
      if (point && point->GetCoordinates()) Collect(*point->GetCoordinates());
    }
    return 0;
  }
  int VisitExpression(GTSExpression& expression) override {
    MONTEStoreDataMemory::storeSymbolsFromExpression(m_Memory, &expression);
    return 0;
  }

private:
  // Hides the tree version of Collect inside this class. A null expression in the list is passed
  // over, since the result is ignored.
  void Collect(UTList& expressions) {
    for (UTListCell* cell = expressions.GetNthCell(1); cell; cell = cell->GetNextCell()) {
      MONTEStoreDataMemory::storeSymbolsFromExpression(
          m_Memory, static_cast<GTSExpression*>(cell->GetItem()));
    }
  }
  MONTEDataMemory& m_Memory;
};

// A null distribution contributes nothing, so callers need not test what a query gave them.
void CollectDistribution(MONTEDataMemory& memory, GTSDistribution* distribution) {
  if (!distribution) return;
  DistributionSymbols visitor(memory);
  distribution->Accept(visitor);
}

}  // namespace

int MONTEStoreDataMemory::storeData(MONTEDataMemory& memory, GTSModel* model) {
  if (!model) return 1;
  // Run in this order. Each step has the same signature, so that a result can be tested in one
  // place.
  int (*const steps[])(MONTEDataMemory&, GTSModel*) = {
      storeVariables,         storeParameters,           storeDataObservers,
      storeAffectedGuards,    storeAffectedObservers,    storeAffectedVarsByVars,
      storeAffectedVarsByActions, storeSymbols,          storeRemainingSymbols};
  int result = 0;
  for (auto step : steps) {
    // On a failure the memory keeps what the earlier steps stored; nothing is undone here.
    result = step(memory, model);
    if (!IsSuccess(result)) return result;
  }
  return result;
}

int MONTEStoreDataMemory::storeVariables(MONTEDataMemory& memory, GTSModel* model) {
  UTList variables;
  Collect(model->GetVariables(), variables);
  for (UTListCell* cell = variables.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSVariable* variable = static_cast<GTSVariable*>(cell->GetItem());
    if (!variable) return 1;
    int kind = -1;
    UTList attributes;
    Collect(variable->GetAttributes(), attributes);
    // Stops at the first init or reset met, so a variable that carries both takes its kind from
    // whichever the attribute tree yields first.
    for (UTListCell* item = attributes.GetNthCell(1); item && kind < 0;
         item = item->GetNextCell()) {
      GTSAttribute* attribute = static_cast<GTSAttribute*>(item->GetItem());
      if (!attribute) continue;
      if (attribute->GetName() == UTString("init")) kind = 0;
      if (attribute->GetName() == UTString("reset")) kind = 1;
    }
    // Every table of the generator is indexed by variable identifier: a variable left out
    // would shift them all.
    if (kind < 0) {
      if (MONTECMessenger* messenger = MONTECMessenger::Get()) {
        messenger->ReportErrorVariableWithoutInitOrReset(variable->GetName());
      }
      return 1;
    }
    int type = TypeCode(variable->GetType());
    if (type < 0) continue;
    memory.insertVariable(variable->GetName(), kind, type);
    // Kind 0 came from init and kind 1 from reset, so the flag makes the helper read the same
    // attribute that gave the kind.
    if (type == 3) storeSymbolsFromVariable(memory, variable, kind == 0);
  }
  return 0;
}

int MONTEStoreDataMemory::storeParameters(MONTEDataMemory& memory, GTSModel* model) {
  UTList parameters;
  Collect(model->GetParameters(), parameters);
  for (UTListCell* cell = parameters.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSParameter* parameter = static_cast<GTSParameter*>(cell->GetItem());
    if (!parameter) return 1;
    int type = TypeCode(parameter->GetType());
    if (type < 0) continue;
    memory.insertParameter(parameter->GetName(), type);
    // The result is ignored: a symbol parameter without a definition is stored all the same.
    if (type == 3) storeSymbolsFromParameter(memory, parameter);
  }
  return 0;
}

int MONTEStoreDataMemory::storeDataObservers(MONTEDataMemory& memory, GTSModel* model) {
  UTList observers;
  Collect(model->GetObservers(), observers);
  for (UTListCell* cell = observers.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSObserver* observer = static_cast<GTSObserver*>(cell->GetItem());
    if (!observer) return 1;
    int type = TypeCode(observer->GetType());
    if (type < 0) continue;
    memory.insertObserver(observer->GetName(), type);
    // Only symbol observers are read here; storeRemainingSymbols later reads the expressions of
    // all observers, whatever their type.
    if (type == 3) storeSymbolsFromObserver(memory, observer);
  }
  return 0;
}

int MONTEStoreDataMemory::storeAffectedGuards(MONTEDataMemory& memory, GTSModel* model) {
  UTArray* transitions = model->GetTransitions();
  if (!transitions) return 1;
  // Sized by the number of transitions, not by the array size, to match the 1-based position used
  // as the row below. With slots A, empty, B the rows are 1 and 2.
  memory.initAffectedGuard(transitions->GetItemNumber());
  return ForEachTransition(*transitions, [&](GTSTransition* transition, int, int position) {
    // A transition without guard ends the scan and fails the step.
    if (!transition->GetGuard()) return 1;
    // A new visitor for each guard, so that the variables of one transition are not credited to
    // the next.
    MONTEAffectedGuardsVisitor visitor;
    int result = visitor.ExploreExpression(*transition->GetGuard());
    if (!IsSuccess(result)) return result;
    for (UTListCell* cell = visitor.GetList().GetNthCell(1); cell; cell = cell->GetNextCell()) {
      // One pair for each variable that the visitor listed: a change of this variable concerns the
      // guard at this position.
      memory.insertAffectedGuard(position, static_cast<GTSVariable*>(cell->GetItem())->GetId());
    }
    return 0;
  });
}

int MONTEStoreDataMemory::storeAffectedObservers(MONTEDataMemory& memory, GTSModel* model) {
  if (!model->GetObservers()) return 1;
  memory.initAffectedObservers(model->GetObserverNumber());
  UTList observers;
  Collect(model->GetObservers(), observers);
  for (UTListCell* cell = observers.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSObserver* observer = static_cast<GTSObserver*>(cell->GetItem());
    // Unlike a parameter, an observer has to have an expression: without one the step fails.
    if (!observer || !observer->GetExpression()) return 1;
    MONTEAffectedGuardsVisitor visitor;
    int result = visitor.ExploreExpression(*observer->GetExpression());
    if (!IsSuccess(result)) return result;
    for (UTListCell* item = visitor.GetList().GetNthCell(1); item; item = item->GetNextCell()) {
      // The row is the observer's own identifier, not its place in the collected list.
      memory.insertAffectedObservers(observer->GetId(),
                                     static_cast<GTSVariable*>(item->GetItem())->GetId());
    }
  }
  return 0;
}

int MONTEStoreDataMemory::storeAffectedVarsByVars(MONTEDataMemory& memory, GTSModel* model) {
  memory.initAffectedFlowVars();
  // One visitor serves the named instructions and the initial one, so they all add to the same
  // table.
  MONTEAffectedInstructionVisitor visitor(memory);
  GTSInstructionManager* manager = model->GetInstructions();
  if (UTList* named = manager ? manager->GetNamedInstructions() : nullptr) {
    for (UTListCell* cell = named->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      GTSInstruction* instruction = static_cast<GTSInstruction*>(cell->GetItem());
      if (!instruction) return 1;
      int result = visitor.visitNamedInstruction(*instruction);
      if (!IsSuccess(result)) return result;
    }
  }
  // A model without assertion runs an empty one, as the execution engine does.
  if (!model->GetInitialisations()) return 0;
  return visitor.visitNamedInstruction(*model->GetInitialisations());
}

int MONTEStoreDataMemory::storeAffectedVarsByActions(MONTEDataMemory& memory, GTSModel* model) {
  UTArray* transitions = model->GetTransitions();
  if (!transitions) return 1;
  // Sized by the full array because rows are slot indices here, gaps included: with slots A,
  // empty, B there are three rows and B uses row 2. Sizing by the number of transitions would
  // leave that row out.
  memory.initAffectedVarsByActions(transitions->GetSize());
  return ForEachTransition(*transitions, [&](GTSTransition* transition, int slot, int) {
    if (!transition->GetAction()) return 1;
    // The visitor is bound to one slot, hence a new one for each transition.
    return MONTEAffectedActionVisitor(memory, slot).VisitAction(*transition->GetAction());
  });
}

int MONTEStoreDataMemory::storeSymbols(MONTEDataMemory& memory, GTSModel* model) {
  UTArray* transitions = model->GetTransitions();
  if (!transitions) return 1;
  // Every transition of a model as read runs the same assertion: walking it once per transition
  // would cost transitions times assertion size, and a second walk of an instruction finds no
  // symbol that the first did not store.
  std::unordered_set<GTSInstruction*> walked;
  int result = ForEachTransition(*transitions, [&](GTSTransition* transition, int, int) {
    if (!transition->GetGuard() || !transition->GetAction()) return 1;
    storeSymbolsFromExpression(memory, transition->GetGuard());
    storeSymbolsFromInstruction(memory, transition->GetAction());
    GTSInstruction* assertion = transition->GetAssertion();
    // insert gives true only the first time a pointer is seen. The test is on identity: two equal
    // assertions held as separate objects are both walked.
    if (assertion && walked.insert(assertion).second) {
      storeSymbolsFromInstruction(memory, assertion);
    }
    return 0;
  });
  if (!IsSuccess(result)) return result;
  if (!model->GetInitialisations()) return 0;
  // Reached only when every transition succeeded; a model without initial instruction has already
  // returned success.
  return storeSymbolsFromInstruction(memory, model->GetInitialisations());
}

// Completes the earlier steps, which read definitions of symbol-typed elements only. A Boolean
// parameter may still compare against a symbol inside its expression, so every definition is read
// here whatever its type. Null elements are passed over and the step returns 0.
int MONTEStoreDataMemory::storeRemainingSymbols(MONTEDataMemory& memory, GTSModel* model) {
  UTList elements;
  Collect(model->GetParameters(), elements);
  for (UTListCell* cell = elements.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    storeSymbolsFromParameter(memory, static_cast<GTSParameter*>(cell->GetItem()));
  }
  // The list is reused for another class of items: parameters left in it would be cast to
  // observers by the next loop.
  elements.RemoveItems();
  Collect(model->GetObservers(), elements);
  for (UTListCell* cell = elements.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    storeSymbolsFromObserver(memory, static_cast<GTSObserver*>(cell->GetItem()));
  }
  elements.RemoveItems();
  Collect(model->GetVariables(), elements);
  for (UTListCell* cell = elements.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSVariable* variable = static_cast<GTSVariable*>(cell->GetItem());
    if (!variable) continue;
    // Both attributes are tried whatever the kind of the variable; storeVariables looked at one of
    // them, and for symbol variables only.
    for (char const* name : {"init", "reset"}) {
      GTSDistribution* distribution = nullptr;
      // A result of 0 means that the attribute gave a distribution; any other result passes over
      // it.
      if (variable->GetAttributeDistribution(UTString(name), distribution) == 0) {
        CollectDistribution(memory, distribution);
      }
    }
  }
  elements.RemoveItems();
  Collect(model->GetEvents(), elements);
  for (UTListCell* cell = elements.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSEvent* event = static_cast<GTSEvent*>(cell->GetItem());
    GTSDistribution* distribution = nullptr;
    if (event && event->GetDelay(distribution) == 0) CollectDistribution(memory, distribution);
    // Cleared so that the distribution of the delay cannot be mistaken for that of the
    // expectation.
    distribution = nullptr;
    if (event && event->GetExpectation(distribution) == 0) {
      CollectDistribution(memory, distribution);
    }
  }
  return 0;
}

int MONTEStoreDataMemory::storeSymbolsFromVariable(MONTEDataMemory& memory, GTSVariable* variable,
                                                   bool isState) {
  if (!variable) return 1;
  GTSDistribution* distribution = nullptr;
  // A missing attribute gives 1, which storeVariables ignores: the variable is already stored by
  // then.
  if (variable->GetAttributeDistribution(UTString(isState ? "init" : "reset"), distribution) != 0) {
    return 1;
  }
  return storeSymbolsFromDistribution(memory, distribution);
}

int MONTEStoreDataMemory::storeSymbolsFromParameter(MONTEDataMemory& memory,
                                                    GTSParameter* parameter) {
  if (!parameter) return 1;
  return storeSymbolsFromExpression(memory, parameter->GetExpression());
}

int MONTEStoreDataMemory::storeSymbolsFromObserver(MONTEDataMemory& memory,
                                                   GTSObserver* observer) {
  if (!observer) return 1;
  return storeSymbolsFromExpression(memory, observer->GetExpression());
}

// Collects from one transition what storeSymbols collects in a round of its loop, but walks the
// assertion at each call, with no record of those already walked.
int MONTEStoreDataMemory::storeSymbolsFromTransition(MONTEDataMemory& memory,
                                                     GTSTransition* transition) {
  if (!transition || !transition->GetGuard() || !transition->GetAction()) return 1;
  storeSymbolsFromExpression(memory, transition->GetGuard());
  storeSymbolsFromInstruction(memory, transition->GetAction());
  // A transition without post-instruction runs no assertion: nothing to collect.
  if (transition->GetAssertion()) storeSymbolsFromInstruction(memory, transition->GetAssertion());
  return 0;
}

// A null start gives 1, while a null nested instruction is only passed over. For a block holding x
// then y, y is pushed before x, so x and everything inside it is read before y.
int MONTEStoreDataMemory::storeSymbolsFromInstruction(MONTEDataMemory& memory,
                                                      GTSInstruction* instruction) {
  if (!instruction) return 1;
  // Pre-order with an explicit stack: an assertion block may hold the whole model.
  std::vector<GTSInstruction*> stack(1, instruction);
  while (!stack.empty()) {
    GTSInstruction* current = stack.back();
    stack.pop_back();
    if (!current) continue;
    // Expression and condition are read independently, since an instruction may have either, both
    // or neither.
    if (current->GetExpression()) storeSymbolsFromExpression(memory, current->GetExpression());
    if (current->GetCondition()) storeSymbolsFromExpression(memory, current->GetCondition());
    if (UTList* list = current->GetInstructions()) {
      for (UTListCell* cell = list->GetNthCell(-1); cell; cell = cell->GetPreviousCell()) {
        stack.push_back(static_cast<GTSInstruction*>(cell->GetItem()));
      }
    }
  }
  return 0;
}

int MONTEStoreDataMemory::storeSymbolsFromExpression(MONTEDataMemory& memory,
                                                     GTSExpression* expression) {
  if (!expression) return 1;
  // A new visitor for each call, writing into the shared memory; its result is passed on
  // unchanged.
  return MONTESymbolExpressionVisitor(memory).VisitSymbolExpression(*expression);
}

int MONTEStoreDataMemory::storeSymbolsFromDistribution(MONTEDataMemory& memory,
                                                       GTSDistribution* distribution) {
  if (!distribution) return 1;
  // Used for the init or reset value of a symbol variable, whereas storeRemainingSymbols goes
  // through DistributionSymbols to reach the arguments and coordinates inside a distribution.
  return MONTESymbolDistributionVisitor(memory).VisitSymbolDistribution(*distribution);
}
