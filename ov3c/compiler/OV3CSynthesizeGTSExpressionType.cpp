// OV3CSynthesizeGTSExpressionType: bottom-up typing of GTS expressions.
#include "ov3c/compiler/OV3CSynthesizeGTSExpressionType.h"

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSObserverReference.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "ov3c/frontend/UTMessenger.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

// Types an expression tree from the leaves up. The entry method passes the visitor to the root;
// operators visit their arguments before checking them, and leaves take the type of the variable,
// parameter, observer or constant they hold. Nodes communicate through their own type slots, which
// is why arguments must be visited first. A code other than 0, 3 or 5 stops the walk and is
// returned, leaving the types already written in place.
bool IsGood(int r) { return r == 0 || r == 3 || r == 5; }

// Expression type of a value type: bool, int, double and symbol have one, the others none.
int TypeOfValue(UTVariant::Type type) {
  switch (type) {
    case 1:
      return GTSExpression::TypeBoolean;
    case 2:
      return GTSExpression::TypeInteger;
    case 3:
      return GTSExpression::TypeReal;
    case 5:
      return GTSExpression::TypeSymbol;
    default:
      return GTSExpression::TypeNone;
  }
}

int SetTypeOfValue(GTSExpression& node, UTVariant::Type type) {
  int t = TypeOfValue(type);
  // A value type without an expression type is an error for a leaf, and the node's slot is left
  // untouched.
  if (t == GTSExpression::TypeNone) return 1;
  node.SetType(t);
  return 0;
}

}  // namespace

int OV3CSynthesizeGTSExpressionType::SynthesizeTypeOfGTSExpression(GTSExpression& expression) {
  return expression.Accept(static_cast<GTSExpressionVisitor&>(*this));
}

int OV3CSynthesizeGTSExpressionType::VisitOperator(GTSOperator& node) {
  int r = 0;
  UTList* arguments = node.GetArguments();
  if (arguments != nullptr) {
    for (UTListCell* cell = arguments->GetNthCell(1); cell != nullptr;
         cell = cell->GetNextCell()) {
      GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
      // Rejecting null arguments here lets the logical check further down read each argument's
      // type without testing it again.
      if (argument == nullptr) return 1;
      r = argument->Accept(static_cast<GTSExpressionVisitor&>(*this));
      if (!IsGood(r)) return r;
    }
  }
  UTString name = GTSOperator::OperatorNameToString(node.GetIdentifier());
  // These three operators require Boolean arguments and are the only ones whose own type is set
  // here; other operators keep the type slot they came with.
  if (name == "not" || name == "or" || name == "and") {
    if (arguments != nullptr)
      for (UTListCell* cell = arguments->GetNthCell(1); cell != nullptr;
           cell = cell->GetNextCell())
        if (static_cast<GTSExpression*>(cell->GetItem())->GetType() !=
            GTSExpression::TypeBoolean)
          return 1;
    node.SetType(GTSExpression::TypeBoolean);
  } else if (name == "ite") {
    // Only the first argument, the condition, is checked. The branches are not compared, and a
    // conditional without arguments gives 1.
    GTSExpression* condition =
        arguments == nullptr ? nullptr : static_cast<GTSExpression*>(arguments->GetFirstItem());
    if (condition == nullptr || condition->GetType() != GTSExpression::TypeBoolean) return 1;
  }
  // This is the code of the last argument visited, or 0 when there were none.
  return r;
}

int OV3CSynthesizeGTSExpressionType::VisitVariableReference(GTSVariableReference& node) {
  if (node.GetVariable() == nullptr) return 1;
  return SetTypeOfValue(node, node.GetVariable()->GetType());
}

int OV3CSynthesizeGTSExpressionType::VisitParameterReference(GTSParameterReference& node) {
  if (node.GetParameter() == nullptr) return 1;
  return SetTypeOfValue(node, node.GetParameter()->GetType());
}

int OV3CSynthesizeGTSExpressionType::VisitObserverReference(GTSObserverReference& node) {
  if (node.GetObserver() == nullptr) return 1;
  return SetTypeOfValue(node, node.GetObserver()->GetType());
}

// Event references are accepted with their type slot unchanged.
int OV3CSynthesizeGTSExpressionType::VisitEventReference(GTSEventReference&) { return 0; }

int OV3CSynthesizeGTSExpressionType::VisitConstant(GTSConstant& node) {
  return SetTypeOfValue(node, node.GetConstant().GetType());
}

void OV3CSynthesizeGTSExpressionType::InitializeMessagePatterns() {
  UTMessenger* registry = UTMessenger::Get();
  if (registry == nullptr) return;
  // The second number equals the count of "%1" placeholders in the text, so the two have to change
  // together.
  registry->NewMessagePattern(20001, 0, "Type mismatch.");
  registry->NewMessagePattern(20011, 1,
                              "Child expression of operator \"%1\" not of the expected type.");
  registry->NewMessagePattern(20012, 1, "Type mismatch in operands of \"%1\".");
  registry->NewMessagePattern(20021, 1, "Attribute \"%1\" not of the expected type.");
  registry->NewMessagePattern(20022, 1, "%1 not of the expected type.");
  registry->NewMessagePattern(21011, 1, "Possible type mismatch in operands of \"%1\".");
}

bool OV3CSynthesizeGTSExpressionType::IsTypeErrorCode(int code) {
  // The range spans the five error patterns registered above, from 20001 to 20022; the warning
  // 21011 lies outside it.
  return code >= 20001 && code <= 20022;
}

bool OV3CSynthesizeGTSExpressionType::IsTypeWarningCode(int code) { return code == 21011; }
