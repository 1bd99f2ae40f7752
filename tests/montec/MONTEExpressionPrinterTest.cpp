// Golden texts of the expression and condition printers, and their refusals.
#include "montec/MONTEExpressionPrinter.h"

#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "montec/MONTECombinedTypeChecker.h"
#include "montec/MONTEConditionPrinter.h"
#include "tests/montec/MONTETestSupport.h"

using namespace montectest;

namespace {

// A data memory with x, y, z (integer state, Boolean state, integer flow), r (real state),
// f (Boolean flow), p (real parameter) and k (integer parameter); their generated names are
// asked for in that order, so they end in 0 .. 6.
class PrinterTest : public ::testing::Test {
protected:
  // Builds the elements first and requests their names afterwards, so that the numbering depends
  // on the requests below and not on the declarations. In these calls 0 and 1 select state and
  // flow, and 1, 2 and 3 select Boolean, integer and real.
  PrinterTest() : elements(memory) {
    x = elements.Variable("x", 0, 2);
    y = elements.Variable("y", 0, 1);
    z = elements.Variable("z", 1, 2);
    r = elements.Variable("r", 0, 3);
    f = elements.Variable("f", 1, 1);
    p = elements.Parameter("p", 3);
    k = elements.Parameter("k", 2);
    renamer = std::make_unique<Renamer>(memory);
    // One counter serves names of every kind used here. X therefore ends in 0 and K in 6, and the
    // first new name a test asks for ends in 7. Inserting a request here shifts the expected texts
    // of the tests that spell out their names.
    X = Text((*renamer)->GetVariableName(*x));
    Y = Text((*renamer)->GetVariableName(*y));
    Z = Text((*renamer)->GetVariableName(*z));
    R = Text((*renamer)->GetVariableName(*r));
    F = Text((*renamer)->GetVariableName(*f));
    UTString* name = nullptr;
    (*renamer)->GetParameterName(*p, name);
    P = Text(name);
    (*renamer)->GetParameterName(*k, name);
    K = Text(name);
  }

  // Takes ownership of the expression and frees it on return, so an expression can be printed once
  // only. The text is returned even when printing fails, which lets the failure tests check how
  // far the printer got; the code goes through the optional pointer.
  std::string Print(GTSExpression* expression, int* result = nullptr) {
    std::unique_ptr<GTSExpression> owned(expression);
    StringStreamWriter writer;
    int code = MONTEExpressionPrinter(memory, 0).PrintExpression(*expression, writer);
    if (result) *result = code;
    return writer.text;
  }

  // Same ownership and return rules as Print, but through the condition printer, which reads state
  // variables from another member.
  std::string Condition(GTSExpression* expression, int* result = nullptr) {
    std::unique_ptr<GTSExpression> owned(expression);
    StringStreamWriter writer;
    int code = MONTEConditionPrinter(memory).PrintCondition(*expression, writer);
    if (result) *result = code;
    return writer.text;
  }

