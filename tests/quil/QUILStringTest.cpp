// Tests of QUILString: sharing and copy on write, growth and shrinking, slices, number tests,
// comparisons, and strings built from themselves.
#include "quil/src/Basics/QUILString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

namespace {

// Copies the text before deleting, because GetAscii points into the string's own storage. The
// argument must come from the heap and must not be used afterwards.
std::string Take(QUILString* string) {
  std::string text = string->GetAscii();
  delete string;
  return text;
}

}  // namespace

// The allocation balance counts string objects and bodies alike, so it shows sharing that the
// texts alone cannot: one body for two strings gives 3, and the first change raises it to 4.
TEST(QUILString, CopiesShareOneBodyUntilAChange) {
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILString* a = new QUILString("abc");
  QUILString* b = new QUILString(a);
  // EXPECT_EQ on two char pointers compares addresses, not characters, so this passes only while
  // both strings point at the same body.
  EXPECT_EQ(a->GetAscii(), b->GetAscii()) << "one body";
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 3) << "two strings, one body";

  b->Append('d');
  EXPECT_NE(a->GetAscii(), b->GetAscii());
  EXPECT_STREQ(a->GetAscii(), "abc");
  EXPECT_STREQ(b->GetAscii(), "abcd");
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 4) << "two strings, two bodies";

  delete a;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 2) << "a's body had count 1";
  delete b;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
  QUILString::Delete(nullptr);
}

// Each change runs on a copy that still shares its body with the original. A change that wrote
// into the shared body would show up in the original's text or length.
TEST(QUILString, EveryChangeOfASharedStringLeavesTheOtherAlone) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*change)(QUILString*);
    const char* expected;
  };
  // int64(1) << 40 is 1099511627776, which does not fit in 32 bits, so that row fails if the value
  // is narrowed on its way to the formatter.
  const Case cases[] = {
      {"Set(char) then Append(char)", [](QUILString* s) { s->Set('x'); s->Append('y'); }, "xy"},
      {"Set(text)", [](QUILString* s) { s->Set("new"); }, "new"},
      {"Flush", [](QUILString* s) { s->Flush(); }, ""},
      {"Set()", [](QUILString* s) { s->Set(); }, ""},
      {"Set(value, format)", [](QUILString* s) { s->Set(42, "<%d>"); }, "<42>"},
      {"Append(text)", [](QUILString* s) { s->Append("++"); }, "abcdef++"},
      {"Append(a, b)", [](QUILString* s) { s->Append("1", "2"); }, "abcdef12"},
      {"Append(long)", [](QUILString* s) { s->Append(7L, "%ld"); }, "abcdef7"},
      {"Append(int64)", [](QUILString* s) { s->Append(int64(1) << 40, "%lld"); },
       "abcdef1099511627776"},
      {"Append(double)", [](QUILString* s) { s->Append(0.5, "%g"); }, "abcdef0.5"},
      {"PushChar", [](QUILString* s) { s->PushChar('!'); }, "abcdef!"},
      {"Chop", [](QUILString* s) { s->Chop(2); }, "abcd"},
      {"PopChar", [](QUILString* s) { char c; s->PopChar(c); }, "abcde"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QUILString original("abcdef");
    QUILString copy(&original);
    c.change(&copy);
    EXPECT_STREQ(copy.GetAscii(), c.expected);
    // The length is checked apart from the text, so a change that writes the right characters but
    // leaves an old count fails here.
    EXPECT_EQ(copy.GetLength(), static_cast<int>(std::string(c.expected).size()));
    EXPECT_STREQ(original.GetAscii(), "abcdef");
    EXPECT_EQ(original.GetLength(), 6);
  }
}

