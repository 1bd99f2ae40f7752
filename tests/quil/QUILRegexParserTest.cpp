// Tests of the pattern scanner and grammar: the trees they build, the tokens they read, and the
// messages of patterns that do not parse.
#include "quil/src/Regex/QUILRegexParser.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "quil/src/Regex/QUILRegex.h"
#include "quil/src/Regex/QUILRegexManager.h"

namespace {

// The tree in a prefix form that shows its shape: SEQ(a,b), BAR(...), STAR(...), GROUP1(...).
std::string Shape(QUILRegex* node) {
  // A pattern that failed to compile has no tree, and this keeps its shape printable.
  if (!node) return "null";
  switch (node->GetType()) {
    case QUILRegex::DOT: return ".";
    // Single characters keep their text in the same place as classes, hence the accessor's name.
    case QUILRegex::CHAR: return node->GetCharacterClass();
    case QUILRegex::ESCAPEDCHAR: return std::string("ESC:") + node->GetCharacterClass();
    case QUILRegex::CHARCLASS: return std::string("CLASS:") + node->GetCharacterClass();
    case QUILRegex::BAR:
      return "BAR(" + Shape(node->GetLeftArgument()) + "," + Shape(node->GetRightArgument()) + ")";
    case QUILRegex::SEQ:
      return "SEQ(" + Shape(node->GetLeftArgument()) + "," + Shape(node->GetRightArgument()) + ")";
    case QUILRegex::STAR: return "STAR(" + Shape(node->GetLeftArgument()) + ")";
    case QUILRegex::PLUS: return "PLUS(" + Shape(node->GetLeftArgument()) + ")";
    case QUILRegex::QMARK: return "QMARK(" + Shape(node->GetLeftArgument()) + ")";
    case QUILRegex::DOLLAR: return "$";
    case QUILRegex::CARET: return "^";
    case QUILRegex::GROUP:
      return "GROUP" + std::to_string(node->GetBackReferenceNumber()) + "(" +
             Shape(node->GetLeftArgument()) + ")";
    case QUILRegex::BACKREFERENCE: return "REF" + std::to_string(node->GetBackReferenceNumber());
  }
  // Reached only by a node type that has no case above, so a new type shows up as a question mark.
  return "?";
}

std::string Printed(QUILRegexManager& manager) {
  // PrintTopRegex writes to a FILE, so the text goes through a temporary one that vanishes when
  // closed.
  FILE* file = tmpfile();
  manager.PrintTopRegex(file);
  // The position after printing is the number of bytes written, so it has to be taken before the
  // rewind.
  long size = ftell(file);
  rewind(file);
  std::string text(static_cast<size_t>(size), '\0');
  size_t read = fread(&text[0], 1, text.size(), file);
  text.resize(read);
  fclose(file);
  return text;
}

}  // namespace

