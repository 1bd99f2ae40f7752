// QUILManagedValue: typed value setting, arithmetic, comparisons and text forms of managed
// values.
#include "quil/extensions/QUILManagedValue.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "quil/extensions/QUILManagedArray.h"
#include "quil/extensions/QUILManagedList.h"
#include "quil/extensions/QUILManagedMap.h"
#include "quil/extensions/QUILManagedMatrix.h"
#include "quil/extensions/QUILManagedRange.h"
#include "quil/extensions/QUILManagedTuple.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"

namespace {

// Implements a value that carries a type tag beside its content and can change type when it is
// set. Setters release the former content through Set() without argument, then write tag and
// content together; texts are copied, aggregates are shared by reference count. Operations store
// their result in the value they are called on and turn it nil when the operands do not suit.
// Compare orders values, also of different types, and AppendToString writes them; both descend
// into aggregates by being called again on the elements.
const char* const kClassName = "QUILManagedValue";

// Relies on the aggregate types being numbered consecutively from TUPLE to RANGE; Set() would not
// release an aggregate type numbered outside that span.
bool IsAggregateType(int type) {
  return type >= QUILManagedValue::TUPLE && type <= QUILManagedValue::RANGE;
}

// A NaN fails both tests and gives 0, so two equal infinities, whose difference is a NaN, still
// compare equal in Compare.
int Sign(double x) {
  if (x < 0) return -1;
  return x > 0 ? 1 : 0;
}

int Sign(int x) {
  if (x < 0) return -1;
  return x > 0 ? 1 : 0;
}

// Integer arithmetic of the engine wraps around as the machine's does, without the undefined
// behaviour of a signed overflow.
int WrapInt(long long x) { return static_cast<int>(static_cast<unsigned int>(x)); }

// strcmp order with a null text first (two nulls equal), as -1, 0 or 1.
int CompareRawTexts(const char* a, const char* b) {
  if (a == nullptr) return b == nullptr ? 0 : -1;
  if (b == nullptr) return 1;
  // strcmp promises only a sign. _CompareForOrder passes this result on beside its own codes 2 and
  // 3, so a raw strcmp value of 3 would read as "no order".
  return Sign(std::strcmp(a, b));
}

// Missing (null) before present, then Compare.
int CompareSlots(QUILManagedValue* a, QUILManagedValue* b) {
  if (a == nullptr) return b == nullptr ? 0 : -1;
  if (b == nullptr) return 1;
  return a->Compare(b);
}

// The first differing element decides, and the length counts only after an equal common part: (1,
// 2) sorts before (1, 2, 0), but (1, 3) sorts after it.
int CompareTuples(QUILManagedTuple* a, QUILManagedTuple* b) {
  int na = a->GetNumberOfElements(), nb = b->GetNumberOfElements();
  int n = na < nb ? na : nb;
  for (int i = 0; i < n; ++i) {
    int c = CompareSlots(a->GetElement(i), b->GetElement(i));
    if (c != 0) return c;
  }
  if (na == nb) return 0;
  return na < nb ? -1 : 1;
}

// Lists (and the entry lists of maps) item by item; the list that ends first compares greater.
int CompareItemLists(QUILList* a, QUILList* b, bool entries) {
  // Both cursors belong to this function, so the loop records its result and ends instead of
  // returning past the deletes.
  QUILCursor* ca = a->NewCursor();
  QUILCursor* cb = b->NewCursor();
  ca->ResetOnFirstItem();
  cb->ResetOnFirstItem();
  int result = 0;
  while (result == 0 && !ca->IsAfterLastItem() && !cb->IsAfterLastItem()) {
    if (entries) {
      result = CompareTuples(static_cast<QUILManagedTuple*>(ca->GetItem()),
                             static_cast<QUILManagedTuple*>(cb->GetItem()));
    } else {
      result = static_cast<QUILManagedValue*>(ca->GetItem())
                   ->Compare(static_cast<QUILManagedValue*>(cb->GetItem()));
    }
    ca->Increment();
    cb->Increment();
  }
  // Reached with 0 only when no pair of items differed. [1, 2] against [1, 2, 3] then gives 1, the
  // opposite of the rule for tuples.
  if (result == 0) {
    bool aEnded = ca->IsAfterLastItem(), bEnded = cb->IsAfterLastItem();
    if (aEnded && !bEnded) result = 1;
    if (bEnded && !aEnded) result = -1;
  }
  delete ca;
  delete cb;
  return result;
}

// Runs to the larger slot count and does not compare the lengths themselves, so it relies on
// GetSlot accepting an index past the end of the shorter array.
int CompareArrays(QUILManagedArray* a, QUILManagedArray* b) {
  int na = a->GetNumberOfSlots(), nb = b->GetNumberOfSlots();
  int n = na > nb ? na : nb;
  for (int i = 0; i < n; ++i) {
    int c = CompareSlots(a->GetSlot(i), b->GetSlot(i));
    if (c != 0) return c;
  }
  return 0;
}

// Compares row by row over the larger extent of both; GetItem gives null outside a matrix. A row 5
// against a row 5, 7 gives -1 at the second column, while extra columns holding only missing cells
// make no difference.
int CompareMatrices(QUILManagedMatrix* a, QUILManagedMatrix* b) {
  int rows = a->GetNumberOfRows() > b->GetNumberOfRows() ? a->GetNumberOfRows()
                                                          : b->GetNumberOfRows();
  int columns = a->GetNumberOfColumns() > b->GetNumberOfColumns() ? a->GetNumberOfColumns()
                                                                   : b->GetNumberOfColumns();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      int result = CompareSlots(a->GetItem(r, c), b->GetItem(r, c));
      if (result != 0) return result;
    }
  }
  return 0;
}

