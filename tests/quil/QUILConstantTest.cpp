// Tests of QUILConstant: typed operations with nil for wrong types, comparisons, conversions,
// ownership of texts and pointers, and values that are operands of their own operations.
#include "quil/src/Basics/QUILConstant.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"

namespace {

// The type and value of a constant in one comparable text: "INT 5", "DOUBLE 2.5", "NIL".
std::string Show(const QUILConstant& c) {
  // Returning the array builds a std::string from it before the buffer ends. A %.17g text takes at
  // most 24 characters, so 128 leaves ample room.
  char text[128];
  switch (c.GetType()) {
  case QUILConstant::NIL: return "NIL";
  case QUILConstant::BOOL: return c.ToBool() ? "BOOL true" : "BOOL false";
  case QUILConstant::INT: std::snprintf(text, sizeof text, "INT %d", c.ToInt()); return text;
  case QUILConstant::DOUBLE:
    // Seventeen significant digits tell apart any two different doubles, so the expected texts
    // check exact results. A negative zero would print as "-0" and fail a case that expects
    // "DOUBLE 0".
    std::snprintf(text, sizeof text, "DOUBLE %.17g", c.ToDouble());
    return text;
  case QUILConstant::STRING: return std::string("STRING ") + c.ToString();
  case QUILConstant::POINTER: return "POINTER";
  }
  return "?";
}

// These helpers return heap constants that the caller must delete. The parameter type picks the
// constructor: D(2) converts the 2 to double first and so makes a DOUBLE, where I(2) makes an INT.
QUILConstant* I(int v) { return new QUILConstant(v); }
QUILConstant* D(double v) { return new QUILConstant(v); }
QUILConstant* B(bool v) { return new QUILConstant(v); }
QUILConstant* S(const char* v) { return new QUILConstant(v); }
QUILConstant* N() { return new QUILConstant(); }

using Binary = void (QUILConstant::*)(QUILConstant*, QUILConstant*);
using Unary = void (QUILConstant::*)(QUILConstant*);

// Copying a case copies only the addresses of a and b. RunBinaryCases deletes both, so every
// operand must be its own heap object and a table can be run only once.
struct BinaryCase {
  const char* name;
  Binary operation;
  QUILConstant* a;
  QUILConstant* b;
  std::string expected;
};

// The constant the operation is called on receives the result, while a and b are the operands. The
// checks are non-fatal, so the operands are deleted even after a mismatch.
void RunBinaryCases(const std::vector<BinaryCase>& cases) {
  for (const BinaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from a text shows that the operation replaces an earlier value of another type. One
    // that left the target alone on wrong operand types would show "STRING previous" instead of
    // "NIL".
    QUILConstant target("previous");
    (target.*c.operation)(c.a, c.b);
    EXPECT_EQ(Show(target), c.expected);
    delete c.a;
    delete c.b;
  }
}

// CountDeletion is passed as a plain function and has no state of its own, so it counts here. A
// test that reads the count must set it to 0 first.
int deletions = 0;
void CountDeletion(void*) { ++deletions; }

}  // namespace

