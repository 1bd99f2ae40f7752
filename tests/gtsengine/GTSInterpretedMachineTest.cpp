// Tests of the untimed machine on fixtures: initial state, firing by transition index,
// history and going back, setting by hand, queries by name.
#include "gtsengine/GTSInterpretedMachine.h"

#include <gtest/gtest.h>

#include "gtsengine/GTSInterpretationContext.h"
#include "tests/gtsengine/GTSEngineTestSupport.h"

using namespace enginetest;

namespace {

// Loads a fixture, then creates and initializes a machine on it. When loading or creation fails,
// machine stays null, which is why each test asserts it before any use.
struct Machine {
  explicit Machine(char const* file, bool history = true) : model(LoadModel(file)) {
    EXPECT_TRUE(model) << file;
    if (!model) return;
    EXPECT_EQ(0, GTSInterpretedMachine::Create(model.get(), machine, history));
    if (machine) {
      EXPECT_EQ(0, machine->Initialize());
    }
  }
  // The body of the destructor runs before the members are destroyed, so the machine is deleted
  // while the model it was created on still exists.
  ~Machine() { delete machine; }
  // An unknown name shows as index -1 and not as an error code, so the lookup is left unchecked
  // here and the read that follows carries the check.
  UTVariant Value(char const* name) {
    int index = -1;
    machine->GetVariableIndex(UTString(name), index);
    UTVariant value;
    EXPECT_EQ(0, machine->GetValueOfVariable(index, value)) << name;
    return value;
  }
  std::vector<int> Enabled() {
    UTList list;
    EXPECT_EQ(0, machine->GetEnabledTransitions(list));
    return TakeIndices(list);
  }
  ModelPtr model;
  GTSInterpretedMachine* machine = nullptr;
};

}  // namespace

TEST(GTSInterpretedMachine, InitialStateAndFiringByIndex) {
  Machine m("two_components.xml");
  ASSERT_TRUE(m.machine);
  EXPECT_TRUE(m.Value("failedA").Equals(false));
  EXPECT_TRUE(m.Value("outA").Equals(true));
  EXPECT_TRUE(m.Value("system").Equals(true));
  // Indexes 0 and 1 are the two failures and 2 is the repair of A. Firing 0 disables it and
  // enables 2, which gives the list {1, 2} further down.
  EXPECT_EQ((std::vector<int>{0, 1}), m.Enabled());
  EXPECT_EQ(0, m.machine->FireTransition(0));
  EXPECT_TRUE(m.Value("outA").Equals(false));
  // One failed component leaves the system up; it goes down only after the second firing.
  EXPECT_TRUE(m.Value("system").Equals(true));
  EXPECT_EQ((std::vector<int>{1, 2}), m.Enabled());
  EXPECT_EQ(0, m.machine->FireTransition(1));
  EXPECT_TRUE(m.Value("system").Equals(false));
  UTString name;
  EXPECT_EQ(0, m.machine->GetTransitionEventName(2, name));
  EXPECT_EQ(UTString("repairA"), name);
  int index = -1;
  EXPECT_EQ(0, m.machine->GetTransitionByName(UTString("repairA"), index));
  EXPECT_EQ(2, index);
  // The two lookups report an unknown name differently: 3 for a transition, but 0 with index -1
  // for a variable.
  EXPECT_EQ(3, m.machine->GetTransitionByName(UTString("explode"), index));
  EXPECT_EQ(0, m.machine->GetVariableIndex(UTString("unknown"), index));
  EXPECT_EQ(-1, index);
}

TEST(GTSInterpretedMachine, HistoryRecordsEveryAttemptAndBacktrackRestores) {
  Machine m("two_components.xml");
  ASSERT_TRUE(m.machine);
  EXPECT_EQ(0, m.machine->Backtrack());  // empty history: nothing changes
  // No transition has index 7, so nothing is recorded. A transition that exists but whose guard is
  // false also gives 3, yet adds a point, as the firing of 2 below shows.
  EXPECT_EQ(3, m.machine->FireTransition(7));
  EXPECT_EQ(0, m.machine->GetHistoryLength());
  GTSExecutionContext* before = nullptr;
  ASSERT_EQ(0, m.machine->CopyExecutionContext(before));
  EXPECT_EQ(3, m.machine->FireTransition(2));  // guard does not hold, still recorded
  EXPECT_EQ(1, m.machine->GetHistoryLength());
  EXPECT_EQ(0, m.machine->FireTransition(0));
  // The first step back undoes the firing of 0, the second removes the point of the refused
  // attempt. The state must then equal the copy taken before both.
  EXPECT_EQ(0, m.machine->Backtrack());
  EXPECT_EQ(1, m.machine->GetHistoryLength());
  EXPECT_EQ(0, m.machine->Backtrack());
  GTSExecutionContext* after = nullptr;
  ASSERT_EQ(0, m.machine->CopyExecutionContext(after));
  EXPECT_EQ(0, before->Compare(*after, false));
  delete before;
  delete after;

  Machine plain("two_components.xml", false);
  ASSERT_TRUE(plain.machine);
  // Without a history a step back is refused with 3, whereas an empty history gives 0.
  EXPECT_EQ(3, plain.machine->Backtrack());
}

