// Tests of the Orvane parser: every construct of the grammar gives its node kinds, syntax errors
// are reported once at the right place, and deep nesting ends in "memory exhausted".
#include "ov3c/frontend/OV3CParser.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ov3c/frontend/OV3CDataMemory.h"
#include "tests/ov3c/OV3CSyntaxTestSupport.h"
#include "utility/UTAVLTree.h"

using ov3ctest::FrontEnd;
using ov3ctest::Shape;
using ov3ctest::Text;
using ov3ctest::WriteSource;

namespace {

// The source is only a fragment and the shape only the part of the tree it gives. CheckShapes puts
// the same surroundings around each fragment and its expected shape.
struct ShapeCase {
  const char* name;
  const char* source;
  const char* shape;
};

// Parses each wrapped fragment on its own and compares the whole tree as text. A shape is a node
// code followed by its children in parentheses: "block B end" gives 0(6(85(90))), the root 0 over
// block 6, whose name 85 holds the identifier 90. The two shape affixes must balance: each
// parenthesis opened in shapePrefix has to be closed in shapeSuffix.
void CheckShapes(const std::vector<ShapeCase>& cases, const std::string& prefix,
                 const std::string& suffix, const std::string& shapePrefix,
                 const std::string& shapeSuffix) {
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new front end for each case keeps the messages and the tree of one case out of the next.
    FrontEnd frontEnd;
    std::string path = WriteSource("m.ov", prefix + c.source + suffix);
    EXPECT_EQ(0, frontEnd.Parse({path}));
    EXPECT_EQ("", frontEnd.Errors());
    EXPECT_EQ(shapePrefix + c.shape + shapeSuffix, Shape(frontEnd.Root()));
  }
}

}  // namespace

// Optional parts that are missing leave no node behind: "record R end" has no clause list 13 and
// "function f() end" has neither formals 10 nor body 35. Built-in types are leaves such as 48 for
// Boolean, while a domain used as a type is 52 over its name.
TEST(OV3CParser, TopLevelDeclarationsGiveTheirNodes) {
  std::vector<ShapeCase> cases = {
      {"include", "include \"x.ov\"", "0(1(94))"},
      {"extern parameter", "parameter Real p = 1.5;", "0(2(50 85(90) 92))"},
      {"domain", "domain D { a, b }", "0(8(85(90) 9(90 90)))"},
      {"record", "record R Boolean b; end", "0(3(85(90) 13(14(48 84(85(90))))))"},
      {"empty record", "record R end", "0(3(85(90)))"},
      {"function", "function f(Integer i, D d) x := i; end",
       "0(4(85(90) 10(11(49 90) 11(52(85(90)) 90)) 35(45(85(90) 85(90)))))"},
      {"empty function", "function f() end", "0(4(85(90)))"},
      {"operator", "operator Real op(Real x) x * 2.0 end",
       "0(5(50 85(90) 10(11(50 90)) 75(85(90) 92)))"},
      {"operator without arguments", "operator Boolean op() true end", "0(5(48 85(90) 93))"},
      {"empty block", "block B end", "0(6(85(90)))"},
      {"class", "class C Real r; end", "0(7(85(90) 12(14(50 84(85(90))))))"},
      {"qualified name", "block A::B end", "0(6(85(87(90 90))))"},
      {"two declarations", "domain D {a} block B end", "0(8(85(90) 9(90)) 6(85(90)))"},
  };
  CheckShapes(cases, "", "\n", "", "");
}

