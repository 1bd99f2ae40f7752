// Tests of the regular expressions: the matcher's greedy repetitions and captures, classes,
// splitting and substitution with back references, invalid patterns, and termination on
// patterns that match the empty text.
#include "utility/UTRegexManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTRawString.h"
#include "utility/UTRegex.h"

namespace {
// Where the pattern first matches, and the matched text (empty when none).
struct Found {
  // Holds -1 when the pattern matches nowhere, so an empty match at 0 stays distinguishable from
  // no match.
  int start;
  std::string match;
};

// Back reference 0 is the whole match. It is copied into a std::string because the manager is
// destroyed on return.
Found Find(char const* pattern, char const* text) {
  UTRegexManager manager(pattern);
  Found found{manager.MatchPattern(text), ""};
  if (found.start >= 0 && manager.GetBackReference(0) != nullptr)
    found.match = manager.GetBackReference(0);
  return found;
}

std::string Substitute(char const* pattern, char const* text, char const* replacement, bool all) {
  UTRegexManager manager(pattern);
  // Google Test permits one stderr capture at a time, so the capture is ended before the early
  // return for a null result.
  testing::internal::CaptureStderr();  // an invalid pattern reports on standard error
  char* result = all ? manager.SubstitutePatterns(text, replacement)
                     : manager.SubstitutePattern(text, replacement);
  testing::internal::GetCapturedStderr();
  // A std::string cannot be built from a null pointer, so a refused pattern is reported as this
  // marker text.
  if (result == nullptr) return "(null)";
  std::string copy = result;
  UTRawString::Free(result);
  return copy;
}

std::vector<std::string> Split(char const* pattern, char const* text) {
  UTRegexManager manager(pattern);
  testing::internal::CaptureStderr();
  UTList* pieces = manager.SplitWithPattern(text);
  testing::internal::GetCapturedStderr();
  std::vector<std::string> result;
  // Cells are counted from 1, and an empty list gives a null first cell, which ends the loop at
  // once.
  for (UTListCell* cell = pieces->GetNthCell(1); cell != nullptr; cell = cell->GetNextCell())
    result.push_back(static_cast<char*>(cell->GetItem()));
  // The list owns the piece texts and releases them through the function passed in, so they must
  // be copied before this call.
  pieces->DeleteWithItems(UTRawString::Free);
  return result;
}
}  // namespace

