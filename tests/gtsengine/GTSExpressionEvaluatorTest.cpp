// Tests of expression and distribution evaluation: the operator table with its nil rules,
// 32-bit integer arithmetic, lazy ite, count, and the values of delay distributions.
#include "gtsengine/GTSExpressionEvaluator.h"

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtsengine/GTSConstantDistributionEvaluator.h"
#include "gtsengine/GTSDistributionEvaluator.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "tests/gtsengine/GTSEngineTestSupport.h"

using namespace enginetest;

namespace {

using O = GTSOperator;

// One row of a table: the expression, the code its evaluation must return and, for code 0, the
// expected value. Check deletes the expression, so a row can be used once.
struct Case {
  char const* name;
  GTSExpression* expression;
  int code;
  UTVariant expected;  // its kind is checked too; nil means nil
};

void Check(std::vector<Case>& cases, GTSInterpretationContext& context) {
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    GTSExpressionEvaluator evaluator;
    // A symbol that no row expects. An evaluation that returned 0 without storing a result would
    // leave it in place and fail the type check.
    UTVariant value(UTString("untouched"));
    int code = evaluator.EvaluateExpression(*c.expression, context, value);
    EXPECT_EQ(c.code, code);
    // With another code the value is not looked at, so the Nil() in the failing rows only fills
    // the field.
    if (code == 0) {
      // The kind is compared apart from the value, because 2 and 2.0 are different results:
      // ceil(2) must give the real 2.0, not the integer 2. For nil this comparison is the whole
      // check.
      EXPECT_EQ(c.expected.GetType(), value.GetType()) << value.ToString().ToCString();
      if (!c.expected.IsNil()) {
        EXPECT_TRUE(c.expected.Equals(value)) << value.ToString().ToCString();
      }
    }
    delete c.expression;
  }
}

UTVariant Nil() { return UTVariant(); }

}  // namespace

