// Tests of the Orvane count printer: declarations are counted, not instances.
#include "ov3c/compiler/OV3InformationPrinter.h"

#include <string>

#include <gtest/gtest.h>

#include "ov3c/frontend/OV3Model.h"
#include "tests/ov3c/OV3CPrinterTestSupport.h"

namespace {

// The reader owns the model and lives until the return, so the text is printed before the model
// goes away. An empty main names no main class; "C" makes class C the main element.
std::string Counts(const char* source, const char* main = "") {
  ov3cmodeltest::Read read;
  int r = read.Source(source, main);
  EXPECT_EQ(0, r) << read.Log();
  // A failed EXPECT does not stop the function, so this guard keeps a failed read from
  // dereferencing a null model.
  if (read.Model() == nullptr) return "<no model>";
  return ov3cprintertest::Printed([&](UTStreamWriter& writer) {
    OV3InformationPrinter printer;
    printer.PrintOV3Information(writer, *read.Model());
  });
}

// The arguments follow the order of the printed lines, and with fifteen integers a swapped pair
// still compiles. Variables with init are printed as state variables and those with reset as flow
// variables.
std::string Lines(int parameters, int domains, int functions, int operators, int records,
                  int classes, int blocks, int nonAtomic, int inits, int resets, int localParams,
                  int events, int transitions, int assignments, int observers) {
  auto line = [](const char* head, int n) { return std::string(head) + std::to_string(n) + "\n"; };
  return "  Orvane model information:\n" + line("    External parameter(s): ", parameters) +
         line("    Domain(s): ", domains) + line("    Function(s): ", functions) +
         line("    Operator(s): ", operators) + line("    Record(s): ", records) +
         line("    Class(es): ", classes) + line("    Block(s): ", blocks) +
         line("    Non atomic variable(s): ", nonAtomic) + line("    State variable(s): ", inits) +
         line("    Flow variable(s): ", resets) + line("    Parameter(s): ", localParams) +
         line("    Event(s): ", events) + line("    Transition(s): ", transitions) +
         line("    Instruction(s) in assertion(s): ", assignments) +
         line("    Observer(s): ", observers);
}

}  // namespace

// In the second case u and v are two non atomic variables of one class, so C and its s, event and
// transition count once each. The expected 3 instructions match the three assignments in the
// assertion, the two inside the if among them. In the first case S1 and S2 do not raise the block
// count of 1, but their variables are counted.
TEST(OV3InformationPrinter, CountsDescribeDeclarations) {
  struct Case {
    const char* name;
    const char* source;
    const char* main;
    std::string expected;
  } cases[] = {
      {"sub-blocks are not top-level blocks",
       "block M\n  block S1\n    Boolean a (reset = false);\n  end\n"
       "  block S2\n    Boolean b (init = true);\n  end\nend\n",
       "", Lines(0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0)},
      {"a class used twice is counted once",
       "class C\n  Boolean s (init = true);\n  event e;\n  transition\n    e: s -> s := false;\n"
       "end\nblock M\n  C u, v;\n  Boolean f (reset = false);\n  observer Boolean o = f;\n"
       "  assertion\n    f := u.s and v.s;\n    if f then { f := true; f := false; }\nend\n",
       "", Lines(0, 0, 0, 0, 0, 1, 1, 2, 1, 1, 0, 1, 1, 3, 1)},
      {"init and reset on one variable count on both lines",
       "block M\n  Boolean x (init = true, reset = false);\nend\n", "",
       Lines(0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0)},
      {"main class counts as a class",
       "parameter Real p = 1.0;\ndomain D {X, Y}\nclass C\n  parameter Real q = 2.0;\n"
       "  D d (init = X);\nend\n",
       "C", Lines(1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole text is compared, so a case also fixes the lines that must stay at zero.
    EXPECT_EQ(c.expected, Counts(c.source, c.main));
  }
}

TEST(OV3InformationPrinter, GeneratedUnnamedMainBlockIsNotCounted) {
  // The source declares only a domain, so the model's main block is a generated one without a
  // name. The domain gives 1 and the block line must stay 0.
  EXPECT_EQ(Lines(0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), Counts("domain D {X, Y}\n"));
}
