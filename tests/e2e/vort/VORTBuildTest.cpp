// End-to-end runs of the build command through vorthost: the model stages and diagram words on
// the small models of tests/data/vort/build, and the message of each bad use, each run in a
// fresh temporary folder.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/vort/VORTHostTestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(OVT_TEST_DATA_DIR) / "vort" / "build";

using vorttest::ReadFile;
using vorttest::RunResult;

// A temporary folder holding every fixture of the build models and the script s.vs.
class RunFolder : public vorttest::RunFolder {
public:
  RunFolder() : vorttest::RunFolder("vort-build") {
    for (const fs::directory_entry& entry : fs::directory_iterator(kData)) Copy(entry.path());
  }
  // Writes the script as s.vs and runs vorthost on it inside the folder.
  RunResult Run(const std::string& script) const { return HostScript(script); }
};

// The phase lines around what the statements print.
std::string Out(const std::string& middle) {
  return "load VORT script s.vs\nexecute VORT script s.vs\n" + middle + "done VORT script s.vs\n";
}

// One catalogue message as printed; a line of -1 leaves the location out.
std::string Message(int code, int line, const std::string& text) {
  std::string head = "ERROR code: " + std::to_string(code);
  if (line >= 0) head += " file: s.vs line: " + std::to_string(line);
  return head + "\n" + text + "\n---\n\n";
}

// Running times vary: "\trunning-time\t<text>" becomes "\trunning-time\tT".
std::string MaskTimes(const std::string& text) {
  return std::regex_replace(text, std::regex("\trunning-time\t[^\n]*"), "\trunning-time\tT");
}

struct Case {
  const char* name;
  const char* script;
  int status;
  std::string out;  // between the execute and done lines, times masked
  std::string err;
};

void RunCases(const std::vector<Case>& cases) {
  RunFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult run = folder.Run(c.script);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(MaskTimes(run.out), Out(c.out));
    EXPECT_EQ(run.err, c.err);
  }
}

const char kInflation[] = "-- 1\n-- 2\n-- 3\n-- 4\n-- 5\n";

}  // namespace

TEST(VORTBuild, ModelStagesOnAModelWithEveryKindOfFormula) {
  RunCases({
      {"every model stage, twice where it is kept",
       "load model \"build_model.sbe\";\nbuild target-model;\nbuild preprocessed-model top;\n"
       "build system top;\nbuild system top target-handle = other;\nbuild target-model;\n"
       "build inflated-model;\n",
       0, "", ""},
      {"inflation of dotted names, then a build on the blocks",
       "load model \"dotted.sbe\";\nbuild inflated-model;\nbuild system top;\n"
       "print target-model output = \"target.txt\";\n",
       0, kInflation, ""},
      {"inflation of a model that is not pure",
       "load model \"classes.sbe\";\nbuild inflated-model;\n", 1, "",
       Message(12007, -1, "A pure model was expected.")},
  });
}

