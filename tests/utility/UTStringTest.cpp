// Tests of the copy-on-write string: sharing, edits, searches, affixes and number texts.
#include "utility/UTString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "utility/UTRawString.h"

namespace {

// Reads up to the first nul, so texts with a stored nul need GetLength and GetChar to be checked
// in full.
std::string Text(UTString const& s) { return s.ToCString(); }

}  // namespace

TEST(UTString, ConstructorsSetSizeLengthAndIncrement) {
  UTString empty;
  EXPECT_EQ(empty.GetSize(), 32);
  EXPECT_EQ(empty.GetLength(), 0);
  EXPECT_EQ(empty.GetSizeIncrement(), 32);
  EXPECT_TRUE(empty.IsEmpty());

  UTString sized(100ULL);
  EXPECT_EQ(sized.GetSize(), 100);
  UTString stepped(10ULL, 5ULL);
  EXPECT_EQ(stepped.GetSize(), 10);
  EXPECT_EQ(stepped.GetSizeIncrement(), 5);

  // Forty characters and the terminating nul need 41 bytes, more than the default 32, so the
  // buffer gets exactly that size. A shorter text keeps the default size.
  std::string longText(40, 'x');
  UTString fromLong(longText.c_str());
  EXPECT_EQ(fromLong.GetSize(), 41);
  EXPECT_EQ(fromLong.GetLength(), 40);
  UTString fromShort("abc");
  EXPECT_EQ(fromShort.GetSize(), 32);
  EXPECT_EQ(Text(fromShort), "abc");
}

TEST(UTString, ZeroSizeStillHoldsTheTerminatingNul) {
  UTString s(0ULL);
  // A requested size of 0 is raised, because even an empty text needs a byte for its terminating
  // nul.
  EXPECT_GE(s.GetSize(), 1);
  EXPECT_STREQ(s.ToCString(), "");
  s.Append("hello");
  EXPECT_EQ(Text(s), "hello");
  // The length stays below the size, which leaves room for the terminating nul.
  EXPECT_LT(s.GetLength(), s.GetSize());
}

TEST(UTString, NulCharacterCountsInTheLength) {
  // A char argument makes a text of one character, even when it is nul. The length therefore
  // cannot be derived with strlen.
  UTString nul('\0');
  EXPECT_EQ(nul.GetLength(), 1);
  EXPECT_STREQ(nul.ToCString(), "");
  UTString a("a");
  a.Append('\0');
  EXPECT_EQ(a.GetLength(), 2);
  EXPECT_STREQ(a.ToCString(), "a");
}

TEST(UTString, GrowthKeepsCharactersBehindAStoredNul) {
  // Four bytes and steps of four force repeated growth: 43 characters and the nul need 44 bytes.
  // Growth must copy by the stored length, since copying up to the first nul would lose the "b" at
  // position 2.
  UTString s(4ULL, 4ULL);
  s.Append('a');
  s.Append('\0');
  s.Append('b');
  for (int i = 0; i < 40; ++i) {
    s.Append('c');  // several growth steps
  }
  EXPECT_EQ(s.GetLength(), 43);
  EXPECT_EQ(s.GetChar(2), 'b');
  EXPECT_EQ(s.GetChar(42), 'c');
  // The C string view still ends at the stored nul, although 43 characters are held.
  EXPECT_STREQ(s.ToCString(), "a");
}

