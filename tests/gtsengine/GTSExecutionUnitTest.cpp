// Tests of instruction execution: simultaneous assignments of actions, propagation of the
// assertion over nil values, fixpoints and their defaults, and model errors.
#include "gtsengine/GTSExecutionUnit.h"

#include <gtest/gtest.h>

#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSStepperErrorMessenger.h"
#include "tests/gtsengine/GTSEngineTestSupport.h"

using namespace enginetest;

namespace {

using O = GTSOperator;

// A messenger on a string for the time of one test.
class Messages {
public:
  // The member writer is built before this body runs and destroyed after the destructor's body, so
  // the messenger never holds a pointer to a dead writer.
  Messages() { GTSStepperErrorMessenger::SetUp(&writer); }
  ~Messages() { GTSStepperErrorMessenger::TearDown(); }
  StringWriter writer;
};

// The variable's id serves as its slot number, so the context must be filled in the order in which
// the variables were added. A value of another kind is recorded as a failure, but the test goes
// on.
int IntValue(GTSInterpretationContext& context, GTSVariable* variable) {
  UTVariant value;
  context.GetValue(variable->GetId(), value);
  EXPECT_TRUE(value.IsInt()) << value.ToString().ToCString();
  return value.ToInteger();
}

}  // namespace

TEST(GTSExecutionUnit, ActionAssignmentsReadTheStateBeforeTheFiring) {
  GTSInstructionManager manager;
  VariableSet variables;
  GTSVariable* x = variables.Add("x", true);
  GTSVariable* y = variables.Add("y", true);
  GTSInterpretationContext current(2);
  current.SetValue(0, UTVariant(1));
  current.SetValue(1, UTVariant(2));
  // With x = 1 and y = 2 the block must end with x = 2 and y = 1. If the second assignment read
  // the new x, both variables would end as 2.
  GTSInstruction* swap =
      manager.CreateBlock(ListOf({Assign(manager, x, Ref(y)), Assign(manager, y, Ref(x))}));
  GTSInterpretationContext* snapshot = nullptr;
  // Update takes the context to read and the context to write; the copy holds the values from
  // before the firing. The caller deletes it.
  ASSERT_EQ(0, current.Clone(snapshot));
  GTSExecutionUnit unit;
  EXPECT_EQ(0, unit.Update(*swap, *snapshot, current));
  EXPECT_EQ(2, IntValue(current, x));
  EXPECT_EQ(1, IntValue(current, y));
  delete snapshot;

  // A conditional assignment whose condition fails keeps the value before the firing.
  GTSInstruction* never = manager.CreateConditionalAssignment(
      new GTSVariableReference(*x), Const(UTVariant(false)), Const(UTVariant(99)));
  // A new copy is needed because the state before this firing is the swapped one, x = 2 and y = 1.
  ASSERT_EQ(0, current.Clone(snapshot));
  EXPECT_EQ(0, unit.Update(*never, *snapshot, current));
  // Neither the 99 of the refused assignment nor the 1 that x held at the start.
  EXPECT_EQ(2, IntValue(current, x));
  delete snapshot;
}

TEST(GTSExecutionUnit, BlockReadsOnlyWhatIsComputedBeforeAndFixpointIterates) {
  UTVariant zero(0);
  struct Case {
    char const* name;
    bool fixpoint;
    int a;
  } cases[] = {{"block: a stays pending and takes its default", false, -5},
               {"fixpoint: second pass computes a", true, 1}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    GTSInstructionManager manager;
    VariableSet variables;
    // No assignment gives -5, so finding it in a proves that the default was taken.
    UTVariant resetA(-5);
    GTSVariable* a = variables.Add("a", false, &resetA);
    GTSVariable* b = variables.Add("b", false, &zero);
    // The assignment to a is listed before the one that computes the b it reads. A single pass
    // finds b still nil and leaves a pending; a second pass finds b = 1 and computes a = 1.
    UTList* items = ListOf({Assign(manager, a, Ref(b)), Assign(manager, b, Const(UTVariant(1)))});
    // Only the chosen branch runs, so the list is handed to just one instruction.
    GTSInstruction* assertion = c.fixpoint ? manager.CreateFixPoint(items)
                                           : manager.CreateBlock(items);
    GTSInterpretationContext defaults(2);
    defaults.SetValue(0, resetA);
    defaults.SetValue(1, zero);
    GTSInterpretationContext current(2);
    // Values left from an earlier propagation. Neither may survive or be read: with the old b, a
    // would become 42 instead of -5 or 1.
    current.SetValue(0, UTVariant(42));
    current.SetValue(1, UTVariant(42));
    GTSExecutionUnit unit;
    EXPECT_EQ(0, unit.Propagate(*assertion, defaults, current));
    EXPECT_EQ(c.a, IntValue(current, a));
    EXPECT_EQ(1, IntValue(current, b));
  }
}

