// End-to-end runs of the treegen program: identity texts, command-line errors, bad inputs,
// whole runs compared with golden files (running times masked), output files that cannot be
// written, and the Open-PSA outputs of every road loaded and quantified by scram.
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2ETestSupport.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Data(const std::string& name) {
  return std::string(OVT_TEST_DATA_DIR) + "/treegen/" + name;
}

// A folder of its own for each test; runs start in it.
std::string Folder() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string folder = std::string(OVT_BINARY_DIR) + "/treegen_e2e/" + info->name();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

struct ProgramRun {
  int status;
  std::string out;
};

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

ProgramRun Launch(const std::string& exe, const std::string& folder,
               const std::vector<std::string>& words) {
  std::string command = "cd " + Quoted(folder) + " && " + Quoted(exe);
  for (const std::string& word : words) command += " " + Quoted(word);
  command += " > out.txt 2>&1 < /dev/null";
  int raw = std::system(command.c_str());
  return ProgramRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(folder + "/out.txt")};
}

ProgramRun Treegen(const std::string& folder, const std::vector<std::string>& words) {
  return Launch(TREEGEN_EXE, folder, words);
}

std::string MaskTime(const std::string& text) {
  return std::regex_replace(text, std::regex("-> Running time: [^s]*s\\."), "-> Running time: Ts.");
}

void Copy(const std::string& from, const std::string& folder, const std::string& name) {
  std::filesystem::copy_file(Data(from), folder + "/" + name);
}

bool HasScram() { return std::system("command -v scram > /dev/null 2>&1") == 0; }

}  // namespace

TEST(TREEGENProgram, IdentityTextsExitZeroWithoutClosingLine) {
  const std::string folder = Folder();
  ProgramRun version = Treegen(folder, {"--version"});
  EXPECT_EQ(0, version.status);
  EXPECT_EQ("Version 1.4.0 (r20220117-052547)\n", version.out);
  // Help ends the reading: the words after it are not looked at.
  ProgramRun help = Treegen(folder, {"model.xml", "-h", "--bogus"});
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(ReadFile(Data("e2e/help.txt")), help.out);
  ProgramRun where = Treegen(folder, {"--where"});
  EXPECT_EQ(0, where.status);
  EXPECT_EQ(std::string(TREEGEN_EXE) + "\n", where.out);
  ProgramRun information = Treegen(folder, {"--information"});
  EXPECT_EQ(0, information.status);
  EXPECT_EQ(0u, information.out.find("Treegen: a compiler from GTS to Fault Trees in Open-PSA "
                                     "format.\nVersion 1.4.0 (r20220117-052547)\nUsed Libraries:\n"));
}