TEST(UTRegexManager, MatchPatternFindsTheFirstMatch) {
  struct Case {
    char const* pattern;
    char const* text;
    int start;
    char const* match;
  };
  // With "(a|ab)*c" on "abc", the repetition takes "a" at 0, cannot go on at "b" and does not
  // retry "ab", so the match is the "c" at 2. Without the star, the second alternative is tried
  // and the match starts at 0. An empty text gives -1 even for "x*". In "[a-Z]" the range runs
  // downwards in character code, so "a", "-" and "Z" are three plain members.
  Case const cases[] = {
      {"b+", "aabbb", 2, "bbb"},
      {"x*", "abc", 0, ""},
      {"a", "", -1, ""},
      {"x*", "", -1, ""},
      {"a+a", "a", -1, ""},
      {"a+a", "aa", 0, "aa"},
      {"(a|ab)c", "abc", 0, "abc"},
      {"(a|ab)*c", "abc", 2, "c"},  // each repetition takes its first alternative
      {"(a)\\1", "aa", 0, "aa"},
      {"(a)\\1", "ab", -1, ""},
      {"[^0-9]", "5x", 1, "x"},
      {"[a-c]", "xb", 1, "b"},
      {"[a-Z]+", "b-Za", 1, "-Za"},
      {"\\[", "a[", 1, "["},
      {"^a", "ba", -1, ""},
      {"b$", "abb", 2, "b"},
      {"a.c", "a\nc", 0, "a\nc"},
      {"[]x]+", "a]x]", 1, "]x]"},
      {"[]]", "a]", 1, "]"},
      {"[^]]", "]a", 1, "a"},
      {"[\\.]", "a.", 1, "."},
      {"\\t|\\n", "a\tb", 1, "\t"},
      {"a?b", "ab", 0, "ab"},
      {"colou?r", "color", 0, "color"},
      {"%1", "is %1 here", 3, "%1"},
      {"a\\?b", "xa\\b", 1, "a\\b"},  // before "?" the backslash stands for itself
      {"a\\?b", "xab", 1, "ab"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
    Found found = Find(c.pattern, c.text);
    EXPECT_EQ(found.start, c.start);
    EXPECT_EQ(found.match, c.match);
  }
}

TEST(UTRegexManager, GroupsAreNumberedByTheirOpeningParenthesis) {
  UTRegexManager manager("((a)(b))(c)");
  // Counting opening parentheses from the left, the outer group is 1 and holds "ab", the two
  // inside it are 2 and 3, and the last one is 4.
  ASSERT_EQ(manager.MatchPattern("xabc"), 1);
  EXPECT_STREQ(manager.GetBackReference(1), "ab");
  EXPECT_STREQ(manager.GetBackReference(2), "a");
  EXPECT_STREQ(manager.GetBackReference(3), "b");
  EXPECT_STREQ(manager.GetBackReference(4), "c");
  EXPECT_EQ(manager.GetBackReference(5), nullptr);
  // The same manager serves further texts. The extracted match is a new string that the caller
  // frees, and null means that nothing matched.
  char* extracted = manager.ExtractPattern("zzabc");
  EXPECT_STREQ(extracted, "abc");
  UTRawString::Free(extracted);
  EXPECT_EQ(manager.ExtractPattern("zz"), nullptr);
}

TEST(UTRegexManager, SplitWithPattern) {
  // An empty piece is kept before the first separator and between two neighbours, but not after a
  // separator that ends the text.
  EXPECT_EQ(Split(",", ",a,,b,"), (std::vector<std::string>{"", "a", "", "b"}));
  EXPECT_EQ(Split(", *", "a,  b,c"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Split(";", "abc"), (std::vector<std::string>{"abc"}));
  EXPECT_TRUE(Split(",", "").empty());
  // An invalid pattern gives an empty list, not a null pointer, so the caller can still walk and
  // delete it.
  EXPECT_TRUE(Split("(", "a(b").empty());
  // A pattern matching the empty text separates nothing and the split ends.
  EXPECT_EQ(Split("x*", "abc"), (std::vector<std::string>{"abc"}));
  // The empty match in front of "a" is passed over, and the later "xx" still separates.
  EXPECT_EQ(Split("x*", "axxb"), (std::vector<std::string>{"a", "b"}));
}

TEST(UTRegexManager, Substitution) {
  struct Case {
    char const* pattern;
    char const* text;
    char const* replacement;
    bool all;
    char const* result;
  };
  // "%1" has no group, so "\\1" inserts nothing and "G\\1" becomes "G". For "(a*)*" on "aab", the
  // first repetition takes "aa" and the next one captures the empty text, which gives "<>". The
  // empty match before "b" adds a second "<>". No empty match is replaced at the end of the text,
  // so "abc" becomes "-a-b-c" without a final dash.
  Case const cases[] = {
      {"(a)(b)", "xaby", "\\2\\1", true, "xbay"},
      {"a", "aaa", "b", false, "baa"},
      {"a", "aaa", "b", true, "bbb"},
      {"(x)-(y)", "x-y", "\\2-\\1", true, "y-x"},
      {"%1", "Unknown gate %1 in %1", "G\\1", true, "Unknown gate G in G"},
      {"%1", "100%1", "\\n\\", true, "100\\n\\"},  // other backslashes are copied
      {"%2", "no placeholder", "x", true, "no placeholder"},
      {"(b)", "abc", "[\\9\\1]", true, "a[b]c"},  // an unset group inserts nothing
      {"x*", "abc", "-", true, "-a-b-c"},         // empty matches insert before each character
      {"x*", "abc", "-", false, "-abc"},
      {"(a*)*", "aab", "<\\1>", true, "<><>b"},  // the last, empty, repetition captured
      {"[", "abc", "x", true, "(null)"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
    EXPECT_EQ(Substitute(c.pattern, c.text, c.replacement, c.all), c.result);
  }
}

TEST(UTRegexManager, BackslashZeroInsertsTheLastMatchFound) {
  UTRegexManager manager("o+");
  ASSERT_EQ(manager.MatchPattern("foo"), 1);
  // "\\0" refers to the match stored before this call, the "oo" of "foo", and not to the "o" being
  // replaced in "xo".
  char* result = manager.SubstitutePatterns("xo", "[\\0]");
  EXPECT_STREQ(result, "x[oo]");
  UTRawString::Free(result);
}

TEST(UTRegexManager, EmptyMatchingRepetitionsTerminate) {
  // In each of these patterns the repeated part can match without consuming a character, so a loop
  // that waits for a failure would never end.
  for (char const* pattern : {"x**", "(a*)*", "(b?)+", "$*", "(^)+"}) {
    SCOPED_TRACE(pattern);
    UTRegexManager manager(pattern);
    int result = manager.MatchPattern("aab");
    // A refused pattern would also return at once, so a zero compile result is needed to show that
    // the matcher really ran.
    ASSERT_EQ(manager.CompilePattern(), 0);
    EXPECT_EQ(result, 0);
  }
  // After "aaa" the group can still repeat with an empty text; the matcher has to leave the
  // repetition and go on to "b".
  Found found = Find("(a*)+b", "aaab");
  EXPECT_EQ(found.start, 0);
  EXPECT_EQ(found.match, "aaab");
}

TEST(UTRegexManager, InvalidPatternsAreRefused) {
  for (char const* pattern : {"", "(", "()", "a|", "|a", "*a", "a)", "[abc", "]", "a||b"}) {
    SCOPED_TRACE(pattern);
    // The capture starts before the manager is constructed, so a report is caught whichever call
    // triggers the parsing.
    testing::internal::CaptureStderr();
    UTRegexManager manager(pattern);
    EXPECT_NE(manager.CompilePattern(), 0);
    EXPECT_EQ(manager.GetTopRegex(), nullptr);
    EXPECT_EQ(manager.MatchPattern("abc"), -1);
    // Comparing the complete output also shows that the message appears once, although both
    // compiling and matching were requested.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "syntax error");
  }
  // The parentheses are balanced, but 5000 nested groups exceed what the parser can hold. This has
  // its own result, 2, and its own message.
  std::string deep(5000, '(');
  deep += "a" + std::string(5000, ')');
  testing::internal::CaptureStderr();
  UTRegexManager manager(deep.c_str());
  EXPECT_EQ(manager.CompilePattern(), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "memory exhausted");
}

TEST(UTRegexManager, LineFeedsInThePatternAreEchoedAndSkipped) {
  testing::internal::CaptureStdout();
  UTRegexManager manager("a\nb");
  // With the line feed skipped the pattern acts as "ab", found at 1.
  EXPECT_EQ(manager.MatchPattern("xab"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
  Found found = Find("[\n]", "a\n");  // inside brackets a line feed is a member
  EXPECT_EQ(found.start, 1);
}

TEST(UTRegexManager, PrintTopRegexWritesThePatternBack) {
  for (char const* pattern : {"(a|bc)*d+e?", "[^0-9]\\.$", "^.\\1"}) {
    SCOPED_TRACE(pattern);
    UTRegexManager manager(pattern);
    ASSERT_EQ(manager.CompilePattern(), 0);
    // The compiled pattern is written to a temporary file, which must be rewound before it can be
    // read. Equal text shows that grouping, negated classes and escapes survive in the compiled
    // form.
    FILE* file = std::tmpfile();
    manager.PrintTopRegex(file);
    std::rewind(file);
    char buffer[64] = {};
    EXPECT_NE(std::fgets(buffer, sizeof buffer, file), nullptr);
    EXPECT_STREQ(buffer, pattern);
    std::fclose(file);
  }
}

TEST(UTRegexManager, LargeTextsAreMatchedInLinearTime) {
  // Placeholder filling and long runs stay linear: the recursion follows the pattern, and a
  // long repetition neither recurses per character nor restarts its series.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "gate %1 fails; ";
  std::string run(200000, 'a');
  auto start = std::chrono::steady_clock::now();
  // The pattern has no group, so each two-character "%1" shrinks to one character and the result
  // is 20000 characters shorter.
  char* filled = UTRawString::SubstitutePatterns(&text[0], "%1", "G\\1");
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(std::string(filled).size(), text.size() - 20000);  // "%1" became "G"
  UTRawString::Free(filled);
  EXPECT_EQ(UTRawString::MatchPattern(&run[0], "a+$"), 0);
  // The group is captured anew for each of the 200000 characters, so one recursion level per
  // repetition could exhaust the stack.
  char* extracted = UTRawString::ExtractPattern(&run[0], "(a)+");
  EXPECT_EQ(std::string(extracted).size(), run.size());
  UTRawString::Free(extracted);
  // The limit is generous so that slow machines pass, while quadratic work on these sizes would
  // stand out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(UTRawString, PatternShortcuts) {
  char text[] = "pump failed";
  EXPECT_EQ(UTRawString::MatchPattern(text, "f[a-z]+"), 5);
  char* word = UTRawString::ExtractPattern(text, "f[a-z]+");
  EXPECT_STREQ(word, "failed");
  UTRawString::Free(word);
  char* first = UTRawString::SubstitutePattern(text, "[a-z]+", "X");
  EXPECT_STREQ(first, "X failed");
  UTRawString::Free(first);
  char* every = UTRawString::SubstitutePatterns(text, "[a-z]+", "X");
  EXPECT_STREQ(every, "X X");
  UTRawString::Free(every);
}

TEST(UTRegex, CharacterClasses) {
  struct Case {
    char const* text;
    char const* members;
    char const* others;
  };
  // A "]" directly after "[" or "[^" is a member and does not close the class, and a "-" before
  // the closing bracket is a plain character. Text without brackets, such as "x", is a class of
  // that one character.
  Case const cases[] = {
      {"[^0-9]", "xA-", "059"}, {"[a-Z]", "a-Z", "bY"}, {"[\\n\\t]", "\n\t", "nt\\"},
      {"[]a]", "]a", "b["},     {"[^]a]", "b[", "]a"},  {"[a-]", "a-", "b"},
      {"x", "x", "y["},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    // The node is built directly, without a manager or parser, so only the class text decides the
    // membership.
    UTRegex node(nullptr, UTRegex::CharClass);
    node.SetCharacterClass(c.text);
    for (char const* p = c.members; *p != '\0'; ++p)
      EXPECT_TRUE(node.IsCharacterInClass(static_cast<unsigned char>(*p))) << *p;
    for (char const* p = c.others; *p != '\0'; ++p)
      EXPECT_FALSE(node.IsCharacterInClass(static_cast<unsigned char>(*p))) << *p;
  }
  // A class node that was given no text has no members.
  UTRegex empty(nullptr, UTRegex::CharClass);
  EXPECT_FALSE(empty.IsCharacterInClass('a'));
}
