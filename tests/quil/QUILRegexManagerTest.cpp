// Tests of the regular expressions: matching, extraction, split and substitution, character
// classes, back references, and the rules that keep empty matches from looping.
#include "quil/src/Regex/QUILRegexManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILRawStringList.h"
#include "quil/src/Regex/QUILRegex.h"

namespace {

// Runs one operation on a private, writable copy of the text.
struct Text {
  // The range from begin to end leaves out the terminator, so it is added by hand for functions
  // that read the characters as a C string.
  explicit Text(const std::string& s) : chars(s.begin(), s.end()) { chars.push_back('\0'); }
  char* get() { return chars.data(); }
  std::vector<char> chars;
};

// Gives the zero-based position of the first match, or -1 when there is none.
int Match(const char* pattern, const std::string& text) {
  Text t(text);
  return QUILRawString::MatchPattern(t.get(), pattern);
}

std::string Owned(char* text) {
  // Null is an ordinary result here, for instance of an extraction without a match, and returns
  // before Delete because an engine build throws on the release of null.
  if (!text) return "<null>";
  std::string s = text;
  QUILRawString::Delete(text);
  return s;
}

std::vector<std::string> Split(const char* pattern, const std::string& text) {
  Text t(text);
  QUILRawStringList* pieces = QUILRawString::SplitWithPattern(t.get(), pattern);
  std::vector<std::string> result;
  // The list counts its strings from 1. Each one is copied into the result before the list is
  // deleted.
  for (int n = 1; n <= pieces->GetNumberOfItems(); ++n) result.push_back(pieces->GetNthString(n));
  delete pieces;
  return result;
}

}  // namespace

TEST(QUILRegexManager, MatchFindsTheFirstMatchInPatternOrder) {
  // For "(a|ab)c" on "abc" the group first takes a, fails to find c, and is tried again with ab,
  // so the match is at 0. Under a star the operand keeps its first way: "(a|ab)*c" takes a, fails
  // at 0 and at 1, and matches only the c at 2.
  struct Case {
    const char* name;
    const char* pattern;
    const char* text;
    int position;
  } cases[] = {
      {"empty text never matches", "a*", "", -1},
      {"star matches nothing at 0", "a*", "b", 0},
      {"group alternatives retried", "(a|ab)c", "abc", 0},
      {"repeated operand keeps its first way", "(a|ab)*c", "abc", 2},
      {"plus needs one more", "a+a", "aa", 0},
      {"plus cannot give its last", "a+a", "a", -1},
      {"optional gives back", "a?a", "a", 0},
      {"dollar at the end", "x$", "ax", 1},
      {"dollar inside a group fails", "(x$)", "x", -1},
      {"caret only at 0", "^a", "ba", -1},
      {"back references", "(a)(b)\\2\\1", "abba", 0},
      {"lone back reference on a new manager", "\\1", "abc", -1},
      {"escaped plus", "a\\+", "xa+", 1},
      {"backslash made optional", "a\\?", "a", 0},
      {"backslash made optional, present", "^a\\?$", "a\\", 0},
      {"dot", "a.c", "xxabc", 2},
      {"escaped tab", "\\t", "a\tb", 1},
      {"class range", "[0-9]+", "ab12", 2},
      {"negated class", "[^a-z]", "abC", 2},
      {"alternation of sequences", "cat|dog", "hotdog", 3},
  };
  // The question mark has no escape: in a\? it makes the backslash optional, so both "a" and "a\"
  // match, whereas \+ means a literal plus. An empty text gives -1 even for a*, which matches
  // nothing at 0 in "b".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Match(c.pattern, c.text), c.position);
  }
}

