// Tests of VORTModelLexer: token kinds, texts and positions of the native text model format.
#include "vort/model/VORTModelLexer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/script/VORTToken.h"

namespace {

// Runs short texts through the scanner of the native model format and compares the tokens that
// come back. Scan writes a text to an anonymous file, asks for tokens by position from 1 until
// null, and copies each one into a Scanned; Kinds then joins their kinds into one string, so a
// whole sequence is compared at once. Tests about the calls themselves drive the lexer directly:
// Open takes a FILE that the test rewound, ReleaseFile ends its use, and the test closes the FILE.
struct Scanned {
  int kind;
  std::string text;
  int line;
  int column;
};

// Scans a text held in an anonymous file, every token up to the end.
std::vector<Scanned> Scan(const std::string& text) {
  FILE* file = std::tmpfile();
  // The size is passed along, so a text may hold any byte. The rewind that follows is needed twice
  // over: C asks for a repositioning between writing and reading one stream, and the lexer must
  // start at the first byte.
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  VORTModelLexer lexer;
  lexer.Open("m.sbe", file);
  std::vector<Scanned> tokens;
  for (int position = 1;; ++position) {
    VORTToken* token = lexer.GetToken(position);
    if (token == nullptr) break;
    // A null text becomes "", so a row that expects "" accepts either one.
    tokens.push_back({token->GetKind(), token->GetText() ? token->GetText() : "", token->GetLine(),
                      token->GetColumn()});
  }
  lexer.ReleaseFile();
  std::fclose(file);
  return tokens;
}

// Single-character tokens have the character's code as their kind: "a - b" gives "200 45 200",
// where 45 is '-'.
std::string Kinds(const std::vector<Scanned>& tokens) {
  std::string result;
  for (const Scanned& t : tokens) result += (result.empty() ? "" : " ") + std::to_string(t.kind);
  return result;
}

}  // namespace

TEST(VORTModelLexer, TokenKindsOfTheEdgeCases) {
  struct Case {
    const char* name;
    const char* text;
    const char* kinds;
    const char* firstText;
  };
  // Some rows show what happens to the character that breaks a token. In "a.1 b" the digit shows
  // up neither in the text "a." nor as a token of its own, while in "1e+x" the x comes back as an
  // identifier. One or two quotes do not close a label, three do. A block comment cut off by the
  // end gives no token, unless the end comes right after a star: then it is 207.
  const Case cases[] = {
      {"dash inside identifier", "a-b", "200", "a-b"},
      {"dash between blanks", "a - b", "200 45 200", "a"},
      {"identifier with digit", "x-1", "200", "x-1"},
      {"path", "a.b.c", "201", "a.b.c"},
      {"keyword only whole", "gate.x Gate gate", "201 200 401", "gate.x"},
      {"dot then digit", "a.1 b", "-1 200", "a."},
      {"dot then blank", "a. b", "-1 200", "a."},
      {"integer", "12", "202", "12"},
      {"reals", "1.5 1e3 1.5E-3 1.e5", "203 203 203 203", "1.5"},
      {"unfinished reals", "1. 1e x", "-1 -1 200", "1."},
      {"exponent sign then letter", "1e+x", "-1 200", "1e+"},
      {"leading dot", ".5", "-1 202", "."},
      {"not equal", "!= !x", "211 -1 200", "!="},
      {"relations", "== <= >= < > =", "210 212 213 60 62 61", "=="},
      {"empty string", "\"\" a", "-1 200", "\"\""},
      {"string", "\"a\"", "204", "a"},
      {"quote at end", "\"", "-1", "\""},
      {"unclosed string", "\"abc", "205", "abc"},
      {"label", "\"\"\"x\"\"\"", "208", "x"},
      {"label with quotes", "\"\"\"a\"b\"\"c\"\"\"", "208", "a\"b\"\"c"},
      {"unclosed label", "\"\"\"x", "209", "x"},
      {"block comment", "/* a **/ b", "200", "b"},
      {"line comment at end", "a // b", "200", "a"},
      {"block comment at end", "a /* b", "200", "a"},
      {"star at end of comment", "/* a *", "207", ""},
      {"no final newline", "gate g = a;", "401 200 61 200 59", "gate"},
      {"slash", "a / b /", "200 47 200 47", "a"},
      {"byte 255 ends the input", "a \xff b", "200", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Scanned> tokens = Scan(c.text);
    EXPECT_EQ(Kinds(tokens), c.kinds);
    // Every row expects at least one token, so an empty scan has already failed above; the guard
    // only keeps tokens[0] from being read out of range.
    if (!tokens.empty()) {
      EXPECT_EQ(tokens[0].text, c.firstText);
    }
  }
}

TEST(VORTModelLexer, TokensCarryLineAndColumnOfTheirEnd) {
  // A token ended by a look-ahead character takes that character's column ('=' looks for a
  // second '='); a single character its own; a string spanning lines the line where it ends.
  std::vector<Scanned> tokens = Scan("gate g\n  = \"a\nb\";");
  // The checks below index up to tokens[4], so a wrong count must stop the test here.
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[0].line, 1);
  // "gate" fills columns 1 to 4 and the blank that ends it stands in column 5.
  EXPECT_EQ(tokens[0].column, 5);
  EXPECT_EQ(tokens[1].line, 1);
  EXPECT_EQ(tokens[1].column, 7);
  EXPECT_EQ(tokens[2].line, 2);
  EXPECT_EQ(tokens[2].column, 4);
  EXPECT_EQ(tokens[3].kind, VORTModelLexer::kString);
  EXPECT_EQ(tokens[3].text, "a\nb");
  EXPECT_EQ(tokens[3].line, 3);
  EXPECT_EQ(tokens[4].kind, ';');
  EXPECT_EQ(tokens[4].column, 3);
}

