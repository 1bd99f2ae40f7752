// Tests of the source re-printer: layout of the sections and the grammar's forms of
// expressions, so that the printed text reads back.
#include "ov3c/compiler/OV3ModelPrinter.h"

#include <string>

#include <gtest/gtest.h>

#include "ov3c/frontend/OV3Model.h"
#include "tests/ov3c/OV3CPrinterTestSupport.h"

namespace {

// The whole front end runs before the printer, so the result shows the model as it was read, not
// the spelling of the source. The text is made while the reader still holds the model.
std::string Reprinted(const std::string& source, const char* main = "") {
  ov3cmodeltest::Read read;
  int r = read.Source(source, main);
  EXPECT_EQ(0, r) << read.Log();
  if (read.Model() == nullptr) return "<no model>";
  return ov3cprintertest::Printed([&](UTStreamWriter& writer) {
    OV3ModelPrinter printer;
    printer.PrintModel(writer, *read.Model());
  });
}

}  // namespace

// The joint declaration "event a, b;" is printed as two, and each further member of a transition
// starts its own line with the & in front.
TEST(OV3ModelPrinter, TransitionSectionLayout) {
  EXPECT_EQ(
      "block B\n"
      "  event a;\n"
      "  event b;\n"
      "  transition\n"
      "    e :\n"
      "      !a\n"
      "      & ?b\n"
      "end\n",
      Reprinted("block B\n  event a, b;\n  transition\n    e: !a & ?b;\nend\n"));
}

// The attribute list written once for x and y is repeated on each of them. In a transition the
// braces line up behind the arrow and the body goes two columns further in; in an assertion the
// block starts at the section's own indent.
TEST(OV3ModelPrinter, BlockActionIsIndentedInsideTransitions) {
  EXPECT_EQ(
      "block B\n"
      "  Boolean x (init = true);\n"
      "  Boolean y (init = true);\n"
      "  event f;\n"
      "  transition\n"
      "    f :\n"
      "      x\n"
      "        -> {\n"
      "             x := false;\n"
      "             y := false;\n"
      "           }\n"
      "  assertion\n"
      "    {\n"
      "      x := y;\n"
      "    }\n"
      "end\n",
      Reprinted("block B\n  Boolean x, y (init = true);\n  event f;\n  transition\n"
                "    f: x -> { x := false; y := false; }\n  assertion\n    { x := y; }\nend\n"));
}

// Every infix operation in parentheses; prefix operators, conditionals and negative numbers
// parenthesised where they stand as operands, as the grammar requires.
TEST(OV3ModelPrinter, ExpressionsInTheGrammarsForms) {
  struct Case {
    const char* source;
    const char* printed;
  } cases[] = {
      {"a and (b or c)", "(a and (b or c))"},
      {"not a", "not a"},
      {"not (a == b)", "not (a == b)"},
      {"a or not b", "(a or not b)"},
      {"i + j * 2 - 3 / i", "(i + ((j * 2) - (3 / i)))"},
      {"not (not a)", "not (not a)"},
      {"i * (-j)", "(i * (-j))"},
      {"-(i + j)", "-(i + j)"},
      {"if a then i else j", "(if a then i else j)"},
      {"min(i, max(j, 2))", "min(i,max(j,2))"},
      {"div(i, 2)", "div(i,2)"},
      {"2.5 <= 1.0e-5", "(2.5 <= 1e-05)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Every operand name used in the table must be declared in this block, with a and b and c as
    // Boolean and i and j as Integer, or the source cannot be read.
    const std::string head =
        "block B\n  Boolean a (reset = false);\n  Boolean b (reset = false);\n"
        "  Boolean c (reset = false);\n  Integer i (reset = 0);\n  Integer j (reset = 0);\n"
        "  observer ";
    // The observer's type is chosen from how the source text begins: "i + j * 2 - 3 / i" starts
    // with "i +" and gets Integer, while "not a" matches nothing and gets Boolean. A new integer
    // case with another beginning must be added to this test.
    const std::string type =
        std::string(c.source).find("if") == 0 || std::string(c.source).find("min") == 0 ||
                std::string(c.source).find("div") == 0 || std::string(c.source).find("i +") == 0 ||
                std::string(c.source).find("i *") == 0 ||
                std::string(c.source).find("-(") == 0
            ? "Integer"
            : "Boolean";
    std::string printed =
        Reprinted(head + type + " o = " + c.source + ";\nend\n");
    // The search includes " o = " before and the semicolon after, so the expression must match in
    // full: "not a" would not be found in "(not a)". The rest of the block's layout is left open
    // here.
    EXPECT_NE(std::string::npos, printed.find(" o = " + std::string(c.printed) + ";\n"))
        << printed;
  }
}

TEST(OV3ModelPrinter, CurveIsWrittenAsPoints) {
  // The second point is written with the integer 2 and must come back as 2.0, like the other
  // coordinates.
  std::string printed = Reprinted(
      "block B\n  event e (delay = [0.0:0.1, 2:0.5]);\nend\n");
  EXPECT_NE(std::string::npos, printed.find("  event e (delay = [0.0:0.1, 2.0:0.5]);\n"))
      << printed;
}

TEST(OV3ModelPrinter, DeclarationsAndTheirSeparators) {
  // The order is the printer's own: Inner is declared last in M but printed before the variables
  // c1 and r. The separators are exact as well, including the line after the record, which holds a
  // single space.
  EXPECT_EQ(
      "parameter Real p = 0.5;\n"
      "\n"
      "domain D {X, Y}\n"
      "\n"
      "record R\n"
      "  Boolean f (reset = false);\n"
      "end\n"
      " \n"
      "function F(Boolean x)\n"
      "  skip;\n"
      "end\n"
      "\n"
      "operator Integer twice(Integer n)\n"
      "  (n * 2)\n"
      "end\n"
      "\n"
      "class C\n"
      "  D d (init = X);\n"
      "end\n"
      "\n"
      "block M\n"
      "  extends C;\n"
      "  block Inner\n"
      "    Boolean z (reset = false);\n"
      "  end\n"
      "  C c1;\n"
      "  R r;\n"
      "  parameter Integer k = twice(3);\n"
      "end\n",
      Reprinted("parameter Real p = 0.5;\ndomain D {X, Y}\nrecord R\n  Boolean f (reset = false);\n"
                "end\nfunction F(Boolean x)\n  skip;\nend\n"
                "operator Integer twice(Integer n)\n  n * 2\nend\n"
                "class C\n  D d (init = X);\nend\n"
                "block M\n  extends C;\n  C c1;\n  R r;\n  parameter Integer k = twice(3);\n"
                "  block Inner\n    Boolean z (reset = false);\n  end\nend\n"));
}
