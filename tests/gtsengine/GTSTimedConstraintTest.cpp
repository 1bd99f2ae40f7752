// Tests of delay intervals, timed constraint systems and the timed-constraint machine: which
// enabled transitions can fire first given Dirac and exponential delays, and going back.
#include "gtsengine/GTSTimedConstraintInterpretedMachine.h"

#include <gtest/gtest.h>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtscore/GTSTransition.h"
#include "gtsengine/GTSDistributionIntervalCalculator.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSInterval.h"
#include "gtsengine/GTSTimedConstraint.h"
#include "gtsengine/GTSTimedConstraintContext.h"
#include "gtsengine/GTSTimedConstraintGenerator.h"
#include "gtsengine/GTSTimedConstraintSolver.h"
#include "gtsengine/GTSTimedConstraintSystem.h"
#include "gtsengine/GTSTimedVariable.h"
#include "tests/gtsengine/GTSEngineTestSupport.h"
#include "utility/UTArray.h"
#include "utility/UTPair.h"

using namespace enginetest;

namespace {

// Loads a model, builds a timed-constraint machine on it and initializes it, and owns both. Fatal
// assertions cannot be used in a constructor, so a failure is only recorded and may leave machine
// null; that is why each test begins by asserting m.machine.
struct Timed {
  explicit Timed(char const* file, bool history = true, bool noHistoryForImmediate = false)
      : model(LoadModel(file)) {
    EXPECT_TRUE(model) << file;
    if (!model) return;
    GTSAbstractInterpretedMachine* made = nullptr;
    EXPECT_EQ(0, GTSTimedConstraintInterpretedMachine::Create(model.get(), made, history,
                                                              noHistoryForImmediate));
    // Create hands back the abstract type, while the tests need the functions of the timed
    // machine. A null pointer stays null through the cast.
    machine = static_cast<GTSTimedConstraintInterpretedMachine*>(made);
    if (machine) {
      EXPECT_EQ(0, machine->Initialize());
    }
  }
  // The body of a destructor runs before the members are destroyed, so the machine goes while the
  // model it was created from still exists.
  ~Timed() { delete machine; }
  // Gives the offered transitions as indices in list order. Comparisons with this result therefore
  // check the order as well as the content.
  std::vector<int> Offered() {
    UTList list;
    EXPECT_EQ(0, machine->GetEnabledTransitions(list));
    return TakeIndices(list);
  }
  ModelPtr model;
  GTSTimedConstraintInterpretedMachine* machine = nullptr;
};

}  // namespace

