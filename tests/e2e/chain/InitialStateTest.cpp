// The initial state of compiled models: ov3c writes the GTS XML, both machines initialise it.
// A flow that nothing assigns but that feeds others (the pumps' source) must be at its default
// while the initial instruction runs.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gtscore/GTSModel.h"
#include "gtsengine/GTSAbstractInterpretedMachine.h"
#include "gtsengine/GTSInterpretedMachine.h"
#include "gtsengine/GTSStepperErrorMessenger.h"
#include "gtsengine/GTSTimedConstraintInterpretedMachine.h"
#include "tests/e2e/chain/ChainTestSupport.h"
#include "tests/gtscore/GTSTestSupport.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

namespace fs = std::filesystem;

using chaintest::ScratchFolder;

// Compiles `source` into GTS XML inside `folder`; the exit code of ov3c.
int Compile(const ScratchFolder& folder, const fs::path& source, const std::string& xml) {
  // The shell changes to the folder first, so a relative xml name lands there, and a relative
  // source path would be looked up there too. The output of ov3c is discarded, which leaves the
  // exit code as the only sign of failure.
  std::string command = "cd '" + folder.GetPath().string() + "' && '" OV3C_EXE "' --gts-xml '" +
                        xml + "' '" + source.string() + "' > /dev/null 2>&1";
  int raw = std::system(command.c_str());
  // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256.
  // An end by signal gives -1, which callers treat like any other non-zero code.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The messenger collects the engine's trace and model errors for one test.
class Messages {
public:
  // The engine is given the address of this object's writer, so TearDown must run before the
  // writer goes away; the destructor body does, as members are destroyed after it. The set-up is
  // static, so keep one Messages alive at a time.
  Messages() { GTSStepperErrorMessenger::SetUp(&writer); }
  ~Messages() { GTSStepperErrorMessenger::TearDown(); }
  // Looks for the exact word "Error" in the collected text, so trace lines without it do not
  // count.
  bool HasError() const { return writer.text.find("Error") != std::string::npos; }
  gtstest::StringWriter writer;
};

enum class Kind { Untimed, Timed };

std::unique_ptr<GTSAbstractInterpretedMachine> MakeMachine(GTSModel* model, Kind kind) {
  // Starts at null so that a Create which sets nothing yields an empty pointer, on which the
  // callers' ASSERT_TRUE stops.
  GTSAbstractInterpretedMachine* machine = nullptr;
  int code = kind == Kind::Untimed
                 ? GTSInterpretedMachine::Create(model, machine, true)
                 : GTSTimedConstraintInterpretedMachine::Create(model, machine, true, false);
  // EXPECT and not ASSERT, since the fatal form of GoogleTest returns without a value and cannot
  // be used in a function that returns one.
  EXPECT_EQ(0, code);
  return std::unique_ptr<GTSAbstractInterpretedMachine>(machine);
}

UTVariant Variable(GTSAbstractInterpretedMachine& machine, const char* name) {
  int index = -1;
  machine.GetVariableIndex(UTString(name), index);
  UTVariant value;
  EXPECT_EQ(0, machine.GetValueOfVariable(index, value)) << name;
  return value;
}

UTVariant Observer(GTSAbstractInterpretedMachine& machine, const char* name) {
  int count = 0;
  machine.GetNumberOfObservers(count);
  UTVariant value;
  for (int i = 0; i < count; ++i) {
    UTString observer;
    if (machine.GetObserverName(i, observer) == 0 && observer == UTString(name)) {
      // Calculated again on each call, just before the read, so that a check made after
      // FireTransition or Backtrack does not rest on a value from an earlier state.
      EXPECT_EQ(0, machine.CalculateObservers());
      EXPECT_EQ(0, machine.GetValueOfObserver(i, value));
      return value;
    }
  }
  // Marks the test as failed but does not stop it; the caller goes on with a default-constructed
  // value.
  ADD_FAILURE() << "no observer " << name;
  return value;
}

}  // namespace

