// Tests of UTVariant: conversions, comparisons and the operator tables of the expression
// language, including 32-bit wrap-around and the smallest int divided by -1.
#include "utility/UTVariant.h"

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utility/UTList.h"
#include "utility/UTString.h"

namespace {

// A default-constructed variant has type code 0, the nil that the operators return when their
// operands do not fit.
UTVariant Nil() { return UTVariant(); }
// The text goes through UTString explicitly because a bare char pointer also converts to bool in
// C++.
UTVariant Str(char const* text) { return UTVariant(UTString(text)); }
// The second constructor argument turns the text into a symbol with an attached int: Sym("red", 7)
// reads back as "red" through ToString and as 7 through ToInteger.
UTVariant Sym(char const* name, int value) { return UTVariant(UTString(name), value); }

// A readable form of a result: "nil", "bool:true", "int:3", "double:3.5", ...
std::string Show(UTVariant const& v) {
  // Type and value go into one string, so a single comparison checks both: int 1 gives "int:1" and
  // double 1.0 gives "double:1.0", which differ. A symbol shows its name without the attached int,
  // so tests that care about the int read it with ToInteger.
  switch (v.GetType()) {
    case 0: return "nil";
    case 1: return v.ToBoolean() ? "bool:true" : "bool:false";
    case 2: return "int:" + std::to_string(v.ToInteger());
    // Doubles are printed by the variant's own ToString, which keeps a fraction on whole numbers.
    // Expected values must therefore be written "double:4.0", not "double:4".
    case 3: return std::string("double:") + v.ToString().ToCString();
    case 4: return std::string("string:") + v.ToString().ToCString();
    case 5: return std::string("symbol:") + v.ToString().ToCString();
    default: return "pointer";
  }
}

using Binary = void (UTVariant::*)(UTVariant const&, UTVariant const&);

// One row of an operator table. The operands are held by value, so the runner can copy them afresh
// for every way of calling the operator.
struct BinaryCase {
  char const* name;
  Binary op;
  UTVariant a;
  UTVariant b;
  char const* expected;
};

// Each operator runs three times per row: into a separate target, into a copy of the second
// operand, and into a copy of the first. An operator that writes its target before it has read
// both operands fails the aliased runs. For 7 / 2 with the target as second operand, the variant
// holds 2 before the call and must hold 3 after it.
void RunBinaryCases(std::vector<BinaryCase> const& cases) {
  for (BinaryCase const& c : cases) {
    SCOPED_TRACE(c.name);
    // The target starts as a string, so the operator must replace a value of another type, also
    // when the result is nil. A value left in place would show as "string:old".
    UTVariant target(UTString("old"));
    (target.*c.op)(c.a, c.b);
    EXPECT_EQ(Show(target), c.expected);
    // The evaluator's pattern: the target is also the second operand.
    UTVariant aliased(c.b);
    (aliased.*c.op)(c.a, aliased);
    EXPECT_EQ(Show(aliased), c.expected) << "target aliasing the second operand";
    // And the first operand.
    UTVariant first(c.a);
    (first.*c.op)(first, c.b);
    EXPECT_EQ(Show(first), c.expected) << "target aliasing the first operand";
  }
}

}  // namespace

