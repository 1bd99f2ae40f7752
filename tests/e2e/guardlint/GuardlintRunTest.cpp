// End-to-end runs of the guardlint program: whole reports against golden files, the "bye" line,
// exit statuses, command-line errors and report files, each run in a fresh temporary folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quil/src/Messengers/QUILMessenger.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "quil/src/XML/QUILXMLNode.h"
#include "quil/src/XML/QUILXMLParser.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(OVT_TEST_DATA_DIR) / "guardlint";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;
};

// A temporary working folder holding copies of the fixtures a run names, removed afterwards.
class RunFolder {
public:
  RunFolder() {
    std::string pattern = (fs::temp_directory_path() / "guardlint-run-XXXXXX").string();
    char* made = mkdtemp(&pattern[0]);
    if (made != nullptr) _path = made;
  }
  ~RunFolder() {
    std::error_code ignored;
    if (!_path.empty()) fs::remove_all(_path, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const fs::path& GetPath() const { return _path; }
  void Copy(const std::string& fixture) const {
    fs::copy_file(kData / fixture, _path / fixture, fs::copy_options::overwrite_existing);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(_path / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const { return ReadFile(_path / name); }
  bool Exists(const std::string& name) const { return fs::exists(_path / name); }

  // Runs guardlint inside the folder with the words given (each single-quoted).
  RunResult Execute(const std::vector<std::string>& words) const {
    std::string command = "cd '" + _path.string() + "' && '" GUARDLINT_EXE "'";
    for (const std::string& word : words) command += " '" + word + "'";
    command += " > run.out 2> run.err";
    int raw = std::system(command.c_str());
    RunResult run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Read("run.out");
    run.err = Read("run.err");
    fs::remove(_path / "run.out");
    fs::remove(_path / "run.err");
    return run;
  }

private:
  fs::path _path;
};

// Parses a report with the library's XML reader: the number of syntax messages, and the root.
struct XmlCheck {
  int syntaxErrors = 0;
  std::string rootName;
  int messageElements = 0;
  bool hasResult = false;
};

XmlCheck CheckXml(const RunFolder& folder, const std::string& text) {
  folder.Write("report.xml", text);
  XmlCheck check;
  FILE* input = std::fopen((folder.GetPath() / "report.xml").string().c_str(), "rb");
  if (input == nullptr) return check;
  QUILXMLParser parser;
  QUILXMLDocument* document = new QUILXMLDocument();
  parser.ParseFile(document, input);
  std::fclose(input);
  check.syntaxErrors = parser.GetMessenger()->GetNumberOfMessages();
  for (QUILXMLNode* root = document->GetFirstRoot(); root != nullptr;
       root = root->GetNextSibling()) {
    if (!root->IsNode()) continue;
    check.rootName = root->GetName();
    for (QUILXMLNode* child = root->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
      if (child->IsNodeOfName("ERROR") || child->IsNodeOfName("WARNING")) ++check.messageElements;
      if (child->IsNodeOfName("result")) check.hasResult = true;
    }
  }
  delete document;
  return check;
}

const char kCountsHeader[] = "guardlint version 1.4.0: GTS type-checker\n";

// The help names the program as it was invoked.
std::string HelpText() {
  const std::string program = GUARDLINT_EXE;
  return program + ": a type checker for guarded transitions systems\n"
         "version 1.4.0\n" +
         program + " [Options] <file>\n"
         "-e, --error <file>: redirect execution error messages onto the give file.\n"
         "-h, --help: this help.\n"
         "-o, --output <file>: redirect type error messages and warnings onto the give file.\n"
         "-t, --text: to get type error messages and warnings at textual format (default).\n"
         "-x, --xml: to get type error messages and warnings at XML format.\n" +
         program + " exit codes:\n"
         "0: if the analysis can be completed and no type error is detected.\n"
         "1: if the analysis cannot be completed.\n"
         "2: if the analysis can be completed and type errors are detected.\n";
}

TEST(GuardlintRun, GuardOfIntegerVariableGivesTheDocumentedReport) {
  RunFolder folder;
  ASSERT_FALSE(folder.GetPath().empty());
  folder.Copy("guard_integer_variable.xml");
  RunResult run = folder.Execute({"guard_integer_variable.xml"});
  EXPECT_EQ(run.out,
            std::string(kCountsHeader) +
                "ERROR code=\"20022\"\n"
                "In block Main:\n"
                "In transition:\n"
                "failure: ...\n"
                "Guard not of the expected type.\n"
                "---\n"
                "1 file(s) analyzed\n"
                "0 execution error(s)\n"
                "0 parse error(s)\n"
                "1 type error(s)\n"
                "0 type warning(s)\n"
                "bye\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 2);
}

// Each fixture's whole standard output against its golden file, and the exit status.
TEST(GuardlintRun, FixturesGiveTheirGoldenReportAndStatus) {
  struct Case {
    const char* fixture;
    const char* golden;
    bool xml;
    int status;
  };
  const Case cases[] = {
      {"clean.xml", "clean.txt", false, 0},
      {"warnings_only.xml", "warnings_only.txt", false, 0},
      {"type_errors.xml", "type_errors.txt", false, 2},
      {"short_operators.xml", "short_operators.txt", false, 2},
      {"undeclared.xml", "undeclared.txt", false, 2},
      // Errors the check raises in the parse range (11003, 11004) make the report an error
      // report: status 2, as for type errors.
      {"undeclared_assignment_only.xml", "undeclared_assignment_only.txt", false, 2},
      {"variable_without_init_or_reset.xml", "variable_without_init_or_reset.txt", false, 2},
      {"not_xml.xml", "not_xml.txt", false, 1},
      // An Orvane source in place of the GTS XML that ov3c makes of it.
      {"orvane_source.ov", "orvane_source.txt", false, 1},
      {"wrong_root.xml", "wrong_root.txt", false, 1},
      {"unknown_element.xml", "unknown_element.txt", false, 1},
      {"transition_two_children.xml", "transition_two_children.txt", false, 1},
      {"parse_errors.xml", "parse_errors.txt", false, 1},
      {"type_errors.xml", "type_errors.xml.out", true, 2},
      {"less_than_context.xml", "less_than_context.xml.out", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + (c.xml ? " -x" : ""));
    RunFolder folder;
    folder.Copy(c.fixture);
    std::vector<std::string> words;
    if (c.xml) words.push_back("-x");
    words.push_back(c.fixture);
    RunResult run = folder.Execute(words);
    EXPECT_EQ(run.out, ReadFile(kData / "expected" / c.golden));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, c.status);
  }
}

TEST(GuardlintRun, XmlReportIsWellFormedEvenWithMarkupInTexts) {
  RunFolder folder;
  folder.Copy("less_than_context.xml");
  folder.Copy("unknown_element.xml");
  for (const char* fixture : {"less_than_context.xml", "unknown_element.xml"}) {
    SCOPED_TRACE(fixture);
    RunResult run = folder.Execute({"--xml", fixture});
    ASSERT_GE(run.out.size(), 4u);
    ASSERT_EQ(run.out.substr(run.out.size() - 4), "bye\n");
    XmlCheck check = CheckXml(folder, run.out.substr(0, run.out.size() - 4));
    EXPECT_EQ(check.syntaxErrors, 0);
    EXPECT_EQ(check.rootName, "guardlint");
    EXPECT_EQ(check.messageElements, 1);
    EXPECT_TRUE(check.hasResult);
  }
}

// The status covers every input: one unreadable file makes the analysis incomplete, while type
// errors still give 2.
TEST(GuardlintRun, AnyUnreadableInputGivesStatusOne) {
  struct Case {
    std::vector<std::string> words;
    int status;
    int analyzed;
  };
  const Case cases[] = {
      {{"missing.xml", "clean.xml"}, 1, 1},
      {{"clean.xml", "missing.xml"}, 1, 1},
      {{"missing.xml"}, 1, 0},
      {{"missing.xml", "guard_integer_variable.xml"}, 2, 1},
      {{"clean.xml", "warnings_only.xml"}, 0, 2},
  };
  RunFolder folder;
  folder.Copy("clean.xml");
  folder.Copy("warnings_only.xml");
  folder.Copy("guard_integer_variable.xml");
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& word : c.words) trace += word + " ";
    SCOPED_TRACE(trace);
    RunResult run = folder.Execute(c.words);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.out.find(std::to_string(c.analyzed) + " file(s) analyzed\n"), std::string::npos);
    bool missing = trace.find("missing.xml") != std::string::npos;
    EXPECT_EQ(run.err, missing ? "ERROR code=\"10001\"\nUnable to open file "
                                 "\"missing.xml\" (No such file or directory)\n---\n"
                               : "");
    EXPECT_EQ(run.out.substr(run.out.size() - 4), "bye\n");
  }
}

TEST(GuardlintRun, CommandLineErrorsEndBeforeAnyReport) {
  struct Case {
    std::vector<std::string> words;
    const char* err;
  };
  const Case cases[] = {
      {{"-e"}, "Error file missing\n"},
      {{"clean.xml", "--error"}, "Error file missing\n"},
      {{"-o"}, "Output file missing\n"},
      {{"-x", "--output"}, "Output file missing\n"},
  };
  RunFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    RunResult run = folder.Execute(c.words);
    EXPECT_EQ(run.out, "bye\n");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, 1);
  }
}

