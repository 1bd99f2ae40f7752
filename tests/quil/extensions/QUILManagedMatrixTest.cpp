// Tests of managed matrices: growth and cell references, the bisection search of a sorted
// column, and the tab-separated printer.
#include "quil/extensions/QUILManagedMatrix.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "quil/extensions/QUILException.h"
#include "quil/extensions/QUILManagedPrinter.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Messengers/QUILMessagePattern.h"
#include "quil/src/Messengers/QUILMessenger.h"

namespace {

// The caller owns the one reference a new value starts with and must release it, even after
// storing the value in a matrix, which takes a reference of its own.
QUILManagedValue* NewInt(int i) {
  QUILManagedValue* value = new QUILManagedValue(QUILManagedValue::INT);
  value->Set(i);
  return value;
}

// The result is copied into a std::string because the buffer behind GetAscii belongs to the local
// text and goes away with it.
std::string Text(QUILManagedMatrix* matrix) {
  QUILString text(32, 32);
  matrix->AppendToString(&text);
  return text.GetAscii();
}

// What the printer writes for the matrix, read back from a temporary file.
std::string Printed(QUILManagedMatrix* matrix) {
  FILE* file = std::tmpfile();
  // This marker matches no expected output, so a missing temporary file shows up as a failed
  // comparison.
  if (file == nullptr) return "<no temporary file>";
  QUILFileStream* stream = new QUILFileStream(false, file);
  QUILManagedPrinter* printer = new QUILManagedPrinter();
  printer->PrintMatrix(matrix, stream);
  delete printer;
  // A C stream open for update needs a flush or a repositioning between writing and reading;
  // rewind does both and goes back to the first byte.
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  delete stream;
  std::fclose(file);
  return text;
}

}  // namespace

TEST(QUILManagedMatrix, GrowsByDoublingAndKeepsCellsInPlace) {
  QUILManagedMatrix* matrix = new QUILManagedMatrix(3);
  EXPECT_EQ(matrix->GetRowCapacity(), 3);
  EXPECT_EQ(matrix->GetColumnCapacity(), 2);
  matrix->SetItem(0, 0, 1.0);
  matrix->SetItem(1, 1, "b");
  QUILManagedValue* v = NewInt(7);
  // Cell (5, 4) needs 6 rows and 5 columns: the rows double once, 3 to 6, and the columns twice, 2
  // to 4 to 8. The counts of rows and columns in use follow the highest index stored, not the
  // capacity.
  matrix->SetItem(5, 4, v);
  EXPECT_EQ(matrix->GetRowCapacity(), 6);
  EXPECT_EQ(matrix->GetColumnCapacity(), 8);
  EXPECT_EQ(matrix->GetNumberOfRows(), 6);
  EXPECT_EQ(matrix->GetNumberOfColumns(), 5);
  EXPECT_EQ(matrix->GetItem(5, 4), v);
  EXPECT_EQ(v->GetReferenceCount(), 2);
  EXPECT_EQ(Text(matrix),
            "[[1, nil, nil, nil, nil], [nil, b, nil, nil, nil], [nil, nil, nil, nil, nil], "
            "[nil, nil, nil, nil, nil], [nil, nil, nil, nil, nil], [nil, nil, nil, nil, 7]]");

  matrix->SetItem(-1, 0, v);
  matrix->SetItem(0, -1, v);
  EXPECT_EQ(v->GetReferenceCount(), 2) << "negative indexes store nothing";
  EXPECT_EQ(matrix->GetNumberOfRows(), 6);
  // The cast selects the overload for values; a bare nullptr would fit the text overload equally
  // well and not compile.
  matrix->SetItem(5, 4, static_cast<QUILManagedValue*>(nullptr));
  EXPECT_EQ(v->GetReferenceCount(), 1) << "the former value is released";
  EXPECT_EQ(matrix->GetItem(5, 4), nullptr);
  // Row 6 is one past the last row in use, and reading there gives null without growing the
  // matrix.
  EXPECT_EQ(matrix->GetItem(6, 0), nullptr);
  QUILManagedObject::Release(v);
  delete matrix;

  // A capacity of 0 is raised to 1, since growth by doubling could never get away from 0.
  QUILManagedMatrix* least = new QUILManagedMatrix(0);
  EXPECT_EQ(least->GetRowCapacity(), 1);
  delete least;
}

