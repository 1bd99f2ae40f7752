// The build command run in-process on the small models of tests/data/vort/build: the
// message of each bad use and what the stages leave on the target model.
#include "vort/script/VORTInterpreter.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vort/script/VORTScriptTestSupport.h"

namespace {

namespace fs = std::filesystem;

using vorttest::EvalText;
using vorttest::RunResult;
using vorttest::ScratchFolder;

// A scratch folder holding every build fixture.
class BuildFolder : public ScratchFolder {
public:
  BuildFolder() {
    const fs::path data = fs::path(OVT_TEST_DATA_DIR) / "vort" / "build";
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
      fs::copy_file(entry.path(), GetPath() / entry.path().filename());
  }
};

std::string Out(const std::string& middle) {
  return "load VORT script s.vs\nexecute VORT script s.vs\n" + middle + "done VORT script s.vs\n";
}

// One catalogue message as printed; a line of -1 leaves the location out.
std::string Message(int code, int line, const std::string& text) {
  std::string head = "ERROR code: " + std::to_string(code);
  if (line >= 0) head += " file: s.vs line: " + std::to_string(line);
  return head + "\n" + text + "\n---\n\n";
}

struct Case {
  const char* name;
  const char* script;
  int status;
  std::string out;  // between the execute and done lines
  std::string err;
};

void RunCases(const std::vector<Case>& cases) {
  BuildFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult run = EvalText(folder, c.script);
    EXPECT_EQ(run.result, c.status);
    EXPECT_EQ(run.out, Out(c.out));
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace

TEST(VORTBuildCommand, EachBadUseGivesItsMessage) {
  RunCases({
      {"no word", "build;", 1, "", Message(11201, 1, "Too few arguments.")},
      {"word not an identifier", "build 3;", 1, "",
       Message(11205, 1, "The value of argument 1 must be an identifier.")},
      {"wrong number of arguments", "build target-model extra;", 1, "",
       Message(11202, -1, "Wrong number of arguments: 1 expected, 2 given.")},
      {"words are case-sensitive", "build bdd top;", 1, "",
       Message(11210, -1, "Invalid value bdd of argument 1.")},
      {"target handle not an identifier",
       "load model \"build_model.sbe\";\nbuild system top target-handle = 3;", 1, "",
       Message(11305, 2, "The value of option target-handle must be an identifier.")},
      {"no target model", "build BDT-from-ZBDD top;", 1, "",
       Message(11001, 1, "The target model has not been built yet.")},
      {"unknown variable", "load model \"build_model.sbe\";\nbuild system nothere;", 1, "",
       Message(10039, 2, "Variable (event) nothere is not defined")},
      {"a parameter is no variable", "load model \"build_model.sbe\";\nbuild system lambda;", 1,
       "", Message(10061, 2, "Type conflict: lambda is not declared as a variable (event)")},
      {"undeclared class", "load model \"undeclared_class.sbe\";\nbuild target-model;", 4, "",
       Message(12005, -1, "Undeclared element D.") +
           Message(12006, -1, "Unable to complete declaration of x.") +
           Message(12006, -1, "Unable to complete declaration of y.") +
           Message(12006, -1, "Unable to complete declaration of top.")},
      // The queue that stalls counts one error above its messages.
      {"undeclared event", "load model \"undeclared_event.sbe\";\nbuild preprocessed-model top;",
       2, "", Message(12006, -1, "Unable to complete declaration of top.")},
      {"constant false after preprocessing",
       "load model \"contradiction.sbe\";\nbuild system top;\nbuild system top;", 1, "",
       Message(11022, -1, "Gate top reduces to constant false (after pre-processing)")},
      {"constant true after preprocessing", "load model \"tautology.sbe\";\nbuild system top;", 1,
       "", Message(11023, -1, "Gate top reduces to constant true (after pre-processing)")},
  });
}
