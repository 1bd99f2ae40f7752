// Statements of transition actions and the list of the variables they assign.
#include "montec/MONTEActionPrinter.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gtscore/GTSInstructionManager.h"
#include "tests/montec/MONTETestSupport.h"

using namespace montectest;

namespace {

// Fixture around one data memory holding the state variables x, y and b and the flow variable f.
// The tests build instructions through the manager, print them with Print and compare text, result
// and assigned names. X, Y and B hold the generated names, so the expected texts never spell them
// out.
class ActionTest : public ::testing::Test {
protected:
  ActionTest() : elements(memory) {
    x = elements.Variable("x", 0, 2);
    y = elements.Variable("y", 0, 2);
    b = elements.Variable("b", 0, 1);
    f = elements.Variable("f", 1, 1);
    // The renamer is built once the four variables are in place, since their generated names are
    // read from it just below.
    renamer = std::make_unique<Renamer>(memory);
    X = Text((*renamer)->GetVariableName(*x));
    Y = Text((*renamer)->GetVariableName(*y));
    B = Text((*renamer)->GetVariableName(*b));
  }

  // The order of the arguments is the order of the statements. The list is not freed here: each
  // caller passes it straight on to the manager.
  UTList* Block(std::initializer_list<GTSInstruction*> instructions) {
    UTList* list = new UTList();
    for (GTSInstruction* instruction : instructions) list->InsertItemLast(instruction);
    return list;
  }

  // Returns the printed text and gives the printer's result through the pointer. Names are
  // appended to assigned, each followed by ";", so the caller must pass an empty string to get
  // this action's names alone.
  std::string Print(GTSInstruction* action, int* result, std::string* assigned = nullptr) {
    StringStreamWriter writer;
    // A new printer for each call, so names from an earlier action cannot show up in the list read
    // below.
    MONTEActionPrinter printer(memory);
    *result = printer.printInstruction(*action, writer);
    if (assigned) {
      // GetNthItem counts from 1, hence the inclusive upper bound.
      for (int i = 1; i <= printer.getAssignedVars()->GetItemNumber(); ++i) {
        assigned->append(Text(static_cast<UTString*>(printer.getAssignedVars()->GetNthItem(i))));
        assigned->append(";");
      }
    }
    return writer.text;
  }

  // Must stay declared before elements and renamer: both are built on this memory, and members are
  // constructed in the order of declaration and destroyed in reverse.
  MONTEDataMemory memory;
  Elements elements;
  std::unique_ptr<Renamer> renamer;
  GTSInstructionManager manager;
  GTSVariable *x, *y, *b, *f;
  std::string X, Y, B;
};

TEST_F(ActionTest, IncrementOfTheExample) {
  int result = -1;
  std::string assigned;
  GTSInstruction* action =
      manager.CreateAssignment(Ref(x), Op(GTSOperator::Add, {Ref(x), Int(1)}));
  // The target is written through one member and x is read through another, so the new value does
  // not overwrite the one being read.
  EXPECT_EQ(Print(action, &result, &assigned),
            "\t" + X + "->HJJJLEGR = ( " + X + "->JJ7M5WJJ  + 1 );\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(assigned, X + ";");
}

// {x := y; y := x}: both right-hand sides read the values before the firing.
TEST_F(ActionTest, SwapReadsTheStateBeforeTheFiring) {
  int result = -1;
  std::string assigned;
  GTSInstruction* swap = manager.CreateBlock(
      Block({manager.CreateAssignment(Ref(x), Ref(y)), manager.CreateAssignment(Ref(y), Ref(x))}));
  // With x = 1 and y = 2 the firing gives x = 2 and y = 1. If the second line read the member just
  // written by the first, y would stay 2.
  EXPECT_EQ(Print(swap, &result, &assigned),
            "\t" + X + "->HJJJLEGR = " + Y + "->JJ7M5WJJ ;\n\t" + Y + "->HJJJLEGR = " + X +
                "->JJ7M5WJJ ;\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(assigned, X + ";" + Y + ";");
}

TEST_F(ActionTest, BlocksSkipsFixpointsAndRepeats) {
  int result = -1;
  std::string assigned;
  GTSInstruction* action = manager.CreateBlock(
      Block({manager.CreateAssignment(Ref(x), Int(1)), manager.CreateSkip(),
             manager.CreateFixPoint(Block({manager.CreateAssignment(Ref(y), Int(5))})),
             manager.CreateAssignment(Ref(x), Int(2))}));
  // The skip and the fixpoint together leave just one empty line, and y is missing from the
  // assigned names. The two assignments of x are both kept, in the text and in the list.
  EXPECT_EQ(Print(action, &result, &assigned),
            "\t" + X + "->HJJJLEGR = 1;\n\n\t" + X + "->HJJJLEGR = 2;\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(assigned, X + ";" + X + ";");
}

TEST_F(ActionTest, ConditionalAssignmentAndNamedProcedure) {
  int result = -1;
  GTSInstruction* procedure = manager.CreateProcedureBlock(
      UTString("proc"), Block({manager.CreateConditionalAssignment(Ref(y), Ref(b), Ref(x))}));
  GTSInstruction* action = manager.CreateBlock(Block({procedure}));
  // Neither the block nor the procedure inside it adds text or indentation, and the name "proc" is
  // not printed. Only the condition moves its assignment one tab deeper.
  EXPECT_EQ(Print(action, &result), "\tif( " + B + "->JJ7M5WJJ  )\n\t{\n\t\t" + Y +
                                        "->HJJJLEGR = " + X + "->JJ7M5WJJ ;\n\t}\n");
  EXPECT_EQ(result, 0);
}

// A failure gives result 1 and one message, while the text written so far stays with a marker at
// the point of failure. A failing assignment under a condition still gets its closing brace, but a
// failing condition stops the text at once. In the last case nothing is printed for x, because the
// block ends at its first error.
TEST_F(ActionTest, FailuresLeaveTheirTextAndAreReported) {
  struct Case {
    char const* name;
    GTSInstruction* action;
    std::string text;
    std::string message;
  } const cases[] = {
      {"flow target", manager.CreateAssignment(Ref(f), Bool(true)), "::NOK::1::",
       "Error: an action assigns the flow variable \"f\".\n"},
      {"flow target of a conditional assignment",
       manager.CreateConditionalAssignment(Ref(f), Ref(b), Bool(true)),
       "\tif( " + B + "->JJ7M5WJJ  )\n\t{\n::NOK::3::\t}\n",
       "Error: an action assigns the flow variable \"f\".\n"},
      {"failing condition", manager.CreateConditionalAssignment(Ref(x), NamedOp("neg", {}), Int(1)),
       "\tif( ::NOK::23::neg::", "Error: unknown operator \"neg\".\n"},
      {"first error ends the block",
       manager.CreateBlock(Block({manager.CreateAssignment(Ref(f), Bool(true)),
                                  manager.CreateAssignment(Ref(x), Int(1))})),
       "::NOK::1::", "Error: an action assigns the flow variable \"f\".\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew before each Print, so the text compared below holds the messages of this case
    // alone.
    Messages messages;
    int result = -1;
    EXPECT_EQ(Print(c.action, &result), c.text);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(messages.Text(), c.message);
  }
}

}  // namespace