TEST(GTSExpressionEvaluator, OperatorTable) {
  VariableSet variables;
  GTSVariable* x = variables.Add("x", true);  // stays nil
  GTSVariable* y = variables.Add("y", true);
  // Two slots, for x with id 0 and y with id 1. Slot 0 is left unset and so reads as nil.
  GTSInterpretationContext context(2);
  context.SetValue(1, UTVariant(5));
  // These helpers fix the kind of a constant, which the results depend on: div(7, 2) on two
  // integers gives 3, while div(7.0, 2) gives 3.5.
  auto I = [](int v) { return Const(UTVariant(v)); };
  auto R = [](double v) { return Const(UTVariant(v)); };
  auto B = [](bool v) { return Const(UTVariant(v)); };
  auto S = [](char const* s) { return Const(Symbol(s)); };
  // Two outcomes have to be kept apart. Code 0 with nil means that the value is undefined, as for
  // a division by zero, a nil operand or kinds that do not fit. Code 1 means that the expression
  // cannot be evaluated, as for min() without arguments, an unknown operator identifier or an
  // integer inside count. Integer division truncates towards zero: div(-7, 2) is -3 and mod(-7, 2)
  // is -1, and -3 * 2 - 1 = -7. A nil operand does not spoil and or or when another operand
  // already decides the result.
  std::vector<Case> cases = {
      {"add()", Op(O::Add, {}), 0, UTVariant(0)},
      {"mul()", Op(O::Mul, {}), 0, UTVariant(1)},
      {"or()", Op(O::Or, {}), 0, UTVariant(false)},
      {"and()", Op(O::And, {}), 0, UTVariant(true)},
      {"min()", Op(O::Min, {}), 1, Nil()},
      {"abs()", Op(O::Abs, {}), 1, Nil()},
      {"count()", Op(O::Count, {}), 0, UTVariant(0)},
      {"add(1, 2.5)", Op(O::Add, {I(1), R(2.5)}), 0, UTVariant(3.5)},
      {"add(1, true)", Op(O::Add, {I(1), B(true)}), 0, Nil()},
      {"add(y, 2, 3)", Op(O::Add, {Ref(y), I(2), I(3)}), 0, UTVariant(10)},
      {"div(7, 2)", Op(O::Div, {I(7), I(2)}), 0, UTVariant(3)},
      {"div(-7, 2)", Op(O::Div, {I(-7), I(2)}), 0, UTVariant(-3)},
      {"div(7.0, 2)", Op(O::Div, {R(7.0), I(2)}), 0, UTVariant(3.5)},
      {"div(1, 0)", Op(O::Div, {I(1), I(0)}), 0, Nil()},
      {"div(1.0, 0.0)", Op(O::Div, {R(1.0), R(0.0)}), 0, Nil()},
      {"mod(-7, 2)", Op(O::Mod, {I(-7), I(2)}), 0, UTVariant(-1)},
      {"mod(7, 0)", Op(O::Mod, {I(7), I(0)}), 0, Nil()},
      {"intdiv(7, 0)", Op(O::IntDiv, {I(7), I(0)}), 0, Nil()},
      {"mod(7.0, 2)", Op(O::Mod, {R(7.0), I(2)}), 0, Nil()},
      {"sub(a, b, c) is a - c", Op(O::Sub, {I(10), I(100), I(3)}), 0, UTVariant(7)},
      {"sub(y) uses y twice", Op(O::Sub, {Ref(y)}), 0, UTVariant(0)},
      {"and(false, x)", Op(O::And, {B(false), Ref(x)}), 0, UTVariant(false)},
      {"or(true, x)", Op(O::Or, {B(true), Ref(x)}), 0, UTVariant(true)},
      {"and(true, x)", Op(O::And, {B(true), Ref(x)}), 0, Nil()},
      {"or(false, x)", Op(O::Or, {B(false), Ref(x)}), 0, Nil()},
      {"not(1)", Op(O::Not, {I(1)}), 0, Nil()},
      {"not(false)", Op(O::Not, {B(false)}), 0, UTVariant(true)},
      {"and(1, true)", Op(O::And, {I(1), B(true)}), 0, UTVariant(true)},
      {"eq(2, 2.0)", Op(O::Eq, {I(2), R(2.0)}), 0, UTVariant(true)},
      {"eq(true, 1)", Op(O::Eq, {B(true), I(1)}), 0, Nil()},
      {"eq(x, 1)", Op(O::Eq, {Ref(x), I(1)}), 0, Nil()},
      {"df(A, B)", Op(O::Df, {S("A"), S("B")}), 0, UTVariant(true)},
      {"lt(false, true)", Op(O::Lt, {B(false), B(true)}), 0, UTVariant(true)},
      {"lt(A, B)", Op(O::Lt, {S("A"), S("B")}), 0, Nil()},
      {"eq(A, A)", Op(O::Eq, {S("A"), S("A")}), 0, UTVariant(true)},
      {"geq(y, 5)", Op(O::Geq, {Ref(y), I(5)}), 0, UTVariant(true)},
      {"min(3, 1.5, 2)", Op(O::Min, {I(3), R(1.5), I(2)}), 0, UTVariant(1.5)},
      {"max(3, 7)", Op(O::Max, {I(3), I(7)}), 0, UTVariant(7)},
      {"max(3, x)", Op(O::Max, {I(3), Ref(x)}), 0, Nil()},
      {"plus(y)", Op(O::Plus, {Ref(y)}), 0, UTVariant(5)},
      {"minus(2.5)", Op(O::Minus, {R(2.5)}), 0, UTVariant(-2.5)},
      {"abs(-4)", Op(O::Abs, {I(-4)}), 0, UTVariant(4)},
      {"ceil(2)", Op(O::Ceil, {I(2)}), 0, UTVariant(2.0)},
      {"floor(2.7)", Op(O::Floor, {R(2.7)}), 0, UTVariant(2.0)},
      {"pow(2, 10)", Op(O::Pow, {I(2), I(10)}), 0, UTVariant(1024.0)},
      {"sqrt(9)", Op(O::Sqrt, {I(9)}), 0, UTVariant(3.0)},
      {"Real(x)", Op(O::Real, {Ref(x)}), 0, UTVariant(0.0)},
      {"Integer(2.9)", Op(O::Integer, {R(2.9)}), 0, UTVariant(2)},
      {"Integer(-2.9)", Op(O::Integer, {R(-2.9)}), 0, UTVariant(-2)},
      {"count(true, false, true)", Op(O::Count, {B(true), B(false), B(true)}), 0, UTVariant(2)},
      {"count(true, x)", Op(O::Count, {B(true), Ref(x)}), 0, Nil()},
      {"count(true, 3)", Op(O::Count, {B(true), I(3)}), 1, Nil()},
      {"identifier 31", Op(31, {I(1)}), 1, Nil()},
      {"ite(true, 1, 2)", Op(O::Ite, {B(true), I(1), I(2)}), 0, UTVariant(1)},
      {"ite(false, 1, 2)", Op(O::Ite, {B(false), I(1), I(2)}), 0, UTVariant(2)},
      {"ite(y, 1, 2) by truth value", Op(O::Ite, {Ref(y), I(1), I(2)}), 0, UTVariant(1)},
      {"ite(c, a) both branches a", Op(O::Ite, {B(false), I(9)}), 0, UTVariant(9)},
  };
  Check(cases, context);
}

