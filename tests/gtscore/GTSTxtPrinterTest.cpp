// Tests of the GTS text syntax printers: whole models, expressions, distributions, instructions.
#include "gtscore/GTSTxtPrinter.h"

#include <gtest/gtest.h>

#include "gtscore/GTSDistributionPoint.h"
#include "gtscore/GTSEmpiricalDistribution.h"
#include "gtscore/GTSTxtDistributionPrinter.h"
#include "gtscore/GTSTxtExpressionPrinter.h"
#include "gtscore/GTSTxtInstructionPrinter.h"
#include "tests/gtscore/GTSTestSupport.h"

using namespace gtstest;

namespace {

// Expected output for both the model of BuildPump and pump.xml, compared byte for byte, so
// indents, blanks and the final newline all count. An operator inside another one is put in
// parentheses, as in "failed or ( mode == OFF )", while the outermost one is not.
char const kPumpText[] =
    "domain Mode {ON, OFF}\n"
    "block Pump\n"
    "  parameter Real lambda = 0.001;\n"
    "  Boolean failed (init = false);\n"
    "  Mode mode (init = ON);\n"
    "  Boolean out (reset = false);\n"
    "  event fail (delay = exponential(lambda));\n"
    "  observer Boolean down = failed;\n"
    "  transition\n"
    "    fail : not failed -> failed := true;\n"
    "  assertion\n"
    "    out := failed or ( mode == OFF );\n"
    "end\n";

// Returns whatever reached the writer, even when the printer reports a failure; the code goes out
// through result when the caller passes a pointer. The model is only borrowed and stays the
// caller's to delete.
std::string PrintModel(GTSAbstractModel& model, int* result = nullptr) {
  StringWriter writer;
  GTSTxtPrinter printer(false);
  int code = printer.PrintGTSModel(model, writer);
  if (result) *result = code;
  return writer.text;
}

// The printer's return code is dropped here, so callers of this helper check the text alone.
std::string PrintExpression(GTSExpression& expression) {
  StringWriter writer;
  GTSTxtExpressionPrinter printer(0);
  printer.PrintExpression(expression, writer);
  return writer.text;
}

}  // namespace

TEST(GTSTxtPrinter, PumpExampleComesOutExactly) {
  GTSModel* model = BuildPump();
  // Starts at a value the test does not expect, so the 0 checked below must have come from the
  // printer.
  int result = -1;
  EXPECT_EQ(kPumpText, PrintModel(*model, &result));
  EXPECT_EQ(0, result);
  delete model;
}

TEST(GTSTxtPrinter, PumpReadFromXmlPrintsTheSameText) {
  GTSModel* model = nullptr;
  // The two ASSERT lines leave the test before the model is dereferenced if loading fails.
  ASSERT_EQ(0, Load(DataPath("pump.xml"), model));
  ASSERT_NE(nullptr, model);
  EXPECT_EQ(kPumpText, PrintModel(*model));
  delete model;
}

TEST(GTSTxtPrinter, OptimisedModelPrintsProceduresAndInitialisation) {
  GTSModel* model = BuildPump();
  GTSInstructionManager* manager = model->GetInstructions();
  // Variables are fetched by index in declaration order: 0 is failed, 1 is mode and 2 is out.
  GTSVariable* out = model->GetVariable(2);
  GTSVariable* failed = model->GetVariable(0);
  GTSInstruction* p0 = manager->CreateProcedureBlock(
      "p0", List({manager->CreateAssignment(Ref(out), new GTSConstant(UTVariant(false)))}));
  GTSInstruction* p1 =
      manager->CreateProcedureBlock("p1", List({manager->CreateAssignment(Ref(out), Ref(failed))}));
  // This transition now carries p1 as its post-instruction, which the printer shows as "# call
  // p1;" after the action. The body of p1 is printed once, in the procedure section.
  static_cast<GTSTransition*>(model->GetTransitions()->GetCell(0))->SetAssertion(p1);
  model->SetInitialisations(p0);
  // The flag selects the other layout: the header gets the "(Optimized)" mark, and procedures with
  // an initialization section take the place of the assertion section.
  model->SetIsOptimizedAssertion();
  std::string text = PrintModel(*model);
  EXPECT_NE(std::string::npos, text.find("block Pump // (Optimized)\n"));
  char const kTail[] =
      "  transition\n"
      "    fail : not failed -> failed := true; # call p1;\n"
      "  procedure p0 : \n"
      "    {\n"
      "      out := false;\n"
      "    }\n"
      "  procedure p1 : \n"
      "    {\n"
      "      out := failed;\n"
      "    }\n"
      "  initialization\n"
      "    call p0;\n"
      "end\n";
  // sizeof counts the terminating NUL of kTail, hence the - 1. The length is asserted first
  // because the unsigned subtraction on the next line would wrap for a shorter text and make
  // substr throw.
  ASSERT_GE(text.size(), sizeof(kTail) - 1);
  EXPECT_EQ(kTail, text.substr(text.size() - (sizeof(kTail) - 1)));
  delete model;
}