void AppendSlot(QUILManagedValue* value, QUILString* string) {
  if (value == nullptr) {
    string->Append("nil");
  } else {
    value->AppendToString(string);
  }
}

// Serves tuples as "(a, b)" and, with empty brackets and ": " as separator, the entries of maps.
void AppendTuple(QUILManagedTuple* tuple, QUILString* string, const char* open,
                 const char* separator, const char* close) {
  string->Append(open);
  for (int i = 0; i < tuple->GetNumberOfElements(); ++i) {
    if (i > 0) string->Append(separator);
    AppendSlot(tuple->GetElement(i), string);
  }
  string->Append(close);
}

}  // namespace

// The content starts out null even for text and aggregate types, which is why Compare,
// AppendToString and the destructor test the pointer first.
QUILManagedValue::QUILManagedValue(int type) : _type(type) {
  _value.p = nullptr;
  _value.d = 0.0;
  QUILMemoryManager::TraceNew(this, kClassName);
}

QUILManagedValue::~QUILManagedValue() {
  QUILMemoryManager::TraceDelete(this, kClassName);
  // A value made as RAW_STRING and never given a text has nothing to free; raising from a
  // destructor would end the process, so only Set() treats that null as a fault.
  if (_type == RAW_STRING && _value.p == nullptr) return;
  Set();
}

// Types other than INT and DOUBLE give 0.0, which cannot be told from a real zero, so the
// arithmetic checks IsNumber before it uses the result.
double QUILManagedValue::ToDouble() const {
  if (_type == INT) return _value.i;
  return _type == DOUBLE ? _value.d : 0.0;
}

// The text stays owned by this value and is gone after its next Set; a value of another type gives
// null.
const char* QUILManagedValue::GetRawString() const {
  return _type == RAW_STRING ? static_cast<const char*>(_value.p) : nullptr;
}

QUILString* QUILManagedValue::GetString() const {
  return _type == STRING ? static_cast<QUILString*>(_value.p) : nullptr;
}

// No reference is added, so a caller that keeps the aggregate beyond this value's next change must
// call AddReference. The cast goes back to QUILManagedObject because _SetAggregate stored the
// pointer as that type.
QUILManagedObject* QUILManagedValue::_GetAggregate(int type) const {
  return _type == type ? static_cast<QUILManagedObject*>(_value.p) : nullptr;
}