// The word virtual changes the node code instead of adding a child: extends is 19 and extends
// virtual is 20, and an attribute goes from 54 to 55. A lone semicolon becomes a node 95, so "hide
// e, f;" ends in 95 where "hide e" does not. In a transition each alternative is a 30, holding its
// synchronisations 31 and 32 before the 33 that pairs guard and instruction.
TEST(OV3CParser, DeclarationClausesGiveTheirNodes) {
  std::vector<ShapeCase> cases = {
      {"variable with attributes", "Boolean a, b (init = false);",
       "14(48 84(85(90) 85(90)) 53(54(85(90) 93)))"},
      {"variable of a named type", "D d;", "14(52(85(90)) 84(85(90)))"},
      {"state", "state Integer s;", "15(49 84(85(90)))"},
      {"virtual variable", "virtual Real v;", "25(50 85(90))"},
      {"parameter", "parameter Symbol p = x;", "16(51 85(90) 85(90))"},
      {"event with classical and virtual attributes",
       "event e (delay = exponential(p), virtual w = 1);",
       "17(84(85(90)) 53(54(85(90) 77(79(85(90)) 80(85(90)))) 55(85(90) 91)))"},
      {"observer", "observer Boolean o = a or b or c;", "18(48 85(90) 62(85(90) 85(90) 85(90)))"},
      {"extends", "extends C (x = 1);", "19(85(90) 53(54(85(90) 91)))"},
      {"extends virtual", "extends virtual C;", "20(85(90))"},
      {"embeds", "embeds E as e;", "21(85(90) 83(90))"},
      {"embeds virtual", "embeds virtual E as e;", "22(85(90) 83(90))"},
      {"clones", "clones K as k (y = 2);", "23(85(90) 83(90) 53(54(85(90) 91)))"},
      {"clones virtual", "clones virtual K as k;", "24(85(90) 83(90))"},
      {"nested block", "block N end", "6(85(90))"},
      {"transition", "transition t: a -> x := 1;",
       "26(28(85(90) 29(30(33(85(90) 45(85(90) 91))))))"},
      {"transition closed by a semicolon", "transition t: a -> x := 1; ;",
       "26(28(85(90) 29(30(33(85(90) 45(85(90) 91)))) 95))"},
      {"synchronisation and alternatives", "transition t: !e & ?f & g -> skip; | h -> skip;",
       "26(28(85(90) 29(30(31(85(90)) 32(85(90)) 33(85(90) 47)) 30(33(85(90) 47)))))"},
      {"hide", "transition hide e, f; t: true -> skip;",
       "26(27(84(85(90) 85(90)) 95) 28(85(90) 29(30(33(93 47)))))"},
      {"hide without semicolon", "transition hide e", "26(27(84(85(90))))"},
      {"assertion", "assertion x := y; skip;", "34(35(45(85(90) 85(90)) 47))"},
  };
  // The shape prefix opens the root 0, the block 6 and its clause list 12, hence the three closing
  // parentheses.
  CheckShapes(cases, "block B\n", "\nend\n", "0(6(85(90) 12(", ")))");
}

// An else belongs to the nearest if: "if c then if d then x := 1; else y := 2;" is a 36 without
// else around a 37 with one. A switch with no case has just the default 42 and no case list 40,
// and a call without arguments has no argument list 44.
TEST(OV3CParser, InstructionsGiveTheirNodes) {
  std::vector<ShapeCase> cases = {
      {"if then", "if c then x := 1;", "36(85(90) 45(85(90) 91))"},
      {"if then else", "if c then x := 1; else y := 2;",
       "37(85(90) 45(85(90) 91) 45(85(90) 91))"},
      {"else of the inner if", "if c then if d then x := 1; else y := 2;",
       "36(85(90) 37(85(90) 45(85(90) 91) 45(85(90) 91)))"},
      {"block", "{ x := 1; y := 2; }", "38(35(45(85(90) 91) 45(85(90) 91)))"},
      {"switch", "switch { case a: x := 1; case b: x := 2; default: skip; }",
       "39(40(41(85(90) 45(85(90) 91)) 41(85(90) 45(85(90) 91))) 42(47))"},
      {"switch without case", "switch { default: skip; }", "39(42(47))"},
      {"function call", "f(a, 1);", "43(85(90) 44(85(90) 91))"},
      {"function call without argument", "f();", "43(85(90))"},
      {"bidirectional assignment", "x :=: y;", "46(85(90) 85(90))"},
      {"skip", "skip;", "47"},
  };
  CheckShapes(cases, "block B assertion ", "\nend\n", "0(6(85(90) 12(34(35(", ")))))");
}