TEST(UTString, CopySharesUntilEitherChanges) {
  struct Case {
    char const* name;
    // The lambdas capture nothing, so they convert to plain function pointers.
    void (*change)(UTString&);
    char const* changed;
  };
  Case const cases[] = {
      {"append", [](UTString& s) { s.Append("!"); }, "hello!"},
      {"append char", [](UTString& s) { s.Append('!'); }, "hello!"},
      {"insert", [](UTString& s) { s.Insert(0, "> "); }, "> hello"},
      {"remove", [](UTString& s) { s.Remove(0); }, "ello"},
      {"remove char", [](UTString& s) { s.Remove('l'); }, "heo"},
      {"replace char", [](UTString& s) { s.Replace('l', 'L'); }, "heLLo"},
      {"replace string", [](UTString& s) { s.Replace(UTString("ll"), UTString("y")); }, "heyo"},
      {"pop", [](UTString& s) { s.PopChar(); }, "hell"},
      {"clear", [](UTString& s) { s.Clear(); }, ""},
      {"remove safe", [](UTString& s) { s.RemoveSafe(1, 3); }, "ho"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    UTString source("hello");
    UTString copy(source);
    // Both sides are char pointers, so this compares addresses, not texts.
    EXPECT_EQ(copy.ToCString(), source.ToCString());  // one shared buffer
    c.change(copy);
    EXPECT_EQ(Text(source), "hello");
    EXPECT_EQ(Text(copy), c.changed);

    // The second half reverses the roles: the original is changed while an assigned string shares
    // its buffer, so separation must not depend on which sharer is edited.
    UTString assigned;
    assigned = source;
    c.change(source);
    EXPECT_EQ(Text(assigned), "hello");
  }
}

TEST(UTString, ReleasingEitherSharerLeavesTheOtherIntact) {
  UTString* first = new UTString("shared text");
  // Copy and Free work on untyped pointers, hence the cast. After the next assignment three
  // strings share one buffer, which must live until the last of them is gone.
  UTString* second = static_cast<UTString*>(UTString::Copy(first));
  UTString third;
  third = *second;
  UTString::Free(first);
  EXPECT_EQ(Text(*second), "shared text");
  UTString::Free(second);
  EXPECT_EQ(Text(third), "shared text");
  // By now this string is the last holder of the buffer, so an assignment that released the old
  // buffer before taking the new one would destroy its own text.
  third = third;  // self-assignment keeps the text
  EXPECT_EQ(Text(third), "shared text");
  UTString::Free(nullptr);
  EXPECT_EQ(UTString::Copy(nullptr), nullptr);
}

// Objects without a text share one empty string: no change made through a copy may reach it.
TEST(UTString, CopiesOfTheSharedEmptyStringChangeAlone) {
  UTString appended(UTString::Empty());
  UTString inserted(UTString::Empty());
  UTString assigned;
  assigned = UTString::Empty();
  // The copies start on the very buffer of the shared empty string, so a missing separation in the
  // edits below would show up in Empty itself.
  EXPECT_EQ(appended.ToCString(), UTString::Empty().ToCString());
  appended.Append("name");
  inserted.Insert(0, "x");
  assigned.Append('y');
  EXPECT_EQ(Text(appended), "name");
  EXPECT_EQ(Text(inserted), "x");
  EXPECT_EQ(Text(assigned), "y");
  EXPECT_TRUE(UTString::Empty().IsEmpty());
  EXPECT_EQ(&UTString::Empty(), &UTString::Empty());
}

// Default strings share one empty body: each change, the size settings included, first gives
// the changed string a copy of its own, so the others stay empty with the default size and step.
TEST(UTString, DefaultStringsShareOneEmptyBodyUntilChanged) {
  // All five start on the same body. Four are then altered in different ways, and the fifth shows
  // whether any change leaked through.
  UTString appended, extracted, stepped, extended, untouched;
  EXPECT_EQ(appended.ToCString(), untouched.ToCString());
  appended.Append("abc");
  extracted = UTString("xyz").Extract(1, 2);
  // A single character is extracted separately from the longer range above, so both lengths are
  // checked against the shared body.
  UTString single = UTString("xyz").Extract(2, 1);
  stepped.SetSizeIncrement(7);
  // These 35 characters and the nul need 36 bytes, and 32 plus one step of 7 gives the 39 expected
  // below.
  stepped.Append("12345678901234567890123456789012345");
  extended.Extend(100);
  EXPECT_EQ(Text(appended), "abc");
  EXPECT_EQ(Text(extracted), "yz");
  EXPECT_EQ(Text(single), "z");
  EXPECT_EQ(stepped.GetSizeIncrement(), 7);
  EXPECT_EQ(stepped.GetSize(), 39);
  // Three steps of 32 on top of 32 make 128, the first size that holds the requested 100.
  EXPECT_EQ(extended.GetSize(), 128);
  EXPECT_TRUE(extended.IsEmpty());
  // A default string created after all the changes would reveal a damaged shared body in its size,
  // step or text.
  UTString later;
  const UTString* empties[] = {&untouched, &later, &UTString::Empty()};
  for (const UTString* s : empties) {
    EXPECT_TRUE(s->IsEmpty());
    EXPECT_EQ(s->GetSize(), 32);
    EXPECT_EQ(s->GetSizeIncrement(), 32);
    EXPECT_EQ(s->ToCString(), later.ToCString());
  }
  EXPECT_NE(appended.ToCString(), later.ToCString());
}

TEST(UTString, GrowthAddsWholeIncrements) {
  UTString s(4ULL, 10ULL);
  s.Append("abcdef");  // needs 7 bytes
  // One step of 10 on top of 4 covers the 7 bytes needed. Extending to 30 then takes two more
  // steps, from 14 to 34.
  EXPECT_EQ(s.GetSize(), 14);
  s.Extend(30);
  EXPECT_EQ(s.GetSize(), 34);
  EXPECT_EQ(Text(s), "abcdef");
}

// The growth settings belong to the shared body: they change no text, so nothing is copied.
TEST(UTString, SizeSettingsActOnTheSharedBody) {
  UTString source("abc");
  UTString copy(source);
  copy.SetSizeIncrement(64);
  // Extending to 40 adds one step of the new increment, 32 + 64 = 96, and the source sees it
  // because the body is still shared.
  copy.Extend(40);
  EXPECT_EQ(source.GetSizeIncrement(), 64);
  EXPECT_EQ(source.GetSize(), 96);
  EXPECT_EQ(copy.ToCString(), source.ToCString());
  // Changing the text is what ends the sharing.
  copy.Append('d');
  EXPECT_STREQ(source.ToCString(), "abc");
  EXPECT_EQ(copy.GetSize(), 96);  // the private copy keeps size and increment
  EXPECT_EQ(copy.GetSizeIncrement(), 64);
}

TEST(UTString, NonPositiveIncrementStillGrows) {
  // Adding a step of zero or less would never reach the needed size, so growth must not rely on
  // the step alone. The getter still reports the value that was set.
  for (int increment : {0, -1, -32}) {
    SCOPED_TRACE(increment);
    UTString s(2ULL);
    s.SetSizeIncrement(increment);
    EXPECT_EQ(s.GetSizeIncrement(), increment);
    std::string expected;
    for (int i = 0; i < 100; ++i) {
      s.Append('x');
      expected += 'x';
    }
    s.Append("and a longer tail of text");
    expected += "and a longer tail of text";
    EXPECT_EQ(Text(s), expected);
    EXPECT_LT(s.GetLength(), s.GetSize());
  }
  // The constructor accepts a zero step too, and an insertion has to grow the buffer just as an
  // append does.
  UTString zeroStep(1ULL, 0ULL);
  zeroStep.Insert(0, "abc");
  EXPECT_EQ(Text(zeroStep), "abc");
}

TEST(UTString, AppendingOwnTextUsesTheTextBeforeTheCall) {
  UTString s("abcdefghijklmnopqrstuvwxyz012345");  // full buffer: the append must grow
  // The argument is the string itself, so its characters must still be readable once the buffer
  // has been replaced by a larger one.
  s.Append(s);
  EXPECT_EQ(Text(s), "abcdefghijklmnopqrstuvwxyz012345abcdefghijklmnopqrstuvwxyz012345");
  UTString t("0123456789012345678901234567890");
  // Here the source is a pointer into the middle of the string's own full buffer: 31 characters,
  // of which the last 11 are appended.
  t.Append(t.ToCString() + 20);
  EXPECT_EQ(Text(t), "0123456789012345678901234567890" "01234567890");
  UTString u("abc");
  // The text is inserted into itself: "a", then the whole former "abc", then "bc". Moving the tail
  // first would overwrite part of the source unless it is taken beforehand.
  u.Insert(1, u);
  EXPECT_EQ(Text(u), "aabcbc");
  UTString v("xyz");
  // A position equal to the length is valid for an insertion and appends.
  v.Insert(3, v.ToCString());
  EXPECT_EQ(Text(v), "xyzxyz");
}

TEST(UTString, InsertAndRemoveIgnoreInvalidPositions) {
  UTString s("abc");
  // Insertions accept positions from 0 to the length, here 3, and removals only those below the
  // length. Calls outside these ranges, or with a null text, leave the string as it was.
  s.Insert(-1, 'x');
  s.Insert(4, 'x');
  s.Insert(4, "xy");
  // The cast selects the C string overload, since a bare nullptr names no pointer type.
  s.Insert(1, static_cast<char const*>(nullptr));
  s.Remove(-1);
  s.Remove(3);
  EXPECT_EQ(Text(s), "abc");
  s.Insert(3, 'd');
  s.Insert(0, "<");
  // Position 2 of "<abcd" lies behind the "a", which gives "<a--bcd".
  s.Insert(2, UTString("--"));
  EXPECT_EQ(Text(s), "<a--bcd");
  s.Remove(1);
  EXPECT_EQ(Text(s), "<--bcd");
  // A char argument removes every occurrence of that character, while the int argument above
  // removes the one character at that position.
  s.Remove('-');
  EXPECT_EQ(Text(s), "<bcd");
  EXPECT_EQ(s.GetLength(), 4);
}

TEST(UTString, RemoveNulDropsEmbeddedNuls) {
  UTString s("a");
  s.Append('\0');
  s.Append('b');
  EXPECT_EQ(s.GetLength(), 3);
  // The argument has to be a char: an int 0 would mean the first position and remove the "a". The
  // stored nul goes, while the terminating one, which the length does not count, stays.
  s.Remove('\0');
  EXPECT_EQ(s.GetLength(), 2);
  EXPECT_EQ(Text(s), "ab");
}

TEST(UTString, PopCharTakesTheLastCharacter) {
  UTString s("ab");
  EXPECT_EQ(s.PopChar(), 'b');
  EXPECT_EQ(s.PopChar(), 'a');
  // An empty string yields nul and stays empty. A stored nul would be returned the same way, so a
  // caller who needs to tell the two apart must check the length first.
  EXPECT_EQ(s.PopChar(), '\0');
  EXPECT_TRUE(s.IsEmpty());
}

TEST(UTString, RemoveSafeCases) {
  struct Case {
    char const* name;
    int start;
    int n;
    char const* left;
  };
  // The range is clipped to the text. Start -2 with count 4 covers positions -2 to 1, so only "ab"
  // goes and "cdef" is left. Start -5 with count 3 ends before position 0 and removes nothing, as
  // do counts of zero or less.
  Case const cases[] = {
      {"cut at start", 2, 10, "ab"},      {"middle", 1, 2, "adef"},
      {"zero count", 1, 0, "abcdef"},     {"negative count", 1, -3, "abcdef"},
      {"single", 0, 1, "bcdef"},          {"single outside", 9, 1, "abcdef"},
      {"to the end", 4, 2, "abcd"},       {"start beyond end", 9, 3, "abcdef"},
      {"start before 0", -2, 4, "cdef"},  {"wholly before 0", -5, 3, "abcdef"},
      {"whole", 0, 6, ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    UTString s("abcdef");
    s.RemoveSafe(c.start, c.n);
    EXPECT_EQ(Text(s), c.left);
    // The stored length is checked besides the text, since a removal that only wrote a nul earlier
    // would look right as a C string.
    EXPECT_EQ(s.GetLength(), static_cast<int>(std::string(c.left).size()));
  }
  UTString s("abcdef");
  // The taken part is returned as a string of its own while the source closes the gap.
  UTString taken = s.ExtractAndRemove(1, 3);
  EXPECT_EQ(Text(taken), "bcd");
  EXPECT_EQ(Text(s), "aef");
}

TEST(UTString, ExtractCases) {
  struct Case {
    char const* name;
    int start;
    int n;
    char const* text;
    int length;
  };
  // The length follows the requested count and not the visible text. Extract(4, 3) gives "e", "f"
  // and a nul, so the text reads "ef" with length 3. Extract(-1, 3) begins with a nul and reads as
  // empty, yet has length 3. A count above the whole length, or a start exactly at the end, gives
  // an empty string of length 0.
  Case const cases[] = {
      {"inside", 1, 3, "bcd", 3},       {"past the end", 4, 3, "ef", 3},
      {"longer than text", 2, 7, "", 0}, {"single outside", 9, 1, "", 1},
      {"zero", 0, 0, "", 0},             {"before start", -1, 3, "", 3},
      {"whole", 0, 6, "abcdef", 6},      {"start at end", 6, 2, "", 0},
  };
  UTString s("abcdef");
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    UTString part = s.Extract(c.start, c.n);
    EXPECT_EQ(Text(part), c.text);
    EXPECT_EQ(part.GetLength(), c.length);
  }
}

TEST(UTString, SearchesAndCharPositions) {
  // The backward search has to include position 0, where the only occurrence starts.
  EXPECT_EQ(UTString("baaa").SearchLastOccurrence(UTString("baa")), 0);
  // At position 0 "aa" fits before the mismatch, and the real occurrence begins at 1, inside that
  // partial match. The search must not skip the characters it has already compared.
  EXPECT_EQ(UTString("aaab").SearchFirstOccurrence(UTString("aab")), 1);
  EXPECT_EQ(UTString("abcabc").SearchFirstOccurrence(UTString("bc")), 1);
  EXPECT_EQ(UTString("abcabc").SearchLastOccurrence(UTString("bc")), 4);
  // An empty search text counts as not found in both directions, and Replace likewise finds
  // nothing to replace for it.
  EXPECT_EQ(UTString("abc").SearchFirstOccurrence(UTString("")), -1);
  EXPECT_EQ(UTString("abc").SearchLastOccurrence(UTString("")), -1);
  EXPECT_EQ(UTString("ab").SearchFirstOccurrence(UTString("abc")), -1);
  EXPECT_EQ(UTString("abc").SearchFirstOccurrence(UTString("x")), -1);
  EXPECT_TRUE(UTString("abc").Contains(UTString("bc")));
  EXPECT_FALSE(UTString("abc").Contains(UTString("cb")));

  EXPECT_EQ(UTString("abc").GetLastCharPosition('a'), 0);
  EXPECT_EQ(UTString("bcda").GetLastCharPosition('a'), 3);
  EXPECT_EQ(UTString("").GetLastCharPosition('a'), -1);
  EXPECT_EQ(UTString("banana").GetFirstCharPosition('n'), 2);
  // Occurrences are counted from 1. The "a"s of "banana" stand at 1, 3 and 5, so the second is at
  // 3, while the numbers 0 and 4 name none and give -1.
  EXPECT_EQ(UTString("banana").GetNthCharPosition('a', 2), 3);
  EXPECT_EQ(UTString("banana").GetNthCharPosition('a', 0), -1);
  EXPECT_EQ(UTString("banana").GetNthCharPosition('a', 4), -1);
  EXPECT_EQ(UTString("").GetNthCharPosition('a', 1), -1);
  EXPECT_TRUE(UTString("banana").Contains('b'));
  EXPECT_FALSE(UTString("banana").Contains('z'));
  EXPECT_EQ(UTString("abc").GetChar(1), 'b');
  // Reading at the length or before the start gives nul, the same value as a stored nul.
  EXPECT_EQ(UTString("abc").GetChar(3), '\0');
  EXPECT_EQ(UTString("abc").GetChar(-1), '\0');
}

TEST(UTString, ReplaceStringCases) {
  UTString s("banana");
  // Inserted text is not searched again; otherwise replacing "a" by "aa" would never end. The
  // result is the number of replacements.
  EXPECT_EQ(s.Replace(UTString("a"), UTString("aa")), 3);
  EXPECT_EQ(Text(s), "baanaanaa");
  UTString same("banana");
  // Replacing a text by itself changes nothing and reports 0, although "an" occurs twice.
  EXPECT_EQ(same.Replace(UTString("an"), UTString("an")), 0);
  EXPECT_EQ(Text(same), "banana");
  UTString overlap("aaaa");
  // The search resumes behind each match, so "aaaa" holds two separate "aa" and not three
  // overlapping ones.
  EXPECT_EQ(overlap.Replace(UTString("aa"), UTString("b")), 2);
  EXPECT_EQ(Text(overlap), "bb");
  UTString emptyFrom("abc");
  EXPECT_EQ(emptyFrom.Replace(UTString(""), UTString("x")), 0);
  EXPECT_EQ(Text(emptyFrom), "abc");
  UTString erase("a-b-c");
  EXPECT_EQ(erase.Replace(UTString("-"), UTString("")), 2);
  EXPECT_EQ(Text(erase), "abc");
  UTString chars("a.b.c");
  EXPECT_EQ(chars.Replace('.', '/'), 2);
  EXPECT_EQ(Text(chars), "a/b/c");
  // Only the text is replaced: the string keeps its own growth step.
  UTString stepped(40, 3);
  stepped.Append("x-y");
  EXPECT_EQ(stepped.Replace(UTString("-"), UTString("+")), 1);
  EXPECT_EQ(Text(stepped), "x+y");
  EXPECT_EQ(stepped.GetSizeIncrement(), 3);
}

TEST(UTString, ComparisonsFollowStrcmp) {
  EXPECT_LT(UTString("abc").Compare(UTString("abd")), 0);
  EXPECT_LT(UTString("ab").Compare(UTString("abc")), 0);
  // The byte 0xE9 is 233 as unsigned and sorts after "z", 122. As a signed char it would be
  // negative and sort first.
  EXPECT_GT(UTString("\xe9").Compare(UTString("z")), 0);  // bytes compare unsigned
  EXPECT_EQ(UTString("abc").CompareLexicographical(UTString("abc")), 0);
  EXPECT_TRUE(UTString("x") == UTString("x"));
  EXPECT_TRUE(UTString("x") != UTString("y"));

  UTString a("a");
  UTString b("b");
  // Null sorts last here, the reverse of UTRawString::Compare, so the two callbacks are not
  // interchangeable on lists that contain nulls.
  EXPECT_EQ(UTString::Compare(nullptr, &a), 1);
  EXPECT_EQ(UTString::Compare(&a, nullptr), -1);
  EXPECT_EQ(UTString::Compare(nullptr, nullptr), 0);
  EXPECT_LT(UTString::Compare(&a, &b), 0);
  EXPECT_GT(UTString::CompareLexicographical(&b, &a), 0);
}

TEST(UTString, AffixTests) {
  struct Case {
    char const* name;
    char const* self;
    char const* other;
    bool isPrefix;
    bool starts;
    bool ends;
    bool isPostfix;
  };
  // The tests come in pairs of opposite direction. IsPrefix and IsPostfix ask whether this string
  // begins or ends the other one, Starts and Ends whether the other one begins or ends this
  // string. "ab" is a prefix of "abc", while "abcd" starts with "abc". An empty text fits at
  // either end of any text here, and equal texts satisfy all four.
  Case const cases[] = {
      {"longer self", "abcd", "abc", false, true, false, false},
      {"shorter self", "ab", "abc", true, false, false, false},
      {"empty other", "abc", "", false, true, true, false},
      {"empty self", "", "abc", true, false, false, true},
      {"equal", "abc", "abc", true, true, true, true},
      {"suffix", "bc", "abc", false, false, false, true},
      {"ends with", "abc", "bc", false, false, true, false},
      {"one character", "a", "a", true, true, true, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    UTString self(c.self);
    UTString other(c.other);
    EXPECT_EQ(self.IsPrefix(other), c.isPrefix);
    EXPECT_EQ(self.Starts(other), c.starts);
    EXPECT_EQ(self.Ends(other), c.ends);
    EXPECT_EQ(self.IsPostfix(other), c.isPostfix);
  }
}

TEST(UTString, RealNumbersHaveOneTextForm) {
  struct Case {
    char const* name;
    double value;
    char const* text;
  };
  double const inf = std::numeric_limits<double>::infinity();
  // Six significant digits are kept, and ".0" is added when the result has neither a point nor an
  // exponent. So 100000 becomes "100000.0", but a million already turns into "1e+06" and stays as
  // it is. Infinity has no point either and becomes "inf.0".
  Case const cases[] = {
      {"integral", 3.0, "3.0"},
      {"fraction", 0.5, "0.5"},
      {"minus zero", -0.0, "-0.0"},
      {"hundred thousand", 100000.0, "100000.0"},
      {"million", 1e6, "1e+06"},
      {"rounded", 123456789.0, "1.23457e+08"},
      {"small", 0.00001, "1e-05"},
      {"three-digit exponent", 1e100, "1e+100"},
      {"tiny", 2.5e-300, "2.5e-300"},
      {"negative", -42.0, "-42.0"},
      {"six digits", 3.14159265, "3.14159"},
      {"two-digit exponent", 1.5e-12, "1.5e-12"},
      {"infinity", inf, "inf.0"},
      {"minus infinity", -inf, "-inf.0"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag starts as false and must still be false afterwards, even for the longest of these
    // texts.
    bool cut = false;
    EXPECT_EQ(Text(UTString::ToString(c.value, &cut)), c.text);
    EXPECT_FALSE(cut);
    // The raw helper has to produce the same text, and it accepts a null flag pointer. Its result
    // belongs to the caller.
    char* raw = UTRawString::ToString(c.value, nullptr);
    EXPECT_STREQ(raw, c.text);
    UTRawString::Free(raw);
  }
  // The sign printed for a NaN depends on the platform, so both forms are accepted.
  std::string nan = Text(UTString::ToString(std::nan("")));
  EXPECT_TRUE(nan == "nan.0" || nan == "-nan.0") << nan;
}

TEST(UTString, RoundTripTextsKeepEveryDigitNeeded) {
  struct Case {
    char const* name;
    double value;
    char const* text;
  };
  double const inf = std::numeric_limits<double>::infinity();
  // Digits are added only when six do not read back as the same value. One third needs sixteen,
  // while the smallest subnormal is already recovered from "4.94066e-324". A nine-digit integral
  // value is written out in full and given ".0", unlike the rounded six-digit form.
  Case const cases[] = {
      {"four decimals", 0.0001, "0.0001"},
      {"micro", 1e-06, "1e-06"},
      {"two and a half", 2.5, "2.5"},
      {"eight digits", 1.2345678e-5, "1.2345678e-05"},
      {"third", 1.0 / 3.0, "0.3333333333333333"},
      {"per year", 1.0 / 8760.0, "0.00011415525114155251"},
      {"three-digit exponent", 1e300, "1e+300"},
      {"smallest subnormal", 5e-324, "4.94066e-324"},
      {"minus zero", -0.0, "-0.0"},
      {"nine-digit integral", 123456789.0, "123456789.0"},
      {"largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {"infinity", inf, "inf.0"},
      {"minus infinity", -inf, "-inf.0"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = Text(UTString::ToRoundTripString(c.value));
    EXPECT_EQ(text, c.text);
    // strtod reads "inf" and stops at the ".0" behind it, so the infinities come back as well.
    double back = std::strtod(text.c_str(), nullptr);
    EXPECT_EQ(back, c.value);
    // Minus zero equals zero in a comparison, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
  }
  std::string nan = Text(UTString::ToRoundTripString(std::nan("")));
  // A NaN is unequal even to itself, so the texts are compared instead of the values read back.
  EXPECT_EQ(nan, Text(UTString::ToString(std::nan(""))));
}

// Every value that six significant digits hold exactly prints as the six-digit form does, so
// files written before keep their bytes.
TEST(UTString, RoundTripTextsOfShortValuesAreTheSixDigitTexts) {
  double const values[] = {0.0,   1.0,    -42.0,  0.5,     100000.0, 1e6,  0.00001, 1e100,
                           2.5e-300, 1.5e-12, 3.14159, 0.001, 1e-07,   0.01, 1e-06,   123456.0};
  for (double value : values) {
    SCOPED_TRACE(value);
    // The expected text comes from ToString itself, which ties the two formats together for these
    // values.
    EXPECT_EQ(Text(UTString::ToRoundTripString(value)), Text(UTString::ToString(value)));
  }
}

TEST(UTString, IntegerTexts) {
  EXPECT_EQ(Text(UTString::ToString(true)), "true");
  EXPECT_EQ(Text(UTString::ToString(false)), "false");
  EXPECT_EQ(Text(UTString::ToString(-17)), "-17");
  EXPECT_EQ(Text(UTString::ToString(4294967295u)), "4294967295");
  // This variant writes the 32 bits as a signed number, so the largest unsigned value appears as
  // "-1", unlike ToString just above.
  EXPECT_EQ(Text(UTString::ToString_UInt(4294967295u)), "-1");
  EXPECT_EQ(Text(UTString::ToString_LInt(-1234567890123L)), "-1234567890123");
  EXPECT_EQ(Text(UTString::ToString_LUInt(18446744073709551615UL)), "18446744073709551615");
  // The smallest value is computed because 9223372036854775808 does not fit a long long literal
  // before the minus sign is applied.
  EXPECT_EQ(Text(UTString::ToString_Int64(-9223372036854775807LL - 1)), "-9223372036854775808");
  EXPECT_EQ(Text(UTString::ToString_UInt64(18446744073709551615ULL)), "18446744073709551615");
  // Pointer-sized integers are written in hexadecimal without a prefix. For -1 the sixteen "f"s
  // are the complete 64-bit pattern.
  EXPECT_EQ(Text(UTString::ToString_intptr_t(255)), "ff");
  EXPECT_EQ(Text(UTString::ToString_intptr_t(-1)), "ffffffffffffffff");
  // The text of a null pointer varies between C libraries, so only its presence is checked.
  EXPECT_FALSE(UTString::ToString(static_cast<void*>(nullptr)).IsEmpty());
}

TEST(UTString, TextToNumberAndPredicates) {
  struct Case {
    char const* text;
    bool isInt;
    bool isDouble;
    bool isBool;
  };
  // A text counts as a number only in the form that ToString would write. "007" would come back as
  // "7" and "0.50" as "0.5", so both are refused. "3" is an int but not a double, because the
  // double is written "3.0", and "1.5e10" lacks the plus sign of the exponent.
  Case const cases[] = {
      {"7", true, false, false},      {"-1", true, false, false},
      {"007", false, false, false},   {"+7", false, false, false},
      {" 7", false, false, false},    {"7 ", false, false, false},
      {"-0", false, false, false},    {"", false, false, false},
      {"3.0", false, true, false},    {"0.5", false, true, false},
      {"1e+10", false, true, false},  {"1e-05", false, true, false},
      {"3", true, false, false},      {"0.50", false, false, false},
      {"1.5e10", false, false, false}, {"true", false, false, true},
      {"false", false, false, true},  {"TRUE", false, false, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    UTString s(c.text);
    EXPECT_EQ(s.IsInt(), c.isInt);
    EXPECT_EQ(s.IsDouble(), c.isDouble);
    EXPECT_EQ(s.IsBool(), c.isBool);
  }
  EXPECT_TRUE(UTString("true").ToBool());
  EXPECT_FALSE(UTString("TRUE").ToBool());
  EXPECT_FALSE(UTString("false").ToBool());
  // The conversions are more lenient than the predicates: they use the leading number, ignore what
  // follows and give 0 when there is none.
  EXPECT_EQ(UTString("42abc").ToInt(), 42);
  EXPECT_EQ(UTString("").ToInt(), 0);
  EXPECT_EQ(UTString("-9000000000").ToInt64(), -9000000000LL);
  EXPECT_EQ(UTString("x1").ToInt64(), 0);
  EXPECT_DOUBLE_EQ(UTString("2.5e3").ToDouble(), 2500.0);

  // Only the first 127 characters are read.
  std::string digits = std::string(127, '0') + "5";
  EXPECT_EQ(UTString(digits.c_str()).ToInt(), 0);
  EXPECT_FALSE(UTString(digits.c_str()).IsInt());
}

TEST(UTString, CopyCStringIsAnIndependentArray) {
  UTString s("text");
  char* copy = s.CopyCString();
  // The append alters only the string; the copied array keeps its text and must be freed by the
  // caller.
  s.Append('!');
  EXPECT_STREQ(copy, "text");
  UTRawString::Free(copy);
}

// Texts far longer than a new string's first buffer, built in several ways: every character
// stays, the size follows whole increments, and a copy taken on the way keeps its own text.
TEST(UTString, LongTextsKeepEveryCharacterAndGrowByIncrements) {
  struct Case {
    char const* name;
    UTString start;
    bool atFront;
  };
  Case cases[] = {
      {"empty, appended", UTString(), false},
      {"short text, appended", UTString("ab"), false},
      {"long text, appended", UTString("0123456789012345678901234567890123456789"), false},
      {"short text, inserted at the front", UTString("ab"), true},
      {"sized, appended", UTString(3ULL, 7ULL), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Work starts on a copy that shares the table entry's buffer, so the first change has to
    // separate the two.
    UTString s = c.start;
    std::string expected = c.start.ToCString();
    // The expected size is tracked beside the string. For example, 3 bytes with a step of 7 become
    // 10 when the third character and its nul need 4.
    int size = s.GetSize();
    int increment = s.GetSizeIncrement();
    UTString halfway;
    std::string expectedHalfway;
    for (int i = 0; i < 3000; ++i) {
      char letter = static_cast<char>('a' + i % 26);
      if (c.atFront) {
        s.Insert(0, letter);
        expected.insert(expected.begin(), letter);
      } else {
        s.Append(letter);
        expected.push_back(letter);
      }
      while (size < static_cast<int>(expected.size()) + 1) size += increment;
      // From here on the snapshot shares the buffer, so the next edit must leave its 1501 added
      // characters untouched.
      if (i == 1500) {
        halfway = s;
        expectedHalfway = expected;
      }
    }
    EXPECT_EQ(Text(s), expected);
    EXPECT_EQ(s.GetLength(), static_cast<int>(expected.size()));
    EXPECT_EQ(s.GetSize(), size);
    EXPECT_EQ(Text(halfway), expectedHalfway);
    // The table entry was never edited itself, so its text and its stored length must still agree.
    EXPECT_EQ(Text(c.start).size(), static_cast<std::size_t>(c.start.GetLength()));
    s.Clear();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetChar(0), '\0');
    // A cleared string must be usable again, without remains of the long text and without touching
    // the snapshot.
    s.Append("again");
    EXPECT_EQ(Text(s), "again");
    EXPECT_EQ(Text(halfway), expectedHalfway);
  }
}
