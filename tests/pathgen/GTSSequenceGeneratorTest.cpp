// Tests of the depth-first sequence search on small fixtures; the expected sequences were
// derived by hand from the search order (depth first, transitions in the machine's order).
#include "pathgen/GTSSequenceGenerator.h"

#include <gtest/gtest.h>

#include "gtscore/GTSObserver.h"
#include "pathgen/GTSSequenceProperty.h"
#include "tests/pathgen/PathgenTestSupport.h"
#include "utility/UTAVLTree.h"

using namespace pathgentest;

namespace {

GTSObserver* Observer(GTSModel& model, char const* name) {
  UTString key(name);
  return static_cast<GTSObserver*>(
      model.GetObservers()->SearchItem(GTSTypedElement::CompareToName, &key));
}

UTVariant Symbol(char const* name) { return UTVariant(UTString(name), 0); }

struct Constraint {
  GTSSequenceProperty::GTSSequencePropertyType type;
  char const* observer;
  UTVariant value;
};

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
    constraints.InsertItemLast(new GTSSequenceProperty(c.type, o, c.value));
  }
  GTSSequenceNodeFactory::SetUp();
  Sequences found;
  {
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
    EXPECT_EQ(0, code);
  }
}

TEST(GTSSequenceGenerator, TwoTransitionsLeadingAtOnceToTheTarget) {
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
  EXPECT_EQ(0, search.Backtrack());
  GTSSequenceNodeFactory::TearDown();
}
