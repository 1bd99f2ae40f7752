// Tests of the C-string helpers: copies, null ordering and number texts.
#include "utility/UTRawString.h"

#include <gtest/gtest.h>

TEST(UTRawString, NewCopyAndFree) {
  char* block = UTRawString::New(8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(block[i], '\0');
  }
  // Blocks from New and texts from Copy both go back through Free, which also accepts null, as the
  // last call checks.
  UTRawString::Free(block);
  char* copy = UTRawString::Copy("abc");
  EXPECT_STREQ(copy, "abc");
  EXPECT_EQ(UTRawString::GetLength(copy), 3);
  UTRawString::Free(copy);
  UTRawString::Free(nullptr);
}

TEST(UTRawString, CompareSortsNullFirst) {
  char a[] = "a";
  char b[] = "b";
  EXPECT_EQ(UTRawString::Compare(static_cast<void*>(nullptr), static_cast<void*>(a)), -1);
  EXPECT_EQ(UTRawString::Compare(static_cast<void*>(a), static_cast<void*>(nullptr)), 1);
  EXPECT_EQ(UTRawString::Compare(static_cast<void*>(nullptr), static_cast<void*>(nullptr)), 0);
  EXPECT_LT(UTRawString::Compare(a, b), 0);
  // Assigning to this pointer type requires a Compare that takes two void pointers, the signature
  // a generic sorting callback needs.
  int (*callback)(void*, void*) = &UTRawString::Compare;
  EXPECT_GT(callback(b, a), 0);

  EXPECT_TRUE(UTRawString::IsEqual(nullptr, nullptr));
  EXPECT_FALSE(UTRawString::IsEqual(nullptr, "a"));
  EXPECT_FALSE(UTRawString::IsEqual("a", nullptr));
  EXPECT_TRUE(UTRawString::IsEqual("a", "a"));
}

TEST(UTRawString, NumberTexts) {
  struct Case {
    char* text;
    char const* expected;
  };
  // The five texts are allocated while the table is built, so the loop must free each one after
  // its check. "2.0" shows that an integral double keeps a decimal part.
  Case const cases[] = {
      {UTRawString::ToString(true), "true"},
      {UTRawString::ToString(false), "false"},
      {UTRawString::ToString(-12), "-12"},
      {UTRawString::ToString(2.0), "2.0"},
      {UTRawString::ToString(1e-7), "1e-07"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_STREQ(c.text, c.expected);
    UTRawString::Free(c.text);
  }
  // Conversion stops at the first character that cannot belong to the number, so "12x" yields 12.
  EXPECT_EQ(UTRawString::ToInt("12x"), 12);
  EXPECT_DOUBLE_EQ(UTRawString::ToDouble("0.25"), 0.25);
}
