// Tests of the depth-first sequence search on small fixtures; the expected sequences were
// derived by hand from the search order (depth first, transitions in the machine's order).
#include "pathgen/GTSSequenceGenerator.h"

#include <random>

#include <gtest/gtest.h>

#include "gtscore/GTSObserver.h"
#include "gtscore/GTSResultCode.h"
#include "gtsengine/GTSExecutionContext.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSTimedConstraintContext.h"
#include "gtsengine/GTSTimedConstraintInterpretedMachine.h"
#include "pathgen/GTSSequenceProperty.h"
#include "tests/pathgen/PathgenTestSupport.h"
#include "utility/UTAVLTree.h"
#include "utility/UTListCell.h"

using namespace pathgentest;

namespace {

// Runs the generator on model fixtures and compares its sequences with expected ones from two
// sources: hand-written table rows, and a plain recursive search that answers the same random
// queries. RunSearch loads a model, resolves observers by name, searches, and returns the
// sequences as plain vectors. The node factory is one shared object, so each search is framed by
// SetUp and TearDown and its result must be copied out in between. Further tests look at the depth
// after a search and at the step limit.
GTSObserver* Observer(GTSModel& model, char const* name) {
  UTString key(name);
  return static_cast<GTSObserver*>(
      model.GetObservers()->SearchItem(GTSTypedElement::CompareToName, &key));
}

// The second constructor argument makes the value a symbol instead of a string; the two never
// compare equal, as the last table row checks.
UTVariant Symbol(char const* name) { return UTVariant(UTString(name), 0); }

// Observers are given by name, not by pointer, because each run loads its own model.
struct Constraint {
  GTSSequenceProperty::GTSSequencePropertyType type;
  char const* observer;
  UTVariant value;
};

// One query with its expected answer. A maxNumber of -1 means no limit on the sequences found,
// while 0 and other negative numbers allow none. The propagationNumber bounds the immediate
// transitions fired after a step and counts only when propagate is set.
struct Search {
  char const* name;
  char const* model;
  char const* target;
  UTVariant value;
  std::vector<Constraint> constraints;
  int maxLength;
  int maxNumber;
  bool propagate;
  int propagationNumber;
  Sequences expected;
};

// Returns the sequences and passes the search's result code out through code, which keeps its old
// value if the model can't be loaded.
Sequences RunSearch(Search const& s, int& code) {
  ModelPtr model = LoadModel(s.model);
  EXPECT_TRUE(model);
  if (!model) return {};
  GTSObserver* observer = Observer(*model, s.target);
  EXPECT_TRUE(observer) << s.target;
  GTSSequenceProperty target(GTSSequenceProperty::TARGET, observer, s.value);
  UTList constraints;
  for (Constraint const& c : s.constraints) {
    GTSObserver* o = Observer(*model, c.observer);
    EXPECT_TRUE(o) << c.observer;
    // The list holds the only pointer to each constraint, so the items must be freed through it
    // once the search is over.
    constraints.InsertItemLast(new GTSSequenceProperty(c.type, o, c.value));
  }
  GTSSequenceNodeFactory::SetUp();
  Sequences found;
  {
    // The inner scope destroys the generator while the node factory it filled still exists.
    GTSSequenceGenerator search(s.maxLength, s.maxNumber, s.propagate, s.propagationNumber);
    code = search.GenerateSequences(*model, target, constraints, *GTSSequenceNodeFactory::Get());
    found = SequencesOf(*GTSSequenceNodeFactory::Get());
  }
  GTSSequenceNodeFactory::TearDown();
  constraints.DeleteItems(GTSSequenceProperty::Free);
  return found;
}

const auto ALWAYS = GTSSequenceProperty::ALWAYS;
const auto NEVER = GTSSequenceProperty::NEVER;

}  // namespace

