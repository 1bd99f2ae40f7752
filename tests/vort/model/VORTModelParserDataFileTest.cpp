// Tests of the data files of empirical distributions and histograms: what a valid table is, the
// messages of an invalid or missing one, and the distribution a valid one gives.
#include "vort/model/VORTModelParser.h"

#include <gtest/gtest.h>

#include <string>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILManagedMatrix.h"
#include "quil/src/Containers/QUILList.h"
#include "tests/vort/model/VORTFormatsTestHelpers.h"
#include "vort/model/VORTEmpiricalDistribution.h"
#include "vort/model/VORTTerm.h"
#include "vort/model/VORTVariable.h"

using vorttest::Engine;

namespace {

// Reads basic events whose distribution comes from a table file, and checks which tables are
// accepted, what is reported for the others and what remains of the event. Table builds the full
// path of a test table; each test puts it into a one-line model text, has an Engine read that
// text, and looks at the error count, the reports and the model written back. A refused table
// shows up in the reports, a missing one on standard error.
std::string Table(const char* name) {
  return std::string(OVT_TEST_DATA_DIR) + "/vort/tables/" + name;
}

}  // namespace

TEST(VORTModelParserDataFile, TablesAreChecked) {
  struct Case {
    const char* table;
    const char* form;
    bool valid;
  };
  // The verdict depends on the form as well as on the file: above_one.tsv is refused as an
  // empirical distribution and accepted as a histogram.
  const Case cases[] = {
      {"three_rows.tsv", "empirical-distribution(\"%\")", true},
      {"crlf.tsv", "empirical-distribution(\"%\", step)", true},
      {"two_rows.tsv", "empirical-distribution(\"%\")", false},
      {"three_columns.tsv", "empirical-distribution(\"%\")", false},
      {"above_one.tsv", "empirical-distribution(\"%\", step)", false},
      {"above_one.tsv", "histogram(\"%\")", true},
      {"abscissa_above_one.tsv", "histogram(\"%\")", false},
      {"negative_abscissa.tsv", "empirical-distribution(\"%\")", false},
      {"negative_abscissa.tsv", "histogram(\"%\")", false},
      {"header.tsv", "empirical-distribution(\"%\")", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.form);
    std::string form = c.form;
    // Each form must hold one '%', the place of the table's path; without it find gives npos and
    // replace throws.
    form.replace(form.find('%'), 1, Table(c.table));
    Engine engine;
    const unsigned errors = engine.ReadText("basic-event e = " + form + ";");
    const std::string texts = engine.ReportTexts();
    if (c.valid) {
      EXPECT_EQ(errors, 0u);
      EXPECT_EQ(texts, "");
      // The default interpolation is written out.
      std::string written = form;
      // Looking for "empirical" at position 0 only is a prefix test. Inserting at size() - 1 puts
      // the words before the closing parenthesis: (\"t\") becomes (\"t\", piecewise-linear).
      if (written.rfind("empirical", 0) == 0 && written.find("step") == std::string::npos)
        written.insert(written.size() - 1, ", piecewise-linear");
      EXPECT_EQ(engine.Native(), "basic-event e = " + written + ";\n");
    } else {
      EXPECT_EQ(texts, "Incorrect or corrupted empirical distribution file '" + Table(c.table) +
                           "'.\n");
    }
  }
}

TEST(VORTModelParserDataFile, AValidTableGivesItsRangeAndValues) {
  // Both files must give the same numbers.
  for (const char* table : {"three_rows.tsv", "crlf.tsv"}) {
    SCOPED_TRACE(table);
    Engine engine;
    ASSERT_EQ(engine.ReadText("basic-event e = empirical-distribution(\"" + Table(table) + "\");"),
              0u);
    // The cast relies on the text declaring the event and nothing else, so the first declaration
    // is the event.
    VORTVariable* event = static_cast<VORTVariable*>(engine.model->GetDeclarations()->GetFirstItem());
    // The distribution is found through the event's probability expression, as an attribute under
    // this fixed name.
    VORTEmpiricalDistribution* distribution = static_cast<VORTEmpiricalDistribution*>(
        event->GetProbabilityExpression()->GetAttributes()->GetAttributeValue(
            "__EMPIRICAL_DISTRIBUTION__"));
    ASSERT_NE(distribution, nullptr);
    EXPECT_EQ(distribution->GetMode(), 1);
    EXPECT_EQ(distribution->GetFirstRow(), 0);
    // Rows count from 0 and the last one is included: 0 to 2 are three rows.
    EXPECT_EQ(distribution->GetLastRow(), 2);
    EXPECT_EQ(distribution->GetValueColumn(), 1);
    EXPECT_DOUBLE_EQ(distribution->GetValue(5), 0.3);
    EXPECT_DOUBLE_EQ(distribution->GetValue(25), 1);
  }
}

TEST(VORTModelParserDataFile, AMissingFileIsReportedAtOnce) {
  Engine engine;
  const std::string missing = Table("none.tsv");
  // The capture must surround the read, since this message is printed during it and is no longer
  // among the reports afterwards.
  testing::internal::CaptureStderr();
  const unsigned errors = engine.ReadText("basic-event e = histogram(\"" + missing + "\");");
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, 1u);
  EXPECT_EQ(printed, "ERROR code: 10003\nUnable to open file " + missing + " (No such file or directory)\n---\n\n");
  EXPECT_EQ(engine.ReportTexts(), "");
  // The event stays declared, only without its expression.
  EXPECT_EQ(engine.Native(), "basic-event e;\n");
}

// A table holding a NUL byte is no text: a syntax error at the file and line of the byte.
TEST(VORTModelParserDataFile, ANulByteIsASyntaxErrorAtItsLine) {
  for (const char* form : {"empirical-distribution", "histogram"}) {
    SCOPED_TRACE(form);
    Engine engine;
    const std::string table = Table("nul_byte.tsv");
    EXPECT_EQ(engine.ReadText(std::string("basic-event e = ") + form + "(\"" + table + "\");"), 1u);
    QUILCursor* cursor = engine.Messenger()->NewCursorOnMessages();
    cursor->ResetOnFirstItem();
    // Stops before GetItem is called on a cursor that has no item.
    ASSERT_FALSE(cursor->IsAfterLastItem());
    QUILMessage* message = static_cast<QUILMessage*>(cursor->GetItem());
    // The message names the table and not the model text that refers to it.
    EXPECT_EQ(message->GetFileName(), table);
    delete cursor;
    EXPECT_EQ(engine.Reports(true), "10090@3:-1");
    EXPECT_EQ(engine.Native(), "basic-event e;\n");
  }
  // A fresh engine reads the same table again, so that the text is checked on messages the calls
  // above have not touched.
  Engine engine;
  engine.ReadText("basic-event e = histogram(\"" + Table("nul_byte.tsv") + "\");");
  EXPECT_EQ(engine.ReportTexts(), "Syntax error (a NUL byte: the file is not text)\n");
}
