// Tests of the instruction manager: numbering, the shared skip, naming, deletion, conditions.
#include "gtscore/GTSInstructionManager.h"

#include <gtest/gtest.h>

#include "tests/gtscore/GTSTestSupport.h"

using namespace gtstest;

TEST(GTSInstructionManager, NumbersFromOneAndSharesTheSkip) {
  GTSInstructionManager manager;
  // The skip is created once and keeps index 0 without using up a number, so the block below still
  // gets 1 and the assignment 2, from a count that both kinds share.
  GTSInstruction* skip = manager.CreateSkip();
  EXPECT_EQ(skip, manager.CreateSkip());
  EXPECT_EQ(0u, skip->GetIndex());
  GTSInstruction* block = manager.CreateBlock(new UTList());
  EXPECT_EQ(1u, block->GetIndex());
  GTSVariable v("v", 1, 0, nullptr, false, "");
  GTSInstruction* assignment = manager.CreateAssignment(Ref(&v), new GTSConstant(UTVariant(true)));
  EXPECT_EQ(2u, assignment->GetIndex());
  EXPECT_TRUE(assignment->IsSimpleAssignment());
  EXPECT_EQ(1, manager.GetAssignments()->GetItemNumber());
  EXPECT_EQ(1, manager.GetBlocks()->GetItemNumber());
}

TEST(GTSInstructionManager, NamedSkipIsListedOnceAndFreedOnce) {
  GTSInstructionManager manager;
  GTSInstruction* a = manager.CreateProcedureSkip("a");
  GTSInstruction* b = manager.CreateProcedureSkip("b");
  // Both calls return the one shared skip. The second replaces the name "a" by "b" and leaves the
  // index at 2, while the list keeps a single entry; a second entry would lead to a second
  // release.
  EXPECT_EQ(a, b);
  EXPECT_STREQ("b", b->GetName().ToCString());
  EXPECT_EQ(2u, b->GetIndex());
  EXPECT_EQ(1, manager.GetNamedInstructions()->GetItemNumber());

  // A second manager takes the other route, where the skip exists first and is named afterwards.
  GTSInstructionManager other;
  GTSInstruction* skip = other.CreateSkip();
  other.NameInstruction(skip, "s");
  EXPECT_EQ(1, other.GetNamedInstructions()->GetItemNumber());
}

TEST(GTSInstructionManager, DeleteInstructionOnlyDeletesNamedOnesAndBlocks) {
  GTSInstructionManager manager;
  GTSVariable v("v", 1, 0, nullptr, false, "");
  GTSInstruction* plain = manager.CreateAssignment(Ref(&v), new GTSConstant(UTVariant(true)));
  GTSInstruction* named =
      manager.CreateProcedureAssignment("p", Ref(&v), new GTSConstant(UTVariant(true)));
  GTSInstruction* block = manager.CreateBlock(List({plain}));
  manager.DeleteInstruction(nullptr);
  // An unnamed assignment is passed over and stays listed, so the pointer that the block holds to
  // it remains good.
  manager.DeleteInstruction(plain);
  EXPECT_EQ(1, manager.GetAssignments()->GetItemNumber());
  UTList doomed;
  doomed.InsertItemLast(named);
  // The null entry sits between two real ones to show that it is skipped and does not end the run
  // before the block.
  doomed.InsertItemLast(nullptr);
  doomed.InsertItemLast(block);
  manager.DeleteInstructions(doomed);
  EXPECT_EQ(0, manager.GetNamedInstructions()->GetItemNumber());
  EXPECT_EQ(0, manager.GetBlocks()->GetItemNumber());
  // The instructions are gone but the list still has its three entries. They now dangle, so
  // nothing but the count may be read.
  EXPECT_EQ(3, doomed.GetItemNumber());
}

TEST(GTSInstructionManager, DeletingTheNamedSkipLetsANewOneBeMade) {
  GTSInstructionManager manager;
  GTSInstruction* skip = manager.CreateProcedureSkip("s");
  // The manager must also forget its shared skip here, or the next request would return the freed
  // one.
  manager.DeleteInstruction(skip);
  GTSInstruction* fresh = manager.CreateSkip();
  // The new address is not compared with the old one, because the allocator may hand out the same
  // storage again.
  ASSERT_NE(nullptr, fresh);
  EXPECT_TRUE(fresh->IsSkip());
  EXPECT_TRUE(fresh->GetName().IsEmpty());
}

TEST(GTSInstructionManager, MultiplyConditionByExpressionNestsConjunctions) {
  GTSInstructionManager manager;
  GTSVariable v("v", 2, 0, nullptr, false, "");
  GTSInstruction* assignment = manager.CreateAssignment(Ref(&v), new GTSConstant(UTVariant(1)));
  GTSExpression* e1 = new GTSConstant(UTVariant(1));
  GTSExpression* e2 = new GTSConstant(UTVariant(2));
  GTSExpression* e3 = new GTSConstant(UTVariant(3));
  // With no condition present, the expression itself becomes the condition, without a copy or a
  // conjunction around it.
  EXPECT_EQ(0, manager.MultiplyConditionByExpression(*e1, *assignment));
  EXPECT_TRUE(assignment->IsConditionalAssignment());
  EXPECT_EQ(e1, assignment->GetCondition());
  EXPECT_EQ(0, manager.MultiplyConditionByExpression(*e2, *assignment));
  EXPECT_EQ(0, manager.MultiplyConditionByExpression(*e3, *assignment));
  // Each further expression goes in front of the old condition, so the result is And(e3, And(e2,
  // e1)).
  GTSOperator* outer = static_cast<GTSOperator*>(assignment->GetCondition());
  EXPECT_EQ(GTSOperator::And, outer->GetIdentifier().ToInteger());
  EXPECT_FALSE(outer->IsBuiltin());
  EXPECT_EQ(e3, outer->GetArguments()->GetFirstItem());
  GTSOperator* inner = static_cast<GTSOperator*>(static_cast<GTSExpression*>(outer->GetArguments()->GetLastItem()));
  EXPECT_EQ(e2, inner->GetArguments()->GetFirstItem());
  EXPECT_EQ(e1, inner->GetArguments()->GetLastItem());

  GTSInstruction* block = manager.CreateBlock(new UTList());
  // This constant lives on the stack. The block refuses it with code 3 and must not keep it, since
  // the manager is destroyed later and would then reach a dead object.
  GTSConstant extra(UTVariant(true));
  EXPECT_EQ(3, manager.MultiplyConditionByExpression(extra, *block));
  EXPECT_EQ(nullptr, block->GetCondition());
}
