// Tests of the ov3c driver: command line, identity texts, exit statuses and the chain of steps
// with its progress lines, run in process on the driver's fixtures.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ov3c/compiler/OV3CKernel.h"
#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CPreLoader.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "tests/ov3c/OV3CDriverTestSupport.h"
#include "utility/UTList.h"

using ov3cdrivertest::DriverData;
using ov3cdrivertest::Golden;
using ov3cdrivertest::RunKernel;
using ov3cdrivertest::TmpFile;

namespace {

// The command line read alone, with the pre-pass lists the reader fills.
class CommandLine {
public:
  // SetUp has to run first, since the pre-loader is fetched from the grammar manager right after
  // it. The pre-loader gets pointers to the three member lists, so this object must not be moved
  // or copied while they are attached.
  CommandLine() {
    OV3CKernel::SetUp();
    OV3CPreLoader* pre = OV3CGrammarManager::Get()->GetPreLoader();
    pre->SetListOfIncludeFolders(&m_Folders);
    pre->SetListOfPreParsedFileNames(&m_Opened);
    pre->SetListOfFileNamesToPreParse(&m_Files);
  }
  // The order matters: the lists are detached while the pre-loader can still be reached, then the
  // kernel is torn down, and the strings are freed last. Freeing earlier would leave the kernel
  // side pointing at released strings.
  ~CommandLine() {
    OV3CPreLoader* pre = OV3CGrammarManager::Get()->GetPreLoader();
    pre->SetListOfIncludeFolders(nullptr);
    pre->SetListOfPreParsedFileNames(nullptr);
    pre->SetListOfFileNamesToPreParse(nullptr);
    OV3CKernel::TearDown();
    m_Folders.DeleteItems(UTString::Free);
    m_Opened.DeleteItems(UTString::Free);
    m_Files.DeleteItems(UTString::Free);
  }
  // Takes the words by value because ReadCommandLine wants writable char pointers; argv points
  // into this copy, which lives until the method returns. Only the command line is read, so the
  // named model files need not exist.
  int Read(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    ::testing::internal::CaptureStdout();
    // No null pointer closes argv here, unlike the array main receives, so the count is the only
    // end of the words.
    int r = OV3CKernel::Get()->ReadCommandLine(static_cast<int>(argv.size()), argv.data());
    // Pushes out what stdio still buffers, so that the whole output lands in the capture and none
    // of it in a later one.
    std::fflush(stdout);
    m_Out = ::testing::internal::GetCapturedStdout();
    return r;
  }
  // Valid only while this object lives, as its destructor tears the kernel down.
  OV3CKernel& Kernel() { return *OV3CKernel::Get(); }
  UTList& Files() { return m_Files; }
  UTList& Folders() { return m_Folders; }
  const std::string& Out() const { return m_Out; }

private:
  UTList m_Folders;
  UTList m_Opened;
  UTList m_Files;
  std::string m_Out;
};

}  // namespace

TEST(OV3CKernel, ExitStatusOfEachResult) {
  // Pairs of kernel result and process status. Results 0, 3 and 5 end as success, 1 and 4 as
  // status 1, and 2 keeps its own status; values outside that range, tried here with 6 and -1,
  // become 3.
  const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}, {5, 0}, {6, 3}, {-1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_EQ(c[1], OV3CKernel::ToExitStatus(c[0]));
  }
}

