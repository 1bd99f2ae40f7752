// Script expression evaluation: values and types of each kind of expression, run through
// assignments so that variables and re-evaluation are exercised as in a script.
#include "vort/script/VORTScriptCalculator.h"

#include <string>

#include <gtest/gtest.h>

#include "quil/extensions/QUILManagedList.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILStringStream.h"
#include "tests/vort/script/VORTScriptTestSupport.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTScriptCommand.h"
#include "vort/script/VORTScriptEnvironment.h"
#include "vort/script/VORTScriptExpression.h"
#include "vort/script/VORTScriptParser.h"
#include "vort/script/VORTScriptPrinter.h"
#include "vort/script/VORTScriptVariable.h"

namespace {

// Runs the statements, then gives the type code and printed form of the variable r.
std::string Evaluate(const std::string& statements) {
  // Statements share one interpreter within a call and none between calls, so variables of one
  // case cannot reach the next.
  VORTInterpreter interpreter;
  unsigned errors = 0;
  vorttest::TextFile file(statements);
  VORTScriptCommand root(VORT_STATEMENT_SCRIPT);
  interpreter.GetScriptParser()->ParseFile(&errors, file.Get(), "s.vs", &root);
  // Failures come back as plain words, which cannot equal an expected value because those begin
  // with a type code. A script with parse errors is not run.
  if (errors != 0) return "parse error";
  interpreter.ExecuteStatement(&errors, &root);
  if (errors != 0) return "run error";
  VORTScriptVariable* r = interpreter.GetEnvironment()->LookForVariable("r");
  if (r == nullptr) return "no r";
  QUILStringStream text(false, 64, 64);
  interpreter.GetScriptPrinter()->PrintValue(&errors, r->GetValue(), &text);
  // The type code is needed because the printed form hides the type: floor(2.5) gives the double
  // "3:2", while an integer 2 reads "2:2".
  return std::to_string(r->GetValue()->GetType()) + ":" + text.GetAscii();
}

TEST(VORTScriptCalculator, ValuesByKind) {
  struct Case {
    const char* statements;
    const char* value;
  };
  // The first == of a statement assigns and a later one compares, so "r == 1 == 1.0" stores true.
  // Operands of the wrong type give nil and no error, but an if whose condition is the number 1
  // goes on to its else part. Adding 0.1 ten times ends just below 1, so that range has 11 items.
  // A name without a variable, even r in its own first assignment, evaluates to itself.
  const Case cases[] = {
      {"r == 1 + 2 + 3;", "2:6"},
      {"r == 1 + 2.5;", "3:3.5"},
      {"r == 1 + true;", "0:nil"},
      {"r == 2 * 3 * 4;", "2:24"},
      {"r == 7 - 2;", "2:5"},
      {"r == 7 / 2;", "3:3.5"},
      {"r == -3;", "2:-3"},
      {"r == min(3, 1.5, 2);", "3:1.5"},
      {"r == min(2, 7);", "2:2"},
      {"r == max(-3, -1);", "2:-1"},
      {"r == mean(1, 2);", "3:1.5"},
      {"r == not 3;", "0:nil"},
      {"r == not false;", "1:true"},
      {"r == true and false and true;", "1:false"},
      {"r == true and 1;", "0:nil"},
      {"r == false or true;", "1:true"},
      {"r == 1 == 1.0;", "1:true"},
      {"r == \"x\" == x;", "1:false"},
      {"r == 1 != 2;", "1:true"},
      {"r == 1 < 2;", "1:true"},
      {"r == 2 >= 3;", "1:false"},
      {"r == abs(-2);", "3:2"},
      {"r == sqrt(4);", "3:2"},
      {"r == log(0);", "0:nil"},
      {"r == mod(7, 3);", "2:1"},
      {"r == pow(2, 10);", "3:1024"},
      {"r == floor(2.5);", "3:2"},
      {"r == ceil(2.5);", "3:3"},
      {"r == range(1, 3, 1);", "7:[1, 2, 3]"},
      {"r == range(3, 1, 1);", "7:[]"},
      {"r == range(1, 'x, 1);", "0:nil"},
      {"r == count(range(0, 1, 0.1));", "2:11"},
      {"r == [1, 2.5, \"s\", 'q];", "7:[1, 2.5, \"s\", q]"},
      {"r == [];", "7:[]"},
      {"r == if false 1 elif true 2 else 3;", "2:2"},
      {"r == if false 1 elif false 2 else 3;", "2:3"},
      {"r == if false 1;", "0:nil"},
      {"r == if 1 1 else 2;", "2:2"},
      {"x == 5; r == x;", "2:5"},
      {"x == 5; r == 'x;", "4:x"},
      {"r == x;", "4:x"},
      {"r == log10;", "4:log10"},
      {"r == r;", "4:r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    EXPECT_EQ(Evaluate(c.statements), c.value);
  }
}

TEST(VORTScriptCalculator, RangesThatWouldNeverEndGiveNil) {
  // A step of 0 or -1 never gets from 1 to 3, 10 to the power 400 is beyond a double, twenty
  // million items are refused for their number, and 1e-300 is too small a step to reach 1. A start
  // already past the end is different: range(3, 1, 1) gives an empty list.
  const char* cases[] = {
      "r == range(1, 3, 0);",
      "r == range(1, 3, -1);",
      "r == range(0, pow(10, 400), 1);",
      "r == range(0, 20000000, 1);",
      "r == range(0, 1, 1e-300);",
      "r == range(pow(-1, 0.5), 3, 1);",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Evaluate(c), "0:nil");
  }
  // The last item of a fractional step carries the accumulated error.
  EXPECT_EQ(Evaluate("l == range(0, 1, 0.1); r == count(l);"), "2:11");
}

TEST(VORTScriptCalculator, CountAndAppend) {
  struct Case {
    const char* statements;
    const char* value;
  };
  // A list counts for its items and another value for 1, so [1, 2], 3 and [] give 2 + 1 + 0 = 3.
  // append opens one level of each list: [[4]] adds the item [4], and [] adds nothing. Without
  // parentheses count is a plain identifier.
  const Case cases[] = {
      {"r == count;", "4:count"},
      {"r == count(1);", "2:1"},
      {"r == count([1, 2], 3, []);", "2:3"},
      {"r == append(1);", "7:[1]"},
      {"r == append([1, 2], 3, [[4]], []);", "7:[1, 2, 3, [4]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    EXPECT_EQ(Evaluate(c.statements), c.value);
  }
}

// append takes off the outer brackets of [[i]], so each turn adds the one-item list [i]: first
// [[0]], then [[0], [1]]. If the stored lists shared the node's values, they would change with i.
TEST(VORTScriptCalculator, ListsKeepTheirValuesWhenTheirItemsAreEvaluatedAgain) {
  // The list node's items are evaluated afresh at each turn; a list built at an earlier turn
  // keeps the values it was built with.
  EXPECT_EQ(Evaluate("i == 0; r == []; while i < 3 { r == append(r, [[i]]); i == i + 1; }"),
            "7:[[0], [1], [2]]");
}

TEST(VORTScriptCalculator, IdentifierBecomesAVariableReference) {
  VORTInterpreter interpreter;
  unsigned errors = 0;
  // The statement only serves to hold the expression x. It is never executed; the calculator is
  // called on its argument directly.
  vorttest::TextFile file("skip x;");
  VORTScriptCommand root(VORT_STATEMENT_SCRIPT);
  interpreter.GetScriptParser()->ParseFile(&errors, file.Get(), "s.vs", &root);
  ASSERT_EQ(errors, 0u);
  VORTScriptExpression* x = root.GetChild(1)->GetArgument(1);
  VORTScriptCalculator* calculator = interpreter.GetScriptCalculator();
  EXPECT_STREQ(calculator->Evaluate(x)->GetRawString(), "x");
  // The same expression node is evaluated before and after the variable exists. The first result
  // is the name itself; the second is the variable's value, and the node changes its kind to a
  // variable reference.
  VORTScriptVariable* variable = interpreter.GetEnvironment()->LookForOrNewVariable("x");
  variable->GetValue()->Set(5);
  EXPECT_EQ(calculator->Evaluate(x)->GetInt(), 5);
  EXPECT_EQ(x->GetKind(), VORT_EXPRESSION_VARIABLE);
  // Once the variable is gone the reference reads 0.0.
  interpreter.GetEnvironment()->DeleteVariables();
  // The node does not turn back into an identifier when its variable is deleted, so the result is
  // a double and not the name "x" as at first.
  EXPECT_EQ(calculator->Evaluate(x)->GetType(), QUILManagedValue::DOUBLE);
  EXPECT_EQ(calculator->Evaluate(x)->GetDouble(), 0.0);
}

}  // namespace
