// Tests of QUILRawString: counted buffers, conversions and recognisers, null-safe comparisons.
#include "quil/src/Basics/QUILRawString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "quil/extensions/QUILException.h"
#include "quil/src/Basics/QUILMemoryManager.h"

namespace {

// Takes a returned raw string into a std::string and releases it.
std::string Take(char* text) {
  // The text is copied before the release, because the buffer may not be read once Delete has run.
  std::string result = text != nullptr ? text : "<null>";
  QUILRawString::Delete(text);
  return result;
}

}  // namespace

TEST(QUILRawString, BuffersAreCountedUntilReleased) {
  // The balance is compared with its value at the start and not with zero, since other counted
  // allocations may already be alive.
  long before = QUILMemoryManager::GetAllocationBalance();
  // The three pieces join into one buffer and the empty one adds nothing, so the balance rises by
  // exactly 1.
  char* text = QUILRawString::Append("ab", "", "c");
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 1);
  QUILRawString::Delete(text);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
#if QUIL_ENGINE_BUILD
  // The engine treats the release of a null text as a fault.
  EXPECT_THROW(QUILRawString::Delete(nullptr), QUILException);
#else
  QUILRawString::Delete(nullptr);
#endif
  // A null release leaves the balance alone in both builds, whether it throws or returns quietly.
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);

  // Given a number, New hands out a buffer to be filled instead of a copy of a text. Its eight
  // characters must already be zero, as the loop reads them before anything is written.
  char* buffer = QUILRawString::New(8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer[i], '\0');
  QUILRawString::Overwrite(buffer, "xyz");
  // The length runs to the terminator, not to the size asked for: 3 for "xyz" in a buffer made
  // with 8.
  EXPECT_EQ(QUILRawString::GetLength(buffer), 3);
  EXPECT_EQ(Take(buffer), "xyz");
  EXPECT_EQ(Take(QUILRawString::Append("a", "b")), "ab");
  // The casts fit the literal to the parameter and the result to Take. The result is an owned
  // buffer like the others and counts in the balance until released.
  EXPECT_EQ(Take(static_cast<char*>(QUILRawString::CallableCopy(const_cast<char*>("cp")))), "cp");
  EXPECT_EQ(Take(QUILRawString::New("copy")), "copy");
  // A null source gives null and allocates nothing, so the balance check below holds without a
  // Delete for it.
  EXPECT_EQ(QUILRawString::Copy(nullptr), nullptr);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(QUILRawString, CompareOrdersNullFirst) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // Null sorts before the empty text. Digits compare as characters, so "2" comes after "10"
  // because '2' is greater than '1'.
  const Case cases[] = {
      {nullptr, nullptr, 0}, {nullptr, "", -1}, {"", nullptr, 1}, {"abc", "abd", -1},
      {"b", "a", 1},         {"same", "same", 0}, {"2", "10", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a ? c.a : "<null>") + " vs " + (c.b ? c.b : "<null>"));
    int result = QUILRawString::Compare(const_cast<char*>(c.a), const_cast<char*>(c.b));
    // Reduces the result to its sign, so 5 becomes 1 and -5 becomes -1; callers may rely on the
    // sign but not on the size of the difference.
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
    int reverse = QUILRawString::ReverseCompare(const_cast<char*>(c.a), const_cast<char*>(c.b));
    // The reversal covers null too: for "" against null Compare is positive and ReverseCompare
    // negative, which puts null last.
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
    EXPECT_EQ(QUILRawString::IsEqual(c.a, c.b), c.sign == 0);
    EXPECT_EQ(QUILRawString::IsDifferent(c.a, c.b), c.sign != 0);
    EXPECT_EQ(QUILRawString::IsLessThan(c.a, c.b), c.sign < 0);
    EXPECT_EQ(QUILRawString::IsLessOrEqual(c.a, c.b), c.sign <= 0);
    EXPECT_EQ(QUILRawString::IsGreaterThan(c.a, c.b), c.sign > 0);
    EXPECT_EQ(QUILRawString::IsGreaterOrEqual(c.a, c.b), c.sign >= 0);
  }
}