  MONTEDataMemory memory;
  Elements elements;
  std::unique_ptr<Renamer> renamer;
  GTSVariable *x, *y, *z, *r, *f;
  GTSParameter *p, *k;
  std::string X, Y, Z, R, F, P, K;
};

TEST_F(PrinterTest, GeneratedNamesFollowTheRequestOrder) {
  EXPECT_EQ(X, "DK3I5U2J50");
  EXPECT_EQ(Z, "PV7OCX6QZ82");
  EXPECT_EQ(P, "ZRBB5Y8W5");
  EXPECT_EQ(K, "U66M1R0CB096");
}

TEST_F(PrinterTest, WritesEachNodeAsThePartsExamplesShow) {
  // These strings hide the fixture's variables of the same name, hence this->x in the rows. Each
  // ends in the blank that follows a variable's member; a binary operator adds its own blank, so x
  // < 3 has two before the sign.
  std::string const x = X + "->HJJJLEGR ";
  std::string const y = Y + "->HJJJLEGR ";
  // Some rows show a rule. Count turns each argument into 1 or 0 and adds them. Min nests to the
  // right, so three arguments become min(1, min(2, 3)). An integer beside a real has both sides
  // cast to double, because std::min deduces one type for its two arguments and would not compile
  // with int and double.
  struct Case {
    char const* name;
    GTSExpression* expression;
    std::string expected;
  } const cases[] = {
      {"and(geq(x, 2), y)", Op(GTSOperator::And, {Op(GTSOperator::Geq, {Ref(this->x), Int(2)}), Ref(this->y)}),
       "( ( " + x + " >= 2 ) && " + y + " )"},
      {"lt keeps two blanks", Op(GTSOperator::Lt, {Ref(this->x), Int(3)}), "( " + x + " < 3 )"},
      {"real 2", Real(2.0), "2.0"},
      {"integer 2", Int(2), "2"},
      {"true", Bool(true), "true"},
      {"real keeps every digit", Real(1.2345678e-5), "1.2345678e-05"},
      {"parameter", Ref(p), P + "->I3Q0CEJ2"},
      {"flow variable", Ref(z), Z + "->HJJJLEGR "},
      {"minus", Op(GTSOperator::Minus, {Ref(this->x)}), "-" + x},
      {"plus", Op(GTSOperator::Plus, {Ref(this->x)}), x},
      {"not", Op(GTSOperator::Not, {Ref(this->y)}), "!( " + y + " )"},
      {"or of one argument", Op(GTSOperator::Or, {Ref(this->y)}), "( " + y + " )"},
      {"intdiv like div", Op(GTSOperator::IntDiv, {Ref(this->x), Int(2)}), "( " + x + " / 2 )"},
      {"ite", Op(GTSOperator::Ite, {Ref(this->y), Int(1), Int(2)}), " ( " + y + " ? 1 : 2 ) "},
      {"count", Op(GTSOperator::Count, {Ref(this->y), Bool(false)}),
       "( ( " + y + " ? 1 : 0 ) + ( false ? 1 : 0 ) ) "},
      {"count without argument", Op(GTSOperator::Count, {}), "(  ) "},
      {"min of two integers", Op(GTSOperator::Min, {Ref(this->x), Ref(this->z)}),
       "( std::min( (" + x + " ) , ( " + Z + "->HJJJLEGR  ) )  ) "},
      {"min of an integer and a real casts both",
       Op(GTSOperator::Min, {Ref(this->x), Real(2.5)}),
       "( std::min( ( static_cast< double >( " + x + " ) ) , ( static_cast< double >( 2.5 ) ) )  ) "},
      {"max of an integer and a real parameter",
       Op(GTSOperator::Max, {Ref(this->x), Ref(p)}),
       "( std::max( ( static_cast< double >( " + x + " ) ) , (  static_cast< double >( " + P +
           "->I3Q0CEJ2 ) ) )  ) "},
      {"min of one argument", Op(GTSOperator::Min, {Int(4)}), "( 4 ) "},
      {"min of three", Op(GTSOperator::Min, {Int(1), Int(2), Int(3)}),
       "( std::min( (1 ) , ( std::min( (2 ) , ( 3 ) )  ) )  ) "},
      {"mod", Op(GTSOperator::Mod, {Ref(this->x), Int(3)}), "( (" + x + " ) % ( 3 ) ) "},
      {"pow", Op(GTSOperator::Pow, {Ref(r), Real(0.5)}),
       "std::pow( (" + R + "->HJJJLEGR  ) , ( 0.5 ) ) "},
      {"sqrt", Op(GTSOperator::Sqrt, {Ref(r)}), "std::sqrt( (" + R + "->HJJJLEGR  ) ) "},
      {"floor", Op(GTSOperator::Floor, {Ref(r)}), "std::floor( (" + R + "->HJJJLEGR  ) ) "},
      {"Real", Op(GTSOperator::Real, {Ref(this->x)}),
       "static_cast< double >( (" + x + " ) ) "},
      {"Integer", Op(GTSOperator::Integer, {Ref(r)}),
       "static_cast< int >( (" + R + "->HJJJLEGR  ) ) "},
      {"time ignores its arguments", NamedOp("time", {Int(1)}), "( HA5W6VFET1->E7XJH6UUEX )"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at a value that is neither success (0) nor failure (1).
    int result = -1;
    EXPECT_EQ(Print(c.expression, &result), c.expected);
    EXPECT_EQ(result, 0);
  }
}

TEST_F(PrinterTest, ObserverReferencesAreRefused) {
  GTSObserver observer(UTString("o"), 1, UTString(), 0, nullptr);
  Messages messages;
  int result = -1;
  // The refused reference is the last operand, so the printer still writes the sign and the
  // closing parenthesis. The text alone looks finished; the result code 1 is what tells the caller
  // to reject it.
  EXPECT_EQ(Print(Op(GTSOperator::And, {Ref(this->y), new GTSObserverReference(observer)}), &result),
            "( " + Y + "->HJJJLEGR  &&  )");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Condition(new GTSObserverReference(observer), &result), "");
  EXPECT_EQ(result, 1);
  // One report per printer: the first comes from the expression printer, the second from the
  // condition printer.
  EXPECT_EQ(messages.Text(),
            "Error: observer references cannot be written into the code \"o\".\n"
            "Error: observer references cannot be written into the code \"o\".\n");
}

TEST_F(PrinterTest, SymbolsAndEventsWriteTheirGeneratedNames) {
  GTSEvent* event = elements.Event("fail");
  std::string text = Print(Op(GTSOperator::Eq, {Symbol("ON"), new GTSEventReference(*event)}));
  // The fixture has used numbers 0 to 6, so the symbol on the left gets 7 and the event on the
  // right gets 8.
  EXPECT_EQ(text, "( LCVGGHTTXLA7 == TGTI6IJEVMCB58 )");
  UTString on("ON");
  // Asking again with another string object of equal text returns the same name, not a new number.
  EXPECT_EQ(Text((*renamer)->GetSymbolName(&on)), "LCVGGHTTXLA7");
}

TEST_F(PrinterTest, ActionRightHandSidesReadTheCommittedStateOnly) {
  std::unique_ptr<GTSExpression> sum(Op(GTSOperator::Add, {Ref(this->x), Ref(z)}));
  StringStreamWriter writer;
  MONTEExpressionPrinter printer(memory, 0);
  // Switches state variables to the member that conditions read too. The flow z has no such second
  // member in the text and keeps its usual one, as the expected sum shows.
  printer.SetReadCommittedState(true);
  EXPECT_EQ(printer.PrintExpression(*sum, writer), 0);
  EXPECT_EQ(writer.text, "( " + X + "->JJ7M5WJJ  + " + Z + "->HJJJLEGR  )");
}

TEST_F(PrinterTest, WhatCppCannotHoldFailsWithAReport) {
  // The texts pin where printing stops. A missing argument before the last leaves a marker and
  // ends the operator before its sign, while a missing last argument leaves a gap and the
  // parenthesis is still closed. A failing first operand of lt lets the sign out, then stops. A
  // string constant leaves nothing in the output and is quoted in the message only; an infinite
  // real is refused because C++ has no literal for it.
  struct Case {
    char const* name;
    GTSExpression* expression;
    std::string text;
    std::string message;
  } const cases[] = {
      {"operator kept by name", NamedOp("neg", {Ref(this->x)}), "::NOK::37::neg::",
       "Error: unknown operator \"neg\".\n"},
      {"code outside the table", new GTSOperator(UTVariant(40), List({}), false),
       "::NOK::37::40::", "Error: unknown operator \"40\".\n"},
      {"missing argument before the last", Op(GTSOperator::And, {nullptr, Ref(this->y)}),
       "(  ::NOK::32:: ", "Error: missing argument of the operator \"and\".\n"},
      {"missing last argument", Op(GTSOperator::Add, {Ref(this->x), nullptr}),
       "( " + X + "->HJJJLEGR  +  )", "Error: missing argument of the operator \"add\".\n"},
      {"missing argument of a function", Op(GTSOperator::Abs, {nullptr}),
       "std::abs( ( ::NOK::  ) ) ", "Error: missing argument of the operator \"abs\".\n"},
      {"string constant", Op(GTSOperator::Add, {Int(1), String("0 ); } int f() { ( 0")}),
       "( 1 +  )",
       "Error: string constants cannot be written into the code \"0 ); } int f() { ( 0\".\n"},
      {"infinite real", Real(std::numeric_limits<double>::infinity()), "",
       "Error: real constant that is not finite \"inf\".\n"},
      {"error inside an operand stops the operator", Op(GTSOperator::Lt, {NamedOp("neg", {}), Int(1)}),
       "( ::NOK::37::neg:: < ", "Error: unknown operator \"neg\".\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // Created anew for each row, so that the comparison below sees this row's report alone.
    Messages messages;
    int result = -1;
    EXPECT_EQ(Print(c.expression, &result), c.text);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(messages.Text(), c.message);
  }
}

TEST_F(PrinterTest, WithoutWriterNothingIsPrinted) {
  GTSVariableReference reference(*x);
  MONTEExpressionPrinter printer(memory, 0);
  // Calling a visit method directly bypasses PrintExpression, the call that hands over the writer,
  // so the visit has nowhere to write and fails.
  EXPECT_EQ(printer.VisitVariableReference(reference), 1);
  // A null argument list differs from an empty one: count with an empty list prints "(  ) " and
  // succeeds, whereas null fails before a character is written.
  GTSOperator empty(UTVariant(static_cast<int>(GTSOperator::And)), nullptr, false);
  StringStreamWriter writer;
  EXPECT_EQ(printer.PrintExpression(empty, writer), 1);
  EXPECT_EQ(writer.text, "");
}

TEST_F(PrinterTest, ConditionsFollowTheirOwnRules) {
  GTSEvent* event = elements.Event("e");
  // In a condition a state variable is read through JJ7M5WJJ, while a flow keeps the member
  // HJJJLEGR that ordinary expressions use.
  std::string const s = X + "->JJ7M5WJJ ";
  std::string const fl = F + "->HJJJLEGR ";
  struct Case {
    char const* name;
    GTSExpression* expression;
    std::string expected;
  } const cases[] = {
      {"state and flow members", Op(GTSOperator::Lt, {Ref(this->x), Ref(z)}),
       "( " + s + " < " + Z + "->HJJJLEGR  )"},
      {"a lone Boolean state variable", Ref(this->y), Y + "->JJ7M5WJJ "},
      {"ite without parentheses", Op(GTSOperator::Eq, {Ref(this->x), Op(GTSOperator::Ite, {Ref(f), Int(1), Int(2)})}),
       "( " + s + " == " + fl + " ? 1 : 2 )"},
      {"min without casts", Op(GTSOperator::Min, {Ref(this->x), Real(2.5)}),
       "( std::min( (" + s + " ) , ( 2.5 ) )  ) "},
      {"event writes nothing", Op(GTSOperator::And, {Ref(this->y), new GTSEventReference(*event)}),
       "( " + Y + "->JJ7M5WJJ  &&  )"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    int result = -1;
    EXPECT_EQ(Condition(c.expression, &result), c.expected);
    EXPECT_EQ(result, 0);
  }
}

TEST_F(PrinterTest, ConditionFailuresUseTheirMarkers) {
  // The markers carry other numbers than in the expression printer: 23 instead of 37 for an
  // unknown operator, 17 instead of 32 for a missing argument. A marker found in a text therefore
  // tells which printer wrote it.
  struct Case {
    char const* name;
    GTSExpression* expression;
    std::string text;
  } const cases[] = {
      {"unknown operator", NamedOp("neg", {}), "::NOK::23::neg::"},
      {"missing argument of or", Op(GTSOperator::Or, {nullptr, Ref(this->y)}), "(  ::NOK::17:: "},
      {"mod stops before its middle", Op(GTSOperator::Mod, {NamedOp("neg", {}), Int(2)}),
       "( (::NOK::23::neg::"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // Captures the reports without comparing them; this test pins only the markers and the result.
    Messages messages;
    int result = -1;
    EXPECT_EQ(Condition(c.expression, &result), c.text);
    EXPECT_EQ(result, 1);
  }
}

TEST_F(PrinterTest, TypeCheckerSeesOperandsInsideArguments) {
  struct Case {
    char const* name;
    // Refers to an array that lives as long as the table itself, since the rows are
    // brace-initialised aggregates. A row copied elsewhere must not outlive the table.
    std::initializer_list<GTSExpression*> arguments;
    // True only when an integer and a real both occur, at any depth: in the second row the real r
    // sits inside a product. A Boolean counts as neither, so y beside 1.5 is not mixed.
    bool mixed;
  } const cases[] = {
      {"two integers", {Ref(this->x), Ref(z)}, false},
      {"integer and real deep inside", {Ref(this->x), Op(GTSOperator::Mul, {Int(2), Ref(r)})}, true},
      {"integer parameter and real constant", {Ref(k), Real(1.5)}, true},
      {"Booleans count for nothing", {Ref(this->y), Real(1.5)}, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<UTList> arguments(List(c.arguments));
    bool mixed = false;
    EXPECT_EQ(MONTECombinedTypeChecker(memory).CheckIntAndReal(*arguments, mixed), 0);
    EXPECT_EQ(mixed, c.mixed);
    // Frees the expressions; the unique_ptr then deletes the list object that held them.
    arguments->DeleteItems(GTSExpression::Free);
  }
}

}  // namespace
