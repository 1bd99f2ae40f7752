// Tests of QUILMemoryManager: balance, trace and dump files, the trace formatter, cells and the
// failed-allocation seam. Every test that writes files runs in a scratch working directory.
#include "quil/src/Basics/QUILMemoryManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "quil/extensions/QUILException.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "tests/quil/QUILScratchDirectory.h"

namespace {

#if QUIL_ENGINE_BUILD
// The trailing space belongs to the banner: the time stamp follows it directly, and
// ExpectDumpReport adds 24 to this length.
const char* const kBanner = "QUIL version 1.5.1 ";
#else
const char* const kBanner = "QUIL version 1.4.2 ";
#endif

// A final newline ends the last line and does not open an empty one, so "a\nb\n" gives two lines.
// Text without a final newline still yields its last line, and blank lines in between are kept.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Checks one dump report: the banner with an asctime stamp, then the message.
void ExpectDumpReport(const std::string& dump, const std::string& message) {
  std::vector<std::string> lines = SplitLines(dump);
  // Two lines mean exactly one report, so a second one appended to the same file fails here. It
  // must be an ASSERT, because the lines are indexed next. It leaves only this helper, and the
  // calling test goes on.
  ASSERT_EQ(lines.size(), 2u) << dump;
  // rfind with position 0 can match only at the start, which makes this a test for the prefix.
  EXPECT_EQ(lines[0].rfind(kBanner, 0), 0u) << lines[0];
  // asctime's fixed form: "Www Mmm dd hh:mm:ss yyyy".
  EXPECT_EQ(lines[0].size(), std::strlen(kBanner) + 24) << lines[0];
  // SplitLines removed the newline, so it is put back to compare with the message as it was
  // written.
  EXPECT_EQ(lines[1] + "\n", message);
}

// Restores the tracing state that the programs start with.
struct TraceStateGuard {
  ~TraceStateGuard() {
    QUILMemoryManager::SetTraceAllocations(false);
#if !QUIL_ENGINE_BUILD
    QUILMemoryManager::SetTraceNullPointerDeletions(true);
#endif
    QUILMemoryManager::FailAllocationAfter(0);
  }
};

}  // namespace

// Start sets the balance to 0, so what earlier tests counted cannot make this Stop report
// anything.
TEST(QUILMemoryManager, StartThenStopWritesNothing) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  QUILMemoryManager::Start();
  testing::internal::CaptureStderr();
  QUILMemoryManager::Stop();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(scratch.Exists("quil-allocations.txt"));
  EXPECT_FALSE(scratch.Exists("quil-dump.txt"));
}

TEST(QUILMemoryManager, StopReportsLeftoverBalance) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  TraceStateGuard guard;
  int objects[3];
  QUILMemoryManager::Start();
  // Only the bookkeeping is exercised: the ints live on the stack, and their addresses merely
  // stand for three allocated objects.
  for (int& object : objects) QUILMemoryManager::TraceNew(&object, "Thing");
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), 3);

  testing::internal::CaptureStderr();
  QUILMemoryManager::Stop();
  std::string err = testing::internal::GetCapturedStderr();
#if QUIL_ENGINE_BUILD
  // The engine reports the balance only while tracing.
  EXPECT_EQ(err, "");
  EXPECT_FALSE(scratch.Exists("quil-dump.txt"));
  QUILMemoryManager::SetTraceAllocations(true);
  testing::internal::CaptureStderr();
  // Stopping a second time is possible because Stop leaves the balance at 3. The first call wrote
  // no dump, so the file read below holds this call's report alone.
  QUILMemoryManager::Stop();
  err = testing::internal::GetCapturedStderr();
#endif
  EXPECT_EQ(err, "QUILMemoryManager::AllocationBalance = 3\n");
  ExpectDumpReport(scratch.Read("quil-dump.txt"), "QUILMemoryManager::AllocationBalance = 3\n");
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), 3) << "Stop resets nothing";

  QUILMemoryManager::SetTraceAllocations(false);
  // Brings the count back to 0 by hand, as no real object will be released to do it.
  for (int& object : objects) QUILMemoryManager::TraceDelete(&object, "Thing");
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), 0);
}