TEST(QUILString, ChopAndPopChar) {
  struct Case {
    int n;
    const char* expected;
  };
  // On a string of length 3, a count of 3 or 10 empties it, 0 leaves it alone, and a negative
  // count empties it too instead of being ignored.
  const Case cases[] = {{-1, ""}, {0, "abc"}, {1, "ab"}, {3, ""}, {10, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    QUILString s("abc");
    s.Chop(c.n);
    EXPECT_STREQ(s.GetAscii(), c.expected);
    EXPECT_EQ(s.GetLength(), static_cast<int>(std::string(c.expected).size()));
  }
  QUILString s("ab");
  // Starts as a character the string does not hold, so a PopChar that leaves its argument unset is
  // noticed. On the empty string it must write '\0'.
  char c = 'x';
  s.PopChar(c);
  EXPECT_EQ(c, 'b');
  s.PopChar(c);
  EXPECT_EQ(c, 'a');
  s.PopChar(c);
  EXPECT_EQ(c, '\0');
  EXPECT_TRUE(s.IsEmpty());
}

TEST(QUILString, SlicesOfAbcdef) {
  QUILString s("abcdef");
  struct Case {
    const char* name;
    QUILString* slice;
    const char* expected;
  };
  // Positions count from 0, so GetSlice(2, 3) takes c, d and e. A length past the end is clipped,
  // but GetSuffix(10) on six characters gives an empty string, not the whole text. In the huge
  // case, start plus length wraps around to 1, so a bounds check made on that sum would go wrong.
  const Case cases[] = {
      {"GetSlice(2, 3)", s.GetSlice(2, 3), "cde"},
      {"GetSlice(4, 10)", s.GetSlice(4, 10), "ef"},
      {"GetSlice(6, 1)", s.GetSlice(6, 1), ""},
      {"GetSlice(2, huge)", s.GetSlice(2, static_cast<size_t>(-1)), "cdef"},
      {"GetSuffix(2)", s.GetSuffix(2), "ef"},
      {"GetSuffix(10)", s.GetSuffix(10), ""},
      {"GetPrefix(0)", s.GetPrefix(0), ""},
      {"GetPrefix(3)", s.GetPrefix(3), "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The length has to be read first, because Take on the next line deletes the slice.
    EXPECT_EQ(c.slice->GetLength(), static_cast<int>(std::string(c.expected).size()));
    EXPECT_EQ(Take(c.slice), c.expected);
  }
}

TEST(QUILString, PrefixAndSuffix) {
  // The strings cover a match, a mismatch, an argument longer than the string, and the empty
  // string, which counts as both prefix and suffix.
  QUILString s("abcdef"), def("def"), longer("abcdefg"), empty(""), abc("abc"), bcd("bcd");
  EXPECT_TRUE(s.HasSuffix(&def));
  EXPECT_FALSE(s.HasSuffix(&longer));
  EXPECT_TRUE(s.HasSuffix(&empty));
  EXPECT_TRUE(s.HasPrefix(&empty));
  EXPECT_TRUE(s.HasPrefix(&abc));
  EXPECT_FALSE(s.HasPrefix(&bcd));
  EXPECT_FALSE(s.HasPrefix(&longer));
}

TEST(QUILString, NumberTestsLeaveTheTextAlone) {
  struct Case {
    const char* text;
    bool isInt;
    bool isDouble;
  };
  // An integer is an optional sign and at least one digit. The double test is looser: "." and "e5"
  // pass without any digit before the exponent, but "1e" fails because digits must follow the
  // exponent mark.
  const Case cases[] = {
      {"+5", true, true},  {"-12", true, true},  {"007", true, true}, {"", false, false},
      {"-", false, false}, {"+", false, false},  {"1a", false, false}, {"e5", false, true},
      {".", false, true},  {"1.5e-3", false, true}, {"1e", false, false}, {"1.", false, true},
      {"1e5x", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QUILString s(c.text);
    EXPECT_EQ(s.IsInt(), c.isInt);
    EXPECT_EQ(s.IsDouble(), c.isDouble);
    EXPECT_STREQ(s.GetAscii(), c.text);
  }
  EXPECT_EQ(QUILString("+5").ToInt(-1), 5);
  // The argument is the fallback for a text that is no integer. The next value is all digits but
  // too large for an int, so it gives the largest int and not the fallback.
  EXPECT_EQ(QUILString("1a").ToInt(-1), -1);
  EXPECT_EQ(QUILString("99999999999").ToInt(-1), 2147483647);
  EXPECT_EQ(QUILString("2.5").ToDouble(-1), 2.5);
  EXPECT_EQ(QUILString("x").ToDouble(-1), -1);
}

TEST(QUILString, GrowthStepsAndShrink) {
  // Starts with 4 bytes and grows in steps of 4. Eight characters and the terminating zero need 9
  // bytes, so the size goes from 4 past 8 to 12.
  QUILString s(size_t(4), size_t(4));
  s.Append("abcdefgh");
  EXPECT_EQ(s.GetSize(), 12u) << "9 bytes needed: 4 + 2 increments";
  EXPECT_EQ(s.GetSizeIncrement(), 4u);

  QUILString t("abcdef");
  // The size includes the terminating zero, so 4 bytes keep three characters and the text is cut
  // to "abc".
  t.Shrink(4);
  EXPECT_STREQ(t.GetAscii(), "abc");
  EXPECT_EQ(t.GetLength(), 3);
  EXPECT_EQ(t.GetSize(), 4u);
  t.Append("xyz");
  EXPECT_STREQ(t.GetAscii(), "abcxyz");
  t.Expand(100);
  EXPECT_GE(t.GetSize(), 100u);
  EXPECT_STREQ(t.GetAscii(), "abcxyz");

  // A size or increment of 0 would break the terminating zero or never grow.
  QUILString u("abc");
  // A size of 0 is raised to 1, which leaves room for the terminating zero alone.
  u.Shrink(0);
  EXPECT_STREQ(u.GetAscii(), "");
  EXPECT_EQ(u.GetSize(), 1u);
  QUILString v(size_t(0), size_t(0));
  v.SetSizeIncrement(0);
  for (int i = 0; i < 100; ++i) v.Append('z');
  EXPECT_EQ(v.GetLength(), 100);
  // 100 characters and the terminating zero: with the increment set to 0 the buffer still grows,
  // and by no more than is needed.
  EXPECT_EQ(v.GetSize(), 101u);
}

TEST(QUILString, SetFromItselfOrASharerKeepsTheText) {
  QUILString a("same");
  // Releasing the old body before taking the new one would free the very text being set. The same
  // holds below for a sharer and for a pointer into the string's own buffer.
  a.Set(&a);
  EXPECT_STREQ(a.GetAscii(), "same");
  QUILString b(&a);
  a.Set(&b);
  EXPECT_STREQ(a.GetAscii(), "same");
  a.Set(a.GetAscii());
  EXPECT_STREQ(a.GetAscii(), "same");
  QUILString c("other");
  c.Set(&a);
  EXPECT_EQ(c.GetAscii(), a.GetAscii()) << "shares without copying";
}

TEST(QUILString, TextsTakenFromTheStringItself) {
  QUILString s("ab");
  s.Append(&s);
  EXPECT_STREQ(s.GetAscii(), "abab");
  s.Set("xy");
  // Both arguments mean the text as it was before the call. Reading the second one after the first
  // was appended would give "xyxyxyxy".
  s.Append(&s, &s);
  EXPECT_STREQ(s.GetAscii(), "xyxyxy");
  QUILString t("12");
  s.Set("xy");
  // Here the target is also the second source, so its "xy" must survive until "12" has been put in
  // front of it.
  s.Set(&t, &s);
  EXPECT_STREQ(s.GetAscii(), "12xy");
  s.Set(&s, &t);
  EXPECT_STREQ(s.GetAscii(), "12xy12");
  // Long enough to force growth while the appended text lies in the old buffer.
  QUILString u(size_t(4), size_t(4));
  u.Set("abc");
  // "abc" and its zero fill four bytes and "abcbc" needs six, so the argument points into a buffer
  // that is being replaced.
  u.Append(u.GetAscii() + 1);
  EXPECT_STREQ(u.GetAscii(), "abcbc");
  u.Append("-", u.GetAscii());
  EXPECT_STREQ(u.GetAscii(), "abcbc-abcbc");
}

TEST(QUILString, FormattedValuesOfAnyLength) {
  // Written with %f, 1e300 has 301 digits, a point and 6 decimals, 308 characters in all, so a
  // small fixed formatting buffer would overflow or cut it.
  QUILString s(1e300, "%f");
  char expected[400];
  std::snprintf(expected, sizeof expected, "%f", 1e300);
  EXPECT_STREQ(s.GetAscii(), expected);
  // The width pads the single digit to exactly 300 characters.
  s.Append(5, "%300d");
  EXPECT_EQ(s.GetLength(), static_cast<int>(std::string(expected).size()) + 300);
  QUILString i(42, "[%d]"), l(42L, "%ld"), w(int64(-1), "%lld");
  EXPECT_STREQ(i.GetAscii(), "[42]");
  EXPECT_STREQ(l.GetAscii(), "42");
  EXPECT_STREQ(w.GetAscii(), "-1");
}

TEST(QUILString, ComparisonsInStrcmpOrder) {
  QUILString a("abc"), b("abd");
  // Only the sign of a result is checked, since strcmp order promises no particular value.
  EXPECT_LT(a.Compare("abd"), 0);
  EXPECT_LT(a.Compare(&b), 0);
  EXPECT_GT(a.ReverseCompare(&b), 0);
  EXPECT_GT(a.ReverseCompare("abd"), 0);
  EXPECT_LT(QUILString::Compare(&a, &b), 0);
  EXPECT_GT(QUILString::ReverseCompare(&a, &b), 0);
  EXPECT_TRUE(a.IsEqual("abc"));
  EXPECT_TRUE(a.IsDifferent(&b));
  EXPECT_TRUE(a.IsLessThan(&b));
  EXPECT_TRUE(a.IsLessOrEqual("abc"));
  EXPECT_TRUE(b.IsGreaterThan(&a));
  EXPECT_TRUE(b.IsGreaterOrEqual("abd"));
  EXPECT_FALSE(b.IsLessThan("abc"));
}

TEST(QUILString, CharactersAndCopies) {
  QUILString s("xyz");
  EXPECT_EQ(s.GetChar(0, '?'), 'x');
  EXPECT_EQ(s.GetChar(2, '?'), 'z');
  // Position 3 is where the terminating zero stands. It counts as outside the text, as -1 does,
  // and gives the fallback character.
  EXPECT_EQ(s.GetChar(3, '?'), '?');
  EXPECT_EQ(s.GetChar(-1, '?'), '?');
  long before = QUILMemoryManager::GetAllocationBalance();
  // The copy is a raw string that belongs to the caller. It adds one to the balance until
  // QUILRawString::Delete frees it.
  char* copy = s.CopyAscii();
  EXPECT_STREQ(copy, "xyz");
  EXPECT_NE(copy, s.GetAscii());
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 1);
  QUILRawString::Delete(copy);
}

#if QUIL_ENGINE_BUILD
TEST(QUILString, PrependChangesOnlyThePrependedString) {
  QUILString a("open");
  QUILString b(&a);
  b.Prepend("not-");
  EXPECT_STREQ(b.GetAscii(), "not-open");
  EXPECT_EQ(b.GetLength(), 8);
  EXPECT_STREQ(a.GetAscii(), "open");
  QUILString empty("");
  empty.Prepend("not-");
  EXPECT_STREQ(empty.GetAscii(), "not-");
  QUILString self("ab");
  // The source is the string's own buffer, so moving the old text up to make room must not spoil
  // the characters still to be copied.
  self.Prepend(self.GetAscii());
  EXPECT_STREQ(self.GetAscii(), "abab");
}
#endif
