// Tests of the managed parser: tab-separated tables read into matrices with typed cells, line
// ends, missing cells, the error counter and message 4001.
#include "quil/extensions/QUILManagedParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "quil/extensions/QUILManagedMatrix.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessenger.h"

namespace {

// The path is returned by value, so callers keep it in a variable for as long as they use its
// c_str().
std::string DataPath(const char* name) {
  return std::string(OVT_TEST_DATA_DIR) + "/quil/extensions/" + name;
}

std::string Text(QUILManagedMatrix* matrix) {
  QUILString text(32, 32);
  matrix->AppendToString(&text);
  return text.GetAscii();
}

// Parses a fixture into the matrix as the engine does; false when it cannot be opened.
bool ParseFixture(const char* name, QUILManagedMatrix* matrix, unsigned* errors) {
  std::string path = DataPath(name);
  FILE* file = std::fopen(path.c_str(), "r");
  // A separate result for a missing fixture keeps it from passing as a table that was read and
  // found empty.
  if (file == nullptr) return false;
  QUILManagedParser parser;
  parser.SetFileName(path.c_str());
  parser.ParseFile(errors, matrix, file);
  // The name is withdrawn while path still exists, so nothing here depends on whether the parser
  // copies the name or keeps the pointer.
  parser.SetFileName(nullptr);
  std::fclose(file);
  return true;
}

}  // namespace

TEST(QUILManagedParser, EachFixtureGivesItsTable) {
  struct Case {
    const char* file;
    std::string expected;
    int rows, columns;
  };
  // The table is rectangular: rows shorter than the widest one are filled with nil, and a row
  // without any value still counts, as the third row of the header fixture shows. Carriage returns
  // before line feeds leave no trace in the last field, so both variants of two_rows expect the
  // same text.
  const std::vector<Case> cases = {
      {"two_rows.tsv", "[[1, 0.5], [2, 0.001]]", 2, 2},
      {"two_rows_crlf.tsv", "[[1, 0.5], [2, 0.001]]", 2, 2},
      {"leading_tab.tsv", "[[1, 2], [nil, 3]]", 2, 2},
      {"header_and_missing_cells.tsv",
       "[[x, y, nil], [0.1, nil, nil], [nil, nil, nil], [0.2, nil, 0.9]]", 4, 3},
      {"byte_255_ends_the_file.tsv", "[[1, 2]]", 1, 2},
      {"empty.tsv", "[]", 0, 0},
  };
  long before = QUILMemoryManager::GetAllocationBalance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    QUILManagedMatrix* matrix = new QUILManagedMatrix(1);
    // The counter has to start at 0, because ParseFile reads nothing when it finds another value
    // there.
    unsigned errors = 0;
    ASSERT_TRUE(ParseFixture(c.file, matrix, &errors));
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(Text(matrix), c.expected);
    EXPECT_EQ(matrix->GetNumberOfRows(), c.rows);
    EXPECT_EQ(matrix->GetNumberOfColumns(), c.columns);
    delete matrix;
  }
  // Matrices and parsers are gone by now, so a cell value the parser failed to release would show
  // as a difference.
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(QUILManagedParser, FieldsAreTypedAsIntegersRealsOrTexts) {
  QUILManagedMatrix* matrix = new QUILManagedMatrix(1);
  unsigned errors = 0;
  // A sign is accepted in front of digits, a decimal point makes a real even of 7.0, and a field
  // that is a number only in part, like 7a or a lone sign, stays a text. Types are checked apart
  // from the text form because the real 7.0 also prints as 7.
  ASSERT_TRUE(ParseFixture("typed_fields.tsv", matrix, &errors));
  // +7, -7, 7.0, .5, 7a, -
  const int types[] = {QUILManagedValue::INT,    QUILManagedValue::INT,
                       QUILManagedValue::DOUBLE, QUILManagedValue::DOUBLE,
                       QUILManagedValue::STRING, QUILManagedValue::STRING};
  ASSERT_EQ(matrix->GetNumberOfColumns(), 6);
  for (int c = 0; c < 6; ++c) {
    SCOPED_TRACE(c);
    ASSERT_NE(matrix->GetItem(0, c), nullptr);
    EXPECT_EQ(matrix->GetItem(0, c)->GetType(), types[c]);
    // A count of 2 would mean that the parser had kept the reference it created the value with.
    EXPECT_EQ(matrix->GetItem(0, c)->GetReferenceCount(), 1) << "the matrix alone holds it";
  }
  EXPECT_EQ(matrix->GetItem(0, 0)->GetInt(), 7);
  EXPECT_EQ(matrix->GetItem(0, 1)->GetInt(), -7);
  EXPECT_EQ(matrix->GetItem(0, 3)->GetDouble(), 0.5);
  EXPECT_EQ(Text(matrix), "[[7, -7, 7, 0.5, 7a, -]]");
  delete matrix;
}