// Nil stands for "unknown". In an AND false beats nil and nil beats true; in an OR true beats nil
// and nil beats false. So "false and nil" is false, while "true and nil" stays nil.
TEST(UTVariant, ThreeValuedLogicTables) {
  UTVariant t(true), f(false), n;
  // AND and OR accept other types through ToBoolean, which reads a string as a number: "1" counts
  // as true, but the word "true" counts as false. The double 0.5 counts as true although it
  // truncates to the int 0. SetImply is stricter: a nil or int operand makes the result nil, even
  // in "false implies nil".
  RunBinaryCases({
      {"and nil nil", &UTVariant::SetAnd, n, n, "nil"},
      {"and nil false", &UTVariant::SetAnd, n, f, "bool:false"},
      {"and nil true", &UTVariant::SetAnd, n, t, "nil"},
      {"and false nil", &UTVariant::SetAnd, f, n, "bool:false"},
      {"and false false", &UTVariant::SetAnd, f, f, "bool:false"},
      {"and false true", &UTVariant::SetAnd, f, t, "bool:false"},
      {"and true nil", &UTVariant::SetAnd, t, n, "nil"},
      {"and true false", &UTVariant::SetAnd, t, f, "bool:false"},
      {"and true true", &UTVariant::SetAnd, t, t, "bool:true"},
      {"or nil nil", &UTVariant::SetOr, n, n, "nil"},
      {"or nil false", &UTVariant::SetOr, n, f, "nil"},
      {"or nil true", &UTVariant::SetOr, n, t, "bool:true"},
      {"or false nil", &UTVariant::SetOr, f, n, "nil"},
      {"or false false", &UTVariant::SetOr, f, f, "bool:false"},
      {"or false true", &UTVariant::SetOr, f, t, "bool:true"},
      {"or true nil", &UTVariant::SetOr, t, n, "bool:true"},
      {"or true false", &UTVariant::SetOr, t, f, "bool:true"},
      {"or true true", &UTVariant::SetOr, t, t, "bool:true"},
      // Non-bool operands count by ToBoolean.
      {"and int 0 and true", &UTVariant::SetAnd, UTVariant(0), t, "bool:false"},
      {"and string 1 and true", &UTVariant::SetAnd, Str("1"), t, "bool:true"},
      {"or string true is false", &UTVariant::SetOr, Str("true"), f, "bool:false"},
      {"or double 0.5 and nil", &UTVariant::SetOr, UTVariant(0.5), n, "bool:true"},
      {"imply false true", &UTVariant::SetImply, f, t, "bool:true"},
      {"imply true false", &UTVariant::SetImply, t, f, "bool:false"},
      {"imply false false", &UTVariant::SetImply, f, f, "bool:true"},
      {"imply false nil", &UTVariant::SetImply, f, n, "nil"},
      {"imply int operand", &UTVariant::SetImply, UTVariant(1), t, "nil"},
  });
}

// In the one-operand forms the target is the left operand and also receives the result, so its old
// value matters here, unlike in the two-operand tables.
TEST(UTVariant, OneOperandLogic) {
  // The target is part of the row and is overwritten by the call; useOr selects SetOr instead of
  // SetAnd.
  struct Case {
    char const* name;
    UTVariant target;
    bool x;
    bool useOr;
    char const* expected;
  };
  std::vector<Case> cases = {
      {"nil and true", Nil(), true, false, "nil"},
      {"nil and false", Nil(), false, false, "bool:false"},
      {"int 2 and true", UTVariant(2), true, false, "bool:true"},
      {"nil or true", Nil(), true, true, "bool:true"},
      {"nil or false", Nil(), false, true, "nil"},
      {"int 0 or false", UTVariant(0), false, true, "bool:false"},
  };
  // The rows are taken by non-const reference because SetAnd and SetOr change the target stored in
  // them.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.useOr) {
      c.target.SetOr(c.x);
    } else {
      c.target.SetAnd(c.x);
    }
    EXPECT_EQ(Show(c.target), c.expected);
  }
  // One variant is reused for all three calls, so each result has to replace the one before it.
  // SetNot accepts only a bool: the int 0 gives nil, not true, although AND and OR would read it
  // as false.
  UTVariant v;
  v.SetNot(UTVariant(true));
  EXPECT_EQ(Show(v), "bool:false");
  v.SetNot(UTVariant(0));
  EXPECT_EQ(Show(v), "nil");
  v.SetNot(Nil());
  EXPECT_EQ(Show(v), "nil");
}

