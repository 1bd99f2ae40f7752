// Tests of guardlint's shell: message classes, counts and the status of a run made in-process.
#include "guardlint/src/Shell/GTSShell.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "tests/guardlint/GuardlintTestSupport.h"

namespace guardlint {
namespace {

// Message codes are sorted into execution errors, parse errors, type errors and type warnings, and
// a complete run is checked against the counts of those classes. The first test calls the static
// classifiers on single codes, many of them at the edge of a range: 1013 is a parse error and 1014
// belongs to no class. The second writes an input file through LintFixture, runs a separate
// GTSShell over it and reads the report back from disk.
TEST(GTSShell, MessageClassesFollowTheCode) {
  struct Case {
    int code;
    bool execution, parse, type, warning;
  };
  const Case cases[] = {
      {10000, true, false, false, false}, {10001, true, false, false, false},
      {1001, false, true, false, false},  {1013, false, true, false, false},
      {11001, false, true, false, false}, {11007, false, true, false, false},
      {20001, false, false, true, false}, {20022, false, false, true, false},
      {21011, false, false, false, true}, {11008, false, false, false, false},
      {1014, false, false, false, false}, {-1, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(GTSShell::IsExecutionErrorCode(c.code), c.execution);
    EXPECT_EQ(GTSShell::IsParseErrorCode(c.code), c.parse);
    EXPECT_EQ(GTSShell::IsTypeErrorCode(c.code), c.type);
    EXPECT_EQ(GTSShell::IsTypeWarningCode(c.code), c.warning);
    // A warning is not an error: for 21011 the three error flags are false, so IsErrorCode must be
    // false as well.
    EXPECT_EQ(GTSShell::IsErrorCode(c.code), c.execution || c.parse || c.type);
  }
}

TEST(GTSShell, RunCountsMessagesAndSetsTheStatus) {
  // Taken before the inner scope opens, so that the fixture and the shell are both destroyed when
  // the balance is compared again.
  long before = QUILMemoryManager::GetAllocationBalance();
  {
    LintFixture files;
    files.LoadBody("<define-block name=\"B\"><define-variable name=\"v\" type=\"Real\"/>"
                   "<define-observer name=\"o\" type=\"Integer\"><Real value=\"1\"/>"
                   "</define-observer></define-block>\n",
                   "errors.xml");
    GTSShell shell;
    std::string report = files.GetFolder() + "/report.txt";
    shell.SetOutputFileName(report.c_str());
    shell.SetErrorFileName(report.c_str());
    shell.AppendInputFileName((files.GetFolder() + "/errors.xml").c_str());
    // This file is not written anywhere, so the run meets one input it cannot open and still has
    // to analyze the other, hence an analyzed count of 1.
    shell.AppendInputFileName((files.GetFolder() + "/absent.xml").c_str());
    int status = 0;
    shell.CheckTypesInInputFiles(status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(shell.GetAnalyzedFileCount(), 1);
    EXPECT_EQ(shell.GetExecutionErrorCount(), 1);
    EXPECT_EQ(shell.GetParseErrorCount(), 1);
    EXPECT_EQ(shell.GetTypeErrorCount(), 1);
    EXPECT_EQ(shell.GetTypeWarningCount(), 0);
    // The output must be back on stdout after the run, since the report is opened for reading
    // next.
    EXPECT_EQ(shell.GetOutputFile(), stdout);
    std::ifstream in(report);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("1 file(s) analyzed\n1 execution error(s)\n1 parse error(s)\n"
                              "1 type error(s)\n0 type warning(s)\n"),
              std::string::npos);
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

}  // namespace
}  // namespace guardlint