TEST(VORTBuild, InstancesOfAClassFlattenIntoDottedNames) {
  RunFolder folder;
  RunResult run = folder.Run(
      "load model \"classes.sbe\";\nbuild target-model;\nprint target-model output = \"t.txt\";\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::string target = ReadFile(folder.GetPath() / "t.txt");
  EXPECT_NE(target.find("gate i1.g = i1.x or i1.y;"), std::string::npos) << target;
  EXPECT_NE(target.find("gate i2.g = i2.x or i2.y;"), std::string::npos) << target;
  EXPECT_NE(target.find("gate top = i1.g and i2.g;"), std::string::npos) << target;
}

// The top's probability at mission time 0 after the script's loads and builds, or the errors.
std::string TopProbability(const RunFolder& folder, const std::string& loads) {
  RunResult run = folder.Run(loads + "build BDD top;\ncompute probability top mission-time = 0.0 output = \"p.txt\";\n");
  if (run.status != 0 || !run.err.empty()) return run.err;
  std::string text = ReadFile(folder.GetPath() / "p.txt");
  return text.substr(text.rfind('\t') + 1);
}

TEST(VORTBuild, ReferencesToDeclarationsMadeLaterComplete) {
  RunFolder folder;
  struct Case {
    const char* name;
    const char* loads;
    const char* probability;
  };
  // forward_references: 1 - (1 - 0.28)(1 - 0.44)(1 - 0.050095); forward_dotted: 0.28 x 0.5.
  const Case cases[] = {
      {"blocks and instances naming what comes after them", "load model \"forward_references.sbe\";\n", "0.616998\n"},
      {"inflated dotted names naming a later block",
       "load model \"forward_dotted.sbe\";\nbuild inflated-model;\nbuild target-model;\n", "0.14\n"},
      {"inflated twice", "load model \"forward_dotted.sbe\";\nbuild inflated-model;\nbuild target-model;\n"
       "build inflated-model;\n", "0.14\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TopProbability(folder, c.loads), c.probability);
  }
  // A reference to nothing still stalls the outermost queue once the nested queue handed it on:
  // 12006 for the gate alone (the top found the gate declared), one count above the messages.
  folder.Write("nothing.sbe", "block b\n  gate g = owner.nowhere or e;\n  basic-event e = 0.1;\nend\ngate top = b.g;\n");
  RunResult run = folder.Run("load model \"nothing.sbe\";\nbuild target-model;\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, Message(12006, -1, "Unable to complete declaration of b.g."));
}

TEST(VORTBuild, OpenPSAFixturesBuildTheirTargetModels) {
  RunFolder folder;
  for (const char* file : {"standard.xml", "components.xml", "undefined.xml"}) {
    SCOPED_TRACE(file);
    folder.Copy(kData.parent_path() / file);
    RunResult run = folder.Run(std::string("load model \"") + file + "\" format = open-psa;\nbuild target-model;\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
  }
}

TEST(VORTBuild, EveryDiagramWordInOneScriptWithItsRunningTime) {
  // The shared gate and the vote are modules: one block of six lines each before the top's four.
  const std::string modules =
      "Module shared\n\t#Gates\t1\n\t#BE\t2\n\t#MCS\t2\n\tprobability 0.003\n"
      "\tpmax(MCS)\t0.002\n"
      "Module vote\n\t#Gates\t1\n\t#BE\t3\n\t#MCS\t3\n\tprobability 0.0004\n"
      "\tpmax(MCS)\t0.00015\n"
      "Top-Event top\n\t#Gates\t5\n\t#BE\t5\n\t#Modules\t2\n";
  std::string times;
  for (const char* word : {"BDT", "BDD", "WBDD", "WBDD", "ZBDD-from-BDD", "WZBDD-from-BDD",
                           "BDD-from-BDT", "BDT-from-BDD", "ZBDD-from-BDD"})
    times += std::string("build ") + word + "\trunning-time\tT\n";
  RunCases({
      {"every word, verbose",
       "load model \"build_model.sbe\";\nverbose == true;\nbuild BDT top;\nbuild BDD top;\n"
       "build WBDD top target-handle = W1 minimum-probability = 1e-6;\n"
       "build WBDD top target-handle = W2;\nbuild ZBDD-from-BDD top;\n"
       "build WZBDD-from-BDD top target-handle = WZ;\n"
       "build BDD-from-BDT top target-handle = B2;\nbuild BDT-from-BDD top target-handle = T2;\n"
       "build ZBDD-from-BDT top target-handle = Z2;\n",
       0, modules + times,
       ""},
      {"quiet without verbose", "load model \"small_tree.sbe\";\nbuild BDD top;\n", 0, "", ""},
      {"BDT from ZBDD, timed after its report",
       "load model \"small_tree.sbe\";\nverbose == true;\nbuild BDD top;\n"
       "build ZBDD-from-BDD top;\nbuild BDT-from-ZBDD top;\n",
       1,
       "build BDD\trunning-time\tT\nbuild ZBDD-from-BDD\trunning-time\tT\n"
       "build BDT-from-ZBDD\trunning-time\tT\n",
       "ERROR code: 13002\nCommand not implemented yet.\n---\n\n"},
  });
}

TEST(VORTBuild, ALongAlternatingChainOnASmallStack) {
  // g0 = e0 or g1, g1 = e1 and g2, ...: 1,000 gates deep. With 128 KB of stack, a walk that
  // recursed along the chain would overflow, sanitizers or not; the full 100,000-gate chain is
  // a benchmark (bench/vort/build_chain.sh).
  RunFolder folder;
  const int depth = 1000;
  {
    std::ofstream model(folder.GetPath() / "chain.sbe", std::ios::binary);
    for (int i = 0; i < depth; ++i)
      model << "gate g" << i << " = e" << i << (i % 2 == 0 ? " or g" : " and g") << i + 1 << ";\n";
    model << "gate g" << depth << " = e" << depth << " or e" << depth + 1 << ";\n";
    for (int i = 0; i <= depth + 1; ++i) model << "basic-event e" << i << " = 0.01;\n";
  }
  std::ofstream(folder.GetPath() / "s.vs", std::ios::binary)
      << "load model \"chain.sbe\";\nbuild BDD g0 keep-intermediate-BDD-handles = false;\n"
         "build ZBDD-from-BDD g0;\nbuild BDT-from-BDD g0;\n";
  std::string command = "cd '" + folder.GetPath().string() +
                        "' && ulimit -s 128 && '" VORTHOST_EXE "' s.vs > run.out 2> run.err";
  int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(folder.GetPath() / "run.err");
  EXPECT_EQ(ReadFile(folder.GetPath() / "run.out"), Out(""));
}
