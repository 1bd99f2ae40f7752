// Tests of the stepper: guards, immediacy, firing codes, defaults, observers and the trace.
#include "gtsengine/GTSStepper.h"

#include <gtest/gtest.h>

#include "gtscore/GTSTransition.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSInterpretedMachine.h"
#include "gtsengine/GTSStepperErrorMessenger.h"
#include "tests/gtsengine/GTSEngineTestSupport.h"
#include "utility/UTArray.h"

using namespace enginetest;

// VerifyGuard gives a yes or no for any guard value and returns 0 throughout: nil, the Integer 1
// and false all count as not holding, without being errors. Nothing is converted, so 1 does not
// pass for true.
TEST(GTSStepper, OnlyTheBooleanTrueMakesAGuardHold) {
  VariableSet variables;
  GTSVariable* x = variables.Add("x", true);
  // Nothing sets x in this context, so the guard Ref(x) of the first case reads nil.
  GTSInterpretationContext context(1);
  struct Case {
    char const* name;
    GTSExpression* guard;
    bool holds;
  } cases[] = {{"nil", Ref(x), false},
               {"Integer 1", Const(UTVariant(1)), false},
               {"false", Const(UTVariant(false)), false},
               {"true", Const(UTVariant(true)), true}};
  GTSStepper stepper;
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from the opposite of the expected answer, so that a call that leaves the output
    // untouched fails. In the "nil" case, holds starts as true and has to come back false.
    bool holds = !c.holds;
    EXPECT_EQ(0, stepper.VerifyGuard(*c.guard, context, holds));
    EXPECT_EQ(c.holds, holds);
    delete c.guard;
  }
}

// Transition 0 moves from the timed list to the immediate one between two queries on the same
// machine. Immediacy therefore has to be worked out in the current state, not settled once when
// the machine is created.
TEST(GTSStepper, StateDependentDelayIsImmediateWhereItIsZero) {
  ModelPtr model(LoadModel("state_delay.xml"));
  ASSERT_TRUE(model);
  GTSInterpretedMachine* machine = nullptr;
  ASSERT_EQ(0, GTSInterpretedMachine::Create(model.get(), machine, false));
  ASSERT_EQ(0, machine->Initialize());
  UTList timed, immediate;
  ASSERT_EQ(0, machine->GetFireableTransitions(timed, immediate));
  EXPECT_EQ(std::vector<int>{0}, TakeIndices(timed));
  EXPECT_TRUE(TakeIndices(immediate).empty());
  ASSERT_EQ(0, machine->FireTransition(0));  // x becomes true: the delay is now 0
  ASSERT_EQ(0, machine->GetFireableTransitions(timed, immediate));
  EXPECT_TRUE(TakeIndices(timed).empty());
  EXPECT_EQ(std::vector<int>{0}, TakeIndices(immediate));
  EXPECT_TRUE(machine->IsImmediateTransition(0));
  delete machine;
}

TEST(GTSStepper, TraceOfAFiringAndTheSameCodesWithoutMessenger) {
  std::string traces[2];
  for (int withMessenger = 0; withMessenger < 2; ++withMessenger) {
    SCOPED_TRACE(withMessenger ? "with messenger" : "without messenger");
    StringWriter writer;
    // The messenger is reached through static functions and is given a writer local to this pass,
    // so TearDown has to run before the pass ends. It also keeps one pass from affecting the next.
    if (withMessenger) GTSStepperErrorMessenger::SetUp(&writer);
    ModelPtr model(LoadModel("two_components.xml"));
    ASSERT_TRUE(model);
    GTSInterpretedMachine* machine = nullptr;
    ASSERT_EQ(0, GTSInterpretedMachine::Create(model.get(), machine, false));
    EXPECT_EQ(0, machine->Initialize());
    // Drop what creation and initialization wrote. The check that the trace begins at position 0
    // with the firing depends on this.
    writer.text.clear();
    EXPECT_EQ(0, machine->FireTransition(0));
    EXPECT_EQ(3, machine->FireTransition(0));  // its guard no longer holds
    // Both passes assert the same codes, 0 and then 3; only the text kept here may differ.
    traces[withMessenger] = writer.text;
    delete machine;
    GTSStepperErrorMessenger::TearDown();
  }
  EXPECT_EQ("", traces[0]);
  std::string const& trace = traces[1];
  EXPECT_EQ(0u, trace.find("\nTrace:\n\nExecute Action:\n  failedA <- true   from ["));
  size_t assertion = trace.find("\nExecute Assertion:\n");
  ASSERT_NE(std::string::npos, assertion);
  // Searching from the assertion heading onwards proves that these updates belong to the assertion
  // and not to the action before it.
  EXPECT_NE(std::string::npos, trace.find("  outA <- false   from [", assertion));
  EXPECT_NE(std::string::npos, trace.find("  system <- true   from [", assertion));
  // The last newline is also the last character.
  EXPECT_EQ(trace.size() - 1, trace.rfind("\n"));
}