// Two ints give an int and a mix of int and double gives a double. Strings, bools and nil give
// nil, even the string "1", which ToInteger could read. SetPow gives a double for two ints as
// well, and SetIntDiv and SetMod refuse doubles, even 7.0.
TEST(UTVariant, ArithmeticTable) {
  // Int results keep the low 32 bits: 65536 * 65536 is 2^32, which leaves 0, and INT_MAX + 1
  // becomes INT_MIN. INT_MIN / -1 would be 2147483648, one more than an int holds, so it wraps to
  // INT_MIN and its remainder is 0. Plain C++ leaves these overflows undefined, so the operators
  // need their own handling. The remainder takes the sign of the left operand: 7 mod -2 is 1 and
  // -7 mod 2 is -1. A zero divisor, int or double, gives nil.
  RunBinaryCases({
      {"add ints", &UTVariant::SetAdd, UTVariant(2), UTVariant(3), "int:5"},
      {"add wraps", &UTVariant::SetAdd, UTVariant(INT_MAX), UTVariant(1), "int:-2147483648"},
      {"add int double", &UTVariant::SetAdd, UTVariant(2), UTVariant(0.5), "double:2.5"},
      {"add string int", &UTVariant::SetAdd, Str("1"), UTVariant(1), "nil"},
      {"add nil", &UTVariant::SetAdd, Nil(), UTVariant(1), "nil"},
      {"add bool", &UTVariant::SetAdd, UTVariant(true), UTVariant(1), "nil"},
      {"sub wraps", &UTVariant::SetSub, UTVariant(INT_MIN), UTVariant(1), "int:2147483647"},
      {"sub double", &UTVariant::SetSub, UTVariant(1.5), UTVariant(2), "double:-0.5"},
      {"mul wraps", &UTVariant::SetMul, UTVariant(65536), UTVariant(65536), "int:0"},
      {"mul wraps negative", &UTVariant::SetMul, UTVariant(INT_MIN), UTVariant(-1),
       "int:-2147483648"},
      {"mul double", &UTVariant::SetMul, UTVariant(3), UTVariant(0.5), "double:1.5"},
      {"div ints", &UTVariant::SetDiv, UTVariant(7), UTVariant(2), "int:3"},
      {"div truncates toward 0", &UTVariant::SetDiv, UTVariant(-7), UTVariant(2), "int:-3"},
      {"div int by double", &UTVariant::SetDiv, UTVariant(7), UTVariant(2.0), "double:3.5"},
      {"div by int 0", &UTVariant::SetDiv, UTVariant(1), UTVariant(0), "nil"},
      {"div by double 0", &UTVariant::SetDiv, UTVariant(1), UTVariant(0.0), "nil"},
      {"div double by int 0", &UTVariant::SetDiv, UTVariant(1.0), UTVariant(0), "nil"},
      {"div smallest int by -1", &UTVariant::SetDiv, UTVariant(INT_MIN), UTVariant(-1),
       "int:-2147483648"},
      {"div string", &UTVariant::SetDiv, Str("4"), UTVariant(2), "nil"},
      {"intdiv ints", &UTVariant::SetIntDiv, UTVariant(-7), UTVariant(2), "int:-3"},
      {"intdiv by 0", &UTVariant::SetIntDiv, UTVariant(7), UTVariant(0), "nil"},
      {"intdiv double", &UTVariant::SetIntDiv, UTVariant(7.0), UTVariant(2), "nil"},
      {"intdiv smallest int by -1", &UTVariant::SetIntDiv, UTVariant(INT_MIN), UTVariant(-1),
       "int:-2147483648"},
      {"mod 7 by -2", &UTVariant::SetMod, UTVariant(7), UTVariant(-2), "int:1"},
      {"mod -7 by 2", &UTVariant::SetMod, UTVariant(-7), UTVariant(2), "int:-1"},
      {"mod by 0", &UTVariant::SetMod, UTVariant(1), UTVariant(0), "nil"},
      {"mod double", &UTVariant::SetMod, UTVariant(7), UTVariant(2.0), "nil"},
      {"mod smallest int by -1", &UTVariant::SetMod, UTVariant(INT_MIN), UTVariant(-1), "int:0"},
      {"min int double equal", &UTVariant::SetMin, UTVariant(2), UTVariant(2.0), "double:2.0"},
      {"min ints", &UTVariant::SetMin, UTVariant(3), UTVariant(-5), "int:-5"},
      {"max ints", &UTVariant::SetMax, UTVariant(3), UTVariant(5), "int:5"},
      {"max mixed", &UTVariant::SetMax, UTVariant(3.5), UTVariant(2), "double:3.5"},
      {"max nil", &UTVariant::SetMax, Nil(), UTVariant(2), "nil"},
      {"pow ints is double", &UTVariant::SetPow, UTVariant(2), UTVariant(10), "double:1024.0"},
      {"pow string", &UTVariant::SetPow, Str("2"), UTVariant(2), "nil"},
  });
}

