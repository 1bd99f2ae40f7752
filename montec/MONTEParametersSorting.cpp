// MONTEParametersSorting: dependency order of parameter definitions, with an explicit stack so
// that a chain of thousands of parameters cannot exhaust the call stack.
// Invariant: a parameter is in progress exactly while its equation is on the stack, so meeting
// one in progress closes a cycle.
#include "montec/MONTEParametersSorting.h"

#include <vector>

#include "gtscore/GTSExpression.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "montec/MONTECMessenger.h"
#include "montec/MONTESortedEquation.h"
#include "montec/MONTESortedExpressionVisitor.h"
#include "montec/MONTESortedParameter.h"
#include "utility/UTListCell.h"

// Appends each parameter to the sorted list only after the parameters its definition reads.
// SortParameters wraps every parameter in an equation kept in a tree ordered by name, then calls
// Place on the equations in turn. Place gets the references of an expression from
// CollectReferences and finds the equation of each by name in that tree. These calls share the
// index and the in-progress mark of each sorted parameter. The tree has to be complete before the
// first placement, since a name that is not found fails the sort.
void MONTESortedEquation::Free(void* equation) {
  delete static_cast<MONTESortedEquation*>(equation);
}

// Builds the order of the equation tree. CompareToSortedParameterName has to give the same order,
// because lookups descend the tree that this comparison arranged.
int MONTESortedEquation::CompareBySortedParameterName(void* a, void* b) {
  // The null tests decide alone: both null give 0, only a null gives 0 + 1 = 1, only b null gives
  // -1 + 0 = -1.
  if (!a || !b) return (a ? -1 : 0) + (b ? 1 : 0);
  return static_cast<MONTESortedEquation*>(a)->m_Parameter->GetName().Compare(
      static_cast<MONTESortedEquation*>(b)->m_Parameter->GetName());
}

int MONTESortedEquation::CompareToSortedParameterName(void* equation, void* name) {
  if (!equation || !name) return (equation ? -1 : 0) + (name ? 1 : 0);
  return static_cast<MONTESortedEquation*>(equation)->m_Parameter->GetName().Compare(
      *static_cast<UTString*>(name));
}

namespace {

// An equation on the placement stack with the references still to place.
struct Frame {
  MONTESortedEquation* equation;
  // Owned by the frame: deleted when the equation is placed, or after the loop of Place when the
  // sort fails.
  UTList* references;
  // Null once every reference has been handled, which is the moment the equation itself can be
  // placed.
  UTListCell* next;
};

}  // namespace

MONTEParametersSorting::MONTEParametersSorting()
    : m_Equations(MONTESortedEquation::CompareBySortedParameterName) {}

MONTEParametersSorting::~MONTEParametersSorting() {
  // Sorted parameters of unplaced equations are freed with them, the others with the list.
  UTList equations;
  m_Equations.CollectItems(equations);
  for (UTListCell* cell = equations.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    MONTESortedEquation* equation = static_cast<MONTESortedEquation*>(cell->GetItem());
    // Index 0 means that the parameter never reached m_Sorted, so nothing else would free it;
    // deleting a placed one here would free it twice.
    if (equation->GetSortedParameter()->GetIndex() == 0) {
      delete equation->GetSortedParameter();
    }
    delete equation;
  }
  m_Sorted.DeleteItems(MONTESortedParameter::Free);
}

int MONTEParametersSorting::SortParameters(UTAVLTree& parameters) {
  UTList list;
  parameters.CollectItems(list);
  for (UTListCell* cell = list.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSParameter* parameter = static_cast<GTSParameter*>(cell->GetItem());
    if (!parameter) return 1;
    m_Equations.InsertItem(new MONTESortedEquation(new MONTESortedParameter(parameter->GetName()),
                                                   parameter->GetExpression()));
  }
  UTList equations;
  m_Equations.CollectItems(equations);
  for (UTListCell* cell = equations.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    int result = Place(*static_cast<MONTESortedEquation*>(cell->GetItem()));
    if (result != 0) return result;
  }
  return 0;
}

int MONTEParametersSorting::CollectReferences(MONTESortedEquation& equation,
                                              UTList& references) {
  if (!equation.GetExpression()) return 0;
  std::vector<GTSExpression*> stack(1, equation.GetExpression());
  while (!stack.empty()) {
    GTSExpression* expression = stack.back();
    stack.pop_back();
    // A null operand makes the whole sort fail, whereas an equation without any expression simply
    // has no references.
    if (!expression) return 1;
    MONTESortedExpressionVisitor kind;
    expression->Accept(kind);
    if (kind.IsParameterReference()) {
      references.InsertItemLast(static_cast<GTSParameterReference*>(expression)->GetParameter());
    } else if (kind.IsOperator()) {
      UTList* arguments = static_cast<GTSOperator*>(expression)->GetArguments();
      if (!arguments) continue;
      // Pushed last to first so that the arguments come off the stack in order.
      for (UTListCell* cell = arguments->GetNthCell(-1); cell; cell = cell->GetPreviousCell()) {
        stack.push_back(static_cast<GTSExpression*>(cell->GetItem()));
      }
    }
  }
  return 0;
}

// Example: a reads b and c, b reads c. Placing a pushes a, b, then c; c has no references and is
// placed, then b, then a, whose reference to c is passed over because c already has index 1. The
// order is c, b, a.
int MONTEParametersSorting::Place(MONTESortedEquation& start) {
  if (start.GetSortedParameter()->GetIndex() != 0) return 0;
  std::vector<Frame> stack;
  int result = 0;
  auto push = [&](MONTESortedEquation& equation) {
    UTList* references = new UTList();
    // The frame is pushed even when this fails, so that the cleanup after the loop still frees the
    // list and clears the mark.
    result = CollectReferences(equation, *references);
    equation.GetSortedParameter()->SetInProgress(true);
    stack.push_back(Frame{&equation, references, references->GetNthCell(1)});
  };
  push(start);
  while (!stack.empty() && result == 0) {
    Frame& frame = stack.back();
    if (!frame.next) {
      MONTESortedParameter* parameter = frame.equation->GetSortedParameter();
      parameter->SetInProgress(false);
      parameter->IncrementIndex();
      m_Sorted.InsertItemLast(parameter);
      delete frame.references;
      stack.pop_back();
      continue;
    }
    GTSParameter* referenced = static_cast<GTSParameter*>(frame.next->GetItem());
    // Advanced before any push: push may reallocate the stack, after which the frame reference is
    // no longer valid.
    frame.next = frame.next->GetNextCell();
    UTString name = referenced ? referenced->GetName() : UTString();
    MONTESortedEquation* equation = static_cast<MONTESortedEquation*>(
        m_Equations.LookForItem(MONTESortedEquation::CompareToSortedParameterName, &name));
    if (!equation) {
      result = 1;
    } else if (equation->GetSortedParameter()->IsInProgress()) {
      if (MONTECMessenger* messenger = MONTECMessenger::Get()) {
        messenger->ReportErrorCyclicParameter(name);
      }
      result = 1;
    } else if (equation->GetSortedParameter()->GetIndex() == 0) {
      push(*equation);
    }
  }
  // After a failure, the equations still on the stack keep index 0 and stay out of m_Sorted; the
  // destructor frees their parameters.
  for (Frame& frame : stack) {
    frame.equation->GetSortedParameter()->SetInProgress(false);
    delete frame.references;
  }
  return result;
}
