// End-to-end runs of the pathgen program: identity texts, command-line errors, whole runs
// compared with golden files, the log file, bad inputs and outputs that would replace inputs,
// exit statuses; and the replay of every SIMU block by walksim.
#include <sys/wait.h>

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

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string Data(const std::string& name) {
  return std::string(OVT_TEST_DATA_DIR) + "/pathgen/" + name;
}

std::string Golden(const std::string& name) { return Data("e2e/" + name); }

// A folder of its own for each test; runs start in it.
std::string Folder() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string folder = std::string(OVT_BINARY_DIR) + "/pathgen_e2e/" + info->name();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

struct ProgramRun {
  bool exited;
  int status;
  std::string out;  // standard output
  std::string err;  // standard error
};

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

ProgramRun Execute(const std::string& exe, const std::string& folder,
                   const std::vector<std::string>& words, const std::string& input = "") {
  std::string command = "cd " + Quoted(folder) + " && " + Quoted(exe);
  for (const std::string& word : words) command += " " + Quoted(word);
  command += " > out.txt 2> err.txt";
  if (!input.empty()) command += " < " + Quoted(input);
  else command += " < /dev/null";
  int raw = std::system(command.c_str());
  ProgramRun run{WIFEXITED(raw), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", ""};
  run.out = ReadFile(folder + "/out.txt");
  run.err = ReadFile(folder + "/err.txt");
  return run;
}

ProgramRun Pathgen(const std::string& folder, const std::vector<std::string>& words) {
  return Execute(PATHGEN_EXE, folder, words);
}

// The model and the configuration copied into the folder, under the names the runs use.
void Inputs(const std::string& folder, const std::string& model, const std::string& config) {
  std::filesystem::copy_file(Data(model), folder + "/model.xml");
  std::filesystem::copy_file(Golden(config), folder + "/config.xml");
}

}  // namespace

TEST(PATHGENProgram, IdentityTextsExitZero) {
  const std::string folder = Folder();
  struct Case {
    std::vector<std::string> words;
    std::string out;
  } cases[] = {
      {{"--version"}, "Version 1.0.0 (r20220117-052615)\n"},
      {{"-h"}, ReadFile(Golden("help.out"))},
      {{"--help", "--bogus"}, ReadFile(Golden("help.out"))},
      {{"--where", "-c"}, std::string(PATHGEN_EXE) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0]);
    ProgramRun run = Pathgen(folder, c.words);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(c.out, run.out);
  }
  ProgramRun info = Pathgen(folder, {"--information"});
  EXPECT_EQ(0, info.status);
  EXPECT_EQ(0u, info.out.find("Pathgen: A generator of sequences"));
  EXPECT_NE(std::string::npos, info.out.find("Version 1.0.0 (r20220117-052615)\nUsed Libraries:\n - "));
}

TEST(PATHGENProgram, CommandLineErrorsExitOne) {
  const std::string folder = Folder();
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::string out;
  } cases[] = {
      {"program name alone", {}, "Error: no input model.\n"},
      {"model without configuration", {"model.xml"}, "Error: no configuration file.\n"},
      {"configuration without model", {"-c", "config.xml"}, "Error: no input model.\n"},
      {"unknown option first", {"-x", "--help", "model.xml"}, "Error: unknown option \"-x\".\n"},
      {"configuration option last", {"model.xml", "--configuration"},
       "Error: wrong argument to the option \"-c\" or \"--configuration\".\n"},
      {"log option last", {"-c", "config.xml", "model.xml", "--log"},
       "Error: wrong argument to the option \"--log\".\n"},
      {"search limit last", {"-c", "config.xml", "model.xml", "--search-limit"},
       "Error: wrong argument to the option \"--search-limit\".\n"},
      {"search limit zero", {"--search-limit", "0", "-c", "config.xml", "model.xml"},
       "Error: wrong argument to the option \"--search-limit\".\n"},
      {"search limit negative", {"--search-limit", "-5", "-c", "config.xml", "model.xml"},
       "Error: wrong argument to the option \"--search-limit\".\n"},
      {"search limit not a number", {"--search-limit", "1e6", "-c", "config.xml", "model.xml"},
       "Error: wrong argument to the option \"--search-limit\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run = Pathgen(folder, c.words);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(c.out, run.out);
  }
}

