// End-to-end runs of the ov3c program: its texts, exit statuses and output files, compared
// whole with golden files after dates and times are masked.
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

std::string Data(const std::string& name) {
  return std::string(OVT_TEST_DATA_DIR) + "/ov3c/driver/" + name;
}

std::string Masked(std::string text) {
  text = std::regex_replace(text, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}"), "<date>");
  return std::regex_replace(text, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"), "<time>");
}

// A folder of its own for each test; runs start in it.
std::string Folder() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string folder = std::string(OVT_BINARY_DIR) + "/ov3c_e2e/" + info->name();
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

// Runs the program in folder on the words; standard output and error are captured together.
ProgramRun Ov3c(const std::string& folder, const std::vector<std::string>& words) {
  std::string command = "cd " + Quoted(folder) + " && " + Quoted(OV3C_EXE);
  for (const std::string& word : words) command += " " + Quoted(word);
  command += " > out.txt 2>&1";
  int raw = std::system(command.c_str());
  ProgramRun run{WIFEXITED(raw), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ""};
  run.out = ReadFile(folder + "/out.txt");
  std::string data = std::string(OVT_TEST_DATA_DIR) + "/ov3c/driver";
  for (size_t at = run.out.find(data); at != std::string::npos; at = run.out.find(data))
    run.out.replace(at, data.size(), "<data>");
  return run;
}

bool ChainComplete(const std::string& folder) {
  ProgramRun run = Ov3c(folder, {Data("pump.ov")});
  return run.out.find("not part of this build") == std::string::npos;
}

}  // namespace

TEST(OV3CProgram, IdentityTextsExitZero) {
  const std::string folder = Folder();
  struct Case {
    std::vector<std::string> words;
    std::string out;
  } cases[] = {
      {{"--version"}, "Version 1.4.0 (r20220117-052533)\n"},
      {{"--help"}, ReadFile(Data("help.txt"))},
      {{"--where"}, std::string(OV3C_EXE) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0]);
    ProgramRun run = Ov3c(folder, c.words);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(c.out, run.out);
  }
  ProgramRun info = Ov3c(folder, {"--information"});
  EXPECT_EQ(0, info.status);
  EXPECT_EQ(0u, info.out.find("OV3Compiler: A compiler from Orvane 3.0 models to Guarded "
                              "Transition Systems.\nVersion 1.4.0 (r20220117-052533)\nUsed "
                              "Libraries:\n - "));
}