TEST(GTSExecutionUnit, FixpointWithoutStartTakesDefaultsAndChecksThem) {
  struct Case {
    char const* name;
    int defaultA;
    int defaultB;
    int code;
    bool message;
  } cases[] = {{"equal defaults are consistent", 3, 3, 0, false},
               {"different defaults are reported", 1, 2, 1, true}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Messages messages;
    GTSInstructionManager manager;
    VariableSet variables;
    UTVariant da(c.defaultA), db(c.defaultB);
    GTSVariable* a = variables.Add("a", false, &da);
    GTSVariable* b = variables.Add("b", false, &db);
    // Each variable waits for the other, so no pass computes anything and both take their
    // defaults. The assignments are then evaluated again as a check: with 3 and 3 they agree, with
    // 1 and 2 the variable a holds 1 and receives 2 from b.
    GTSInstruction* cycle =
        manager.CreateFixPoint(ListOf({Assign(manager, a, Ref(b)), Assign(manager, b, Ref(a))}));
    GTSInterpretationContext defaults(2);
    defaults.SetValue(0, da);
    defaults.SetValue(1, db);
    // No slot is set, so both variables start as nil.
    GTSInterpretationContext current(2);
    GTSExecutionUnit unit;
    EXPECT_EQ(c.code, unit.Propagate(*cycle, defaults, current));
    // The text carries the numbers of the second row; in the first row it must be absent, and the
    // check must report OK instead.
    std::string const error = "  Error in model: evaluated variable a = 1 receives a different "
                              "value 2.\n";
    EXPECT_EQ(c.message, messages.writer.text.find(error) != std::string::npos)
        << messages.writer.text;
    if (!c.message) {
      EXPECT_NE(std::string::npos, messages.writer.text.find("  Check reset values: \n    OK \n"));
    }
  }
}

TEST(GTSExecutionUnit, SecondDifferentValueForAVariableIsAModelError) {
  struct Case {
    char const* name;
    int second;
    int code;
  } cases[] = {{"equal values", 4, 0}, {"different values", 5, 1}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Messages messages;
    GTSInstructionManager manager;
    VariableSet variables;
    UTVariant zero(0);
    GTSVariable* f = variables.Add("f", false, &zero);
    // The listing order decides which value stays: f gets 4 first, and the second assignment is
    // only compared with it. A repeated 4 is accepted, a 5 gives code 1.
    GTSInstruction* assertion = manager.CreateFixPoint(
        ListOf({Assign(manager, f, Const(UTVariant(4))), Assign(manager, f, Const(UTVariant(c.second)))}));
    GTSInterpretationContext defaults(1);
    GTSInterpretationContext current(1);
    GTSExecutionUnit unit;
    EXPECT_EQ(c.code, unit.Propagate(*assertion, defaults, current));
    EXPECT_EQ(c.code == 1, messages.writer.text.find("receives a different value 5.") !=
                               std::string::npos);
    // Holds in both rows, since a conflict is reported without overwriting the value.
    EXPECT_EQ(4, IntValue(current, f));
  }
}