TEST(QUILRegexManager, ExtractGivesTheMatchedText) {
  // Alternatives are taken in the order written, not by length, so a|ab on "ab" extracts "a". An
  // empty match gives an empty text, while no match gives null.
  struct Case {
    const char* pattern;
    const char* text;
    const char* extracted;
  } cases[] = {
      {"a|ab", "ab", "a"},
      {"a*", "aaa", "aaa"},
      {"a*", "b", ""},
      {"[0-9]+\\.[0-9]*", "pi=3.14!", "3.14"},
      {"x", "abc", "<null>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    Text t(c.text);
    EXPECT_EQ(Owned(QUILRawString::ExtractPattern(t.get(), c.pattern)), c.extracted);
  }
}

TEST(QUILRegexManager, MatchRecordsReferenceZeroAndLeavesTheTextUnchanged) {
  QUILRegexManager manager("b+");
  Text t("abbc");
  EXPECT_EQ(manager.MatchPattern(t.get()), 1);
  // Reference 0 is the whole match and is set by MatchPattern. The pattern has no group, so 1 is
  // null, and numbers outside the range are answered with null as well.
  EXPECT_STREQ(manager.GetBackReference(0), "bb");
  EXPECT_STREQ(t.get(), "abbc");
  EXPECT_EQ(manager.GetBackReference(1), nullptr);
  EXPECT_EQ(manager.GetBackReference(-1), nullptr);
  EXPECT_EQ(manager.GetBackReference(1000), nullptr);
}

TEST(QUILRegexManager, CharacterClassesFollowTheirBracketText) {
  // A closing bracket right after the opening one, or after ^, is a member. A hyphen makes a range
  // only between ascending ends: "[a-cx]" holds a, b, c and x, but "[z-a]" holds just z, hyphen
  // and a. The escape \t stands for the tab, so neither the backslash nor t belongs to the class.
  struct Case {
    const char* pattern;
    const char* accepted;
    const char* rejected;
  } cases[] = {
      {"[^]]", "ax-", "]"},
      {"[]a]", "]a", "b-"},
      {"[a-]", "a-", "b"},
      {"[a-cx]", "abcx", "-d"},
      {"[\\t]", "\t", "\\t"},
      {"[\\n\\r]", "\n\r", "nr\\"},
      {"[]", "]", "a["},
      {"[a-Z]", "a-Z", "b"},
      {"[z-a]", "z-a", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    QUILRegexManager manager(c.pattern);
    // The tree exists only after a successful compilation, which returns 0; the assertion keeps
    // the lines below from using a null node.
    ASSERT_EQ(manager.CompilePattern(), 0);
    QUILRegex* node = manager.GetTopRegex();
    ASSERT_EQ(node->GetType(), QUILRegex::CHARCLASS);
    for (const char* p = c.accepted; *p; ++p) EXPECT_EQ(node->IsCharacterInClass(*p), 1) << *p;
    for (const char* p = c.rejected; *p; ++p) EXPECT_EQ(node->IsCharacterInClass(*p), 0) << *p;
  }
}

TEST(QUILRegexManager, HighBytesLieBelowEveryRange) {
  QUILRegexManager manager("[a-z]");
  ASSERT_EQ(manager.CompilePattern(), 0);
  // The byte is 233 as unsigned and -23 as signed char; a to z is 97 to 122, so it lies outside
  // either way.
  EXPECT_EQ(manager.GetTopRegex()->IsCharacterInClass(static_cast<char>(0xE9)), 0);
}

TEST(QUILRegexManager, SplitCutsAtEveryMatch) {
  // A match at the start leaves an empty piece before it, but one at the end adds none: ",a,"
  // gives "" and "a". An empty text gives no pieces at all. When x* matches nothing, the search
  // moves on one character, so "abc" falls into "", "a", "b", "c".
  struct Case {
    const char* name;
    const char* pattern;
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"empty piece between adjacent matches", ",", "a,b,,c", {"a", "b", "", "c"}},
      {"match at start, none at end", ",", ",a,", {"", "a"}},
      {"no match", ",", "abc", {"abc"}},
      {"empty text", ",", "", {}},
      {"longer separators", ", *", "a,  b,c", {"a", "b", "c"}},
      {"empty matches move on", "x*", "abc", {"", "a", "b", "c"}},
      {"pattern that fails to compile", "(", "a(b", {}},
  };
  // The last row fails to compile and writes its message to stderr; the capture keeps it out of
  // the test output.
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Split(c.pattern, c.text), c.pieces);
  }
  testing::internal::GetCapturedStderr();
}

