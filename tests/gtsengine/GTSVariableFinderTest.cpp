// Tests of the variable finders: assigned variables to any depth and under a context, read
// variables with and without state variables.
#include "gtsengine/GTSAssignedVariableFinder.h"

#include <gtest/gtest.h>

#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtsengine/GTSExpressionVariableFinder.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSUsedVariableFinder.h"
#include "tests/gtsengine/GTSEngineTestSupport.h"

using namespace enginetest;

// The finder has to go through a fix point and a block to reach the two assignments. Both write x,
// yet x is found once, as the result is a set compared by name.
TEST(GTSAssignedVariableFinder, NestedListsRepeatsAndConditions) {
  GTSInstructionManager manager;
  VariableSet variables;
  GTSVariable* x = variables.Add("x", false);
  GTSVariable* c = variables.Add("c", true);
  GTSInstruction* nested = manager.CreateFixPoint(ListOf({manager.CreateBlock(ListOf(
      {Assign(manager, x, Const(UTVariant(1))), Assign(manager, x, Const(UTVariant(2)))}))}));
  UTAVLTree found(GTSTypedElement::CompareByName);
  GTSAssignedVariableFinder finder;
  EXPECT_EQ(0, finder.FindAssignedVariables(*nested, found, nullptr));
  EXPECT_EQ(1, found.GetItemNumber());
  EXPECT_TRUE(found.Contains(x));

  GTSInstruction* conditional = manager.CreateConditionalAssignment(
      new GTSVariableReference(*x), Ref(c), Const(UTVariant(1)));
  GTSInterpretationContext context(2);
  struct Case {
    char const* name;
    UTVariant condition;
    bool withContext;
    bool found;
  } cases[] = {{"nil condition", UTVariant(), true, false},
               {"false condition", UTVariant(false), true, false},
               {"true condition", UTVariant(true), true, true},
               {"no context", UTVariant(), false, true}};
  for (Case const& k : cases) {
    SCOPED_TRACE(k.name);
    // The first and last rows both set c to nil, so only the context passed makes them differ.
    // With a context, the assignment counts only if its condition is true; without one the
    // condition cannot be evaluated, and the assignment counts as possible.
    context.SetValue(c->GetId(), k.condition);
    UTAVLTree result(GTSTypedElement::CompareByName);
    EXPECT_EQ(0, finder.FindAssignedVariables(*conditional, result,
                                              k.withContext ? &context : nullptr));
    EXPECT_EQ(k.found, result.Contains(x));
  }
}

TEST(GTSUsedVariableFinder, FlowOnlyLeavesStateVariablesOut) {
  GTSInstructionManager manager;
  VariableSet variables;
  GTSVariable* x = variables.Add("x", false);
  GTSVariable* y = variables.Add("y", false);
  GTSVariable* s = variables.Add("s", true);
  GTSVariable* hidden = variables.Add("hidden", false);
  // The expression of the parameter reads hidden. Neither search follows the reference into it, so
  // hidden must not be found.
  GTSParameter parameter(UTString("p"), Ref(hidden));
  GTSInstruction* assignment = Assign(
      manager, x, Op(GTSOperator::Add, {Ref(y), Ref(s), new GTSParameterReference(parameter)}));
  GTSUsedVariableFinder finder;
  UTAVLTree flow(GTSTypedElement::CompareByName);
  // The flow search leaves out state variables: of y, s and p on the right-hand side, only y
  // remains.
  EXPECT_EQ(0, finder.FindUsedResetVariables(*assignment, flow));
  EXPECT_EQ(1, flow.GetItemNumber());
  EXPECT_TRUE(flow.Contains(y));
  UTAVLTree all(GTSTypedElement::CompareByName);
  // The full search adds the state variable s, which makes two. x is only written, so it is not
  // among the variables read.
  EXPECT_EQ(0, finder.Find(*assignment, all));
  EXPECT_EQ(2, all.GetItemNumber());
  EXPECT_TRUE(all.Contains(s));
  EXPECT_FALSE(all.Contains(x));
  EXPECT_FALSE(all.Contains(hidden));

  GTSOperator bare(UTVariant(static_cast<int>(GTSOperator::Add)), nullptr, true);
  GTSExpressionVariableFinder expressions;
  UTAVLTree none(GTSTypedElement::CompareByName);
  // An operator whose argument list is null makes the search return 1 instead of passing as an
  // expression that reads nothing.
  EXPECT_EQ(1, expressions.Find(bare, none));
}
