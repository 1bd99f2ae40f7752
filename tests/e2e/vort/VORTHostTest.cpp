// End-to-end runs of the engine's shared library through vorthost: the three phase lines,
// catalogue messages on standard error and the status, against golden files, each run in a
// fresh temporary folder.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/vort/VORTHostTestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(OVT_TEST_DATA_DIR) / "vort";

using vorttest::ReadFile;
using vorttest::RunResult;

class RunFolder : public vorttest::RunFolder {
public:
  void Copy(const std::string& fixture) const { vorttest::RunFolder::Copy(kData / fixture); }
  // Runs vorthost inside the folder with the words given (each single-quoted).
  RunResult Execute(const std::vector<std::string>& words) const { return Host(words); }
};

std::string Phases(const std::string& script) {
  return "load VORT script " + script + "\nexecute VORT script " + script +
         "\ndone VORT script " + script + "\n";
}

// Each case is <name>.vs (absent for nothere) with its golden <name>.stdout and <name>.stderr.
TEST(VORTHost, ScriptsAgainstGoldenOutputs) {
  struct Case {
    const char* name;
    int status;
  };
  const Case cases[] = {
      {"empty", 0},
      {"conditions", 0},
      {"nothere", 1},
      {"single_equal", 1},
      {"ends_after_print", 1},
      {"build_unknown_word", 1},
      {"condition_not_boolean", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = std::string(c.name) + ".vs";
    RunFolder folder;
    if (fs::exists(kData / script)) folder.Copy(script);
    RunResult run = folder.Execute({script});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, ReadFile(kData / (std::string(c.name) + ".stdout")));
    EXPECT_EQ(run.err, ReadFile(kData / (std::string(c.name) + ".stderr")));
  }
}

// Every script runs; the status adds up their errors, so a failed first script is not hidden.
TEST(VORTHost, SeveralCallsInOneProcessAddUpTheirErrors) {
  RunFolder folder;
  folder.Copy("empty.vs");
  folder.Copy("single_equal.vs");
  RunResult run = folder.Execute({"single_equal.vs", "--null", "empty.vs"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "load VORT script single_equal.vs\nload VORT script \n" + Phases("empty.vs"));
  EXPECT_EQ(run.err,
            "ERROR code: 10093 file: single_equal.vs line: 1 column: 4\nA '==' was expected.\n"
            "---\n\n"
            "ERROR code: 10001\nFile name missing.\n---\n\n");
  struct Case {
    std::vector<std::string> words;
    int status;
  };
  const Case cases[] = {
      {{"empty.vs", "--null"}, 1},
      {{"single_equal.vs", "empty.vs"}, 1},
      {{"empty.vs", "empty.vs"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + c.words[1]);
    EXPECT_EQ(folder.Execute(c.words).status, c.status);
  }
}

// A model given in place of a script is told apart: it is loaded from a script.
TEST(VORTHost, AModelInPlaceOfAScriptIsNamed) {
  struct Case {
    const char* file;
    const char* content;
    const char* location;
  };
  const Case cases[] = {
      {"m.sbe", "gate top = a or b;\nbasic-event a = 0.1;\n", "line: 1 column: 5"},
      {"m.xml", "<?xml version=\"1.0\"?>\n<opsa-mef/>\n", "line: 1 column: 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    RunFolder folder;
    folder.Write(c.file, c.content);
    RunResult run = folder.Execute({c.file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("ERROR code: 13001 file: ") + c.file + " " + c.location +
                           "\nA command was expected. (this file looks like a model: a script is "
                           "run here, and it loads a model with load model)\n---\n\n");
  }
  // A script whose first variable is named like a declaration word is still a script.
  RunFolder folder;
  folder.Write("s.vs", "gate == 1;\n");
  EXPECT_EQ(folder.Execute({"s.vs"}).status, 0);
}

TEST(VORTHost, CommandLine) {
  RunFolder folder;
  struct Case {
    std::vector<std::string> words;
    int status;
    bool usageOnStandardOutput;
    const char* errorPart;
  };
  const Case cases[] = {
      {{}, 1, false, "Usage: "},
      {{"-h"}, 0, true, ""},
      {{"--help", "x.vs"}, 0, true, ""},
      {{"--library"}, 1, false, "--library needs a path"},
      {{"--frobnicate", "x.vs"}, 1, false, "unknown option --frobnicate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.empty() ? "(none)" : c.words[0]);
    RunResult run = folder.Execute(c.words);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.rfind("Usage: ", 0) == 0, c.usageOnStandardOutput) << run.out;
    EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
    if (!c.usageOnStandardOutput) EXPECT_NE(run.err.find("Usage: "), std::string::npos);
  }
  // The help says what the status means.
  RunResult help = folder.Execute({"-h"});
  EXPECT_NE(help.out.find("Exit status: 0 when every script ran without error"), std::string::npos)
      << help.out;
  RunResult version = folder.Execute({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("vorthost ", 0), 0u) << version.out;
  EXPECT_EQ(version.err, "");
}

TEST(VORTHost, CannotRun) {
  RunFolder folder;
  RunResult missing = folder.Execute({"--library", "no/such/libvort.so", "x.vs"});
  EXPECT_EQ(missing.status, 125);
  EXPECT_NE(missing.err.find("cannot load no/such/libvort.so"), std::string::npos);
  EXPECT_EQ(missing.out, "");
  RunResult explicitLibrary = folder.Execute({"--library", VORT_LIBRARY, "--null"});
  EXPECT_EQ(explicitLibrary.status, 1);
}

}  // namespace