// The downcast here and in the getters below holds because each typed Set overload writes the
// matching tag with its pointer.
QUILManagedTuple* QUILManagedValue::GetTuple() const {
  return static_cast<QUILManagedTuple*>(_GetAggregate(TUPLE));
}
QUILManagedList* QUILManagedValue::GetList() const {
  return static_cast<QUILManagedList*>(_GetAggregate(LIST));
}
QUILManagedMap* QUILManagedValue::GetMap() const {
  return static_cast<QUILManagedMap*>(_GetAggregate(MAP));
}
QUILManagedArray* QUILManagedValue::GetArray() const {
  return static_cast<QUILManagedArray*>(_GetAggregate(ARRAY));
}
QUILManagedMatrix* QUILManagedValue::GetMatrix() const {
  return static_cast<QUILManagedMatrix*>(_GetAggregate(MATRIX));
}
QUILManagedRange* QUILManagedValue::GetRange() const {
  return static_cast<QUILManagedRange*>(_GetAggregate(RANGE));
}

// Releasing an aggregate may destroy it together with the values it holds. Setters therefore
// secure their new content before they call this.
void QUILManagedValue::Set() {
  int type = _type;
  void* held = _value.p;
  // The value is nil before anything is released, so a raise below leaves it consistent.
  _type = NIL;
  _value.p = nullptr;
  _value.d = 0.0;
  if (type == RAW_STRING) {
    QUILRawString::Delete(held);
  } else if (type == STRING) {
    delete static_cast<QUILString*>(held);
  } else if (IsAggregateType(type) && held != nullptr) {
    QUILManagedObject::Release(held);
  }
}

// Texts are duplicated, so the two values are independent afterwards; an aggregate gains a
// reference and is seen by both. A null argument clears this value, and setting a value to itself
// changes nothing.
void QUILManagedValue::Set(QUILManagedValue* other) {
  if (other == this || other == nullptr) {
    if (other == nullptr) Set();
    return;
  }
  switch (other->_type) {
  case BOOL: _SetBool(other->_value.b); break;
  case INT: _SetNumber(true, other->_value.i, 0.0); break;
  case DOUBLE: _SetNumber(false, 0, other->_value.d); break;
  case RAW_STRING: SetRawString(static_cast<const char*>(other->_value.p)); break;
  case STRING: {
    // Copied before Set(), because the other value may live inside an aggregate that only this
    // value keeps alive, such as an item of its own list.
    QUILString* copy = new QUILString(static_cast<QUILString*>(other->_value.p));
    Set();
    _type = STRING;
    _value.p = copy;
    break;
  }
  default:
    if (IsAggregateType(other->_type)) {
      _SetAggregate(other->_type, static_cast<QUILManagedObject*>(other->_value.p));
    } else {
      Set();
    }
    break;
  }
}

// The string is built before the former content is released, as the text may point into that
// content. A null text leaves the value nil.
void QUILManagedValue::Set(const char* text) {
  QUILString* string = text != nullptr ? new QUILString(text) : nullptr;
  Set();
  if (string == nullptr) return;
  _type = STRING;
  _value.p = string;
}

void QUILManagedValue::Set(bool value) { _SetBool(value); }

void QUILManagedValue::Set(int value) { _SetNumber(true, value, 0.0); }

void QUILManagedValue::Set(double value) { _SetNumber(false, 0, value); }

// Copies first for the same reason as Set(const char*). When the copy is null the value ends as
// nil, not as a RAW_STRING without text.
void QUILManagedValue::SetRawString(const char* text) {
  char* copy = QUILRawString::Copy(text);
  Set();
  if (copy == nullptr) return;
  _type = RAW_STRING;
  _value.p = copy;
}

// These overloads only pair a tag with the pointer. Nothing is copied, so a change to the
// aggregate shows in each value that shares it.
void QUILManagedValue::Set(QUILManagedTuple* tuple) { _SetAggregate(TUPLE, tuple); }
void QUILManagedValue::Set(QUILManagedList* list) { _SetAggregate(LIST, list); }
void QUILManagedValue::Set(QUILManagedMap* map) { _SetAggregate(MAP, map); }
void QUILManagedValue::Set(QUILManagedArray* array) { _SetAggregate(ARRAY, array); }
void QUILManagedValue::Set(QUILManagedMatrix* matrix) { _SetAggregate(MATRIX, matrix); }
void QUILManagedValue::Set(QUILManagedRange* range) { _SetAggregate(RANGE, range); }

