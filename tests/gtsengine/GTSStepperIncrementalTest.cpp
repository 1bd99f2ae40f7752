// Tests of the incremental firing: on every GTS fixture, random walks of firings, back-steps,
// settings and restarts give the same values, guards, observers, codes and messages when each
// firing recomputes only what reads its changes as when it recomputes everything; a back-step
// gives back the state of its point; the timed machine keeps the same schedule either way. The
// incremental way runs with the flat code of its plans and with the expression visitor alone.
#include "gtsengine/GTSStepper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "gtsengine/GTSAbstractInterpretedMachine.h"
#include "gtsengine/GTSAssertionOptimizer.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSInterpretedMachine.h"
#include "gtsengine/GTSPropagationPlan.h"
#include "gtsengine/GTSStepperErrorMessenger.h"
#include "gtsengine/GTSTimedConstraintInterpretedMachine.h"
#include "utility/UTArray.h"
#include "utility/UTIdentifier.h"
#include "tests/gtsengine/GTSEngineTestSupport.h"

using namespace enginetest;

namespace {

// Every GTS model among the fixtures of all tools, in name order.
std::vector<std::string> GTSFixtures() {
  std::vector<std::string> files;
  for (auto const& entry :
       std::filesystem::recursive_directory_iterator(std::string(OVT_TEST_DATA_DIR))) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("<define-block") != std::string::npos) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string Text(UTVariant const& value) {
  return std::to_string(static_cast<int>(value.GetType())) + ":" + value.ToString().ToCString();
}

// One machine on its own copy of the model, stepped with the incremental way on or off.
struct Walker {
  Walker(std::string const& path, bool timed, bool optimized, bool full) : full(full) {
    model.reset(LoadModelFile(path));
    if (!model) return;
    if (optimized) {
      GTSAssertionOptimizer optimizer;
      optimizer.Optimize(*model);
    }
    Switch();
    int code = timed ? GTSTimedConstraintInterpretedMachine::Create(model.get(), machine, true,
                                                                     false)
                     : GTSInterpretedMachine::Create(model.get(), machine, true);
    createCode = code;
    if (!machine) return;
    initializeCode = machine->Initialize();
    machine->CopyExecutionContext(initial);
  }
  ~Walker() {
    delete initial;
    delete machine;
  }
  void Switch() const { GTSStepper::SetFullStep(full); }

  // Everything a program can see of the state.
  std::string State() {
    Switch();
    std::string text;
    int number = 0;
    machine->GetNumberOfVariables(number);
    for (int i = 0; i < number; ++i) {
      UTVariant value;
      text += std::to_string(machine->GetValueOfVariable(i, value)) + "=" + Text(value) + " ";
    }
    text += "| observers " + std::to_string(machine->CalculateObservers()) + ":";
    machine->GetNumberOfObservers(number);
    for (int i = 0; i < number; ++i) {
      UTVariant value;
      machine->GetValueOfObserver(i, value);
      text += " " + Text(value);
    }
    UTList timed;
    UTList immediate;
    text += " | fireable " + std::to_string(machine->GetFireableTransitions(timed, immediate));
    for (int i : TakeIndices(timed)) text += " t" + std::to_string(i);
    for (int i : TakeIndices(immediate)) text += " i" + std::to_string(i);
    UTList enabled;
    text += " | enabled " + std::to_string(machine->GetEnabledTransitions(enabled));
    for (int i : TakeIndices(enabled)) text += " " + std::to_string(i);
    return text;
  }
  // The timed machine's schedule, which its lists follow firing by firing: the step, the first
  // firing step of each transition and the marks of the offered ones (empty when untimed).
  std::string Schedule() {
    std::string text;
    auto* scheduled = dynamic_cast<GTSTimedConstraintInterpretedMachine*>(machine);
    if (!scheduled) return text;
    text += "steps " + std::to_string(scheduled->GetCurrentStep()) + ":";
    UTArray* steps = scheduled->GetFirstFiringSteps();
    int transitions = 0;
    machine->GetNumberOfTransitions(transitions);
    for (int i = 0; i < transitions; ++i) {
      auto* first = static_cast<UTIdentifier*>(steps->GetCell(i));
      text += " " + (first ? std::to_string(first->GetId()) : std::string("-"));
    }
    text += " | offered";
    for (int i = -1; i <= transitions; ++i) {
      if (scheduled->IsOffered(i)) text += " " + std::to_string(i);
    }
    return text;
  }
  std::vector<int> Fireable() {
    Switch();
    UTList timed;
    UTList immediate;
    machine->GetFireableTransitions(timed, immediate);
    std::vector<int> all = TakeIndices(immediate);
    for (int i : TakeIndices(timed)) all.push_back(i);
    return all;
  }