TEST(QUILRawString, CompareNumericallyReadsTheValues) {
  char two[] = "2", ten[] = "10", word[] = "abc", zero[] = "0.0";
  // The same pair is ordered both ways: as numbers 2 is below 10, as texts "2" is above "10".
  EXPECT_LT(QUILRawString::CompareNumerically(two, ten), 0);
  EXPECT_GT(QUILRawString::Compare(two, ten), 0);
  EXPECT_EQ(QUILRawString::CompareNumerically(ten, ten), 0);
  // Here the exact results 1 and -1 are expected, so returning the difference 10 - 2 = 8 would
  // fail.
  EXPECT_EQ(QUILRawString::CompareNumerically(ten, two), 1);
  EXPECT_EQ(QUILRawString::ReverseCompareNumerically(ten, two), -1);
  EXPECT_EQ(QUILRawString::CompareNumerically(word, zero), 0) << "atof reads abc as 0";
}

TEST(QUILRawString, IsIntAcceptsOnlyTheCanonicalForm) {
  struct Case {
    const char* text;
    bool isInt;
  };
  // A text passes only in the form in which an int is normally written, without plus sign, leading
  // zero, blank or negative zero. The range has 32 bits: 2147483647 passes and 2147483648 is one
  // too many.
  const Case cases[] = {
      {"-12", true},  {"0", true},           {"2147483647", true}, {"-2147483648", true},
      {"+5", false},  {"007", false},        {" 7", false},        {"7 ", false},
      {"", false},    {"1a", false},         {"-", false},         {"99999999999", false},
      {"-0", false},  {"2147483648", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QUILRawString::IsInt(c.text), c.isInt);
  }
}

TEST(QUILRawString, ToIntReadsLikeAtoiAndClampsBeyondTheRange) {
  struct Case {
    const char* text;
    int value;
  };
  // ToInt takes texts that IsInt refuses: "  42x" gives 42 and "abc" gives 0. A caller that must
  // tell bad text from a real 0 has to ask IsInt first. The lowest int is written as a subtraction
  // because 2147483648 itself does not fit an int.
  const Case cases[] = {
      {"  42x", 42},          {"-7", -7},       {"+5", 5},    {"abc", 0},
      {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QUILRawString::ToInt(c.text), c.value);
  }
}

