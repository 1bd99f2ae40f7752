// Tests of the flat code of flow expressions: on every combination of the shapes it compiles
// and of the value kinds a slot can hold, it gives the expression visitor's value (kind and
// bits); other shapes are left to the visitor.
#include "gtsengine/GTSFlatCode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gtsengine/GTSExpressionEvaluator.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSPropagationPlan.h"
#include "tests/gtsengine/GTSEngineTestSupport.h"

using namespace enginetest;

namespace {

using O = GTSOperator;

// Every kind of value, Booleans and symbols several times (symbols equal by name only).
std::vector<UTVariant> SlotValues() {
  // The position of a value in this list is the number the trace prints for a slot, so a failure
  // "on 4,11,6" means a is 3, b the pointer and c -0.0. The neighbours 3 and 3.0, like 0 and -0.0,
  // are there because they are close in value but differ in type.
  return {UTVariant(),
          UTVariant(true),
          UTVariant(false),
          UTVariant(0),
          UTVariant(3),
          UTVariant(3.0),
          UTVariant(-0.0),
          UTVariant(UTString("a")),
          UTVariant(UTString("WORKING"), 0),
          UTVariant(UTString("WORKING"), 1),
          UTVariant(UTString("FAILED"), 1),
          UTVariant(static_cast<void*>(nullptr), nullptr)};
}

// The visitor runs first and sets the expected value; the flat code then runs from start on the
// same context. Its result code is turned back into a variant so that both answers can be compared
// in one form.
void ExpectSameAsVisitor(GTSFlatCode& code, int start, GTSExpression& expression,
                         GTSInterpretationContext& context) {
  // A fatal failure in here leaves only this helper, so the calling loop goes on with its next
  // shape.
  GTSExpressionEvaluator evaluator(&context);
  UTVariant expected;
  ASSERT_EQ(0, evaluator.Evaluate(expression, expected));
  // Nil, False and True carry the whole answer in the result code. Any other result means that the
  // answer is a value elsewhere, which copied must point to by then, since the default case
  // dereferences it.
  UTVariant const* copied = nullptr;
  GTSFlatCode::Result result = code.Evaluate(start, context, copied);
  UTVariant got;
  switch (result) {
    case GTSFlatCode::Nil: break;
    case GTSFlatCode::False: got.Set(false); break;
    case GTSFlatCode::True: got.Set(true); break;
    default: got.Set(*copied); break;
  }
  EXPECT_EQ(expected.GetType(), got.GetType());
  // For a pointer only the type is compared, not the address.
  if (!expected.IsPointer()) {
    EXPECT_TRUE(GTSPropagationPlan::IsSameValue(expected, got))
        << expected.ToString().ToCString() << " / " << got.ToString().ToCString();
  }
}

}  // namespace