// repairable.xml: transitions 0 failA, 1 failB, 2 repairA (exponential delays); observers
// down (both failed), aDown, bDown, failures (Integer).
// trigger.xml: 0 fail (exponential), 1 react (Dirac 0, enabled once failed).
// startup.xml: 0 start (Dirac 0, enabled initially), 1 fail (exponential, once started).
// level.xml: 0 leak HIGH to MEDIUM, 1 leak MEDIUM to LOW, 2 burst to LOW; observers level
// (domain Level) and mood (Symbol).
TEST(GTSSequenceGenerator, FindsTheSequencesInDepthFirstOrder) {
  // In repairable.xml nothing repairs B, so after failB only failA can follow and {1, 0} has no
  // longer variant through that state. After {0, 2} both components work again, and two more steps
  // reach the target in either order, which makes four sequences within length 4 and only two
  // within length 3. A sequence ends at its target and is not extended past it.
  const Search cases[] = {
      {"targets within the length bound", "repairable.xml", "down", UTVariant(true), {}, 4, -1,
       false, -1, {{0, 1}, {0, 2, 0, 1}, {0, 2, 1, 0}, {1, 0}}},
      {"shorter bound", "repairable.xml", "down", UTVariant(true), {}, 3, -1, false, -1,
       {{0, 1}, {1, 0}}},
      {"number bound", "repairable.xml", "down", UTVariant(true), {}, 4, 1, false, -1, {{0, 1}}},
      {"number 0", "repairable.xml", "down", UTVariant(true), {}, 4, 0, false, -1, {}},
      {"negative number other than -1", "repairable.xml", "down", UTVariant(true), {}, 4, -2,
       false, -1, {}},
      {"length 0 tests the initial state only", "repairable.xml", "down", UTVariant(true), {}, 0,
       -1, false, -1, {}},
      {"initial state as target", "repairable.xml", "down", UTVariant(false), {}, 4, -1, false,
       -1, {{}}},
      {"initial state as target, length 0", "repairable.xml", "down", UTVariant(false), {}, 0,
       -1, false, -1, {{}}},
      {"integer target", "repairable.xml", "failures", UTVariant(2), {}, 2, -1, false, -1,
       {{0, 1}, {1, 0}}},
      {"integer observer against a real value", "repairable.xml", "failures", UTVariant(2.0), {},
       2, -1, false, -1, {{0, 1}, {1, 0}}},
      {"without constraint", "repairable.xml", "aDown", UTVariant(true), {}, 3, -1, false, -1,
       {{0}, {1, 0}}},
      {"never constraint", "repairable.xml", "aDown", UTVariant(true),
       {{NEVER, "bDown", UTVariant(true)}}, 3, -1, false, -1, {{0}}},
      {"always constraint", "repairable.xml", "aDown", UTVariant(true),
       {{ALWAYS, "bDown", UTVariant(false)}}, 3, -1, false, -1, {{0}}},
      {"initial state breaks a constraint", "repairable.xml", "down", UTVariant(true),
       {{ALWAYS, "down", UTVariant(true)}}, 4, -1, false, -1, {}},
      {"an immediate transition enabled: never a target", "trigger.xml", "failedObs",
       UTVariant(true), {}, 100000, -1, false, -1, {{0, 1}}},
      {"immediate step beyond the bound", "trigger.xml", "failedObs", UTVariant(true), {}, 1,
       -1, false, -1, {}},
      // The reaction's delay is an expression, 0 only once failed: that state is no target.
      {"a delay that is 0 in some states only", "state_delay.xml", "failedObs", UTVariant(true),
       {}, 100000, -1, false, -1, {{0, 1}}},
      {"propagation makes one step of both", "trigger.xml", "failedObs", UTVariant(true), {}, 1,
       -1, true, 1, {{0, 1}}},
      {"propagation number -1 propagates nothing", "trigger.xml", "failedObs", UTVariant(true),
       {}, 1, -1, true, -1, {}},
      {"initial propagation: the target made of the propagated transition", "startup.xml",
       "running", UTVariant(true), {}, 0, -1, true, 5, {{0}}},
      {"no initial propagation: the immediate state is not a target", "startup.xml", "running",
       UTVariant(true), {}, 0, -1, false, 5, {}},
      {"initial propagation then one step", "startup.xml", "failedObs", UTVariant(true), {}, 2,
       -1, true, 5, {{0, 1}}},
      {"domain observer", "level.xml", "level", Symbol("LOW"), {}, 100000, -1, false, -1,
       {{0, 1}, {0, 2}, {2}}},
      {"symbol observer", "level.xml", "mood", Symbol("sad"), {}, 100000, -1, false, -1,
       {{0, 1}, {0, 2}, {2}}},
      {"domain constraint", "level.xml", "level", Symbol("LOW"),
       {{NEVER, "level", Symbol("MEDIUM")}}, 100000, -1, false, -1, {{2}}},
      {"a string never equals a symbol", "level.xml", "level", UTVariant(UTString("LOW")), {},
       100000, -1, false, -1, {}},
  };
  for (Search const& s : cases) {
    SCOPED_TRACE(s.name);
    int code = -1;
    EXPECT_EQ(s.expected, RunSearch(s, code));
    // Reaching the length or number bound is a normal end with code 0, unlike the step limit,
    // which gives 1.
    EXPECT_EQ(0, code);
  }
}

