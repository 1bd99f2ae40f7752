// Tests of Orvane expressions, instructions and their factories: operator spellings, deep
// copies recorded once each, curve copies, marks and locations kept on copy and assignment,
// the kind-checked creations and the singletons' life.
#include "ov3c/frontend/OV3ExpressionFactory.h"

#include <gtest/gtest.h>

#include "ov3c/frontend/OV3CurvePoint.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "tests/ov3c/OV3CModelGeneratorTestSupport.h"
#include "utility/UTList.h"

using ov3cmodeltest::Show;

namespace {

// Both factories for the length of one test.
class Factories {
public:
  // Both singletons must exist before a test creates or copies a node, since an instruction copy
  // needs the expression factory for its operands.
  Factories() {
    OV3InstructionFactory::SetUp();
    OV3ExpressionFactory::SetUp();
  }
  // Expressions are freed while instructions still point to them, so freeing the instructions
  // afterwards must not follow those pointers.
  ~Factories() {
    OV3ExpressionFactory::TearDown();
    OV3InstructionFactory::TearDown();
  }
  OV3ExpressionFactory& E() { return *OV3ExpressionFactory::Get(); }
  OV3InstructionFactory& I() { return *OV3InstructionFactory::Get(); }
};

}  // namespace

TEST(OV3ExpressionFactory, OperatorSpellings) {
  struct Case {
    int op;
    const char* source;
    const char* gts;
  };
  // Source spellings are not unique: 10 and 12 both give "-", and only the GTS names minus and sub
  // tell the unary form from the binary one. The numbers 17 and 42 have no spelling and must give
  // empty strings in both forms.
  const Case cases[] = {{0, "not", "not"},     {3, "<", "lt"},   {8, "!=", "df"},
                        {9, "+", "plus"},      {10, "-", "minus"}, {11, "+", "add"},
                        {12, "-", "sub"},      {14, "/", "div"}, {15, "ifThenElse", "ite"},
                        {16, "builtin", "builtin"}, {17, "", ""},  {42, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // The table holds plain integers so that numbers without an operator can be passed too; the
    // cast brings them to the parameter's type.
    auto op = static_cast<OV3Expression::OV3OperatorName>(c.op);
    EXPECT_STREQ(c.source, OV3Expression::OperatorNameToString(op).ToCString());
    EXPECT_STREQ(c.gts, OV3Expression::OperatorNameToGTS(op).ToCString());
  }
}

TEST(OV3ExpressionFactory, DeepCopiesAreNewNodesRecordedOnce) {
  Factories f;
  OV3Expression* x = f.E().CreateExpression("m.ov", 1, OV3Expression::ELEMENT, "x");
  OV3Expression* one = f.E().CreateExpression("m.ov", 1, UTVariant(1));
  // The first argument of this list constructor is the number of items that follow, so it must
  // match them.
  OV3Expression* sum = f.E().CreateExpression("m.ov", 2, OV3Expression::ADD, new UTList(2, x, one));
  // All three marks are set on the source, so that the copy shows which ones survive: embedded is
  // carried over, template and resolved path are not.
  sum->SetIsEmbedded();
  sum->SetIsTemplate();
  sum->SetIsResolvedPath();
  OV3Expression* copy = f.E().CreateExpression(*sum);
  EXPECT_EQ("add(ref:x,int:1)", Show(copy));
  // Equal text would also come from a shared argument list; comparing the first arguments by
  // address shows that the copy has nodes of its own.
  EXPECT_NE(sum->GetElements()->GetFirstItem(), copy->GetElements()->GetFirstItem());
  EXPECT_TRUE(copy->GetIsEmbedded());
  EXPECT_FALSE(copy->GetIsTemplate());
  EXPECT_FALSE(copy->GetIsResolvedPath());
  EXPECT_EQ(2, copy->GetLineDeclaration());

  // Assignment changes the content only: location and marks stay the target's.
  OV3Expression* target = f.E().CreateExpression("other.ov", 9, OV3Expression::PARAMETER, "p");
  *target = *sum;
  // The target was a named parameter and is now an addition with two arguments, so assignment
  // replaces the kind and the operands together.
  EXPECT_EQ("add(ref:x,int:1)", Show(target));
  EXPECT_EQ(9, target->GetLineDeclaration());
  EXPECT_STREQ("other.ov", target->GetFileDeclaration().ToCString());
  EXPECT_FALSE(target->GetIsEmbedded());
  // TearDown frees sources and copies once each; the sanitizers check it.
}

TEST(OV3ExpressionFactory, CurveCopiesOwnTheirPoints) {
  Factories f;
  UTList* points = new UTList(2, new OV3CurvePoint("m.ov", 1, 0.0, 0.5),
                              new OV3CurvePoint("m.ov", 1, 1.0, 1.0));
  OV3Expression* curve = f.E().CreateExpression("m.ov", 1, points);
  OV3Expression* copy = f.E().CreateExpression(*curve);
  EXPECT_NE(curve->GetElements()->GetFirstItem(), copy->GetElements()->GetFirstItem());
  // The points are deleted through the copy only. Were they shared, printing the original curve
  // afterwards would read freed memory.
  copy->GetElements()->DeleteItems(OV3CurvePoint::Free);
  EXPECT_EQ("curve[0.0:0.5 1.0:1.0]", Show(curve));
}

TEST(OV3ExpressionFactory, KindCheckedCreationsRefuseOtherKinds) {
  Factories f;
  // This overload takes a kind and a name. A constant is made from a value instead, so the kind is
  // refused with null and no node is made.
  EXPECT_EQ(nullptr, f.E().CreateExpression("m.ov", 1, OV3Expression::CONSTANT, "n"));
  // This is the overload that the next test uses with ASSIGNMENT and two expressions. A
  // conditional is made from a condition and an instruction through another overload, so the kind
  // is refused here.
  EXPECT_EQ(nullptr, f.I().CreateInstruction("m.ov", 1, OV3Instruction::IF_THEN, nullptr, nullptr));
  EXPECT_EQ(nullptr, OV3ExpressionFactory::CopyExpression(nullptr));
  EXPECT_EQ(nullptr, OV3InstructionFactory::CopyInstruction(nullptr));
}

TEST(OV3ExpressionFactory, InstructionCopiesGoThroughTheFactories) {
  Factories f;
  OV3Expression* c = f.E().CreateExpression("m.ov", 1, OV3Expression::ELEMENT, "c");
  OV3Expression* x = f.E().CreateExpression("m.ov", 1, OV3Expression::ELEMENT, "x");
  OV3Instruction* assign =
      f.I().CreateInstruction("m.ov", 1, OV3Instruction::ASSIGNMENT, x, c);
  // The expression c is now both the condition and the assigned value. Such sharing is allowed
  // because the factory frees expressions, not the instructions that use them.
  OV3Instruction* guarded = f.I().CreateInstruction("m.ov", 1, c, assign);
  OV3Instruction* skip = f.I().CreateInstruction("m.ov", 1);
  OV3Instruction* block = f.I().CreateInstruction("m.ov", 1, new UTList(2, guarded, skip));
  OV3Instruction* copy = f.I().CreateInstruction(*block);
  EXPECT_EQ("{if(ref:c,ref:x:=ref:c);skip}", Show(copy));
  // The checks go down into the copied block: the nested conditional, its condition and its inner
  // assignment must all be new nodes, which the equal text alone would not show.
  OV3Instruction* copiedIf =
      static_cast<OV3Instruction*>(copy->GetBlockOfInstructions()->GetFirstItem());
  EXPECT_NE(guarded, copiedIf);
  EXPECT_NE(c, copiedIf->GetCondition());
  EXPECT_NE(assign, copiedIf->GetThenInstruction());
}

TEST(OV3ExpressionFactory, SingletonsLiveFromSetUpToTearDown) {
  // This expects that no earlier test has left a factory behind, which is why the other tests tie
  // SetUp and TearDown to a local object.
  EXPECT_EQ(nullptr, OV3ExpressionFactory::Get());
  EXPECT_EQ(0, OV3ExpressionFactory::SetUp());
  OV3ExpressionFactory* first = OV3ExpressionFactory::Get();
  OV3Expression* kept = first->CreateExpression("m.ov", 1, UTVariant(2.5));
  // A second SetUp reports success but keeps the existing instance, so nodes created before it,
  // such as kept, stay valid.
  EXPECT_EQ(0, OV3ExpressionFactory::SetUp());
  EXPECT_EQ(first, OV3ExpressionFactory::Get());
  EXPECT_EQ("real:2.5", Show(kept));
  OV3ExpressionFactory::TearDown();
  EXPECT_EQ(nullptr, OV3ExpressionFactory::Get());
  // Calling TearDown again when there is no factory must do nothing.
  OV3ExpressionFactory::TearDown();
  // Without a factory, copies give null, and a copied argument list keeps none of them.
  OV3Expression local("m.ov", 1, OV3Expression::ELEMENT, UTString("x"));
  EXPECT_EQ(nullptr, OV3ExpressionFactory::CopyExpression(&local));
  // The list holds the address of a local object, so the destructor of withArguments must not
  // delete its arguments.
  OV3Expression withArguments("m.ov", 1, OV3Expression::NOT, new UTList(1, &local));
  OV3Expression copy(withArguments);
  ASSERT_NE(nullptr, copy.GetElements());
  // The source has one argument. Its copy comes back null and is left out, so the new list exists
  // but holds 0 items and not one null item.
  EXPECT_EQ(0, copy.GetElements()->GetItemNumber());
}