TEST(QUILMemoryManager, TraceOfAStringShowsBalanceBeforeNewAndAfterDelete) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  TraceStateGuard guard;
  QUILMemoryManager::Start();
  QUILMemoryManager::SetTraceAllocations(true);
  QUILString* string = new QUILString("x");
  char stringAddress[64];
  // Formatted while the object is still alive, as the pointer value may not be used after the
  // delete. The trace has to print addresses in the same "%p" form for the lines to match.
  std::snprintf(stringAddress, sizeof stringAddress, "%p", static_cast<void*>(string));
  delete string;
  QUILMemoryManager::Stop();
  QUILMemoryManager::SetTraceAllocations(false);

  std::vector<std::string> lines = SplitLines(scratch.Read("quil-allocations.txt"));
  // The string and its body give two lines each, and Stop adds the fifth. The count runs 0, 1, 2
  // while they are created, so the New lines show 0 and 1, and the Delete lines show 1 and 0.
  ASSERT_EQ(lines.size(), 5u);
  std::string s = stringAddress;
  EXPECT_EQ(lines[0], "QUILMemoryManager::New " + s + "/QUILString [0]");
  EXPECT_EQ(lines[1].rfind("QUILMemoryManager::New ", 0), 0u);
  // The body is allocated inside the string and its address is unknown here, so only the end of
  // the line is compared.
  EXPECT_NE(lines[1].find("/QUILStringBody [1]"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "QUILMemoryManager::Delete " + s + "/QUILString [1]");
  EXPECT_NE(lines[3].find("/QUILStringBody [0]"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[4], "QUILMemoryManager::Stop");
  EXPECT_FALSE(scratch.Exists("quil-dump.txt")) << "balance 0 at the stop";
}

#if QUIL_ENGINE_BUILD
// A library must never end its host: the engine records the fault for its entry to report.
TEST(QUILMemoryManager, NegativeBalanceIsDumpedOnceAndRecordedUntilTheNextStart) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  int object = 0;
  char address[64];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(&object));
  QUILMemoryManager::Start();
  EXPECT_FALSE(QUILMemoryManager::HasNegativeBalance());
  QUILMemoryManager::TraceDelete(&object, "Thing");
  // The balance is now -2, yet the dump must hold only the report made at -1: ExpectDumpReport
  // accepts no second one.
  QUILMemoryManager::TraceDelete(&object, "Thing");
  EXPECT_TRUE(QUILMemoryManager::HasNegativeBalance());
  ExpectDumpReport(scratch.Read("quil-dump.txt"),
                   std::string("QUILMemoryManager::NegativeAllocationBalance Delete ") + address +
                       "/Thing [-1]\n");
  // Start clears both the recorded fault and the balance, so the tests that follow do not inherit
  // a count below zero.
  QUILMemoryManager::Start();
  EXPECT_FALSE(QUILMemoryManager::HasNegativeBalance());
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), 0);
}
#else
TEST(QUILMemoryManager, NegativeBalanceEndsTheProcessWithStatusOne) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  int object = 0;
  char address[64];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(&object));
  // The statement runs in a child process, so the exit and the negative balance do not touch this
  // one. The pattern "^$" demands an empty standard error, which fails if control ever gets past
  // TraceDelete to the fputs.
  EXPECT_EXIT(
      {
        QUILMemoryManager::Start();
        QUILMemoryManager::TraceDelete(&object, "Thing");
        std::fputs("still running", stderr);
      },
      testing::ExitedWithCode(1), "^$");
  // The child writes its dump into the working directory it shares with this process. The address
  // was formatted here, so the match relies on the child seeing object at the same place, as a
  // forked child does.
  ExpectDumpReport(scratch.Read("quil-dump.txt"),
                   std::string("QUILMemoryManager::NegativeAllocationBalance Delete ") + address +
                       "/Thing [-1]\n");
}
#endif