void QUILManagedValue::_SetAggregate(int type, QUILManagedObject* aggregate) {
  // The reference is taken first: the aggregate may be the one this value holds.
  if (aggregate != nullptr) aggregate->AddReference();
  Set();
  if (aggregate == nullptr) return;
  _type = type;
  _value.p = aggregate;
}

// The numbers arrive by value, already computed when Set() clears the content. This lets an
// operation use the value it is called on as an operand, as in x.Sub(x, y).
void QUILManagedValue::_SetNumber(bool isInt, int i, double d) {
  Set();
  if (isInt) {
    _type = INT;
    _value.i = i;
  } else {
    _type = DOUBLE;
    _value.d = d;
  }
}

void QUILManagedValue::_SetBool(bool value) {
  Set();
  _type = BOOL;
  _value.b = value;
}

// The cast is right only for a STRING, which the callers have checked. A STRING without content
// gives null, which CompareRawTexts sorts first.
const char* QUILManagedValue::_GetText() const {
  QUILString* string = static_cast<QUILString*>(_value.p);
  return string != nullptr ? string->GetAscii() : nullptr;
}

// Returns -1, 0 or 1 for an order, 2 when a NaN is involved and 3 when the types have no order.
// INT 2 against DOUBLE 2.5 gives -1; a RAW_STRING against a STRING, or two BOOLs, give 3.
int QUILManagedValue::_CompareForOrder(QUILManagedValue* a, QUILManagedValue* b) {
  if (a->IsNumber() && b->IsNumber()) {
    double x = a->ToDouble(), y = b->ToDouble();
    if (x < y) return -1;
    if (x > y) return 1;
    // Equal, or a NaN: neither less nor greater.
    return x == y ? 0 : 2;
  }
  if (a->_type == RAW_STRING && b->_type == RAW_STRING) {
    return CompareRawTexts(static_cast<const char*>(a->_value.p),
                           static_cast<const char*>(b->_value.p));
  }
  if (a->_type == STRING && b->_type == STRING) {
    return CompareRawTexts(a->_GetText(), b->_GetText());
  }
  return 3;
}

// Operands without an order give nil rather than false; a NaN gives false. The code is computed
// before this value changes, so it may be one of the operands.
void QUILManagedValue::Lt(QUILManagedValue* a, QUILManagedValue* b) {
  int c = _CompareForOrder(a, b);
  if (c == 3) return Set();
  _SetBool(c == -1);
}

void QUILManagedValue::Gt(QUILManagedValue* a, QUILManagedValue* b) {
  int c = _CompareForOrder(a, b);
  if (c == 3) return Set();
  _SetBool(c == 1);
}

// Tests for the two accepted codes instead of negating Gt: with a NaN the code is 2, and both Gt
// and Leq must then be false.
void QUILManagedValue::Leq(QUILManagedValue* a, QUILManagedValue* b) {
  int c = _CompareForOrder(a, b);
  if (c == 3) return Set();
  _SetBool(c == -1 || c == 0);
}

void QUILManagedValue::Geq(QUILManagedValue* a, QUILManagedValue* b) {
  int c = _CompareForOrder(a, b);
  if (c == 3) return Set();
  _SetBool(c == 1 || c == 0);
}

// Negating in long long keeps the lowest int defined: -2147483648 becomes 2147483648, which
// WrapInt brings back to -2147483648.
void QUILManagedValue::Neg(QUILManagedValue* a) {
  if (a->_type == INT) return _SetNumber(true, WrapInt(-static_cast<long long>(a->_value.i)), 0);
  if (a->_type == DOUBLE) return _SetNumber(false, 0, -a->_value.d);
  Set();
}

// The result is INT only when both operands are; a mixed pair is computed in double, so 3 minus
// 0.5 is the DOUBLE 2.5.
void QUILManagedValue::Sub(QUILManagedValue* a, QUILManagedValue* b) {
  if (a->_type == INT && b->_type == INT) {
    return _SetNumber(true, WrapInt(static_cast<long long>(a->_value.i) - b->_value.i), 0);
  }
  if (a->IsNumber() && b->IsNumber()) return _SetNumber(false, 0, a->ToDouble() - b->ToDouble());
  Set();
}