TEST(GTSInterpretedMachine, ActionIsASimultaneousAssignment) {
  Machine m("swap_action.xml");
  ASSERT_TRUE(m.machine);
  EXPECT_TRUE(m.Value("sum").Equals(3));
  // Both right-hand sides must be read before either variable is written. Done one after the
  // other, x := y and then y := x would leave both variables with the same value.
  EXPECT_EQ(0, m.machine->FireTransition(0));
  EXPECT_TRUE(m.Value("x").Equals(2));
  EXPECT_TRUE(m.Value("y").Equals(1));
  EXPECT_EQ(0, m.machine->FireTransition(1));  // its condition is false: x keeps its value
  EXPECT_TRUE(m.Value("x").Equals(2));
}

TEST(GTSInterpretedMachine, ModelWithoutAssertionRunsActionThenInitialInstruction) {
  Machine m("initialization_only.xml");
  ASSERT_TRUE(m.machine);
  EXPECT_TRUE(m.Value("twice").Equals(0));
  EXPECT_EQ(0, m.machine->FireTransition(0));
  EXPECT_TRUE(m.Value("n").Equals(1));
  EXPECT_TRUE(m.Value("twice").Equals(2));
  EXPECT_EQ(0, m.machine->FireTransition(0));
  EXPECT_EQ(0, m.machine->FireTransition(0));
  // Three firings have brought twice to 6; the fourth is refused and must leave it there.
  EXPECT_EQ(3, m.machine->FireTransition(0));
  EXPECT_TRUE(m.Value("twice").Equals(6));
}

TEST(GTSInterpretedMachine, SettingAVariableRerunsTheAssertion) {
  Machine m("two_components.xml");
  ASSERT_TRUE(m.machine);
  // The observers are computed once before the changes, so the false read later is this older
  // result and not an unset value.
  ASSERT_EQ(0, m.machine->CalculateObservers());
  int a = -1, b = -1;
  m.machine->GetVariableIndex(UTString("failedA"), a);
  m.machine->GetVariableIndex(UTString("failedB"), b);
  EXPECT_EQ(0, m.machine->SetValueOfVariable(a, UTVariant(true)));
  EXPECT_EQ(0, m.machine->SetValueOfVariable(b, UTVariant(true)));
  EXPECT_TRUE(m.Value("outA").Equals(false));
  EXPECT_TRUE(m.Value("system").Equals(false));
  UTVariant down;
  m.machine->GetValueOfObserver(0, down);
  EXPECT_TRUE(down.Equals(false));  // observers follow only when asked
  ASSERT_EQ(0, m.machine->CalculateObservers());
  m.machine->GetValueOfObserver(0, down);
  EXPECT_TRUE(down.Equals(true));
  // Each setting by hand adds its own history point. One step back therefore undoes only failedB,
  // and the system is up again with A still failed.
  EXPECT_EQ(2, m.machine->GetHistoryLength());
  m.machine->Backtrack();
  EXPECT_TRUE(m.Value("system").Equals(true));
}

TEST(GTSInterpretedMachine, ForgettingTheOldestPointKeepsTheNewerOnes) {
  Machine m("two_components.xml");
  ASSERT_TRUE(m.machine);
  EXPECT_EQ(3, m.machine->ForgetOldestHistoryPoint());  // nothing to forget
  ASSERT_EQ(0, m.machine->FireTransition(0));  // failedA
  ASSERT_EQ(0, m.machine->FireTransition(1));  // failedB
  EXPECT_EQ(2, m.machine->GetHistoryLength());
  // Two points are stored, one before each firing. Dropping the older one must not change the
  // current state or the newer point.
  EXPECT_EQ(0, m.machine->ForgetOldestHistoryPoint());
  EXPECT_EQ(1, m.machine->GetHistoryLength());
  // The point left is the one before failB: going back restores failedA true, failedB false.
  EXPECT_EQ(0, m.machine->Backtrack());
  EXPECT_TRUE(m.Value("failedA").Equals(true));
  EXPECT_TRUE(m.Value("failedB").Equals(false));
  EXPECT_EQ(0, m.machine->GetHistoryLength());

  // The state here is A failed and B working. Failing B and then repairing A gives the opposite,
  // which the last two checks expect to find.
  ASSERT_EQ(0, m.machine->FireTransition(1));
  ASSERT_EQ(0, m.machine->FireTransition(2));
  // Clearing drops the points but not the state they led to.
  m.machine->ClearHistory();
  EXPECT_EQ(0, m.machine->GetHistoryLength());
  EXPECT_EQ(0, m.machine->Backtrack());  // nothing left: the state stays
  EXPECT_TRUE(m.Value("failedA").Equals(false));
  EXPECT_TRUE(m.Value("failedB").Equals(true));
}