TEST(GTSStepper, ImpactRecordsWithoutTraceWriter) {
  StringWriter impact;
  // There is no trace writer here, only an impact writer, so the impact records must not depend on
  // a trace being written.
  GTSStepperErrorMessenger::SetUp(nullptr);
  GTSStepperErrorMessenger::Get()->SetImpactWriter(&impact);
  ModelPtr model(LoadModel("swap_action.xml"));
  ASSERT_TRUE(model);
  GTSInterpretedMachine* machine = nullptr;
  ASSERT_EQ(0, GTSInterpretedMachine::Create(model.get(), machine, false));
  ASSERT_EQ(0, machine->Initialize());
  impact.text.clear();
  EXPECT_EQ(0, machine->FireTransition(0));
  // Records follow each other as "name <- value;" with no line break. The order matters: both
  // swapped variables come first, then sum, whose 3 agrees with the new values 2 and 1.
  EXPECT_EQ("x <- 2;y <- 1;sum <- 3;", impact.text);
  delete machine;
  GTSStepperErrorMessenger::TearDown();
}

TEST(GTSStepper, InitAttributeWinsOverResetForDefaults) {
  VariableSet variables;
  UTVariant reset(9);
  GTSVariable* v = variables.Add("v", true, &reset);
  // v now has both a reset of 9 and an init of 4, and must default to 4. w has only the reset, so
  // it falls back to 9.
  v->GetAttributes()->InsertItem(new GTSAttribute(UTString("init"), Const(UTVariant(4))));
  GTSVariable* w = variables.Add("w", false, &reset);
  UTAVLTree* tree = variables.Tree();
  GTSInterpretationContext defaults(2);
  GTSStepper stepper;
  EXPECT_EQ(0, stepper.CalculateDefaultExecutionContext(*tree, defaults));
  UTVariant value;
  defaults.GetValue(v->GetId(), value);
  EXPECT_TRUE(value.Equals(4));
  defaults.GetValue(w->GetId(), value);
  EXPECT_TRUE(value.Equals(9));
  delete tree;
}

TEST(GTSStepper, ObserverWithoutExpressionStaysNil) {
  ModelPtr model(LoadModel("two_components.xml"));
  ASSERT_TRUE(model);
  GTSInterpretedMachine* machine = nullptr;
  ASSERT_EQ(0, GTSInterpretedMachine::Create(model.get(), machine, false));
  ASSERT_EQ(0, machine->Initialize());
  ASSERT_EQ(0, machine->FireTransition(0));
  ASSERT_EQ(0, machine->FireTransition(1));
  // Observers are calculated by an explicit call once the firings are done, and their values are
  // read after it.
  EXPECT_EQ(0, machine->CalculateObservers());
  int number = 0;
  machine->GetNumberOfObservers(number);
  ASSERT_EQ(2, number);
  for (int i = 0; i < number; ++i) {
    UTString name;
    ASSERT_EQ(0, machine->GetObserverName(i, name));
    UTVariant value;
    EXPECT_EQ(0, machine->GetValueOfObserver(i, value));
    // The name decides which value is expected, so the test does not depend on the order of the
    // observers. For the one that is not "down", nil comes with code 0: having no value is not an
    // error.
    if (name == UTString("down")) {
      EXPECT_TRUE(value.Equals(true));
    } else {
      EXPECT_TRUE(value.IsNil());
    }
  }
  delete machine;
}