// Chains of one operator are flat, so "a + b + c" is one 71 with three children, but mixed chains
// nest to the right: "a + b - c" is 71(a 72(b c)), and "a / b * c" is 74(a 75(b c)), which puts
// the product in the divisor. A minus covers the whole product after it, and a unary plus leaves
// no node. Parentheses stay as 76, which stops a chain from being flattened through them. Paths
// nest to the right too, with 86 for a dot and 87 for a double colon.
TEST(OV3CParser, ExpressionsGiveTheirNodes) {
  std::vector<ShapeCase> cases = {
      {"if then else", "if c then 1 else 2", "57(85(90) 91 91)"},
      {"switch", "switch { case a: 1 default: 2 }", "58(59(60(85(90) 91)) 61(91))"},
      {"switch without case", "switch { default: 2 }", "58(61(91))"},
      {"point list", "[0 : 1.0, 0.5 : 2.0]", "81(82(91 92) 82(92 92))"},
      {"or chain", "a or b or c", "62(85(90) 85(90) 85(90))"},
      {"and chain", "a and b and c", "63(85(90) 85(90) 85(90))"},
      {"and binds tighter than or", "a or b and c", "62(85(90) 63(85(90) 85(90)))"},
      {"not of a comparison", "not a == b", "64(65(85(90) 85(90)))"},
      {"not before and", "not a and b", "63(64(85(90)) 85(90))"},
      {"not equal", "a != b", "66(85(90) 85(90))"},
      {"lesser", "a < b", "67(85(90) 85(90))"},
      {"greater", "a > b", "68(85(90) 85(90))"},
      {"lesser or equal", "a <= b", "69(85(90) 85(90))"},
      {"greater or equal", "a >= b", "70(85(90) 85(90))"},
      {"sum chain", "a + b + c", "71(85(90) 85(90) 85(90))"},
      {"difference", "a - b", "72(85(90) 85(90))"},
      {"difference inside a sum", "a + b - c", "71(85(90) 72(85(90) 85(90)))"},
      {"minus of a product", "-a * b", "73(75(85(90) 85(90)))"},
      {"unary plus", "+a", "85(90)"},
      {"plus minus", "a + -b", "71(85(90) 73(85(90)))"},
      {"product in a quotient's divisor", "a / b * c", "74(85(90) 75(85(90) 85(90)))"},
      {"product in a quotient's dividend", "a * b / c", "74(75(85(90) 85(90)) 85(90))"},
      {"parentheses", "(a - b) - c", "72(76(72(85(90) 85(90))) 85(90))"},
      {"no flattening through parentheses", "(a + b) + c", "71(76(71(85(90) 85(90))) 85(90))"},
      {"built-in call", "min(a, 1)", "77(78 80(85(90) 91))"},
      {"hash call", "#(a)", "77(78 80(85(90)))"},
      {"type call", "Boolean(1)", "77(78 80(91))"},
      {"constant call", "constant(1.0)", "77(78 80(92))"},
      {"user call without arguments", "f()", "77(79(85(90)))"},
      {"policy", "restart", "56"},
      {"booleans", "true or false", "62(93 93)"},
      {"numbers", "1 + 1.5e3", "71(91 92)"},
      {"owner head", "owner.x", "85(86(88 90))"},
      {"main head and mixed separators", "main::a.b", "85(87(89 86(90 90)))"},
      {"owner inside a name", "a.owner.b", "85(86(90 86(88 90)))"},
      {"conditional inside parentheses", "a + (if c then 1 else 2)",
       "71(85(90) 76(57(85(90) 91 91)))"},
  };
  CheckShapes(cases, "block B assertion x := ", ";\nend\n", "0(6(85(90) 12(34(35(45(85(90) ",
              "))))))");
}

// Shapes compare only codes, and min, #, log10 and div all share the code 78, so their texts are
// what tells these functions apart. The text of a path node spells the full path with its own
// separators.
TEST(OV3CParser, NodesCarryTheirTexts) {
  FrontEnd frontEnd;
  std::string path = WriteSource(
      "m.ov", "block B assertion x := min(#(y), log10(1), div(2, 3)) + 0.5 + a.b::c; end\n");
  ASSERT_EQ(0, frontEnd.Parse({path}));
  // root -> block -> clauses -> assertion -> list -> assignment -> sum
  UTASTNode* sum = frontEnd.Root()->GetFirstChild()->GetLastChild()->GetFirstChild()
                       ->GetFirstChild()->GetFirstChild()->GetLastChild();
  // Stops the test if the walk did not end on the sum, since the lines below follow its children
  // without checking for null.
  ASSERT_EQ(71, sum->GetCode());
  UTASTNode* call = sum->GetFirstChild();
  EXPECT_EQ("min", Text(call->GetFirstChild()));
  UTASTNode* arguments = call->GetLastChild();
  EXPECT_EQ("#", Text(arguments->GetFirstChild()->GetFirstChild()));
  EXPECT_EQ("log10", Text(arguments->GetFirstChild()->GetNextSibling()->GetFirstChild()));
  EXPECT_EQ("div", Text(arguments->GetLastChild()->GetFirstChild()));
  EXPECT_EQ("0.5", Text(call->GetNextSibling()));
  EXPECT_EQ("a.b::c", Text(sum->GetLastChild()));
  EXPECT_EQ("x", Text(sum->GetParent()->GetFirstChild()));
}