  bool full;
  ModelPtr model;
  GTSAbstractInterpretedMachine* machine = nullptr;
  GTSExecutionContext* initial = nullptr;
  int createCode = 0;
  int initializeCode = 0;
};

// Walks both machines through the same random operations and compares after each one; false
// when the model gives no machine to walk.
bool CompareWalks(std::string const& path, bool timed, bool optimized, bool flat,
                  unsigned seed) {
  bool walked = false;
  GTSPropagationPlan::SetFlatCode(flat);
  StringWriter messages;
  GTSStepperErrorMessenger::SetUp(&messages);
  GTSAbstractInterpretedMachine::SetTrace(false);
  Walker full(path, timed, optimized, true);
  std::string fullText = messages.text;
  messages.text.clear();
  Walker changed(path, timed, optimized, false);
  EXPECT_EQ(full.createCode, changed.createCode);
  if (full.machine && changed.machine && full.initial && changed.initial) {
    walked = true;
    EXPECT_EQ(full.initializeCode, changed.initializeCode);
    EXPECT_EQ(fullText, messages.text);
    std::mt19937 random(seed);
    int variables = 0;
    full.machine->GetNumberOfVariables(variables);
    int transitions = 0;
    full.machine->GetNumberOfTransitions(transitions);
    // The state at each backtrack point, to check that going back restores it.
    std::vector<std::string> atPoint;
    for (int step = 0; step < 60; ++step) {
      std::string expected = full.State();
      std::string got = changed.State();
      EXPECT_EQ(expected, got) << "before operation " << step;
      if (expected != got) break;
      EXPECT_EQ(full.Schedule(), changed.Schedule()) << "before operation " << step;
      int points = changed.machine->GetHistoryLength();
      std::vector<int> fireable = full.Fireable();
      int choice = static_cast<int>(random() % 20);
      int codeFull = 0;
      int codeChanged = 0;
      std::string operation;
      messages.text.clear();
      if (choice < 14 && (!fireable.empty() || transitions > 0)) {
        // Mostly a fireable transition; now and then any index, which may not fire.
        int index = !fireable.empty() && choice < 12
                        ? fireable[random() % fireable.size()]
                        : static_cast<int>(random() % static_cast<unsigned>(transitions + 1));
        operation = "fire " + std::to_string(index);
        full.Switch();
        codeFull = full.machine->FireTransition(index);
        fullText = messages.text;
        messages.text.clear();
        changed.Switch();
        codeChanged = changed.machine->FireTransition(index);
      } else if (choice == 14 && !atPoint.empty()) {
        operation = "forget";
        full.Switch();
        codeFull = full.machine->ForgetOldestHistoryPoint();
        fullText = messages.text;
        messages.text.clear();
        changed.Switch();
        codeChanged = changed.machine->ForgetOldestHistoryPoint();
        atPoint.erase(atPoint.begin());
        points = -1;
      } else if (choice < 16) {
        operation = "back";
        full.Switch();
        codeFull = full.machine->Backtrack();
        fullText = messages.text;
        messages.text.clear();
        changed.Switch();
        codeChanged = changed.machine->Backtrack();
      } else if (choice < 18 && variables > 0) {
        // A variable set by hand to the value it had at the start.
        int index = static_cast<int>(random() % static_cast<unsigned>(variables));
        UTVariant value;
        full.initial->GetValue(index, value);
        operation = "set " + std::to_string(index) + " " + Text(value);
        full.Switch();
        codeFull = full.machine->SetValueOfVariable(index, value);
        fullText = messages.text;
        messages.text.clear();
        changed.Switch();
        codeChanged = changed.machine->SetValueOfVariable(index, value);
      } else {
        operation = "restart";
        full.Switch();
        codeFull = full.machine->ResetOnContext(*full.initial);
        fullText = messages.text;
        messages.text.clear();
        changed.Switch();
        codeChanged = changed.machine->ResetOnContext(*changed.initial);
      }
      SCOPED_TRACE(operation);
      EXPECT_EQ(codeFull, codeChanged) << "operation " << step;
      EXPECT_EQ(fullText, messages.text) << "operation " << step;
      EXPECT_EQ(full.machine->GetHistoryLength(), changed.machine->GetHistoryLength());
      if (points >= 0 && changed.machine->GetHistoryLength() == points + 1) {
        atPoint.push_back(got);
      } else if (points >= 0 && changed.machine->GetHistoryLength() == points - 1) {
        EXPECT_EQ(atPoint.back(), changed.State()) << "back at operation " << step;
        atPoint.pop_back();
      }
    }
    EXPECT_EQ(full.State(), changed.State());
    EXPECT_EQ(full.Schedule(), changed.Schedule());
  }
  GTSStepper::SetFullStep(false);
  GTSPropagationPlan::SetFlatCode(true);
  GTSAbstractInterpretedMachine::SetTrace(true);
  GTSStepperErrorMessenger::TearDown();
  return walked;
}

}  // namespace

