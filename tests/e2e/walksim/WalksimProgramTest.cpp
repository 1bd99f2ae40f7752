// End-to-end runs of the walksim program: command lines and exit statuses, piped sessions
// compared whole with golden transcripts, output, CSV and GXO files, scripts, bad input on
// standard input, and one session in a real terminal (tmux) to show that prompts are flushed.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2ETestSupport.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string Data(const std::string& name) {
  return std::string(OVT_TEST_DATA_DIR) + "/walksim/" + name;
}

std::string Engine(const std::string& name) {
  return std::string(OVT_TEST_DATA_DIR) + "/gtsengine/" + name;
}

// A folder of its own for each test; runs start in it.
std::string Folder() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string folder = std::string(OVT_BINARY_DIR) + "/walksim_e2e/" + info->name();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

struct ProgramRun {
  bool exited;
  int status;
  std::string out;
};

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

// Runs walksim in folder on the words with input on standard input; standard output and error
// are captured together.
ProgramRun Walksim(const std::string& folder, const std::vector<std::string>& words,
                   const std::string& input = "") {
  WriteFile(folder + "/in.txt", input);
  std::string command = "cd " + Quoted(folder) + " && " + Quoted(WALKSIM_EXE);
  for (const std::string& word : words) command += " " + Quoted(word);
  command += " < in.txt > out.txt 2>&1";
  int raw = std::system(command.c_str());
  ProgramRun run{WIFEXITED(raw), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ""};
  run.out = ReadFile(folder + "/out.txt");
  return run;
}