// Comparisons of a variable with a constant, the usual guard, read both leaves in place; an
// operand that is not a leaf, or a leaf without slot, goes the evaluated way with its codes.
TEST(GTSExpressionEvaluator, BinaryOperatorsOnLeavesAndOnTerms) {
  VariableSet variables;
  GTSVariable* s = variables.Add("s", true);
  GTSVariable* y = variables.Add("y", true);
  GTSVariable* far = variables.Add("far", true);  // no slot in the context below
  // Slots exist for the ids 0 and 1 only. The id of far is 2, so reading it fails with code 1,
  // whereas a slot that exists but is unset would give nil with code 0.
  GTSInterpretationContext context(2);
  context.SetValue(0, Symbol("WORKING"));
  context.SetValue(1, UTVariant(5));
  // Each call makes a new constant, so no two rows share a node when Check deletes their
  // expressions.
  auto W = [] { return Const(Symbol("WORKING")); };
  // In eq(y, not()) the operator without arguments stores no result, so the right side still has
  // the 5 read from y and the comparison is true. The rows with plus and not are there to leave
  // the path for two leaves, and must obey the same rules as that path.
  std::vector<Case> cases = {
      {"eq(s, WORKING)", Op(O::Eq, {Ref(s), W()}), 0, UTVariant(true)},
      {"df(s, WORKING)", Op(O::Df, {Ref(s), W()}), 0, UTVariant(false)},
      {"eq(WORKING, s)", Op(O::Eq, {W(), Ref(s)}), 0, UTVariant(true)},
      {"eq(s) compares s with itself", Op(O::Eq, {Ref(s)}), 0, UTVariant(true)},
      {"lt(s, WORKING): symbols have no order", Op(O::Lt, {Ref(s), W()}), 0, Nil()},
      {"sub(y, 2)", Op(O::Sub, {Ref(y), Const(UTVariant(2))}), 0, UTVariant(3)},
      {"eq(plus(s), WORKING)", Op(O::Eq, {Op(O::Plus, {Ref(s)}), W()}), 0, UTVariant(true)},
      {"eq(y, not()): not() leaves y's value", Op(O::Eq, {Ref(y), Op(O::Not, {})}), 0,
       UTVariant(true)},
      {"lt(y, far)", Op(O::Lt, {Ref(y), Ref(far)}), 1, Nil()},
      {"gt(far, 1)", Op(O::Gt, {Ref(far), Const(UTVariant(1))}), 1, Nil()},
  };
  Check(cases, context);
}