TEST(PATHGENProgram, ExecutionTimeFollowsAStop) {
  const std::string folder = Folder();
  ProgramRun run = Pathgen(folder, {"--execution-time", "--version"});
  EXPECT_EQ(0, run.status);
  EXPECT_TRUE(std::regex_match(
      run.out, std::regex("Version 1\\.0\\.0 \\(r20220117-052615\\)\nTotal time: [0-9a-z ]*seconds?\n")))
      << run.out;
}

TEST(PATHGENProgram, WholeRunInFourFormats) {
  const std::string folder = Folder();
  Inputs(folder, "repairable.xml", "four_formats.xml");
  ProgramRun run = Pathgen(folder, {"-v", "-c", "config.xml", "model.xml"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(ReadFile(Golden("verbose.out")), run.out);
  for (const char* file : {"down.txt", "down.csv", "down.xml", "down.simu"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(ReadFile(Golden(file)), ReadFile(folder + "/" + file));
  }
  // Quiet mode prints nothing.
  ProgramRun quiet = Pathgen(folder, {"-c", "config.xml", "model.xml"});
  EXPECT_EQ(0, quiet.status);
  EXPECT_EQ("", quiet.out);
}

TEST(PATHGENProgram, LogFileTakesTheMessengerOnly) {
  const std::string folder = Folder();
  Inputs(folder, "repairable.xml", "four_formats.xml");
  ProgramRun run = Pathgen(folder, {"--execution-time", "-v", "--log", "run.log", "-c",
                                    "config.xml", "model.xml"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(ReadFile(Golden("verbose.out")), ReadFile(folder + "/run.log"));
  EXPECT_EQ(0u, run.out.find("Total time: ")) << run.out;
  // Repeated value options join their texts.
  ProgramRun joined = Pathgen(folder, {"-v", "--log", "run", "--log", ".log2", "-c",
                                       "config.xml", "model.xml"});
  EXPECT_EQ(0, joined.status);
  EXPECT_EQ(ReadFile(Golden("verbose.out")), ReadFile(folder + "/run.log2"));
  // The model reader's messages stay on standard output; the failure line goes to the log.
  WriteFile(folder + "/broken.xml",
            "<?xml version=\"1.0\"?>\n<orvane><define-block name=\"M\"><define-event name=\"go\"/>"
            "<transition><event name=\"go\"/><variable name=\"x\"/><skip/></transition>"
            "</define-block></orvane>\n");
  ProgramRun broken = Pathgen(folder, {"--log", "broken.log", "-c", "config.xml", "broken.xml"});
  EXPECT_EQ(1, broken.status);
  EXPECT_EQ("GTS loaded: FAILED.\n", ReadFile(folder + "/broken.log"));
  EXPECT_EQ("Error: reference of undefined variable \"x\".\n", broken.out);
}

TEST(PATHGENProgram, DomainTarget) {
  const std::string folder = Folder();
  Inputs(folder, "level.xml", "level.xml");
  ProgramRun run = Pathgen(folder, {"-c", "config.xml", "model.xml"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("leak (0) leak (1) \nleak (0) burst (2) \nburst (2) \n\n",
            ReadFile(folder + "/low.txt"));
}

TEST(PATHGENProgram, BadInputsExitOne) {
  const std::string folder = Folder();
  Inputs(folder, "level.xml", "level.xml");
  WriteFile(folder + "/noise.bin", std::string("\x7f\x45\x4c\x46\x00\xff<orvane", 12));
  WriteFile(folder + "/wrong_root.xml", "<?xml version=\"1.0\"?>\n<model/>\n");
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::string out;  // a prefix of standard output
    std::string end;  // the end of standard output
  } cases[] = {
      {"missing model", {"-c", "config.xml", "none.xml"},
       "Error: input file not found \"none.xml\".\n", ""},
      {"two model words joined", {"-c", "config.xml", "model", "2.xml"},
       "Error: input file not found \"model2.xml\".\n", ""},
      {"missing configuration", {"-c", "none.xml", "model.xml"},
       "Error: unable to load the configuration file \"none.xml\".\n"
       "Load configuration file: FAILED.\n", ""},
      {"configuration of random bytes", {"-c", "noise.bin", "model.xml"},
       "Error: not well formed configuration file \"noise.bin\".\n"
       "Load configuration file: FAILED.\n", ""},
      {"model of random bytes", {"-c", "config.xml", "noise.bin"}, "", "GTS loaded: FAILED.\n"},
      {"model with another root", {"-c", "config.xml", "wrong_root.xml"}, "",
       "GTS loaded: FAILED.\n"},
      {"configuration as model", {"-c", "config.xml", "config.xml"}, "", "GTS loaded: FAILED.\n"},
      {"model is a folder", {"-c", "config.xml", "."},
       "Error: unable to read the file \".\": Is a directory.\n", ""},
      {"configuration is a folder", {"-c", ".", "model.xml"},
       "Error: unable to read the file \".\": Is a directory.\n"
       "Error: unable to load the configuration file \".\".\n"
       "Load configuration file: FAILED.\n", ""},
      {"log in a missing folder", {"--log", "no/run.log", "-c", "config.xml", "model.xml"},
       "Error: unable to write into log file \"no/run.log\": No such file or directory.\n", ""},
      {"log is a folder", {"--log", "..", "-c", "config.xml", "model.xml"},
       "Error: unable to write into log file \"..\": Is a directory.\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run = Pathgen(folder, c.words);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(1, run.status);
    if (!c.out.empty()) {
      EXPECT_EQ(c.out, run.out);
    }
    ASSERT_GE(run.out.size(), c.end.size());
    EXPECT_EQ(c.end, run.out.substr(run.out.size() - c.end.size()));
  }
}

TEST(PATHGENProgram, OutputsThatAreInputsAreRefused) {
  const std::string folder = Folder();
  Inputs(folder, "level.xml", "results_on_model.xml");
  const std::string model = ReadFile(folder + "/model.xml");
  const std::string config = ReadFile(folder + "/config.xml");
  ProgramRun results = Pathgen(folder, {"-c", "config.xml", "model.xml"});
  EXPECT_EQ(1, results.status);
  EXPECT_EQ("Error: results file is an input file \"./model.xml\".\n"
            "Sequences generated: FAILED.\n",
            results.out);
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::string out;
  } cases[] = {
      {"log on the model", {"--log", "./model.xml", "-c", "config.xml", "model.xml"},
       "Error: the log file is an input file \"./model.xml\".\n"},
      {"log on the configuration", {"--log", "../" + std::filesystem::path(folder).filename().string() + "/config.xml", "-c", "config.xml", "model.xml"},
       "Error: the log file is an input file \"../" + std::filesystem::path(folder).filename().string() + "/config.xml\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run = Pathgen(folder, c.words);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(c.out, run.out);
  }
  EXPECT_EQ(model, ReadFile(folder + "/model.xml"));
  EXPECT_EQ(config, ReadFile(folder + "/config.xml"));
}

// Two results of a calculation on one file, or a results file named like the log, are refused
// before the search: no results file is written.
TEST(PATHGENProgram, OutputsNamingOneFileAreRefused) {
  const std::string folder = Folder();
  Inputs(folder, "repairable.xml", "four_formats.xml");
  std::filesystem::copy_file(Golden("txt_and_simu_on_one_file.xml"), folder + "/twice.xml");
  ProgramRun twice = Pathgen(folder, {"-c", "twice.xml", "model.xml"});
  EXPECT_EQ(1, twice.status);
  EXPECT_EQ("Error: results file is another output file \"./down.txt\".\n", twice.out);
  EXPECT_FALSE(std::filesystem::exists(folder + "/down.txt"));
  // A log named like a results file is refused before it is opened: the earlier results stay.
  WriteFile(folder + "/down.simu", "earlier sequences\n");
  ProgramRun log = Pathgen(folder, {"--log", "./down.simu", "-c", "config.xml", "model.xml"});
  EXPECT_EQ(1, log.status);
  EXPECT_EQ("Error: the log file is another output file \"./down.simu\".\n", log.out);
  EXPECT_EQ("earlier sequences\n", ReadFile(folder + "/down.simu"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/down.txt"));
}

// A results file name holding a NUL byte would write the file named by its part before the
// NUL: the configuration holding it is not well formed (a NUL byte is no XML text), and no file
// is written.
TEST(PATHGENProgram, ResultsFileNameWithANulByteIsRefused) {
  const std::string folder = Folder();
  Inputs(folder, "level.xml", "level.xml");
  std::string config = ReadFile(folder + "/config.xml");
  config.replace(config.find("low.txt"), 7, std::string("low\0.txt", 8));
  WriteFile(folder + "/config.xml", config);
  for (bool log : {false, true}) {
    SCOPED_TRACE(log ? "with a log" : "without a log");
    std::vector<std::string> words = {"-c", "config.xml", "model.xml"};
    if (log) words.insert(words.begin(), {"--log", "run.log"});
    ProgramRun run = Pathgen(folder, words);
    EXPECT_EQ(1, run.status);
    const std::string message =
        "Error: not well formed configuration file \"config.xml\".\nLoad configuration file: FAILED.\n";
    EXPECT_EQ(message, log ? ReadFile(folder + "/run.log") : run.out);
    EXPECT_FALSE(std::filesystem::exists(folder + "/low"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/low.txt"));
  }
}

TEST(PATHGENProgram, UnwritableResultsFileFailsAfterTheOthers) {
  const std::string folder = Folder();
  Inputs(folder, "level.xml", "unwritable.xml");
  ProgramRun run = Pathgen(folder, {"-c", "config.xml", "model.xml"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Error: unable to print into results file \"no/such/folder/low.txt\": No such file or "
            "directory.\n"
            "Sequences generated: FAILED.\n",
            run.out);
  EXPECT_EQ("leak (0);leak (1);\nleak (0);burst (2);\nburst (2);\n\n",
            ReadFile(folder + "/low.csv"));
}

// A results file or a log that cannot be written whole (a full device) fails the run with the
// file and the reason; the other results are still written.
TEST(PATHGENProgram, FailedWritesFailTheRun) {
  struct Case {
    const char* name;
    const char* config;
    std::vector<std::string> words;
    const char* out;
  };
  const Case cases[] = {
      {"results file", "full_device.xml", {"-c", "config.xml", "model.xml"},
       "Error: unable to write into file \"/dev/full\": No space left on device.\n"
       "Sequences generated: FAILED.\n"},
      {"log", "level.xml", {"-v", "--log", "/dev/full", "-c", "config.xml", "model.xml"},
       "Error: unable to write into log file \"/dev/full\": No space left on device.\n"},
  };
  const std::string top = Folder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = top + "/" + c.config;
    std::filesystem::create_directories(folder);
    Inputs(folder, "level.xml", c.config);
    ProgramRun run = Pathgen(folder, c.words);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(c.out, run.out);
    const std::string results = std::string(c.config) == "level.xml" ? "/low.txt" : "/low.csv";
    EXPECT_FALSE(ReadFile(folder + results).empty());
  }
}

// Standard output on a full device: the lost text is said on standard error and the run fails.
TEST(PATHGENProgram, FullStandardOutputFailsTheRun) {
  const std::string folder = Folder();
  Inputs(folder, "level.xml", "level.xml");
  const e2etest::FullOutputRun run = e2etest::RunOnFullStandardOutput(
      folder, Quoted(PATHGEN_EXE) + " -v -c config.xml model.xml");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(e2etest::kFullStandardOutputError, run.err);
}

// The one target sequence of counter.xml holds 100000 transitions, the default length bound:
// no walk of the search, the trie or the printer may be as deep as the sequence.
TEST(PATHGENProgram, LongSequenceIsSearchedAndWritten) {
  const std::string folder = Folder();
  Inputs(folder, "counter.xml", "counter.xml");
  ProgramRun run = Pathgen(folder, {"-c", "config.xml", "model.xml"});
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(0, run.status);
  std::string simu = ReadFile(folder + "/counter.simu");
  std::string expected = "===============================\n";
  for (int i = 0; i < 100000; ++i) expected += "fire 0\n";
  EXPECT_TRUE(simu == expected + "\n\n");
}

// Without a length bound, a model whose states lead back to the initial one has sequences
// without end: the search stops at its step limit with an error that names the limit and the
// option, fails the run and writes no results file. A search that ends within the limit is
// not changed by it.
TEST(PATHGENProgram, EndlessSearchStopsAtItsLimit) {
  const std::string folder = Folder();
  Inputs(folder, "repair_cycle.xml", "repair_cycle.xml");
  struct Case {
    const char* name;
    std::vector<std::string> words;
    const char* limit;
  } cases[] = {
      {"limit set by the option", {"--search-limit", "1000", "-c", "config.xml", "model.xml"},
       "1000"},
  // A few seconds of search in a plain build, many more under the sanitizers.
#if !defined(__SANITIZE_ADDRESS__)
      {"default limit", {"-c", "config.xml", "model.xml"}, "50000000"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run = Pathgen(folder, c.words);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("Error: the search of the calculation \"both failed\" reached its limit of " +
                  std::string(c.limit) +
                  " steps (transitions fired and transitions of the sequences found) without "
                  "ending; raise it with --search-limit <n>.\nSequences generated: FAILED.\n",
              run.out);
    EXPECT_FALSE(std::filesystem::exists(folder + "/down.txt"));
  }
  const std::string bounded = folder + "/bounded";
  std::filesystem::create_directories(bounded);
  Inputs(bounded, "repairable.xml", "four_formats.xml");
  ProgramRun run = Pathgen(bounded, {"--search-limit", "1000", "-c", "config.xml", "model.xml"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.out);
  EXPECT_EQ(ReadFile(Golden("down.simu")), ReadFile(bounded + "/down.simu"));
}

// Memory running out ends the run with its message and the status of an allocation failure,
// never with a signal. The sanitizer's allocator cannot run under an address-space limit.
TEST(PATHGENProgram, ExhaustedMemoryIsReported) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator cannot run under an address-space limit";
#else
  if (std::system("command -v prlimit > /dev/null 2>&1") != 0) GTEST_SKIP() << "no prlimit";
  const std::string folder = Folder();
  Inputs(folder, "counter.xml", "counter.xml");
  std::string command = "cd " + Quoted(folder) + " && prlimit --as=40000000 " +
                        Quoted(PATHGEN_EXE) + " -c config.xml model.xml > out.txt 2> err.txt";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(2, WEXITSTATUS(raw));
  EXPECT_EQ("Error: memory exhausted.\n", ReadFile(folder + "/err.txt"));
#endif
}

// Every SIMU block, run as a walksim script, reaches the target.
TEST(PATHGENProgram, SimuBlocksReplayInWalksim) {
#ifndef WALKSIM_EXE
  GTEST_SKIP() << "walksim is not part of this build";
#else
  const std::string folder = Folder();
  Inputs(folder, "repairable.xml", "four_formats.xml");
  ASSERT_EQ(0, Pathgen(folder, {"-c", "config.xml", "model.xml"}).status);
  std::string simu = ReadFile(folder + "/down.simu");
  const std::string separator = "===============================\n";
  std::vector<std::string> blocks;
  for (size_t at = simu.find(separator); at != std::string::npos;) {
    size_t next = simu.find(separator, at + separator.size());
    std::string block = simu.substr(at, next == std::string::npos ? std::string::npos : next - at);
    // The empty line that closes a block would end the script before the checks.
    while (!block.empty() && block.back() == '\n') block.pop_back();
    blocks.push_back(block + "\n");
    at = next;
  }
  ASSERT_EQ(4u, blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE(blocks[i]);
    std::string script = folder + "/block" + std::to_string(i) + ".scr";
    WriteFile(script, blocks[i] + "print o\nquit\n");
    ProgramRun run = Execute(WALKSIM_EXE, folder, {"--script", script, "model.xml"});
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\\n  down = true\\n"))) << run.out;
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(std::string::npos, run.out.find("Error")) << run.out;
  }
#endif
}

// The SIMU file as written replays in walksim: its separator lines are no commands, the
// empty line after the first block ends the script, and standard input follows.
TEST(PATHGENProgram, SimuFileReplaysAsWritten) {
#ifndef WALKSIM_EXE
  GTEST_SKIP() << "walksim is not part of this build";
#else
  const std::string folder = Folder();
  Inputs(folder, "repairable.xml", "four_formats.xml");
  ASSERT_EQ(0, Pathgen(folder, {"-c", "config.xml", "model.xml"}).status);
  WriteFile(folder + "/after.txt", "print o\nprint h\nquit\n");
  ProgramRun run = Execute(WALKSIM_EXE, folder, {"--script", "down.simu", "model.xml"},
                           folder + "/after.txt");
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(std::string::npos, run.out.find("Error")) << run.out;
  EXPECT_NE(std::string::npos, run.out.find("\n  down = true\n")) << run.out;
  EXPECT_NE(std::string::npos,
            run.out.find("\nExecution history:\n  [0]  failA (delay = exponential( 0.001 ))\n"
                         "  [1]  failB (delay = exponential( 0.001 ))\n\n"))
      << run.out;
#endif
}
