// Tests of the compiler messenger: location heads, the catalogue's forms and the log file.
#include "ov3c/frontend/OV3CMessenger.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/ov3c/OV3CSyntaxTestSupport.h"

namespace {

// What the messenger writes while action runs, through a log file.
std::string Written(const std::function<void(OV3CMessenger&)>& action) {
  std::string path = ov3ctest::TestFolder() + "/messages.log";
  OV3CMessenger::SetUp();
  // One path serves every call within a test and the expected texts are exact, so opening the log
  // must discard what an earlier call wrote.
  EXPECT_EQ(0, OV3CMessenger::Get()->SetLogStream(path.c_str()));
  action(*OV3CMessenger::Get());
  // The messenger may still hold buffered text, so the file is read only after the tear-down.
  OV3CMessenger::TearDown();
  return ov3ctest::ReadFile(path);
}

}  // namespace

TEST(OV3CMessenger, LocationHeads) {
  struct Case {
    const char* name;
    const char* file;
    int line;
    const char* error;
    const char* warning;
  };
  const Case cases[] = {
      {"located", "m.ov", 12, "Error in File \"m.ov\" at line 12:\n\t",
       "Warning in File \"m.ov\" at line 12:\n\t"},
      {"line zero is a location", "m.ov", 0, "Error in File \"m.ov\" at line 0:\n\t",
       "Warning in File \"m.ov\" at line 0:\n\t"},
      {"line -1", "m.ov", -1, "Error:\n\t", "Warning:\n\t"},
      {"empty file", "", 7, "Error:\n\t", "Warning:\n\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.error, Written([&](OV3CMessenger& m) {
                m.ReportErrorFileLineDeclaration(c.file, c.line);
              }));
    EXPECT_EQ(c.warning, Written([&](OV3CMessenger& m) {
                m.ReportWarningFileLineDeclaration(c.file, c.line);
              }));
  }
}

TEST(OV3CMessenger, CatalogueForms) {
  struct Case {
    const char* name;
    std::function<void(OV3CMessenger&)> action;
    const char* text;
  };
  const Case cases[] = {
      {"print error without datum", [](OV3CMessenger& m) { m.PrintError("no input model", nullptr); },
       "Error:\n\tno input model.\n"},
      {"print error with datum",
       [](OV3CMessenger& m) { m.PrintError("unknown option", "--what"); },
       "Error:\n\tunknown option \"--what\".\n"},
      {"duplicate block says class",
       [](OV3CMessenger& m) { m.ReportErrorBlockDeclaredTwice("B", "b.ov", 9, "a.ov", 2); },
       "Error: several declarations of the class \"B\"\n\t- declared in File \"b.ov\" at line 9"
       "\n\t- declared in File \"a.ov\" at line 2.\n"},
      {"no transitions has no head nor quotes",
       [](OV3CMessenger& m) { m.ReportNoTransitions("e"); },
       "No transitions found for the event e.\n"},
      {"loops name the kind twice",
       [](OV3CMessenger& m) { m.ReportErrorLoopsInDeclaration("record", "R"); },
       "Error: loops in record declaration.    record : \"R\".\n"},
      {"located error with two names",
       [](OV3CMessenger& m) { m.ReportErrorRecursiveClassUse("c", "C", "m.ov", 3); },
       "Error in File \"m.ov\" at line 3:\n\tRecursive use of the class \"C\" instantiated as "
       "\"c\".\n"},
      {"init and reset quoted",
       [](OV3CMessenger& m) { m.ReportErrorNotInitOrResetVariable("v", "m.ov", 4); },
       "Error in File \"m.ov\" at line 4:\n\tvariable \"v\" has no attribute \"init\" or "
       "\"reset\".\n"},
      {"generic warning", [](OV3CMessenger& m) { m.ReportGenericWarning("note.\n", "", -1); },
       "Warning:\n\tnote.\n"},
      {"model without main element",
       [](OV3CMessenger& m) { m.ReportWarningModelWithoutMainElement(); },
       "Warning:\n\tModel without block or class.\n"},
      {"empty model", [](OV3CMessenger& m) { m.ReportNoRootNode(); }, "Error:\n\tEmpty model.\n"},
      {"texts are not escape-processed",
       [](OV3CMessenger& m) { m.Write("C:\\temp\\n"); }, "C:\\temp\\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text, Written(c.action));
  }
}

TEST(OV3CMessenger, SingletonLifeCycle) {
  OV3CMessenger::SetUp();
  OV3CMessenger* first = OV3CMessenger::Get();
  // A second SetUp keeps the living messenger, so the pointer stays the same and the single
  // TearDown below is enough to make Get return null.
  OV3CMessenger::SetUp();
  EXPECT_EQ(first, OV3CMessenger::Get());
  // An empty path selects standard output and counts as success.
  EXPECT_EQ(0, first->SetLogStream(""));
  EXPECT_EQ(stdout, first->GetStream().GetFile());
  OV3CMessenger::TearDown();
  EXPECT_EQ(nullptr, OV3CMessenger::Get());
}

TEST(OV3CMessenger, UncreatableLogFileIsReportedOnStandardOutput) {
  OV3CMessenger::SetUp();
  std::string path = ov3ctest::TestFolder() + "/no/such/folder/log.txt";
  ::testing::internal::CaptureStdout();
  int result = OV3CMessenger::Get()->SetLogStream(path.c_str());
  // Standard output may be buffered, so the message is flushed before the capture ends; otherwise
  // it could be missing from out.
  OV3CMessenger::Get()->Flush();
  std::string out = ::testing::internal::GetCapturedStdout();
  // The failure is returned as 1, but the messenger falls back to standard output and still has a
  // stream to write to.
  EXPECT_EQ(1, result);
  EXPECT_EQ("Error:\n\tUnable to create log file \"" + path + "\": No such file or directory.\n",
            out);
  EXPECT_EQ(stdout, OV3CMessenger::Get()->GetStream().GetFile());
  OV3CMessenger::TearDown();
}