TEST(GuardlintRun, HelpEndsTheCommandLineAndTheRunGoesOn) {
  RunFolder folder;
  folder.Copy("warnings_only.xml");
  const std::string help = HelpText();
  RunResult alone = folder.Execute({"-h"});
  EXPECT_EQ(alone.out, help + kCountsHeader +
                           "0 file(s) analyzed\n0 execution error(s)\n0 parse error(s)\n"
                           "0 type error(s)\n0 type warning(s)\nbye\n");
  EXPECT_EQ(alone.status, 0);
  // The file before "--help" is read; "-x" after it is never seen, so the report stays text.
  RunResult after = folder.Execute({"warnings_only.xml", "--help", "-x"});
  EXPECT_EQ(after.out, help + ReadFile(kData / "expected" / "warnings_only.txt"));
  EXPECT_EQ(after.status, 0);
}

TEST(GuardlintRun, NoInputFileGivesAnEmptyReport) {
  RunFolder folder;
  RunResult run = folder.Execute({"-x", "-t"});
  EXPECT_EQ(run.out, std::string(kCountsHeader) +
                         "0 file(s) analyzed\n0 execution error(s)\n0 parse error(s)\n"
                         "0 type error(s)\n0 type warning(s)\nbye\n");
  EXPECT_EQ(run.status, 0);
}