TEST(OV3CParser, NodesCarryFileAndLineOfTheirLastToken) {
  FrontEnd frontEnd;
  std::string path = WriteSource("m.ov", "block B\n  Boolean b;\n\nend\n");
  ASSERT_EQ(0, frontEnd.Parse({path}));
  UTASTNode* block = frontEnd.Root()->GetFirstChild();
  EXPECT_EQ(4, block->GetLineDeclaration());
  EXPECT_EQ(path, block->GetFileDeclaration()->ToCString());
  UTASTNode* variable = block->GetLastChild()->GetFirstChild();
  EXPECT_EQ(2, variable->GetLineDeclaration());
}

TEST(OV3CParser, SyntaxErrorsAreReportedOnceAtTheOffendingToken) {
  struct Case {
    const char* name;
    const char* source;
    int line;
  };
  const Case cases[] = {
      {"chained subtraction", "assertion x := a - b\n - c;", 2},
      {"minus then subtraction", "assertion x := -a - b;", 1},
      {"minus inside a product", "assertion x := a *\n -b;", 2},
      {"subtraction of a minus", "assertion x := a - -b;", 1},
      {"chained division", "assertion x := a / b / c;", 1},
      {"chained comparison", "assertion x := a < b < c;", 1},
      {"double not", "assertion x := not not a;", 1},
      {"integer ordinate", "assertion x := [0 : 1];", 1},
      {"owner last", "assertion x := x.owner;", 1},
      {"conditional as operand", "assertion x := a + if c then 1 else 2;", 1},
      {"empty braces", "assertion { }", 1},
      {"missing semicolon", "assertion x := 1\n\ny := 2;", 3},
      {"domain-typed variable after a transition", "transition t: a -> skip;\n D d;", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd frontEnd;
    std::string path =
        WriteSource("m.ov", std::string("block B ") + c.source + " end\n");
    EXPECT_EQ(1, frontEnd.Parse({path}));
    // Comparing the full text also proves that no second message follows the first.
    EXPECT_EQ("Parse error in file \"" + path + "\" at line " + std::to_string(c.line) +
                  ": syntax error\n",
              frontEnd.Errors());
  }
}

TEST(OV3CParser, SyntaxErrorKeepsEarlierDeclarationsAndReadsTheRest) {
  FrontEnd frontEnd;
  std::string first = WriteSource("a.ov", "domain D { x }\n");
  std::string second = WriteSource("b.ov", "block B\n  Boolean b\nend\n");
  std::string third = WriteSource("c.ov", "block C end\n $\n");
  // The result is 1 although two messages are written, so it is not a count of errors.
  EXPECT_EQ(1, frontEnd.Parse({first, second, third}));
  EXPECT_EQ("Parse error in file \"" + second + "\" at line 3: syntax error\n"
            "Parse error in file \"" + third + "\" at line 2: Illegar char '$'.\n",
            frontEnd.Errors());
  // Only the domain of the first file is in the tree; neither block B nor block C left a node.
  EXPECT_EQ("0(8(85(90) 9(90)))", Shape(frontEnd.Root()));
  EXPECT_EQ(first + "," + second + "," + third, ov3ctest::ListText(frontEnd.Opened()));
}

TEST(OV3CParser, MissingEndIsReportedAtTheEndOfTheLastFile) {
  FrontEnd frontEnd;
  std::string path = WriteSource("m.ov", "block B\n  Boolean b;\n");
  EXPECT_EQ(1, frontEnd.Parse({path}));
  EXPECT_EQ("Parse error in file \"" + path + "\" at line 3: syntax error\n", frontEnd.Errors());
}

// Input made only of comments succeeds with a null root, not with an empty node 0, so code that
// walks the tree has to check for null after a successful parse.
TEST(OV3CParser, EmptyInputGivesNoRoot) {
  FrontEnd frontEnd;
  std::string path = WriteSource("m.ov", "// nothing here\n/* nor here */\n");
  EXPECT_EQ(0, frontEnd.Parse({path}));
  EXPECT_EQ(nullptr, frontEnd.Root());
  EXPECT_EQ("", frontEnd.Errors());
}

// Nesting beyond what the parser can hold must end in an ordinary error message and a result of 1.
// ModerateNestingIsAccepted gives the other side of the limit.
TEST(OV3CParser, DeepNestingEndsInMemoryExhausted) {
  struct Case {
    const char* name;
    std::string open;
    std::string close;
  };
  const Case cases[] = {
      {"parentheses", "(", ")"},
      {"calls", "f(", ")"},
      {"conditionals", "if c then ", " else 0"},
      {"minus in parentheses", "-(", ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string source = "block B assertion x := ";
    // All openings come before the innermost 1. With two levels the conditionals would read "if c
    // then if c then 1 else 0 else 0", so no level can be finished before the deepest one is
    // reached.
    for (int i = 0; i < 10000; ++i) source += c.open;
    source += "1";
    for (int i = 0; i < 10000; ++i) source += c.close;
    source += "; end\n";
    FrontEnd frontEnd;
    std::string path = WriteSource("deep.ov", source);
    EXPECT_EQ(1, frontEnd.Parse({path}));
    EXPECT_EQ("Parse error in file \"" + path + "\" at line 1: memory exhausted\n",
              frontEnd.Errors());
  }
}

// A path needs no brackets to be deep: its nodes nest to the right, so each added ".a" is one more
// level.
TEST(OV3CParser, DeepNestingOfInstructionsAndNamesEndsInMemoryExhausted) {
  std::string blocks = "block B assertion ";
  for (int i = 0; i < 10000; ++i) blocks += "{ ";
  blocks += "skip;";
  for (int i = 0; i < 10000; ++i) blocks += " }";
  blocks += " end\n";
  std::string name = "block B assertion x := a";
  for (int i = 0; i < 6000; ++i) name += ".a";
  name += "; end\n";
  for (const std::string& source : {blocks, name}) {
    FrontEnd frontEnd;
    std::string path = WriteSource("deep.ov", source);
    EXPECT_EQ(1, frontEnd.Parse({path}));
    EXPECT_NE(std::string::npos, frontEnd.Errors().find(": memory exhausted\n"));
  }
}

// Each level leaves a parenthesis, an operand and a plus waiting for the rest, about 600 pending
// symbols at the innermost 1.
TEST(OV3CParser, ModerateNestingIsAccepted) {
  std::string source = "block B assertion x := ";
  for (int i = 0; i < 200; ++i) source += "(a + ";
  source += "1";
  for (int i = 0; i < 200; ++i) source += ")";
  source += "; end\n";
  FrontEnd frontEnd;
  std::string path = WriteSource("m.ov", source);
  EXPECT_EQ(0, frontEnd.Parse({path}));
  EXPECT_EQ("", frontEnd.Errors());
}

// Parsing also fills lists in the data memory, which is reached through the grammar manager and
// not through the front end.
TEST(OV3CParser, DeclarationsAndNamesAreRecorded) {
  FrontEnd frontEnd;
  std::string path = WriteSource(
      "m.ov",
      "parameter Real p = 1.0;\n"
      "domain D { a, b }\n"
      "record R end\n"
      "function F() end\n"
      "operator Real O() 1.0 end\n"
      "class C end\n"
      "block B block N end end\n");
  ASSERT_EQ(0, frontEnd.Parse({path}));
  OV3CDataMemory* memory = OV3CGrammarManager::Get()->GetDataMemory();
  EXPECT_EQ(1, memory->GetExternParameterList()->GetItemNumber());
  EXPECT_EQ(1, memory->GetDomainList()->GetItemNumber());
  EXPECT_EQ(1, memory->GetRecordList()->GetItemNumber());
  EXPECT_EQ(1, memory->GetFunctionList()->GetItemNumber());
  EXPECT_EQ(1, memory->GetOperatorList()->GetItemNumber());
  EXPECT_EQ(1, memory->GetClassList()->GetItemNumber());
  // The nested block N is in the same list as the block B around it.
  EXPECT_EQ(2, memory->GetBlockList()->GetItemNumber());
  EXPECT_EQ(2, memory->GetDomainValues()->GetItemNumber());
  EXPECT_EQ(2, memory->GetBlockNames()->GetItemNumber());
  // The eight are p, D, R, F, O, C, B and N. The domain values a and b are bare identifiers, not
  // paths, and do not count.
  EXPECT_EQ(8, memory->GetPathIdentifierList()->GetItemNumber());
  UTString key("O");
  // The cast fixes the signature with two void pointers that LookForItem is given here.
  EXPECT_NE(nullptr, memory->GetOperatorNames()->LookForItem(
                         static_cast<int (*)(void*, void*)>(&UTString::Compare), &key));
}