TEST(VORTModelLexer, AsksOnlyAsFarAsNeeded) {
  FILE* file = std::tmpfile();
  std::fputs("a b", file);
  std::rewind(file);
  VORTModelLexer lexer;
  lexer.Open("m.sbe", file);
  // The text has two tokens. Asking past the end gives null, also when repeated, and the tokens
  // read on the way stay available: position 2 is still answered afterwards.
  EXPECT_EQ(lexer.GetToken(3), nullptr);
  EXPECT_EQ(lexer.GetToken(3), nullptr);
  ASSERT_NE(lexer.GetToken(2), nullptr);
  EXPECT_STREQ(lexer.GetToken(2)->GetText(), "b");
  // Positions count from 1, so 0 is answered with null.
  EXPECT_EQ(lexer.GetToken(0), nullptr);
  lexer.ReleaseFile();
  std::fclose(file);
}

TEST(VORTModelLexer, TokenNamesForMessages) {
  VORTModelLexer lexer;
  EXPECT_STREQ(lexer.GetTokenName(')'), "')'");
  EXPECT_STREQ(lexer.GetTokenName(VORTModelLexer::kIdentifier), "identifier");
  EXPECT_STREQ(lexer.GetTokenName(VORTModelLexer::kGreaterOrEqual), "'>='");
  EXPECT_STREQ(lexer.GetTokenName(305), "end");
  EXPECT_STREQ(lexer.GetTokenName(690), "CCF-group");
  // The expected answer here is the general word, not null, so a message still has something to
  // print.
  EXPECT_STREQ(lexer.GetTokenName(999), "keyword");
}

TEST(VORTModelLexer, AReadErrorEndsTheInput) {
  // Reading a folder fails at once: the input is empty instead of endless.
  FILE* file = std::fopen(OVT_TEST_DATA_DIR, "r");
  // Opening a folder for reading succeeds on Linux and the first read then fails, which is the
  // situation wanted here. Where fopen refuses a folder, the test stops at this line.
  ASSERT_NE(file, nullptr);
  VORTModelLexer lexer;
  lexer.Open(OVT_TEST_DATA_DIR, file);
  EXPECT_EQ(lexer.GetToken(1), nullptr);
  lexer.ReleaseFile();
  std::fclose(file);
}