TEST(GTSTxtPrinter, OptimisedTransitionWithoutPostInstructionFails) {
  GTSModel* model = BuildPump();
  // With the optimised flag set, a transition needs its post-instruction, so removing it must turn
  // the return code into 1. The partial text is not checked.
  static_cast<GTSTransition*>(model->GetTransitions()->GetCell(0))->SetAssertion(nullptr);
  model->SetIsOptimizedAssertion();
  int result = 0;
  PrintModel(*model, &result);
  EXPECT_EQ(1, result);
  delete model;
}

TEST(GTSTxtPrinter, MissingContainerWritesNothing) {
  // All eight constructor arguments are null. The printer has to notice this before its first
  // write, since even the "block" header would make the text differ from "".
  GTSModel model(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  int result = 0;
  EXPECT_EQ("", PrintModel(model, &result));
  EXPECT_EQ(1, result);
}

TEST(GTSTxtPrinter, DeclarationForms) {
  // No transitions, a parameter without type, a variable without attributes.
  UTAVLTree* parameters = new UTAVLTree(GTSTypedElement::CompareByName);
  // The empty type name still leaves its separating blank, which is why two blanks stand before k
  // in the expected text.
  parameters->InsertItem(new GTSParameter("k", new GTSConstant(UTVariant(2))));
  UTAVLTree* variables = new UTAVLTree(GTSTypedElement::CompareByName);
  // With an empty type name the word comes from the type number, 2 giving "Integer". The attribute
  // tree exists but is empty, so no parentheses follow the name.
  variables->InsertItem(
      new GTSVariable("v", 2, 0, new UTAVLTree(GTSAttribute::CompareByName), false, ""));
  UTAVLTree* observers = new UTAVLTree(GTSTypedElement::CompareByName);
  // Both observers have type number 5, and the type name decides the printed word: "event" is
  // printed as given, an empty name falls back to "symbol".
  observers->InsertItem(new GTSObserver("e", 5, "event", 0, new GTSConstant(UTVariant(1))));
  observers->InsertItem(new GTSObserver("s", 5, "", 1, new GTSConstant(UTVariant(2))));
  GTSInstructionManager* manager = new GTSInstructionManager();
  // The empty domain and event trees and the empty transition array produce no section at all,
  // while the skip assertion still prints its heading and "skip;".
  GTSModel model(new UTAVLTree(GTSDomain::CompareByName), variables,
                 new UTAVLTree(GTSEvent::CompareByName), parameters, observers, manager,
                 manager->CreateSkip(), new UTArray());
  model.SetName("B");
  EXPECT_EQ(
      "block B\n"
      "  parameter  k = 2;\n"
      "  Integer v;\n"
      "  observer event e = 1;\n"
      "  observer symbol s = 2;\n"
      "  assertion\n"
      "    skip;\n"
      "end\n",
      PrintModel(model));
}

TEST(GTSTxtPrinter, ExpressionForms) {
  // The variables live on the stack and are shared by all cases, so deleting one expression must
  // leave them usable for the expressions printed after it.
  GTSVariable a("a", 2, 0, nullptr, false, "");
  GTSVariable b("b", 2, 1, nullptr, false, "");
  GTSVariable c("c", 2, 2, nullptr, false, "");
  // Each case owns a freshly built expression. Passing true to Op marks the operator as built-in,
  // which gives the call form "min(a,( b + c ))". Reals keep a decimal part, 3.0 rather than 3,
  // and take as many digits as the value needs: 17 for 1.0 / 8760.0.
  struct Case {
    char const* name;
    GTSExpression* expression;
    char const* text;
  } cases[] = {
      {"sum", Op(GTSOperator::Add, {Ref(&a), Ref(&b)}), "a + b"},
      {"nested product", Op(GTSOperator::Add, {Ref(&a), Op(GTSOperator::Mul, {Ref(&b), Ref(&c)})}),
       "a + ( b * c )"},
      {"built-in min",
       Op(GTSOperator::Min, {Ref(&a), Op(GTSOperator::Add, {Ref(&b), Ref(&c)})}, true),
       "min(a,( b + c ))"},
      {"not", Op(GTSOperator::Not, {Ref(&a)}), "not a"},
      {"unary minus", Op(GTSOperator::Minus, {Ref(&a)}), "-a"},
      {"if then else", Op(GTSOperator::Ite, {Ref(&a), Ref(&b), Ref(&c)}),
       " if a then b else c"},
      {"integer division", Op(GTSOperator::IntDiv, {Ref(&a), Ref(&b)}), "div( a , b )"},
      {"count", Op(GTSOperator::Count, {Ref(&a), Ref(&b)}), "#( a , b )"},
      {"comparison", Op(GTSOperator::Leq, {Ref(&a), new GTSConstant(UTVariant(2.5))}),
       "a <= 2.5"},
      {"name outside the table",
       new GTSOperator(UTVariant(UTString("hypot")), List({Ref(&a), Ref(&b)}), false),
       "hypot b"},
      {"real constant", new GTSConstant(UTVariant(3.0)), "3.0"},
      {"real of eight digits", new GTSConstant(UTVariant(1.2345678e-5)), "1.2345678e-05"},
      {"real of seventeen digits", new GTSConstant(UTVariant(1.0 / 8760.0)),
       "0.00011415525114155251"},
      {"nil constant", new GTSConstant(UTVariant()), ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One side is a std::string, so this compares contents and not pointers.
    EXPECT_EQ(c.text, PrintExpression(*c.expression));
    delete c.expression;
  }
}

TEST(GTSTxtPrinter, ParameterReferencesAreCollected) {
  GTSParameter p("p", 3, new GTSConstant(UTVariant(1.0)), "");
  GTSParameter q("q", 3, new GTSConstant(UTVariant(1.0)), "");
  GTSOperator* sum = Op(GTSOperator::Add, {new GTSParameterReference(p),
                                           new GTSParameterReference(q)});
  // This overload fills the tree with the parameters it meets while printing: p + q leaves two
  // entries.
  UTAVLTree parameters(GTSTypedElement::CompareByName);
  StringWriter writer;
  GTSTxtExpressionPrinter printer(0);
  EXPECT_EQ(0, printer.PrintExpression(*sum, writer, parameters));
  EXPECT_EQ("p + q", writer.text);
  EXPECT_EQ(2, parameters.GetItemNumber());
  delete sum;
}

TEST(GTSTxtPrinter, DistributionForms) {
  // A null argument list prints the bare law name, without even empty parentheses.
  GTSStandardDistribution bare("Dirac", nullptr);
  GTSStandardDistribution dirac("Dirac", List({new GTSConstant(UTVariant(0.5))}));
  // Each point holds two constants, printed as "first:second", so the pair 2.0 and 0.5 becomes
  // "2.0:0.5".
  GTSEmpiricalDistribution curve(List(
      {new GTSDistributionPoint(List({new GTSConstant(UTVariant(0.0)), new GTSConstant(UTVariant(1.0))})),
       new GTSDistributionPoint(List({new GTSConstant(UTVariant(2.0)), new GTSConstant(UTVariant(0.5))}))}));
  struct Case {
    char const* name;
    GTSDistribution* distribution;
    char const* text;
  } cases[] = {
      {"law without arguments", &bare, "Dirac"},
      {"law", &dirac, "Dirac(0.5)"},
      {"curve", &curve, "[ 0.0:1.0 , 2.0:0.5 ]"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    StringWriter writer;
    GTSTxtDistributionPrinter printer(0);
    EXPECT_EQ(0, printer.PrintDistribution(*c.distribution, writer));
    EXPECT_EQ(c.text, writer.text);
  }
}

TEST(GTSTxtPrinter, InstructionForms) {
  GTSVariable a("a", 2, 0, nullptr, false, "");
  GTSVariable b("b", 2, 1, nullptr, false, "");
  GTSInstructionManager manager;
  // Every call asks the manager for a new assignment, so the cases do not share these.
  auto assign = [&](GTSVariable& v, int value) {
    return manager.CreateAssignment(Ref(&v), new GTSConstant(UTVariant(value)));
  };
  // The arguments are target, condition and value, though the text puts the condition first. This
  // one instruction is used alone, in block and in nested, so printing must leave it unchanged.
  GTSInstruction* conditional = manager.CreateConditionalAssignment(
      Ref(&a), Op(GTSOperator::Gt, {Ref(&b), new GTSConstant(UTVariant(0))}),
      Op(GTSOperator::Add, {Ref(&a), Ref(&b)}));
  GTSInstruction* block = manager.CreateBlock(List({assign(a, 1), conditional}));
  // A block within a fix point gives the assertion printer a nesting to flatten: three
  // instructions come out at one indent, without braces.
  GTSInstruction* nested = manager.CreateFixPoint(
      List({manager.CreateBlock(List({assign(a, 1), assign(b, 2)})), conditional}));
  struct Case {
    char const* name;
    GTSInstruction* instruction;
    bool assertion;
    char const* text;
  } cases[] = {
      {"skip action", manager.CreateSkip(), false, " skip;"},
      {"conditional: operator in the condition parenthesises the value", conditional, false,
       "  if b > 0 then a := ( a + b );"},
      {"block starts a new line", block, false,
       "\n    {\n      a := 1;\n            if b > 0 then a := ( a + b );\n    }"},
      {"assertion flattens nested blocks", nested, true,
       "  a := 1;\n  b := 2;\n  if b > 0 then a := ( a + b );\n"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    StringWriter writer;
    GTSTxtInstructionPrinter printer(1, false);
    // The switch has to be set before printing. As the assertion, each instruction stands on its
    // own indented line ending in a newline; otherwise the text is laid out to follow other text,
    // as in " skip;".
    if (c.assertion) printer.SetIsTheAssertion();
    EXPECT_EQ(0, printer.PrintInstruction(*c.instruction, writer));
    EXPECT_EQ(c.text, writer.text);
  }
}