TEST(QUILConstant, ArithmeticTypesAndNil) {
  // Two INT operands give an INT and a DOUBLE on either side gives a DOUBLE, but Pow and Atan2
  // give a DOUBLE even for INT operands. INT division drops the fraction toward zero, so -7 / 2 is
  // -3, and 7.5 mod 2 is 7.5 - 3 * 2 = 1.5. A zero divisor gives nil for both number types. INT
  // min / -1 would be 2147483648, one above INT max, and wraps back to INT min.
  RunBinaryCases({
      {"INT 2 + INT 3", &QUILConstant::Add, I(2), I(3), "INT 5"},
      {"INT 2 + DOUBLE 0.5", &QUILConstant::Add, I(2), D(0.5), "DOUBLE 2.5"},
      {"INT 2 + STRING 3", &QUILConstant::Add, I(2), S("3"), "NIL"},
      {"INT 2 - INT 5", &QUILConstant::Sub, I(2), I(5), "INT -3"},
      {"DOUBLE 1.5 * INT 2", &QUILConstant::Mul, D(1.5), I(2), "DOUBLE 3"},
      {"BOOL * INT", &QUILConstant::Mul, B(true), I(2), "NIL"},
      {"INT 7 / INT 2", &QUILConstant::Div, I(7), I(2), "INT 3"},
      {"INT -7 / INT 2", &QUILConstant::Div, I(-7), I(2), "INT -3"},
      {"INT 7 / DOUBLE 2", &QUILConstant::Div, I(7), D(2), "DOUBLE 3.5"},
      {"INT 7 / INT 0", &QUILConstant::Div, I(7), I(0), "NIL"},
      {"INT 7 / DOUBLE 0", &QUILConstant::Div, I(7), D(0), "NIL"},
      {"INT 7 mod INT 0", &QUILConstant::Mod, I(7), I(0), "NIL"},
      {"INT 7 mod INT 3", &QUILConstant::Mod, I(7), I(3), "INT 1"},
      {"DOUBLE 7.5 mod INT 2", &QUILConstant::Mod, D(7.5), I(2), "DOUBLE 1.5"},
      {"pow", &QUILConstant::Pow, I(2), I(10), "DOUBLE 1024"},
      {"atan2", &QUILConstant::Atan2, I(0), I(1), "DOUBLE 0"},
      {"pow of nil", &QUILConstant::Pow, N(), I(1), "NIL"},
      // 32-bit arithmetic wraps around instead of overflowing.
      {"INT max + 1", &QUILConstant::Add, I(INT_MAX), I(1), "INT -2147483648"},
      {"INT min - 1", &QUILConstant::Sub, I(INT_MIN), I(1), "INT 2147483647"},
      {"INT max * 2", &QUILConstant::Mul, I(INT_MAX), I(2), "INT -2"},
      {"INT min / -1", &QUILConstant::Div, I(INT_MIN), I(-1), "INT -2147483648"},
      {"INT min mod -1", &QUILConstant::Mod, I(INT_MIN), I(-1), "INT 0"},
  });
}

TEST(QUILConstant, LogicAndRelations) {
  // Eq of two nils is nil, not true, and a text is not read as a number here, so "1" < 2 is nil as
  // well. Inf and Sup keep the type of the operand they choose: Sup of 2.5 and INT 3 is INT 3. On
  // a tie Inf takes the second operand, so INT 3 with DOUBLE 3.0 gives a DOUBLE.
  RunBinaryCases({
      {"and", &QUILConstant::And, B(true), B(false), "BOOL false"},
      {"or", &QUILConstant::Or, B(true), B(false), "BOOL true"},
      {"imply false true", &QUILConstant::Imply, B(false), B(false), "BOOL true"},
      {"imply true false", &QUILConstant::Imply, B(true), B(false), "BOOL false"},
      {"and with INT", &QUILConstant::And, B(true), I(1), "NIL"},
      {"Eq INT 1 DOUBLE 1.0", &QUILConstant::Eq, I(1), D(1.0), "BOOL true"},
      {"Eq NIL NIL", &QUILConstant::Eq, N(), N(), "NIL"},
      {"Eq BOOL INT", &QUILConstant::Eq, B(true), I(1), "NIL"},
      {"Eq BOOLs", &QUILConstant::Eq, B(false), B(false), "BOOL true"},
      {"Lt BOOLs", &QUILConstant::Lt, B(false), B(true), "BOOL true"},
      {"Df strings", &QUILConstant::Df, S("a"), S("b"), "BOOL true"},
      {"Lt strings", &QUILConstant::Lt, S("a"), S("b"), "BOOL true"},
      {"Gt strings", &QUILConstant::Gt, S("a"), S("b"), "BOOL false"},
      {"Leq numbers", &QUILConstant::Leq, I(2), D(2.0), "BOOL true"},
      {"Geq numbers", &QUILConstant::Geq, D(1.5), I(2), "BOOL false"},
      {"Gt numbers", &QUILConstant::Gt, I(3), I(2), "BOOL true"},
      {"Lt string number", &QUILConstant::Lt, S("1"), I(2), "NIL"},
      {"Inf tie", &QUILConstant::Inf, I(3), D(3.0), "DOUBLE 3"},
      {"Inf", &QUILConstant::Inf, D(2.5), I(3), "DOUBLE 2.5"},
      {"Sup", &QUILConstant::Sup, D(2.5), I(3), "INT 3"},
      {"Sup of text", &QUILConstant::Sup, S("x"), I(3), "NIL"},
  });
}