// A wrong command line is a failed run: it prints the error and ends with result 1.
TEST(OV3CKernel, CommandLineErrorsPrintTheirErrorAndFail) {
  // The expected text is the whole output, so one error is printed and nothing after it. The case
  // with "-v" alone shows that an option does not count as a model, and the one with "--log" alone
  // that a missing argument is reported before the missing model.
  struct Case {
    std::vector<std::string> words;
    const char* out;
  } cases[] = {
      {{"ov3c"}, "Error:\n\tno input model.\n"},
      {{"ov3c", "-v"}, "Error:\n\tno input model.\n"},
      {{"ov3c", "-x", "model.txt"}, "Error:\n\tunknown option \"-x\".\n"},
      {{"ov3c", "-"}, "Error:\n\tunknown option \"-\".\n"},
      {{"ov3c", "--log"}, "Error:\n\twrong argument to the option \"--log\".\n"},
      {{"ov3c", "m.ov", "--gts-txt"}, "Error:\n\twrong argument to the option \"--gts-txt\".\n"},
      {{"ov3c", "m.ov", "--gts-xml"}, "Error:\n\twrong argument to the option \"--gts-xml\".\n"},
      {{"ov3c", "m.ov", "-i"},
       "Error:\n\twrong argument to the option \"-i\" or \"--include\".\n"},
      {{"ov3c", "m.ov", "--flatten"},
       "Error:\n\twrong argument to the option \"-f\" or \"--flatten\".\n"},
      {{"ov3c", "m.ov", "--structure"},
       "Error:\n\twrong argument to the option \"--structure\".\n"},
      {{"ov3c", "m.ov", "--graphical"},
       "Error:\n\twrong argument to the option \"--graphical\".\n"},
      {{"ov3c", "m.ov", "--main-element"},
       "Error:\n\twrong argument to the option \"--main-element\".\n"},
      {{"ov3c", "m.ov", "--ast"}, "Error:\n\twrong argument to the option \"--ast\".\n"},
      {{"ov3c", "m.ov", "--orvane"}, "Error:\n\twrong argument to the option \"--orvane\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    ov3cdrivertest::Run run = RunKernel(c.words);
    EXPECT_EQ(1, run.result);
    // Checks the status as well as the result, because the shell sees only the status.
    EXPECT_EQ(1, OV3CKernel::ToExitStatus(run.result));
    EXPECT_EQ(c.out, run.out);
  }
}

// Identity options print their text at once and stop the run with success, wherever they
// stand; files named before them are never read.
TEST(OV3CKernel, IdentityOptionsPrintTheirTextAndStop) {
  // Used both as the full output of --version and as a part of the --information text, so a change
  // of version is made in this one string.
  const std::string version = "Version 1.4.0 (r20220117-052533)\n";
  const std::string presentation =
      "OV3Compiler: A compiler from Orvane 3.0 models to Guarded Transition Systems.\n";
  // The words around the identity option show that reading stops there: "missing.ov" before it is
  // not opened, and the unknown "-x" after it raises no error. With --where the program name comes
  // back exactly as given, relative or absolute.
  struct Case {
    std::vector<std::string> words;
    std::string out;
  } cases[] = {
      {{"ov3c", "--version"}, version},
      {{"ov3c", "missing.ov", "--version", "-x"}, version},
      {{"./bin/ov3c", "--where"}, "./bin/ov3c\n"},
      {{"/abs/ov3c", "m.ov", "--where"}, "/abs/ov3c\n"},
      {{"ov3c", "-h"}, Golden("help.txt")},
      {{"ov3c", "missing.ov", "--help"}, Golden("help.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[1]);
    ov3cdrivertest::Run run = RunKernel(c.words);
    EXPECT_EQ(3, run.result);
    EXPECT_EQ(0, OV3CKernel::ToExitStatus(run.result));
    EXPECT_EQ(c.out, run.out);
  }
  // Tested apart from the table because only the beginning is fixed: a find result of 0 means that
  // the output starts with the presentation, the version and the library heading. The libraries
  // listed after it are left open.
  ov3cdrivertest::Run info = RunKernel({"ov3c", "--information"});
  EXPECT_EQ(3, info.result);
  EXPECT_EQ(0u, info.out.find(presentation + version + "Used Libraries:\n - "));
  EXPECT_NE(std::string::npos, info.out.find("\n - "));
  EXPECT_EQ('\n', info.out.back());
}

TEST(OV3CKernel, HelpNeverListsTheUndocumentedOptions) {
  // Looks at the golden text and runs no kernel; it speaks for the program only because the
  // identity test above compares the real help output with the same file.
  const std::string help = Golden("help.txt");
  for (const char* option : {"--graphical", "--information", "--where"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(std::string::npos, help.find(option));
  }
  EXPECT_EQ(0u, help.find("OV3Compiler: "));
  EXPECT_NE(std::string::npos, help.find("Usage: ov3c.exe [option]* <Orvane-file>*\n"));
}

TEST(OV3CKernel, LastModeOptionDecidesTheMode) {
  // The last two cases give the same two options in both orders, so the mode follows the position
  // of the option and not a fixed rank between them.
  struct Case {
    std::vector<std::string> words;
    int mode;
  } cases[] = {
      {{"ov3c", "m.ov"}, OV3CKernel::COMPILE},
      {{"ov3c", "--structure", "s.xml", "m.ov"}, OV3CKernel::STRUCTURE},
      {{"ov3c", "--structure", "s.xml", "--graphical", "g.xml", "m.ov"}, OV3CKernel::GRAPHICAL},
      {{"ov3c", "--graphical", "g.xml", "--structure", "s.xml", "m.ov"}, OV3CKernel::STRUCTURE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.size());
    CommandLine line;
    EXPECT_EQ(0, line.Read(c.words));
    EXPECT_EQ(c.mode, line.Kernel().GetMode());
  }
  // The option that loses the mode still keeps its file name: both names can be read back although
  // the mode is STRUCTURE.
  CommandLine both;
  ASSERT_EQ(0, both.Read({"ov3c", "--graphical", "g.xml", "--structure", "s.xml", "m.ov"}));
  EXPECT_STREQ("g.xml", both.Kernel().GetGraphicalFileName().ToCString());
  EXPECT_STREQ("s.xml", both.Kernel().GetStructureFileName().ToCString());
}

TEST(OV3CKernel, OptionArgumentIsTheNextWordWhateverItIs) {
  CommandLine line;
  // Each option that takes an argument swallows the next word without looking at it. So "-v"
  // becomes the log file name and verbose stays off, and "--ast" becomes the main element name and
  // no AST file is set.
  ASSERT_EQ(0, line.Read({"ov3c", "--log", "-v", "--main-element", "--ast", "\"m.ov\"",
                          "-i", "lib", "<m.ov>", "n.ov", "--orvane-information",
                          "--gts-information"}));
  OV3CKernel& kernel = line.Kernel();
  EXPECT_STREQ("-v", kernel.GetLogFileName().ToCString());
  EXPECT_FALSE(kernel.IsVerbose());
  EXPECT_STREQ("--ast", kernel.GetMainElementName().ToCString());
  EXPECT_TRUE(kernel.GetASTFileName().IsEmpty());
  EXPECT_TRUE(kernel.IsOrvaneInformationWanted());
  EXPECT_TRUE(kernel.IsGTSInformationWanted());
  // The quotes and the angle brackets around a file name are stripped, and then "m.ov" and <m.ov>
  // are the same file, which is listed once.
  EXPECT_EQ("m.ov,n.ov", ov3ctest::ListText(&line.Files()));
  // The folder was given as "lib"; the reader adds the final slash.
  EXPECT_EQ("lib/", ov3ctest::ListText(&line.Folders()));
  EXPECT_EQ("", line.Out());
}

TEST(OV3CKernel, RepeatedOptionKeepsTheLastWord) {
  CommandLine line;
  // Each option has a single slot, so the second name replaces the first instead of being gathered
  // with it.
  ASSERT_EQ(0, line.Read({"ov3c", "--gts-txt", "a.txt", "--gts-txt", "b.txt", "m.ov"}));
  EXPECT_STREQ("b.txt", line.Kernel().GetGTSTextFileName().ToCString());
}

// Bad input of every kind ends the chain at the step that meets it, with that step's FAILED
// line after the front end's own message, and a failing result.
TEST(OV3CKernel, BadInputFailsAtTheStepThatMeetsIt) {
  // Here <data> stands for the folder of the driver's fixtures. Unterminated comments and strings
  // are met by the pre-pass, so they show a PreParse line, while a syntax error or an illegal
  // character gets through to the parser. The empty model ends with its message alone.
  struct Case {
    const char* file;
    const char* out;
  } cases[] = {
      {"syntax_error.ov",
       "Parse error in file \"<data>/syntax_error.ov\" at line 5: syntax error\n"
       "Parse Orvane Model(s): FAILED.\n"},
      {"illegal_character.ov",
       "Parse error in file \"<data>/illegal_character.ov\" at line 4: Illegar char '$'.\n"
       "Parse Orvane Model(s): FAILED.\n"},
      {"unterminated_comment.ov",
       "PreParse error in file \"<data>/unterminated_comment.ov\" at line 6: \tUnterminated "
       "comment.\nPreParse Orvane Model(s): FAILED.\n"},
      {"unterminated_string.ov",
       "PreParse error in file \"<data>/unterminated_string.ov\" at line 5: \tUnterminated "
       "string.\nPreParse Orvane Model(s): FAILED.\n"},
      {"missing.ov",
       "PreParse error: unable to open file \"<data>/missing.ov\": No such file or directory\n"
       "PreParse Orvane Model(s): FAILED.\n"},
      {"empty.ov", "Error:\n\tEmpty model.\n"},
      {"check_error.ov",
       "Error in File \"<data>/check_error.ov\" at line 2:\n"
       "\tvariable \"b\" has no attribute \"init\" or \"reset\".\n"
       "Check Orvane Model: FAILED.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ov3cdrivertest::Run run = RunKernel({"ov3c", DriverData(c.file)});
    // Only a non-zero status is asked for, since the steps fail with different results; a check
    // error, for example, gives 4.
    EXPECT_NE(0, OV3CKernel::ToExitStatus(run.result));
    EXPECT_EQ(c.out, run.out);
  }
  // For random bytes the failing step is not fixed, so the search uses the ending that "PreParse
  // Orvane Model(s): FAILED." and "Parse Orvane Model(s): FAILED." have in common.
  ov3cdrivertest::Run bytes = RunKernel({"ov3c", DriverData("random_bytes.ov")});
  EXPECT_EQ(1, OV3CKernel::ToExitStatus(bytes.result));
  EXPECT_NE(std::string::npos, bytes.out.find("Orvane Model(s): FAILED.\n"));
}

TEST(OV3CKernel, CheckErrorsAreSemanticFailures) {
  ov3cdrivertest::Run run = RunKernel({"ov3c", DriverData("check_error.ov")});
  // Result 4 keeps a refused model apart from a failed read or write, which give 1; ToExitStatus
  // then maps both to the same status 1.
  EXPECT_EQ(4, run.result);
}

TEST(OV3CKernel, ModelWithoutBlockOrClassStopsQuietlyWithSuccess) {
  // Without "-v" the run must print nothing at all. The warning is therefore checked in the
  // verbose run only, and both runs end with 0.
  ov3cdrivertest::Run quiet = RunKernel({"ov3c", DriverData("no_block.ov")});
  EXPECT_EQ(0, quiet.result);
  EXPECT_EQ("", quiet.out);
  ov3cdrivertest::Run verbose = RunKernel({"ov3c", "-v", DriverData("no_block.ov")});
  EXPECT_EQ(0, verbose.result);
  EXPECT_NE(std::string::npos,
            verbose.out.find("Read Orvane Model: OK.\nWarning:\n\tModel without block or "
                             "class.\n"));
}

TEST(OV3CKernel, VerboseStructureRunPrintsEveryStep) {
  const std::string structure = TmpFile("s.xml");
  // No compile step is reached in structure mode, so the golden text covers the steps up to the
  // structure print; the written file is compared separately.
  ov3cdrivertest::Run run = RunKernel(
      {"ov3c", "-v", "--orvane-information", "--structure", structure, DriverData("pumps.ov")});
  EXPECT_EQ(0, run.result);
  EXPECT_EQ(Golden("pumps_verbose_structure.txt"), run.out);
  EXPECT_EQ(Golden("pumps_structure.xml"), ov3ctest::ReadFile(structure));
}

TEST(OV3CKernel, LogFileTakesTheOutputAfterTheCommandLine) {
  const std::string log = TmpFile("run.log");
  const std::string structure = TmpFile("s.xml");
  // Uses the same options as the verbose run above plus --log, so the same golden text must turn
  // up in the log while standard output stays empty.
  ov3cdrivertest::Run run = RunKernel({"ov3c", "-v", "--log", log, "--orvane-information",
                                       "--structure", structure, DriverData("pumps.ov")});
  EXPECT_EQ(0, run.result);
  EXPECT_EQ("", run.out);
  std::string logged = ov3ctest::ReadFile(log);
  // The log is read raw from disk, so the real folder of the fixtures has to be replaced by <data>
  // here before the text can match the golden file.
  ov3cmodeltest::ReplaceAll(logged, std::string(OVT_TEST_DATA_DIR) + "/ov3c/driver", "<data>");
  EXPECT_EQ(Golden("pumps_verbose_structure.txt"), logged);
}

TEST(OV3CKernel, OutputFilesThatCannotBeCreated) {
  // The parent folders do not exist, which makes the creation fail with "No such file or
  // directory" on any machine.
  const std::string nowhere = TmpFile("no/such/folder/out");
  ov3cdrivertest::Run structure =
      RunKernel({"ov3c", "--structure", nowhere, DriverData("pumps.ov")});
  EXPECT_EQ(1, structure.result);
  EXPECT_EQ("Error:\n\tunable to create file to print the structure model \"<tmp>/no/such/"
            "folder/out\": No such file or directory.\nPrint structure: FAILED\n",
            structure.out);
  // Optional outputs report and the run goes on, but it cannot end as a success.
  const std::string s = TmpFile("s.xml");
  // The structure file itself can be created here. The closing FAILED line and the result 1 come
  // from the two optional outputs that failed earlier, which shows that such a failure is
  // remembered to the end of the run.
  ov3cdrivertest::Run optional = RunKernel(
      {"ov3c", "--ast", nowhere, "--orvane", nowhere, "--structure", s, DriverData("pumps.ov")});
  EXPECT_EQ(1, optional.result);
  EXPECT_EQ("Error:\n\tunable to create file to print AST \"<tmp>/no/such/folder/out\": No "
            "such file or directory.\n"
            "Error:\n\tunable to create file to print the loaded Orvane model \"<tmp>/no/such/"
            "folder/out\": No such file or directory.\nPrint structure: FAILED\n",
            optional.out);
}

TEST(OV3CKernel, SyntaxTreeDumpIsWritten) {
  const std::string dump = TmpFile("ast.txt");
  const std::string s = TmpFile("s.xml");
  ov3cdrivertest::Run run =
      RunKernel({"ov3c", "--ast", dump, "--structure", s, DriverData("pumps.ov")});
  EXPECT_EQ(0, run.result);
  const std::string text = ov3ctest::ReadFile(dump);
  // Only the head of the dump is compared: the position 0 demands that the text starts with these
  // lines, and the rest of the tree is free.
  EXPECT_EQ(0u, text.find("model\n    domain_declaration\n        path_identifier Mode\n"));
}

// The re-printed sources read again give the same model: re-printing them again gives the
// same text, and, once the whole chain is built, the same GTS model.
TEST(OV3CKernel, ReprintedSourcesReadBackToTheSameModel) {
  const std::string first = TmpFile("first.ov");
  const std::string second = TmpFile("second.ov");
  const std::string s = TmpFile("s.xml");
  // Structure mode is enough for writing the re-print and does not need the compile chain, so this
  // half of the test also runs in a build where the second half is skipped. ASSERT is used because
  // the next run reads the file written by this one.
  ASSERT_EQ(0, RunKernel({"ov3c", "--orvane", first, "--structure", s, DriverData("pumps.ov")})
                   .result);
  ASSERT_EQ(0, RunKernel({"ov3c", "--orvane", second, "--structure", s, first}).result);
  EXPECT_EQ(ov3ctest::ReadFile(first), ov3ctest::ReadFile(second));
  EXPECT_EQ(Golden("pumps_reprinted.ov"), ov3ctest::ReadFile(first));

  const std::string gtsOriginal = TmpFile("original.gts");
  const std::string gtsReprinted = TmpFile("reprinted.gts");
  ov3cdrivertest::Run original =
      RunKernel({"ov3c", "--gts-txt", gtsOriginal, DriverData("pumps.ov")});
  // Comes after the comparisons of the re-printed text, so those have been made even when the rest
  // is skipped. The skip must also come before the result is asserted, as a build without the
  // chain would fail there.
  if (original.out.find("not part of this build") != std::string::npos)
    GTEST_SKIP() << "the compile chain is not complete in this build";
  ASSERT_EQ(0, original.result) << original.out;
  ASSERT_EQ(0, RunKernel({"ov3c", "--gts-txt", gtsReprinted, first}).result);
  EXPECT_EQ(ov3ctest::ReadFile(gtsOriginal), ov3ctest::ReadFile(gtsReprinted));
}

// The re-prints, as built and flattened, of models with class instances, extends, records,
// functions, operators, curves, conditionals and synchronisations compile to the GTS model of
// the original sources; the flat model's block is named "Flattened" before the main element.
TEST(OV3CKernel, ReprintsCompileToTheSameGTSModel) {
  // Holds the fixture and the name of its main element, which is needed to find the line of the
  // block in the GTS text.
  struct Case {
    const char* fixture;
    const char* main;
  };
  for (const Case& c : {Case{"plant.ov", "Plant"}, Case{"reprint_features.ov", "Main"}}) {
    const char* fixture = c.fixture;
    SCOPED_TRACE(fixture);
    const std::string flat = TmpFile("flat.ov");
    const std::string reprint = TmpFile("reprint.ov");
    const std::string gtsOriginal = TmpFile("original.gts");
    const std::string gtsFlat = TmpFile("flat.gts");
    const std::string gtsReprint = TmpFile("reprint.gts");
    // One run writes the flat model, the re-print and the GTS model, so all three come from the
    // same reading of the fixture.
    ov3cdrivertest::Run original = RunKernel({"ov3c", "-f", flat, "--orvane", reprint,
                                              "--gts-txt", gtsOriginal, DriverData(fixture)});
    // GTEST_SKIP returns from the whole test, so the second fixture is not tried either.
    if (original.out.find("not part of this build") != std::string::npos)
      GTEST_SKIP() << "the compile chain is not complete in this build";
    ASSERT_EQ(0, original.result) << original.out;
    // The flat and the re-printed files are now the inputs. ASSERT stops at a failed run, as
    // comparing its missing output would only hide the cause.
    ASSERT_EQ(0, RunKernel({"ov3c", "--gts-txt", gtsFlat, flat}).result);
    ASSERT_EQ(0, RunKernel({"ov3c", "--gts-txt", gtsReprint, reprint}).result);
    // The renamed block is the one difference allowed. It is changed in the expected text, "block
    // Plant" becoming "block FlattenedPlant", and then the two files must be equal to the last
    // character.
    std::string expectedFlat = ov3ctest::ReadFile(gtsOriginal);
    // The line feed belongs to the searched text, so that a block whose name merely begins with
    // the main element's name is not matched.
    const std::string block = std::string("block ") + c.main + "\n";
    size_t at = expectedFlat.find(block);
    // Has to stay ahead of the replace, which throws std::out_of_range when it is given npos.
    ASSERT_NE(std::string::npos, at);
    expectedFlat.replace(at, block.size(), std::string("block Flattened") + c.main + "\n");
    EXPECT_EQ(expectedFlat, ov3ctest::ReadFile(gtsFlat));
    EXPECT_EQ(ov3ctest::ReadFile(gtsOriginal), ov3ctest::ReadFile(gtsReprint));
    if (std::string(fixture) == "plant.ov") {
      EXPECT_EQ(Golden("plant_flat.ov"), ov3ctest::ReadFile(flat));
    }
  }
}

TEST(OV3CKernel, OpenedFilesListThePrePassThenTheParse) {
  const std::string s = TmpFile("s.xml");
  // The two lists differ in order. The pre-pass reads the files of the command line first and
  // appends the include it finds, so included_part.ov comes last; the parser opens it before the
  // file that includes it.
  ov3cdrivertest::Run run =
      RunKernel({"ov3c", "-v", "-i", DriverData(""), "--structure", s,
                 DriverData("includes_part.ov"), DriverData("second.ov")});
  EXPECT_EQ(0, run.result);
  EXPECT_NE(std::string::npos,
            run.out.find("Parse Orvane Model(s): OK.\n"
                         "Opened Files:\n"
                         "  PreParser:\n"
                         "  - <data>/includes_part.ov\n"
                         "  - <data>/second.ov\n"
                         "  - <data>/included_part.ov\n"
                         "  Parser:\n"
                         "  - <data>/included_part.ov\n"
                         "  - <data>/includes_part.ov\n"
                         "  - <data>/second.ov\n"
                         "PreProcess AST: OK.\n"))
      << run.out;
}

// Structure mode runs no model check: a model the check would refuse is still printed.
TEST(OV3CKernel, StructureModeSkipsTheCheck) {
  const std::string s = TmpFile("s.xml");
  // The same fixture gives result 4 in the compile mode. Its variable is what the check refuses,
  // and the block is printed here without it.
  ov3cdrivertest::Run run = RunKernel({"ov3c", "--structure", s, DriverData("check_error.ov")});
  EXPECT_EQ(0, run.result);
  EXPECT_EQ("Print structure: OK\n", run.out);
  EXPECT_EQ(
      "<?xml version=\"1.0\"?>\n<ov3model>\n  <ov3block name=\"B\">\n  </ov3block>\n"
      "</ov3model>\n",
      ov3ctest::ReadFile(s));
}

TEST(OV3CKernel, UnknownMainElementFailsTheModelBuilding) {
  // The fixture itself is good; the name is looked up while the model is built, so the FAILED line
  // is that of the read step and not of the check.
  ov3cdrivertest::Run run =
      RunKernel({"ov3c", "--main-element", "Nope", DriverData("pump.ov")});
  EXPECT_EQ(1, OV3CKernel::ToExitStatus(run.result));
  EXPECT_EQ("Error:\n\tThe declared main element \"Nope\" does not match a defined block or "
            "class.\nRead Orvane Model: FAILED.\n",
            run.out);
}

// A kernel that leaves its models at the end of its run writes what a freeing kernel writes,
// keeps the expressions alive until TearDown, and frees them there (the sanitizer build
// reports anything left).
TEST(OV3CKernel, ModelsLeftAtTheEndAreFreedByTearDown) {
  struct Case {
    const char* input;
    bool leave;
  };
  // Index 0 holds the output of the freeing kernel and index 1 that of the leaving one.
  std::string written[2];
  for (const Case& c : {Case{"plant.ov", false}, Case{"plant.ov", true}}) {
    SCOPED_TRACE(c.leave);
    const std::string out = TmpFile(c.leave ? "left.txt" : "freed.txt");
    std::vector<std::string> words = {"ov3c", "--gts-txt", out, DriverData(c.input)};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    ::testing::internal::CaptureStdout();
    OV3CKernel::SetUp();
    // Set between SetUp and Execute, because the kernel must exist to take the setting and the run
    // must find it made.
    OV3CKernel::Get()->SetLeavingModelsAtEnd(c.leave);
    EXPECT_EQ(0, OV3CKernel::Get()->Execute(static_cast<int>(argv.size()), argv.data()));
    // The factories show what happened to the models: after Execute they are gone in a freeing
    // kernel and still there in a leaving one. After TearDown they must be null in both cases.
    EXPECT_EQ(c.leave, OV3ExpressionFactory::Get() != nullptr);
    EXPECT_EQ(c.leave, OV3InstructionFactory::Get() != nullptr);
    // Runs while the output is still captured, so a message printed during the teardown would
    // break the comparison below.
    OV3CKernel::TearDown();
    EXPECT_EQ(nullptr, OV3ExpressionFactory::Get());
    EXPECT_EQ(nullptr, OV3InstructionFactory::Get());
    std::fflush(stdout);
    EXPECT_EQ("Compile Orvane model: OK\n", ::testing::internal::GetCapturedStdout());
    written[c.leave ? 1 : 0] = ov3ctest::ReadFile(out);
  }
  // Guards the next check, since two empty files would compare equal too.
  EXPECT_FALSE(written[0].empty());
  EXPECT_EQ(written[0], written[1]);
}

// A kernel run twice in one process reads its model afresh: nothing of the first run's syntax
// tree is looked at again (the sanitizer build reports a read of it).
TEST(OV3CKernel, SecondRunOnOneKernelWritesTheSameModel) {
  std::string written[2];
  // Stands outside the loop, as does TearDown: the point is that both runs share one kernel, with
  // no fresh set-up between them.
  OV3CKernel::SetUp();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const std::string out = TmpFile(run == 0 ? "first.txt" : "second.txt");
    // Built anew for each run, as argv points into these strings and they must outlive Execute.
    std::vector<std::string> words = {"ov3c", "--gts-txt", out, DriverData("plant.ov")};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(0, OV3CKernel::Get()->Execute(static_cast<int>(argv.size()), argv.data()));
    std::fflush(stdout);
    EXPECT_EQ("Compile Orvane model: OK\n", ::testing::internal::GetCapturedStdout());
    written[run] = ov3ctest::ReadFile(out);
  }
  OV3CKernel::TearDown();
  EXPECT_FALSE(written[0].empty());
  EXPECT_EQ(written[0], written[1]);
}