// Two INTs also divide as reals: 7 by 2 is 3.5. A zero divisor, INT or DOUBLE, gives nil.
void QUILManagedValue::Div(QUILManagedValue* a, QUILManagedValue* b) {
  if (!a->IsNumber() || !b->IsNumber() || b->ToDouble() == 0.0) return Set();
  _SetNumber(false, 0, a->ToDouble() / b->ToDouble());
}

// The remainder takes the sign of the dividend in both branches: -7 by 3 gives INT -1, and -7.5 by
// 2 gives DOUBLE -1.5.
void QUILManagedValue::Mod(QUILManagedValue* a, QUILManagedValue* b) {
  if (a->_type == INT && b->_type == INT) {
    if (b->_value.i == 0) return Set();
    // INT_MIN % -1 overflows in the machine; its remainder is 0.
    int r = b->_value.i == -1 ? 0 : a->_value.i % b->_value.i;
    return _SetNumber(true, r, 0);
  }
  if (a->IsNumber() && b->IsNumber()) {
    return _SetNumber(false, 0, std::fmod(a->ToDouble(), b->ToDouble()));
  }
  Set();
}

void QUILManagedValue::Pow(QUILManagedValue* a, QUILManagedValue* b) {
  if (!a->IsNumber() || !b->IsNumber()) return Set();
  _SetNumber(false, 0, std::pow(a->ToDouble(), b->ToDouble()));
}

// The result is DOUBLE even for an INT, so the lowest int has a magnitude that fits: -2147483648
// gives 2147483648.
void QUILManagedValue::Abs(QUILManagedValue* a) {
  if (!a->IsNumber()) return Set();
  _SetNumber(false, 0, std::fabs(a->ToDouble()));
}

void QUILManagedValue::Exp(QUILManagedValue* a) {
  if (!a->IsNumber()) return Set();
  _SetNumber(false, 0, std::exp(a->ToDouble()));
}

namespace {
// The positive argument of Log and Log10, or false.
bool GetPositive(QUILManagedValue* a, double& x) {
  // Returns before x is assigned, so a caller may read x only after a true result. A NaN fails the
  // test below and is refused like 0 and the negative numbers.
  if (!a->IsNumber()) return false;
  x = a->ToDouble();
  return x > 0;
}
}  // namespace

void QUILManagedValue::Log(QUILManagedValue* a) {
  double x;
  if (!GetPositive(a, x)) return Set();
  _SetNumber(false, 0, std::log(x));
}

void QUILManagedValue::Log10(QUILManagedValue* a) {
  double x;
  if (!GetPositive(a, x)) return Set();
  _SetNumber(false, 0, std::log10(x));
}

void QUILManagedValue::Sqrt(QUILManagedValue* a) {
  // The square root of 0 is 0; only a negative number has none.
  if (!a->IsNumber() || a->ToDouble() < 0) return Set();
  // A NaN is not below 0, so unlike in Log it passes the test, and its root, again a NaN, is
  // stored.
  _SetNumber(false, 0, std::sqrt(a->ToDouble()));
}

// The whole number stays a DOUBLE, so a result beyond the int range is kept: 2.1 gives 3 and 3e10
// stays 3e10.
void QUILManagedValue::Ceil(QUILManagedValue* a) {
  if (!a->IsNumber()) return Set();
  _SetNumber(false, 0, std::ceil(a->ToDouble()));
}

void QUILManagedValue::Floor(QUILManagedValue* a) {
  if (!a->IsNumber()) return Set();
  _SetNumber(false, 0, std::floor(a->ToDouble()));
}

// Accumulates into this value. Once it is nil the type test fails on each later call, so one
// operand that is not BOOL makes the whole chain nil.
void QUILManagedValue::SetAnd(QUILManagedValue* other) {
  if (_type != BOOL || other->_type != BOOL) return Set();
  // Written in place without Set(), since a BOOL holds nothing to release.
  _value.b = _value.b && other->_value.b;
}

void QUILManagedValue::SetOr(QUILManagedValue* other) {
  if (_type != BOOL || other->_type != BOOL) return Set();
  _value.b = _value.b || other->_value.b;
}