TEST(QUILConstant, MathematicalFunctions) {
  struct Case {
    const char* name;
    Unary operation;
    QUILConstant* a;
    std::string expected;
  };
  // Arguments outside a function's domain give nil: any negative number for Sqrt, however small,
  // and zero or less for the logarithms. The numeric functions answer with a DOUBLE even for an
  // INT, so Abs of INT -3 is DOUBLE 3. Neg is the exception and keeps the type; -INT_MIN does not
  // fit in an int and wraps to INT_MIN.
  const std::vector<Case> cases = {
      {"Sqrt INT 4", &QUILConstant::Sqrt, I(4), "DOUBLE 2"},
      {"Sqrt 0", &QUILConstant::Sqrt, I(0), "DOUBLE 0"},
      {"Sqrt 0.0", &QUILConstant::Sqrt, D(0.0), "DOUBLE 0"},
      {"Sqrt -1", &QUILConstant::Sqrt, I(-1), "NIL"},
      {"Sqrt -1e-300", &QUILConstant::Sqrt, D(-1e-300), "NIL"},
      {"Sqrt of text", &QUILConstant::Sqrt, S("4"), "NIL"},
      {"Ceil 1.2", &QUILConstant::Ceil, D(1.2), "DOUBLE 2"},
      {"Ceil -1.2", &QUILConstant::Ceil, D(-1.2), "DOUBLE -1"},
      {"Ceil 0", &QUILConstant::Ceil, I(0), "DOUBLE 0"},
      {"Ceil INT -3", &QUILConstant::Ceil, I(-3), "DOUBLE -3"},
      {"Floor -1.5", &QUILConstant::Floor, D(-1.5), "DOUBLE -2"},
      {"Floor 0", &QUILConstant::Floor, D(0.0), "DOUBLE 0"},
      {"Floor -0.5", &QUILConstant::Floor, D(-0.5), "DOUBLE -1"},
      {"Floor 1.5", &QUILConstant::Floor, D(1.5), "DOUBLE 1"},
      {"Floor of text", &QUILConstant::Floor, S("1"), "NIL"},
      {"Log 0", &QUILConstant::Log, I(0), "NIL"},
      {"Log10 0", &QUILConstant::Log10, D(0.0), "NIL"},
      {"Log10 -10", &QUILConstant::Log10, I(-10), "NIL"},
      {"Log 1", &QUILConstant::Log, I(1), "DOUBLE 0"},
      {"Log10 1000", &QUILConstant::Log10, I(1000), "DOUBLE 3"},
      {"Log -1", &QUILConstant::Log, I(-1), "NIL"},
      {"Abs INT -3", &QUILConstant::Abs, I(-3), "DOUBLE 3"},
      {"Exp 0", &QUILConstant::Exp, I(0), "DOUBLE 1"},
      {"Cos 0", &QUILConstant::Cos, D(0), "DOUBLE 1"},
      {"Sin of text", &QUILConstant::Sin, S("0"), "NIL"},
      {"Not true", &QUILConstant::Not, B(true), "BOOL false"},
      {"Not INT", &QUILConstant::Not, I(0), "NIL"},
      {"Neg INT", &QUILConstant::Neg, I(5), "INT -5"},
      {"Neg INT min", &QUILConstant::Neg, I(INT_MIN), "INT -2147483648"},
      {"Neg DOUBLE", &QUILConstant::Neg, D(0.5), "DOUBLE -0.5"},
      {"Neg BOOL", &QUILConstant::Neg, B(true), "NIL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No case expects "INT 7", so an operation that fails to write its target is noticed.
    QUILConstant target(7);
    (target.*c.operation)(c.a);
    EXPECT_EQ(Show(target), c.expected);
    delete c.a;
  }
  // Every ordered comparison with NaN is false, so a test such as x < 0 does not turn it into nil.
  // The result is checked with isnan because NaN is not equal even to itself.
  QUILConstant nan(std::nan(""));
  QUILConstant target;
  target.Sqrt(&nan);
  EXPECT_TRUE(target.IsDouble());
  EXPECT_TRUE(std::isnan(target.ToDouble())) << "NaN passes the test";
}

TEST(QUILConstant, InPlaceOperations) {
  // Each case builds its constant through make and alters it through change, because the
  // operations have overloads for int, double, bool, text and constant that one member pointer
  // type could not cover.
  struct Case {
    const char* name;
    std::function<QUILConstant*()> make;
    std::function<void(QUILConstant*)> change;
    std::string expected;
  };
  // Wrong types are handled in two ways: Inc and Dec leave the constant as it was, while the Set
  // operations and Append turn it into nil. The literal picks the overload, so SetAdd(1) on INT 1
  // would stay an INT but SetAdd(1.0) gives DOUBLE 2. In the last cases the constant is its own
  // operand: its old text must be read before it is released, or "ab" could not become "abab".
  const std::vector<Case> cases = {
      {"Inc INT by int", [] { return I(1); }, [](QUILConstant* c) { c->Inc(2); }, "INT 3"},
      {"Inc INT by double", [] { return I(1); }, [](QUILConstant* c) { c->Inc(0.5); },
       "DOUBLE 1.5"},
      {"Inc text", [] { return S("a"); }, [](QUILConstant* c) { c->Inc(1); }, "STRING a"},
      {"Dec DOUBLE by int", [] { return D(1.5); }, [](QUILConstant* c) { c->Dec(1); },
       "DOUBLE 0.5"},
      {"Inc by constant", [] { return I(1); },
       [](QUILConstant* c) {
         // This operand is gone when the lambda returns, before the result is shown, so Inc must
         // have taken its value and not its address.
         QUILConstant x(4);
         c->Inc(&x);
       },
       "INT 5"},
      {"Dec by text constant", [] { return I(1); },
       [](QUILConstant* c) {
         // The text "4" is not converted, so Dec changes nothing and INT 1 remains.
         QUILConstant x("4");
         c->Dec(&x);
       },
       "INT 1"},
      {"SetAdd int on DOUBLE", [] { return D(0.5); }, [](QUILConstant* c) { c->SetAdd(1); },
       "DOUBLE 1.5"},
      {"SetAdd double on INT", [] { return I(1); }, [](QUILConstant* c) { c->SetAdd(1.0); },
       "DOUBLE 2"},
      {"SetSub int", [] { return I(1); }, [](QUILConstant* c) { c->SetSub(3); }, "INT -2"},
      {"SetMul double", [] { return I(3); }, [](QUILConstant* c) { c->SetMul(0.5); },
       "DOUBLE 1.5"},
      {"SetDiv int", [] { return I(7); }, [](QUILConstant* c) { c->SetDiv(2); }, "INT 3"},
      {"SetDiv by 0", [] { return I(7); }, [](QUILConstant* c) { c->SetDiv(0); }, "NIL"},
      {"SetDiv double by 0", [] { return D(7); }, [](QUILConstant* c) { c->SetDiv(0.0); },
       "NIL"},
      {"SetAdd on text", [] { return S("a"); }, [](QUILConstant* c) { c->SetAdd(1); }, "NIL"},
      {"SetAnd", [] { return B(true); }, [](QUILConstant* c) { c->SetAnd(false); },
       "BOOL false"},
      {"SetOr on INT", [] { return I(1); }, [](QUILConstant* c) { c->SetOr(true); }, "NIL"},
      {"SetInf smaller", [] { return I(3); }, [](QUILConstant* c) { c->SetInf(2.5); },
       "DOUBLE 2.5"},
      {"SetInf larger", [] { return I(3); }, [](QUILConstant* c) { c->SetInf(4); }, "INT 3"},
      {"SetSup", [] { return D(3); }, [](QUILConstant* c) { c->SetSup(4); }, "INT 4"},
      {"SetSup of nil", [] { return N(); }, [](QUILConstant* c) { c->SetSup(4); }, "NIL"},
      {"SetAdd self", [] { return I(21); }, [](QUILConstant* c) { c->SetAdd(c); }, "INT 42"},
      {"Append INT", [] { return S("x"); },
       [](QUILConstant* c) {
         QUILConstant five(5);
         c->Append(&five);
       },
       "STRING x5"},
      {"Append DOUBLE and BOOL", [] { return S("x"); },
       [](QUILConstant* c) {
         // The second Append works on the result of the first: "x" becomes "x0.5" and then
         // "x0.5true".
         QUILConstant half(0.5), yes(true);
         c->Append(&half);
         c->Append(&yes);
       },
       "STRING x0.5true"},
      {"Append itself", [] { return S("ab"); }, [](QUILConstant* c) { c->Append(c); },
       "STRING abab"},
      {"Append pointer", [] { return S("x"); },
       [](QUILConstant* c) {
         // The pointer constant holds the address of c itself. DoNothing is its delete function
         // because c still belongs to the loop below, which deletes it.
         QUILConstant p(c, QUILFunction::DoNothing, 0);
         c->Append(&p);
       },
       "NIL"},
      {"Append to INT", [] { return I(1); },
       [](QUILConstant* c) {
         // The receiver has to be a text already; a text operand does not convert an INT receiver.
         QUILConstant x("x");
         c->Append(&x);
       },
       "NIL"},
      {"Set from own text", [] { return S("own"); },
       [](QUILConstant* c) { c->Set(static_cast<const char*>(c->ToString())); }, "STRING own"},
      {"Set from itself", [] { return S("same"); }, [](QUILConstant* c) { c->Set(c); },
       "STRING same"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QUILConstant* constant = c.make();
    c.change(constant);
    EXPECT_EQ(Show(*constant), c.expected);
    delete constant;
  }
}

TEST(QUILConstant, ComparisonsOrderByTypeThenValue) {
  // These values cover the type order: nil comes before numbers, numbers before texts and texts
  // before pointers. INT and DOUBLE share one rank and compare by value, so INT 1 equals DOUBLE
  // 1.0.
  QUILConstant one(1), oneDouble(1.0), nil, five(5), text("t"), yes(true);
  EXPECT_EQ(one.Compare(&oneDouble), 0);
  EXPECT_LT(nil.Compare(&five), 0);
  EXPECT_GT(text.Compare(&five), 0);
  EXPECT_EQ(nil.Compare(&nil), 0);
  EXPECT_EQ(yes.Compare(true), 0);
  EXPECT_GT(yes.Compare(false), 0);
  EXPECT_LT(one.Compare(2), 0);
  EXPECT_GT(one.Compare(0.5), 0);
  EXPECT_EQ(text.Compare("t"), 0);
  EXPECT_GT(text.Compare(1), 0);
  // The cast selects the void* overload, since a bare nullptr could convert to other pointer types
  // too. The type decides before the value, so even a null address sorts after a text.
  EXPECT_LT(text.Compare(static_cast<void*>(nullptr)), 0);
  EXPECT_TRUE(one.Is(1.0));
  EXPECT_TRUE(text.Is("t"));
  EXPECT_FALSE(text.Is(&one));
  EXPECT_EQ(QUILConstant::CompareValues(&one, &five), -1);
  EXPECT_EQ(QUILConstant::CompareNumbers(&five, &one), 1);
  // CompareNumbers reads the text "5" as the number 5 and finds equality, whereas Compare places a
  // text after every number by type alone.
  QUILConstant numeric("5");
  EXPECT_EQ(five.CompareNumbers(&numeric), 0);
  // Elements of one array have a defined address order, which makes the expected 1 for &a[1]
  // against &a[0] reliable.
  int a[2];
  QUILConstant pointer(&a[1], QUILFunction::DoNothing, 1);
  EXPECT_EQ(pointer.Compare(static_cast<void*>(&a[0])), 1);
  EXPECT_EQ(pointer.Compare(static_cast<void*>(&a[1])), 0);
  EXPECT_TRUE(pointer.Is(static_cast<void*>(&a[1])));
}

TEST(QUILConstant, Conversions) {
  struct Case {
    const char* name;
    QUILConstant* constant;
    bool asBool;
    int asInt;
    double asDouble;
  };
  // ToInt takes -1.5 to -2, where a plain C++ cast would give -1. Values beyond the int range stop
  // at INT_MAX or INT_MIN. A text counts by the number it holds: "abc" yields 0 and is therefore
  // false, and so is "0", though neither text is empty.
  const std::vector<Case> cases = {
      {"nil", N(), false, 0, 0},
      {"true", B(true), true, 1, 1},
      {"INT -4", I(-4), true, -4, -4},
      {"DOUBLE -1.5", D(-1.5), true, -2, -1.5},
      {"DOUBLE 0", D(0), false, 0, 0},
      {"DOUBLE huge", D(1e300), true, INT_MAX, 1e300},
      {"DOUBLE -huge", D(-1e300), true, INT_MIN, -1e300},
      {"STRING 0", S("0"), false, 0, 0},
      {"STRING abc", S("abc"), false, 0, 0},
      {"STRING 12.5", S("12.5"), true, 12, 12.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.constant->ToBool(), c.asBool);
    EXPECT_EQ(c.constant->ToInt(), c.asInt);
    EXPECT_EQ(c.constant->ToDouble(), c.asDouble);
    delete c.constant;
  }
  // NaN differs from 0 and so is true. Its int value has to be chosen explicitly, because casting
  // NaN to int is undefined in C++.
  QUILConstant nan(std::nan(""));
  EXPECT_TRUE(nan.ToBool());
  EXPECT_EQ(nan.ToInt(), 0);
  QUILConstant i(3);
  // For an INT, ToPointer gives the address of an int holding the value, while a nil gives null.
  EXPECT_EQ(*static_cast<int*>(i.ToPointer()), 3);
  // ToString does not format numbers: it is null for an INT. Show therefore calls it only for the
  // STRING type.
  EXPECT_EQ(i.ToString(), nullptr);
  QUILConstant n;
  EXPECT_EQ(n.ToPointer(), nullptr);
  EXPECT_TRUE(i.IsNum());
  EXPECT_TRUE(i.IsInt());
  EXPECT_FALSE(n.IsNum());
}

TEST(QUILConstant, TextsAreOwnedCopies) {
  // Balances are compared with this starting value, so allocations that are already alive do not
  // matter. The expected course is +2 for source, +4 with copy, +2 after source is deleted, +1
  // after the Set and 0 at the end.
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILConstant* source = new QUILConstant("text");
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 2) << "constant and its text";
  QUILConstant* copy = new QUILConstant(source);
  // This compares addresses, not characters: the copy must have a buffer of its own.
  EXPECT_NE(copy->ToString(), source->ToString());
  // Deleting the source first makes the next check meaningful, since a shared buffer would already
  // have been released.
  QUILConstant::Delete(source);
  EXPECT_STREQ(copy->ToString(), "text");
  copy->Set(2);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 1) << "text released on Set";
  QUILConstant::Delete(copy);
  // Deleting null is allowed and must not change the balance.
  QUILConstant::Delete(nullptr);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(QUILConstant, PointersCallTheirDeleteFunction) {
  int target = 0, other = 0;
  deletions = 0;
  {
    QUILConstant pointer(&target, CountDeletion, 7);
    EXPECT_TRUE(pointer.IsPointerOfCode(7));
    EXPECT_FALSE(pointer.IsPointerOfCode(8));
    // The address is returned only when the code matches the one given at construction; any other
    // code yields null.
    EXPECT_EQ(pointer.ToPointerOfCode(7), &target);
    EXPECT_EQ(pointer.ToPointerOfCode(8), nullptr);
    // Handing back the address already held keeps the object.
    pointer.Set(&target, CountDeletion, 7);
    EXPECT_EQ(deletions, 0);
    // A different address releases the old one through its delete function, so the count goes from
    // 0 to 1. The end of the block then releases &other and makes it 2.
    pointer.Set(&other, CountDeletion, 7);
    EXPECT_EQ(deletions, 1) << "the replaced address was let go";
  }
  EXPECT_EQ(deletions, 2) << "destruction lets go of the address";
  {
    QUILConstant kept(&target, QUILFunction::DoNothing, 0);
    // Copying a pointer constant copies the address and not the object, unlike texts, which are
    // duplicated. With DoNothing as the delete function, the end of kept and shared leaves the
    // count at 2.
    QUILConstant shared(&kept);
    EXPECT_EQ(shared.ToPointer(), &target);
  }
  EXPECT_EQ(deletions, 2);
}

TEST(QUILConstant, DumpWritesTheValue) {
  struct Case {
    QUILConstant* constant;
    std::string expected;
  };
  // The last value is three characters: a, a backslash and n. Dump writes them unchanged, without
  // quotes or further escaping.
  const std::vector<Case> cases = {
      {N(), "nil"}, {B(false), "false"}, {I(-3), "-3"}, {D(0.5), "0.5"}, {S("a\\n"), "a\\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    FILE* file = std::tmpfile();
    // A fatal check is needed because the calls below cannot work without a stream.
    ASSERT_NE(file, nullptr);
    c.constant->Dump(file);
    // C requires repositioning between writing and reading the same stream; it also brings the
    // reading back to the first byte.
    std::rewind(file);
    char text[64] = {0};
    size_t read = std::fread(text, 1, sizeof text - 1, file);
    // The string is built from the number of bytes read, so extra output such as a trailing
    // newline would fail the comparison.
    EXPECT_EQ(std::string(text, read), c.expected);
    std::fclose(file);
    delete c.constant;
  }
}
