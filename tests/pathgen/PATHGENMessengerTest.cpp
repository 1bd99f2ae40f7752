// Tests of the messenger: every report's text, in the log file, in the order issued.
#include "pathgen/PATHGENMessenger.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/pathgen/PathgenTestSupport.h"

using namespace pathgentest;

// Issues each report of the table through one messenger and compares the log with the texts joined
// in the same order, so a wrong word, a missing newline and a wrong order all show up. The
// messenger is a single shared object reached through Get(): SetUp opens it on a path and TearDown
// ends it, which is why the second test tears down before its own set-up and again at its end.
// That second test covers a log that cannot be opened and a second SetUp.
TEST(PATHGENMessenger, ReportTexts) {
  // The C++ literal holds one backslash, so s has three characters; finding the same three in the
  // log shows that names are written without escaping.
  const UTString s("x\\y");
  const UTString t("tag");
  struct Case {
    std::function<void(PATHGENMessenger&)> report;
    std::string text;
  } cases[] = {
      {[](PATHGENMessenger& m) { m.ReportLoadConfigurationFile(); }, "Load configuration file: OK.\n"},
      {[](PATHGENMessenger& m) { m.ReportFailedToLoadConfigurationFile(); }, "Load configuration file: FAILED.\n"},
      {[](PATHGENMessenger& m) { m.ReportLoadGTSModel(); }, "GTS loaded: OK.\n"},
      {[](PATHGENMessenger& m) { m.ReportFailedToLoadGTSModel(); }, "GTS loaded: FAILED.\n"},
      {[](PATHGENMessenger& m) { m.ReportGeneratedSequencesNumber(0); }, "Number of generated sequences: 0\n"},
      {[](PATHGENMessenger& m) { m.ReportSequencesGenerated(); }, "Sequences generated: OK.\n"},
      {[](PATHGENMessenger& m) { m.ReportFailedSequencesGenerated(); }, "Sequences generated: FAILED.\n"},
      {[](PATHGENMessenger& m) { m.ReportError(); }, "Error: "},
      {[](PATHGENMessenger& m) { m.ReportWarning(); }, "Warning: "},
      {[](PATHGENMessenger& m) { m.ReportErrorNoTargetProperty(); }, "Error: target property not defined.\n"},
      {[&](PATHGENMessenger& m) { m.ReportErrorFunctionNotYetAvailable(s); }, "Error: x\\y is not yet available.\n"},
      {[&](PATHGENMessenger& m) { m.ReportErrorToPrintResults(s); }, "Error: x\\y to print results.\n"},
      {[&](PATHGENMessenger& m) { m.ReportErrorNotFoundPropertyObserver(s); }, "Error: not found observer \"x\\y\".\n"},
      {[&](PATHGENMessenger& m) { m.ReportErrorTargetPropertyNotGoodType(s); },
       "Error: target property according to the observer\"x\\y\" is not of a good type (eventually is only allowed).\n"},
      {[&](PATHGENMessenger& m) { m.ReportErrorTargetConstraintNotGoodType(s); },
       "Error: constraint property according to the observer\"x\\y\" is not of a good type (eventually is not allowed).\n"},
      {[&](PATHGENMessenger& m) { m.ReportErrorOpenResultsFile(s, UTString("Permission denied")); },
       "Error: unable to print into results file \"x\\y\": Permission denied.\n"},
      {[&](PATHGENMessenger& m) { m.ReportErrorInputFileNotFound(s); }, "Error: input file not found \"x\\y\".\n"},
      {[&](PATHGENMessenger& m) { m.ReportErrorWriteFile(s, t); },
       "Error: unable to write into file \"x\\y\": tag.\n"},
      {[&](PATHGENMessenger& m) { m.ReportErrorReadFile(s, t); },
       "Error: unable to read the file \"x\\y\": tag.\n"},
      {[&](PATHGENMessenger& m) { m.ReportErrorLoadConfigurationFile(s); }, "Error: unable to load the configuration file \"x\\y\".\n"},
      {[&](PATHGENMessenger& m) { m.ReportErrorConfigurationFileNotWellFormedForSequences(s); },
       "Error: not well formed configuration file \"x\\y\" for the sequences part.\n"},
      {[&](PATHGENMessenger& m) { m.ReportErrorConfigurationFileUnknownPropertyType(s, t); },
       "Error: in configuration file \"x\\y\", unknown type \"tag\" for the property tag.\n"},
  };
  std::string folder = Scratch();
  // "Error: " and "Warning: " end without a newline, so the next report continues on their line;
  // comparing the joined text rather than single lines allows for that.
  std::string all;
  {
    CapturedMessenger captured(folder);
    for (auto const& c : cases) {
      c.report(*PATHGENMessenger::Get());
      all += c.text;
    }
    // The last report was flushed at once: the file holds everything before the messenger ends.
    EXPECT_EQ(all, ReadFile(captured.path));
    // Text() tears the messenger down before it reads, and the destructor tears it down once more
    // when the block closes, so a second TearDown has to be harmless.
    EXPECT_EQ(all, captured.Text());
  }
}

TEST(PATHGENMessenger, SetUpKeepsTheFirstAndReportsAnUnwritableLog) {
  std::string folder = Scratch();
  PATHGENMessenger::TearDown();
  // Scratch() leaves an empty folder, so the subfolder "no" does not exist and the log cannot be
  // opened: SetUp returns 1 but still leaves a messenger to call.
  EXPECT_EQ(1, PATHGENMessenger::SetUp(UTString((folder + "/no/log.txt").c_str())));
  ASSERT_NE(nullptr, PATHGENMessenger::Get());
  PATHGENMessenger::Get()->ReportLoadGTSModel();  // lost, not a crash
  PATHGENMessenger* first = PATHGENMessenger::Get();
  // With a messenger in place the new path is ignored: the result is 0, the pointer is unchanged
  // and log.txt is not created.
  EXPECT_EQ(0, PATHGENMessenger::SetUp(UTString((folder + "/log.txt").c_str())));
  EXPECT_EQ(first, PATHGENMessenger::Get());
  EXPECT_FALSE(std::filesystem::exists(folder + "/log.txt"));
  PATHGENMessenger::TearDown();
  EXPECT_EQ(nullptr, PATHGENMessenger::Get());
}