TEST(QUILManagedMatrix, AnUnaddressableCellRaisesExhaustionAndLeavesTheMatrixUsable) {
  QUILManagedMatrix* matrix = new QUILManagedMatrix(1);
  matrix->SetItem(0, 0, 1.0);
  try {
    // Index INT_MAX would need INT_MAX + 1 rows, a count that an int cannot hold, so the request
    // has to fail before any size is computed from it.
    matrix->SetItem(INT_MAX, INT_MAX, 2.0);
    ADD_FAILURE() << "no exception";
  } catch (const QUILException& e) {
    EXPECT_EQ(e.code, QUILException::MEMORY_OVERFLOW);
  }
  // The failed call must not have advanced the counts: a larger row count would make later reads
  // and printing go over cells that do not exist.
  EXPECT_EQ(matrix->GetNumberOfRows(), 1);
  EXPECT_EQ(Text(matrix), "[[1]]");
  delete matrix;
}

TEST(QUILManagedMatrix, SearchInColumnFindsTheRowAtOrBelowTheKey) {
  // Column 1 ascends 10, 20, 30, 40, 50 over rows 0 to 4; column 0 is empty.
  QUILManagedMatrix* matrix = new QUILManagedMatrix(1);
  for (int r = 0; r < 5; ++r) matrix->SetItem(r, 1, 10.0 * (r + 1));
  struct Case {
    const char* name;
    int first, last, column;
    double key;
    int expected;
  };
  // The result is the last row of the range whose cell is not above the key, so 35 lands on row 2,
  // which holds 30. A key below the whole range gives first - 1: 25 in rows 2 to 4 gives 1. An
  // empty range does the same, 4 to 1 giving 3, and a last row of 9 is cut to row 4. A column
  // without values gives -1.
  const std::vector<Case> cases = {
      {"equal in the middle", 0, 4, 1, 30, 2},
      {"equal first", 0, 4, 1, 10, 0},
      {"equal last", 0, 4, 1, 50, 4},
      {"between", 0, 4, 1, 35, 2},
      {"between first two", 0, 4, 1, 15, 0},
      {"below all", 0, 4, 1, 5, -1},
      {"above all", 0, 4, 1, 99, 4},
      {"below a sub-range", 2, 4, 1, 25, 1},
      {"one row", 3, 3, 1, 45, 3},
      {"one row below", 3, 3, 1, 35, 2},
      {"missing column", 0, 4, 0, 30, -1},
      {"negative column", 0, 4, -1, 30, -1},
      {"rows beyond those in use", 0, 9, 1, 60, 4},
      {"empty range", 4, 1, 1, 30, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QUILManagedValue* key = new QUILManagedValue(QUILManagedValue::DOUBLE);
    key->Set(c.key);
    EXPECT_EQ(matrix->SearchInColumn(c.first, c.last, c.column, key), c.expected);
    QUILManagedObject::Release(key);
  }
  QUILManagedValue* intKey = NewInt(40);
  EXPECT_EQ(matrix->SearchInColumn(0, 4, 1, intKey), 3) << "integers meet reals numerically";
  QUILManagedObject::Release(intKey);
  // Row 2 is the middle of rows 0 to 4.
  EXPECT_EQ(matrix->SearchInColumn(0, 4, 1, nullptr), 2) << "without a key: a present row";
  delete matrix;
}

TEST(QUILManagedPrinter, WritesRowsOfTabSeparatedCells) {
  QUILManagedMatrix* matrix = new QUILManagedMatrix(1);
  EXPECT_EQ(Printed(matrix), "") << "no rows, nothing written";
  matrix->SetItem(0, 0, 1.0);
  // Column 1 of row 0 is left unset on purpose: an empty cell prints as nothing, while its
  // separator remains, hence the two tabs in a row.
  matrix->SetItem(0, 2, 0.125);
  QUILManagedValue* count = NewInt(3);
  matrix->SetItem(1, 0, count);
  // The matrix still holds its own reference, so the value survives until the printing below.
  QUILManagedObject::Release(count);
  // The cell holds a backslash followed by the letter t, not a tab. The printer turns that pair
  // into a real tab, so the expected row shows one between a and b that separates no cells.
  matrix->SetItem(1, 1, "a\\tb");
  EXPECT_EQ(Printed(matrix), "1\t\t0.125\n3\ta\tb\t\n");
  delete matrix;
}

TEST(QUILManagedPrinter, OwnsAMessengerWithItsPattern) {
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILManagedPrinter* printer = new QUILManagedPrinter();
  EXPECT_EQ(printer->GetSeparator(), '\t');
  QUILMessagePattern* pattern = printer->GetMessenger()->LookForMessagePattern(3001);
  ASSERT_NE(pattern, nullptr);
  // The pattern is registered when the printer is made, but no message has been raised yet.
  EXPECT_EQ(printer->GetMessenger()->GetNumberOfMessages(), 0);
  delete printer;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}
