// Tests of the GTS expression type checker: bottom-up typing and message contexts.
#include "ov3c/compiler/OV3CTypeChecker.h"

#include <string>

#include <gtest/gtest.h>

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "ov3c/compiler/OV3CSynthesizeGTSExpressionType.h"
#include "ov3c/frontend/UTMessage.h"
#include "ov3c/frontend/UTMessagePattern.h"
#include "ov3c/frontend/UTMessenger.h"
#include "utility/UTList.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

// Pass null as b for a unary operator; the list then holds one argument. The tests delete only the
// outermost operator, which takes its arguments with it, so an expression must not be put in two
// trees.
GTSOperator* Op(GTSOperator::Identifier id, GTSExpression* a, GTSExpression* b) {
  UTList* arguments = new UTList();
  arguments->InsertItemLast(a);
  if (b != nullptr) arguments->InsertItemLast(b);
  return new GTSOperator(UTVariant(static_cast<int>(id)), arguments, false);
}

// The references in the tests are built from these members. Declare the struct before the
// expressions and delete the trees while it is still in scope.
struct Variables {
  GTSVariable a{"a", 1, 1, nullptr, false, ""};
  GTSVariable b{"b", 1, 2, nullptr, false, ""};
  GTSVariable c{"c", 1, 3, nullptr, false, ""};
  GTSVariable i{"i", 2, 4, nullptr, false, ""};
};

}  // namespace

TEST(OV3CSynthesizeGTSExpressionType, LogicalOperatorsOfBooleansAreBoolean) {
  Variables v;
  GTSOperator* inner = Op(GTSOperator::Or, new GTSVariableReference(v.b),
                          new GTSVariableReference(v.c));
  GTSOperator* outer = Op(GTSOperator::And, new GTSVariableReference(v.a), inner);
  OV3CSynthesizeGTSExpressionType visitor;
  // Only the outer operator is passed in. The inner one gets its type on the way, because and(a,
  // or(b, c)) can be typed only once its operands are.
  EXPECT_EQ(0, visitor.SynthesizeTypeOfGTSExpression(*outer));
  EXPECT_EQ(GTSExpression::TypeBoolean, inner->GetType());
  EXPECT_EQ(GTSExpression::TypeBoolean, outer->GetType());
  delete outer;
}

TEST(OV3CSynthesizeGTSExpressionType, MismatchesAndUntypedOperators) {
  Variables v;
  OV3CSynthesizeGTSExpressionType visitor;

  GTSVariableReference* x = new GTSVariableReference(v.a);
  GTSConstant* one = new GTSConstant(UTVariant(1));
  // The operands are a Boolean and an integer. The error is counted once, both operands keep the
  // types found for them, and only the operator is left without one.
  GTSOperator* mixed = Op(GTSOperator::And, x, one);
  EXPECT_EQ(1, visitor.SynthesizeTypeOfGTSExpression(*mixed));
  EXPECT_EQ(GTSExpression::TypeBoolean, x->GetType());
  EXPECT_EQ(GTSExpression::TypeInteger, one->GetType());
  EXPECT_EQ(GTSExpression::TypeNone, mixed->GetType());
  delete mixed;

  GTSOperator* sum = Op(GTSOperator::Add, new GTSVariableReference(v.i),
                        new GTSConstant(UTVariant(1)));
  // The sum gives no error and yet gets no type, so TypeNone on an operator does not by itself
  // mean that the check failed; the returned count has to be read too.
  EXPECT_EQ(0, visitor.SynthesizeTypeOfGTSExpression(*sum));
  EXPECT_EQ(GTSExpression::TypeNone, sum->GetType());
  delete sum;

  // A string constant stops every enclosing operator before its own rule.
  GTSOperator* text = Op(GTSOperator::Not, new GTSConstant(UTVariant(UTString("s"))), nullptr);
  GTSOperator* around = Op(GTSOperator::Or, new GTSVariableReference(v.a), text);
  // Two operators enclose the constant, but the count is 1: the failure passes up through the
  // disjunction without being counted again.
  EXPECT_EQ(1, visitor.SynthesizeTypeOfGTSExpression(*around));
  EXPECT_EQ(GTSExpression::TypeNone, text->GetType());
  delete around;

  // Op takes at most two arguments, so the conditional starts with an empty list and gets its
  // three operands one by one.
  GTSOperator* ite = new GTSOperator(UTVariant(static_cast<int>(GTSOperator::Ite)),
                                     new UTList(), false);
  // The condition is an integer while both branches are Boolean and agree with each other, so the
  // single expected error comes from the condition.
  ite->GetArguments()->InsertItemLast(new GTSConstant(UTVariant(2)));
  ite->GetArguments()->InsertItemLast(new GTSConstant(UTVariant(true)));
  ite->GetArguments()->InsertItemLast(new GTSConstant(UTVariant(false)));
  EXPECT_EQ(1, visitor.SynthesizeTypeOfGTSExpression(*ite));
  delete ite;
}

TEST(OV3CTypeChecker, CheckModelEndsInTheGlobalAssertion) {
  // A null model is accepted: the run then finds no errors but still passes through its contexts.
  OV3CTypeChecker checker(nullptr);
  EXPECT_EQ(OV3CTypeChecker::NO_CONTEXT, checker.GetContext());
  EXPECT_EQ(0, checker.CheckModel());
  // The context is not put back to NO_CONTEXT after the run; it stays at the last stage, whereas
  // the declaration kind does end as none.
  EXPECT_EQ(OV3CTypeChecker::GLOBAL_ASSERTION, checker.GetContext());
  EXPECT_EQ(OV3CTypeChecker::KIND_NONE, checker.GetDeclarationKind());
}

TEST(OV3CTypeChecker, MessageContextPrecedesTheText) {
  UTMessenger::SetUp();
  // The patterns are put in the messenger's registry, so this call must come after SetUp and
  // before any lookup or message made from a pattern.
  OV3CTypeChecker::InitializeMessagePatterns();
  UTMessenger* registry = UTMessenger::Get();
  ASSERT_NE(nullptr, registry->LookForMessagePattern(20012));
  EXPECT_STREQ("Type mismatch in operands of \"%1\".",
               registry->LookForMessagePattern(20012)->GetText());
  // Codes are told apart by number: 20022 counts as an error, while 21011 is a warning and must
  // not be taken for an error as well.
  EXPECT_TRUE(OV3CTypeChecker::IsTypeErrorCode(20022));
  EXPECT_FALSE(OV3CTypeChecker::IsTypeErrorCode(21011));
  EXPECT_TRUE(OV3CTypeChecker::IsTypeWarningCode(21011));

  OV3CTypeChecker checker(nullptr);
  // The call is made for its side effect: it leaves the checker in the context of variable
  // declarations, from which SetMessageContext builds the lines before the text. Without a model
  // the block name comes out empty, hence "In block :".
  checker.CheckVariables();
  UTMessage* message = registry->NewMessageFromPattern(20001, nullptr);
  ASSERT_NE(nullptr, message);
  checker.SetMessageContext(*message, UTString("v"));
  EXPECT_STREQ("In block :\nIn declaration of variable v:\nType mismatch.", message->GetText());

  // The same checker moves on to another context. The second message must show the transition
  // lines only, with nothing left from the variable declaration.
  checker.CheckTransitions();
  UTMessage* other = registry->NewMessageFromPattern(20022, "Guard");
  checker.SetMessageContext(*other, UTString("t"));
  EXPECT_STREQ("In block :\nIn transition:\nt: ...\nGuard not of the expected type.",
               other->GetText());
  UTMessenger::TearDown();
}
