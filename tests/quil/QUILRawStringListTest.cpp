// Tests of QUILRawStringList: owned copies, joining, ranges, content search, ownership handover
// and the allocation balance.
#include "quil/src/Containers/QUILRawStringList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

namespace {

// Takes a returned raw string into a std::string and releases it.
std::string Take(char* text) {
  // A std::string cannot be built from a null pointer, so null becomes a visible marker that fails
  // the comparison instead of crashing the test.
  std::string result = text ? text : "<null>";
  // The characters were copied above, so the raw string can be released before returning.
  QUILRawString::Delete(text);
  return result;
}

}  // namespace

TEST(QUILRawStringList, ToStringPutsTheSeparatorBetweenNeighboursOnly) {
  // The first argument tells the constructor how many strings follow and must match their number.
  QUILRawStringList three(3, "a", "b", "c");
  QUILRawStringList one(1, "a");
  QUILRawStringList none;
  struct Case {
    const char* name;
    QUILRawStringList* list;
    const char* separator;
    const char* expected;
  } cases[] = {{"three with comma", &three, ", ", "a, b, c"},
               {"three joined", &three, nullptr, "abc"},
               {"three with empty separator", &three, "", "abc"},
               {"one", &one, "-", "a"},
               {"empty", &none, "-", ""},
               {"empty joined", &none, nullptr, ""}};
  // A null separator joins like an empty one, and an empty list gives an empty string rather than
  // null, which Take would show as "<null>".
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Take(k.list->ToString(k.separator)), k.expected);
  }
}

TEST(QUILRawStringList, HoldsCopiesAndFindsThemByContent) {
  char text[] = "alpha";
  QUILRawStringList list;
  list.InsertString(text);
  // Changing the caller's buffer after the insertion shows that the list holds its own copy.
  text[0] = 'A';
  EXPECT_STREQ(list.GetFirstString(), "alpha");
  EXPECT_NE(list.GetFirstString(), text);
  // This copy has another address than the stored string, so finding it proves that the search
  // compares characters, not pointers.
  char* another = QUILRawString::Copy("alpha");
  EXPECT_TRUE(list.DoesContainString(another));
  EXPECT_FALSE(list.DoesContainString("Alpha"));
  EXPECT_FALSE(list.DoesContainString(nullptr));
  QUILRawString::Delete(another);
  // The comparison function decides what matches; the cast is needed because the searched value is
  // passed as non-const.
  EXPECT_STREQ(list.LookForString(QUILRawString::Compare, const_cast<char*>("alpha")), "alpha");
  EXPECT_EQ(list.LookForString(QUILRawString::Compare, const_cast<char*>("beta")), nullptr);
  list.InsertString(nullptr);  // nothing to copy: nothing stored
  EXPECT_EQ(list.GetNumberOfItems(), 1);
}

TEST(QUILRawStringList, InsertionsByPositionAndOrder) {
  QUILRawStringList list(2, "b", "d");
  list.InsertStringFirst("a");
  list.InsertStringLast("e");
  // Positions count from 1: in "a b d e" the new string becomes the third, ahead of "d".
  list.InsertStringInPosition("c", 3);
  EXPECT_EQ(Take(list.ToString(" ")), "a b c d e");
  QUILRawStringList sorted(3, "ant", "cat", "dog");
  // The comparison finds the place in a list that is already sorted. An equal string is kept as a
  // duplicate, so "cat" appears twice.
  sorted.InsertStringBefore(QUILRawString::Compare, "cat");
  sorted.InsertStringAfter(QUILRawString::Compare, "bee");
  EXPECT_EQ(Take(sorted.ToString(" ")), "ant bee cat cat dog");
  // Position -1 means the last string, while a position past the end gives null.
  EXPECT_STREQ(sorted.GetNthString(-1), "dog");
  EXPECT_STREQ(sorted.GetLastString(), "dog");
  EXPECT_EQ(sorted.GetNthString(9), nullptr);
}

TEST(QUILRawStringList, ExtractRangeAndCopyLeaveTheListWhole) {
  QUILRawStringList list(4, "w", "x", "y", "z");
  // Both ends are included and count from 1, so 2 to 3 gives "x" and "y".
  QUILRawStringList* range = list.ExtractRange(2, 3);
  EXPECT_EQ(Take(range->ToString(",")), "x,y");
  // The range holds its own copies, so deleting it leaves the list's strings intact.
  EXPECT_NE(range->GetFirstString(), list.GetNthString(2));
  delete range;
  QUILRawStringList* copy = list.Copy();
  // Appending a list to itself must stop after the original four strings; the copy taken before
  // stays at four.
  list.Append(&list);
  EXPECT_EQ(Take(list.ToString("")), "wxyzwxyz");
  EXPECT_EQ(Take(copy->ToString("")), "wxyz");
  QUILRawStringList::Delete(copy);
  QUILRawStringList::Delete(nullptr);
}

TEST(QUILRawStringList, RemovedStringsBelongToTheCaller) {
  long before = QUILMemoryManager::GetAllocationBalance();
  {
    QUILRawStringList list(3, "a", "b", "c");
    // The list counts twice (list part and raw-string list), three cells and three strings.
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 8);
    EXPECT_EQ(Take(list.RemoveFirstString()), "a");
    EXPECT_EQ(Take(list.RemoveLastString()), "c");
    EXPECT_EQ(list.RemoveNthString(5), nullptr);
    EXPECT_EQ(Take(list.RemoveNthString(1)), "b");
    // Three cells and three strings are gone from the 8, leaving the 2 of the list itself. Each
    // removal freed the cell, and Take freed the string.
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 2);
    // An inherited insertion hands the string over to the list.
    list.InsertItem(QUILRawString::Copy("handed over"));
    // The list now holds one string given to it and one it copied; its destructor at the end of
    // the block must free both.
    list.InsertStringLast("copied");
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(QUILRawStringList, DeleteStringsFreesWhatItRemoves) {
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILRawStringList list(4, "keep", "drop", "keep", "drop");
  // Both matching strings go, not just the first, and they are freed rather than returned.
  list.DeleteStrings(QUILRawString::Compare, const_cast<char*>("drop"));
  EXPECT_EQ(Take(list.ToString(" ")), "keep keep");
  list.DeleteStrings();
  EXPECT_TRUE(list.IsEmpty());
  // The list is still alive here, so its own 2 remain in the balance.
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 2);
}