// A running sum stays INT until the first DOUBLE is added and is DOUBLE from then on. INT sums
// wrap: 2147483647 plus 1 gives -2147483648. An operand that is not a number makes the sum nil,
// and it stays nil under further additions.
void QUILManagedValue::SetAdd(QUILManagedValue* other) {
  if (_type == INT && other->_type == INT) {
    return _SetNumber(true, WrapInt(static_cast<long long>(_value.i) + other->_value.i), 0);
  }
  if (IsNumber() && other->IsNumber()) return _SetNumber(false, 0, ToDouble() + other->ToDouble());
  Set();
}

void QUILManagedValue::SetMul(QUILManagedValue* other) {
  if (_type == INT && other->_type == INT) {
    // The product of two ints fits in long long, and WrapInt keeps its low 32 bits: 65536 times
    // 65536 gives 0.
    return _SetNumber(true, WrapInt(static_cast<long long>(_value.i) * other->_value.i), 0);
  }
  if (IsNumber() && other->IsNumber()) return _SetNumber(false, 0, ToDouble() * other->ToDouble());
  Set();
}

// Keeps the smaller number together with its type: INT 3 against DOUBLE 2.5 becomes DOUBLE 2.5. On
// a tie this value stays as it is, so INT 2 against DOUBLE 2.0 remains INT.
void QUILManagedValue::SetInf(QUILManagedValue* other) {
  if (!IsNumber() || !other->IsNumber()) return Set();
  if (other->ToDouble() < ToDouble()) Set(other);
}

void QUILManagedValue::SetSup(QUILManagedValue* other) {
  if (!IsNumber() || !other->IsNumber()) return Set();
  if (other->ToDouble() > ToDouble()) Set(other);
}

// The quotient is DOUBLE even for an INT, so 7 by 2 gives 3.5; a zero n gives nil.
void QUILManagedValue::SetDiv(int n) {
  if (!IsNumber() || n == 0) return Set();
  _SetNumber(false, 0, ToDouble() / n);
}

// Callers may use only the sign of the result, as its size depends on the branch taken. INT and
// DOUBLE are compared by value before the type test below; otherwise a mixed pair would be ordered
// by type alone.
int QUILManagedValue::Compare(QUILManagedValue* other) {
  if ((_type == INT && other->_type == DOUBLE) || (_type == DOUBLE && other->_type == INT)) {
    return Sign(ToDouble() - other->ToDouble());
  }
  // Other unlike types are ordered by their type numbers, whatever they contain, so renumbering
  // the types changes the sort order of mixed values.
  if (_type != other->_type) return _type - other->_type;
  // A value made with a text or aggregate type but never given one holds null: it sorts first.
  if (_type >= RAW_STRING && (_value.p == nullptr || other->_value.p == nullptr)) {
    if (_value.p == nullptr) return other->_value.p == nullptr ? 0 : -1;
    return 1;
  }
  switch (_type) {
  case BOOL: return static_cast<int>(_value.b) - static_cast<int>(other->_value.b);
  case INT: {
    // The plain difference, kept within the int range so that its sign stays right.
    long long d = static_cast<long long>(_value.i) - other->_value.i;
    if (d > INT_MAX) return INT_MAX;
    if (d < INT_MIN) return INT_MIN;
    return static_cast<int>(d);
  }
  case DOUBLE: return Sign(_value.d - other->_value.d);
  case RAW_STRING:
    return CompareRawTexts(static_cast<const char*>(_value.p),
                           static_cast<const char*>(other->_value.p));
  case STRING: return CompareRawTexts(_GetText(), other->_GetText());
  // The aggregates are present in this and the following cases, because the test for null content
  // above has already returned.
  case TUPLE: return CompareTuples(GetTuple(), other->GetTuple());
  case LIST: return CompareItemLists(GetList()->GetList(), other->GetList()->GetList(), false);
  case MAP: return CompareItemLists(GetMap()->GetEntries(), other->GetMap()->GetEntries(), true);
  case ARRAY: return CompareArrays(GetArray(), other->GetArray());
  case MATRIX: return CompareMatrices(GetMatrix(), other->GetMatrix());
  case RANGE: {
    // Ranges order downwards.
    QUILManagedRange* a = GetRange();
    QUILManagedRange* b = other->GetRange();
    // Start 1 against start 2 gives 1, so the range that starts lower sorts later; the end decides
    // between equal starts, and the step between equal ends.
    if (b->GetStart() != a->GetStart()) return b->GetStart() > a->GetStart() ? 1 : -1;
    if (b->GetEnd() != a->GetEnd()) return b->GetEnd() > a->GetEnd() ? 1 : -1;
    if (b->GetStep() != a->GetStep()) return b->GetStep() > a->GetStep() ? 1 : -1;
    return 0;
  }
  default: return 0;
  }
}