TEST(QUILMemoryManager, NullReleaseIsDumpedWhileItsReportIsOn) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  TraceStateGuard guard;
#if QUIL_ENGINE_BUILD
  // The engine raises on a null release and dumps it only while tracing.
  EXPECT_THROW(QUILMemoryManager::DeleteCell(nullptr), QUILException);
  EXPECT_FALSE(scratch.Exists("quil-dump.txt"));
  QUILMemoryManager::SetTraceAllocations(true);
  EXPECT_THROW(QUILMemoryManager::DeleteCell(nullptr), QUILException);
  QUILMemoryManager::SetTraceAllocations(false);
#else
  QUILMemoryManager::SetTraceNullPointerDeletions(false);
  // With its report switched off, a null release returns quietly and leaves no file. The second
  // call differs only in the switch, so the dump must come from that one.
  QUILMemoryManager::DeleteCell(nullptr);
  EXPECT_FALSE(scratch.Exists("quil-dump.txt"));
  QUILMemoryManager::SetTraceNullPointerDeletions(true);
  QUILMemoryManager::DeleteCell(nullptr);
#endif
  ExpectDumpReport(scratch.Read("quil-dump.txt"), "QUILMemoryManager::NullPointerDeletion.\n");
}

TEST(QUILMemoryManager, TraceFormatterWritesItsDirectivesAndEscapes) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  // The callable takes the file name and hides which form of Trace is used, so formats with
  // arguments, formats without and bare values can share one table.
  struct Case {
    const char* name;
    std::function<void(const char*)> trace;
    std::string expected;
  };
  // The doubled backslashes reach Trace as a backslash and a letter, so it is Trace that expands
  // them, not the compiler. Unlike in printf, "%l" is complete by itself and takes a long. An
  // unknown directive vanishes with its letter, so "a%zb" gives "ab", while an unknown escape
  // stays as it is. A lone "%" or backslash at the end is dropped.
  const std::vector<Case> cases = {
      {"char", [](const char* f) { QUILMemoryManager::Trace(f, "<%c>", 'x'); }, "<x>"},
      {"text", [](const char* f) { QUILMemoryManager::Trace(f, "%s!", "abc"); }, "abc!"},
      {"int", [](const char* f) { QUILMemoryManager::Trace(f, "%d", -42); }, "-42"},
      {"long", [](const char* f) { QUILMemoryManager::Trace(f, "%l", 1234567L); }, "1234567"},
      {"fixed", [](const char* f) { QUILMemoryManager::Trace(f, "%f", 0.5); }, "0.500000"},
      {"general", [](const char* f) { QUILMemoryManager::Trace(f, "%g", 0.25); }, "0.25"},
      {"unknown directive", [](const char* f) { QUILMemoryManager::Trace(f, "a%zb"); }, "ab"},
      {"escapes", [](const char* f) { QUILMemoryManager::Trace(f, "a\\tb\\nc\\\\d"); },
       "a\tb\nc\\d"},
      {"other escape", [](const char* f) { QUILMemoryManager::Trace(f, "\\q"); }, "\\q"},
      {"final percent", [](const char* f) { QUILMemoryManager::Trace(f, "x%"); }, "x"},
      {"final backslash", [](const char* f) { QUILMemoryManager::Trace(f, "x\\"); }, "x"},
      {"int value", [](const char* f) { QUILMemoryManager::Trace(f, 7); }, "7"},
      {"double value", [](const char* f) { QUILMemoryManager::Trace(f, 1.0 / 3); }, "0.333333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Trace appends to its file, so without this the second case would read "<x>abc!" instead of
    // "abc!".
    std::remove("formatted.txt");
    c.trace("formatted.txt");
    EXPECT_EQ(scratch.Read("formatted.txt"), c.expected);
  }
}