TEST(GTSSequenceGenerator, TwoTransitionsLeadingAtOnceToTheTarget) {
  // Length 5 would leave room for sequences such as {0, 2, 0}, but the first failure already meets
  // the target and ends that branch.
  Search s{"", "repairable.xml", "failures", UTVariant(1), {}, 5, -1, false, -1, {}};
  int code = -1;
  EXPECT_EQ((Sequences{{0}, {1}}), RunSearch(s, code));
  EXPECT_EQ(0, code);
}

TEST(GTSSequenceGenerator, DepthFollowsThePath) {
  ModelPtr model = LoadModel("repairable.xml");
  ASSERT_TRUE(model);
  UTString key("down");
  GTSObserver* observer = static_cast<GTSObserver*>(
      model->GetObservers()->SearchItem(GTSTypedElement::CompareToName, &key));
  GTSSequenceProperty target(GTSSequenceProperty::TARGET, observer, UTVariant(true));
  UTList constraints;
  GTSSequenceNodeFactory::SetUp();
  GTSSequenceGenerator search(6, -1, false, -1);
  EXPECT_EQ(0, search.GenerateSequences(*model, target, constraints,
                                        *GTSSequenceNodeFactory::Get()));
  // The stack is empty at the end: the depth went back down past the initial state.
  EXPECT_LE(search.GetDepth(), 0);
  // Going back with nothing left on the stack must return 0 and not fail.
  EXPECT_EQ(0, search.Backtrack());
  GTSSequenceNodeFactory::TearDown();
}

// The steps of a search are its firings and the transitions of the sequences it found; a
// limit as large as a search's steps leaves it unchanged, a smaller one stops it with 1.
TEST(GTSSequenceGenerator, StepLimitStopsTheSearch) {
  ModelPtr model = LoadModel("repairable.xml");
  ASSERT_TRUE(model);
  GTSSequenceProperty target(GTSSequenceProperty::TARGET, Observer(*model, "down"),
                             UTVariant(true));
  UTList constraints;
  struct Outcome {
    int code;
    bool reached;
    long long steps;
    long long firings;
    Sequences found;
  };
  // Makes one complete search with its own node factory, so that runs don't see each other's
  // sequences. A limit of 0 leaves the setter uncalled and tests the default, which is no limit.
  auto run = [&](long long limit) {
    GTSSequenceNodeFactory::SetUp();
    Outcome outcome;
    {
      GTSSequenceGenerator search(4, -1, false, -1);
      EXPECT_EQ(0, search.GetStepLimit());
      if (limit != 0) search.SetStepLimit(limit);
      outcome.code =
          search.GenerateSequences(*model, target, constraints, *GTSSequenceNodeFactory::Get());
      // The counters belong to the generator and have to be read before this scope ends.
      outcome.reached = search.HasReachedStepLimit();
      outcome.steps = search.GetStepNumber();
      outcome.firings = search.GetFiringNumber();
      outcome.found = SequencesOf(*GTSSequenceNodeFactory::Get());
    }
    GTSSequenceNodeFactory::TearDown();
    return outcome;
  };
  const Sequences all = {{0, 1}, {0, 2, 0, 1}, {0, 2, 1, 0}, {1, 0}};
  Outcome unlimited = run(0);
  EXPECT_EQ(0, unlimited.code);
  EXPECT_FALSE(unlimited.reached);
  EXPECT_EQ(all, unlimited.found);
  // The 12 is the total length of the four sequences in all: 2 + 4 + 4 + 2.
  EXPECT_EQ(unlimited.firings + 12, unlimited.steps);

  Outcome enough = run(unlimited.steps);
  EXPECT_EQ(0, enough.code);
  EXPECT_FALSE(enough.reached);
  EXPECT_EQ(all, enough.found);

  // A limit equal to the number of firings still stops the search, because the 12 transitions of
  // the found sequences count as steps too.
  for (long long limit : {1LL, 3LL, unlimited.firings}) {
    SCOPED_TRACE(limit);
    Outcome stopped = run(limit);
    EXPECT_EQ(1, stopped.code);
    EXPECT_TRUE(stopped.reached);
    // Firings may not pass the limit, whereas the total of steps is allowed to end above it.
    EXPECT_LE(stopped.firings, limit);
    EXPECT_GE(stopped.steps, limit);
    EXPECT_LT(stopped.found.size(), all.size());
  }
}

