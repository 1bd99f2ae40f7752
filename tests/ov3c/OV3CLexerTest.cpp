// Tests of the Orvane scanner: longest match, keywords against identifiers, numbers, string
// escapes, comments, line counting and file chaining, with the lexical messages.
#include "ov3c/frontend/OV3CLexer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ov3c/frontend/OV3CToken.h"
#include "tests/ov3c/OV3CSyntaxTestSupport.h"

using ov3ctest::FrontEnd;
using ov3ctest::WriteSource;

namespace {

// The tokens of the files as "kind:text" (text only for tokens that carry one) and, after a
// bar, the line at which each was returned.
struct Scan {
  std::string tokens;
  std::string lines;
  // Everything the front end reported during the scan, and empty when there was no lexical error.
  std::string errors;
};

// Writes the sources to f0.ov, f1.ov and so on, scans them as one chain in that order and records
// each token. The loader opens the following files by itself, so only the first one is opened
// here.
Scan ScanFiles(std::initializer_list<std::string> sources) {
  FrontEnd frontEnd;
  int index = 0;
  for (const std::string& source : sources)
    frontEnd.ToParse()->InsertItemLast(new UTString(
        WriteSource("f" + std::to_string(index++) + ".ov", source).c_str()));
  OV3CLoader* loader = frontEnd.Loader();
  // Both lists must be in place before OpenNextFile, which takes its file from the first of them.
  loader->SetListOfFileNames(frontEnd.ToParse());
  loader->SetListOfParsedFileNames(frontEnd.Opened());
  // The scanner is driven by free functions, so its state is not tied to this call; the reset
  // keeps an earlier scan from reaching into this one.
  OV3CLexer_reset();
  OV3CLexer_restart(loader->OpenNextFile());
  Scan scan;
  const char* value = nullptr;
  // Kind 0 ends the stream. The value is null for tokens without text, and its characters are
  // copied at once, so the pointer is not used after the next call.
  for (int kind = OV3CLexer_lex(&value); kind != 0; kind = OV3CLexer_lex(&value)) {
    if (!scan.tokens.empty()) scan.tokens += " ";
    scan.tokens += std::to_string(kind);
    if (value) scan.tokens += std::string(":") + value;
    if (!scan.lines.empty()) scan.lines += " ";
    scan.lines += std::to_string(loader->GetLineNumber());
  }
  // The scanner is detached from the closed file, so that it does not keep a handle that is no
  // longer valid.
  loader->CloseCurrentFile();
  OV3CLexer_restart(nullptr);
  scan.errors = frontEnd.Errors();
  return scan;
}

// Builds one expected token in the form ScanFiles writes: the number of the kind, then a colon and
// the text if there is one. Both must change together.
std::string T(int kind, const char* text = nullptr) {
  return std::to_string(kind) + (text ? std::string(":") + text : "");
}

// Puts a single space between the parts and none at the ends, as ScanFiles does.
std::string Join(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
  return text;
}

}  // namespace