TEST(QUILRegexManager, SubstituteReplacesFirstOrEveryMatch) {
  // In a replacement, a backslash and digits insert a group's text, or nothing when that group is
  // unset. That includes \0, which does not stand for the whole match here. The digits are
  // consumed however many there are, so the overlong number leaves "<>". Before any other
  // character, or at the end, the backslash is kept.
  struct Case {
    const char* name;
    const char* pattern;
    const char* text;
    const char* replacement;
    bool global;
    const char* result;
  } cases[] = {
      {"first", "a", "aaa", "b", false, "baa"},
      {"every", "a", "aaa", "b", true, "bbb"},
      {"groups swapped", "(x)-(y)", "x-y", "\\2-\\1", true, "y-x"},
      {"unset reference gives nothing", "x", "x", "a\\5b", true, "ab"},
      {"reference zero unset", "x", "x", "[\\0]", true, "[]"},
      {"other backslash kept", "x", "x", "a\\qb", true, "a\\qb"},
      {"trailing backslash kept", "x", "x", "a\\", true, "a\\"},
      {"overlong reference number", "x", "x", "<\\12345678901234567890123456789012345678>", true,
       "<>"},
      {"every occurrence of a placeholder", "%1", "%1 and %1", "v", true, "v and v"},
      {"empty matches move on", "x*", "abc", "-", true, "-a-b-c"},
      {"empty match, first only", "x*", "abc", "-", false, "-abc"},
      {"no match leaves the text", "z", "abc", "-", true, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text t(c.text);
    // Both functions return a buffer of their own even when nothing matched, so the result can be
    // released without touching the source text.
    char* result = c.global ? QUILRawString::SubstitutePatterns(t.get(), c.pattern, c.replacement)
                            : QUILRawString::SubstitutePattern(t.get(), c.pattern, c.replacement);
    EXPECT_EQ(Owned(result), c.result);
    EXPECT_STREQ(t.get(), c.text);
  }
}

TEST(QUILRegexManager, RepetitionsOfEmptyMatchingOperandsTerminate) {
  // An operand that can match nothing could repeat for ever at one position. The rows demand an
  // end to that without losing real repetitions: "(b?)+x" on "bbx" must still take both b's.
  struct Case {
    const char* pattern;
    const char* text;
    int position;
    const char* extracted;
  } cases[] = {
      {"(a*)*", "b", 0, ""},
      {"(a*)*b", "aaab", 0, "aaab"},
      {"$*", "abc", 0, ""},
      {"(b?)+", "x", 0, ""},
      {"(b?)+x", "bbx", 0, "bbx"},
      {"(a*)+$", "aaa", 0, "aaa"},
      {"((x*)*)*c", "abc", 2, "c"},
      {"(a|b*)*c", "abbac", 0, "abbac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    QUILRegexManager manager(c.pattern);
    Text t(c.text);
    // The manager is used directly because its back reference 0 has to be read after the match.
    EXPECT_EQ(manager.MatchPattern(t.get()), c.position);
    EXPECT_STREQ(manager.GetBackReference(0), c.extracted);
  }
}

TEST(QUILRegexManager, GroupTextsStayFromTheLastAttemptThatReachedTheirEnd) {
  QUILRegexManager manager("(a+)b");
  Text t("aac aab");
  // At 0 the group takes "aa" but finds c where b is needed, and the shorter tries fail too. The
  // attempt at 4 succeeds, and its texts must replace whatever the earlier ones left.
  EXPECT_EQ(manager.MatchPattern(t.get()), 4);
  EXPECT_STREQ(manager.GetBackReference(1), "aa");
  EXPECT_STREQ(manager.GetBackReference(0), "aab");
}

TEST(QUILRegexManager, FailedPatternReportsOnceAndEveryOperationFails) {
  QUILRegexManager manager("(a");
  // The capture starts after the constructor and still receives the message, so the pattern is
  // compiled by the first operation and not on construction.
  testing::internal::CaptureStderr();
  Text t("a(a");
  EXPECT_EQ(manager.MatchPattern(t.get()), -1);
  EXPECT_EQ(manager.ExtractPattern(t.get()), nullptr);
  // A failed split gives an empty list, not null as the other text operations do, and the caller
  // still has to delete it.
  QUILRawStringList* pieces = manager.SplitWithPattern(t.get());
  EXPECT_EQ(pieces->GetNumberOfItems(), 0);
  delete pieces;
  EXPECT_EQ(manager.SubstitutePattern(t.get(), "x"), nullptr);
  EXPECT_EQ(manager.SubstitutePatterns(t.get(), "x"), nullptr);
  EXPECT_EQ(manager.CompilePattern(), 1);
  // Six calls were made on the failed pattern, yet the message appears once: the failure is
  // remembered and not reported again.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "syntax error");
}

TEST(QUILRegexManager, OperationsLeaveNothingAllocated) {
  long before = QUILMemoryManager::GetAllocationBalance();
  {
    // The enclosing block ends the manager's life before the balance is read, so what it holds for
    // its tree and references is released by then.
    QUILRegexManager manager("(a|b)+(c)\\2");
    Text t("xxabcc abcc");
    EXPECT_EQ(manager.MatchPattern(t.get()), 2);
    QUILRawString::Delete(manager.ExtractPattern(t.get()));
    QUILRawString::Delete(manager.SubstitutePatterns(t.get(), "<\\1\\2>"));
    delete manager.SplitWithPattern(t.get());
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(QUILRegexManager, LongRepetitionsNeedNoDeepStack) {
  // A matcher that called itself for each repetition would need about 200000 levels here. The even
  // count also lets "(aa)+b" match from 0.
  std::string text = std::string(200000, 'a') + "b";
  struct Case {
    const char* pattern;
    int position;
  } cases[] = {{"a*b", 0}, {"(aa)+b", 0}, {"a+ab", 0}, {"x|(a|b)*$", 0}, {"[ab]*c", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    QUILRegexManager manager(c.pattern);
    // A pattern that never matches is retried from each position, so its cost grows with the
    // square of the length: about 4.5 million steps for 3000 characters, but 20 thousand million
    // for 200000.
    Text t(c.position == -1 ? std::string(3000, 'a') : text);
    EXPECT_EQ(manager.MatchPattern(t.get()), c.position);
  }
}