TEST(QUILRawString, IsDoubleRecognisesDecimalReals) {
  struct Case {
    const char* text;
    bool isDouble;
  };
  // A point is enough without any digit, but a sign alone is not. An exponent needs something
  // before its letter and at least one digit after it, and no point may follow, so "1e5." fails.
  const Case cases[] = {
      {".", true},     {"-.", true},   {"1.", true},    {".5", true},  {"1.5e-3", true},
      {"-2E+10", true}, {"42", true},  {"", false},     {"e5", false}, {"1e", false},
      {"1e+", false},  {"1.5x", false}, {"+", false},   {"1e5.", false}, {" 1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QUILRawString::IsDouble(c.text), c.isDouble);
  }
  EXPECT_FALSE(QUILRawString::IsDouble(nullptr));
  // The lone point that IsDouble accepts holds no digits and converts to 0.
  EXPECT_EQ(QUILRawString::ToDouble("."), 0.0);
  EXPECT_EQ(QUILRawString::ToDouble("1.5e-3"), 1.5e-3);
}

TEST(QUILRawString, ToStringWritesReadableValues) {
  EXPECT_EQ(Take(QUILRawString::ToString(true)), "true");
  EXPECT_EQ(Take(QUILRawString::ToString(false)), "false");
  EXPECT_EQ(Take(QUILRawString::ToString(-3)), "-3");
  struct Case {
    double value;
    const char* text;
  };
  // Fractions are cut to six significant digits, as 1/3 shows, while integral values keep all
  // their digits: 123456789012 is not turned into exponent form.
  const Case cases[] = {
      {0.25, "0.25"}, {0.0, "0"},   {7.0, "7"},          {-9.0, "-9"},
      {1.0 / 3, "0.333333"},        {123456789012.0, "123456789012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Take(QUILRawString::ToString(c.value)), c.text);
  }
  // Integral values of any size read back as themselves.
  for (double value : {1e20, -4503599627370497.0, 9007199254740993.0, 1.7976931348623157e308}) {
    SCOPED_TRACE(value);
    char* text = QUILRawString::ToString(value);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the literal is already rounded
    // to 9007199254740992 and the text has to read back as that.
    EXPECT_EQ(std::atof(text), value) << text;
    QUILRawString::Delete(text);
  }
}

TEST(QUILRawString, ShortestStringReadsBackExactly) {
  struct Case {
    double value;
    const char* text;
  };
  // The number of digits depends on the value: 0.1 needs one, 1/3 needs sixteen, where ToString
  // stops at six.
  const Case cases[] = {
      {0.001, "0.001"},         {1.23456789e-05, "1.23456789e-05"}, {0.1, "0.1"},
      {2.0, "2"},               {-0.5, "-0.5"},                     {0.0, "0"},
      {1.0 / 3, "0.3333333333333333"}, {1e300, "1e+300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Take(QUILRawString::ToShortestString(c.value)), c.text);
  }
  // The sum 0.1 + 0.2 is not the double nearest to 0.3, so the text "0.3" would fail the exact
  // comparison. 5e-324 and 1.7976931348623157e308 are the smallest and largest positive doubles.
  for (double value : {0.1 + 0.2, 5e-324, 1.7976931348623157e308, 123456.789e-17, -2.5e-7}) {
    SCOPED_TRACE(value);
    char* text = QUILRawString::ToShortestString(value);
    EXPECT_EQ(std::strtod(text, nullptr), value) << text;
    QUILRawString::Delete(text);
  }
}

TEST(QUILRawString, BoolTextsAreExact) {
  EXPECT_TRUE(QUILRawString::ToBool("true"));
  // ToBool gives false for any spelling it does not know, here a capital T, so only IsBool can
  // tell "false" from a text that is no bool.
  EXPECT_FALSE(QUILRawString::ToBool("True"));
  EXPECT_TRUE(QUILRawString::IsBool("false"));
  EXPECT_FALSE(QUILRawString::IsBool("yes"));
  EXPECT_TRUE(QUILRawString::IsNull(nullptr));
  EXPECT_TRUE(QUILRawString::IsEmpty(""));
  EXPECT_FALSE(QUILRawString::IsEmpty("a"));
}

TEST(QUILRawString, PrefixAndSuffixTests) {
  struct Case {
    const char* a;
    const char* b;
    bool prefix;
    bool suffix;
  };
  // The first argument is the part and the second the whole. An empty part fits at both ends, and
  // a part longer than the whole fits at neither, as "abcd" against "bcd" shows.
  const Case cases[] = {
      {"", "abc", true, true},    {"ab", "abc", true, false}, {"bc", "abc", false, true},
      {"abcd", "bcd", false, false}, {"abcd", "abc", false, false}, {"abc", "abc", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(QUILRawString::IsPrefix(c.a, c.b), c.prefix);
    EXPECT_EQ(QUILRawString::IsSuffix(c.a, c.b), c.suffix);
  }
}

#if QUIL_ENGINE_BUILD
TEST(QUILRawString, LowerCaseCopyLowersOnlyCapitals) {
  // Only A to Z change; the two bytes above 127 come through as they are.
  EXPECT_EQ(Take(QUILRawString::CopyToLowerCase("AbC-12-xY\xC3\x89")), "abc-12-xy\xC3\x89");
  EXPECT_EQ(QUILRawString::CopyToLowerCase(nullptr), nullptr);
}
#endif