namespace {

// The search written the plain way, as a reference: a recursive walk over a machine without
// history that copies the values and the scheduler state at each point and resets the
// machine on them after each transition tried.
class ReferenceSearch {
public:
  // Keeps references only, so the query, model, target and constraint vector must outlive this
  // object.
  ReferenceSearch(Search const& s, GTSModel& model, GTSSequenceProperty const& target,
                  std::vector<GTSSequenceProperty const*> const& constraints)
      : m_S(s), m_Model(model), m_Target(target), m_Constraints(constraints) {}
  ~ReferenceSearch() { delete m_Machine; }

  // Propagates from the initial state if asked, checks the constraints there, then starts the
  // recursion. Propagated transitions count as depth: for startup.xml with length 0 the walk
  // starts with path {0} at depth 1 and still finds the target, because Visit tests the target
  // before the bound.
  int Run(Sequences& found) {
    GTSAbstractInterpretedMachine* made = nullptr;
    int code = GTSTimedConstraintInterpretedMachine::Create(&m_Model, made, false, m_S.propagate);
    if (code != 0) return code;
    m_Machine = static_cast<GTSTimedConstraintInterpretedMachine*>(made);
    code = m_Machine->Initialize();
    if (code != 0) return code;
    std::vector<int> path;
    if (m_S.propagate) {
      code = Propagate(path);
      if (!GTSResultCode::IsSuccess(code)) return code;
    }
    bool hold = true;
    code = Holds(hold);
    // An initial state that breaks a constraint ends the search with code 0 and no sequence.
    if (code == 0 && hold) code = Visit(path, static_cast<int>(path.size()));
    found = m_Found;
    return code;
  }

private:
  // With maxNumber -2 the test is 0 >= -2, true at once, so negative values other than -1 find
  // nothing, just like 0.
  bool Stop() const {
    return m_S.maxNumber != -1 && static_cast<int>(m_Found.size()) >= m_S.maxNumber;
  }

  // Recalculates the observers before reading, since the machine may have fired or been reset
  // since the last call. Returns 1 if the observer has no value. Equals works across number types,
  // so an Integer 2 matches a real 2.0.
  int Value(GTSSequenceProperty const& property, bool& equal) {
    int code = m_Machine->CalculateObservers();
    if (code != 0) return code;
    UTVariant value;
    if (m_Machine->GetObserversValues()->GetValue(property.GetObserver()->GetId(), value) != 0) {
      return 1;
    }
    equal = value.Equals(property.GetExpectedValue());
    return 0;
  }

  // Only ever turns hold to false, so the caller must set it to true first.
  int Holds(bool& hold) {
    for (GTSSequenceProperty const* c : m_Constraints) {
      bool equal = false;
      int code = Value(*c, equal);
      if (code != 0) return code;
      // An ALWAYS constraint breaks when the value differs (false != true), a NEVER constraint
      // when it is equal (true != false).
      if (equal != (c->GetPropertyType() == GTSSequenceProperty::ALWAYS)) hold = false;
    }
    return 0;
  }

  // Copies the ids in the machine's order, which decides the order of the search, and frees the
  // identifier items that the list received.
  std::vector<int> Offered() {
    UTList enabled;
    m_Machine->GetEnabledTransitions(enabled);
    std::vector<int> offered;
    for (UTListCell* cell = enabled.GetNthCell(1); cell; cell = cell->GetNextCell()) {
      offered.push_back(static_cast<UTIdentifier*>(cell->GetItem())->GetId());
    }
    enabled.DeleteItems(UTIdentifier::Free);
    return offered;
  }

