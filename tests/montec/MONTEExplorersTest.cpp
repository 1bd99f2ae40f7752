// The assertion functions each variable's change must re-run.
#include "montec/MONTEAssertionExplorer.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gtscore/GTSInstructionManager.h"
#include "montec/MONTEExpressionExplorer.h"
#include "tests/montec/MONTETestSupport.h"
#include "utility/UTFreePrimitiveType.h"

using namespace montectest;

namespace {

// Checks which assertion functions the explorers record for each variable, by comparing name lists
// with fixed text. The fixture declares four variables in one data memory; a test builds an
// instruction tree over them, passes it to an explorer and reads the result back through Cell.
class ExplorerTest : public ::testing::Test {
protected:
  ExplorerTest() : elements(memory) {
    // The second argument is 1 for a flow and 0 for a state variable, the third 1 for Boolean and
    // 2 for integer. Declaration order fixes the identifiers: b gets 1 and c gets 2.
    a = elements.Variable("a", 1, 2);
    b = elements.Variable("b", 0, 1);
    c = elements.Variable("c", 0, 2);
    d = elements.Variable("d", 1, 2);
    renamer = std::make_unique<Renamer>(memory);
  }

  UTList* Block(std::initializer_list<GTSInstruction*> instructions) {
    UTList* list = new UTList();
    for (GTSInstruction* instruction : instructions) list->InsertItemLast(instruction);
    return list;
  }

  // The names of a cell, ";"-separated.
  std::string Cell(MONTEAssertionExplorer& explorer, GTSVariable* variable) {
    UTList* names = static_cast<UTList*>(explorer.GetAssertionsByVar().GetCell(variable->GetId()));
    std::string text;
    // Lists count from 1, and a variable without a list gives the empty string.
    for (int i = 1; names && i <= names->GetItemNumber(); ++i) {
      text += Text(static_cast<UTString*>(names->GetNthItem(i))) + ";";
    }
    return text;
  }

  // Must stay ahead of elements, which is constructed from it.
  MONTEDataMemory memory;
  Elements elements;
  std::unique_ptr<Renamer> renamer;
  GTSInstructionManager manager;
  GTSVariable *a, *b, *c, *d;
};

// [a := b + c; if b then d := 1]
TEST_F(ExplorerTest, ExampleOfTheAssertion) {
  GTSInstruction* assertion = manager.CreateBlock(
      Block({manager.CreateAssignment(Ref(a), Op(GTSOperator::Add, {Ref(b), Ref(c)})),
             manager.CreateConditionalAssignment(Ref(d), Ref(b), Int(1))}));
  MONTEAssertionExplorer explorer(memory);
  EXPECT_EQ(explorer.ExploreAssertion(*assertion), 0);
  // b is an operand of the first function and the condition of the second, so both names are
  // recorded; a and d are only assigned and get none.
  EXPECT_EQ(Cell(explorer, b), "MQ70U81530;MQ70U81531;");
  EXPECT_EQ(Cell(explorer, c), "MQ70U81530;");
  EXPECT_EQ(Cell(explorer, a), "");
  EXPECT_EQ(Cell(explorer, d), "");
}

TEST_F(ExplorerTest, NamesStandOncePerVariable) {
  GTSInstruction* assertion = manager.CreateFixPoint(Block(
      {manager.CreateAssignment(Ref(a), Op(GTSOperator::Mul, {Ref(c), Ref(c)})),
       manager.CreateAssignment(Ref(a), Op(GTSOperator::Mul, {Ref(c), Ref(c)})), manager.CreateSkip(),
       manager.CreateConditionalAssignment(Ref(d), Ref(b), Ref(c))}));
  MONTEAssertionExplorer explorer(memory);
  EXPECT_EQ(explorer.ExploreAssertion(*assertion), 0);
  // Both assignments to a share the name ending in 30, and the skip takes no number, so the
  // conditional assignment gets 31.
  EXPECT_EQ(Cell(explorer, c), "MQ70U81530;MQ70U81531;");
  // The right-hand side's variables are recorded before the condition's.
  EXPECT_EQ(Cell(explorer, b), "MQ70U81531;");
}

TEST_F(ExplorerTest, SkipsOnlyAndMissingParts) {
  MONTEAssertionExplorer explorer(memory);
  GTSInstruction* skips = manager.CreateBlock(Block({manager.CreateSkip(), manager.CreateSkip()}));
  EXPECT_EQ(explorer.ExploreAssertion(*skips), 0);
  // A counter still at 0 shows that no name was requested for a skip.
  EXPECT_EQ((*renamer)->GetCounter(), 0);
  GTSInstruction broken(GTSInstruction::Block, nullptr);
  EXPECT_EQ(explorer.ExploreAssertion(broken), 1);
}

TEST_F(ExplorerTest, ExpressionExplorerListsReadsInOrder) {
  std::unique_ptr<GTSExpression> expression(
      Op(GTSOperator::Add, {Ref(c), Op(GTSOperator::Mul, {Ref(b), Ref(c)})}));
  UTList* identifiers = nullptr;
  EXPECT_EQ(MONTEExpressionExplorer().ExploreExpression(*expression, identifiers), 0);
  ASSERT_NE(identifiers, nullptr);
  std::string ids;
  for (int i = 1; i <= identifiers->GetItemNumber(); ++i) {
    ids += std::to_string(*static_cast<int*>(identifiers->GetNthItem(i)));
  }
  // Reads come left to right and repeats are kept: c, b, c gives 2, 1, 2.
  EXPECT_EQ(ids, "212");
  identifiers->DeleteWithItems(UTFreePrimitiveType::FreeInt);
  std::unique_ptr<GTSExpression> broken(Op(GTSOperator::And, {Ref(b), nullptr}));
  UTList* untouched = nullptr;
  EXPECT_EQ(MONTEExpressionExplorer().ExploreExpression(*broken, untouched), 1);
  // On failure the caller's pointer stays null, although b precedes the missing argument, so there
  // is no list to release.
  EXPECT_EQ(untouched, nullptr);
}

}  // namespace