// A lone argument stands for both sides of a comparison and for both branches of ite, and is
// evaluated once: a nesting of such operators costs time linear in its depth (evaluated twice,
// the nesting below would take 2^64 steps), and gives the value the operator table gives.
TEST(GTSExpressionEvaluator, LoneArgumentsNestedDeepAreEvaluatedOnce) {
  VariableSet variables;
  GTSVariable* y = variables.Add("y", true);
  GTSInterpretationContext context(1);
  context.SetValue(0, UTVariant(5));
  // Wraps inner in 64 operators of the same kind, each with the previous one as its single
  // argument.
  auto Nest = [](int id, GTSExpression* inner) {
    for (int level = 0; level < 64; ++level) inner = Op(id, {inner});
    return inner;
  };
  // The values follow level by level. For eq, 5 = 5 gives true, and true = true stays true. For
  // df, both steps give false. For sub, 5 - 5 = 0 and then 0 - 0 = 0. For ite, the 5 counts as
  // true and is itself the chosen branch, so it passes through unchanged. For lt over a term, 6 <
  // 6 is false, and false < false is false again.
  std::vector<Case> cases = {
      {"eq(eq(... eq(y)))", Nest(O::Eq, Ref(y)), 0, UTVariant(true)},
      {"df(df(... df(y)))", Nest(O::Df, Ref(y)), 0, UTVariant(false)},
      {"sub(sub(... sub(y)))", Nest(O::Sub, Ref(y)), 0, UTVariant(0)},
      {"ite(ite(... ite(y)))", Nest(O::Ite, Ref(y)), 0, UTVariant(5)},
      {"ite(ite(... ite(false)))", Nest(O::Ite, Const(UTVariant(false))), 0, UTVariant(false)},
      {"lt(... add(y, 1) ...) over a term", Nest(O::Lt, Op(O::Add, {Ref(y), Const(UTVariant(1))})),
       0, UTVariant(false)},
  };
  Check(cases, context);
}

TEST(GTSExpressionEvaluator, IntegersWrapAtThirtyTwoBitsWithoutTrapping) {
  // Only constants are evaluated here, so the context needs no slots.
  GTSInterpretationContext context(0);
  auto I = [](int v) { return Const(UTVariant(v)); };
  // Results are reduced modulo 2^32. 65536 * 65536 is 2^32, which leaves 0, and the negation of
  // INT_MIN is 2^31, which wraps back to INT_MIN; abs and the two divisions by -1 follow from
  // that. In C++ such an overflow of int is undefined, and on x86 the plain division of INT_MIN by
  // -1 traps, so these rows also show that the evaluator does not leave the work to the bare
  // operators.
  std::vector<Case> cases = {
      {"max + 1", Op(O::Add, {I(INT_MAX), I(1)}), 0, UTVariant(INT_MIN)},
      {"min - 1", Op(O::Sub, {I(INT_MIN), I(1)}), 0, UTVariant(INT_MAX)},
      {"65536 * 65536", Op(O::Mul, {I(65536), I(65536)}), 0, UTVariant(0)},
      {"minus(min)", Op(O::Minus, {I(INT_MIN)}), 0, UTVariant(INT_MIN)},
      {"abs(min)", Op(O::Abs, {I(INT_MIN)}), 0, UTVariant(INT_MIN)},
      {"div(min, -1)", Op(O::Div, {I(INT_MIN), I(-1)}), 0, UTVariant(INT_MIN)},
      {"intdiv(min, -1)", Op(O::IntDiv, {I(INT_MIN), I(-1)}), 0, UTVariant(INT_MIN)},
      {"mod(min, -1)", Op(O::Mod, {I(INT_MIN), I(-1)}), 0, UTVariant(0)},
  };
  Check(cases, context);
}

TEST(GTSExpressionEvaluator, IteEvaluatesOnlyTheChosenBranch) {
  VariableSet variables;
  GTSVariable* x = variables.Add("x", true);
  GTSInterpretationContext context(1);
  // A parameter without an expression, whose evaluation gives code 1. It works as a probe: a row
  // that returns 0 proves that the branch holding it was not evaluated.
  GTSParameter broken(UTString("broken"), nullptr);
  // The references point at the local parameter, so it must outlive the expressions that use it;
  // Check deletes those before this test ends.
  auto Broken = [&broken]() { return new GTSParameterReference(broken); };
  // With a nil condition the result is nil and the code 0, though both branches would fail. With
  // true, only the 1 is evaluated. With false, the failing branch is the chosen one and its code
  // comes through. In the sum, the failure of the first argument becomes the code of the whole.
  std::vector<Case> cases = {
      {"nil condition evaluates no branch", Op(O::Ite, {Ref(x), Broken(), Broken()}), 0, Nil()},
      {"true condition skips the last", Op(O::Ite, {Const(UTVariant(true)), Const(UTVariant(1)),
                                                     Broken()}), 0, UTVariant(1)},
      {"false condition meets the error", Op(O::Ite, {Const(UTVariant(false)),
                                                       Const(UTVariant(1)), Broken()}), 1, Nil()},
      {"first failing argument stops", Op(O::Add, {Broken(), Const(UTVariant(1))}), 1, Nil()},
  };
  Check(cases, context);
}