  // Fires the first offered transition as long as it is immediate, at most propagationNumber
  // times, and appends each to path. With -1 the loop body never runs. A later immediate
  // transition is not looked at when the first one isn't immediate.
  int Propagate(std::vector<int>& path) {
    for (int fired = 0; fired < m_S.propagationNumber; ++fired) {
      std::vector<int> offered = Offered();
      if (offered.empty() || !m_Machine->IsImmediateTransition(offered[0])) return 0;
      int code = m_Machine->FireTransition(offered[0]);
      if (code != 0) return code;
      path.push_back(offered[0]);
    }
    return 0;
  }

  // The order of the tests matters: number bound, immediate transitions, target, then length
  // bound. On return path is as it was, but the machine is left wherever the walk ended; the
  // caller resets it.
  int Visit(std::vector<int>& path, int depth) {
    if (Stop()) return 0;
    std::vector<int> offered = Offered();
    bool immediate = false;
    // One immediate transition anywhere among those offered bars the state from being a target. In
    // trigger.xml the state after 0 has failedObs true but react enabled, so {0, 1} is recorded
    // and {0} is not.
    for (int index : offered) immediate = immediate || m_Machine->IsImmediateTransition(index);
    bool target = false;
    if (!immediate) {
      int code = Value(m_Target, target);
      if (code != 0) return code;
    }
    if (target) {
      m_Found.push_back(path);
      // No transition is tried from a target, so no recorded sequence continues another one.
      return 0;
    }
    // Tested after the target, so a sequence of exactly maxLength transitions is still recorded.
    if (depth >= m_S.maxLength) return 0;
    GTSExecutionContext* values = nullptr;
    GTSTimedConstraintContext* scheduler = nullptr;
    // One copy of values and scheduler state serves all transitions tried from here; this call
    // owns both and deletes them after the loop.
    m_Machine->CopyExecutionContext(values);
    m_Machine->CopySchedulerContext(scheduler);
    int code = 0;
    for (int index : offered) {
      if (Stop()) break;
      code = m_Machine->FireTransition(index);
      if (code != 0) {
        // A code that is not 0 but still counts as success skips this transition; a failing code
        // ends the loop.
        if (!GTSResultCode::IsSuccess(code)) break;
        continue;
      }
      // Propagation can append further transitions, so the old length is kept to remove all of
      // them at once and to measure the step.
      size_t length = path.size();
      path.push_back(index);
      if (m_S.propagate) code = Propagate(path);
      bool hold = true;
      if (GTSResultCode::IsSuccess(code)) code = Holds(hold);
      if (GTSResultCode::IsSuccess(code) && hold) {
        // The depth grows by what was really fired: one transition plus one propagated makes 2,
        // even if that passes maxLength.
        code = Visit(path, depth + static_cast<int>(path.size() - length));
      }
      path.resize(length);
      if (!GTSResultCode::IsSuccess(code)) break;
      // Values and scheduler state both have to go back, or the next transition would start from a
      // mixture of two states.
      code = m_Machine->ResetOnContext(*values);
      if (code == 0) code = m_Machine->ResetOnSchedulerContext(*scheduler);
      if (code != 0) break;
    }
    // Every break in the loop leads here, so the copies are freed after a failure as well.
    delete values;
    delete scheduler;
    return code;
  }

  Search const& m_S;
  GTSModel& m_Model;
  GTSSequenceProperty const& m_Target;
  std::vector<GTSSequenceProperty const*> const& m_Constraints;
  // Stays null until Run has created a machine; deleting null in the destructor is harmless.
  GTSTimedConstraintInterpretedMachine* m_Machine = nullptr;
  Sequences m_Found;
};

// A value of the observer's type, now and then of another one (never equal).
UTVariant RandomValue(GTSObserver& observer, std::mt19937& random) {
  std::uniform_int_distribution<int> pick(0, 9);
  int k = pick(random);
  std::string type = observer.GetTypeName().ToCString();
  if (k == 0) return UTVariant(UTString("x"));
  if (type == "Boolean") return UTVariant(k % 2 == 0);
  if (type == "Integer") return UTVariant(k % 3);
  char const* symbols[] = {"LOW", "MEDIUM", "HIGH", "sad", "happy"};
  return Symbol(symbols[k % 5]);
}

// Needs a model with at least one observer, because the upper bound of the draw is the size minus
// 1.
GTSObserver* RandomObserver(GTSModel& model, std::mt19937& random) {
  std::vector<GTSObserver*> all;
  UTAVLTreeCursor cursor(*model.GetObservers());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    all.push_back(static_cast<GTSObserver*>(cursor.GetItem()));
  }
  std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
  return all[pick(random)];
}

}  // namespace