// Every failed run ends with a non-zero status, never with a crash or a hang.
TEST(OV3CProgram, FailedRunsNeverExitZero) {
  const std::string folder = Folder();
  struct Case {
    std::vector<std::string> words;
    const char* last;
  } cases[] = {
      {{}, "Error:\n\tno input model.\n"},
      {{"-v"}, "Error:\n\tno input model.\n"},
      {{"-x", Data("pump.ov")}, "Error:\n\tunknown option \"-x\".\n"},
      {{Data("pump.ov"), "--log"}, "Error:\n\twrong argument to the option \"--log\".\n"},
      {{"nowhere.ov"}, "PreParse Orvane Model(s): FAILED.\n"},
      {{Data("syntax_error.ov")}, "Parse Orvane Model(s): FAILED.\n"},
      {{Data("illegal_character.ov")}, "Parse Orvane Model(s): FAILED.\n"},
      {{Data("unterminated_comment.ov")}, "PreParse Orvane Model(s): FAILED.\n"},
      {{Data("unterminated_string.ov")}, "PreParse Orvane Model(s): FAILED.\n"},
      {{Data("random_bytes.ov")}, "Orvane Model(s): FAILED.\n"},
      {{Data("empty.ov")}, "Error:\n\tEmpty model.\n"},
      {{Data("check_error.ov")}, "Check Orvane Model: FAILED.\n"},
      {{"--graphical", "g.xml", Data("check_error.ov")}, "Check Orvane Model: FAILED.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    ProgramRun run = Ov3c(folder, c.words);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(1, run.status) << run.out;
    const std::string last = c.last;
    ASSERT_GE(run.out.size(), last.size()) << run.out;
    EXPECT_EQ(last, run.out.substr(run.out.size() - last.size()));
  }
}

TEST(OV3CProgram, ModelWithoutBlockExitsZeroWithItsWarningInVerboseMode) {
  const std::string folder = Folder();
  ProgramRun run = Ov3c(folder, {"-v", Data("no_block.ov")});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(Masked(ReadFile(Data("no_block_verbose.txt"))), Masked(run.out));
}

TEST(OV3CProgram, SyntaxTreeDumpAndStructure) {
  const std::string folder = Folder();
  ProgramRun run = Ov3c(folder, {"--ast", "out.txt.ast", "--structure", "s.xml", Data("pumps.ov")});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("Print structure: OK\n", run.out);
  EXPECT_EQ(ReadFile(Data("pumps_ast.txt")), ReadFile(folder + "/out.txt.ast"));
  EXPECT_EQ(ReadFile(Data("pumps_structure.xml")), ReadFile(folder + "/s.xml"));
}

TEST(OV3CProgram, VerboseCompilePrintsTheFullProgressList) {
  const std::string folder = Folder();
  if (!ChainComplete(folder)) GTEST_SKIP() << "the compile chain is not complete in this build";
  ProgramRun run = Ov3c(folder, {"-v", "--gts-information", "--gts-txt", "p.txt", "--gts-xml", "p.xml",
                          Data("pump.ov")});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(Masked(ReadFile(Data("pump_verbose_compile.txt"))), Masked(run.out));
}

TEST(OV3CProgram, PumpCompilesToItsGTSText) {
  const std::string folder = Folder();
  if (!ChainComplete(folder)) GTEST_SKIP() << "the compile chain is not complete in this build";
  ProgramRun run = Ov3c(folder, {"--gts-txt", "p.txt", "--gts-xml", "p.xml", Data("pump.ov")});
  EXPECT_EQ(0, run.status) << run.out;
  EXPECT_EQ("Compile Orvane model: OK\n", run.out);
  EXPECT_EQ(ReadFile(Data("pump_gts.txt")), ReadFile(folder + "/p.txt"));
  EXPECT_FALSE(ReadFile(folder + "/p.xml").empty());
}

TEST(OV3CProgram, UnwritableGTSTextStopsBeforeTheXml) {
  const std::string folder = Folder();
  if (!ChainComplete(folder)) GTEST_SKIP() << "the compile chain is not complete in this build";
  ProgramRun run = Ov3c(folder, {"--gts-txt", "no/such/p.txt", "--gts-xml", "p.xml", Data("pump.ov")});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Error:\n\tunable to create file to print the GTS model \"no/such/p.txt\": No such "
            "file or directory.\n",
            run.out);
  EXPECT_FALSE(std::filesystem::exists(folder + "/p.xml"));
}

TEST(OV3CProgram, BlockDiagramOfThePlant) {
  const std::string folder = Folder();
  ProgramRun run = Ov3c(folder, {"--graphical", "g.xml", Data("plant.ov")});
  if (run.out.find("not part of this build") != std::string::npos)
    GTEST_SKIP() << "the clone expansion is not part of this build";
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("Print graphical: OK\n", run.out);
  EXPECT_EQ(ReadFile(Data("plant_graphical.xml")), ReadFile(folder + "/g.xml"));
}

