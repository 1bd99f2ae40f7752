// Tests of guardlint's text printer: operator priorities, instruction layout, operator names.
#include "guardlint/src/Shell/GTSPrinter.h"

#include <string>

#include <gtest/gtest.h>

#include "guardlint/src/Models/GTSExpression.h"
#include "guardlint/src/Models/GTSInstruction.h"
#include "guardlint/src/Models/GTSModel.h"
#include "guardlint/src/Shell/GTSLintEngine.h"
#include "quil/src/Basics/QUILStringStream.h"
#include "tests/guardlint/GuardlintTestSupport.h"

namespace guardlint {
namespace {

// Expression and instruction trees are built by hand, or a whole model is read through
// LintFixture, then GTSPrinter writes them into a string stream and the result is compared with
// the exact text, tabs and line ends included. Ref makes named leaves and Op hangs operands under
// an operator node. The two Printed overloads delete the tree they print, so a tree must not be
// used again after that call.
GTSExpression* Ref(const char* name) { return GTSExpression::NewVariableReference(name); }

// Operands are appended in printing order, and the node is returned so that calls can nest.
// Leaving out b gives a unary node, as the "not" and minus cases need.
GTSExpression* Op(GTSExpression* node, GTSExpression* a, GTSExpression* b = nullptr) {
  node->AppendChild(a);
  if (b != nullptr) node->AppendChild(b);
  return node;
}

// Takes over the instruction and deletes it, so a caller can pass a freshly built tree and keep no
// pointer to it.
std::string Printed(GTSInstruction* instruction) {
  QUILStringStream stream(false, 256, 256);
  GTSPrinter printer;
  printer.PrintInstructionAtOrvaneFormat(instruction, &stream);
  delete instruction;
  // The tree is already gone here, so the text must stand in the stream by itself. The std::string
  // is built before the local stream is destroyed.
  return stream.GetAscii();
}

std::string Printed(GTSExpression* expression) {
  QUILStringStream stream(false, 256, 256);
  GTSPrinter printer;
  printer.PrintExpressionAtOrvaneFormat(expression, &stream);
  delete expression;
  return stream.GetAscii();
}

TEST(GTSPrinter, OperandsBindingLooserThanTheirOperatorGetParentheses) {
  struct Case {
    GTSExpression* expression;
    const char* printed;
  };
  // All trees are built when the array is initialised, and the loop prints each one once, which
  // also frees it. The first two entries are a pair: a product under a sum stays bare, "x + y*z",
  // while a sum under a product is wrapped, "y*(x + z)". An operand of min is wrapped too,
  // although a comma already separates it.
  const Case cases[] = {
      {Op(GTSExpression::NewAdd(), Ref("x"), Op(GTSExpression::NewMul(), Ref("y"), Ref("z"))),
       "x + y*z"},
      {Op(GTSExpression::NewMul(), Ref("y"), Op(GTSExpression::NewAdd(), Ref("x"), Ref("z"))),
       "y*(x + z)"},
      {Op(GTSExpression::NewNot(), Op(GTSExpression::NewAnd(), Ref("a"), Ref("b"))),
       "not (a and b)"},
      {Op(GTSExpression::NewMinus(), Op(GTSExpression::NewAdd(), Ref("a"), Ref("b"))), "-(a + b)"},
      {Op(GTSExpression::NewMin(), Op(GTSExpression::NewAdd(), Ref("a"), Ref("b")), Ref("c")),
       "min((a + b), c)"},
      {Op(GTSExpression::NewLt(), Ref("x"), GTSExpression::NewInteger(3)), "x<3"},
      {Op(GTSExpression::NewOr(), Op(GTSExpression::NewAnd(), Ref("a"), Ref("b")), Ref("c")),
       "a and b or c"},
      {GTSExpression::NewTime(), "time()"},
      {Op(GTSExpression::NewCurve(),
          Op(GTSExpression::NewPoint(), GTSExpression::NewReal(0.5), GTSExpression::NewReal(2))),
       "[0.5:2]"},
      {Op(GTSExpression::NewIntegerCast(), GTSExpression::NewReal(1.25)), "IntegerCast(1.25)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    EXPECT_EQ(Printed(c.expression), c.printed);
  }
}

TEST(GTSPrinter, AssignmentPrintsOnOneLineAtDepthZero) {
  EXPECT_EQ(Printed(GTSInstruction::NewAssignment(
                "v", Op(GTSExpression::NewAdd(), Ref("x"),
                        Op(GTSExpression::NewMul(), Ref("y"), Ref("z"))))),
            "v := x + y*z;\n");
  // A block without children still has to print as an instruction, so it comes out as "skip;".
  EXPECT_EQ(Printed(GTSInstruction::NewBlock()), "skip;\n");
}

TEST(GTSPrinter, IfThenElseIndentsBothBranchesOneLevel) {
  GTSInstruction* body = GTSInstruction::NewBlock();
  body->AppendChild(GTSInstruction::NewAssignment("a", GTSExpression::NewInteger(1)));
  body->AppendChild(GTSInstruction::NewAssignment("b", GTSExpression::NewInteger(2)));
  // The first branch is a block, so its braces stand at one tab and its assignments at two. The
  // second branch is a single assignment and gets one tab without braces.
  GTSInstruction* ite =
      GTSInstruction::NewIfThen(Ref("c"), body, GTSInstruction::NewAssignment("a", Ref("b")));
  EXPECT_EQ(Printed(ite), "if c then\n\t{\n\t\ta := 1;\n\t\tb := 2;\n\t}\n\ta := b;\n");
}

TEST(GTSPrinter, OperatorNamesOfMessages) {
  EXPECT_STREQ(GTSPrinter::GetFunctorAtOrvaneFormat(GTSExpression::GT), ">");
  EXPECT_STREQ(GTSPrinter::GetFunctorAtOrvaneFormat(GTSExpression::LT), "<");
  EXPECT_STREQ(GTSPrinter::GetFunctorAtOrvaneFormat(GTSExpression::ITE), "if-then-else");
  EXPECT_STREQ(GTSPrinter::GetFunctorAtOrvaneFormat(GTSExpression::INT_DIV), "div");
  // A variable reference has no operator name, so the result is null and a caller must test it
  // before using it as text.
  EXPECT_EQ(GTSPrinter::GetFunctorAtOrvaneFormat(GTSExpression::VARIABLE_REFERENCE), nullptr);
}

TEST(GTSPrinter, WholeModelInTextualSyntax) {
  LintFixture fixture;
  // The symbols are given as b, a but expected as "{a, b}", and the delay 1e-3 is expected as
  // 0.001, so the printed text is not a copy of the input's spelling.
  fixture.LoadBody(
      "<define-domain name=\"D\"><Symbol value=\"b\"/><Symbol value=\"a\"/></define-domain>\n"
      "<define-block name=\"B\">\n"
      "<define-variable name=\"s\" type=\"D\"><attribute name=\"init\"><Symbol value=\"a\"/>"
      "</attribute></define-variable>\n"
      "<define-event name=\"e\"><attribute name=\"delay\"><exponential><Real value=\"1e-3\"/>"
      "</exponential></attribute></define-event>\n"
      "<define-parameter name=\"p\" type=\"Real\"><Real value=\"1\"/></define-parameter>\n"
      "<define-observer name=\"o\" type=\"Boolean\"><eq><variable name=\"s\"/>"
      "<Symbol value=\"a\"/></eq></define-observer>\n"
      "<transition><event name=\"e\"/><eq><variable name=\"s\"/><Symbol value=\"a\"/></eq>"
      "<assignment><variable name=\"s\"/><Symbol value=\"b\"/></assignment></transition>\n"
      "<assertion><skip/></assertion>\n"
      "</define-block>\n");
  // A faulty element is left out of the model, so a message here would make the text comparison
  // below misleading.
  ASSERT_TRUE(fixture.Messages().empty());
  QUILStringStream stream(false, 1024, 1024);
  GTSPrinter printer;
  printer.PrintModelAtOrvaneFormat(fixture.GetModel(), &stream);
  EXPECT_EQ(std::string(stream.GetAscii()),
            "domain D {a, b}\n"
            "\n/*\n*/\nblock B\n"
            "\tD s(init=a);\n"
            "\tevent e(delay=exponential(0.001));\n"
            "\tparameter Real p = 1;\n"
            "\tobserver Boolean o = s==a;\n"
            "\ttransition\n"
            "\t\te: s==a ->\n"
            "\t\t\ts := b;\n"
            "\tassertion\n"
            "\t\tskip;\n"
            "end\n");
  // The depth must return to zero after nested output, or the next thing printed with the same
  // printer would start indented.
  EXPECT_EQ(printer.GetDepth(), 0);
}

}  // namespace
}  // namespace guardlint
