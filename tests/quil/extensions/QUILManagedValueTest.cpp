// Tests of managed values: typed operations and their nil results, comparison, text forms and
// the reference counting shared with the aggregates.
#include "quil/extensions/QUILManagedValue.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "quil/extensions/QUILException.h"
#include "quil/extensions/QUILManagedArray.h"
#include "quil/extensions/QUILManagedList.h"
#include "quil/extensions/QUILManagedMap.h"
#include "quil/extensions/QUILManagedMatrix.h"
#include "quil/extensions/QUILManagedRange.h"
#include "quil/extensions/QUILManagedTuple.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"

namespace {

// Values made for one test and released at its end.
class Values {
public:
  // Each kept value gives up one reference. Aggregates hold references of their own to their
  // items, so it does not matter that items are released before the lists and tuples containing
  // them.
  ~Values() {
    for (QUILManagedValue* v : _values) QUILManagedObject::Release(v);
  }
  // The other makers start from this one and let Set change the type, so they also exercise the
  // change from nil to each type.
  QUILManagedValue* Nil() { return Keep(new QUILManagedValue(QUILManagedValue::NIL)); }
  QUILManagedValue* Bool(bool b) {
    QUILManagedValue* v = Nil();
    v->Set(b);
    return v;
  }
  QUILManagedValue* Int(int i) {
    QUILManagedValue* v = Nil();
    v->Set(i);
    return v;
  }
  QUILManagedValue* Double(double d) {
    QUILManagedValue* v = Nil();
    v->Set(d);
    return v;
  }
  QUILManagedValue* String(const char* s) {
    QUILManagedValue* v = Nil();
    v->Set(s);
    return v;
  }
  // Raw strings and strings are different types with the same text form; they do not order against
  // each other, as the "raw < string" case shows.
  QUILManagedValue* Raw(const char* s) {
    QUILManagedValue* v = Nil();
    v->SetRawString(s);
    return v;
  }
  // The new list starts with one reference and Set adds another. Releasing the first leaves the
  // value as the only holder, so the list disappears together with it.
  QUILManagedValue* List(std::vector<QUILManagedValue*> items) {
    QUILManagedList* list = new QUILManagedList();
    for (QUILManagedValue* item : items) list->AppendValue(item);
    QUILManagedValue* v = Nil();
    v->Set(list);
    QUILManagedObject::Release(list);
    return v;
  }
  // Unlike a list, a tuple gets its size when it is made and is then filled by index.
  QUILManagedValue* Tuple(std::vector<QUILManagedValue*> items) {
    QUILManagedTuple* tuple = new QUILManagedTuple(static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) tuple->SetElement(static_cast<int>(i), items[i]);
    QUILManagedValue* v = Nil();
    v->Set(tuple);
    QUILManagedObject::Release(tuple);
    return v;
  }
  // Takes over the reference the caller got from new, so a value passed in here must not be
  // released by the test as well.
  QUILManagedValue* Keep(QUILManagedValue* v) {
    _values.push_back(v);
    return v;
  }

private:
  std::vector<QUILManagedValue*> _values;
};

std::string Text(QUILManagedValue* value) {
  QUILString text(32, 32);
  value->AppendToString(&text);
  return text.GetAscii();
}

// Type and text form of a result, e.g. "3:3.5" or "0:nil".
std::string Typed(QUILManagedValue* value) {
  // The number tells results apart that print alike: the integer 3 gives "2:3" and the real 3.0
  // gives "3:3".
  return std::to_string(value->GetType()) + ":" + Text(value);
}

}  // namespace

