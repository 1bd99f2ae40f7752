// Script lexer: token kinds, texts and positions, on texts read as files.
#include "vort/script/VORTScriptLexer.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vort/script/VORTScriptTestSupport.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTScriptParser.h"
#include "vort/script/VORTToken.h"

namespace {

// A copy of what a token holds, so that the values outlive the interpreter whose lexer made them.
// A token without text is stored with an empty string.
struct Lexed {
  int kind;
  std::string text;
  int line;
  int column;
};

// Every token of the text, through the lexer of an interpreter (which has the keywords).
std::vector<Lexed> Lex(const std::string& text) {
  VORTInterpreter interpreter;
  VORTScriptLexer* lexer = interpreter.GetScriptParser()->GetLexer();
  vorttest::TextFile file(text);
  // The lexer's own state is set aside while it reads the test's file. It must be put back after
  // the last token is fetched and before the file goes away at the end of the function.
  VORTScriptLexer::FileState saved = lexer->SaveFile();
  lexer->Open("s.vs", file.Get());
  std::vector<Lexed> tokens;
  for (int i = 1;; ++i) {
    VORTToken* token = lexer->GetToken(i);
    if (token == nullptr) break;
    tokens.push_back({token->GetKind(), token->GetText() != nullptr ? token->GetText() : "",
                      token->GetLine(), token->GetColumn()});
  }
  lexer->RestoreFile(saved);
  return tokens;
}

std::vector<int> Kinds(const std::string& text) {
  std::vector<int> kinds;
  for (const Lexed& t : Lex(text)) kinds.push_back(t.kind);
  return kinds;
}

TEST(VORTScriptLexer, TokenKindsOfShortTexts) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<int> kinds;
  };
  // A single character has its own code as its kind, and -1 marks a malformed token. What follows
  // a malformed one differs: in "a.1 x" the digit is swallowed with it, while in "1.x" the x
  // becomes a token. A minus is never part of the number. The blanks after \xC3 and \xFF also end
  // the C++ escape, which would otherwise take in the b.
  const Case cases[] = {
      {"assignment without blanks", "x==3", {200, 210, 202}},
      {"single equal", "x=3", {200, 61, 202}},
      {"two equals apart", "= =", {61, 61}},
      {"operators", "!= <= >= < > ! #", {211, 212, 213, 60, 62, -1, 35}},
      {"punctuation", "'()*+,-:;[]{}/", {39, 40, 41, 42, 43, 44, 45, 58, 59, 91, 93, 123, 125, 47}},
      {"hyphenated identifiers", "print minimal-cutsets top", {200, 200, 200}},
      {"path", "a.b.c", {201}},
      {"name point digit", "a.1 x", {-1, 200}},
      {"two points", "a..b", {-1, 200}},
      {"keywords and case", "if IF log10 iffy true and", {653, 200, 633, 200, 501, 502}},
      {"numbers", "12 1.5 1e3 2.E-4 3.5e+2", {202, 203, 203, 203, 203}},
      {"malformed numbers", "1. 1e 1e+ 1.x", {-1, -1, -1, -1, 200}},
      {"minus before a number", "-3", {45, 202}},
      {"strings", "\"a b\" \"\" x", {204, -1, 200}},
      {"triple-quoted literal", "\"\"\"a\"b\"\"\" x", {-1, 200}},
      {"unclosed string", "\"abc", {205}},
      {"comments", "a // b\n/* c ** d **/ e", {200, 200}},
      {"unclosed comment after a star", "a /* b *", {200, 207}},
      {"unclosed comment elsewhere", "a /* b", {200}},
      {"byte above 127", "a \xC3 b", {200, -1, 200}},
      {"end marker byte inside the file", "a \xFF b", {200}},
      {"slash at the end", "a /", {200, 47}},
      {"only comments and blanks", "  // x\n/* y */\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Kinds(c.text), c.kinds);
  }
}

TEST(VORTScriptLexer, TextsOfTokens) {
  // Quotes are dropped from a string and from a triple-quoted literal, but the malformed empty
  // string keeps its two quotes as its text.
  std::vector<Lexed> tokens = Lex("\"a b\" a.1 \"\"\"x\"\"y\"\"\" \"\"  \"open");
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[0].text, "a b");
  EXPECT_EQ(tokens[1].text, "a.");
  EXPECT_EQ(tokens[2].text, "x\"\"y");
  EXPECT_EQ(tokens[3].text, "\"\"");
  EXPECT_EQ(tokens[4].text, "open");
  EXPECT_EQ(tokens[4].kind, 205);
}

