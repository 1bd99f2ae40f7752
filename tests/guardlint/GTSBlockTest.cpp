// Tests of guardlint's blocks, declarations, attributes, instructions and constants.
#include "guardlint/src/Models/GTSBlock.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guardlint/src/Models/GTSConstant.h"
#include "guardlint/src/Models/GTSEvent.h"
#include "guardlint/src/Models/GTSExpression.h"
#include "guardlint/src/Models/GTSInstruction.h"
#include "guardlint/src/Models/GTSVariable.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILCursor.h"

namespace guardlint {
namespace {

// Takes over the cursor: it is deleted after the walk, so callers pass a freshly made one and must
// not touch it again. The names are copied into strings, so the result stays valid after the block
// and its declarations are gone.
std::vector<std::string> Names(QUILCursor* cursor) {
  std::vector<std::string> names;
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    names.push_back(static_cast<GTSElement*>(cursor->GetItem())->GetName());
  }
  delete cursor;
  return names;
}

TEST(GTSBlock, DeclaringAgainFindsTheSameVariable) {
  GTSBlock block("B", "B", nullptr);
  GTSVariable* first = block.NewVariable("v");
  first->SetAttribute("init", GTSExpression::NewInteger(1));
  // Declaring "v" a second time hands back the existing object, so the count stays at 1 and the
  // init attribute set above is not lost to a fresh variable.
  GTSVariable* second = block.NewVariable("v");
  EXPECT_EQ(first, second);
  EXPECT_EQ(block.GetNumberOfDeclarations(), 1);
  EXPECT_EQ(second->GetParent(), &block);
  EXPECT_STREQ(second->GetPath(), "v");
  EXPECT_EQ(second->GetRootBlock(), &block);
  EXPECT_TRUE(second->IsFlow());
}

TEST(GTSBlock, CursorsWalkNamesWhileDeclarationsKeepTheirOrder) {
  GTSBlock block("B", "B", nullptr);
  // The names are declared out of alphabetical order, so the cursor on variables and the cursor on
  // declarations must give different sequences. If both followed insertion or both sorted, one of
  // the two expectations below would fail.
  for (const char* name : {"zeta", "Alpha", "beta"}) block.NewVariable(name);
  block.NewEvent("e");
  EXPECT_EQ(Names(block.NewCursorOnVariables()),
            (std::vector<std::string>{"Alpha", "beta", "zeta"}));
  EXPECT_EQ(Names(block.NewCursorOnDeclarations()),
            (std::vector<std::string>{"zeta", "Alpha", "beta", "e"}));
  EXPECT_EQ(block.LookForEvent("zeta"), nullptr);
  // Declaration positions start at 1: three variables come first, so the event sits at position 4.
  // The conversion to another kind answers null instead of a wrongly typed pointer.
  EXPECT_EQ(block.GetDeclaration(4)->ToEvent(), block.LookForEvent("e"));
  EXPECT_EQ(block.GetDeclaration(4)->ToVariable(), nullptr);
}

// Many names, enough to grow the look-up tables several times: each kind finds its own
// declaration of a name, absent and prefix names find nothing, the walks stay in name order.
TEST(GTSBlock, LookupsOfManyNamesStayWithinTheirKind) {
  GTSBlock block("B", "B", nullptr);
  std::vector<GTSVariable*> variables;
  for (int i = 0; i < 1000; ++i) {
    std::string name = "C" + std::to_string(i) + ".s";
    variables.push_back(block.NewVariable(name.c_str()));
    // Each even number gets an event with the same name as its variable, which makes 500 events
    // beside 1000 variables. Odd names exist as variables only, so a look-up that ignored the kind
    // would find something for them in the second loop.
    if (i % 2 == 0) block.NewEvent(name.c_str());
  }
  for (int i = 0; i < 1000; ++i) {
    std::string name = "C" + std::to_string(i) + ".s";
    SCOPED_TRACE(name);
    ASSERT_EQ(block.LookForVariable(name.c_str()), variables[i]);
    GTSEvent* event = block.LookForEvent(name.c_str());
    if (i % 2 == 0) {
      // This one is an ASSERT because the next lines read through the pointer; a null event must
      // end the test here.
      ASSERT_NE(event, nullptr);
      EXPECT_STREQ(event->GetName(), name.c_str());
      EXPECT_NE(static_cast<GTSElement*>(event), static_cast<GTSElement*>(variables[i]));
    } else {
      EXPECT_EQ(event, nullptr);
    }
  }
  // These names probe near misses: one number past the last, two prefixes of "C1.s", the empty
  // name, and "C1.s" with a trailing space. A look-up that compared only part of the text would
  // match one of them.
  for (const char* absent : {"C1000.s", "C1", "C1.", "", "C1.s "}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(block.LookForVariable(absent), nullptr);
    EXPECT_EQ(block.LookForParameter(absent), nullptr);
  }
  // After the tables have grown, declaring an existing name must still find the old variable. The
  // total therefore stays at 1000 variables + 500 events = 1500.
  EXPECT_EQ(block.NewVariable("C7.s"), variables[7]);
  EXPECT_EQ(block.GetNumberOfDeclarations(), 1500);
  std::vector<std::string> names = Names(block.NewCursorOnVariables());
  ASSERT_EQ(names.size(), 1000u);
  EXPECT_EQ(names.front(), "C0.s");
  // Order is by character, not by number: "C1.s" precedes "C10.s" because '.' sorts before '0',
  // and "C10.s" precedes "C2.s" because '1' sorts before '2'.
  EXPECT_EQ(names[1], "C1.s");
  EXPECT_EQ(names[2], "C10.s");
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST(GTSElement, SetAttributeReplacesAndResetOfAbsentNameDoesNothing) {
  // The balance is read before the inner scope opens and compared after it closes, so the block's
  // destructor has already run. Declaring the block outside the braces would count its live
  // objects as a leak.
  long before = QUILMemoryManager::GetAllocationBalance();
  {
    GTSBlock block("B", "B", nullptr);
    GTSVariable* variable = block.NewVariable("v");
    variable->SetAttribute("init", GTSExpression::NewInteger(1));
    // The pointer is kept to show that the variable stores this very expression and not a copy.
    // The variable owns it from the call on, so the test never deletes it.
    GTSExpression* replacement = GTSExpression::NewInteger(2);
    variable->SetAttribute("init", replacement);
    EXPECT_EQ(variable->GetNumberOfAttributes(), 1);
    EXPECT_EQ(variable->GetAttribute("init"), replacement);
    // "reset" was never set on this variable, so removing it must leave the count at 1 and "init"
    // in place.
    variable->ResetAttribute("reset");
    EXPECT_EQ(variable->GetNumberOfAttributes(), 1);
    variable->ResetAttribute("init");
    EXPECT_FALSE(variable->HasAttribute("init"));
  }
  // The replaced expression was deleted along the way.
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

// Name and path start as one shared text: renaming either leaves the other as it was, in either
// order, and every text is freed once.
TEST(GTSElement, NameAndPathChangeApart) {
  long before = QUILMemoryManager::GetAllocationBalance();
  {
    GTSBlock block("B", "B", nullptr);
    GTSVariable* renamed = block.NewVariable("v");
    GTSVariable* moved = block.NewVariable("w");
    // One variable changes its name first and the other its path first, so the split of the shared
    // text is tried from both sides. The second pair of calls below then changes the half that
    // still holds the original text.
    renamed->SetName("x");
    moved->SetPath("q");
    EXPECT_STREQ(renamed->GetName(), "x");
    EXPECT_STREQ(renamed->GetPath(), "v");
    EXPECT_STREQ(moved->GetName(), "w");
    EXPECT_STREQ(moved->GetPath(), "q");
    renamed->SetPath("p");
    moved->SetName("y");
    EXPECT_STREQ(renamed->GetName(), "x");
    EXPECT_STREQ(renamed->GetPath(), "p");
    EXPECT_STREQ(moved->GetName(), "y");
    EXPECT_STREQ(moved->GetPath(), "q");
    // Here name and path are given as two different texts at construction, so the path must not be
    // taken from the name.
    GTSElement apart(GTSElement::EVENT, "e", "B.e", nullptr);
    EXPECT_STREQ(apart.GetPath(), "B.e");
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(GTSInstruction, IfThenWithoutElseHasOneChild) {
  GTSInstruction* instruction = GTSInstruction::NewIfThen(
      GTSExpression::NewBoolean(true), GTSInstruction::NewSkip(), nullptr);
  // A null else branch is accepted and not counted, so the then branch is the only child. The
  // getter of the assignment value answers null because this is an if-then instruction.
  EXPECT_EQ(instruction->GetNumberOfChildren(), 1);
  EXPECT_NE(instruction->GetThenInstruction(), nullptr);
  EXPECT_EQ(instruction->GetElseInstruction(), nullptr);
  EXPECT_EQ(instruction->GetAssignmentValue(), nullptr);
  GTSInstruction::Delete(instruction);
  GTSInstruction* assignment = GTSInstruction::NewAssignment("v", GTSExpression::NewInteger(3));
  EXPECT_STREQ(assignment->GetAssignmentVariableName(), "v");
  EXPECT_EQ(assignment->GetIfThenCondition(), nullptr);
  // Setting the condition of an instruction that is not an if-then must leave it intact, so that
  // the delete below still works.
  assignment->SetIfThenCondition(nullptr);
  delete assignment;
}

TEST(GTSConstant, ConversionsAndUpdates) {
  GTSConstant integer(3);
  // The argument is the fallback for a constant that cannot be converted. An Integer converts to a
  // double, so 3.0 comes back and not -1.0.
  EXPECT_EQ(integer.ToDouble(-1.0), 3.0);
  GTSConstant real(2.5);
  // A real is not truncated: 2.5 gives the fallback -7, not 2.
  EXPECT_EQ(real.ToInt(-7), -7);
  // Update tells whether the constant changed. Giving 2.5 again answers false; giving true changes
  // both value and kind and answers true.
  EXPECT_FALSE(real.Update(2.5));
  EXPECT_TRUE(real.Update(true));
  EXPECT_TRUE(real.Is(true));
  // The copy is taken after the update, so it holds true and not 2.5. The table below relies on
  // this when it expects the text "true".
  GTSConstant copy(&real);
  EXPECT_TRUE(copy.Is(&real));
  GTSConstant nil;
  GTSConstant otherNil;
  EXPECT_TRUE(nil.Is(&otherNil));
  struct Case {
    GTSConstant* constant;
    const char* text;
  };
  GTSConstant half(0.5);
  const Case cases[] = {{&nil, "nil"}, {&integer, "3"}, {&copy, "true"}, {&half, "0.5"}};
  for (const Case& c : cases) {
    // ToString hands the text over to the caller, who must release it with QUILRawString::Delete
    // as done below.
    char* text = c.constant->ToString();
    EXPECT_STREQ(text, c.text);
    QUILRawString::Delete(text);
  }
}

}  // namespace
}  // namespace guardlint