TEST(GTSFlatCode, GivesTheVisitorsValueForEveryShapeAndKind) {
  std::vector<UTVariant> values = SlotValues();
  // With 12 values and three variables the loop below goes through 12 * 12 * 12 = 1728 contexts.
  int const n = static_cast<int>(values.size());
  VariableSet variables;
  GTSVariable* a = variables.Add("a", false);
  GTSVariable* b = variables.Add("b", false);
  GTSVariable* c = variables.Add("c", false);
  int const compares[] = {O::Lt, O::Leq, O::Gt, O::Geq, O::Eq, O::Df};
  // Each shape with the same leaves: a, b and c are variables, the constants of every kind.
  std::vector<std::pair<std::string, std::unique_ptr<GTSExpression>>> shapes;
  // The list takes ownership of the expression passed in, so the trees built below need no delete.
  auto add = [&](std::string name, GTSExpression* expression) {
    shapes.emplace_back(std::move(name), std::unique_ptr<GTSExpression>(expression));
  };
  add("a", Ref(a));
  add("not a", Op(O::Not, {Ref(a)}));
  add("not not a", Op(O::Not, {Op(O::Not, {Ref(a)})}));
  add("a and b", Op(O::And, {Ref(a), Ref(b)}));
  add("a or b", Op(O::Or, {Ref(a), Ref(b)}));
  add("and a", Op(O::And, {Ref(a)}));
  add("a or b or c", Op(O::Or, {Ref(a), Ref(b), Ref(c)}));
  add("a and not b and c", Op(O::And, {Ref(a), Op(O::Not, {Ref(b)}), Ref(c)}));
  add("not (a or b) and c", Op(O::And, {Op(O::Not, {Op(O::Or, {Ref(a), Ref(b)})}), Ref(c)}));
  for (int op : compares) {
    std::string name = std::to_string(op);
    add("cmp" + name + "(a, b)", Op(op, {Ref(a), Ref(b)}));
    // A comparison with a single operand must compile too, whereas the next test expects one with
    // three to be refused.
    add("cmp" + name + "(a)", Op(op, {Ref(a)}));
    add("a and cmp" + name + "(b, c)", Op(O::And, {Ref(a), Op(op, {Ref(b), Ref(c)})}));
    add("not cmp" + name + "(a, b) or c", Op(O::Or, {Op(O::Not, {Op(op, {Ref(a), Ref(b)})}),
                                                     Ref(c)}));
    // The constant stands alone on the right in the first shape, and on the left below an And in
    // the second, so both operand orders are covered.
    for (UTVariant const& constant : values) {
      add("cmp" + name + "(a, const " + constant.ToString().ToCString() + ")",
          Op(op, {Ref(a), Const(constant)}));
      add("cmp" + name + "(const, b) and c", Op(O::And, {Op(op, {Const(constant), Ref(b)}),
                                                         Ref(c)}));
    }
  }
  GTSInterpretationContext context(variables.Count());
  GTSFlatCode code;
  std::vector<int> starts;
  for (auto& shape : shapes) {
    // All shapes are compiled into the same code object, one after the other. starts[s] is the
    // entry of shapes[s], so the two lists must keep the same order.
    starts.push_back(code.Compile(*shape.second, variables.Count()));
    EXPECT_GE(starts.back(), 0) << shape.first;
  }
  // The counter is read as a three-digit number in base n, with a as the lowest digit. For i =
  // 1000 and n = 12, a takes value 1000 % 12 = 4, b takes 83 % 12 = 11 and c takes 1000 / 144 = 6.
  for (int i = 0; i < n * n * n; ++i) {
    context.SetValue(a->GetId(), values[static_cast<size_t>(i % n)]);
    context.SetValue(b->GetId(), values[static_cast<size_t>(i / n % n)]);
    context.SetValue(c->GetId(), values[static_cast<size_t>(i / n / n)]);
    for (size_t s = 0; s < shapes.size(); ++s) {
      SCOPED_TRACE(shapes[s].first + " on " + std::to_string(i % n) + "," +
                   std::to_string(i / n % n) + "," + std::to_string(i / n / n));
      ExpectSameAsVisitor(code, starts[s], *shapes[s].second, context);
    }
  }
}

TEST(GTSFlatCode, LeavesOtherShapesToTheVisitor) {
  VariableSet variables;
  GTSVariable* a = variables.Add("a", false);
  GTSVariable* b = variables.Add("b", false);
  std::vector<std::pair<char const*, std::unique_ptr<GTSExpression>>> shapes;
  shapes.emplace_back("constant", Const(UTVariant(true)));
  shapes.emplace_back("arithmetic", Op(O::Add, {Ref(a), Ref(b)}));
  // The first operand is a shape that compiles, so the refusal has to come up from the second one.
  shapes.emplace_back("and over arithmetic", Op(O::And, {Ref(a), Op(O::Sub, {Ref(a), Ref(b)})}));
  shapes.emplace_back("comparison of an operator", Op(O::Eq, {Op(O::Not, {Ref(a)}), Ref(b)}));
  shapes.emplace_back("comparison of three", Op(O::Eq, {Ref(a), Ref(b), Ref(a)}));
  shapes.emplace_back("not of two", Op(O::Not, {Ref(a), Ref(b)}));
  // An And needs at least one operand: the previous test compiles it with one.
  shapes.emplace_back("and without argument", Op(O::And, {}));
  shapes.emplace_back("if then else", Op(O::Ite, {Ref(a), Ref(b), Ref(a)}));
  // One code object takes all the refusals, so anything a refused shape left in it would move the
  // start checked at the end.
  GTSFlatCode code;
  for (auto& shape : shapes) {
    SCOPED_TRACE(shape.first);
    EXPECT_EQ(-1, code.Compile(*shape.second, variables.Count()));
  }
  // A variable outside the slots compiled for.
  std::unique_ptr<GTSExpression> outside(Op(O::And, {Ref(a), Ref(b)}));
  EXPECT_EQ(-1, code.Compile(*outside, 1));
  // A refused expression leaves no code behind: the next one starts at 0.
  std::unique_ptr<GTSExpression> copy(Ref(b));
  EXPECT_EQ(0, code.Compile(*copy, variables.Count()));
}