TEST(GTSStepperIncremental, RandomWalksMatchFullRecomputationOnEveryFixture) {
  std::vector<std::string> files = GTSFixtures();
  ASSERT_GT(files.size(), 20u);
  unsigned seed = 1;
  int walks = 0;
  for (std::string const& path : files) {
    for (bool timed : {false, true}) {
      for (bool optimized : {false, true}) {
        // The plans evaluate with their flat code, then with the expression visitor alone.
        for (bool flat : {true, false}) {
          SCOPED_TRACE(path + (timed ? " timed" : " untimed") + (optimized ? " optimised" : "") +
                       (flat ? "" : " visitor"));
          if (CompareWalks(path, timed, optimized, flat, seed)) ++walks;
          if (HasFailure()) return;
        }
        ++seed;
      }
    }
  }
  // Most fixtures are models; the others show reading errors.
  EXPECT_GT(walks, 300);
}

// Which models take the incremental way: the mark of a settled state shows it.
TEST(GTSStepperIncremental, OnlyOrderFreeAssertionsAreRecomputedInPart) {
  struct Case {
    char const* file;
    bool settled;
  } const cases[] = {
      {"flow_mixed.xml", true},   {"two_components.xml", true}, {"flow_cycle.xml", false},
      {"flow_conditional.xml", false}, {"opt_cycle.xml", false},
  };
  GTSAbstractInterpretedMachine::SetTrace(false);
  for (Case const& c : cases) {
    SCOPED_TRACE(c.file);
    ModelPtr model(LoadModel(c.file));
    ASSERT_TRUE(model);
    GTSAbstractInterpretedMachine* machine = nullptr;
    ASSERT_EQ(0, GTSInterpretedMachine::Create(model.get(), machine, false));
    int code = machine->Initialize();
    EXPECT_TRUE(code == 0 || code == 3) << code;
    EXPECT_EQ(c.settled, machine->GetExecutionContext()->GetSettledBy() != nullptr);
    EXPECT_EQ(0, machine->FireTransition(0));
    EXPECT_EQ(c.settled, machine->GetExecutionContext()->GetSettledBy() != nullptr);
    delete machine;
  }
  GTSAbstractInterpretedMachine::SetTrace(true);
}

// A flow that becomes nil leaves the incremental way for the full one, and comes back once the
// state gives every flow a value again.
TEST(GTSStepperIncremental, NilFlowFallsBackToFullPropagation) {
  GTSAbstractInterpretedMachine::SetTrace(false);
  ModelPtr model(LoadModel("flow_nil.xml"));
  ASSERT_TRUE(model);
  GTSAbstractInterpretedMachine* machine = nullptr;
  ASSERT_EQ(0, GTSInterpretedMachine::Create(model.get(), machine, false));
  ASSERT_EQ(0, machine->Initialize());
  GTSInterpretationContext* context = machine->GetExecutionContext();
  EXPECT_NE(nullptr, context->GetSettledBy());
  auto value = [&](char const* name) {
    int index = -1;
    machine->GetVariableIndex(UTString(name), index);
    UTVariant v;
    machine->GetValueOfVariable(index, v);
    return Text(v);
  };
  EXPECT_EQ("2:12", value("q"));
  EXPECT_EQ(0, machine->FireTransition(1));  // n: 1 -> 0, 12 div 0 is nil
  EXPECT_EQ(nullptr, context->GetSettledBy());
  EXPECT_EQ("2:-5", value("q"));
  EXPECT_EQ(0, machine->FireTransition(1));  // n: 0 -> -1
  EXPECT_NE(nullptr, context->GetSettledBy());
  EXPECT_EQ("2:-12", value("q"));
  delete machine;
  GTSAbstractInterpretedMachine::SetTrace(true);
}