size_t Count(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace

TEST(WalksimProgram, CommandLineTextsAndStatuses) {
  const std::string folder = Folder();
  const std::string model = Engine("two_components.xml");
  struct Case {
    std::vector<std::string> words;
    std::string out;
    int status;
  } cases[] = {
      {{}, "Error: no input model.\n", 1},
      {{"--no-timed"}, "Error: no input model.\n", 1},
      {{"-x", model}, "Error: unknown option \"-x\".\n", 1},
      {{"-O", "fast", model}, "Error: wrong argument to the option \"-O\" or \"--Optimize\".\n", 1},
      {{model, "-o"}, "Error: wrong argument to the option \"-o\" or \"--output\".\n", 1},
      {{model, "--script"}, "Error: wrong argument to the option \"--script\".\n", 1},
      {{model, "--csv"}, "Error: wrong argument to the option \"--csv\".\n", 1},
      {{model, "--gxo"}, "Error: wrong argument to the option \"--gxo\".\n", 1},
      {{"--mode", "expert", model}, "Error: wrong argument to the option \"--mode\".\n", 1},
      {{model, "other.xml"}, "Error: more than one input model \"other.xml\".\n", 1},
      {{"--version"}, "Version 1.4.0 (r20220117-052611)\n", 0},
      {{"--where"}, std::string(WALKSIM_EXE) + "\n", 0},
      {{"--help", model}, ReadFile(Data("e2e/help.txt")), 0},
      {{"nowhere.xml"},
       "Error: cannot open file \"nowhere.xml\": No such file or directory.\n"
       "Error: unable to load the GTS.\n",
       1},
      {{Data("not_xml.txt")}, "", 1},
      {{"."},
       "Error: cannot open file \".\": Is a directory.\nError: unable to load the GTS.\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.empty() ? "(none)" : c.words[0]);
    ProgramRun run = Walksim(folder, c.words, "quit\n");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(c.status, run.status);
    if (!c.out.empty()) {
      EXPECT_EQ(c.out, run.out);
    }
  }
  ProgramRun information = Walksim(folder, {"--information"});
  EXPECT_EQ(0, information.status);
  EXPECT_EQ(0u, information.out.find("Walksim: A stepwise simulator for Guarded Transition "
                                     "Systems.\nVersion 1.4.0 (r20220117-052611)\n"
                                     "Used Libraries:\n - "));
  EXPECT_EQ(2u, Count(information.out, "\n - "));
  ProgramRun garbage = Walksim(folder, {Data("not_xml.txt")});
  EXPECT_NE(std::string::npos, garbage.out.find("Error: unable to load the GTS.\n"));
}

TEST(WalksimProgram, PipedSessionsMatchTheirTranscripts) {
  const std::string folder = Folder();
  struct Case {
    const char* name;
    std::vector<std::string> words;
    int status;
  } cases[] = {
      {"session", {"--no-timed", Data("levels.xml")}, 0},
      // The optimised assertion computes the same states.
      {"session", {"-O", "assertion", "--no-timed", Data("levels.xml")}, 0},
      {"display", {"--display", "--no-timed", Engine("two_components.xml")}, 0},
      // A guard that does not hold leaves no step, and is said: back then restores the initial
      // state, and the run fails.
      {"false_guard", {"--no-timed", Engine("two_components.xml")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string base = Data(std::string("e2e/") + c.name);
    ProgramRun run = Walksim(folder, c.words, ReadFile(base + ".in"));
    EXPECT_EQ(c.status, run.status);
    EXPECT_EQ(ReadFile(base + ".out"), run.out);
  }
}

TEST(WalksimProgram, ModeAdvancedShowsTheAdvancedHelpFromTheStart) {
  const std::string folder = Folder();
  for (const char* mode : {"normal", "advanced"}) {
    SCOPED_TRACE(mode);
    ProgramRun run = Walksim(folder, {"--mode", mode, Engine("two_components.xml")}, "help\n");
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(std::string(mode) == "advanced" ? 1u : 0u, Count(run.out, "  fire --first  "));
    EXPECT_EQ(std::string(mode) == "advanced" ? 32u : 16u, Count(run.out, "\n  ") - 0u);
  }
}

TEST(WalksimProgram, VerbosePrintsThePresentationFirstAndTraces) {
  const std::string folder = Folder();
  ProgramRun run = Walksim(folder, {"-v", "--no-timed", Engine("two_components.xml")},
                           "fire 0\n");
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(0u, run.out.find("Walksim: A stepwise simulator for Guarded Transition Systems.\n"));
  EXPECT_NE(std::string::npos, run.out.find("failedA <- true"));
}

TEST(WalksimProgram, EndOfInputAndStrayBytesEndTheLoopCleanly) {
  const std::string folder = Folder();
  const std::string model = Engine("two_components.xml");
  struct Case {
    const char* name;
    std::string input;
    std::string out;
    int status;
  } cases[] = {
      {"empty input", "", "Walksim >>     Good bye!\n", 0},
      {"empty lines", "\n\n", "Walksim >> Walksim >> Walksim >>     Good bye!\n", 0},
      {"last line without line feed", "echo x",
       "Walksim >> x \n    Good bye!\n", 0},
      {"0xFF ends a line, not the input", std::string("echo a\xff" "echo b\n", 14),
       "Walksim >> a \nWalksim >> b \nWalksim >>     Good bye!\n", 0},
      {"carriage return stays in the word", "fire 0\r\nprint h\n",
       "Walksim >> Error: no such event \"0\r\".\nWalksim >> \nExecution history:\n"
       "Empty history.\n\nWalksim >>     Good bye!\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run = Walksim(folder, {"--no-timed", model}, c.input);
    EXPECT_EQ(c.status, run.status);
    EXPECT_EQ(c.out, run.out);
  }
  // Random bytes, as typed commands and as a script: no crash, no hang; their unknown commands
  // fail the run.
  std::mt19937 random(14);
  std::string noise;
  for (int i = 0; i < 20000; ++i) {
    int byte = static_cast<int>(random() % 64);
    noise.push_back(byte < 8 ? '\n' : byte < 12 ? ' ' : byte == 13 ? '\xff'
                                                      : static_cast<char>(random() % 256));
  }
  WriteFile(folder + "/noise.txt", noise);
  for (bool timed : {false, true}) {
    std::vector<std::string> words = {model};
    if (!timed) words.insert(words.begin(), "--no-timed");
    ProgramRun typed = Walksim(folder, words, noise);
    EXPECT_TRUE(typed.exited);
    EXPECT_EQ(1, typed.status);
    words.insert(words.begin(), {"--script", "noise.txt"});
    ProgramRun script = Walksim(folder, words, "");
    EXPECT_TRUE(script.exited);
    EXPECT_EQ(1, script.status);
  }
}

TEST(WalksimProgram, StartUpScriptThenStandardInput) {
  const std::string folder = Folder();
  const std::string model = Engine("two_components.xml");
  WriteFile(folder + "/quits.txt", "fire 0\nquit\n");
  ProgramRun quits = Walksim(folder, {"--script", "quits.txt", "--no-timed", model}, "print h\n");
  EXPECT_EQ(0, quits.status);
  EXPECT_EQ("Walksim >> fire 0\nWalksim >> quit\n    Good bye!\n", quits.out);

  WriteFile(folder + "/goes_on.txt", "fire 0\n");
  ProgramRun goesOn =
      Walksim(folder, {"--script", "goes_on.txt", "--no-timed", model}, "print h\n");
  EXPECT_EQ(0, goesOn.status);
  EXPECT_EQ("Walksim >> fire 0\nWalksim >> \nExecution history:\n"
            "  [0]  failA (delay = exponential( 0.001 ))\n\nWalksim >>     Good bye!\n",
            goesOn.out);

  // A start-up script that cannot be read is reported with the reason; the loop follows, the
  // run fails.
  struct Case {
    const char* script;
    const char* reason;
  } cases[] = {{"nowhere.txt", "No such file or directory"}, {".", "Is a directory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ProgramRun missing = Walksim(folder, {"--script", c.script, model}, "quit\n");
    EXPECT_EQ(1, missing.status);
    EXPECT_EQ("Error: cannot open file \"" + std::string(c.script) + "\": " + c.reason +
                  ".\nWalksim >>     Good bye!\n",
              missing.out);
  }
}

TEST(WalksimProgram, OutputFileGetsTheCopyOfEveryMessage) {
  const std::string folder = Folder();
  ProgramRun run = Walksim(folder, {"-o", "first.txt", "-o", "copy.txt", "--no-timed",
                                    Data("levels.xml")},
                           "print tr\nfire 0\nprint h\nhelp\nbogus\nstart record r.txt\nquit\n");
  // The unknown command and the refused record are errors of the session.
  EXPECT_EQ(1, run.status);
  // A repeated option keeps its last value.
  EXPECT_FALSE(std::filesystem::exists(folder + "/first.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/first.txtcopy.txt"));
  EXPECT_EQ("\nEnabled transition(s):\n  [0]   raise (delay = exponential( 0.5 ))\n"
            "  [2]   clash (delay = Dirac( 1.0 ), expectation = [0.0:0.25,1.0:0.75])\n\n"
            "\nExecution history:\n  [0]   raise (delay = exponential( 0.5 ))\n\n"
            "Error: unknown command \"bogus\".\n"
            "Error: already on recording mode.\n",
            ReadFile(folder + "/copy.txt"));
  EXPECT_NE(std::string::npos, run.out.find("  [0]  raise (delay"));
}

TEST(WalksimProgram, OutputFileThatIsAnInputIsRefused) {
  const std::string folder = Folder();
  std::filesystem::copy_file(Engine("two_components.xml"), folder + "/m.xml");
  WriteFile(folder + "/s.txt", "quit\n");
  const std::string model = ReadFile(folder + "/m.xml");
  struct Case {
    std::vector<std::string> words;
    std::string datum;
  } cases[] = {
      {{"-o", "m.xml", "m.xml"}, "m.xml"},
      {{"--csv", "./sub/../m.xml", "m.xml"}, "./sub/../m.xml"},
      {{"--gxo", folder + "/m.xml", "m.xml"}, folder + "/m.xml"},
      {{"--script", "s.txt", "-o", "./s.txt", "m.xml"}, "./s.txt"},
  };
  std::filesystem::create_directories(folder + "/sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.datum);
    ProgramRun run = Walksim(folder, c.words, "quit\n");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("Error: the output file is an input file \"" + c.datum + "\".\n", run.out);
    EXPECT_EQ(model, ReadFile(folder + "/m.xml"));
    EXPECT_EQ("quit\n", ReadFile(folder + "/s.txt"));
  }
}

// Two outputs naming one file, however written, are refused before either is opened.
TEST(WalksimProgram, OutputsNamingOneFileAreRefused) {
  const std::string folder = Folder();
  const std::string model = Engine("two_components.xml");
  WriteFile(folder + "/kept.txt", "earlier\n");
  std::filesystem::create_symlink("kept.txt", folder + "/link.txt");
  struct Case {
    std::vector<std::string> words;
    std::string datum;
  } cases[] = {
      {{"-o", "X", "--csv", "X", model}, "X"},
      {{"-o", "X", "--gxo", "./X", model}, "./X"},
      {{"-o", "kept.txt", "--csv", "link.txt", model}, "link.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.datum);
    ProgramRun run = Walksim(folder, c.words, "quit\n");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("Error: the output file is another output file \"" + c.datum + "\".\n", run.out);
    EXPECT_FALSE(std::filesystem::exists(folder + "/X"));
    EXPECT_EQ("earlier\n", ReadFile(folder + "/kept.txt"));
  }
}

TEST(WalksimProgram, UnwritableOutputFilesAreReportedAndFailTheRun) {
  const std::string folder = Folder();
  const std::string model = Engine("two_components.xml");
  for (const char* option : {"-o", "--csv", "--gxo"}) {
    SCOPED_TRACE(option);
    ProgramRun run = Walksim(folder, {option, "/nonexistent-folder/f.txt", "--no-timed", model},
                             "fire 0\nback\nquit\n");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(1u, Count(run.out, "Error: unable to write into file \"/nonexistent-folder/f.txt\": "
                                 "No such file or directory.\n"))
        << run.out;
    EXPECT_NE(std::string::npos, run.out.find("Good bye!"));
  }
}

// No session command writes over the model or a script being run, however the name is
// written; "save model" onto the model is let through only when it would write the same text.
TEST(WalksimProgram, SessionOutputsNeverReplaceInputs) {
  const std::string folder = Folder();
  std::filesystem::create_directories(folder + "/sub");
  std::filesystem::copy_file(Data("levels.xml"), folder + "/m.xml");
  // The printer's own form of the model, which a save of the initial state writes again.
  ASSERT_EQ(0, Walksim(folder, {"--no-timed", "m.xml"}, "save model \"p.xml\"\nquit\n").status);
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::string input;
    std::string script;
    bool refused;
  } cases[] = {
      {"save v", {"--no-timed", "m.xml"}, "save v \"./m.xml\"\nquit\n", "", true},
      {"save o", {"--no-timed", "m.xml"}, "save o \"sub/../m.xml\"\nquit\n", "", true},
      {"start record", {"--no-timed", "m.xml"}, "start record m.xml\nprint v\nquit\n", "", true},
      {"save model after a step", {"--no-timed", "m.xml"}, "fire 0\nsave model \"m.xml\"\nquit\n",
       "", true},
      {"save v onto the script", {"--no-timed", "--script", "s.txt", "m.xml"}, "",
       "save v \"s.txt\"\nquit\n", true},
      {"record onto the script", {"--no-timed", "--script", "s.txt", "m.xml"}, "",
       "start record ./s.txt\nquit\n", true},
      {"save model onto a running script", {"--no-timed", "m.xml"}, "run \"s.txt\"\nquit\n",
       "save model \"s.txt\"\n", true},
      {"same model", {"--no-timed", "p.xml"}, "save model \"./p.xml\"\nquit\n", "", false},
      {"same model changed", {"--no-timed", "p.xml"}, "fire 0\nsave model \"./p.xml\"\nquit\n",
       "", true},
  };
  const std::string model = ReadFile(folder + "/m.xml");
  const std::string printed = ReadFile(folder + "/p.xml");
  ASSERT_NE("<missing>", printed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(folder + "/s.txt", c.script);
    ProgramRun run = Walksim(folder, c.words, c.input);
    EXPECT_EQ(c.refused ? 1 : 0, run.status);
    EXPECT_EQ(c.refused ? 1u : 0u, Count(run.out, "Error: the output file is an input file \""))
        << run.out;
    EXPECT_NE(std::string::npos, run.out.find("Good bye!"));
    EXPECT_EQ(model, ReadFile(folder + "/m.xml"));
    EXPECT_EQ(printed, ReadFile(folder + "/p.xml"));
    EXPECT_EQ(c.script, ReadFile(folder + "/s.txt"));
  }
}

// No save or record replaces another output of the run, however the name is written: the -o
// transcript, the --csv file, the GXO file or the running record. Each keeps what the run wrote.
TEST(WalksimProgram, SessionSavesNeverReplaceTheRunsOwnOutputs) {
  const std::string folder = Folder();
  const std::string model = Data("levels.xml");
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string input;
    std::string file;   // the output named by the save or record
    std::string datum;  // as the refusal names it
    std::string kept;   // what that file holds at the end
  } cases[] = {
      {"save v onto the transcript", {"-o", "t.txt"}, "save v \"t.txt\"\nquit\n", "t.txt", "t.txt",
       "Error: cannot execute command.\n"},
      {"save model onto the transcript", {"-o", "t.txt"}, "save model \"./t.txt\"\nquit\n", "t.txt",
       "./t.txt", "Error: cannot execute command.\n"},
      {"save o onto the impact file", {"--csv", "i.csv"}, "save o \"sub/../i.csv\"\nquit\n",
       "i.csv", "sub/../i.csv", ""},
      {"record onto the impact file", {"--csv", "i.csv"}, "start record i.csv\nprint v\nquit\n",
       "i.csv", "i.csv", ""},
      {"save v onto the GXO file", {"--gxo", "g.txt"}, "save v \"g.txt\"\nquit\n", "g.txt", "g.txt",
       "level = LOW\ncount = 0\nflow = 1.5\nhigh = false\n"},
      {"save o onto the running record", {}, "start record r.txt\nsave o \"r.txt\"\nquit\n",
       "r.txt", "r.txt", "Error: cannot execute command.\n"},
  };
  std::filesystem::create_directories(folder + "/sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> words = c.options;
    words.insert(words.end(), {"--no-timed", model});
    ProgramRun run = Walksim(folder, words, c.input);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(1u, Count(run.out, "Error: the output file is another output file \"" + c.datum +
                                     "\".\n"))
        << run.out;
    EXPECT_EQ(c.kept, ReadFile(folder + "/" + c.file));
  }
  // A record once stopped is a file like any other: a save may replace it.
  ProgramRun stopped = Walksim(folder, {"--no-timed", model},
                               "start record r.txt\nstop record\nsave o \"r.txt\"\nquit\n");
  EXPECT_EQ(0, stopped.status) << stopped.out;
  EXPECT_EQ(0u, ReadFile(folder + "/r.txt").find("Observer(s)\n"));
}

// A run that fails before its session (a model missing, not readable as a model, or a start-up
// script missing) leaves the -o and --csv files of the run before as they were.
TEST(WalksimProgram, FailedRunKeepsTheEarlierOutputFiles) {
  const std::string folder = Folder();
  const std::string model = Data("levels.xml");
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::string out;
  } cases[] = {
      {"mistyped model", {"nowhere.xml"},
       "Error: cannot open file \"nowhere.xml\": No such file or directory.\n"
       "Error: unable to load the GTS.\n"},
      {"model is a folder", {"."},
       "Error: cannot open file \".\": Is a directory.\nError: unable to load the GTS.\n"},
      {"refused model", {Data("not_xml.txt")}, ""},
      {"missing start-up script", {"--script", "nowhere.txt", model},
       "Error: cannot open file \"nowhere.txt\": No such file or directory.\n"
       "Walksim >> \nVariable(s):\n  level = LOW\n  count = 0\n  flow = 1.5\n  high = false\n\n"
       "Walksim >>     Good bye!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(folder + "/t.txt", "earlier transcript\n");
    WriteFile(folder + "/i.csv", "earlier impact\n");
    std::vector<std::string> words = {"--no-timed", "-o", "t.txt", "--csv", "i.csv"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    ProgramRun run = Walksim(folder, words, "print v\nquit\n");
    EXPECT_EQ(1, run.status);
    if (!c.out.empty()) {
      EXPECT_EQ(c.out, run.out);
    }
    EXPECT_EQ("earlier transcript\n", ReadFile(folder + "/t.txt"));
    EXPECT_EQ("earlier impact\n", ReadFile(folder + "/i.csv"));
  }
  // A model that loads: both files are the new run's, the engine's trace of the load included.
  ProgramRun run = Walksim(folder, {"-v", "--no-timed", "-o", "t.txt", "--csv", "i.csv", model},
                           "print v\nquit\n");
  EXPECT_EQ(0, run.status) << run.out;
  const std::string transcript = ReadFile(folder + "/t.txt");
  EXPECT_EQ("\nVariable(s):\n  level = LOW\n  count = 0\n  flow = 1.5\n  high = false\n\n",
            transcript.substr(transcript.rfind("\nVariable(s)")));
  // The item the trace wrote while the model was loaded, held until the file was opened.
  EXPECT_EQ("high <- false;", ReadFile(folder + "/i.csv"));
}

// A session file that cannot be written whole is reported with its name and the reason; the
// session goes on and the run fails at its end.
TEST(WalksimProgram, FailedSessionWritesAreReported) {
  const std::string folder = Folder();
  const std::string model = Data("levels.xml");
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string input;
  } cases[] = {
      {"save v", {}, "save v \"/dev/full\"\nprint v\nquit\n"},
      {"save o", {}, "save o \"/dev/full\"\nprint v\nquit\n"},
      {"save model", {}, "save model \"/dev/full\"\nprint v\nquit\n"},
      {"record stopped", {}, "start record /dev/full\nprint v\nstop record\nprint v\nquit\n"},
      {"record left running", {}, "start record /dev/full\nprint v\nquit\n"},
      {"output copy", {"-o", "/dev/full"}, "print v\nquit\n"},
      {"impact file", {"--csv", "/dev/full"}, "impact\nquit\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> words = c.options;
    words.insert(words.end(), {"--no-timed", model});
    ProgramRun run = Walksim(folder, words, c.input);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(1u, Count(run.out, "Error: unable to write into file \"/dev/full\": No space left "
                                 "on device.\n"))
        << run.out;
    EXPECT_NE(std::string::npos, run.out.find("Good bye!"));
  }
}

// An error of any command is said, the session goes on to its end (script or standard input)
// and the run then fails; the same session without the faulty command succeeds.
TEST(WalksimProgram, SessionErrorsFailTheRunAtItsEnd) {
  const std::string folder = Folder();
  std::filesystem::copy_file(Data("levels.xml"), folder + "/m.xml");
  struct Case {
    const char* name;
    std::string command;
    std::string error;
    bool timed = false;
  } cases[] = {
      {"unknown command", "bogus", "Error: unknown command \"bogus\".\n"},
      {"save into a missing folder", "save model \"nowhere/s.xml\"",
       "Error: unable to write into file \"nowhere/s.xml\": No such file or directory.\n"
       "Error: cannot execute command.\n"},
      {"record that cannot be opened", "start record nowhere/r.txt",
       "Error: unable to write into file \"nowhere/r.txt\": No such file or directory.\n"
       "Error: unable to record on file \"nowhere/r.txt\".\n"},
      {"output refused as an input", "save v \"./m.xml\"",
       "Error: the output file is an input file \"./m.xml\".\nError: cannot execute command.\n"},
      {"no such transition", "fire 99", "Error: no such transition \"99\".\n"},
      {"no such event", "fire nonsense", "Error: no such event \"nonsense\".\n"},
      {"false guard by index", "fire 1", "Error: transition cannot be fired \"1\".\n"},
      {"false guard by name", "fire drop", "Error: transition cannot be fired \"drop\".\n"},
      {"not offered by the timed machine", "fire 1", "Error: transition cannot be fired \"1\".\n",
       true},
      {"save name with a NUL byte", std::string("save v \"v\0.txt\"", 15),
       "Error: the file name holds a NUL byte \"v\\0.txt\".\nError: cannot execute command.\n"},
      {"record name with a NUL byte", std::string("start record \"v\0.txt\"", 21),
       "Error: the file name holds a NUL byte \"v\\0.txt\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string after = "echo after\nprint h\nquit\n";
    std::vector<std::string> words = {"m.xml"};
    if (!c.timed) words.insert(words.begin(), "--no-timed");
    ProgramRun typed = Walksim(folder, words, c.command + "\n" + after);
    EXPECT_TRUE(typed.exited);
    EXPECT_EQ(1, typed.status);
    EXPECT_EQ("Walksim >> " + c.error + "Walksim >> after \nWalksim >> \nExecution history:\n"
              "Empty history.\n\nWalksim >>     Good bye!\n",
              typed.out);
    // In a start-up script, followed by standard input.
    WriteFile(folder + "/s.txt", c.command + "\n");
    words.insert(words.begin(), {"--script", "s.txt"});
    ProgramRun script = Walksim(folder, words, after);
    EXPECT_EQ(1, script.status);
    EXPECT_EQ(1u, Count(script.out, c.error)) << script.out;
    EXPECT_NE(std::string::npos, script.out.find("Good bye!"));
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "/nowhere"));
  // The part of a name before its NUL byte names another file: none is written.
  EXPECT_FALSE(std::filesystem::exists(folder + "/v"));
  ProgramRun clean = Walksim(folder, {"--no-timed", "m.xml"}, "fire 0\nback\necho after\nquit\n");
  EXPECT_EQ(0, clean.status);
  EXPECT_EQ(0u, Count(clean.out, "Error"));
}

// Standard output on a full device: the lost text is said on standard error and the run fails.
TEST(WalksimProgram, FullStandardOutputFailsTheRun) {
  const std::string folder = Folder();
  const e2etest::FullOutputRun run = e2etest::RunOnFullStandardOutput(
      folder, Quoted(WALKSIM_EXE) + " --no-timed " + Quoted(Data("levels.xml")));
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(e2etest::kFullStandardOutputError, run.err);
}

// Standard input without any line feed (a device of zero bytes) ends the session with an error
// instead of growing one line without bound.
TEST(WalksimProgram, EndlessCommandLineIsRefused) {
  const std::string folder = Folder();
  std::string command = "cd " + Quoted(folder) + " && " + Quoted(WALKSIM_EXE) + " --no-timed " +
                        Quoted(Engine("two_components.xml")) + " < /dev/zero > out.txt 2>&1";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(1, WEXITSTATUS(raw));
  EXPECT_NE(std::string::npos,
            ReadFile(folder + "/out.txt")
                .find("Error: a command line longer than 1048576 bytes is not read.\n"));
}

// Memory running out ends the run with its message and the status of an allocation failure,
// never with a signal. The sanitizer's allocator cannot run under an address-space limit.
TEST(WalksimProgram, ExhaustedMemoryIsReported) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator cannot run under an address-space limit";
#else
  if (std::system("command -v prlimit > /dev/null 2>&1") != 0) GTEST_SKIP() << "no prlimit";
  const std::string folder = Folder();
  // Independent components, many times the limit once loaded.
  WriteFile(folder + "/large.xml", e2etest::IndependentComponentsModel(40000));
  std::string command = "cd " + Quoted(folder) + " && prlimit --as=40000000 " +
                        Quoted(WALKSIM_EXE) +
                        " --no-timed large.xml < /dev/null > out.txt 2> err.txt";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(2, WEXITSTATUS(raw));
  EXPECT_EQ("Error: memory exhausted.\n", ReadFile(folder + "/err.txt"));
#endif
}

TEST(WalksimProgram, ImpactAnalysisWritesOneLinePerTransition) {
  const std::string folder = Folder();
  ProgramRun run = Walksim(folder, {"--csv", "impact.csv", "--no-timed", Data("levels.xml")},
                           "impact\nprint h\nquit\n");
  // Firing clash is an error of the model, said by the engine: the run fails.
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(1u, Count(run.out, "  Error in model: evaluated variable flow"));
  std::string csv = ReadFile(folder + "/impact.csv");
  // Engine items carry blanks around "<-", observer items none.
  EXPECT_TRUE(std::regex_match(csv, std::regex("raise; (\\w+ <- \\w+;)+isHigh<-true;total<-11;\n"
                                               "clash; .*isHigh<-false;total<-10;\n")))
      << csv;
  EXPECT_NE(std::string::npos, run.out.find("Walksim >> \nExecution history:\nEmpty history.\n"));
}

TEST(WalksimProgram, GXOFileHoldsTheCurrentValues) {
  const std::string folder = Folder();
  ProgramRun run = Walksim(folder, {"--gxo", "values.gxo", "--no-timed",
                                    Engine("two_components.xml")},
                           "fire 0\nfire 1\nback\nquit\n");
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("failedA = true\nfailedB = false\noutA = false\noutB = true\nsystem = true\n",
            ReadFile(folder + "/values.gxo"));
}

// A real terminal: the prompt must be on the screen before walksim waits for the next line.
TEST(WalksimProgram, PromptIsFlushedInATerminal) {
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux not installed";
  const std::string folder = Folder();
  const std::string session = "walksim_e2e_" + std::to_string(getpid());
  // A socket path must stay short: the system's temporary folder, not the build folder.
  const std::string socket =
      (std::filesystem::temp_directory_path() / (session + ".sock")).string();
  const std::string tmux = "tmux -S " + Quoted(socket) + " ";
  std::string start = tmux + "new-session -d -s " + session + " -x 120 -y 40 " +
                      Quoted(std::string(WALKSIM_EXE) + " --no-timed " +
                             Engine("two_components.xml"));
  ASSERT_EQ(0, std::system(start.c_str()));
  auto screen = [&]() {
    std::string file = folder + "/screen.txt";
    std::system((tmux + "capture-pane -p -t " + session + " > " + Quoted(file)).c_str());
    return ReadFile(file);
  };
  // Waits (up to a generous bound, never a fixed delay) for the text to appear.
  auto waitFor = [&](const std::string& text, size_t count) {
    for (int i = 0; i < 1000; ++i) {
      if (Count(screen(), text) >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  };
  EXPECT_TRUE(waitFor("Walksim >>", 1)) << screen();
  std::system((tmux + "send-keys -t " + session + " 'print tr' Enter").c_str());
  EXPECT_TRUE(waitFor("Walksim >>", 2)) << screen();
  EXPECT_NE(std::string::npos, screen().find("[1]  failB (delay = exponential( 0.001 ))"));
  std::system((tmux + "send-keys -t " + session + " 'quit' Enter").c_str());
  std::system((tmux + "kill-server > /dev/null 2>&1").c_str());
  std::filesystem::remove(socket);
}

#ifdef OV3C_EXE
// The bundled example as a user runs it: compiled by ov3c, stepped, saved and reloaded.
TEST(WalksimProgram, PumpsExampleStepsBackSavesAndReloads) {
  const std::string folder = Folder();
  std::string compile = "cd " + Quoted(folder) + " && " + Quoted(OV3C_EXE) +
                        " --gts-xml pumps.xml " + Quoted(std::string(OVT_EXAMPLES_DIR) +
                                                         "/pumps.ov") + " > ov3c.txt 2>&1";
  ASSERT_EQ(0, std::system(compile.c_str())) << ReadFile(folder + "/ov3c.txt");
  ProgramRun run = Walksim(folder, {"pumps.xml"},
                           "fire ccf\nprint o\nback\nprint o\n"
                           "set variable P2.status FAILED\nprint o\nprint tr\nprint v\n"
                           "save model \"saved pumps.xml\"\nquit\n");
  EXPECT_EQ(0, run.status);
  size_t lostTrue = run.out.find("\nObserver(s):\n  lost = true\n");
  size_t lostFalse = run.out.find("\nObserver(s):\n  lost = false\n");
  ASSERT_NE(std::string::npos, lostTrue) << run.out;
  EXPECT_LT(lostTrue, lostFalse);
  // A domain value set by hand equals the model's own: P2 counts as failed, only its repair
  // and P1's failure are offered, the tank is still supplied by P1.
  EXPECT_NE(std::string::npos,
            run.out.find("\nObserver(s):\n  lost = false\n\nWalksim >> \nEnabled transition(s):\n"
                         "  [0]  P1.failure (delay = exponential( 0.0001 ))\n"
                         "  [3]  P2.repair (delay = exponential( 0.01 ))\n\n"))
      << run.out;
  size_t variables = run.out.find("\nVariable(s):\n");
  ASSERT_NE(std::string::npos, variables);
  std::string listing = run.out.substr(variables, run.out.find("\n\n", variables) + 2 - variables);
  EXPECT_NE(std::string::npos, listing.find("  P2.status = FAILED\n"));
  ProgramRun reload = Walksim(folder, {"saved pumps.xml"}, "print v\n");
  EXPECT_EQ(0, reload.status);
  EXPECT_EQ("Walksim >> " + listing + "Walksim >>     Good bye!\n", reload.out);
}
#endif