// plant.xml (from plant.ov): a chain of three repairable components, flows, and a spare that
// an immediate switch-over starts: the search goes back through firings that change flows
// and through immediate steps, with and without propagation.
TEST(GTSSequenceGenerator, SameSequencesAsAReferenceSearchOnRandomQueries) {
  // Listing plant.xml three times gives it three chances in nine; the indices drawn below, 0 to 8,
  // must match the length of this array.
  char const* models[] = {"plant.xml", "plant.xml", "plant.xml", "repairable.xml",
                          "trigger.xml", "startup.xml", "state_delay.xml", "level.xml",
                          "counter.xml"};
  // The fixed seed makes the queries repeat from run to run, so the round number in a failure's
  // trace is enough to find the query again.
  std::mt19937 random(20261217);
  auto number = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  int targets = 0;
  for (int round = 0; round < 300; ++round) {
    char const* name = models[number(0, 8)];
    ModelPtr model = LoadModel(name);
    ASSERT_TRUE(model) << name;
    GTSObserver* observer = RandomObserver(*model, random);
    // The target name stays empty because the observer was drawn directly. Values in braces are
    // evaluated from left to right, so the draws keep a fixed order. Half the queries have no
    // number limit, the others allow 0 to 6 sequences.
    Search s{name, name, "", RandomValue(*observer, random), {}, number(0, 5),
             number(0, 1) ? -1 : number(0, 6), number(0, 1) == 1, number(-1, 3), {}};
    GTSSequenceProperty target(GTSSequenceProperty::TARGET, observer, s.value);
    UTList constraints;
    // Holds the same constraint objects as the list, in the form the reference takes; the list
    // remains their owner.
    std::vector<GTSSequenceProperty const*> kept;
    for (int c = number(0, 2); c > 0; --c) {
      GTSObserver* o = RandomObserver(*model, random);
      auto* constraint = new GTSSequenceProperty(number(0, 1) ? ALWAYS : NEVER, o,
                                                 RandomValue(*o, random));
      constraints.InsertItemLast(constraint);
      kept.push_back(constraint);
    }
    std::string trace = std::string(name) + " round " + std::to_string(round) + " target " +
                        observer->GetName().ToCString() + " length " +
                        std::to_string(s.maxLength) + " number " + std::to_string(s.maxNumber) +
                        " propagate " + std::to_string(s.propagate) + " " +
                        std::to_string(s.propagationNumber) + " constraints " +
                        std::to_string(kept.size());
    SCOPED_TRACE(trace);
    Sequences expected;
    int expectedCode = -1;
    {
      ReferenceSearch reference(s, *model, target, kept);
      expectedCode = reference.Run(expected);
    }
    GTSSequenceNodeFactory::SetUp();
    for (std::vector<int> const& sequence : expected) {
      // The expected sequences go through the node factory too, so both sides are stored and read
      // back in the same way before they are compared.
      Insert(*GTSSequenceNodeFactory::Get(), sequence);
    }
    Sequences expectedTrie = SequencesOf(*GTSSequenceNodeFactory::Get());
    GTSSequenceNodeFactory::TearDown();
    // A new factory, so the sequences just inserted can't mix with those of the generator.
    GTSSequenceNodeFactory::SetUp();
    Sequences found;
    int code = -1;
    {
      GTSSequenceGenerator search(s.maxLength, s.maxNumber, s.propagate, s.propagationNumber);
      code = search.GenerateSequences(*model, target, constraints,
                                      *GTSSequenceNodeFactory::Get());
      found = SequencesOf(*GTSSequenceNodeFactory::Get());
    }
    GTSSequenceNodeFactory::TearDown();
    constraints.DeleteItems(GTSSequenceProperty::Free);
    // The codes must agree as well, so a failure in one search alone shows up even if the
    // sequences match.
    EXPECT_EQ(expectedCode, code);
    EXPECT_EQ(expectedTrie, found);
    if (!expected.empty()) ++targets;
  }
  // The queries are not all empty ones.
  EXPECT_GT(targets, 60);
}