TEST(QUILManagedValue, OperationsGiveTypedResultsOrNil) {
  Values v;
  struct Case {
    const char* name;
    // The operands are made only when the function runs and are kept in v, which has to outlive
    // the table because the lambdas capture it by reference.
    std::function<void(QUILManagedValue*)> apply;
    std::string expected;
  };
  // Division gives a real even for two integers, while subtraction, negation and mod keep integers
  // when both sides are integers. The remainder takes the sign of the dividend: -7 = -2 * 3 - 1
  // gives -1. The two INT_MIN cases fix results that plain signed arithmetic in C++ leaves
  // undefined. A zero divisor, an argument outside the domain, or an operand of the wrong type
  // gives nil, and booleans do not count as numbers.
  const std::vector<Case> cases = {
      {"7 / 2", [&](QUILManagedValue* r) { r->Div(v.Int(7), v.Int(2)); }, "3:3.5"},
      {"7 / 0", [&](QUILManagedValue* r) { r->Div(v.Int(7), v.Int(0)); }, "0:nil"},
      {"7 / 0.0", [&](QUILManagedValue* r) { r->Div(v.Int(7), v.Double(0.0)); }, "0:nil"},
      {"7 / text", [&](QUILManagedValue* r) { r->Div(v.Int(7), v.String("2")); }, "0:nil"},
      {"-7 mod 3", [&](QUILManagedValue* r) { r->Mod(v.Int(-7), v.Int(3)); }, "2:-1"},
      {"7 mod 0", [&](QUILManagedValue* r) { r->Mod(v.Int(7), v.Int(0)); }, "0:nil"},
      {"INT_MIN mod -1", [&](QUILManagedValue* r) { r->Mod(v.Int(INT_MIN), v.Int(-1)); }, "2:0"},
      {"7.5 mod 2", [&](QUILManagedValue* r) { r->Mod(v.Double(7.5), v.Int(2)); }, "3:1.5"},
      {"5 - 7", [&](QUILManagedValue* r) { r->Sub(v.Int(5), v.Int(7)); }, "2:-2"},
      {"5 - 0.5", [&](QUILManagedValue* r) { r->Sub(v.Int(5), v.Double(0.5)); }, "3:4.5"},
      {"INT_MIN - 1 wraps", [&](QUILManagedValue* r) { r->Sub(v.Int(INT_MIN), v.Int(1)); },
       "2:2147483647"},
      {"true - 1", [&](QUILManagedValue* r) { r->Sub(v.Bool(true), v.Int(1)); }, "0:nil"},
      {"-int", [&](QUILManagedValue* r) { r->Neg(v.Int(4)); }, "2:-4"},
      {"-double", [&](QUILManagedValue* r) { r->Neg(v.Double(2.5)); }, "3:-2.5"},
      {"-text", [&](QUILManagedValue* r) { r->Neg(v.String("x")); }, "0:nil"},
      {"2 ^ 10", [&](QUILManagedValue* r) { r->Pow(v.Int(2), v.Int(10)); }, "3:1024"},
      {"abs -3", [&](QUILManagedValue* r) { r->Abs(v.Int(-3)); }, "3:3"},
      {"exp 0", [&](QUILManagedValue* r) { r->Exp(v.Int(0)); }, "3:1"},
      {"log 1", [&](QUILManagedValue* r) { r->Log(v.Int(1)); }, "3:0"},
      {"log 0", [&](QUILManagedValue* r) { r->Log(v.Int(0)); }, "0:nil"},
      {"log10 1000", [&](QUILManagedValue* r) { r->Log10(v.Double(1000)); }, "3:3"},
      {"log10 0", [&](QUILManagedValue* r) { r->Log10(v.Double(0)); }, "0:nil"},
      {"log -1", [&](QUILManagedValue* r) { r->Log(v.Int(-1)); }, "0:nil"},
      {"sqrt 0", [&](QUILManagedValue* r) { r->Sqrt(v.Double(0)); }, "3:0"},
      {"sqrt int 0", [&](QUILManagedValue* r) { r->Sqrt(v.Int(0)); }, "3:0"},
      {"sqrt -1", [&](QUILManagedValue* r) { r->Sqrt(v.Int(-1)); }, "0:nil"},
      {"sqrt -0.25", [&](QUILManagedValue* r) { r->Sqrt(v.Double(-0.25)); }, "0:nil"},
      {"sqrt 9", [&](QUILManagedValue* r) { r->Sqrt(v.Int(9)); }, "3:3"},
      {"floor -1.5", [&](QUILManagedValue* r) { r->Floor(v.Double(-1.5)); }, "3:-2"},
      {"floor 0", [&](QUILManagedValue* r) { r->Floor(v.Int(0)); }, "3:0"},
      {"floor -3", [&](QUILManagedValue* r) { r->Floor(v.Int(-3)); }, "3:-3"},
      {"ceil -1.5", [&](QUILManagedValue* r) { r->Ceil(v.Double(-1.5)); }, "3:-1"},
      {"ceil 0", [&](QUILManagedValue* r) { r->Ceil(v.Double(0)); }, "3:0"},
      {"floor 2.7", [&](QUILManagedValue* r) { r->Floor(v.Double(2.7)); }, "3:2"},
      {"ceil 2.2", [&](QUILManagedValue* r) { r->Ceil(v.Double(2.2)); }, "3:3"},
      {"ceil text", [&](QUILManagedValue* r) { r->Ceil(v.String("2")); }, "0:nil"},
      {"1 < 1.5", [&](QUILManagedValue* r) { r->Lt(v.Int(1), v.Double(1.5)); }, "1:true"},
      {"2 > 2", [&](QUILManagedValue* r) { r->Gt(v.Int(2), v.Double(2.0)); }, "1:false"},
      {"2 <= 2", [&](QUILManagedValue* r) { r->Leq(v.Int(2), v.Double(2.0)); }, "1:true"},
      {"a >= b", [&](QUILManagedValue* r) { r->Geq(v.String("a"), v.String("b")); }, "1:false"},
      {"raw < raw", [&](QUILManagedValue* r) { r->Lt(v.Raw("a"), v.Raw("b")); }, "1:true"},
      {"raw < string", [&](QUILManagedValue* r) { r->Lt(v.Raw("a"), v.String("b")); }, "0:nil"},
      {"1 < text", [&](QUILManagedValue* r) { r->Lt(v.Int(1), v.String("b")); }, "0:nil"},
      {"bool < bool", [&](QUILManagedValue* r) { r->Lt(v.Bool(false), v.Bool(true)); }, "0:nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The result starts as a text, so an operation has to replace type and content; a nil that was
    // expected cannot come from an operation that did nothing.
    QUILManagedValue* result = v.String("former");
    c.apply(result);
    EXPECT_EQ(Typed(result), c.expected);
  }
}

TEST(QUILManagedValue, AccumulatorsFoldOrBecomeNil) {
  Values v;
  // A mean: SetAdd from 0.0, then SetDiv by the number of operands.
  QUILManagedValue* mean = v.Double(0.0);
  for (int x : {1, 2, 6}) mean->SetAdd(v.Int(x));
  // (1 + 2 + 6) / 3 = 3, and the type stays real because the fold began at 0.0.
  mean->SetDiv(3);
  EXPECT_EQ(Typed(mean), "3:3");

  // Starting from an integer keeps the sum an integer; the first real factor turns it into one, 9
  // * 0.5 = 4.5.
  QUILManagedValue* sum = v.Int(0);
  for (int x : {1, 2, 6}) sum->SetAdd(v.Int(x));
  EXPECT_EQ(Typed(sum), "2:9");
  sum->SetMul(v.Double(0.5));
  EXPECT_EQ(Typed(sum), "3:4.5");
  // Dividing by the count of an empty set of operands therefore ends as nil, not as infinity.
  sum->SetDiv(0);
  EXPECT_EQ(Typed(sum), "0:nil");

  // DBL_MAX is a start value that the first operand undercuts. The accumulator takes over the
  // operand with its type, so the result is the integer 1 although the fold began with a real.
  QUILManagedValue* minimum = v.Double(DBL_MAX);
  for (int x : {3, 1, 1}) minimum->SetInf(v.Int(x));
  EXPECT_EQ(Typed(minimum), "2:1");
  QUILManagedValue* first = v.Int(1);
  QUILManagedValue* equal = v.Double(1.0);
  // Both are 1, so only the type can show which of them stayed: 2 is the integer that was there
  // first.
  first->SetMin(equal);
  EXPECT_EQ(Typed(first), "2:1") << "the first of equal values stays";
  QUILManagedValue* maximum = v.Int(0);
  maximum->SetMax(v.Double(2.5));
  // 2 is below the 2.5 already held, so nothing changes, neither value nor type.
  maximum->SetSup(v.Int(2));
  EXPECT_EQ(Typed(maximum), "3:2.5");
  maximum->SetSup(v.String("9"));
  // A later valid number must not revive the fold, or one bad operand in the middle would go
  // unnoticed in the result.
  maximum->SetSup(v.Int(100));
  EXPECT_EQ(Typed(maximum), "0:nil") << "nil is not a number for the rest of the fold";

  QUILManagedValue* all = v.Bool(true);
  all->SetAnd(v.Bool(true));
  EXPECT_EQ(Typed(all), "1:true");
  all->SetAnd(v.Bool(false));
  EXPECT_EQ(Typed(all), "1:false");
  all->SetOr(v.Bool(true));
  EXPECT_EQ(Typed(all), "1:true");
  // The accumulator is true here, yet an integer operand still makes it nil: the type is checked
  // even when the outcome of the "or" is already settled.
  all->SetOr(v.Int(1));
  EXPECT_EQ(Typed(all), "0:nil");
}

TEST(QUILManagedValue, CompareOrdersWithinAndAcrossTypes) {
  Values v;
  struct Case {
    const char* name;
    QUILManagedValue* a;
    QUILManagedValue* b;
    // The exact number is checked, not just its sign, so a change in the size of a result fails
    // here too.
    int expected;
  };
  // Integers give their difference, 10 - 3 = 7, except where it would overflow: INT_MIN - 1 would
  // wrap to a positive number, so INT_MIN is returned. An integer and a text give the difference
  // of their type numbers, 2 - 5 = -3, while integer and real compare by value. NaN is neither
  // below nor above and gives 0. Items decide before length, 5 - 2 = 3; with equal leading items
  // the longer list sorts first, but the shorter tuple does.
  const std::vector<Case> cases = {
      {"int 2 vs double 2.0", v.Int(2), v.Double(2.0), 0},
      {"double 1.5 vs int 2", v.Double(1.5), v.Int(2), -1},
      {"int vs string", v.Int(2), v.String("x"), -3},
      {"nil vs nil", v.Nil(), v.Nil(), 0},
      {"true vs false", v.Bool(true), v.Bool(false), 1},
      {"int difference", v.Int(10), v.Int(3), 7},
      {"int extremes keep their sign", v.Int(INT_MIN), v.Int(1), INT_MIN},
      {"double", v.Double(0.25), v.Double(0.5), -1},
      {"double NaN", v.Double(std::nan("")), v.Double(1), 0},
      {"equal strings", v.String("abc"), v.String("abc"), 0},
      {"strings", v.String("abd"), v.String("abc"), 1},
      {"raw strings", v.Raw("a"), v.Raw("b"), -1},
      {"list shorter compares greater", v.List({v.Int(1), v.Int(2)}),
       v.List({v.Int(1), v.Int(2), v.Int(3)}), 1},
      {"list longer", v.List({v.Int(1), v.Int(2), v.Int(3)}), v.List({v.Int(1), v.Int(2)}), -1},
      {"list item decides", v.List({v.Int(1), v.Int(5)}), v.List({v.Int(1), v.Int(2), v.Int(0)}),
       3},
      {"tuple shorter first", v.Tuple({v.Int(1), v.Int(2)}),
       v.Tuple({v.Int(1), v.Int(2), v.Int(3)}), -1},
      {"equal tuples", v.Tuple({v.Int(1), v.String("x")}), v.Tuple({v.Double(1), v.String("x")}),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a->Compare(c.b), c.expected);
    // The static form must agree with the member in value as well as in sign.
    EXPECT_EQ(QUILManagedValue::Compare(c.a, c.b), c.expected);
  }
}

TEST(QUILManagedValue, CompareOfArraysMatricesAndRanges) {
  Values v;
  QUILManagedArray* a = new QUILManagedArray(2);
  // Slot 0 of a stays empty, so the first pair compared is a missing slot against 1, and it
  // decides before the different sizes matter.
  a->SetSlot(1, v.Int(1));
  QUILManagedArray* b = new QUILManagedArray(1);
  b->SetSlot(0, v.Int(1));
  QUILManagedValue* va = v.Nil();
  va->Set(a);
  QUILManagedValue* vb = v.Nil();
  vb->Set(b);
  EXPECT_EQ(va->Compare(vb), -1) << "a missing slot sorts first";
  EXPECT_EQ(vb->Compare(va), 1);
  // The values still hold the arrays, so only the references of the creator end here.
  QUILManagedObject::Release(a);
  QUILManagedObject::Release(b);

  QUILManagedRange* low = new QUILManagedRange(1, 5, 1);
  QUILManagedRange* high = new QUILManagedRange(2, 5, 1);
  QUILManagedValue* vlow = v.Nil();
  vlow->Set(low);
  QUILManagedValue* vhigh = v.Nil();
  vhigh->Set(high);
  // The ranges differ only in their start, and the one starting at 1 compares greater than the one
  // starting at 2.
  EXPECT_EQ(vlow->Compare(vhigh), 1) << "ranges order downwards";
  EXPECT_EQ(vlow->Compare(vlow), 0);
  QUILManagedObject::Release(low);
  QUILManagedObject::Release(high);

  QUILManagedMatrix* m = new QUILManagedMatrix(1);
  m->SetItem(0, 0, 1.0);
  QUILManagedMatrix* n = new QUILManagedMatrix(1);
  n->SetItem(0, 0, 1.0);
  // The first cell is equal in both and n has one column more, so the smaller matrix sorts first,
  // as with tuples and unlike lists.
  n->SetItem(0, 1, 2.0);
  QUILManagedValue* vm = v.Nil();
  vm->Set(m);
  QUILManagedValue* vn = v.Nil();
  vn->Set(n);
  EXPECT_EQ(vm->Compare(vn), -1);
  QUILManagedObject::Release(m);
  QUILManagedObject::Release(n);
}

TEST(QUILManagedValue, TextFormsOfEveryType) {
  Values v;
  QUILManagedMap* map = new QUILManagedMap();
  map->SetValue(v.String("a"), v.Int(1));
  map->SetValue(v.String("b"), v.Bool(false));
  // This key is another object with the same text as the first. It replaces the entry for a, so
  // keys are matched by content and the map prints two entries, with the a entry still in front.
  map->SetValue(v.String("a"), v.Double(0.5));
  QUILManagedValue* vmap = v.Nil();
  vmap->Set(map);
  QUILManagedObject::Release(map);
  QUILManagedArray* array = new QUILManagedArray(3);
  array->SetSlot(0, v.Int(1));
  // Slot 1 is skipped and has to appear as nil, so that the positions of the others remain
  // readable.
  array->SetSlot(2, v.String("z"));
  QUILManagedValue* varray = v.Nil();
  varray->Set(array);
  QUILManagedObject::Release(array);
  // A step of 1 is left out of the text form; another step is printed as a third number.
  QUILManagedRange* unit = new QUILManagedRange(0, 9, 1);
  QUILManagedRange* stepped = new QUILManagedRange(0, 9, 3);
  QUILManagedValue* vunit = v.Nil();
  vunit->Set(unit);
  QUILManagedValue* vstepped = v.Nil();
  vstepped->Set(stepped);
  QUILManagedObject::Release(unit);
  QUILManagedObject::Release(stepped);
  QUILManagedMatrix* matrix = new QUILManagedMatrix(2);
  matrix->SetItem(0, 0, 1.5);
  matrix->SetItem(1, 1, "x");
  QUILManagedValue* vmatrix = v.Nil();
  vmatrix->Set(matrix);
  QUILManagedObject::Release(matrix);

  struct Case {
    const char* name;
    QUILManagedValue* value;
    std::string expected;
  };
  // Texts appear without quotes or escapes, also inside aggregates, so the tuple holding the text
  // x prints as (1, x). The last case is a value of type LIST that has no list yet: printing must
  // check for that and give nil.
  const std::vector<Case> cases = {
      {"nil", v.Nil(), "nil"},
      {"bool", v.Bool(true), "true"},
      {"int", v.Int(-12), "-12"},
      {"double", v.Double(1e-7), "1e-07"},
      {"raw", v.Raw("id"), "id"},
      {"string", v.String("a \"b\""), "a \"b\""},
      {"tuple", v.Tuple({v.Int(1), v.String("x")}), "(1, x)"},
      {"list", v.List({v.Int(1), v.List({v.Double(2.5)}), v.Nil()}), "[1, [2.5], nil]"},
      {"empty list", v.List({}), "[]"},
      {"map", vmap, "{a: 0.5, b: false}"},
      {"array", varray, "[1, nil, z]"},
      {"range with step 1", vunit, "range(0, 9)"},
      {"range with step", vstepped, "range(0, 9, 3)"},
      {"matrix", vmatrix, "[[1.5, nil], [nil, x]]"},
      {"list never given", v.Keep(new QUILManagedValue(QUILManagedValue::LIST)), "nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(c.value), c.expected);
  }
}

TEST(QUILManagedValue, SetCopiesScalarsAndTextsAndSharesAggregates) {
  Values v;
  QUILManagedValue* copy = v.Nil();
  // Copying keeps the raw type, 4, and does not turn it into an ordinary string, 5.
  copy->Set(v.Raw("abc"));
  EXPECT_EQ(Typed(copy), "4:abc");
  QUILManagedValue* text = v.String("t");
  copy->Set(text);
  text->Set("changed");
  EXPECT_EQ(Typed(copy), "5:t") << "a copied string keeps its text";

  QUILManagedValue* list = v.List({v.Int(1)});
  // GetList lends its pointer without adding a reference, as the count of 1 shows, so the test
  // must not release shared.
  QUILManagedList* shared = list->GetList();
  EXPECT_EQ(shared->GetReferenceCount(), 1);
  copy->Set(list);
  EXPECT_EQ(copy->GetList(), shared);
  EXPECT_EQ(shared->GetReferenceCount(), 2);
  // Setting from itself needs care in the order of steps: letting go of the old content first
  // would, for a sole holder, destroy the list that is about to be taken over.
  copy->Set(copy);
  EXPECT_EQ(shared->GetReferenceCount(), 2) << "setting a value from itself changes nothing";
  // Set without an argument makes the value nil and gives back its reference; the list lives on in
  // the other value.
  copy->Set();
  EXPECT_EQ(shared->GetReferenceCount(), 1);
  EXPECT_EQ(Typed(copy), "0:nil");
}

TEST(QUILManagedValue, TheLastHolderDestroysAndTheBalanceReturns) {
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILManagedValue* item = new QUILManagedValue(QUILManagedValue::INT);
  item->Set(42);
  EXPECT_EQ(item->GetReferenceCount(), 1);
  QUILManagedList* list = new QUILManagedList();
  list->AppendValue(item);
  // Appending the same item again takes a second reference, which makes three with that of the
  // creator; the list must later give back both.
  list->AppendValue(item);
  EXPECT_EQ(item->GetReferenceCount(), 3) << "each item holds one reference";
  QUILManagedValue* holder = new QUILManagedValue(QUILManagedValue::NIL);
  holder->Set(list);
  EXPECT_EQ(list->GetReferenceCount(), 2);
  QUILManagedMatrix* matrix = new QUILManagedMatrix(1);
  matrix->SetItem(0, 0, holder);
  EXPECT_EQ(holder->GetReferenceCount(), 2);

  // The creators let go: everything lives on through the matrix.
  QUILManagedObject::Release(item);
  QUILManagedObject::Release(list);
  QUILManagedObject::Release(holder);
  // Reading through item is still valid after its release, because the list holds two references
  // to it.
  EXPECT_EQ(item->GetReferenceCount(), 2);
  EXPECT_EQ(Text(matrix->GetItem(0, 0)), "[42, 42]");
  EXPECT_GT(QUILMemoryManager::GetAllocationBalance(), before);

  // The test is the only holder of the matrix, so it may delete it directly. The rest follows in a
  // chain: the matrix lets go of the holder, the holder of the list, and the list of the item,
  // twice.
  delete matrix;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(QUILManagedValue, ReleasingANullObjectOrANullRawTextRaises) {
  try {
    QUILManagedObject::Release(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const QUILException& e) {
    EXPECT_EQ(e.code, QUILException::NULL_POINTER_DELETION);
  }
  // Making a value with this type alone leaves it without a text, so the first attempt to clear it
  // meets a null pointer.
  QUILManagedValue* raw = new QUILManagedValue(QUILManagedValue::RAW_STRING);
  try {
    raw->Set();
    ADD_FAILURE() << "no exception";
  } catch (const QUILException& e) {
    EXPECT_EQ(e.code, QUILException::NULL_POINTER_DELETION);
  }
  // The value has to be nil already when the exception leaves Set; otherwise the release below
  // would come upon the same null text again.
  EXPECT_TRUE(raw->IsNil());
  QUILManagedObject::Release(raw);
  // Destroying a value made as RAW_STRING without a text must not end the process.
  QUILManagedObject::Release(new QUILManagedValue(QUILManagedValue::RAW_STRING));
}

TEST(QUILManagedValue, NewStringHoldsACopy) {
  QUILString source("abc");
  // NewString hands its single reference to the caller, who releases the value at the end of the
  // test.
  QUILManagedValue* value = QUILManagedValue::NewString(&source);
  // Changing the source after the call would show in the value if both shared one buffer.
  source.Set("changed");
  EXPECT_EQ(value->GetType(), QUILManagedValue::STRING);
  EXPECT_EQ(value->GetReferenceCount(), 1);
  EXPECT_EQ(Text(value), "abc");
  QUILManagedObject::Release(value);
}
