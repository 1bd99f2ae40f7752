// Script parser: statement trees, expression trees and the reports of malformed scripts.
#include "vort/script/VORTScriptParser.h"

#include <string>

#include <gtest/gtest.h>

#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILString.h"
#include "tests/vort/script/VORTScriptTestSupport.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTScriptCommand.h"
#include "vort/script/VORTScriptCommandOption.h"
#include "vort/script/VORTScriptExpression.h"

namespace {

// An expression tree in prefix form: kind(children...), literals and identifiers with their
// value, variables with their name.
std::string Show(VORTScriptExpression* e) {
  // The kind goes in as its number, so the expected trees rest on the numeric values of the
  // enumeration: a + b reads 16(4:a 4:b). Inserting or moving a kind changes those strings even if
  // the parser behaves the same.
  std::string s = std::to_string(e->GetKind());
  QUILManagedValue* v = e->GetValue();
  if (e->GetKind() == VORT_EXPRESSION_VARIABLE) s += ":" + std::string(e->GetName());
  // A value has one type, so at most one of these tests adds a suffix. Raw strings stay bare and
  // strings get quotes, which keeps the identifier 4:model apart from the literal 5:"m.sbe".
  if (v->GetType() == QUILManagedValue::RAW_STRING) s += ":" + std::string(v->GetRawString());
  if (v->GetType() == QUILManagedValue::INT) s += ":" + std::to_string(v->GetInt());
  if (v->GetType() == QUILManagedValue::BOOL) s += v->GetBool() ? ":true" : ":false";
  if (v->GetType() == QUILManagedValue::STRING) s += ":\"" + std::string(v->GetString()->GetAscii()) + "\"";
  if (e->GetNumberOfChildren() > 0) {
    s += "(";
    for (int i = 1; i <= e->GetNumberOfChildren(); ++i) {
      if (i > 1) s += " ";
      s += Show(e->GetChild(i));
    }
    s += ")";
  }
  return s;
}

// A statement tree: kind[name](arguments){options}<children>.
std::string Show(VORTScriptCommand* c) {
  // Statement kinds are numbered apart from expression kinds: in 0<2(0:x 2:3)> the outer 0 is the
  // script and the inner 0 a variable. Arguments stand in parentheses and child statements in
  // angle brackets, which tells the two apart.
  std::string s = std::to_string(c->GetKind());
  if (c->GetName() != nullptr) s += std::string(":") + c->GetName();
  if (c->GetNumberOfArguments() > 0) {
    s += "(";
    for (int i = 1; i <= c->GetNumberOfArguments(); ++i) {
      if (i > 1) s += " ";
      s += Show(c->GetArgument(i));
    }
    s += ")";
  }
  // The option called format is the only one looked up, so a statement with some other option
  // would look the same as one without it.
  VORTScriptCommandOption* format = c->GetOption("format");
  if (format != nullptr) s += "{format=" + Show(format->GetValue()) + "}";
  if (c->GetNumberOfChildren() > 0) {
    s += "<";
    for (int i = 1; i <= c->GetNumberOfChildren(); ++i) {
      if (i > 1) s += " ";
      s += Show(c->GetChild(i));
    }
    s += ">";
  }
  return s;
}

struct Parsed {
  unsigned errors = 0;
  std::string tree;
  std::string err;
};

// Everything is turned into text before returning, because the interpreter, the file and the
// statement tree are locals that end with the call.
Parsed Parse(const std::string& text) {
  Parsed parsed;
  VORTInterpreter interpreter;
  vorttest::TextFile file(text);
  VORTScriptCommand root(VORT_STATEMENT_SCRIPT);
  // Google Test allows one stderr capture at a time, so it is opened just before the parse and
  // closed right after it.
  testing::internal::CaptureStderr();
  interpreter.GetScriptParser()->ParseFile(&parsed.errors, file.Get(), "s.vs", &root);
  parsed.err = testing::internal::GetCapturedStderr();
  parsed.tree = Show(&root);
  return parsed;
}

TEST(VORTScriptParser, StatementTrees) {
  struct Case {
    const char* name;
    const char* text;
    const char* tree;
  };
  // In x == 1 == 2 the first == makes the assignment (2) and the second is the comparison (9) on
  // its right-hand side. The target is a variable, 0:x, while a name read in an expression is an
  // identifier, 4:x. An if statement (4) holds one conditional branch (3) for each if or elif, and
  // the else statement follows as a plain last child.
  const Case cases[] = {
      {"comments only", "// x\n/* y */", "0"},
      {"set with three arguments", "set option verbose true;",
       "0<1:set(4:option 4:verbose 1:true)>"},
      {"load with an option", "load model \"m.sbe\" format = open-psa;",
       "0<1:load(4:model 5:\"m.sbe\"){format=4:open-psa}>"},
      {"last option wins", "load model format = sbe \"m\" format = open-psa;",
       "0<1:load(4:model 5:\"m\"){format=4:open-psa}>"},
      {"assignment", "x == 3;", "0<2(0:x 2:3)>"},
      {"comparison inside an expression", "x == 1 == 2;", "0<2(0:x 9(2:1 2:2))>"},
      {"if elif elif else", "if a skip; elif b skip; elif c skip; else test;",
       "0<4<3(4:a)<1:skip> 3(4:b)<1:skip> 3(4:c)<1:skip> 1:test>>"},
      {"while with a block", "while x < 3 { x == x + 1; }",
       "0<5(11(4:x 2:3))<6<2(0:x 16(4:x 2:1))>>>"},
      {"empty block", "{ }", "0<6>"},
      {"if at the end of the file", "if a skip;", "0<4<3(4:a)<1:skip>>>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parsed parsed = Parse(c.text);
    EXPECT_EQ(parsed.errors, 0u) << parsed.err;
    EXPECT_EQ(parsed.tree, c.tree);
  }
}

TEST(VORTScriptParser, ExpressionTrees) {
  struct Case {
    const char* text;
    const char* tree;
  };
  // Each text is a whole print argument list, so it may give several trees: a - b - c yields two,
  // 17(4:a 4:b) and 15(4:c), the second being a unary minus. Unary minus groups before *, so -a *
  // b is 18(15(4:a) 4:b).
  const Case cases[] = {
      {"a + b - c + d", "17(16(4:a 4:b) 16(4:c 4:d))"},
      {"a * b / c * d", "19(18(4:a 4:b) 18(4:c 4:d))"},
      {"-a * b", "18(15(4:a) 4:b)"},
      {"not a < b and c or d", "7(6(8(11(4:a 4:b)) 4:c) 4:d)"},
      {"a - b - c", "17(4:a 4:b) 15(4:c)"},
      {"'top 'a.b", "38:top 38:a.b"},
      {"[1, [2], []]", "36(2:1 36(2:2) 36)"},
      {"if a 1 elif b 2 else 3", "34(35(4:a 2:1) 35(4:b 2:2) 2:3)"},
      {"range(1, 3, 1) count mod(7, 2)", "37(2:1 2:3 2:1) 4:count 24(2:7 2:2)"},
      {"min(1) max(1, 2, 3) count(1) append(1, 2)", "29(2:1) 30(2:1 2:2 2:3) 32(2:1) 33(2:1 2:2)"},
      {"(a + b) * c", "18(16(4:a 4:b) 4:c)"},
      {"2147483647 false", "2:2147483647 1:false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Parsed parsed = Parse(std::string("print ") + c.text + ";");
    EXPECT_EQ(parsed.errors, 0u) << parsed.err;
    EXPECT_EQ(parsed.tree, "0<1:print(" + std::string(c.tree) + ")>");
  }
}

TEST(VORTScriptParser, MalformedScriptsReportAtTheToken) {
  struct Case {
    const char* name;
    const char* text;
    const char* err;
  };
  // Columns count from 1. For a word, a number or a single = the reported column is one past the
  // token: in a.b; the path ends at 3 and the report says 4. For ; ) and [ it is the column of the
  // character itself, as with the ) at 13 in print count();. Reports of an unexpected end of file
  // carry no file, line or column.
  const Case cases[] = {
      {"single equal in an assignment", "x = 1;",
       "ERROR code: 10093 file: s.vs line: 1 column: 4\nA '==' was expected.\n---\n\n"},
      {"path at the start", "a.b;",
       "ERROR code: 13001 file: s.vs line: 1 column: 4\nA command was expected.\n---\n\n"},
      {"number at the start", "3;",
       "ERROR code: 13001 file: s.vs line: 1 column: 2\nA command was expected.\n---\n\n"},
      {"semicolon at the start", ";",
       "ERROR code: 13001 file: s.vs line: 1 column: 1\nA command was expected.\n---\n\n"},
      {"end right after a command word", "print",
       "ERROR code: 10091\nUnexpected end of file\n---\n\n"},
      {"end after an operator", "print 1 +",
       "ERROR code: 10091\nUnexpected end of file\n---\n\n"},
      {"count with empty parentheses", "print count();",
       "ERROR code: 10092 file: s.vs line: 1 column: 13\nUnexpected token ).\n---\n\n"},
      {"mod with one argument", "print mod(1);",
       "ERROR code: 10094 file: s.vs line: 1 column: 10\nUnexpected number of children\n---\n\n"},
      {"range with two arguments", "print range(1, 2);",
       "ERROR code: 10094 file: s.vs line: 1 column: 12\nUnexpected number of children\n---\n\n"},
      {"quote before a number", "print '3;",
       "ERROR code: 10093 file: s.vs line: 1 column: 9\nA identifier was expected.\n---\n\n"},
      {"list as an operand", "print 1 + [2];",
       "ERROR code: 10092 file: s.vs line: 1 column: 11\nUnexpected token [.\n---\n\n"},
      {"unclosed string", "print \"abc",
       "ERROR code: 10092 file: s.vs line: 1 column: 11\nUnexpected token abc.\n---\n\n"},
      {"integer beyond 32 bits", "print 2147483648;",
       "ERROR code: 10092 file: s.vs line: 1 column: 17\nUnexpected token 2147483648.\n---\n\n"},
      {"missing closing parenthesis", "print (1;",
       "ERROR code: 10093 file: s.vs line: 1 column: 9\nA ')' was expected.\n---\n\n"},
      {"missing closing brace", "{ skip;",
       "ERROR code: 10091\nUnexpected end of file\n---\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parsed parsed = Parse(c.text);
    // Exactly one error is expected, so a parser that went on after the first mistake and reported
    // again would fail here.
    EXPECT_EQ(parsed.errors, 1u);
    EXPECT_EQ(parsed.err, c.err);
  }
}

TEST(VORTScriptParser, StatementsBeforeTheErrorStay) {
  // The third line cannot start a statement. The skip after it is absent from the tree, so parsing
  // ends at the error instead of resuming after the next semicolon.
  Parsed parsed = Parse("skip;\ntest;\n3;\nskip;");
  EXPECT_EQ(parsed.errors, 1u);
  EXPECT_EQ(parsed.tree, "0<1:skip 1:test>");
}

TEST(VORTScriptParser, NestingIsBoundedAtTheToken) {
  const int bound = VORTScriptParser::kMaximumDepth;
  // Within the bound: parentheses, lists and blocks as deep as allowed parse.
  std::string parentheses = "print " + std::string(bound - 2, '(') + "1" +
                            std::string(bound - 2, ')') + ";";
  // Parentheses are tried two short of the bound and blocks at the full bound, while the rejected
  // texts below go five past it. The exact depth at which parentheses start to fail is therefore
  // not fixed by this test.
  EXPECT_EQ(Parse(parentheses).errors, 0u);
  std::string blocks = std::string(bound, '{') + std::string(bound, '}');
  EXPECT_EQ(Parse(blocks).errors, 0u);

  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"parentheses", "print " + std::string(bound + 5, '(') + "1" + std::string(bound + 5, ')') + ";"},
      {"lists", "print " + std::string(bound + 5, '[') + std::string(bound + 5, ']') + ";"},
      {"blocks", std::string(bound + 5, '{') + std::string(bound + 5, '}')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parsed parsed = Parse(c.text);
    EXPECT_EQ(parsed.errors, 1u);
    // The comparison stops before the column number, which depends on the value of the bound.
    EXPECT_NE(parsed.err.find("ERROR code: 10092 file: s.vs line: 1 column: "), std::string::npos)
        << parsed.err;
  }
  // Each if takes the next one as its body, so these statements nest without a brace or
  // parenthesis and must still count towards the bound.
  std::string conditionals;
  for (int i = 0; i < bound + 5; ++i) conditionals += "if true ";
  conditionals += "skip;";
  EXPECT_EQ(Parse(conditionals).errors, 1u);
}

TEST(VORTScriptParser, StatementLocations) {
  VORTInterpreter interpreter;
  unsigned errors = 0;
  vorttest::TextFile file("skip;\n\n  test;");
  VORTScriptCommand root(VORT_STATEMENT_SCRIPT);
  interpreter.GetScriptParser()->ParseFile(&errors, file.Get(), "dir/s.vs", &root);
  ASSERT_EQ(root.GetNumberOfChildren(), 2);
  EXPECT_STREQ(root.GetChild(2)->GetFileName()->GetAscii(), "dir/s.vs");
  EXPECT_EQ(root.GetChild(2)->GetLine(), 3);
  EXPECT_EQ(root.GetChild(1)->GetLine(), 1);
}

}  // namespace