TEST(QUILManagedParser, CellsAlreadyThereAreOverwrittenOrKept) {
  QUILManagedMatrix* matrix = new QUILManagedMatrix(1);
  matrix->SetItem(0, 0, "old");
  // Row 2 lies below the two rows of the fixture, so it is kept. The fixture has two columns,
  // which widens the matrix and gives the kept row a nil in column 1.
  matrix->SetItem(2, 0, "kept");
  unsigned errors = 0;
  ASSERT_TRUE(ParseFixture("two_rows.tsv", matrix, &errors));
  EXPECT_EQ(Text(matrix), "[[1, 0.5], [2, 0.001], [kept, nil]]");
  ASSERT_TRUE(ParseFixture("empty.tsv", matrix, &errors));
  EXPECT_EQ(Text(matrix), "[[1, 0.5], [2, 0.001], [kept, nil]]") << "an empty file changes nothing";
  delete matrix;
}

TEST(QUILManagedParser, ANonZeroErrorCounterStopsTheReading) {
  QUILManagedMatrix* matrix = new QUILManagedMatrix(1);
  // The counter is input as well as output: a value left by an earlier failure makes ParseFile
  // return without reading or changing it.
  unsigned errors = 1;
  ASSERT_TRUE(ParseFixture("two_rows.tsv", matrix, &errors));
  EXPECT_EQ(matrix->GetNumberOfRows(), 0);
  EXPECT_EQ(errors, 1u);
  QUILManagedParser parser;
  parser.ParseFile(&errors, matrix, nullptr);
  EXPECT_EQ(matrix->GetNumberOfRows(), 0) << "no file, nothing read";
  delete matrix;
}

TEST(QUILManagedParser, AFileThatCannotBeOpenedPrintsMessage4001) {
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILManagedParser* parser = new QUILManagedParser();
  EXPECT_EQ(parser->GetLineNumber(), -1);
  EXPECT_EQ(parser->GetCharacterNumber(), -1);
  std::string path = DataPath("no_such_table.tsv");
  FILE* file = std::fopen(path.c_str(), "r");
  ASSERT_EQ(file, nullptr);
  unsigned errors = 1;
  // Nothing has been parsed and no file name set, so the printed header has the code alone,
  // without file, line and column. Raising only queues the message; PrintMessages writes it, which
  // is why the capture can start afterwards.
  parser->_RaiseError("no_such_table.tsv");
  testing::internal::CaptureStderr();
  parser->GetMessenger()->PrintMessages();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error code: 4001\nUnable to open file 'no_such_table.tsv'\n---\n\n");
  // Printing also empties the queue, so a second call would not repeat the message.
  EXPECT_EQ(parser->GetMessenger()->GetNumberOfMessages(), 0);
  EXPECT_EQ(errors, 1u);
  delete parser;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(QUILManagedParser, AnErrorAfterReadingCarriesTheFileAndTheCounters) {
  std::string path = DataPath("two_rows.tsv");
  FILE* file = std::fopen(path.c_str(), "r");
  ASSERT_NE(file, nullptr);
  QUILManagedParser parser;
  QUILManagedMatrix* matrix = new QUILManagedMatrix(1);
  unsigned errors = 0;
  // The name given here differs from the path opened, which shows that the message takes its file
  // from SetFileName.
  parser.SetFileName("table.tsv");
  parser.ParseFile(&errors, matrix, file);
  // The file can be closed before the error is raised, since the position in the message comes
  // from counters the parser keeps.
  std::fclose(file);
  parser._RaiseError("table.tsv");
  parser.SetFileName(nullptr);
  // 13 characters taken from -1, two line feeds from -1.
  testing::internal::CaptureStderr();
  parser.GetMessenger()->PrintMessages();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error code: 4001 file: table.tsv line: 1 column: 12\n"
            "Unable to open file 'table.tsv'\n---\n\n");
  delete matrix;
}