// These overloads take a plain number on the right; the target is the left operand and takes the
// result, so 10 with SetSub(3) becomes 7.
TEST(UTVariant, OneNumberOperandForms) {
  // The call is kept as a std::function because the overloads differ in parameter type, so one
  // member pointer type could not hold them all.
  struct Case {
    char const* name;
    UTVariant target;
    std::function<void(UTVariant&)> op;
    char const* expected;
  };
  // The literal in each lambda picks the overload and with it the rule: 9 with SetDiv(2) is the
  // int 4, while 9 with SetDiv(2.0) is the double 4.5. Changing a literal from 2.0 to 2 would test
  // something else.
  std::vector<Case> cases = {
      {"int add int", UTVariant(2), [](UTVariant& v) { v.SetAdd(3); }, "int:5"},
      {"int add int wraps", UTVariant(INT_MAX), [](UTVariant& v) { v.SetAdd(1); },
       "int:-2147483648"},
      {"double add int", UTVariant(0.5), [](UTVariant& v) { v.SetAdd(1); }, "double:1.5"},
      {"int add double", UTVariant(1), [](UTVariant& v) { v.SetAdd(0.5); }, "double:1.5"},
      {"string add int", Str("1"), [](UTVariant& v) { v.SetAdd(1); }, "nil"},
      {"sub is target minus x", UTVariant(10), [](UTVariant& v) { v.SetSub(3); }, "int:7"},
      {"sub double", UTVariant(10), [](UTVariant& v) { v.SetSub(0.5); }, "double:9.5"},
      {"mul int", UTVariant(-4), [](UTVariant& v) { v.SetMul(3); }, "int:-12"},
      {"div int by 0", UTVariant(4), [](UTVariant& v) { v.SetDiv(0); }, "nil"},
      {"div int", UTVariant(9), [](UTVariant& v) { v.SetDiv(2); }, "int:4"},
      {"div smallest int by -1", UTVariant(INT_MIN), [](UTVariant& v) { v.SetDiv(-1); },
       "int:-2147483648"},
      {"div int by double", UTVariant(9), [](UTVariant& v) { v.SetDiv(2.0); }, "double:4.5"},
      {"div by 0.0", UTVariant(9.0), [](UTVariant& v) { v.SetDiv(0.0); }, "nil"},
      {"div nil by double", Nil(), [](UTVariant& v) { v.SetDiv(2.0); }, "nil"},
      {"add variant", UTVariant(2), [](UTVariant& v) { v.SetAdd(UTVariant(2.5)); },
       "double:4.5"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The call changes the row's own target, which is why the loop variable is not const.
    c.op(c.target);
    EXPECT_EQ(Show(c.target), c.expected);
  }
}

// Each function reads its argument and writes the target, once into a fresh variant and once with
// the variant as its own argument. The second run fails if the target is cleared before the
// operand is read.
TEST(UTVariant, FunctionsOfOneOperand) {
  using Unary = void (UTVariant::*)(UTVariant const&);
  struct Case {
    char const* name;
    Unary op;
    UTVariant a;
    char const* expected;
  };
  // SetNeg and SetAbs keep an int an int, while the other functions return a double even for an
  // int, so the ceiling of 3 is 3.0. The smallest int has no positive counterpart in 32 bits, so
  // both its negation and its absolute value are itself. The floor of -2.1 is -3.0, whereas
  // ToInteger would truncate toward zero.
  std::vector<Case> cases = {
      {"neg int", &UTVariant::SetNeg, UTVariant(5), "int:-5"},
      {"neg smallest int wraps", &UTVariant::SetNeg, UTVariant(INT_MIN), "int:-2147483648"},
      {"neg double", &UTVariant::SetNeg, UTVariant(2.5), "double:-2.5"},
      {"neg bool", &UTVariant::SetNeg, UTVariant(true), "nil"},
      {"abs int", &UTVariant::SetAbs, UTVariant(-5), "int:5"},
      {"abs smallest int unchanged", &UTVariant::SetAbs, UTVariant(INT_MIN), "int:-2147483648"},
      {"abs double", &UTVariant::SetAbs, UTVariant(-0.5), "double:0.5"},
      {"abs string", &UTVariant::SetAbs, Str("-1"), "nil"},
      {"sqrt int", &UTVariant::SetSqrt, UTVariant(16), "double:4.0"},
      {"ceil int", &UTVariant::SetCeil, UTVariant(3), "double:3.0"},
      {"ceil double", &UTVariant::SetCeil, UTVariant(2.1), "double:3.0"},
      {"floor double", &UTVariant::SetFloor, UTVariant(-2.1), "double:-3.0"},
      {"exp 0", &UTVariant::SetExp, UTVariant(0), "double:1.0"},
      {"log 1", &UTVariant::SetLog, UTVariant(1.0), "double:0.0"},
      {"log10 1000", &UTVariant::SetLog10, UTVariant(1000), "double:3.0"},
      {"log nil", &UTVariant::SetLog, Nil(), "nil"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    UTVariant target;
    (target.*c.op)(c.a);
    EXPECT_EQ(Show(target), c.expected);
    UTVariant aliased(c.a);
    (aliased.*c.op)(aliased);
    EXPECT_EQ(Show(aliased), c.expected) << "target aliasing the operand";
  }
  // The root of a negative number is a NaN held in a double, not nil as for a division by zero. It
  // stands outside the table because a NaN is best recognized with isnan, not by its text.
  UTVariant negative;
  negative.SetSqrt(UTVariant(-4));
  ASSERT_TRUE(negative.IsDouble());
  EXPECT_TRUE(std::isnan(negative.ToReal()));
}

// Only like kinds compare: numbers with numbers, bools with bools, strings with strings, symbols
// with symbols. Symbols know only equal and not equal, so SetLt on them gives nil. Nil and
// pointers never compare, not even with themselves, and the result is then nil, not false.
TEST(UTVariant, ComparisonOperatorTable) {
  double nan = std::nan("");
  // An arbitrary non-null address that this test never reads through; the null second argument
  // means there is no release callback.
  UTVariant p1(reinterpret_cast<void*>(8), nullptr);
  // With a NaN every comparison here is false except "not equal". SetGeq therefore cannot be the
  // negation of SetLt: both must be false. Symbols are equal by name alone, so the attached ints 1
  // and 2 do not matter.
  RunBinaryCases({
      {"eq int double", &UTVariant::SetEq, UTVariant(1), UTVariant(1.0), "bool:true"},
      {"neq int double", &UTVariant::SetNeq, UTVariant(1), UTVariant(1.5), "bool:true"},
      {"lt ints", &UTVariant::SetLt, UTVariant(1), UTVariant(2), "bool:true"},
      {"geq mixed", &UTVariant::SetGeq, UTVariant(2.0), UTVariant(2), "bool:true"},
      {"gt bools", &UTVariant::SetGt, UTVariant(true), UTVariant(false), "bool:true"},
      {"leq bools", &UTVariant::SetLeq, UTVariant(true), UTVariant(false), "bool:false"},
      {"lt strings", &UTVariant::SetLt, Str("a"), Str("b"), "bool:true"},
      {"eq strings", &UTVariant::SetEq, Str("a"), Str("a"), "bool:true"},
      {"eq string symbol", &UTVariant::SetEq, Str("a"), Sym("a", 1), "nil"},
      {"eq symbol string", &UTVariant::SetEq, Sym("a", 1), Str("a"), "nil"},
      {"eq symbols by name", &UTVariant::SetEq, Sym("a", 1), Sym("a", 2), "bool:true"},
      {"neq symbols", &UTVariant::SetNeq, Sym("a", 1), Sym("b", 1), "bool:true"},
      {"lt symbols", &UTVariant::SetLt, Sym("a", 1), Sym("b", 1), "nil"},
      {"lt bool int", &UTVariant::SetLt, UTVariant(true), UTVariant(1), "nil"},
      {"eq int bool", &UTVariant::SetEq, UTVariant(1), UTVariant(true), "nil"},
      {"eq nil nil", &UTVariant::SetEq, Nil(), Nil(), "nil"},
      {"eq int nil", &UTVariant::SetEq, UTVariant(1), Nil(), "nil"},
      {"eq pointers", &UTVariant::SetEq, p1, p1, "nil"},
      {"lt int pointer", &UTVariant::SetLt, UTVariant(1), p1, "nil"},
      {"eq nan", &UTVariant::SetEq, UTVariant(nan), UTVariant(nan), "bool:false"},
      {"lt nan", &UTVariant::SetLt, UTVariant(nan), UTVariant(1), "bool:false"},
      {"geq nan", &UTVariant::SetGeq, UTVariant(1), UTVariant(nan), "bool:false"},
      {"neq nan", &UTVariant::SetNeq, UTVariant(nan), UTVariant(nan), "bool:true"},
  });
}

TEST(UTVariant, Conversions) {
  // The four expected fields are four readings of the same variant, and they need not agree: the
  // symbol "red" with 7 is 7 as an int but 0.0 as a real.
  struct Case {
    char const* name;
    UTVariant v;
    int integer;
    bool boolean;
    double real;
    char const* text;
  };
  // A double is truncated toward zero, so -2.7 becomes -2, and one outside the int range is
  // clamped to INT_MAX or INT_MIN, since the plain C++ cast is undefined there. Strings are read
  // as numbers: "2.5" gives 2 and 2.5, and "true" gives 0.
  std::vector<Case> cases = {
      {"nil", Nil(), 0, false, 0.0, ""},
      {"true", UTVariant(true), 1, true, 1.0, "true"},
      {"int", UTVariant(-12), -12, true, -12.0, "-12"},
      {"double", UTVariant(-2.7), -2, true, -2.7, "-2.7"},
      {"double 3", UTVariant(3.0), 3, true, 3.0, "3.0"},
      {"double too large saturates", UTVariant(1e20), INT_MAX, true, 1e20, "1e+20"},
      {"double too small saturates", UTVariant(-1e20), INT_MIN, true, -1e20, "-1e+20"},
      {"string 1", Str("1"), 1, true, 1.0, "1"},
      {"string true", Str("true"), 0, false, 0.0, "true"},
      {"string 2.5", Str("2.5"), 2, true, 2.5, "2.5"},
      {"symbol", Sym("red", 7), 7, true, 0.0, "red"},
      {"symbol with 0", Sym("off", 0), 0, false, 0.0, "off"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.v.ToInteger(), c.integer);
    EXPECT_EQ(c.v.ToBoolean(), c.boolean);
    EXPECT_DOUBLE_EQ(c.v.ToReal(), c.real);
    EXPECT_STREQ(c.v.ToString().ToCString(), c.text);
  }
  // NaN has its own checks because EXPECT_DOUBLE_EQ fails for two NaNs. It converts to the int 0
  // yet counts as true, so a double's truth is not taken from its int value.
  UTVariant nan(std::nan(""));
  EXPECT_EQ(nan.ToInteger(), 0);
  EXPECT_TRUE(nan.ToBoolean());
  int pointee = 0;
  UTVariant pointer(&pointee, nullptr);
  EXPECT_STREQ(pointer.ToString().ToCString(), "(pointer)");
  EXPECT_EQ(pointer.ToPointer(), &pointee);
  EXPECT_TRUE(pointer.ToBoolean());
  // For an int variant ToPointer gives the address of the int stored inside it, so writing 6
  // through that address changes the variant. The address is only good while the variant lives and
  // keeps its int.
  UTVariant integer(5);
  ASSERT_NE(integer.ToPointer(), nullptr);
  *static_cast<int*>(integer.ToPointer()) = 6;
  EXPECT_EQ(integer.ToInteger(), 6);
  EXPECT_EQ(Str("x").ToPointer(), nullptr);
  EXPECT_EQ(Nil().ToPointer(), nullptr);
}

// Values of one kind are compared by value, and int and double count as one kind. Other pairs give
// the left type code minus the right one: int (2) against nil (0) is 2, and string (4) against
// symbol (5) is -1.
TEST(UTVariant, CompareOrdersKindsByTypeCode) {
  struct Case {
    char const* name;
    UTVariant left;
    UTVariant right;
    int expected;
  };
  std::vector<Case> cases = {
      {"nil nil", Nil(), Nil(), 0},
      {"int nil", UTVariant(3), Nil(), 2},
      {"double 2.5 int 2", UTVariant(2.5), UTVariant(2), 1},
      {"int 2 double 2.0", UTVariant(2), UTVariant(2.0), 0},
      {"int 1 int 7", UTVariant(1), UTVariant(7), -1},
      {"string int", Str("a"), UTVariant(1), 2},
      {"nil bool", Nil(), UTVariant(false), -1},
      {"bools", UTVariant(true), UTVariant(false), 1},
      {"strings", Str("a"), Str("a"), 0},
      {"string symbol", Str("a"), Sym("a", 0), -1},
      {"symbols by name", Sym("a", 9), Sym("a", 1), 0},
      {"bool int", UTVariant(true), UTVariant(1), -1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    int result = c.left.Compare(c.right);
    // Only the sign is checked, since callers order by sign; the numbers in the table show where
    // the sign comes from.
    if (c.expected == 0) {
      EXPECT_EQ(result, 0);
    } else if (c.expected < 0) {
      EXPECT_LT(result, 0);
    } else {
      EXPECT_GT(result, 0);
    }
  }
  // Here the exact values count: 2.5 against 2 must give 1, where a difference cut to an int would
  // give 0, and string against int gives 4 - 2 = 2.
  EXPECT_EQ(UTVariant(2.5).Compare(UTVariant(2)), 1);
  EXPECT_EQ(Str("a").Compare(UTVariant(1)), 2);
  // The operators follow Compare and not SetEq: a string and a symbol with the same text are
  // simply unequal, where SetEq would answer nil.
  EXPECT_TRUE(UTVariant(2) == UTVariant(2.0));
  EXPECT_TRUE(Str("a") != Sym("a", 0));
}

// Equals with a plain C++ value also respects kinds. Int and double are interchangeable, but int 1
// does not equal true, nil does not equal false, and a symbol equals neither its attached int nor
// its name as a string.
TEST(UTVariant, ComparePlainValues) {
  EXPECT_TRUE(UTVariant(2).Equals(2.0));
  EXPECT_TRUE(UTVariant(2.0).Equals(2));
  EXPECT_FALSE(Sym("a", 2).Equals(2));
  EXPECT_TRUE(UTVariant(true).Equals(true));
  EXPECT_FALSE(UTVariant(1).Equals(true));
  EXPECT_FALSE(Nil().Equals(false));
  EXPECT_TRUE(Str("abc").Equals(UTString("abc")));
  EXPECT_FALSE(Sym("abc", 0).Equals(UTString("abc")));
  // The int code 2 minus the string code 4 gives -2. The pointer comparison below gives 2 - 6 =
  // -4, so a pointer has type code 6.
  EXPECT_EQ(UTVariant(1).Compare(UTString("x")), -2);
  int x = 0;
  EXPECT_TRUE(UTVariant(&x, nullptr).Equals(static_cast<void*>(&x)));
  EXPECT_EQ(UTVariant(3).Compare(static_cast<void*>(&x)), -4);
}

// These static forms take untyped pointers to variants and accept null, which sorts before any
// value. Two nulls give -1 and not 0, so 0 cannot be used to detect that both are missing.
TEST(UTVariant, StaticCallbacksPutNullFirst) {
  UTVariant one(1), two(2);
  struct Case {
    char const* name;
    // The exact function pointer type selects the static overload, as Compare and CompareNumbers
    // also exist as member functions.
    int (*callback)(void*, void*);
    void* a;
    void* b;
    int expected;
  };
  std::vector<Case> cases = {
      {"compare two nulls", UTVariant::Compare, nullptr, nullptr, -1},
      {"compare null first", UTVariant::Compare, nullptr, &one, -1},
      {"compare null second", UTVariant::Compare, &one, nullptr, 1},
      {"compare values", UTVariant::Compare, &one, &two, -1},
      {"numbers two nulls", UTVariant::CompareNumbers, nullptr, nullptr, -1},
      {"numbers null second", UTVariant::CompareNumbers, &two, nullptr, 1},
      {"numbers values", UTVariant::CompareNumbers, &two, &one, 1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.callback(c.a, c.b), c.expected);
  }
  // CompareNumbers converts both sides to numbers first, so the string "3" equals the int 3, where
  // Compare would give 2 for the type codes. A NaN is neither below nor above a number and gives
  // 0, so 0 does not prove equality.
  EXPECT_EQ(Str("3").CompareNumbers(UTVariant(3)), 0);
  EXPECT_EQ(UTVariant(std::nan("")).CompareNumbers(UTVariant(3)), 0);
}

namespace {
// The callback is a plain function that is handed only the pointer, so the count has to live
// outside the test. The test resets it before use.
int releases = 0;
// It counts and frees nothing, so the test can hand over the address of the counter itself.
void CountRelease(void*) { ++releases; }
}  // namespace

TEST(UTVariant, OwnershipOfStringsAndPointers) {
  UTString source("text");
  UTVariant a(source);
  UTVariant b(a);
  // Changing the variant that b was copied from must leave the text of b alone.
  a.Set(5);
  EXPECT_STREQ(b.ToString().ToCString(), "text");
  // Self-assignment must not release the text before copying it. The next call repeats this with
  // b's own string as the argument.
  b = b;
  EXPECT_STREQ(b.ToString().ToCString(), "text");
  b.Set(b.ToString());
  EXPECT_STREQ(b.ToString().ToCString(), "text");

  releases = 0;
  {
    // Only the variant built with the callback releases the pointer. FreeValue calls it once and
    // then forgets it, so the count is still 1 after both variants are destroyed at the end of the
    // block.
    UTVariant owner(&releases, CountRelease);
    UTVariant copy(owner);
    EXPECT_TRUE(copy.IsPointer());
    EXPECT_EQ(copy.ToPointer(), owner.ToPointer());
    owner.FreeValue();
    EXPECT_EQ(releases, 1);
  }
  // The copy never owned the pointer, and a released value is not released twice.
  EXPECT_EQ(releases, 1);

  // Copy returns a new variant on the heap as an untyped pointer, and the caller must give it back
  // through Free. Both accept null: Free does nothing and Copy returns null.
  UTVariant* heap = static_cast<UTVariant*>(UTVariant::Copy(&b));
  ASSERT_NE(heap, nullptr);
  EXPECT_TRUE(heap->Equals(b));
  UTVariant::Free(heap);
  UTVariant::Free(nullptr);
  EXPECT_EQ(UTVariant::Copy(nullptr), nullptr);

  UTVariant symbol(UTString("s"), 4);
  UTVariant symbolCopy;
  symbolCopy.Set(symbol);
  EXPECT_TRUE(symbolCopy.IsSymbol());
  EXPECT_EQ(symbolCopy.ToInteger(), 4);
}

// Symbol names are kept once per text: equality of symbols must still be that of their C texts
// (a name with a NUL inside equals its part before the NUL), and every symbol keeps its own
// whole text and attached int.
TEST(UTVariant, KeptSymbolNamesCompareAsTexts) {
  // The NUL is appended as a character because a C string literal passed to the constructor would
  // end there.
  UTString withNul("a");
  withNul.Append('\0');
  withNul.Append('b');
  UTString otherNul("a");
  otherNul.Append('\0');
  otherNul.Append('c');
  // After FreeValue the name is gone, but the table expects the variant to behave as the symbol
  // with an empty name and its old int 1.
  UTVariant forgotten = Sym("gone", 1);
  forgotten.FreeValue();
  // Two notions of equality: "equal" looks at the names only, while "same" also needs equal
  // attached ints. WORKING with 1 and WORKING with 2 are equal but not the same.
  struct Case {
    char const* name;
    UTVariant left;
    UTVariant right;
    bool equal;
    bool same;
  };
  std::vector<Case> cases = {
      {"same text built apart", Sym("WORKING", 1), Sym("WORKING", 1), true, true},
      {"same text other int", Sym("WORKING", 1), Sym("WORKING", 2), true, false},
      {"different texts", Sym("WORKING", 1), Sym("FAILED", 1), false, false},
      {"prefix", Sym("ab", 0), Sym("abc", 0), false, false},
      {"empty and forgotten", Sym("", 1), forgotten, true, true},
      {"forgotten and text", forgotten, Sym("x", 1), false, false},
      {"NUL inside and prefix", UTVariant(withNul, 0), Sym("a", 0), true, true},
      {"NULs inside", UTVariant(withNul, 0), UTVariant(otherNul, 0), true, true},
      {"symbol and string", Sym("a", 0), Str("a"), false, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    UTVariant eq, neq;
    // SetNeq gets the operands swapped, so each row also checks that the order of the operands
    // does not matter.
    eq.SetEq(c.left, c.right);
    neq.SetNeq(c.right, c.left);
    // The row with a string is left out here because SetEq gives nil for a symbol against a
    // string; Compare and IsSameSymbol still have to tell them apart.
    if (c.left.IsSymbol() && c.right.IsSymbol()) {
      EXPECT_EQ(Show(eq), c.equal ? "bool:true" : "bool:false");
      EXPECT_EQ(Show(neq), c.equal ? "bool:false" : "bool:true");
    }
    EXPECT_EQ(c.left.Compare(c.right) == 0, c.equal);
    EXPECT_EQ(c.left.IsSameSymbol(c.right), c.same);
    EXPECT_EQ(c.right.IsSameSymbol(c.left), c.same);
  }
  // Ordering is still that of the texts.
  EXPECT_LT(Sym("FAILED", 0).Compare(Sym("WORKING", 0)), 0);
  EXPECT_GT(Sym("b", 0).Compare(Sym("a", 0)), 0);
  // Each keeps its whole text, and a copy outlives the value it was made from.
  EXPECT_EQ(UTVariant(otherNul, 0).ToString().GetLength(), 3);
  // The two names with a NUL inside compare equal, but each must keep its own tail. Sharing one
  // stored name between them would give 'b' here.
  EXPECT_EQ(UTVariant(otherNul, 0).ToString().GetChar(2), 'c');
  // The copy is declared outside the block so that it outlives both the original variant and the
  // source string, which is even changed before it goes away.
  UTVariant copy;
  {
    UTString text("temporary");
    UTVariant original(text, 3);
    copy = original;
    text.Append("!");
  }
  EXPECT_STREQ(copy.ToString().ToCString(), "temporary");
  EXPECT_EQ(copy.ToInteger(), 3);
}

TEST(UTVariant, JoinSkipsNullItems) {
  UTVariant a(1), b(UTString("x")), c(2.5);
  struct Case {
    char const* name;
    std::vector<UTVariant*> items;
    char const* expected;
  };
  // A null inside the list adds neither text nor separator. The last place is judged by position,
  // so with a null at the end "x" is not last and its separator stays.
  std::vector<Case> cases = {
      {"empty", {}, ""},
      {"three", {&a, &b, &c}, "1, x, 2.5"},
      {"null inside", {&a, nullptr, &c}, "1, 2.5"},
      // The separator follows every non-null item that is not the list's last item.
      {"null last", {&a, &b, nullptr}, "1, x, "},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    UTList list;
    for (UTVariant* item : c.items) list.InsertItemLast(item);
    EXPECT_STREQ(UTVariant::Join(list, UTString(", ")).ToCString(), c.expected);
  }
}
