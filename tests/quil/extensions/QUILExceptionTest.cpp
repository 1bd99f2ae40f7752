// Tests of the engine build's memory policy: exhaustion raises QUILException code 0, the release
// of a null pointer through the library raises code 1, the operators never throw on release.
#include "quil/extensions/QUILException.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "tests/quil/QUILScratchDirectory.h"

namespace {

// Restores the state the engine starts with, whatever a test left.
struct MemoryStateGuard {
  ~MemoryStateGuard() {
    QUILMemoryManager::SetTraceAllocations(false);
    QUILMemoryManager::FailAllocationAfter(0);
  }
};

// The code of the QUILException that f raises, or -1 when it raises none.
template <class F> int CodeRaisedBy(F f) {
  try {
    f();
  } catch (const QUILException& e) {
    return e.code;
  }
  return -1;
}

// An optimiser may drop a new-expression whose result is only deleted; passing the address
// through a volatile keeps the allocation that the test means to fail.
template <class T> void DeleteAfterUse(T* object) {
  T* volatile kept = object;
  delete kept;
}

template <class T> void DeleteArrayAfterUse(T* array) {
  T* volatile kept = array;
  delete[] kept;
}

}  // namespace

TEST(QUILException, RaiseThrowsACopyOfTheInstanceOfTheCode) {
  struct Case {
    int raised;
    int expected;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raised);
    EXPECT_EQ(CodeRaisedBy([&] { QUILException::Raise(c.raised); }), c.expected);
  }
  EXPECT_EQ(QUILException::memoryOverflow.code, QUILException::MEMORY_OVERFLOW);
  EXPECT_EQ(QUILException::nullPointerDeletion.code, QUILException::NULL_POINTER_DELETION);
  EXPECT_EQ(QUILException::internalError.code, QUILException::INTERNAL_ERROR);
  // The message is the standard one: no instance carries a text of its own.
  EXPECT_EQ(std::string(QUILException(0).what()), std::string(std::exception().what()));
}

TEST(QUILException, RaiseAgainKeepsExhaustionAndTurnsTheRestIntoInternalError) {
  EXPECT_EQ(CodeRaisedBy([] { QUILException::RaiseAgain(QUILException(0)); }), 0);
  EXPECT_EQ(CodeRaisedBy([] { QUILException::RaiseAgain(QUILException(1)); }), 2);
  EXPECT_EQ(CodeRaisedBy([] { QUILException::RaiseAgain(QUILException(2)); }), 2);
}

TEST(QUILException, FailedAllocationRaisesCodeZeroWithoutDumpWhenNotTracing) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  MemoryStateGuard guard;
  long before = QUILMemoryManager::GetAllocationBalance();
  struct Case {
    const char* name;
    void (*allocate)();
  };
  const Case cases[] = {
      {"cell", [] { QUILMemoryManager::DeleteCell(QUILMemoryManager::NewCell(8)); }},
      {"raw string", [] { QUILRawString::Delete(QUILRawString::New(8)); }},
      {"object", [] { DeleteAfterUse(new QUILString("x")); }},
      {"array", [] { DeleteArrayAfterUse(new int[4]); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QUILMemoryManager::FailAllocationAfter(1);
    int code = CodeRaisedBy(c.allocate);
    // Disarmed before the check, whose failure message allocates.
    QUILMemoryManager::FailAllocationAfter(0);
    EXPECT_EQ(code, QUILException::MEMORY_OVERFLOW);
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before) << "nothing was counted";
  EXPECT_FALSE(scratch.Exists("quil-dump.txt"));
}

TEST(QUILException, AStringWhoseBufferCannotBeMadeLeavesNothingBehind) {
  MemoryStateGuard guard;
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILString* string = nullptr;
  // The string object, its body, then the body's buffer: the third allocation fails.
  QUILMemoryManager::FailAllocationAfter(3);
  EXPECT_EQ(CodeRaisedBy([&] { string = new QUILString(4, 4); }), 0);
  EXPECT_EQ(string, nullptr);
  // The string itself was counted before its body failed; the body was released.
  EXPECT_LE(QUILMemoryManager::GetAllocationBalance(), before + 1);
}

TEST(QUILException, FailedGrowthOfAStringRaisesAndKeepsItsText) {
  MemoryStateGuard guard;
  QUILString text(1, 1);
  text.Append("ab");
  QUILMemoryManager::FailAllocationAfter(1);
  EXPECT_EQ(CodeRaisedBy([&] { text.Append("cdefghijklmnopqrstuvwxyz"); }), 0);
  EXPECT_STREQ(text.GetAscii(), "ab");
}

TEST(QUILException, FailedAllocationIsDumpedFirstWhileTracing) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  MemoryStateGuard guard;
  QUILMemoryManager::SetTraceAllocations(true);
  QUILMemoryManager::FailAllocationAfter(1);
  EXPECT_EQ(CodeRaisedBy([] { QUILMemoryManager::NewCell(8); }), 0);
  QUILMemoryManager::SetTraceAllocations(false);
  std::string dump = scratch.Read("quil-dump.txt");
  EXPECT_EQ(dump.rfind("QUIL version 1.5.1 ", 0), 0u) << dump;
  EXPECT_NE(dump.find("\nQUILMemoryManager::MemoryOverflow\n"), std::string::npos) << dump;
}

TEST(QUILException, NothrowAllocationGivesNullInsteadOfRaising) {
  MemoryStateGuard guard;
  QUILMemoryManager::FailAllocationAfter(1);
  char* cell = new (std::nothrow) char[16];
  EXPECT_EQ(cell, nullptr);
}

TEST(QUILException, NullReleaseThroughTheLibraryRaisesCodeOne) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  MemoryStateGuard guard;
  EXPECT_EQ(CodeRaisedBy([] { QUILRawString::Delete(nullptr); }), 1);
  EXPECT_EQ(CodeRaisedBy([] { QUILMemoryManager::DeleteCell(nullptr); }), 1);
  EXPECT_FALSE(scratch.Exists("quil-dump.txt"));
  QUILMemoryManager::SetTraceAllocations(true);
  EXPECT_EQ(CodeRaisedBy([] { QUILRawString::Delete(nullptr); }), 1);
  QUILMemoryManager::SetTraceAllocations(false);
  EXPECT_NE(scratch.Read("quil-dump.txt").find("\nQUILMemoryManager::NullPointerDeletion.\n"),
            std::string::npos);
}

TEST(QUILException, DeletingNullWithTheLanguageOperatorsDoesNothing) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  MemoryStateGuard guard;
  QUILMemoryManager::SetTraceAllocations(true);
  QUILString* none = nullptr;
  int* noArray = nullptr;
  EXPECT_EQ(CodeRaisedBy([&] {
              delete none;
              delete[] noArray;
              ::operator delete(nullptr);
            }),
            -1);
  QUILMemoryManager::SetTraceAllocations(false);
  EXPECT_FALSE(scratch.Exists("quil-dump.txt"));
}