TEST(QUILMemoryManager, TraceWithoutFileNameGoesToStandardError) {
  testing::internal::CaptureStderr();
  QUILMemoryManager::Trace(nullptr, "\\t%d\\q%", 7);
  // Written straight after the call to show that Trace leaves the standard error stream open and
  // adds nothing of its own. The final "%" is dropped, as it is in a file.
  std::fputs("|after", stderr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\t7\\q|after");
}

TEST(QUILMemoryManager, BalanceLineIsWrittenEvenWhenNotTracing) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  TraceStateGuard guard;
  QUILMemoryManager::Start();
  // Tracing is still off, so this leaves no line, and the file read next holds the balance line
  // alone.
  QUILMemoryManager::TraceAllocationDebugPoint("hidden");
  QUILMemoryManager::TraceAllocationBalance("here");
  EXPECT_EQ(scratch.Read("quil-allocations.txt"), "QUILMemoryManager::AllocationBalance = 0 here\n");
  QUILMemoryManager::SetTraceAllocations(true);
  // A "%" in a caller's text has no argument behind it: it is written as it stands.
  QUILMemoryManager::TraceAllocationDebugPoint("50%d done");
  EXPECT_EQ(scratch.Read("quil-allocations.txt"),
            "QUILMemoryManager::AllocationBalance = 0 here\n"
            "QUILMemoryManager::DebugPoint 50%d done\n");
}

TEST(QUILMemoryManager, CellsAreZeroFilledAndGrowZeroFilled) {
  unsigned char* cell = static_cast<unsigned char*>(QUILMemoryManager::NewCell(64));
  ASSERT_NE(cell, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(cell[i], 0) << i;
  std::memset(cell, 7, 64);
  // The block may move when it grows, so the returned pointer replaces the old one. The 64 old
  // bytes are kept, checked at the last one, and bytes 64 to 4095 must be zero although the old
  // part was filled with 7.
  cell = static_cast<unsigned char*>(QUILMemoryManager::ResizeCell(cell, 64, 4096));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell[63], 7);
  for (int i = 64; i < 4096; ++i) ASSERT_EQ(cell[i], 0) << i;
  QUILMemoryManager::DeleteCell(cell);

  // A small cell freed dirty is the next one handed out: it comes back cleared.
  for (size_t size : {size_t{24}, size_t{64}, size_t{200}}) {
    SCOPED_TRACE(size);
    unsigned char* dirty = static_cast<unsigned char*>(QUILMemoryManager::NewCell(size));
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 7, size);
    QUILMemoryManager::DeleteCell(dirty);
    unsigned char* again = static_cast<unsigned char*>(QUILMemoryManager::NewCell(size));
    ASSERT_NE(again, nullptr);
    for (size_t i = 0; i < size; ++i) ASSERT_EQ(again[i], 0) << i;
    QUILMemoryManager::DeleteCell(again);
  }

  // Without an initializer the language does not set these ints, so the zeros must come from the
  // allocation behind new[], which is expected to clear memory as NewCell does.
  int* numbers = new int[16];
  for (int i = 0; i < 16; ++i) EXPECT_EQ(numbers[i], 0);
  delete[] numbers;
}

TEST(QUILMemoryManager, PooledCellsAreZeroFilledApartAndReusedClean) {
  // Sizes across the pooled range and one beyond it, each cell dirtied, freed and asked again.
  const size_t sizes[] = {1, 16, 17, 24, 100, 512, 513, 4000};
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    std::vector<unsigned char*> cells;
    for (int i = 0; i < 50; ++i) {
      unsigned char* cell = static_cast<unsigned char*>(QUILMemoryManager::NewPooledCell(size));
      ASSERT_NE(cell, nullptr);
      for (size_t j = 0; j < size; ++j) ASSERT_EQ(cell[j], 0) << j;
      // Dirtying every byte means a cell that is reused later can read as zero only if it was
      // cleared again.
      std::memset(cell, 0xA5, size);
      cells.push_back(cell);
    }
    // No two cells overlap: each still holds only its own filling after all were written.
    for (size_t i = 0; i < cells.size(); ++i) {
      // Each cell gets its own value, from 1 to 50, which fits in a byte. All are written before
      // any is read, since an overlap shows only once the later cell has overwritten the earlier.
      std::memset(cells[i], static_cast<int>(i + 1), size);
    }
    for (size_t i = 0; i < cells.size(); ++i) {
      for (size_t j = 0; j < size; ++j) ASSERT_EQ(cells[i][j], i + 1) << i << " " << j;
    }
    // Every second cell is freed, so 25 go back while their neighbours stay in use. A pooled cell
    // is released with the size it was requested with, which the caller has to remember.
    for (size_t i = 0; i < cells.size(); i += 2) QUILMemoryManager::DeletePooledCell(cells[i], size);
    for (size_t i = 0; i < cells.size(); i += 2) {
      // Stored back in the same slot, so the final loop releases each of the 50 cells exactly
      // once.
      cells[i] = static_cast<unsigned char*>(QUILMemoryManager::NewPooledCell(size));
      for (size_t j = 0; j < size; ++j) ASSERT_EQ(cells[i][j], 0) << j;
    }
    for (unsigned char* cell : cells) QUILMemoryManager::DeletePooledCell(cell, size);
  }
  // A null cell is ignored.
  QUILMemoryManager::DeletePooledCell(nullptr, 16);
}

