// Back and replay over many steps retrace exactly the states met going forward, in both
// machines: the history keeps only what each step changed, so every restored value counts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gtsengine/GTSTimedConstraintInterpretedMachine.h"
#include "tests/walksim/WALKSIMTestSupport.h"
#include "utility/UTArray.h"
#include "utility/UTIdentifier.h"

using namespace walksimtest;

namespace {

// Everything a user can see of the state, history included, and in timed mode the scheduler
// state that decides later offers: the step counter and the first firing steps.
std::string Snapshot(Session& s) {
  std::string text = s.Run({"print v", "print o", "print tr", "print h"});
  auto* timed = dynamic_cast<GTSTimedConstraintInterpretedMachine*>(s.shell.GetMachine());
  if (!timed) return text;
  text += "step " + std::to_string(timed->GetCurrentStep()) + ", first steps";
  UTArray* steps = timed->GetFirstFiringSteps();
  for (int i = 0; i < steps->GetSize(); ++i) {
    auto* step = static_cast<UTIdentifier*>(steps->GetCell(i));
    text += step ? " " + std::to_string(step->GetId()) : " -";
  }
  return text;
}

}  // namespace

TEST(WALKSIMShell, BackRetracesEveryStateAndReplayReachesThemAgain) {
  struct Case {
    char const* name;
    std::string model;
    bool timed;
    std::vector<char const*> commands;
  };
  std::vector<char const*> const components = {
      "fire 0", "fire 1", "fire 2", "set variable failedA true", "fire 3", "fire -f",
      "fire -f", "set variable failedB false", "fire -f", "fire 0", "fire -f", "fire -f"};
  std::vector<Case> cases = {
      {"two components, timed", EngineDataPath("two_components.xml"), true, components},
      {"two components, untimed", EngineDataPath("two_components.xml"), false, components},
      // A failed firing (clash) and a false guard (drop) in between leave no step.
      {"levels, untimed", DataPath("levels.xml"), false,
       {"fire raise", "set variable level HIGH", "fire drop", "fire clash", "fire drop",
        "set variable count 5", "fire raise", "set variable flow 2.5", "fire 1", "fire raise",
        "set variable high true", "fire drop"}},
      // Dirac delays: what is offered depends on the first firing steps the records restore.
      {"timed chain", EngineDataPath("timed_chain.xml"), true,
       {"fire -f", "fire -f", "fire -f", "fire -f", "fire -f", "fire -f"}},
      {"state delay", EngineDataPath("state_delay.xml"), true,
       {"fire -f", "fire -f", "fire -f", "fire -f"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(c.model, c.timed);
    ASSERT_EQ(0, s.loaded);
    std::vector<std::string> states = {Snapshot(s)};
    std::vector<char const*> steps;
    for (char const* command : c.commands) {
      int before = s.shell.GetHistory().GetStepNumber();
      s.Run({command});
      if (s.shell.GetHistory().GetStepNumber() == before) continue;
      steps.push_back(command);
      states.push_back(Snapshot(s));
    }
    ASSERT_GE(steps.size(), 3u);
    for (size_t k = steps.size(); k > 0; --k) {
      SCOPED_TRACE("back to state " + std::to_string(k - 1));
      s.Run({"back"});
      EXPECT_EQ(states[k - 1], Snapshot(s));
    }
    EXPECT_EQ(3, s.shell.Back());
    EXPECT_EQ(states[0], Snapshot(s));
    // The same steps again reach the same states: nothing of the way back stayed behind.
    for (size_t k = 0; k < steps.size(); ++k) {
      SCOPED_TRACE(std::string("replay ") + steps[k]);
      s.Run({steps[k]});
      EXPECT_EQ(states[k + 1], Snapshot(s));
    }
    // Half-way back, then forward along another path and back again.
    for (size_t k = 0; k < steps.size() / 2; ++k) s.Run({"back"});
    std::string middle = Snapshot(s);
    EXPECT_EQ(states[steps.size() - steps.size() / 2], middle);
    int before = s.shell.GetHistory().GetStepNumber();
    s.Run({"fire -f", "fire -f"});
    while (s.shell.GetHistory().GetStepNumber() > before) s.Run({"back"});
    EXPECT_EQ(middle, Snapshot(s));
  }
}