TEST(GTSExpressionEvaluator, WhatCannotBeEvaluatedGivesOne) {
  VariableSet variables;
  GTSVariable* x = variables.Add("x", true);
  GTSExpressionEvaluator evaluator;
  // Starts as 3 so that the check below can tell whether a failing evaluation touched the result.
  UTVariant value(3);
  GTSExpression* read = Ref(x);
  // Without context, and outside a context that has no slot for it.
  EXPECT_EQ(1, evaluator.EvaluateConstantExpression(*read, value));
  GTSInterpretationContext empty(0);
  EXPECT_EQ(1, evaluator.EvaluateExpression(*read, empty, value));
  // Both failures above left the value alone.
  EXPECT_TRUE(value.Equals(3));
  delete read;
  // An operator held by name carries a string instead of an integer identifier, so there is no
  // operation to apply, even though its argument list exists.
  GTSOperator named(UTVariant(UTString("neg")), new UTList(), false);
  EXPECT_EQ(1, evaluator.EvaluateConstantExpression(named, value));
  // A null argument list is accepted like an empty one, and add without arguments is defined,
  // hence code 0. The cast makes the variant hold a plain int, the form in which Op passes
  // identifiers too.
  GTSOperator noArguments(UTVariant(static_cast<int>(O::Add)), nullptr, true);
  EXPECT_EQ(0, evaluator.EvaluateConstantExpression(noArguments, value));
}

// A file may define parameters through each other in a cycle; evaluating one gives 1 instead of
// recursing for ever, and a parameter used twice side by side is no cycle.
TEST(GTSExpressionEvaluator, ParameterDefinedThroughItselfGivesOne) {
  // The three parameters are created without an expression because a reference needs an existing
  // parameter; the expressions that close the cycles are set afterwards. p reads itself directly,
  // while q reads r and r reads q.
  GTSParameter p(UTString("p"), nullptr);
  GTSParameter q(UTString("q"), nullptr);
  GTSParameter r(UTString("r"), nullptr);
  p.SetExpression(*Op(O::Add, {new GTSParameterReference(p), Const(UTVariant(1))}));
  q.SetExpression(*new GTSParameterReference(r));
  r.SetExpression(*Op(O::Mul, {new GTSParameterReference(q), Const(UTVariant(2))}));
  GTSParameter base(UTString("base"), Const(UTVariant(3)));
  // Both arguments lead to base, but its first evaluation has ended when the second begins. Only a
  // parameter met again during its own evaluation forms a cycle, so this gives 3 + 3 = 6.
  GTSParameter twice(UTString("twice"), Op(O::Add, {new GTSParameterReference(base),
                                                    new GTSParameterReference(base)}));
  struct Row {
    char const* name;
    GTSParameter* parameter;
    int code;
  };
  for (Row row : {Row{"direct cycle", &p, 1}, Row{"two-step cycle", &q, 1},
                  Row{"same parameter twice", &twice, 0}}) {
    SCOPED_TRACE(row.name);
    // A new evaluator for each row, so a cycle found in one row cannot influence the next.
    GTSExpressionEvaluator evaluator;
    GTSParameterReference reference(*row.parameter);
    UTVariant value;
    EXPECT_EQ(row.code, evaluator.EvaluateConstantExpression(reference, value));
    if (row.code == 0) {
      EXPECT_TRUE(value.Equals(6));
    }
  }
}