TEST(QUILMemoryManager, PooledCellFailsUnderTheSeam) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  TraceStateGuard guard;
  // A cell already freed would be reused without asking the system: the seam fails it still.
  QUILMemoryManager::DeletePooledCell(QUILMemoryManager::NewPooledCell(32), 32);
  void* kept = QUILMemoryManager::NewPooledCell(32);
  // An argument of 1 makes the very next allocation fail, so nothing else may allocate through the
  // manager before the call under test.
  QUILMemoryManager::FailAllocationAfter(1);
#if QUIL_ENGINE_BUILD
  EXPECT_THROW(QUILMemoryManager::NewPooledCell(32), QUILException);
#else
  EXPECT_EQ(QUILMemoryManager::NewPooledCell(32), nullptr);
#endif
  // Disarms the seam, so the allocation below has to succeed again.
  QUILMemoryManager::FailAllocationAfter(0);
  void* cell = QUILMemoryManager::NewPooledCell(32);
  EXPECT_NE(cell, nullptr);
  QUILMemoryManager::DeletePooledCell(cell, 32);
  QUILMemoryManager::DeletePooledCell(kept, 32);
}

TEST(QUILMemoryManager, FailedAllocationIsReported) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  TraceStateGuard guard;
  QUILMemoryManager::FailAllocationAfter(1);
  // The nothrow form reports failure as null, so one check serves both builds. It also shows that
  // the seam reaches the global operator new and not just the manager's own functions.
  void* cell = new (std::nothrow) char[16];
  EXPECT_EQ(cell, nullptr);
#if QUIL_ENGINE_BUILD
  // With tracing off the engine writes no report.
  EXPECT_FALSE(scratch.Exists("quil-dump.txt"));
#else
  ExpectDumpReport(scratch.Read("quil-dump.txt"), "QUILMemoryManager::MemoryOverflow\n");
#endif
  // The seam fails exactly one allocation.
  cell = QUILMemoryManager::NewCell(16);
  EXPECT_NE(cell, nullptr);
  QUILMemoryManager::DeleteCell(cell);
}

#if !QUIL_ENGINE_BUILD
TEST(QUILMemoryManager, FailedAllocationGivesNullOrBadAlloc) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  TraceStateGuard guard;
  // Taken as a baseline because this test does not call Start, so the balance may hold a count
  // from earlier tests.
  long before = QUILMemoryManager::GetAllocationBalance();

  QUILMemoryManager::FailAllocationAfter(1);
  EXPECT_EQ(QUILMemoryManager::NewCell(8), nullptr);
  // Each armed failure is used up by one allocation, so it has to be set again before every
  // attempt.
  QUILMemoryManager::FailAllocationAfter(1);
  EXPECT_EQ(QUILRawString::New(8), nullptr);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before) << "nothing was counted";
  QUILMemoryManager::FailAllocationAfter(1);
  EXPECT_EQ(QUILRawString::Append("a", "b"), nullptr);
  // A plain new-expression cannot construct at null: it raises instead.
  QUILMemoryManager::FailAllocationAfter(1);
  // The failure hits the string object itself, before its constructor runs and allocates a body.
  // The delete matters only if nothing is thrown, when it keeps the string from leaking.
  EXPECT_THROW(delete new QUILString("x"), std::bad_alloc);
  QUILMemoryManager::FailAllocationAfter(0);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}
#endif