TEST(InitialState, PumpsStartSuppliedOnBothMachines) {
  ScratchFolder folder;
  // The path stays empty when the temporary folder could not be made, and the commands and file
  // names below would then not point into a scratch folder.
  ASSERT_FALSE(folder.GetPath().empty());
  ASSERT_EQ(0, Compile(folder, fs::path(OVT_EXAMPLES_DIR) / "pumps.ov", "pumps.xml"));
  for (Kind kind : {Kind::Untimed, Kind::Timed}) {
    SCOPED_TRACE(kind == Kind::Untimed ? "untimed" : "timed");
    GTSModel* loaded = nullptr;
    ASSERT_EQ(0, gtstest::Load((folder.GetPath() / "pumps.xml").string(), loaded));
    // Declared before the machine, which was given a plain pointer to the model, so that the
    // machine is destroyed first.
    std::unique_ptr<GTSModel> model(loaded);
    std::unique_ptr<GTSAbstractInterpretedMachine> machine = MakeMachine(model.get(), kind);
    ASSERT_TRUE(machine);
    // Set up once the machine exists, so it collects from Initialize onwards; the check at the end
    // of the loop body also covers the firing and the backtrack.
    Messages messages;
    EXPECT_EQ(0, machine->Initialize());
    EXPECT_FALSE(messages.HasError()) << messages.writer.text;
    for (const char* name :
         {"P1.input", "P2.input", "P1.output", "P2.output", "source", "supplied"}) {
      EXPECT_TRUE(Variable(*machine, name).Equals(true)) << name;
    }
    EXPECT_TRUE(Observer(*machine, "lost").Equals(false));

    // One firing of ccf must take P1.output and supplied to false and turn the observer lost to
    // true; Backtrack must then undo it.
    int ccf = -1;
    ASSERT_EQ(0, machine->GetTransitionByName(UTString("ccf"), ccf));
    EXPECT_EQ(0, machine->FireTransition(ccf));
    EXPECT_TRUE(Variable(*machine, "P1.output").Equals(false));
    EXPECT_TRUE(Variable(*machine, "supplied").Equals(false));
    EXPECT_TRUE(Observer(*machine, "lost").Equals(true));

    EXPECT_EQ(0, machine->Backtrack());
    EXPECT_TRUE(Variable(*machine, "supplied").Equals(true));
    EXPECT_TRUE(Observer(*machine, "lost").Equals(false));
    EXPECT_FALSE(messages.HasError()) << messages.writer.text;
  }
}

// Every model of the test data and the examples that ov3c compiles starts cleanly.
TEST(InitialState, EveryCompiledModelInitialises) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.GetPath().empty());
  std::vector<fs::path> sources;
  for (const char* root : {OVT_TEST_DATA_DIR, OVT_EXAMPLES_DIR}) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_regular_file() && entry.path().extension() == ".ov") {
        sources.push_back(entry.path());
      }
    }
  }
  // Directory iteration has no specified order; sorting keeps the model numbers and the order of
  // failures the same from run to run.
  std::sort(sources.begin(), sources.end());
  int compiled = 0;
  for (const fs::path& source : sources) {
    SCOPED_TRACE(source.string());
    std::string xml = "model" + std::to_string(compiled) + ".xml";
    // A model without block compiles to no GTS file at all.
    if (Compile(folder, source, xml) != 0 || !fs::exists(folder.GetPath() / xml)) continue;
    // Counts only sources that gave a file, so a skipped one leaves its number to the next: if the
    // second of three sources is rejected, the third becomes model1.xml.
    ++compiled;
    GTSModel* loaded = nullptr;
    // A model that fails to load ends the whole test, while the EXPECT checks below let the
    // remaining sources run.
    ASSERT_EQ(0, gtstest::Load((folder.GetPath() / xml).string(), loaded));
    std::unique_ptr<GTSModel> model(loaded);
    // Both machines use the same loaded model, one after the other: the first is destroyed at the
    // end of its pass, and the second starts from the model as the first left it.
    for (Kind kind : {Kind::Untimed, Kind::Timed}) {
      SCOPED_TRACE(kind == Kind::Untimed ? "untimed" : "timed");
      std::unique_ptr<GTSAbstractInterpretedMachine> machine = MakeMachine(model.get(), kind);
      ASSERT_TRUE(machine);
      Messages messages;
      EXPECT_EQ(0, machine->Initialize());
      EXPECT_FALSE(messages.HasError()) << messages.writer.text;
    }
  }
  // Most of the data is well-formed models; a table that ran on nothing proves nothing.
  EXPECT_GE(compiled, 10);
}