TEST(VORTModelLexer, NestedFilesKeepTheirState) {
  FILE* outer = std::tmpfile();
  std::fputs("a b c", outer);
  std::rewind(outer);
  FILE* inner = std::tmpfile();
  std::fputs("x", inner);
  std::rewind(inner);
  // Taken before the inner scope, so that the lexer's destruction at its closing brace counts in
  // the comparison at the end.
  long balance = QUILMemoryManager::GetAllocationBalance();
  {
    VORTModelLexer lexer;
    lexer.Open("outer", outer);
    EXPECT_STREQ(lexer.GetToken(1)->GetText(), "a");
    VORTModelLexer::FileState saved;
    // The state must be saved before the second Open. Positions then start again from 1 in the
    // inner file, and the outer one goes on after the restore.
    lexer.SaveFileState(&saved);
    lexer.Open("inner", inner);
    EXPECT_STREQ(lexer.GetToken(1)->GetText(), "x");
    EXPECT_EQ(lexer.GetToken(2), nullptr);
    lexer.ReleaseFile();
    lexer.RestoreFileState(&saved);
    // Only "a" was asked for before the save, so reaching "c" shows that reading resumes in the
    // outer file at the right place.
    EXPECT_STREQ(lexer.GetToken(3)->GetText(), "c");
    lexer.ReleaseFile();
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  std::fclose(outer);
  std::fclose(inner);
}

// A NUL byte, whatever the state it is met in, is one last token at its place, and nothing of the
// file after it is read: an endless input (/dev/zero) costs one byte.
TEST(VORTModelLexer, ANulByteEndsTheInputWhereItStands) {
  struct Case {
    const char* name;
    // A std::string, because a C string would end at the NUL byte under test.
    std::string text;
    const char* kinds;
    int line;
    int column;
  };
  const std::string nul(1, '\0');
  const Case cases[] = {
      {"first byte", nul + "gate g = a;", "214", 1, 1},
      {"between tokens", "gate g = a\n or " + nul + " b;", "401 200 61 200 503 214", 2, 5},
      {"inside an identifier", "gate ab" + nul + "c;", "401 214", 1, 8},
      {"inside a string", "x = \"ab" + nul + "\";", "200 61 214", 1, 8},
      {"inside a label", "gate g \"\"\"a" + nul + "\"\"\";", "401 200 214", 1, 12},
      {"inside a comment", "// a" + nul + "\ngate g;", "214", 1, 5},
      {"inside a block comment", "/* a\n" + nul + " */", "214", 2, 1},
      {"after a look-ahead character", "a <" + nul, "200 60 214", 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tail would add tokens to the list if scanning went on after the NUL byte.
    const std::string text = c.text + "\ngate after = b;\n" + std::string(4096, 'x');
    FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    VORTModelLexer lexer;
    lexer.Open("m.sbe", file);
    std::vector<Scanned> tokens;
    for (int position = 1; VORTToken* token = lexer.GetToken(position); ++position)
      tokens.push_back({token->GetKind(), "", token->GetLine(), token->GetColumn()});
    EXPECT_EQ(Kinds(tokens), c.kinds);
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back().kind, VORTToken::kNulByte);
    EXPECT_EQ(tokens.back().line, c.line);
    EXPECT_EQ(tokens.back().column, c.column);
    // The offset is just behind the NUL byte: for "gate ab" it stands at index 7, so 8 bytes are
    // consumed. The begun identifier "ab" is dropped, not returned.
    EXPECT_EQ(std::ftell(file), static_cast<long>(text.find('\0') + 1));
    lexer.ReleaseFile();
    std::fclose(file);
  }
}

// The one form of a name in the native format: an identifier or a path that is no keyword.
TEST(VORTModelLexer, NamesThatReadBackAsThemselves) {
  struct Case {
    const char* text;
    bool name;
  };
  // Keywords are refused only as whole names: "gate" fails, "gate.x" and "a.or" pass. Case counts,
  // so "Gate" passes. Each part after a dot needs a proper start, which "a.1" lacks.
  const Case cases[] = {
      {"e", true},           {"_e1", true},        {"a-b", true},        {"x-1", true},
      {"a-", true},          {"Gate", true},       {"gate.x", true},     {"a.or", true},
      {"a.b_c.d-1", true},   {"glm", true},        {"exponential2", true},
      {"exponential", false}, {"or", false},       {"not", false},       {"true", false},
      {"gate", false},       {"atleast", false},   {"mission-time", false}, {"end", false},
      {"block", false},      {"pure-model", false}, {"Weibull", false},  {"", false},
      {"1a", false},         {"-a", false},        {"a b", false},       {"a.", false},
      {".a", false},         {"a..b", false},      {"a.1", false},       {"a/b", false},
      {"a\"b", false},       {"caf\xc3\xa9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VORTModelLexer::IsName(c.text), c.name);
    // Paths are left out because the scanner gives them another kind than kIdentifier.
    if (!c.name || std::string(c.text).find('.') != std::string::npos) continue;
    // Cross-checked with the scanner: one identifier token of that very text.
    std::vector<Scanned> tokens = Scan(c.text);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].kind, VORTModelLexer::kIdentifier);
    EXPECT_EQ(tokens[0].text, c.text);
  }
  EXPECT_FALSE(VORTModelLexer::IsName(nullptr));
}