// Reals keep every digit they need in every model ov3c writes: GTS text and XML, flat model.
TEST(OV3CProgram, RealsKeepTheirDigitsInEveryWrittenModel) {
  const std::string folder = Folder();
  if (!ChainComplete(folder)) GTEST_SKIP() << "the compile chain is not complete in this build";
  ProgramRun run = Ov3c(folder, {"--gts-txt", "p.txt", "--gts-xml", "p.xml", "-f", "flat.ov",
                                 Data("precise_reals.ov")});
  EXPECT_EQ(0, run.status) << run.out;
  struct Case {
    const char* file;
    std::vector<std::string> texts;
  } cases[] = {
      {"p.txt", {"lambda = 1.2345678e-05;", "third = 0.3333333333333333;", "0.12345678:0.5"}},
      {"p.xml",
       {"<Real value=\"1.2345678e-05\"/>", "<Real value=\"0.3333333333333333\"/>",
        "<Real value=\"0.12345678\"/>"}},
      {"flat.ov", {"lambda = 1.2345678e-05;", "third = 0.3333333333333333;", "[0.12345678:0.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string text = ReadFile(folder + "/" + c.file);
    for (const std::string& expected : c.texts) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
  }
}

// Every failing step says why, at the file and line of the construct.
TEST(OV3CProgram, FailuresCarryTheirMessage) {
  const std::string folder = Folder();
  if (!ChainComplete(folder)) GTEST_SKIP() << "the compile chain is not complete in this build";
  struct Case {
    const char* file;
    std::string out;
  } cases[] = {
      {"block_virtual_variable.ov",
       "Error in File \"<data>/block_virtual_variable.ov\" at line 2:\n"
       "\tVirtual variables cannot be declared in a block.\nRead Orvane Model: FAILED.\n"},
      {"class_embeds.ov",
       "Error in File \"<data>/class_embeds.ov\" at line 5:\n"
       "\tEmbeds cannot be declared in a class.\nRead Orvane Model: FAILED.\n"},
      {"undefined_function.ov",
       "Error in File \"<data>/undefined_function.ov\" at line 5:\n"
       "\tUndefined FunctionCall \"nowhere\".\nReplace elements: FAILED.\n"},
      // Both would be written into GTS files that no reader of the chain accepts.
      {"undefined_operator.ov",
       "Error in File \"<data>/undefined_operator.ov\" at line 6:\n"
       "\tundefined OperatorCall \"nosuch\".\nReplace elements: FAILED.\n"},
      {"parameter_unknown_type.ov",
       "Error in File \"<data>/parameter_unknown_type.ov\" at line 3:\n"
       "\telement \"lambda\" has an undefined type \"Foo\".\nCheck Orvane Model: FAILED.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ProgramRun run = Ov3c(folder, {Data(c.file)});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(c.out, run.out);
  }
}

// A requested output that cannot be made is reported with the system's reason; an optional one
// lets the run go on, and the run ends with 1 and a closing line that says FAILED.
TEST(OV3CProgram, UnwritableOutputsEndTheRunWithOne) {
  const std::string folder = Folder();
  if (!ChainComplete(folder)) GTEST_SKIP() << "the compile chain is not complete in this build";
  std::filesystem::create_directory(folder + "/adir");
  const std::string missing = ": No such file or directory.\n";
  struct Case {
    std::vector<std::string> words;
    std::string out;
  } cases[] = {
      {{"--ast", "nodir/a.txt"},
       "Error:\n\tunable to create file to print AST \"nodir/a.txt\"" + missing +
           "Compile Orvane model: FAILED\n"},
      {{"-f", "nodir/f.ov"},
       "Error:\n\tunable to create file to print the flatten Orvane model \"nodir/f.ov\"" +
           missing + "Compile Orvane model: FAILED\n"},
      {{"--orvane", "nodir/o.ov"},
       "Error:\n\tunable to create file to print the loaded Orvane model \"nodir/o.ov\"" +
           missing + "Compile Orvane model: FAILED\n"},
      {{"--log", "nodir/l.txt"},
       "Error:\n\tUnable to create log file \"nodir/l.txt\"" + missing +
           "Compile Orvane model: FAILED\n"},
      {{"--gts-txt", "nodir/g.txt"},
       "Error:\n\tunable to create file to print the GTS model \"nodir/g.txt\"" + missing},
      {{"--gts-txt", "adir"},
       "Error:\n\tunable to create file to print the GTS model \"adir\": Is a directory.\n"},
      {{"--structure", "nodir/s.xml"},
       "Error:\n\tunable to create file to print the structure model \"nodir/s.xml\"" +
           missing + "Print structure: FAILED\n"},
      {{"--ast", "nodir/a.txt", "--structure", "s.xml"},
       "Error:\n\tunable to create file to print AST \"nodir/a.txt\"" + missing +
           "Print structure: FAILED\n"},
      {{"--graphical", "nodir/g.xml"},
       "Error:\n\tunable to create file to print the graphical representation "
       "\"nodir/g.xml\"" + missing},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + c.words[1]);
    c.words.push_back("--gts-xml");
    c.words.push_back("p.xml");
    c.words.push_back(Data("pump.ov"));
    ProgramRun run = Ov3c(folder, c.words);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(c.out, run.out);
  }
}

// A write that fails on a full device is reported with the file and the reason, on standard
// output when it is the log that fails; the run ends with 1 and a main output's OK line is not
// printed. An earlier GTS file is left as it was when the run fails.
TEST(OV3CProgram, FailedWritesEndTheRunWithOne) {
  const std::string folder = Folder();
  if (!ChainComplete(folder)) GTEST_SKIP() << "the compile chain is not complete in this build";
  const std::string full = "\"/dev/full\": No space left on device.\n";
  const std::string compiled = "Compile Orvane model: FAILED\n";
  struct Case {
    std::vector<std::string> words;
    std::string out;
  } cases[] = {
      {{"--ast", "/dev/full"}, "Error:\n\tunable to write the file " + full + compiled},
      {{"-f", "/dev/full"}, "Error:\n\tunable to write the file " + full + compiled},
      {{"--orvane", "/dev/full"}, "Error:\n\tunable to write the file " + full + compiled},
      {{"--log", "/dev/full"}, "Error:\n\tunable to write the file " + full},
      {{"--gts-txt", "/dev/full"}, "Error:\n\tunable to write the file " + full},
      {{"--gts-xml", "/dev/full"}, "Error:\n\tunable to write the file " + full},
      {{"--structure", "/dev/full"},
       "Error:\n\tunable to write the file " + full + "Print structure: FAILED\n"},
      {{"--graphical", "/dev/full"},
       "Error:\n\tunable to write the file " + full + "Print graphical: FAILED\n"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.words[0]);
    if (c.words[0] != "--gts-txt") {
      c.words.push_back("--gts-txt");
      c.words.push_back("p.gts");
    }
    c.words.push_back(Data("pump.ov"));
    ProgramRun run = Ov3c(folder, c.words);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(c.out, run.out);
  }
  // A run that fails before its outputs leaves the earlier one byte for byte.
  std::ofstream(folder + "/earlier.gts") << "earlier\n";
  std::ofstream(folder + "/broken.ov") << "block B\n";
  ProgramRun run = Ov3c(folder, {"--gts-txt", "earlier.gts", "broken.ov"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("earlier\n", ReadFile(folder + "/earlier.gts"));
}

// Standard output on a full device: the lost text is said on standard error and the run fails.
TEST(OV3CProgram, FullStandardOutputFailsTheRun) {
  const std::string folder = Folder();
  const e2etest::FullOutputRun run = e2etest::RunOnFullStandardOutput(
      folder, Quoted(OV3C_EXE) + " -v --gts-txt p.gts " + Quoted(Data("pump.ov")));
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(e2etest::kFullStandardOutputError, run.err);
}

// The flat model's block is "Flattened" followed by the main element's name, and it compiles.
TEST(OV3CProgram, FlatModelBlockIsNamedAfterTheMainElement) {
  const std::string folder = Folder();
  if (!ChainComplete(folder)) GTEST_SKIP() << "the compile chain is not complete in this build";
  ProgramRun run = Ov3c(folder, {"-f", "flat.ov", Data("plant.ov")});
  EXPECT_EQ(0, run.status) << run.out;
  EXPECT_EQ(ReadFile(Data("plant_flat.ov")), ReadFile(folder + "/flat.ov"));
  run = Ov3c(folder, {"--gts-txt", "flat.gts", "flat.ov"});
  EXPECT_EQ(0, run.status) << run.out;
  EXPECT_EQ(0u, ReadFile(folder + "/flat.gts").find("domain PumpState {WORKING, FAILED}\n"
                                                    "block FlattenedPlant\n"));
}

// Memory running out ends the run with its message and status 1, never with a signal. The
// sanitizer's allocator reserves far more address space than the limit, so the run needs a
// plain build.
TEST(OV3CProgram, ExhaustedMemoryIsReported) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator cannot run under an address-space limit";
#else
  if (std::system("command -v prlimit > /dev/null 2>&1") != 0) GTEST_SKIP() << "no prlimit";
  const std::string folder = Folder();
  std::string command = "cd " + Quoted(folder) + " && prlimit --as=25000000 " +
                        Quoted(OV3C_EXE) + " --gts-xml p.xml " + Quoted(Data("pumps.ov")) +
                        " > out.txt 2> err.txt";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(1, WEXITSTATUS(raw));
  EXPECT_EQ("Error: memory exhausted.\n", ReadFile(folder + "/err.txt"));
#endif
}

// An output that names an input file, under any name, is refused before anything is written.
TEST(OV3CProgram, OutputNamingAnInputIsRefused) {
  const std::string folder = Folder();
  for (const char* name : {"pump.ov", "includes_part.ov", "included_part.ov"})
    std::filesystem::copy_file(Data(name), folder + "/" + name);
  struct Case {
    std::vector<std::string> words;
    const char* victim;
  } cases[] = {
      {{"pump.ov", "--log", "./pump.ov"}, "pump.ov"},
      {{"pump.ov", "--gts-xml", folder + "/pump.ov"}, "pump.ov"},
      {{"pump.ov", "--gts-txt", "pump.ov"}, "pump.ov"},
      {{"pump.ov", "-f", "./pump.ov"}, "pump.ov"},
      {{"pump.ov", "--orvane", "./pump.ov"}, "pump.ov"},
      {{"pump.ov", "--ast", "./pump.ov"}, "pump.ov"},
      {{"pump.ov", "--structure", "./pump.ov"}, "pump.ov"},
      {{"pump.ov", "--graphical", "./pump.ov"}, "pump.ov"},
      // An included file is an input too.
      {{"includes_part.ov", "--gts-txt", "./included_part.ov"}, "included_part.ov"},
      // The log too, although the includes are known only once the pre-pass has run.
      {{"includes_part.ov", "--log", "./included_part.ov"}, "included_part.ov"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[1]);
    ProgramRun run = Ov3c(folder, c.words);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("Error:\n\tthe output file is an input file \"" + c.words[2] + "\".\n", run.out);
    EXPECT_EQ(ReadFile(Data(c.victim)), ReadFile(folder + "/" + c.victim));
  }
}

// Two outputs of the mode naming one file, by name, by a link or by another path, are refused
// before anything is written: the earlier file stays and no new one appears. Outputs that the
// mode does not write, and special files, take any name.
TEST(OV3CProgram, OutputsNamingOneFileAreRefused) {
  const std::string folder = Folder();
  std::filesystem::copy_file(Data("pump.ov"), folder + "/pump.ov");
  std::ofstream(folder + "/kept.txt") << "earlier\n";
  std::filesystem::create_symlink("kept.txt", folder + "/link.txt");
  std::filesystem::create_hard_link(folder + "/kept.txt", folder + "/hard.txt");
  struct Case {
    std::vector<std::string> words;
    const char* refused;  // null: the run goes on
  } cases[] = {
      {{"pump.ov", "--gts-xml", "X", "--gts-txt", "X"}, "X"},
      {{"pump.ov", "--log", "X", "--gts-xml", "./X"}, "./X"},
      {{"pump.ov", "--gts-txt", "kept.txt", "--gts-xml", "link.txt"}, "link.txt"},
      {{"pump.ov", "-f", "kept.txt", "--gts-txt", "hard.txt"}, "hard.txt"},
      {{"pump.ov", "--ast", folder + "/sub/../X", "--orvane", "X"}, "X"},
      {{"pump.ov", "--structure", "X", "--log", "X"}, "X"},
      // A name under /proc leads to a file like any other.
      {{"pump.ov", "--gts-xml", "X", "--gts-txt", "/proc/self/cwd/X"}, "X"},
      {{"pump.ov", "--gts-xml", "/proc/self/cwd/kept.txt", "--gts-txt", "kept.txt"},
       "/proc/self/cwd/kept.txt"},
      {{"pump.ov", "--gts-xml", "X", "--structure", "X"}, nullptr},
      {{"pump.ov", "--gts-xml", "/dev/null", "--gts-txt", "/dev/null"}, nullptr},
  };
  std::filesystem::create_directories(folder + "/sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[1] + " " + c.words[2] + " " + c.words[3] + " " + c.words[4]);
    ProgramRun run = Ov3c(folder, c.words);
    if (c.refused != nullptr) {
      EXPECT_EQ(1, run.status);
      EXPECT_EQ("Error:\n\tthe output file is another output file \"" + std::string(c.refused) +
                    "\".\n",
                run.out);
      EXPECT_FALSE(std::filesystem::exists(folder + "/X"));
    } else {
      EXPECT_EQ(0, run.status) << run.out;
    }
    EXPECT_EQ("earlier\n", ReadFile(folder + "/kept.txt"));
    std::filesystem::remove(folder + "/X");
  }
}

// A model or an include that cannot be opened is named with the system's reason; a directory is
// a file that cannot be opened, not an empty model.
TEST(OV3CProgram, UnopenableInputIsToldWithItsReason) {
  const std::string folder = Folder();
  std::filesystem::create_directory(folder + "/adir");
  std::ofstream(folder + "/includes.ov") << "include \"absent.ov\"\nblock B end\n";
  struct Case {
    const char* model;
    const char* out;
  } cases[] = {
      {"adir", "PreParse error: unable to open file \"adir\": Is a directory\n"},
      {"absent.ov", "PreParse error: unable to open file \"absent.ov\": No such file or directory\n"},
      {"includes.ov",
       "PreParse error: unable to open file \"absent.ov\": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    ProgramRun run = Ov3c(folder, {c.model});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(std::string(c.out) + "PreParse Orvane Model(s): FAILED.\n", run.out);
  }
}

// A NUL byte in a source, or a device that never ends given as the model or as an include, is
// a syntax error at its line, and the run ends there instead of reading for ever.
TEST(OV3CProgram, NulByteInASourceEndsTheRunAtOnce) {
  const std::string folder = Folder();
  std::ofstream(folder + "/nul.ov", std::ios::binary)
      << std::string("block A\n  Boolean b (init = false);\n") << '\0' << "\nend\n";
  std::ofstream(folder + "/zero.ov") << "\n\ninclude \"/dev/zero\"\nblock A end\n";
  struct Case {
    const char* model;
    const char* out;
  } cases[] = {
      {"nul.ov", "PreParse error in file \"nul.ov\" at line 3: syntax error: NUL character.\n"},
      {"/dev/zero",
       "PreParse error in file \"/dev/zero\" at line 1: syntax error: NUL character.\n"},
      {"zero.ov",
       "PreParse error in file \"/dev/zero\" at line 1: syntax error: NUL character.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // Bounded: before the NUL byte ended the input, /dev/zero was read for ever.
    std::string command = "cd " + Quoted(folder) + " && timeout 60 " + Quoted(OV3C_EXE) + " " +
                          Quoted(c.model) + " > out.txt 2>&1";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(1, WEXITSTATUS(raw));
    EXPECT_EQ(std::string(c.out) + "PreParse Orvane Model(s): FAILED.\n",
              ReadFile(folder + "/out.txt"));
  }
}

// Nested blocks are flattened straight into the flat model rather than copied once per level;
// these runs were recorded with the copy per level and must not change by a byte: messages,
// exit status, flat model and GTS XML, on successes and on failures met below the top.
TEST(OV3CProgram, NestedAndSynchronisedModelsKeepTheirRecordedOutputs) {
  const std::string folder = Folder();
  if (!ChainComplete(folder)) GTEST_SKIP() << "the compile chain is not complete in this build";
  const std::string data = std::string(OVT_TEST_DATA_DIR) + "/ov3c/flatten";
  for (const char* name :
       {"nested_six_deep", "nested_references", "nested_class_extends", "nested_owner_like_names",
        "nested_duplicate_variable", "nested_undeclared_override", "nested_undeclared_event",
        "synchronised_three_by_three"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove(folder + "/g.xml");
    std::filesystem::remove(folder + "/flat.ov");
    const std::string base = data + "/" + name;
    ProgramRun run = Ov3c(folder, {"--gts-xml", "g.xml", "-f", "flat.ov", base + ".ov"});
    std::string out = run.out + "exit " + std::to_string(run.status) + "\n";
    for (size_t at = out.find(data); at != std::string::npos; at = out.find(data))
      out.replace(at, data.size(), "<data>");
    EXPECT_EQ(ReadFile(base + ".out"), out);
    // A missing file reads as empty: a failed run writes neither.
    EXPECT_EQ(ReadFile(base + "_flat.ov"), ReadFile(folder + "/flat.ov"));
    EXPECT_EQ(ReadFile(base + ".xml"), ReadFile(folder + "/g.xml"));
  }
}