TEST(GuardlintRun, SameOutputAndErrorFileHoldsTheWholeReport) {
  RunFolder folder;
  folder.Copy("guard_integer_variable.xml");
  RunResult run = folder.Execute({"-e", "report.txt", "-o", "report.txt", "missing.xml",
                            "guard_integer_variable.xml"});
  EXPECT_EQ(run.out, "bye\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 2);
  std::string report = folder.Read("report.txt");
  EXPECT_EQ(report.rfind(kCountsHeader, 0), 0u);
  EXPECT_NE(report.find("ERROR code=\"10001\"\nUnable to open file "
                        "\"missing.xml\" (No such file or directory)\n---\n"),
            std::string::npos);
  EXPECT_NE(report.find("Guard not of the expected type.\n---\n"), std::string::npos);
  EXPECT_NE(report.find("1 execution error(s)\n0 parse error(s)\n1 type error(s)\n"),
            std::string::npos);
}

TEST(GuardlintRun, OneReportFileUnderTwoNamesHoldsTheWholeReport) {
  RunFolder folder;
  folder.Copy("guard_integer_variable.xml");
  RunResult run = folder.Execute({"-e", "./report.txt", "-o", "report.txt", "missing.xml",
                                  "guard_integer_variable.xml"});
  EXPECT_EQ(run.status, 2);
  std::string report = folder.Read("report.txt");
  EXPECT_EQ(report.rfind(kCountsHeader, 0), 0u) << report;
  EXPECT_NE(report.find("ERROR code=\"10001\"\nUnable to open file "
                        "\"missing.xml\" (No such file or directory)\n---\n"),
            std::string::npos)
      << report;
}

TEST(GuardlintRun, SeparateReportFilesSplitExecutionErrors) {
  RunFolder folder;
  folder.Copy("warnings_only.xml");
  RunResult run = folder.Execute({"--output", "out.xml", "--error", "err.xml", "-x", "nowhere.xml",
                            "warnings_only.xml"});
  EXPECT_EQ(run.out, "bye\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(folder.Read("err.xml"),
            "\t<ERROR code=\"10001\">\nUnable to open file \"nowhere.xml\" (No "
            "such file or directory)\n\t</ERROR>\n");
  XmlCheck check = CheckXml(folder, folder.Read("out.xml"));
  EXPECT_EQ(check.syntaxErrors, 0);
  EXPECT_EQ(check.messageElements, 2);
  EXPECT_NE(folder.Read("out.xml").find(" execution-errors=\"1\""), std::string::npos);
}

// A report file that cannot be opened is told with the system's reason, whichever report it is.
TEST(GuardlintRun, UnopenableReportFileStopsTheRun) {
  RunFolder folder;
  folder.Copy("guard_integer_variable.xml");
  fs::create_directory(folder.GetPath() / "adir");
  struct Case {
    const char* option;
    const char* file;
    const char* reason;
  } cases[] = {
      {"-o", "no/such/folder/out.txt", "No such file or directory"},
      {"-o", "adir", "Is a directory"},
      {"-e", "no/such/folder/err.txt", "No such file or directory"},
      {"--error", "guard_integer_variable.xml/err.txt", "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.file);
    RunResult run = folder.Execute({c.option, c.file, "guard_integer_variable.xml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ERROR code=\"10001\"\nUnable to open file \"" + std::string(c.file) +
                           "\" (" + c.reason + ")\n---\n");
    EXPECT_EQ(run.out, std::string(kCountsHeader) +
                           "0 file(s) analyzed\n1 execution error(s)\n0 parse error(s)\n"
                           "0 type error(s)\n0 type warning(s)\nbye\n");
  }
}

// A report file that is one of the inputs would empty that model before it is read: the run
// refuses it as a file it cannot open, and the input is left as it was.
TEST(GuardlintRun, ReportFileNamingAnInputIsRefused) {
  RunFolder folder;
  folder.Copy("guard_integer_variable.xml");
  const std::string original = folder.Read("guard_integer_variable.xml");
  for (const char* option : {"-o", "-e"}) {
    SCOPED_TRACE(option);
    RunResult run = folder.Execute({option, "./guard_integer_variable.xml",
                                    "guard_integer_variable.xml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE((run.out + run.err)
                  .find("Unable to open file \"./guard_integer_variable.xml\" (it is an input "
                        "file)\n"),
              std::string::npos);
    EXPECT_EQ(folder.Read("guard_integer_variable.xml"), original);
  }
}

// A balanced run writes no allocation dump and no trace in its working folder.
TEST(GuardlintRun, RunsLeaveNoAllocationFiles) {
  RunFolder folder;
  for (const char* fixture : {"clean.xml", "type_errors.xml", "parse_errors.xml", "not_xml.xml"}) {
    folder.Copy(fixture);
    RunResult run = folder.Execute({fixture, "missing.xml"});
    EXPECT_EQ(run.err.find("AllocationBalance"), std::string::npos) << fixture;
  }
  EXPECT_FALSE(folder.Exists("quil-dump.txt")) << folder.Read("quil-dump.txt");
  EXPECT_FALSE(folder.Exists("quil-allocations.txt"));
}

}  // namespace

// File and element names reach the messages as they stand, backslashes and digits included.
TEST(GuardlintRun, NamesWithBackslashesReachTheMessagesAsTheyStand) {
  RunFolder folder;
  RunResult missing = folder.Execute({"dir\\1x.xml"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "ERROR code=\"10001\"\nUnable to open file "
            "\"dir\\1x.xml\" (No such file or directory)\n---\n");

  folder.Write("odd_name.xml",
               "<?xml version=\"1.0\"?>\n<orvane>\n  <define-block name=\"U\">\n"
               "    <define-event name=\"e\"/>\n    <transition>\n      <event name=\"e\"/>\n"
               "      <Boolean value=\"true\"/>\n"
               "      <assignment><variable name=\"q\\1z\"/><Integer value=\"1\"/></assignment>\n"
               "    </transition>\n  </define-block>\n</orvane>\n");
  RunResult odd = folder.Execute({"odd_name.xml"});
  EXPECT_NE(odd.out.find("Undeclared variable \"q\\1z\"\n"), std::string::npos) << odd.out;
}

// Memory running out is told on the error stream, not only in the memory dump file. The
// sanitizer's allocator cannot run under an address-space limit: plain builds only.
TEST(GuardlintRun, ExhaustedMemoryIsReportedOnTheErrorStream) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator cannot run under an address-space limit";
#else
  if (std::system("command -v prlimit > /dev/null 2>&1") != 0) GTEST_SKIP() << "no prlimit";
  RunFolder folder;
  std::string model = "<?xml version=\"1.0\"?>\n<orvane>\n  <define-block name=\"Big\">\n";
  for (int i = 0; i < 20000; ++i) {
    model += "    <define-variable name=\"v" + std::to_string(i) +
             "\" type=\"Boolean\"><attribute name=\"init\"><Boolean value=\"false\"/>"
             "</attribute></define-variable>\n";
  }
  model += "  </define-block>\n</orvane>\n";
  folder.Write("big.xml", model);
  std::string command = "cd '" + folder.GetPath().string() + "' && prlimit --as=15000000 '" +
                        GUARDLINT_EXE "' big.xml > run.out 2> run.err";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(1, WEXITSTATUS(raw));
  EXPECT_EQ("Error: memory exhausted.\n", folder.Read("run.err"));
  EXPECT_EQ("bye\n", folder.Read("run.out").substr(folder.Read("run.out").size() - 4));
#endif
}

// A directory named as input is a file that cannot be opened, not an ill-formed model.
TEST(GuardlintRun, DirectoryAsInputCannotBeOpened) {
  RunFolder folder;
  fs::create_directory(folder.GetPath() / "adir");
  RunResult run = folder.Execute({"adir"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "ERROR code=\"10001\"\nUnable to open file \"adir\" (Is a "
            "directory)\n---\n");
  EXPECT_NE(run.out.find("0 file(s) analyzed\n1 execution error(s)\n0 parse error(s)\n"),
            std::string::npos)
      << run.out;
}

// A regular file is loaded piece by piece as it is read, anything else (here a pipe) from the
// whole document: both give one report, whatever stands where in the file, several files
// included. The pipe's name is replaced by the file's before the comparison.
TEST(GuardlintRun, FileReadPieceByPieceGivesTheReportOfTheWholeDocument) {
  const std::vector<std::string> fixtures = {
      "roots_and_left_out_elements.xml", "late_syntax_error.xml", "parse_errors.xml",
      "type_errors.xml", "wrong_root.xml", "unknown_element.xml", "not_xml.xml"};
  RunFolder folder;
  for (const std::string& fixture : fixtures) folder.Copy(fixture);
  folder.Copy("clean.xml");
  folder.Copy("warnings_only.xml");
  for (const std::string& fixture : fixtures) {
    SCOPED_TRACE(fixture);
    for (const char* format : {"-t", "-x"}) {
      RunResult file = folder.Execute({format, "clean.xml", fixture, "warnings_only.xml"});
      std::string command = "cd '" + folder.GetPath().string() + "' && cat '" + fixture +
                            "' | '" GUARDLINT_EXE "' " + format +
                            " clean.xml /dev/stdin warnings_only.xml > pipe.out 2>&1";
      int raw = std::system(command.c_str());
      std::string piped = folder.Read("pipe.out");
      for (size_t at = piped.find("/dev/stdin"); at != std::string::npos;
           at = piped.find("/dev/stdin", at + fixture.size()))
        piped.replace(at, 10, fixture);
      EXPECT_EQ(file.out + file.err, piped);
      EXPECT_EQ(file.status, WIFEXITED(raw) ? WEXITSTATUS(raw) : -1);
    }
  }
}

// A report that does not reach its file leaves the analysis without its result: status 1 and
// the file named on the error stream, whatever the analysis found.
TEST(GuardlintRun, ReportThatCannotBeWrittenFailsTheRun) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  RunFolder folder;
  for (const char* fixture : {"clean.xml", "type_errors.xml"}) folder.Copy(fixture);
  const std::vector<std::vector<std::string>> cases = {
      {"-o", "/dev/full", "clean.xml"},
      {"-x", "--output", "/dev/full", "type_errors.xml"},
      {"-e", "/dev/full", "missing.xml", "clean.xml"},
      {"-e", "/dev/full", "-o", "/dev/full", "type_errors.xml"},
  };
  for (const std::vector<std::string>& words : cases) {
    SCOPED_TRACE(words[0] + " " + words[1] + " " + words[2]);
    RunResult run = folder.Execute(words);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Unable to write file \"/dev/full\""), std::string::npos) << run.err;
    ASSERT_GE(run.out.size(), 4u);
    EXPECT_EQ(run.out.substr(run.out.size() - 4), "bye\n");
  }
  // The report on a standard output that takes nothing.
  std::string command = "cd '" + folder.GetPath().string() + "' && '" GUARDLINT_EXE
                        "' clean.xml > /dev/full 2> run.err";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_NE(folder.Read("run.err").find("Unable to write file \"standard output\""),
            std::string::npos)
      << folder.Read("run.err");
}

// Killed between the first and the last byte of its report (by the file-size limit, which
// stops the process at the first write past it), the run leaves the earlier report whole.
TEST(GuardlintRun, RunKilledWhileWritingLeavesTheEarlierReport) {
  RunFolder folder;
  folder.Copy("parse_errors.xml");
  folder.Write("report.txt", "earlier report\n");
  // The report of that fixture is longer than the limit of 1024 bytes.
  std::string command = "cd '" + folder.GetPath().string() + "' && (ulimit -c 0; ulimit -f 1; '" +
                        GUARDLINT_EXE "' -o report.txt parse_errors.xml > run.out 2> run.err)";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 128 + SIGXFSZ);
  EXPECT_EQ(folder.Read("report.txt"), "earlier report\n");
  RunResult whole = folder.Execute({"-o", "report.txt", "parse_errors.xml"});
  EXPECT_EQ(whole.status, 1);
  EXPECT_GT(folder.Read("report.txt").size(), 1024u);
}