// Comparison callback over untyped pointers. Both must be non-null and must have been stored as
// QUILManagedValue pointers, since the cast from void cannot adjust them.
int QUILManagedValue::Compare(void* a, void* b) {
  return static_cast<QUILManagedValue*>(a)->Compare(static_cast<QUILManagedValue*>(b));
}

void QUILManagedValue::AppendToString(QUILString* string) {
  if (_type >= STRING && _value.p == nullptr) {
    // A text or aggregate type never given its content.
    if (_type != STRING) string->Append("nil");
    return;
  }
  switch (_type) {
  case NIL: string->Append("nil"); break;
  case BOOL: string->Append(_value.b ? "true" : "false"); break;
  case INT: string->Append(_value.i, "%d"); break;
  // %g keeps six significant digits: 1234567.0 is written 1.23457e+06. A whole number loses its
  // point, so DOUBLE 2.0 is written as 2, which QUILManagedParser reads back as an INT.
  case DOUBLE: string->Append(_value.d, "%g"); break;
  case RAW_STRING:
    if (_value.p != nullptr) string->Append(static_cast<const char*>(_value.p));
    break;
  case STRING: string->Append(GetString()->GetAscii()); break;
  case TUPLE: AppendTuple(GetTuple(), string, "(", ", ", ")"); break;
  case LIST: {
    string->Append("[");
    QUILCursor* cursor = GetList()->GetList()->NewCursor();
    bool first = true;
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
      if (!first) string->Append(", ");
      first = false;
      // Items are used without a test for null, here as in CompareItemLists, so a list must hold
      // no null items.
      static_cast<QUILManagedValue*>(cursor->GetItem())->AppendToString(string);
    }
    delete cursor;
    string->Append("]");
    break;
  }
  case MAP: {
    string->Append("{");
    QUILCursor* cursor = GetMap()->GetEntries()->NewCursor();
    bool first = true;
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
      if (!first) string->Append(", ");
      first = false;
      // An entry is a tuple of key and value, written as "key: value".
      AppendTuple(static_cast<QUILManagedTuple*>(cursor->GetItem()), string, "", ": ", "");
    }
    delete cursor;
    string->Append("}");
    break;
  }
  case ARRAY: {
    QUILManagedArray* array = GetArray();
    string->Append("[");
    for (int i = 0; i < array->GetNumberOfSlots(); ++i) {
      if (i > 0) string->Append(", ");
      // An empty slot is written as nil, so the other slots keep their position in the text.
      AppendSlot(array->GetSlot(i), string);
    }
    string->Append("]");
    break;
  }
  case MATRIX: GetMatrix()->AppendToString(string); break;
  case RANGE: {
    QUILManagedRange* range = GetRange();
    string->Append("range(");
    string->Append(range->GetStart(), "%d");
    string->Append(", ");
    string->Append(range->GetEnd(), "%d");
    // A step of 1 is left out: 0, 10, 1 is written range(0, 10), while 0, 10, 2 is written
    // range(0, 10, 2).
    if (range->GetStep() != 1) {
      string->Append(", ");
      string->Append(range->GetStep(), "%d");
    }
    string->Append(")");
    break;
  }
  default: break;
  }
}

// The new value has count 1, owned by the caller, and holds its own copy of the string; _ReadValue
// can therefore pass its local one. The content is written directly because a new value has
// nothing to release.
QUILManagedValue* QUILManagedValue::NewString(QUILString* string) {
  QUILManagedValue* value = new QUILManagedValue(STRING);
  value->_value.p = new QUILString(string);
  return value;
}