// Parameters defined through one another, each using the one before twice: every parameter is
// worked out once per evaluation (64 levels would take 2^64 steps otherwise), and a value read
// through a variable is worked out again in the next evaluation.
TEST(GTSExpressionEvaluator, ParametersSharedByDefinitionsAreEvaluatedOncePerEvaluation) {
  std::vector<std::unique_ptr<GTSParameter>> chain;
  // A real, because the sums double at each level: p1 is 2, p2 is 4 and p63 is 2^63, far beyond a
  // 32-bit integer.
  chain.emplace_back(new GTSParameter(UTString("p0"), Const(UTVariant(1.0))));
  for (int level = 1; level < 64; ++level) {
    // Stays valid when the vector grows, since only the pointers move and the parameters remain
    // where they are.
    GTSParameter& below = *chain.back();
    chain.emplace_back(new GTSParameter(
        UTString(("p" + std::to_string(level)).c_str()),
        Op(O::Add, {new GTSParameterReference(below), new GTSParameterReference(below)})));
  }
  // This evaluator serves the chain and the loop below, so anything it kept from one evaluation
  // could show up in the next.
  GTSExpressionEvaluator evaluator;
  GTSParameterReference top(*chain.back());
  UTVariant value;
  ASSERT_EQ(0, evaluator.EvaluateConstantExpression(top, value));
  // Powers of two are exact in a double, so the comparison needs no tolerance.
  EXPECT_TRUE(value.Equals(std::ldexp(1.0, 63)));

  VariableSet variables;
  GTSVariable* x = variables.Add("x", true);
  GTSParameter shifted(UTString("shifted"), Op(O::Add, {Ref(x), Const(UTVariant(1))}));
  GTSParameterReference reference(shifted);
  // The same evaluator and the same reference run twice with different contexts. The results must
  // be 2 and then 8; a value of shifted remembered from the first round would give 2 again.
  for (int x_value : {1, 7}) {
    GTSInterpretationContext context(1);
    context.SetValue(0, UTVariant(x_value));
    ASSERT_EQ(0, evaluator.EvaluateExpression(reference, context, value));
    EXPECT_TRUE(value.Equals(x_value + 1)) << x_value;
  }
}

TEST(GTSExpressionEvaluator, DistributionValues) {
  GTSInterpretationContext context(0);
  // No arguments means a null list, not an empty one; the last row relies on this form.
  auto Dist = [](char const* name, std::vector<GTSExpression*> arguments) {
    UTList* list = nullptr;
    if (!arguments.empty()) {
      list = new UTList();
      for (GTSExpression* a : arguments) list->InsertItemLast(a);
    }
    return new GTSStandardDistribution(UTString(name), list);
  };
  // Each row is given to two evaluators. The first code and value belong to the one that takes a
  // context, the second pair to the one that works without a context.
  struct DCase {
    char const* name;
    GTSDistribution* distribution;
    int code;
    UTVariant expected;
    int constantCode;
    UTVariant constantExpected;
  } cases[] = {
      {"Dirac(0)", Dist("Dirac", {Const(UTVariant(0.0))}), 0, UTVariant(0.0), 0, UTVariant()},
      {"expression 0", Const(UTVariant(0)), 0, UTVariant(0), 0, UTVariant(0)},
      {"exponential", Dist("exponential", {Const(UTVariant(0.1))}), 0, UTVariant(), 0,
       UTVariant()},
      {"Dirac without argument", Dist("Dirac", {}), 1, UTVariant(), 0, UTVariant()},
  };
  for (DCase& c : cases) {
    SCOPED_TRACE(c.name);
    GTSDistributionEvaluator evaluator;
    // Starts as nil. Unlike in Check, the kind is compared whatever the code is, so the failing
    // row must leave nil behind.
    UTVariant value;
    EXPECT_EQ(c.code, evaluator.EvaluateDistribution(*c.distribution, context, value));
    EXPECT_EQ(c.expected.GetType(), value.GetType());
    if (!c.expected.IsNil()) {
      EXPECT_TRUE(c.expected.Equals(value));
    }
    GTSConstantDistributionEvaluator constant;
    UTVariant constantValue;
    EXPECT_EQ(c.constantCode, constant.EvaluateConstantDistribution(*c.distribution,
                                                                    constantValue));
    EXPECT_EQ(c.constantExpected.GetType(), constantValue.GetType());
    // Deleted only after both evaluators have used it.
    delete c.distribution;
  }
}