TEST(GTSExecutionUnit, BlockGoesOnAfterAConflictAndGivesTheLastCode) {
  Messages messages;
  GTSInstructionManager manager;
  VariableSet variables;
  GTSVariable* f = variables.Add("f", false);
  GTSVariable* g = variables.Add("g", false);
  GTSInstruction* block = manager.CreateBlock(ListOf(
      {Assign(manager, f, Const(UTVariant(2))), Assign(manager, g, Const(UTVariant(3)))}));
  GTSInterpretationContext current(2);
  current.SetValue(0, UTVariant(1));  // f is already computed with another value
  // The pending variables are those still to be computed. Only g is entered, so f counts as
  // evaluated and its assignment of 2 is compared with the 1 it holds.
  UTAVLTree pending(GTSTypedElement::CompareByName);
  pending.InsertItem(g);
  GTSExecutionUnit unit;
  // One context stands for all three context arguments. The conflict on f does not stop the block,
  // and the assignment to g that follows succeeds, so the block's code is 0 although a model error
  // was written.
  EXPECT_EQ(0, unit.ExecuteInstruction(*block, current, current, current, pending));
  EXPECT_NE(std::string::npos, messages.writer.text.find("evaluated variable f = 1"));
  EXPECT_EQ(3, IntValue(current, g));
  // Computing g took it out of the tree.
  EXPECT_TRUE(pending.IsEmpty());
}

TEST(GTSExecutionUnit, NestedCompositionsAreReported) {
  Messages messages;
  GTSInstructionManager manager;
  VariableSet variables;
  GTSVariable* f = variables.Add("f", false);
  // The same inner block is placed first in a block and then in a fixpoint, and each of the two
  // reports it with its own message.
  GTSInstruction* inner = manager.CreateBlock(ListOf({Assign(manager, f, Const(UTVariant(1)))}));
  GTSInterpretationContext current(1);
  UTAVLTree pending(GTSTypedElement::CompareByName);
  GTSExecutionUnit unit;
  GTSInstruction* outerBlock = manager.CreateBlock(ListOf({inner}));
  // The code is 0 even though the nesting was reported, so the message is the only sign of the
  // error here.
  EXPECT_EQ(0, unit.ExecuteInstruction(*outerBlock, current, current, current, pending));
  EXPECT_NE(std::string::npos,
            messages.writer.text.find("  Error in model: composition inside a composition "
                                      "detected.\n"));
  GTSInstruction* outerFix = manager.CreateFixPoint(ListOf({inner}));
  // The pass stops at the block; the fixpoint then falls back on the defaults.
  unit.ExecuteInstruction(*outerFix, current, current, current, pending);
  EXPECT_NE(std::string::npos,
            messages.writer.text.find("  Error in model: composition or fixpoint inside a "
                                      "fixpoint detected.\n"));
}

TEST(GTSExecutionUnit, SkipAssertionResetsNothing) {
  GTSInstructionManager manager;
  GTSInterpretationContext defaults(1);
  GTSInterpretationContext current(1);
  // Propagating an assignment drops the old values of its variables, as the 42s of an earlier test
  // show. A skip assigns nothing, so this 8 has to stay.
  current.SetValue(0, UTVariant(8));
  GTSExecutionUnit unit;
  EXPECT_EQ(0, unit.Propagate(*manager.CreateSkip(), defaults, current));
  UTVariant value;
  current.GetValue(0, value);
  EXPECT_TRUE(value.Equals(8));
}

TEST(GTSExecutionUnit, InitialStatementsGiveReadFlowVariablesTheirDefaults) {
  GTSInstructionManager manager;
  VariableSet variables;
  UTVariant seven(7), zero(0);
  GTSVariable* in = variables.Add("in", false, &seven);    // read, never assigned
  GTSVariable* out = variables.Add("out", false, &zero);
  GTSInstruction* initial = manager.CreateFixPoint(
      ListOf({Assign(manager, out, Op(O::Add, {Ref(in), Const(UTVariant(1))}))}));
  GTSInterpretationContext defaults(2);
  defaults.SetValue(0, seven);
  defaults.SetValue(1, zero);
  // Both slots start as nil, so the 7 found in the variable in can only come from the defaults.
  GTSInterpretationContext current(2);
  GTSExecutionUnit unit;
  // in holds its default before the run, so out is computed from it rather than left to its
  // default and then contradicted by the check.
  EXPECT_EQ(0, unit.ExecuteInitialStatements(*initial, defaults, current));
  EXPECT_EQ(7, IntValue(current, in));
  // 7 + 1, computed from in; the default of out itself would be 0.
  EXPECT_EQ(8, IntValue(current, out));
}