TEST(QUILRegexParser, BuildsTreesByPrecedenceAndLeftAssociation) {
  // Repetition binds tightest, then sequence, then the bar, and the last two lean left. Groups are
  // numbered by their opening parenthesis: in "(a)((b)c)" the outer group is 2 and the b inside it
  // 3. An unknown escape such as \d is no unit but a backslash followed by d.
  struct Case {
    const char* pattern;
    const char* shape;
  } cases[] = {
      {"ab|c*", "BAR(SEQ(a,b),STAR(c))"},
      {"(a|b)+", "PLUS(GROUP1(BAR(a,b)))"},
      {"abc", "SEQ(SEQ(a,b),c)"},
      {"a|b|c", "BAR(BAR(a,b),c)"},
      {"a**", "STAR(STAR(a))"},
      {"^a?$", "SEQ(SEQ(^,QMARK(a)),$)"},
      {"(a)((b)c)", "SEQ(GROUP1(a),GROUP2(SEQ(GROUP3(b),c)))"},
      {"(ab)", "GROUP1(SEQ(a,b))"},
      {"\\1", "REF0"},
      {"a\\12", "SEQ(a,REF12)"},
      {"\\(\\.\\\\", "SEQ(SEQ(ESC:(,ESC:.),ESC:\\)"},
      {"\\d", "SEQ(\\,d)"},
      {"[]]", "CLASS:[]]"},
      {"[^]]", "CLASS:[^]]"},
      {"[]a", "SEQ(CLASS:[],a)"},
      {"a.'1", "SEQ(SEQ(SEQ(a,.),'),1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    QUILRegexManager manager(c.pattern);
    ASSERT_EQ(manager.CompilePattern(), 0);
    EXPECT_EQ(Shape(manager.GetTopRegex()), c.shape);
  }
}

TEST(QUILRegexParser, PrintWritesThePatternForm) {
  // The printed form can differ from the source: \t has already become a real tab in the tree, so
  // it prints as a backslash followed by that tab.
  struct Case {
    const char* pattern;
    const char* printed;
  } cases[] = {
      {"ab|c*", "ab|c*"},
      {"(a|b)+?", "(a|b)+?"},
      {"[^x-z].\\$\\3", "[^x-z].\\$\\3"},
      {"^a$", "^a$"},
      {"a\\t", "a\\\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    QUILRegexManager manager(c.pattern);
    ASSERT_EQ(manager.CompilePattern(), 0);
    EXPECT_EQ(Printed(manager), c.printed);
  }
}

TEST(QUILRegexParser, EachMalformedPatternGivesOneSyntaxError) {
  // A bar or a repetition sign without an operand fails, as do the empty pattern, an empty group,
  // and a bracket or parenthesis without its partner.
  const char* patterns[] = {"", "a|", "|a", "()", "*a", "a|*", "(a", "a)", "[a", "]", "a[b", "+", "[a-z]x]"};
  for (const char* pattern : patterns) {
    SCOPED_TRACE(pattern);
    QUILRegexManager manager(pattern);
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager.CompilePattern(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "syntax error");
    // No partial tree is left behind after a failure.
    EXPECT_EQ(manager.GetTopRegex(), nullptr);
  }
}

TEST(QUILRegexParser, NestingBeyondTheParserStackIsExhaustion) {
  std::string deep = std::string(20000, '(') + "a" + std::string(20000, ')');
  QUILRegexManager manager(deep.c_str());
  testing::internal::CaptureStderr();
  // The result 2 sets exhaustion apart from a syntax error, which gives 1; the pattern itself is
  // well formed.
  EXPECT_EQ(manager.CompilePattern(), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "memory exhausted");
  EXPECT_EQ(manager.GetTopRegex(), nullptr);

  // The next compilation starts clean.
  std::string nested = std::string(500, '(') + "a" + std::string(500, ')');
  // A depth of 500 still fits, so the failure above must not have left anything on the parser's
  // stack. The innermost of these groups has the number 500.
  QUILRegexManager next(nested.c_str());
  ASSERT_EQ(next.CompilePattern(), 0);
  char text[] = "xa";
  EXPECT_EQ(next.MatchPattern(text), 1);
  EXPECT_STREQ(next.GetBackReference(500), "a");
}

TEST(QUILRegexParser, LineFeedsAreSkippedAndEchoed) {
  QUILRegexManager manager("a\nb");
  // This is a real line feed in the pattern, not the escape. It goes to stdout and leaves no node,
  // so the tree equals that of "ab".
  testing::internal::CaptureStdout();
  ASSERT_EQ(manager.CompilePattern(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
  EXPECT_EQ(Shape(manager.GetTopRegex()), "SEQ(a,b)");
}

TEST(QUILRegexParser, CompilationAfterAFailureIsIndependent) {
  // The pattern breaks off inside an open group, when the parser has unfinished work. Anything it
  // left behind would show in the tree of the second manager.
  QUILRegexManager bad("a|(");
  testing::internal::CaptureStderr();
  EXPECT_EQ(bad.CompilePattern(), 1);
  testing::internal::GetCapturedStderr();
  QUILRegexManager good("b+");
  ASSERT_EQ(good.CompilePattern(), 0);
  EXPECT_EQ(Shape(good.GetTopRegex()), "PLUS(b)");
}