TEST(VORTScriptLexer, PositionsCountTheCharacterReadPastTheToken) {
  std::vector<Lexed> tokens = Lex("load model;\n\"a\nb\nc\" x");
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[0].column, 5);  // completed by the blank
  EXPECT_EQ(tokens[1].column, 11);  // completed by reading ";"
  EXPECT_EQ(tokens[2].column, 11);
  EXPECT_EQ(tokens[2].line, 1);
  EXPECT_EQ(tokens[3].line, 4);  // a string carries the line on which it closes
  EXPECT_EQ(tokens[3].column, 2);
  EXPECT_EQ(tokens[4].kind, 200);
  EXPECT_EQ(tokens[4].line, 4);
}

TEST(VORTScriptLexer, LastLineWithoutLineFeedDeliversItsToken) {
  std::vector<Lexed> tokens = Lex("a\nb");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[1].text, "b");
  EXPECT_EQ(tokens[1].line, 2);
  // b stands in column 1, and the end of the input counts as the character read past it.
  EXPECT_EQ(tokens[1].column, 2);
}

TEST(VORTScriptLexer, ReadErrorEndsTheInput) {
  // A file open for writing only fails every read without reaching its end.
  vorttest::ScratchFolder folder;
  // The read error flag is set but not the end-of-file flag, so a lexer that tested only for the
  // end would loop forever here.
  FILE* file = std::fopen("w.vs", "w");
  ASSERT_NE(file, nullptr);
  VORTInterpreter interpreter;
  VORTScriptLexer* lexer = interpreter.GetScriptParser()->GetLexer();
  VORTScriptLexer::FileState saved = lexer->SaveFile();
  lexer->Open("w.vs", file);
  EXPECT_EQ(lexer->GetToken(1), nullptr);
  // The lexer has to let go of the stream before it is closed below.
  lexer->RestoreFile(saved);
  std::fclose(file);
}

TEST(VORTScriptLexer, TokenNames) {
  VORTInterpreter interpreter;
  VORTScriptLexer* lexer = interpreter.GetScriptParser()->GetLexer();
  EXPECT_STREQ(lexer->GetTokenName(';'), "';'");
  EXPECT_STREQ(lexer->GetTokenName(210), "'=='");
  EXPECT_STREQ(lexer->GetTokenName(200), "identifier");
  EXPECT_STREQ(lexer->GetTokenName(653), "if");
  // A code without a name of its own gets the fallback "keyword"; that goes for '<', which is 60,
  // and for -1, whereas ';' has a name.
  EXPECT_STREQ(lexer->GetTokenName(60), "keyword");
  EXPECT_STREQ(lexer->GetTokenName(-1), "keyword");
}

TEST(VORTScriptLexer, LongLineScansInLinearTime) {
  // One line of 200,000 identifiers: the line buffer grows by doubling.
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "ab ";
  EXPECT_EQ(Lex(text).size(), 200000u);
}

}  // namespace

// A NUL byte, whatever the state it is met in, is one last token at its place.
TEST(VORTScriptLexer, ANulByteEndsTheInputWhereItStands) {
  struct Case {
    const char* name;
    std::string text;
    size_t count;
    int line;
    int column;
  };
  // The texts are built as std::string from this one-byte piece, because a plain C string would
  // end at the NUL and lose what follows.
  const std::string nul(1, '\0');
  // The count includes the NUL token itself. A token still being read is dropped: "build BD" cut
  // by the NUL gives build and the NUL, 2 in all, at column 9 after the eight characters before
  // it.
  const Case cases[] = {
      {"first byte", nul + "build BDD g;", 1, 1, 1},
      {"between tokens", "build BDD\n g " + nul + ";", 4, 2, 4},
      {"inside an identifier", "build BD" + nul + "D g;", 2, 1, 9},
      {"inside a string", "load model \"m" + nul + ".sbe\";", 3, 1, 14},
      {"inside a comment", "/* a\n b" + nul + " */ build;", 1, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A further statement is added after each text. If the lexer went on past the NUL, its tokens
    // would raise the count.
    std::vector<Lexed> tokens = Lex(c.text + "\nbuild BDD after;\n");
    ASSERT_EQ(tokens.size(), c.count);
    EXPECT_EQ(tokens.back().kind, VORTToken::kNulByte);
    EXPECT_EQ(tokens.back().line, c.line);
    EXPECT_EQ(tokens.back().column, c.column);
  }
}