TEST(GTSInterval, DelayDistributionsGiveTheirIntervals) {
  VariableSet variables;
  GTSVariable* x = variables.Add("x", true);
  GTSInterpretationContext context(1);
  // Builds a distribution by name, with its arguments as constant expressions in a new list handed
  // to the distribution.
  auto Dist = [](char const* name, std::vector<double> arguments) {
    UTList* list = new UTList();
    for (double a : arguments) list->InsertItemLast(Const(UTVariant(a)));
    return new GTSStandardDistribution(UTString(name), list);
  };
  struct Case {
    char const* name;
    GTSDistribution* delay;
    double start, end;
    bool startInfinite, endInfinite, singleton, positive, startIncluded;
  } cases[] = {
      {"Dirac(0)", Dist("Dirac", {0.0}), 0, 0, false, false, true, false, true},
      {"exponential", Dist("exponential", {0.1}), 0, 0, false, true, false, true, false},
      {"uniform(2, 5)", Dist("uniform", {2.0, 5.0}), 2, 5, false, false, false, false, false},
      {"uniform(3, 3)", Dist("uniform", {3.0, 3.0}), 3, 3, false, false, true, false, true},
      {"nil expression", Ref(x), 0, 0, false, false, true, false, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    GTSDistributionIntervalCalculator calculator;
    GTSInterval* interval = nullptr;
    ASSERT_EQ(0, calculator.CalculateDistributionInterval(*c.delay, context, interval));
    ASSERT_NE(nullptr, interval);
    EXPECT_EQ(c.start, interval->GetStartTime());
    // The exponential row has no finite end, so the 0 in its end column is a filler and is not
    // compared.
    if (!c.endInfinite) {
      EXPECT_EQ(c.end, interval->GetEndTime());
    }
    EXPECT_EQ(c.startInfinite, interval->GetStartInfinity());
    EXPECT_EQ(c.endInfinite, interval->GetEndInfinity());
    EXPECT_EQ(c.singleton, interval->IsSingleton());
    // Positive is not the same as starting above zero: uniform(2, 5) expects false although it
    // starts at 2. Among these rows only the exponential, open at 0 and without an end, expects
    // true.
    EXPECT_EQ(c.positive, interval->IsPositive());
    EXPECT_EQ(c.startIncluded, interval->GetStartIncluded());
    // An infinite end alone does not make an interval infinite, as the exponential row shows.
    EXPECT_FALSE(interval->IsInfinity());
    // The calculator hands over a new interval for each call, and the caller releases it.
    GTSInterval::Free(interval);
    delete c.delay;
  }
}

TEST(GTSTimedConstraintSystem, BoundsKeepTheTightest) {
  GTSTimedConstraintSystem system;
  GTSTimedVariable* f0 = system.AddVariable(UTString("F0"));
  GTSTimedVariable* f1 = system.AddVariable(UTString("F1"));
  // Identifiers follow the order of adding and start at 0, so the second variable gets 1.
  EXPECT_EQ(1, f1->GetIdentifier());
  EXPECT_EQ(f1, system.LookForVariable(UTString("F1")));
  system.SetUpperBoundInequality(GTSTimedConstraint::LessOrEqual, f0, UTVariant(3), f1);
  // A weaker bound must not replace a tighter one: after F1 - F0 <= 3, the bound <= 5 changes
  // nothing. The constants compare as numbers, although one is an Integer and the other a real.
  system.SetUpperBoundInequality(GTSTimedConstraint::LessOrEqual, f0, UTVariant(5.0), f1);
  GTSTimedConstraint* upper = system.LookForUpperBoundInequality(f0, f1);
  ASSERT_NE(nullptr, upper);
  EXPECT_TRUE(upper->GetLeftConstant().Equals(3));
  EXPECT_EQ(GTSTimedConstraint::LessOrEqual, upper->GetType());
  // With equal constants the strict bound is the tighter one, so <= 3 becomes < 3. The pointer
  // fetched earlier shows the new type, which means the constraint is updated in place.
  system.SetUpperBoundInequality(GTSTimedConstraint::Less, f0, UTVariant(3.0), f1);
  EXPECT_EQ(GTSTimedConstraint::Less, upper->GetType());
  system.SetLowerBoundInequality(GTSTimedConstraint::GreaterOrEqual, f0, UTVariant(1), f1);
  // For lower bounds the larger constant is the tighter: > 2 takes the place of >= 1, in both
  // constant and type.
  system.SetLowerBoundInequality(GTSTimedConstraint::Greater, f0, UTVariant(2), f1);
  GTSTimedConstraint* lower = system.LookForLowerBoundInequality(f0, f1);
  EXPECT_TRUE(lower->GetLeftConstant().Equals(2));
  EXPECT_EQ(GTSTimedConstraint::Greater, lower->GetType());
  // 2 < F1 - F0 < 3 is consistent; >= 4 against < 3 is not.
  GTSTimedConstraintSolver solver;
  bool consistent = false;
  EXPECT_EQ(0, solver.FourierMotkineResolution(system, consistent));
  EXPECT_TRUE(consistent);
  // As 4 is above 2, this replaces the lower bound > 2. No difference is both at least 4 and below
  // 3. The solver still returns 0, since an inconsistent system is an answer and not a failure.
  system.SetLowerBoundInequality(GTSTimedConstraint::GreaterOrEqual, f0, UTVariant(4), f1);
  EXPECT_EQ(0, solver.FourierMotkineResolution(system, consistent));
  EXPECT_FALSE(consistent);
}

TEST(GTSTimedConstraintSolver, IncompatibleBoundsOnOneDifference) {
  struct Case {
    char const* name;
    // The types are written as numbers. As the case names show, 4 stands for >= and 2 for > on the
    // lower side, 3 for <= and 1 for < on the upper side.
    int lowerType;
    double lower;
    int upperType;
    double upper;
    bool incompatible;
  } cases[] = {
      {"1 <= d <= 2", 4, 1, 3, 2, false}, {"3 <= d <= 2", 4, 3, 3, 2, true},
      {"2 <= d <= 2", 4, 2, 3, 2, false}, {"2 < d <= 2", 2, 2, 3, 2, true},
      {"2 <= d < 2", 4, 2, 1, 2, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // Both constraints have null variables, so the answer can rest only on their types and
    // constants.
    GTSTimedConstraint lower(c.lowerType, nullptr, UTVariant(c.lower), nullptr);
    GTSTimedConstraint upper(c.upperType, nullptr, UTVariant(c.upper), nullptr);
    // Bounds clash when the lower constant exceeds the upper, or when they are equal and at least
    // one is strict. 2 <= d <= 2 still leaves d = 2, while 2 < d <= 2 leaves nothing.
    EXPECT_EQ(c.incompatible, GTSTimedConstraintSolver::AreIncompatible(lower, upper));
  }
}

TEST(GTSTimedConstraintInterpretedMachine, ImmediateTransitionGoesFirst) {
  Timed m("timed_immediate.xml");
  ASSERT_TRUE(m.machine);
  EXPECT_EQ(std::vector<int>{1}, m.Offered());
  UTList timed, immediate;
  EXPECT_EQ(0, m.machine->GetFireableTransitions(timed, immediate));
  // This machine reports what may fire next in the timed list, even when the transition is
  // immediate, and leaves the immediate list empty.
  EXPECT_EQ(std::vector<int>{1}, TakeIndices(timed));
  EXPECT_TRUE(immediate.IsEmpty());
  // The refusal must also leave the schedule as it was, because transition 1 is fired right after
  // it.
  EXPECT_EQ(3, m.machine->FireTransition(0));  // enabled but not offered
  EXPECT_EQ(0, m.machine->FireTransition(1));
  EXPECT_EQ(std::vector<int>{0}, m.Offered());
}

TEST(GTSTimedConstraintInterpretedMachine, ShorterDiracDelayGoesFirst) {
  Timed m("timed_dirac.xml");
  ASSERT_TRUE(m.machine);
  EXPECT_EQ(std::vector<int>{0}, m.Offered());
  EXPECT_EQ(0, m.machine->FireTransition(0));
  // The step starts at 0 and goes up by one with the firing.
  EXPECT_EQ(1, m.machine->GetCurrentStep());
  EXPECT_EQ(std::vector<int>{1}, m.Offered());
}

TEST(GTSTimedConstraintInterpretedMachine, DelaysCountFromTheStepThatEnabledThem) {
  Timed m("timed_chain.xml");
  ASSERT_TRUE(m.machine);
  // A (Dirac 2) and Z (Dirac 0) at step 0: Z first. Z enables B (Dirac 1) at step 1, whose
  // date 0 + 1 comes before A's date 2.
  EXPECT_EQ(std::vector<int>{1}, m.Offered());
  EXPECT_EQ(0, m.machine->FireTransition(1));
  EXPECT_EQ(std::vector<int>{2}, m.Offered());
  EXPECT_EQ(0, m.machine->FireTransition(2));
  // A has kept its count from step 0 through two other firings: Z at date 0, B at date 1, and now
  // A at date 2.
  EXPECT_EQ(std::vector<int>{0}, m.Offered());
}

TEST(GTSTimedConstraintInterpretedMachine, BacktrackRestoresStateAndSchedule) {
  Timed m("timed_chain.xml");
  ASSERT_TRUE(m.machine);
  GTSExecutionContext* start = nullptr;
  // An independent copy of the starting values, compared at the end with the values after going
  // back. The test owns it and deletes it.
  ASSERT_EQ(0, m.machine->CopyExecutionContext(start));
  ASSERT_EQ(0, m.machine->FireTransition(1));
  // Keep the offers between the two firings; they are expected again after one backtrack and after
  // the first firing is repeated.
  std::vector<int> afterFirst = m.Offered();
  ASSERT_EQ(0, m.machine->FireTransition(2));
  EXPECT_EQ(2, m.machine->GetFiringHistory()->GetItemNumber());
  // One call undoes one firing: the step goes from 2 to 1, and the firing history shrinks with it.
  EXPECT_EQ(0, m.machine->Backtrack());
  EXPECT_EQ(1, m.machine->GetCurrentStep());
  EXPECT_EQ(1, m.machine->GetFiringHistory()->GetItemNumber());
  EXPECT_EQ(afterFirst, m.Offered());
  EXPECT_EQ(0, m.machine->Backtrack());
  EXPECT_EQ(0, m.machine->GetCurrentStep());
  EXPECT_EQ(std::vector<int>{1}, m.Offered());
  GTSExecutionContext* now = nullptr;
  ASSERT_EQ(0, m.machine->CopyExecutionContext(now));
  // Compare gives 0 for equal contexts, so the variable values are back as well as the schedule.
  EXPECT_EQ(0, start->Compare(*now, false));
  // The same firings again give the same offers.
  ASSERT_EQ(0, m.machine->FireTransition(1));
  EXPECT_EQ(afterFirst, m.Offered());
  delete start;
  delete now;

  Timed plain("timed_chain.xml", false);
  ASSERT_TRUE(plain.machine);
  // Without a history Backtrack fails with 3. This differs from a history that has run empty,
  // where it returns 0 and changes nothing.
  EXPECT_EQ(3, plain.machine->Backtrack());
}

TEST(GTSTimedConstraintInterpretedMachine, ImmediateFiringsCanBeLeftOutOfTheHistory) {
  Timed m("timed_chain.xml", true, true);
  ASSERT_TRUE(m.machine);
  ASSERT_EQ(0, m.machine->FireTransition(1));  // Z, immediate: not recorded
  ASSERT_EQ(0, m.machine->FireTransition(2));  // B, recorded
  EXPECT_EQ(1, m.machine->GetHistoryLength());
  EXPECT_EQ(0, m.machine->Backtrack());
  // Going back lands before B, at step 1. The firing of Z left no point, so step 0 can no longer
  // be reached.
  EXPECT_EQ(1, m.machine->GetCurrentStep());
  EXPECT_EQ(std::vector<int>{2}, m.Offered());
  EXPECT_EQ(0, m.machine->Backtrack());  // nothing left: stays
  EXPECT_EQ(1, m.machine->GetCurrentStep());
}

TEST(GTSTimedConstraintInterpretedMachine, SchedulerContextRestartsARun) {
  // History is off, so the restart has to work from the copied contexts alone, without
  // backtracking.
  Timed m("timed_dirac.xml", false);
  ASSERT_TRUE(m.machine);
  GTSExecutionContext* values = nullptr;
  GTSTimedConstraintContext* schedule = nullptr;
  ASSERT_EQ(0, m.machine->CopyExecutionContext(values));
  ASSERT_EQ(0, m.machine->CopySchedulerContext(schedule));
  ASSERT_EQ(0, m.machine->FireTransition(0));
  ASSERT_EQ(0, m.machine->FireTransition(1));
  EXPECT_TRUE(m.Offered().empty());
  // A restart takes two parts: the variable values from one context, then the step and the offers
  // from the other.
  m.machine->ResetOnContext(*values);
  EXPECT_EQ(0, m.machine->ResetOnSchedulerContext(*schedule));
  EXPECT_EQ(0, m.machine->GetCurrentStep());
  // The two firings are forgotten too, so the run starts again with an empty firing history.
  EXPECT_EQ(0, m.machine->GetFiringHistory()->GetItemNumber());
  EXPECT_EQ(std::vector<int>{0}, m.Offered());
  // Resetting does not take the contexts over; the test still owns both copies.
  delete values;
  delete schedule;
}

TEST(GTSTimedConstraintInterpretedMachine, SettingAVariableStartsANewStep) {
  Timed m("timed_dirac.xml");
  ASSERT_TRUE(m.machine);
  int a = -1;
  m.machine->GetVariableIndex(UTString("a"), a);
  EXPECT_EQ(0, m.machine->SetValueOfVariable(a, UTVariant(true)));
  // Setting a value counts as a step, just as a firing does, and the offers are worked out again:
  // transition 1 takes the place of 0.
  EXPECT_EQ(1, m.machine->GetCurrentStep());
  EXPECT_EQ(std::vector<int>{1}, m.Offered());
  // No transition fired, so the firing history stays empty. A backtrack point was stored all the
  // same, and the next call uses it to bring back the first offer.
  EXPECT_EQ(0, m.machine->GetFiringHistory()->GetItemNumber());
  EXPECT_EQ(0, m.machine->Backtrack());
  EXPECT_EQ(std::vector<int>{0}, m.Offered());
}

TEST(GTSTimedConstraintGenerator, SystemsOfTwoTransitionsEnabledAtTheSameStep) {
  GTSEvent first(UTString("first"), 0, nullptr);
  GTSEvent second(UTString("second"), 1, nullptr);
  GTSTransition t0(&first, nullptr, nullptr, nullptr);
  GTSTransition t1(&second, nullptr, nullptr, nullptr);
  // The ids select the cells of intervals and firstSteps: cell 0 belongs to t0 and cell 1 to t1.
  t0.SetId(0);
  t1.SetId(1);
  struct Case {
    char const* name;
    GTSInterval* delay0;
    GTSInterval* delay1;
    int orderType;  // of F2 - F1, the date of the second firing after the first
    bool t0First;
    bool t1First;
  } cases[] = {
      {"two Dirac(2)", new GTSInterval(2.0, 2.0), new GTSInterval(2.0, 2.0),
       GTSTimedConstraint::GreaterOrEqual, true, true},
      {"Dirac(0) and exponential", new GTSInterval(0.0, 0.0), new GTSInterval(0.0, false),
       GTSTimedConstraint::Greater, true, false},
      {"uniform(1, 3) and Dirac(5)", new GTSInterval(1.0, true, 3.0, true), new GTSInterval(5.0, 5.0),
       GTSTimedConstraint::Greater, true, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    UTArray intervals(2);
    intervals.SetCell(0, c.delay0);
    intervals.SetCell(1, c.delay1);
    UTArray firstSteps(2);
    // Both delays count from step 0, so the dates of the two transitions can be compared directly.
    firstSteps.SetCell(0, new UTIdentifier(0));
    firstSteps.SetCell(1, new UTIdentifier(0));
    GTSTransition* transitions[2] = {&t0, &t1};
    bool expected[2] = {c.t0First, c.t1First};
    // Each pair is tried both ways: first with t0 firing before t1, then the reverse.
    for (int t = 0; t < 2; ++t) {
      GTSTransition& fired = *transitions[t];
      GTSTransition& other = *transitions[1 - t];
      UTArray history(4);
      UTIdentifier step(0);
      UTPair entry(&step, &fired);
      history.SetCell(0, &entry);  // as if the tested transition fired now
      GTSTimedConstraintGenerator generator;
      GTSTimedConstraintSystem* system = nullptr;
      ASSERT_EQ(0, generator.Generate(&fired, other, intervals, firstSteps, history, system));
      ASSERT_NE(nullptr, system);
      // The generator must leave the history as it found it, with the single entry put in above.
      EXPECT_EQ(1, history.GetItemNumber());
      GTSTimedConstraint* order =
          system->LookForLowerBoundInequality(system->LookForVariable(UTString("F1")),
                                              system->LookForVariable(UTString("F2")));
      ASSERT_NE(nullptr, order);
      if (t == 0) {
        EXPECT_EQ(c.orderType, order->GetType());
      }
      // A start of 1 picks out the uniform(1, 3) row, as the other rows start at 2 and 0.
      if (t == 0 && c.delay0->GetStartTime() == 1) {
        // The interval's inclusion flags are not looked at: 1 < F1 - F0 < 3.
        GTSTimedVariable* f0 = system->LookForVariable(UTString("F0"));
        GTSTimedVariable* f1 = system->LookForVariable(UTString("F1"));
        EXPECT_EQ(GTSTimedConstraint::Greater,
                  system->LookForLowerBoundInequality(f0, f1)->GetType());
        EXPECT_EQ(GTSTimedConstraint::Less, system->LookForUpperBoundInequality(f0, f1)->GetType());
      }
      bool consistent = true;
      GTSTimedConstraintSolver solver;
      EXPECT_EQ(0, solver.FourierMotkineResolution(*system, consistent));
      // Two Dirac(2) share a date, so either can go first. An exponential cannot precede Dirac(0),
      // as its date would be above 0. Dirac(5) cannot precede uniform(1, 3), as the other would
      // then have to fire after 5 with a limit of 3.
      EXPECT_EQ(expected[t], consistent) << "fired first: " << t;
      // The entry points to local objects, so it is only taken out of the array and not deleted.
      history.RemoveItems();
      delete system;
    }
    // The intervals serve both orders of the pair, so they are freed only after the inner loop.
    intervals.DeleteItems(GTSInterval::Free);
    firstSteps.DeleteItems(UTIdentifier::Free);
  }
}

TEST(GTSTimedConstraintInterpretedMachine, ForgettingAndClearingTakeTheSchedulerPointsToo) {
  Timed m("timed_chain.xml");
  ASSERT_TRUE(m.machine);
  ASSERT_EQ(0, m.machine->FireTransition(1));  // evZ at step 1
  ASSERT_EQ(0, m.machine->FireTransition(2));  // evB at step 2
  EXPECT_EQ(2, m.machine->GetHistoryLength());
  // This drops the point before evZ. The current state stays as it is, but step 0 can no longer be
  // reached.
  EXPECT_EQ(0, m.machine->ForgetOldestHistoryPoint());
  EXPECT_EQ(1, m.machine->GetHistoryLength());
  // The remaining point is the one before evB: its scheduler state comes back with it.
  EXPECT_EQ(0, m.machine->Backtrack());
  EXPECT_EQ(1, m.machine->GetCurrentStep());
  EXPECT_EQ(std::vector<int>{2}, m.Offered());
  EXPECT_EQ(0, m.machine->Backtrack());  // no point left: nothing changes
  EXPECT_EQ(1, m.machine->GetCurrentStep());
  // Forgetting with no point left is refused with 3, whereas Backtrack in the same situation
  // returns 0.
  EXPECT_EQ(3, m.machine->ForgetOldestHistoryPoint());

  ASSERT_EQ(0, m.machine->FireTransition(2));
  // Clearing removes the points but not the present: the machine stays at step 2 and A is still
  // offered.
  m.machine->ClearHistory();
  EXPECT_EQ(0, m.machine->GetHistoryLength());
  EXPECT_EQ(0, m.machine->Backtrack());
  EXPECT_EQ(2, m.machine->GetCurrentStep());
  EXPECT_EQ(std::vector<int>{0}, m.Offered());
}

// A backtrack point keeps the offered list as a set of transition indices when it is in
// transition order, as it is when the machine builds it; a list in another order, as a
// scheduler context may hold one, comes back as it was.
TEST(GTSTimedConstraintInterpretedMachine, BacktrackKeepsTheOrderOfAnOfferedList) {
  Timed m("two_components.xml");
  ASSERT_TRUE(m.machine);
  std::vector<int> offered = m.Offered();
  // Reversing a list shows nothing with fewer than two items.
  ASSERT_GE(offered.size(), 2u);
  // In transition order: fired and taken back.
  ASSERT_EQ(0, m.machine->FireTransition(offered.back()));
  EXPECT_EQ(0, m.machine->Backtrack());
  EXPECT_EQ(offered, m.Offered());
  // In reverse order, from a scheduler context.
  GTSTimedConstraintContext* schedule = nullptr;
  ASSERT_EQ(0, m.machine->CopySchedulerContext(schedule));
  // The list belongs to the copied schedule and is reordered in place, so it must not be deleted
  // here.
  UTList* list = schedule->GetTimedEnabledTransitions();
  ASSERT_TRUE(list);
  std::vector<void*> items;
  // Cells are counted from 1. The items are saved first because the list is emptied before they go
  // back in.
  for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    items.push_back(cell->GetItem());
  }
  list->RemoveItems();
  // The same items return from last to first, so indices 0, 1 would become 1, 0.
  for (auto it = items.rbegin(); it != items.rend(); ++it) list->InsertItemLast(*it);
  ASSERT_EQ(0, m.machine->ResetOnSchedulerContext(*schedule));
  std::vector<int> reversed(offered.rbegin(), offered.rend());
  EXPECT_EQ(reversed, m.Offered());
  // This firing stores a point while the offered list is out of transition order. Sorting the
  // indices on the way back would break the next comparison.
  ASSERT_EQ(0, m.machine->FireTransition(offered.front()));
  EXPECT_EQ(0, m.machine->Backtrack());
  EXPECT_EQ(reversed, m.Offered());
  delete schedule;
}