TEST(QUILManagedParser, ALargeTableIsReadWhole) {
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const int rows = 50000;
  // The largest real written is 49999 * 0.5 = 24999.5, whose six digits are just what %g keeps, so
  // it can be compared exactly below. From row 200001 on, values such as 100000.5 would be rounded
  // in the file.
  for (int r = 0; r < rows; ++r) std::fprintf(file, "%d\t%g\tx%d\n", r, r * 0.5, r);
  std::rewind(file);
  QUILManagedParser parser;
  // Starting from one row makes the matrix grow many times: doubling from 1 reaches 65536 before
  // 50000 rows fit.
  QUILManagedMatrix* matrix = new QUILManagedMatrix(1);
  unsigned errors = 0;
  parser.ParseFile(&errors, matrix, file);
  std::fclose(file);
  EXPECT_EQ(matrix->GetNumberOfRows(), rows);
  EXPECT_EQ(matrix->GetNumberOfColumns(), 3);
  EXPECT_EQ(matrix->GetItem(rows - 1, 0)->GetInt(), rows - 1);
  // The last row number is odd, so its second field has a decimal point and is read as a real;
  // even rows write whole numbers there.
  EXPECT_EQ(matrix->GetItem(rows - 1, 1)->GetDouble(), (rows - 1) * 0.5);
  EXPECT_EQ(matrix->GetItem(rows - 1, 2)->GetType(), QUILManagedValue::STRING);
  delete matrix;
}

// A NUL byte ends the reading at its line: what came before it is kept, nothing after it is read.
TEST(QUILManagedParser, ANulByteStopsTheReadingAtItsLine) {
  struct Case {
    const char* name;
    std::string text;
    // Lines count from 1 here, and 0 means that no NUL byte was met.
    int line;
    const char* table;
  };
  // Built by count, because a literal holding a NUL would be cut short at it when converted to a
  // std::string.
  const std::string nul(1, '\0');
  // In the second case the field read so far, "0.", becomes the real 0 and its row is kept, while
  // the digits 25 and the third line are lost. A NUL before any field leaves no row at all.
  const Case cases[] = {
      {"first byte", nul + "1\t0.5\n", 1, "[]"},
      {"inside a field", "1\t0.5\n2\t0." + nul + "25\n3\t1\n", 2, "[[1, 0.5], [2, 0]]"},
      {"at a line start", "1\t0.5\n2\t1\n" + nul, 3, "[[1, 0.5], [2, 1]]"},
      {"none", "1\t0.5\n", 0, "[[1, 0.5]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // What follows a NUL byte would be a row of its own if it were read.
    const std::string text = c.line != 0 ? c.text + std::string(4096, '7') : c.text;
    FILE* file = std::tmpfile();
    // The length is passed explicitly, as a function for C strings would stop at the NUL.
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    QUILManagedMatrix* matrix = new QUILManagedMatrix(1);
    QUILManagedParser parser;
    unsigned errors = 0;
    parser.ParseFile(&errors, matrix, file);
    EXPECT_EQ(parser.GetNulLine(), c.line);
    EXPECT_EQ(Text(matrix), c.table);
    // The parser must stop right behind the NUL and leave the filler unread. In the second case
    // the first line takes 6 bytes and "2\t0." another 4, so the NUL is at offset 10 and the
    // position is 11.
    if (c.line != 0) EXPECT_EQ(std::ftell(file), static_cast<long>(c.text.find('\0') + 1));
    EXPECT_EQ(errors, 0u) << "the caller reports";
    delete matrix;
    std::fclose(file);
  }
}