TEST(OV3CLexer, LongestMatchAndKeywords) {
  struct Case {
    const char* name;
    const char* source;
    std::string tokens;
  };
  const Case cases[] = {
      {"bidirectional assignment", "x:=:y",
       Join({T(OV3C_TOKEN_IDENTIFIER, "x"), T(OV3C_TOKEN_BIDIRECTIONAL_ASSIGN),
             T(OV3C_TOKEN_IDENTIFIER, "y")})},
      {"assignment of a negative", "x := -1",
       Join({T(OV3C_TOKEN_IDENTIFIER, "x"), T(OV3C_TOKEN_ASSIGN), T(OV3C_TOKEN_MINUS),
             T(OV3C_TOKEN_INTEGER, "1")})},
      {"arrow is one token", "a->b",
       Join({T(OV3C_TOKEN_IDENTIFIER, "a"), T(OV3C_TOKEN_ARROW), T(OV3C_TOKEN_IDENTIFIER, "b")})},
      {"log10 keyword, log1 and log10x identifiers", "log10 log1 log10x",
       Join({T(OV3C_TOKEN_BUILTIN_OPERATOR, "log10"), T(OV3C_TOKEN_IDENTIFIER, "log1"),
             T(OV3C_TOKEN_IDENTIFIER, "log10x")})},
      {"keywords are case-sensitive", "Boolean boolean end ends end_",
       Join({T(OV3C_TOKEN_BOOLEAN, "Boolean"), T(OV3C_TOKEN_IDENTIFIER, "boolean"),
             T(OV3C_TOKEN_END), T(OV3C_TOKEN_IDENTIFIER, "ends"),
             T(OV3C_TOKEN_IDENTIFIER, "end_")})},
      {"keywords carrying text", "restart memory constant Real Integer time #",
       Join({T(OV3C_TOKEN_POLICY, "restart"), T(OV3C_TOKEN_POLICY, "memory"),
             T(OV3C_TOKEN_CONSTANT, "constant"), T(OV3C_TOKEN_REAL_TYPE, "Real"),
             T(OV3C_TOKEN_INTEGER_TYPE, "Integer"), T(OV3C_TOKEN_BUILTIN_OPERATOR, "time"),
             T(OV3C_TOKEN_HASH, "#")})},
      {"numbers", "2. .5 1e3 1.5E-2 1e x1",
       Join({T(OV3C_TOKEN_INTEGER, "2"), T(OV3C_TOKEN_DOT), T(OV3C_TOKEN_REAL, ".5"),
             T(OV3C_TOKEN_REAL, "1e3"), T(OV3C_TOKEN_REAL, "1.5E-2"),
             T(OV3C_TOKEN_INTEGER, "1"), T(OV3C_TOKEN_IDENTIFIER, "e"),
             T(OV3C_TOKEN_IDENTIFIER, "x1")})},
      {"colons", ": :: := :=: ::=",
       Join({T(OV3C_TOKEN_COLON), T(OV3C_TOKEN_DOUBLE_COLON), T(OV3C_TOKEN_ASSIGN),
             T(OV3C_TOKEN_BIDIRECTIONAL_ASSIGN), T(OV3C_TOKEN_DOUBLE_COLON),
             T(OV3C_TOKEN_EQUAL)})},
      {"comparisons", "== = != ! <= < >= >",
       Join({T(OV3C_TOKEN_EQUAL_EQUAL), T(OV3C_TOKEN_EQUAL), T(OV3C_TOKEN_NOT_EQUAL),
             T(OV3C_TOKEN_BANG), T(OV3C_TOKEN_LESSER_EQUAL), T(OV3C_TOKEN_LESSER),
             T(OV3C_TOKEN_GREATER_EQUAL), T(OV3C_TOKEN_GREATER)})},
      {"comments do not nest", "/* a /* b */ c */",
       Join({T(OV3C_TOKEN_IDENTIFIER, "c"), T(OV3C_TOKEN_STAR), T(OV3C_TOKEN_SLASH)})},
      {"line comment", "a // b c\nd", Join({T(OV3C_TOKEN_IDENTIFIER, "a"),
                                            T(OV3C_TOKEN_IDENTIFIER, "d")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scan scan = ScanFiles({c.source});
    EXPECT_EQ(c.tokens, scan.tokens);
    EXPECT_EQ("", scan.errors);
  }
}

TEST(OV3CLexer, StringLiteralsAndEscapes) {
  struct Case {
    const char* name;
    const char* source;
    const char* value;
    const char* lines;
  };
  // The escape with the digits 101 is read as octal, 1*64 + 0*8 + 1 = 65, and the value gets the
  // text "65", not the character with that code. An escaped n raises the line count although the
  // source has one line, whereas a real line break is counted but left out of the value.
  const Case cases[] = {
      {"plain", "\"abc\"", "abc", "1"},
      {"line break is dropped but counted", "\"ab\ncd\"", "abcd", "2"},
      {"backslash n puts a line feed and counts a line", "\"a\\nb\"", "a\nb", "2"},
      {"tab", "\"a\\tb\"", "a\tb", "1"},
      {"octal written in decimal", "\"\\101\"", "65", "1"},
      {"backslash before a line feed reads as 0", "\"a\\\nb\"", "a0b", "2"},
      {"quote and backslash", "\"\\\"\\\\\"", "\"\\", "1"},
      {"carriage return kept", "\"a\rb\"", "a\rb", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scan scan = ScanFiles({c.source});
    EXPECT_EQ(T(OV3C_TOKEN_STRING, c.value), scan.tokens);
    EXPECT_EQ(c.lines, scan.lines);
    EXPECT_EQ("", scan.errors);
  }
}

TEST(OV3CLexer, LexicalErrorsAreReportedAndSkipped) {
  struct Case {
    const char* name;
    const char* source;
    std::string tokens;
    const char* message;
  };
  const Case cases[] = {
      {"illegal character", "a $ b",
       Join({T(OV3C_TOKEN_IDENTIFIER, "a"), T(OV3C_TOKEN_IDENTIFIER, "b")}),
       "at line 1: Illegar char '$'.\n"},
      {"lone carriage return", "a\rb",
       Join({T(OV3C_TOKEN_IDENTIFIER, "a"), T(OV3C_TOKEN_IDENTIFIER, "b")}),
       "at line 1: Illegar char '\r'.\n"},
      {"bad escape", "\"a\\qb\"", T(OV3C_TOKEN_STRING, "ab"),
       "at line 1: Illegar char '\\q' in string.\n"},
      {"unterminated string", "a \"bc\n", T(OV3C_TOKEN_IDENTIFIER, "a"),
       "at line 2: \tUnterminated string.\n"},
      {"unterminated comment", "a /* bc\n", T(OV3C_TOKEN_IDENTIFIER, "a"),
       "at line 2: \tUnterminated comment.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scan scan = ScanFiles({c.source});
    EXPECT_EQ(c.tokens, scan.tokens);
    // The path in the message changes from run to run, so the text is split here: the beginning is
    // checked by position, and the tail from "at line" must match in full. A second message would
    // make the tail longer and fail the test.
    std::string::size_type at = scan.errors.find(" at line ");
    ASSERT_NE(std::string::npos, at);
    EXPECT_EQ(0u, scan.errors.find("Parse error in file \""));
    EXPECT_EQ(std::string(c.message), scan.errors.substr(at + 1));
  }
}

TEST(OV3CLexer, LinesAreCountedPerFileAndCrLfCountsOnce) {
  Scan scan = ScanFiles({"a\r\nb\n\nc", "d\ne"});
  EXPECT_EQ("1 2 4 1 2", scan.lines);
  EXPECT_EQ("", scan.errors);
}

TEST(OV3CLexer, FilesFormOneStreamAndCommentsContinueAcrossThem) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    std::string tokens;
  };
  const Case cases[] = {
      {"tokens never span files", "ab", "cd",
       Join({T(OV3C_TOKEN_IDENTIFIER, "ab"), T(OV3C_TOKEN_IDENTIFIER, "cd")})},
      {"line comment without final line feed", "a // comment", "b\nc",
       Join({T(OV3C_TOKEN_IDENTIFIER, "a"), T(OV3C_TOKEN_IDENTIFIER, "c")})},
      {"block comment", "a /* open", "b */ c",
       Join({T(OV3C_TOKEN_IDENTIFIER, "a"), T(OV3C_TOKEN_IDENTIFIER, "c")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scan scan = ScanFiles({c.first, c.second});
    EXPECT_EQ(c.tokens, scan.tokens);
    EXPECT_EQ("", scan.errors);
  }
}

TEST(OV3CLexer, UnterminatedStringInTheLastFileEndsTheStreamWithOneReport) {
  Scan scan = ScanFiles({"x", "\"never closed"});
  EXPECT_EQ(T(OV3C_TOKEN_IDENTIFIER, "x"), scan.tokens);
  EXPECT_NE(std::string::npos, scan.errors.find(" at line 1: \tUnterminated string.\n")) << scan.errors;
  // Equal first and last positions mean that the message occurs exactly once; the check before it
  // rules out that both are npos.
  EXPECT_EQ(scan.errors.find("\tUnterminated"), scan.errors.rfind("\tUnterminated")) << scan.errors;
}

TEST(OV3CLexer, ByteFFIsAnOrdinaryCharacter) {
  // The byte 0xff held in a signed char equals -1, the usual value of EOF, and must still not end
  // the scan. Outside a string it is reported and skipped, inside one it is kept. The space after
  // \xff in the literal is needed, as b is a hex digit and would join the escape.
  Scan scan = ScanFiles({"a \xff b \"c\xff\""});
  EXPECT_EQ(Join({T(OV3C_TOKEN_IDENTIFIER, "a"), T(OV3C_TOKEN_IDENTIFIER, "b"),
                  T(OV3C_TOKEN_STRING, "c\xff")}),
            scan.tokens);
  EXPECT_NE(std::string::npos, scan.errors.find("Illegar char '\xff'."));
}