TEST(TREEGENProgram, CommandLineErrorsExitOne) {
  const std::string folder = Folder();
  Copy("one_event.xml", folder, "model.xml");
  struct Case {
    std::vector<std::string> words;
    const char* out;
  };
  const Case cases[] = {
      {{}, "Error: no input model.\n"},
      {{"--no-part"}, "Error: no input model.\n"},
      {{"--bogus", "model.xml"}, "Error: unknown option \"--bogus\".\n"},
      {{"model.xml", "--print-xml"}, "Error: wrong argument to the option \"--print-xml\".\n"},
      {{"model.xml", "other.xml"}, "Error: more than one input model \"other.xml\".\n"},
      {{"model.xml", "--print-txt", "./model.xml"},
       "Error: the output file is the input model \"./model.xml\".\n"},
      {{"model.xml", "--print-xml", "X", "--print-txt", "./X"},
       "Error: the output file is another output file \"./X\".\n"},
      {{"model.xml", "--print-log", "X", "--print-xml", "X"},
       "Error: the output file is another output file \"X\".\n"},
      {{"model.xml", "--print-xml", "X", "--print-txt", "/proc/self/cwd/X"},
       "Error: the output file is another output file \"/proc/self/cwd/X\".\n"},
      {{"model.xml", "--state-limit"}, "Error: wrong argument to the option \"--state-limit\".\n"},
      {{"--state-limit", "0", "model.xml"},
       "Error: wrong argument to the option \"--state-limit\".\n"},
      {{"--state-limit", "-3", "model.xml"},
       "Error: wrong argument to the option \"--state-limit\".\n"},
      {{"--state-limit", "1e6", "model.xml"},
       "Error: wrong argument to the option \"--state-limit\".\n"},
      {{"--state-limit", "99999999999999999999", "model.xml"},
       "Error: wrong argument to the option \"--state-limit\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    ProgramRun run = Treegen(folder, c.words);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(c.out, run.out);
  }
  // The model survives the refused run.
  EXPECT_EQ(ReadFile(Data("one_event.xml")), ReadFile(folder + "/model.xml"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/X"));
}

TEST(TREEGENProgram, BadInputsFailWithExitOne) {
  const std::string folder = Folder();
  struct Case {
    const char* file;
    const char* start;  // the beginning of the output
  };
  const Case cases[] = {
      {"missing.xml", "missing.xml: file not found.\n"},
      // Bytes of no text, and XML of another kind: the file is named as no GTS model.
      {"e2e/random_bytes.bin",
       "Error: \"random_bytes.bin\" is not a GTS XML model (it does not begin with an XML "
       "declaration); ov3c compiles .ov (Orvane) sources into GTS XML.\n"},
      {"e2e/other_kind.xml",
       "Error: \"other_kind.xml\" is not a GTS XML model (its root element is not \"orvane\"); "
       "ov3c compiles .ov (Orvane) sources into GTS XML.\n"},
      // Without assertion the observers cannot be made variables.
      {"e2e/no_assertion.xml", "1. no_assertion.xml: GTS loaded.\n"},
      // The action in the guard's place reads as an expression of no known operator.
      {"e2e/no_guard.xml", "Error: unknown operator \"assignment\" in transition of event \"e\".\n"},
      // A delay that no program can compute with.
      {"e2e/non_finite_delay.xml", "Error: non-finite real \"nan\" in event \"fail\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string name = std::filesystem::path(c.file).filename();
    if (std::filesystem::exists(Data(c.file))) Copy(c.file, folder, name);
    for (const char* road : {"--no-part", "-b"}) {
      ProgramRun run = Treegen(folder, {road, name});
      EXPECT_EQ(1, run.status);
      EXPECT_EQ(0u, run.out.find(c.start)) << run.out;
      ASSERT_GE(run.out.size(), 29u);
      EXPECT_EQ("\nGenerate Fault Tree: FAILED\n", run.out.substr(run.out.size() - 29));
    }
  }
}

// A run that fails says why: an observer read by another observer is named, and a model error
// met while exploring (a firing that gives one variable two values) is told as the engine
// words it.
TEST(TREEGENProgram, FailedRunTellsItsReason) {
  const std::string folder = Folder();
  Copy("e2e/observer_of_observer.xml", folder, "observers.xml");
  std::filesystem::copy_file(std::string(OVT_TEST_DATA_DIR) + "/walksim/levels.xml",
                             folder + "/levels.xml");
  struct Case {
    std::vector<std::string> words;
    const char* reason;
  } cases[] = {
      {{"observers.xml"}, "Error: observer references cannot be written into the code \"down\".\n"},
      {{"--no-part", "observers.xml"},
       "Error: observer references cannot be written into the code \"down\".\n"},
      {{"-b", "observers.xml"},
       "Error: observer references cannot be written into the code \"down\".\n"},
      {{"levels.xml"},
       "Error in model: evaluated variable flow = 2.5 receives a different value 3.5.\n"},
      {{"-b", "levels.xml"},
       "Error in model: evaluated variable flow = 2.5 receives a different value 3.5.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0]);
    ProgramRun run = Treegen(folder, c.words);
    EXPECT_EQ(1, run.status);
    const std::string ending = std::string(c.reason) + "\nGenerate Fault Tree: FAILED\n";
    ASSERT_GE(run.out.size(), ending.size()) << run.out;
    EXPECT_EQ(ending, run.out.substr(run.out.size() - ending.size()));
  }
}

// A model whose integer counter grows without end: every road stops at the state limit with an
// error naming the limit and the states found, and exits 1.
TEST(TREEGENProgram, UnboundedModelStopsAtTheStateLimit) {
  const std::string folder = Folder();
  // Every element of the format, but with unary minus written "minus": treegen refuses the
  // "neg" the reader holds by name.
  std::string model = ReadFile(std::string(OVT_TEST_DATA_DIR) + "/gtscore/all_elements.xml");
  for (size_t at = model.find("neg>"); at != std::string::npos; at = model.find("neg>", at + 5))
    model.replace(at, 3, "minus");
  std::ofstream(folder + "/model.xml", std::ios::binary) << model;
  const std::string error =
      " found 301 states, more than the state limit of 300 (option --state-limit).\n"
      "\nGenerate Fault Tree: FAILED\n";
  struct Case {
    std::vector<std::string> words;
    const char* explored;
  };
  const Case cases[] = {
      {{"--state-limit", "300", "model.xml"}, "Part_1"},
      {{"-b", "--state-limit", "300", "model.xml"}, "Part_1"},
      {{"model.xml", "--state-limit", "1", "--state-limit", "300"}, "Part_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0]);
    ProgramRun run = Treegen(folder, c.words);
    EXPECT_EQ(1, run.status);
    std::string ending = std::string("Error: the exploration of \"") + c.explored + "\"" + error;
    ASSERT_GE(run.out.size(), ending.size()) << run.out;
    EXPECT_EQ(ending, run.out.substr(run.out.size() - ending.size()));
  }
  // The counter model's 100000 states stay within the default limit.
  Copy("counter.xml", folder, "counter.xml");
  ProgramRun counter = Treegen(folder, {"--no-part", "counter.xml"});
  EXPECT_EQ(0, counter.status) << counter.out;
}

TEST(TREEGENProgram, PumpsDefaultRouteMatchesGoldenFiles) {
  const std::string folder = Folder();
  Copy("pumps.xml", folder, "pumps.xml");
  ProgramRun run = Treegen(folder, {"--print-xml", "pumps.opsa.xml", "--print-txt", "pumps.txt",
                                    "--print-log", "pumps.log", "pumps.xml"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(ReadFile(Data("e2e/pumps_stdout.txt")), MaskTime(run.out));
  EXPECT_EQ(ReadFile(Data("e2e/pumps.opsa.xml")), ReadFile(folder + "/pumps.opsa.xml"));
  EXPECT_EQ(ReadFile(Data("e2e/pumps.txt")), ReadFile(folder + "/pumps.txt"));
  std::string log = ReadFile(folder + "/pumps.log");
  EXPECT_EQ(0u, log.find("pumps.xml: GTS loaded.\n\n"));
  EXPECT_NE(std::string::npos, log.find("composed_gts Plant\n"));
}

TEST(TREEGENProgram, BooleanRouteOnAModelRestingInItsInitialState) {
  const std::string folder = Folder();
  Copy("e2e/stable_only.xml", folder, "stable_only.xml");
  ProgramRun run = Treegen(folder, {"-b", "--no-part", "stable_only.xml"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(ReadFile(Data("e2e/stable_only_stdout.txt")), MaskTime(run.out));
}

TEST(TREEGENProgram, OutputFileThatCannotBeOpenedFails) {
  const std::string folder = Folder();
  Copy("parallel.xml", folder, "parallel.xml");
  for (std::vector<std::string> road : {std::vector<std::string>{}, {"--no-part"}, {"-b"}}) {
    for (const char* option : {"--print-xml", "--print-txt", "--print-log"}) {
      std::vector<std::string> words = road;
      words.insert(words.end(), {option, "no_such_folder/out", "parallel.xml"});
      SCOPED_TRACE(std::string(option) + (road.empty() ? "" : " " + road[0]));
      ProgramRun run = Treegen(folder, words);
      EXPECT_EQ(1, run.status);
      EXPECT_NE(std::string::npos,
                run.out.find("Error: cannot open file \"no_such_folder/out\": No such file or "
                             "directory.\n"))
          << run.out;
      EXPECT_EQ(std::string::npos, run.out.find("OK"));
    }
  }
}

// A write that fails (a full device) fails the run with the file named, whichever output it
// hits; the run that succeeds replaces an earlier output whole.
TEST(TREEGENProgram, FailedWriteFailsTheRun) {
  const std::string folder = Folder();
  Copy("parallel.xml", folder, "parallel.xml");
  for (std::vector<std::string> road : {std::vector<std::string>{}, {"--no-part"}, {"-b"}}) {
    for (const char* option : {"--print-xml", "--print-txt", "--print-log"}) {
      std::vector<std::string> words = road;
      words.insert(words.end(), {option, "/dev/full", "parallel.xml"});
      SCOPED_TRACE(std::string(option) + (road.empty() ? "" : " " + road[0]));
      ProgramRun run = Treegen(folder, words);
      EXPECT_EQ(1, run.status);
      EXPECT_NE(std::string::npos,
                run.out.find("Error: cannot write file \"/dev/full\": No space left on device.\n"))
          << run.out;
      EXPECT_NE(std::string::npos, run.out.find("\nGenerate Fault Tree: FAILED\n"));
    }
  }
}

// Reader errors, also those after which the reader once went on, fail the run; a model that
// exists but cannot be read is reported with the system's reason, not as missing.
TEST(TREEGENProgram, ReportedModelErrorsFailTheRun) {
  const std::string folder = Folder();
  std::filesystem::copy_file(
      std::string(OVT_TEST_DATA_DIR) + "/gtscore/assertion_and_procedures.xml",
      folder + "/both.xml");
  std::filesystem::create_directory(folder + "/folder.xml");
  struct Case {
    const char* file;
    const char* start;
  };
  const Case cases[] = {
      {"both.xml",
       "Error: not well formed GTS model.\n\tIt contains both a global assertion and a set of "
       "procedures.\n"},
      {"folder.xml", "folder.xml: Is a directory.\n"},
  };
  for (const Case& c : cases) {
    for (const char* road : {"--no-part", "-b"}) {
      SCOPED_TRACE(std::string(c.file) + " " + road);
      ProgramRun run = Treegen(folder, {road, c.file});
      EXPECT_EQ(1, run.status);
      EXPECT_EQ(0u, run.out.find(c.start)) << run.out;
      EXPECT_NE(std::string::npos, run.out.find("\nGenerate Fault Tree: FAILED\n"));
    }
  }
}

// An operator no program computes (here in a delay) is refused on every road: an error names
// it, the run fails and no fault tree is written.
TEST(TREEGENProgram, UnknownOperatorIsRefused) {
  const std::string folder = Folder();
  Copy("e2e/unknown_operator.xml", folder, "model.xml");
  for (const char* road : {"--no-part", "-b"}) {
    SCOPED_TRACE(road);
    ProgramRun run =
        Treegen(folder, {road, "--print-xml", "trees.xml", "--print-txt", "trees.txt", "model.xml"});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("Error: unknown operator \"nosuch\" in event \"e\".\n"
              "\nGenerate Fault Tree: FAILED\n",
              run.out);
    EXPECT_FALSE(std::filesystem::exists(folder + "/trees.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/trees.txt"));
  }
}

// Standard output on a full device: the lost text is said on standard error and the run fails.
TEST(TREEGENProgram, FullStandardOutputFailsTheRun) {
  const std::string folder = Folder();
  Copy("parallel.xml", folder, "parallel.xml");
  const e2etest::FullOutputRun run = e2etest::RunOnFullStandardOutput(
      folder, Quoted(TREEGEN_EXE) + " parallel.xml");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(e2etest::kFullStandardOutputError, run.err);
}

TEST(TREEGENProgram, EveryRoadGivesTheClosedFormUnderScram) {
  if (!HasScram()) GTEST_SKIP() << "scram is not installed: the Open-PSA outputs are not checked";
  const std::string folder = Folder();
  struct Model {
    const char* file;
    double down;  // probability of down = true at t = 1000 with rates 1e-3
  };
  const Model models[] = {
      {"series.xml", 0.8646647}, {"parallel.xml", 0.3995764}, {"two_of_three.xml", 0.6935683}};
  const std::vector<std::vector<std::string>> roads = {
      {}, {"--no-part"}, {"--no-prime-implicants"}, {"--extended-boolean"}, {"-b"},
      {"-b", "--no-part"}};
  for (const Model& model : models) {
    Copy(model.file, folder, model.file);
    for (const auto& road : roads) {
      std::string label = model.file;
      for (const auto& word : road) label += " " + word;
      SCOPED_TRACE(label);
      std::vector<std::string> words = road;
      words.insert(words.end(), {"--print-xml", "out.xml", model.file});
      ASSERT_EQ(0, Treegen(folder, words).status);
      ProgramRun valid = Launch("scram", folder, {"--validate", "out.xml"});
      EXPECT_EQ(0, valid.status) << valid.out;
      ProgramRun quantified = Launch("scram", folder, {"--bdd", "--probability", "true",
                                                    "--mission-time", "1000", "-o",
                                                    "report.xml", "out.xml"});
      ASSERT_EQ(0, quantified.status) << quantified.out;
      std::smatch match;
      std::string report = ReadFile(folder + "/report.xml");
      ASSERT_TRUE(std::regex_search(
          report, match,
          std::regex("<sum-of-products name=\"down_true\"[^>]*probability=\"([^\"]+)\"")));
      EXPECT_NEAR(model.down, std::stod(match[1]), 1e-6);
    }
  }
}

TEST(TREEGENProgram, BooleanRouteWritesOneDocument) {
  const std::string folder = Folder();
  Copy("two_events.xml", folder, "model.xml");
  // With both files named only the Open-PSA one is written.
  ProgramRun both = Treegen(folder, {"-b", "--print-xml", "equations.xml", "--print-txt", "equations.txt",
                                     "model.xml"});
  EXPECT_EQ(0, both.status);
  EXPECT_TRUE(std::filesystem::exists(folder + "/equations.xml"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/equations.txt"));
  // The text file alone gets the equations, which no longer go to standard output.
  ProgramRun text = Treegen(folder, {"-b", "--no-part", "--print-txt", "equations.txt", "model.xml"});
  EXPECT_EQ(0, text.status);
  EXPECT_EQ("AND_0 = 1  ;\nAND_1 = ( a & -b )  ;\nAND_2 = ( -a & b )  ;\nAND_3 = ( AND_1 | AND_2 )"
            "  ;\nx_false = AND_0  ;\nx_true = AND_3  ;\n",
            ReadFile(folder + "/equations.txt"));
  EXPECT_EQ(std::string::npos, text.out.find("AND_0"));
  // A repeated file option keeps the last name.
  ProgramRun repeated = Treegen(folder, {"--print-xml", "first.xml", "--print-xml", "last.xml",
                                         "model.xml"});
  EXPECT_EQ(0, repeated.status);
  EXPECT_FALSE(std::filesystem::exists(folder + "/first.xml"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/last.xml"));
}
