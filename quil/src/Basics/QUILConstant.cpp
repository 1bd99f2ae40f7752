// QUILConstant: tagged value with typed operations; a wrong operand type gives nil.
#include "quil/src/Basics/QUILConstant.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

namespace {

// Implements a value made of a type tag and a union, where the tag decides which union member may
// be read. The typed setters release the old value through _DeleteValue before they store the new
// one. Value operations read their operands first and hand the finished result to a setter, so a
// constant can be its own operand. Compare and Is return their answer and order unlike types by
// tag, while logic, relations and arithmetic store a result, or nil, in this constant.
// Construction and destruction are reported to QUILMemoryManager under the name below.
const char* const kClassName = "QUILConstant";

// 32-bit arithmetic that wraps around instead of overflowing (signed overflow is undefined).
int WrapAdd(int a, int b) {
  // The sum is taken modulo 2^32, so 2147483647 + 1 comes back as -2147483648.
  return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}
int WrapSub(int a, int b) {
  return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}
int WrapMul(int a, int b) {
  // Only the low 32 bits of the product survive: 65536 * 65536 gives 0.
  return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b));
}
int WrapNeg(int a) { return static_cast<int>(0u - static_cast<unsigned>(a)); }
// The least int divided by -1 has no int quotient: it wraps to itself, and its remainder is 0.
int WrapDiv(int a, int b) { return b == -1 ? WrapNeg(a) : a / b; }
// Neither this nor WrapDiv tests for a zero divisor, so the callers must rule it out first. Both
// follow C++ truncation toward zero: -7 by 2 gives quotient -3 and remainder -1.
int WrapMod(int a, int b) { return b == -1 ? 0 : a % b; }

// Reduces a difference to 1, -1 or 0. A NaN difference fails both tests and gives 0, which is also
// how two equal infinities come out as equal.
int Sign(double difference) {
  if (difference > 0) return 1;
  if (difference < 0) return -1;
  return 0;
}

enum Relation { EQ, DF, LT, GT, LEQ, GEQ };

// With a NaN on either side only DF holds; the other five relations are false.
bool Holds(Relation relation, double x, double y) {
  switch (relation) {
  case EQ: return x == y;
  case DF: return x != y;
  case LT: return x < y;
  case GT: return x > y;
  case LEQ: return x <= y;
  case GEQ: return x >= y;
  }
  // Reached only by a value outside the enumeration.
  return false;
}

}  // namespace

// Every other constructor delegates here first, so the Set it then calls finds a valid nil to
// release instead of an uninitialised tag and union. It also means one TraceNew per object,
// matched by the one TraceDelete in the destructor.
QUILConstant::QUILConstant() : _type(NIL) {
  QUILMemoryManager::TraceNew(this, kClassName);
  _value._pointer = {0, nullptr, nullptr};
}

QUILConstant::QUILConstant(bool value) : QUILConstant() { Set(value); }

QUILConstant::QUILConstant(int value) : QUILConstant() { Set(value); }

QUILConstant::QUILConstant(double value) : QUILConstant() { Set(value); }

QUILConstant::QUILConstant(const char* text) : QUILConstant() { Set(text); }

QUILConstant::QUILConstant(void* address, QUILDeleteFunction deleteFunction, int code)
    : QUILConstant() {
  Set(address, deleteFunction, code);
}

QUILConstant::QUILConstant(QUILConstant* other) : QUILConstant() { Set(other); }

QUILConstant::~QUILConstant() {
  QUILMemoryManager::TraceDelete(this, kClassName);
  _DeleteValue();
}

// Has the shape of QUILDeleteFunction, so it can be handed over wherever a callback that frees one
// item is expected.
void QUILConstant::Delete(void* constant) { delete static_cast<QUILConstant*>(constant); }

// Lets go of whatever the constant owns and leaves it nil. Only STRING and a POINTER with a delete
// function own something. Because the tag is reset, a second call in a row frees nothing.
void QUILConstant::_DeleteValue() {
  if (_type == STRING) {
    QUILRawString::Delete(_value._string);
  } else if (_type == POINTER && _value._pointer._DeleteFunction != nullptr) {
    _value._pointer._DeleteFunction(_value._pointer._address);
  }
  _type = NIL;
  _value._pointer = {0, nullptr, nullptr};
}

// ---- Inspection ----

QUILConstant::Type QUILConstant::GetType() const { return _type; }
bool QUILConstant::IsNil() const { return _type == NIL; }
bool QUILConstant::IsBool() const { return _type == BOOL; }
bool QUILConstant::IsInt() const { return _type == INT; }
bool QUILConstant::IsDouble() const { return _type == DOUBLE; }
bool QUILConstant::IsString() const { return _type == STRING; }
bool QUILConstant::IsPointer() const { return _type == POINTER; }
bool QUILConstant::IsNum() const { return _type == INT || _type == DOUBLE; }
// The tag is tested first because _code can be read only while the union holds a pointer.
bool QUILConstant::IsPointerOfCode(int code) const {
  return _type == POINTER && _value._pointer._code == code;
}

// Text counts as true when its integer reading is not 0. A DOUBLE is tested directly and not
// through ToInt, so 0.5 is true although its floor is 0.
bool QUILConstant::ToBool() const {
  switch (_type) {
  case BOOL: return _value._bool;
  case INT: return _value._int != 0;
  case DOUBLE: return _value._double != 0;
  case STRING: return QUILRawString::ToInt(_value._string) != 0;
  case POINTER: return _value._pointer._address != nullptr;
  case NIL: break;
  }
  return false;
}

int QUILConstant::ToInt() const {
  switch (_type) {
  case BOOL: return _value._bool ? 1 : 0;
  case INT: return _value._int;
  case DOUBLE: {
    // A value outside the int range (or NaN) has no int conversion: clamp it.
    double value = std::floor(_value._double);
    // NaN fails both range tests below and would otherwise reach the cast, which is undefined for
    // it.
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    // The floor was taken above, so the cast has no fraction left to drop: -2.5 became -3, where a
    // bare cast would give -2.
    return static_cast<int>(value);
  }
  case STRING: return QUILRawString::ToInt(_value._string);
  case NIL:
  case POINTER: break;
  }
  return 0;
}

double QUILConstant::ToDouble() const {
  switch (_type) {
  case BOOL: return _value._bool ? 1 : 0;
  case INT: return _value._int;
  case DOUBLE: return _value._double;
  case STRING: return QUILRawString::ToDouble(_value._string);
  case NIL:
  case POINTER: break;
  }
  return 0;
}

// The text still belongs to the constant, and the next assignment or Append frees it, so a caller
// that needs it longer must copy it.
char* QUILConstant::ToString() const { return _type == STRING ? _value._string : nullptr; }

// For BOOL, INT and DOUBLE the result points into this object, so writing through it changes the
// value without touching the tag. It is meaningful only while the constant lives and keeps its
// type.
void* QUILConstant::ToPointer() {
  switch (_type) {
  case BOOL: return &_value._bool;
  case INT: return &_value._int;
  case DOUBLE: return &_value._double;
  case STRING: return _value._string;
  case POINTER: return _value._pointer._address;
  case NIL: break;
  }
  return nullptr;
}

void* QUILConstant::ToPointerOfCode(int code) const {
  return IsPointerOfCode(code) ? _value._pointer._address : nullptr;
}

// ---- Assignment ----

void QUILConstant::Set() { _DeleteValue(); }

// The old value must be released before the store: the members share storage, so writing _bool
// first would overwrite a text pointer that still has to be freed. The other setters keep the same
// order.
void QUILConstant::Set(bool value) {
  _DeleteValue();
  _type = BOOL;
  _value._bool = value;
}

void QUILConstant::Set(int value) {
  _DeleteValue();
  _type = INT;
  _value._int = value;
}

void QUILConstant::Set(double value) {
  _DeleteValue();
  _type = DOUBLE;
  _value._double = value;
}

void QUILConstant::Set(const char* text) {
  // Copied before the old value goes: the text may be this constant's own.
  char* copy = QUILRawString::Copy(text);
  _DeleteValue();
  // Without a copy the constant stays nil, so the STRING tag is never set beside a null text.
  if (copy == nullptr) return;
  _type = STRING;
  _value._string = copy;
}

void QUILConstant::Set(void* address, QUILDeleteFunction deleteFunction, int code) {
  // Handing back the address already held must not free the object that is being kept.
  if (_type == POINTER && _value._pointer._address == address) {
    // Only the old delete function is dropped here. The one passed in is stored below and takes
    // over responsibility for the address.
    _value._pointer._DeleteFunction = nullptr;
  }
  _DeleteValue();
  _type = POINTER;
  _value._pointer = {code, address, deleteFunction};
}

// Dispatches on the other's tag to the typed setter, so releasing, copying and tagging follow the
// same rules as a direct assignment.
void QUILConstant::Set(QUILConstant* other) {
  if (other == this) return;
  switch (other->_type) {
  case NIL: Set(); break;
  case BOOL: Set(other->_value._bool); break;
  case INT: Set(other->_value._int); break;
  case DOUBLE: Set(other->_value._double); break;
  case STRING: Set(static_cast<const char*>(other->_value._string)); break;
  case POINTER:
    Set(other->_value._pointer._address, other->_value._pointer._DeleteFunction,
        other->_value._pointer._code);
    break;
  }
}

// Stores i as INT or d as DOUBLE. Callers work out both, but pass 0 for i unless both operands are
// INT, because _int must not be read from a DOUBLE.
void QUILConstant::_SetNumber(bool isInt, int i, double d) {
  if (isInt) {
    Set(i);
  } else {
    Set(d);
  }
}

// ---- Comparison ----

int QUILConstant::Compare(bool value) const {
  // The tags differ here, so the result cannot be 0: nil gives 0 - 1 = -1 and an INT gives 2 - 1 =
  // 1.
  if (_type != BOOL) return _type - BOOL;
  return (_value._bool ? 1 : 0) - (value ? 1 : 0);
}

int QUILConstant::Compare(int value) const {
  if (!IsNum()) return _type - INT;
  // The subtraction is done in double, which holds every 32-bit int exactly, so it cannot overflow
  // as an int difference could. INT and DOUBLE compare by value: 3 against 2.5 gives 1.
  return Sign(ToDouble() - value);
}

int QUILConstant::Compare(double value) const {
  if (!IsNum()) return _type - DOUBLE;
  return Sign(ToDouble() - value);
}

int QUILConstant::Compare(const char* text) const {
  if (_type != STRING) return _type - STRING;
  return QUILRawString::Compare(_value._string, const_cast<char*>(text));
}

int QUILConstant::Compare(void* address) const {
  if (_type != POINTER) return _type - POINTER;
  // Compared as integers: the addresses need not lie in one object.
  auto mine = reinterpret_cast<std::uintptr_t>(_value._pointer._address);
  auto theirs = reinterpret_cast<std::uintptr_t>(address);
  if (mine > theirs) return 1;
  return mine < theirs ? -1 : 0;
}

// The other's tag picks the overload, and that overload checks this constant's tag. Against nil
// the result is the tag itself, hence 0 only when both are nil.
int QUILConstant::Compare(QUILConstant* other) const {
  switch (other->_type) {
  case NIL: return _type - NIL;
  case BOOL: return Compare(other->_value._bool);
  case INT: return Compare(other->_value._int);
  case DOUBLE: return Compare(other->_value._double);
  case STRING: return Compare(static_cast<const char*>(other->_value._string));
  case POINTER: return Compare(other->_value._pointer._address);
  }
  return 0;
}

int QUILConstant::CompareNumbers(QUILConstant* other) const {
  return Sign(ToDouble() - other->ToDouble());
}

// This and the static CompareNumbers have the shape of QUILCompareFunction, for use as ordering
// callbacks on constants; both arguments must point to a QUILConstant.
int QUILConstant::CompareValues(void* a, void* b) {
  return static_cast<QUILConstant*>(a)->Compare(static_cast<QUILConstant*>(b));
}

int QUILConstant::CompareNumbers(void* a, void* b) {
  return static_cast<QUILConstant*>(a)->CompareNumbers(static_cast<QUILConstant*>(b));
}

// All the Is overloads rest on Compare returning 0 only for matching kinds. INT 2 is therefore
// equal to the double 2.0, while BOOL true is not equal to INT 1.
bool QUILConstant::Is(bool value) const { return Compare(value) == 0; }
bool QUILConstant::Is(int value) const { return Compare(value) == 0; }
bool QUILConstant::Is(double value) const { return Compare(value) == 0; }
bool QUILConstant::Is(const char* text) const { return Compare(text) == 0; }
bool QUILConstant::Is(void* address) const { return Compare(address) == 0; }
bool QUILConstant::Is(QUILConstant* other) const { return Compare(other) == 0; }

// ---- Increments ----

void QUILConstant::Inc(int v) {
  // A constant that is not a number is left as it was, whereas SetAdd would turn it into nil. A
  // DOUBLE stays a DOUBLE.
  if (_type == INT) {
    _value._int = WrapAdd(_value._int, v);
  } else if (_type == DOUBLE) {
    _value._double += v;
  }
}

void QUILConstant::Inc(double v) {
  // The result is always a DOUBLE, so an INT changes type: INT 2 incremented by 0.5 becomes DOUBLE
  // 2.5.
  if (IsNum()) Set(ToDouble() + v);
}

// The amount is passed on by value, so x may be this constant, which then doubles. An x that is
// not a number changes nothing.
void QUILConstant::Inc(QUILConstant* x) {
  if (x->_type == INT) {
    Inc(x->_value._int);
  } else if (x->_type == DOUBLE) {
    Inc(x->_value._double);
  }
}

void QUILConstant::Dec(int v) {
  if (_type == INT) {
    _value._int = WrapSub(_value._int, v);
  } else if (_type == DOUBLE) {
    _value._double -= v;
  }
}

void QUILConstant::Dec(double v) {
  if (IsNum()) Set(ToDouble() - v);
}

void QUILConstant::Dec(QUILConstant* x) {
  if (x->_type == INT) {
    Dec(x->_value._int);
  } else if (x->_type == DOUBLE) {
    Dec(x->_value._double);
  }
}

// ---- Logic ----

void QUILConstant::And(QUILConstant* a, QUILConstant* b) {
  // Operands must be real BOOLs; an INT 1 is not converted and gives nil. The result is computed
  // before Set releases anything, so this constant may be a or b.
  if (a->_type != BOOL || b->_type != BOOL) return Set();
  Set(a->_value._bool && b->_value._bool);
}

void QUILConstant::Or(QUILConstant* a, QUILConstant* b) {
  if (a->_type != BOOL || b->_type != BOOL) return Set();
  Set(a->_value._bool || b->_value._bool);
}

void QUILConstant::Imply(QUILConstant* a, QUILConstant* b) {
  if (a->_type != BOOL || b->_type != BOOL) return Set();
  // False only when a is true and b is false.
  Set(!a->_value._bool || b->_value._bool);
}

void QUILConstant::SetAnd(QUILConstant* x) { And(this, x); }

void QUILConstant::SetAnd(bool value) {
  if (_type != BOOL) return Set();
  Set(_value._bool && value);
}

void QUILConstant::SetOr(QUILConstant* x) { Or(this, x); }

void QUILConstant::SetOr(bool value) {
  if (_type != BOOL) return Set();
  Set(_value._bool || value);
}

void QUILConstant::Not(QUILConstant* a) {
  if (a->_type != BOOL) return Set();
  Set(!a->_value._bool);
}

// ---- Arithmetic ----

void QUILConstant::Neg(QUILConstant* a) {
  // The least int has no positive counterpart and stays itself.
  if (a->_type == INT) return Set(WrapNeg(a->_value._int));
  if (a->_type == DOUBLE) return Set(-a->_value._double);
  Set();
}

void QUILConstant::Add(QUILConstant* a, QUILConstant* b) {
  if (!a->IsNum() || !b->IsNum()) return Set();
  // Two INTs give an INT, and one DOUBLE is enough to make the result a DOUBLE: 2 + 3 is INT 5, 2
  // + 0.5 is DOUBLE 2.5. Sub, Mul and Div choose the type the same way.
  bool isInt = a->_type == INT && b->_type == INT;
  _SetNumber(isInt, isInt ? WrapAdd(a->_value._int, b->_value._int) : 0,
             a->ToDouble() + b->ToDouble());
}

void QUILConstant::Sub(QUILConstant* a, QUILConstant* b) {
  if (!a->IsNum() || !b->IsNum()) return Set();
  bool isInt = a->_type == INT && b->_type == INT;
  _SetNumber(isInt, isInt ? WrapSub(a->_value._int, b->_value._int) : 0,
             a->ToDouble() - b->ToDouble());
}

void QUILConstant::Mul(QUILConstant* a, QUILConstant* b) {
  if (!a->IsNum() || !b->IsNum()) return Set();
  bool isInt = a->_type == INT && b->_type == INT;
  _SetNumber(isInt, isInt ? WrapMul(a->_value._int, b->_value._int) : 0,
             a->ToDouble() * b->ToDouble());
}

void QUILConstant::Div(QUILConstant* a, QUILConstant* b) {
  if (!a->IsNum() || !b->IsNum() || b->ToDouble() == 0) return Set();
  bool isInt = a->_type == INT && b->_type == INT;
  _SetNumber(isInt, isInt ? WrapDiv(a->_value._int, b->_value._int) : 0,
             a->ToDouble() / b->ToDouble());
}

void QUILConstant::Mod(QUILConstant* a, QUILConstant* b) {
  if (!a->IsNum() || !b->IsNum()) return Set();
  if (a->_type == INT && b->_type == INT) {
    // Only an INT pair gives nil for a zero divisor, since an integer remainder by 0 is undefined.
    // Once a DOUBLE is involved, fmod decides and yields NaN.
    if (b->_value._int == 0) return Set();
    return Set(WrapMod(a->_value._int, b->_value._int));
  }
  // The result takes the sign of a, as with INTs: -7 and 2.5 give -2.
  Set(std::fmod(a->ToDouble(), b->ToDouble()));
}

void QUILConstant::SetAdd(QUILConstant* x) { Add(this, x); }
void QUILConstant::SetSub(QUILConstant* x) { Sub(this, x); }
void QUILConstant::SetMul(QUILConstant* x) { Mul(this, x); }
void QUILConstant::SetDiv(QUILConstant* x) { Div(this, x); }

// An int operand keeps this constant's numeric type, and INT arithmetic wraps. The overloads
// taking a double always leave a DOUBLE.
void QUILConstant::SetAdd(int v) {
  if (_type == INT) return Set(WrapAdd(_value._int, v));
  if (_type == DOUBLE) return Set(_value._double + v);
  Set();
}

void QUILConstant::SetSub(int v) {
  if (_type == INT) return Set(WrapSub(_value._int, v));
  if (_type == DOUBLE) return Set(_value._double - v);
  Set();
}

void QUILConstant::SetMul(int v) {
  if (_type == INT) return Set(WrapMul(_value._int, v));
  if (_type == DOUBLE) return Set(_value._double * v);
  Set();
}

void QUILConstant::SetDiv(int v) {
  // The zero test must precede the INT branch, because WrapDiv would divide by v unchecked.
  if (!IsNum() || v == 0) return Set();
  if (_type == INT) return Set(WrapDiv(_value._int, v));
  Set(_value._double / v);
}

void QUILConstant::SetAdd(double v) {
  if (!IsNum()) return Set();
  Set(ToDouble() + v);
}

void QUILConstant::SetSub(double v) {
  if (!IsNum()) return Set();
  Set(ToDouble() - v);
}

void QUILConstant::SetMul(double v) {
  if (!IsNum()) return Set();
  Set(ToDouble() * v);
}

void QUILConstant::SetDiv(double v) {
  if (!IsNum() || v == 0) return Set();
  Set(ToDouble() / v);
}

// ---- Mathematical functions ----

#define QUIL_CONSTANT_UNARY(Name, function)                                                      \
  void QUILConstant::Name(QUILConstant* a) {                                                     \
    if (!a->IsNum()) return Set();                                                               \
    Set(function(a->ToDouble()));                                                                \
  }

// Each of these yields a DOUBLE even for an INT, so Abs of INT -3 is DOUBLE 3. Only a wrong type
// gives nil; an argument outside the function's domain, such as 2 for Acos, gives NaN.
QUIL_CONSTANT_UNARY(Abs, std::fabs)
QUIL_CONSTANT_UNARY(Acos, std::acos)
QUIL_CONSTANT_UNARY(Asin, std::asin)
QUIL_CONSTANT_UNARY(Atan, std::atan)
QUIL_CONSTANT_UNARY(Cos, std::cos)
QUIL_CONSTANT_UNARY(Cosh, std::cosh)
QUIL_CONSTANT_UNARY(Exp, std::exp)
QUIL_CONSTANT_UNARY(Sin, std::sin)
QUIL_CONSTANT_UNARY(Sinh, std::sinh)
QUIL_CONSTANT_UNARY(Tan, std::tan)
QUIL_CONSTANT_UNARY(Tanh, std::tanh)
QUIL_CONSTANT_UNARY(Ceil, std::ceil)
QUIL_CONSTANT_UNARY(Floor, std::floor)
#undef QUIL_CONSTANT_UNARY

// These accept only a number above 0; NaN passes the test and gives NaN.
#define QUIL_CONSTANT_POSITIVE(Name, function)                                                   \
  void QUILConstant::Name(QUILConstant* a) {                                                     \
    if (!a->IsNum() || a->ToDouble() <= 0) return Set();                                         \
    Set(function(a->ToDouble()));                                                                \
  }

QUIL_CONSTANT_POSITIVE(Log, std::log)
QUIL_CONSTANT_POSITIVE(Log10, std::log10)
#undef QUIL_CONSTANT_POSITIVE

// The square root of 0 is 0; only a negative number has none. NaN gives NaN.
void QUILConstant::Sqrt(QUILConstant* a) {
  if (!a->IsNum() || a->ToDouble() < 0) return Set();
  Set(std::sqrt(a->ToDouble()));
}

void QUILConstant::Atan2(QUILConstant* a, QUILConstant* b) {
  if (!a->IsNum() || !b->IsNum()) return Set();
  // a is the y coordinate and b the x: 1 and -1 give about 2.356, an angle in the second quadrant.
  Set(std::atan2(a->ToDouble(), b->ToDouble()));
}

void QUILConstant::Pow(QUILConstant* a, QUILConstant* b) {
  if (!a->IsNum() || !b->IsNum()) return Set();
  // Two INTs still give a DOUBLE: 2 and 10 give 1024 as a DOUBLE, with no wrapping.
  Set(std::pow(a->ToDouble(), b->ToDouble()));
}

// ---- Minimum and maximum ----

void QUILConstant::Inf(QUILConstant* a, QUILConstant* b) {
  if (!a->IsNum() || !b->IsNum()) return Set();
  // The chosen operand is copied whole, so its type survives: INT 3 against DOUBLE 3.5 gives INT
  // 3. If this constant is the one chosen, Set returns at once. A NaN makes the test false and so
  // selects b.
  Set(a->ToDouble() < b->ToDouble() ? a : b);
}

void QUILConstant::Sup(QUILConstant* a, QUILConstant* b) {
  if (!a->IsNum() || !b->IsNum()) return Set();
  Set(a->ToDouble() > b->ToDouble() ? a : b);
}

void QUILConstant::SetInf(QUILConstant* x) {
  if (!IsNum() || !x->IsNum()) return Set();
  // Only a strictly smaller x replaces the value, so a tie keeps this constant and its type,
  // whereas Inf takes b.
  if (x->ToDouble() < ToDouble()) Set(x);
}

void QUILConstant::SetSup(QUILConstant* x) {
  if (!IsNum() || !x->IsNum()) return Set();
  if (x->ToDouble() > ToDouble()) Set(x);
}

void QUILConstant::SetInf(int v) {
  if (!IsNum()) return Set();
  // A replacement brings its own type: DOUBLE 4.5 with v 4 becomes INT 4, but with v 5 it stays
  // DOUBLE 4.5.
  if (v < ToDouble()) Set(v);
}

void QUILConstant::SetInf(double v) {
  if (!IsNum()) return Set();
  if (v < ToDouble()) Set(v);
}

void QUILConstant::SetSup(int v) {
  if (!IsNum()) return Set();
  if (v > ToDouble()) Set(v);
}

void QUILConstant::SetSup(double v) {
  if (!IsNum()) return Set();
  if (v > ToDouble()) Set(v);
}

// ---- Relations ----

namespace {

// Sets target to the relation between a and b, or to nil for a pair of other types.
void Relate(QUILConstant* target, Relation relation, QUILConstant* a, QUILConstant* b) {
  // Each kind of pair is reduced to two doubles, so that Holds needs only one set of tests. They
  // are read out before target is set, because target may be a or b.
  double x = 0, y = 0;
  if (a->IsBool() && b->IsBool()) {
    x = a->ToBool() ? 1 : 0;
    y = b->ToBool() ? 1 : 0;
  } else if (a->IsString() && b->IsString()) {
    // y stays 0, so the relation is applied to the sign of the comparison: a text ordered before
    // the other gives a negative x, and LT and LEQ then hold.
    x = QUILRawString::Compare(a->ToString(), b->ToString());
  } else if (a->IsNum() && b->IsNum()) {
    x = a->ToDouble();
    y = b->ToDouble();
  } else {
    target->Set();
    return;
  }
  target->Set(Holds(relation, x, y));
}

}  // namespace

// Unlike Is, these store their answer in this constant and give nil for an unmatched pair. Two
// nils also give nil, not true.
void QUILConstant::Eq(QUILConstant* a, QUILConstant* b) { Relate(this, EQ, a, b); }
void QUILConstant::Df(QUILConstant* a, QUILConstant* b) { Relate(this, DF, a, b); }
void QUILConstant::Lt(QUILConstant* a, QUILConstant* b) { Relate(this, LT, a, b); }
void QUILConstant::Gt(QUILConstant* a, QUILConstant* b) { Relate(this, GT, a, b); }
void QUILConstant::Leq(QUILConstant* a, QUILConstant* b) { Relate(this, LEQ, a, b); }
void QUILConstant::Geq(QUILConstant* a, QUILConstant* b) { Relate(this, GEQ, a, b); }

// ---- Text ----

void QUILConstant::Append(QUILConstant* x) {
  if (_type != STRING) return Set();
  // Ample for both formats: the longest %d is 11 characters, and %g with its six digits needs
  // about 13.
  char scratch[64];
  const char* suffix = nullptr;
  switch (x->_type) {
  case BOOL: suffix = x->_value._bool ? "true" : "false"; break;
  case INT:
    std::snprintf(scratch, sizeof scratch, "%d", x->_value._int);
    suffix = scratch;
    break;
  case DOUBLE:
    std::snprintf(scratch, sizeof scratch, "%g", x->_value._double);
    suffix = scratch;
    break;
  case STRING: suffix = x->_value._string; break;
  case NIL:
  // An operand with no text form makes the whole result nil; the text held so far is released.
  case POINTER: return Set();
  }
  // Built before the old text goes: x may be this constant.
  char* text = QUILRawString::Append(_value._string, suffix);
  QUILRawString::Delete(_value._string);
  // The new text is stored directly, since Set would make another copy of it.
  _value._string = text;
  // Keeps the rule that a STRING has a non-null text, on which Dump and the text conversions rely.
  if (text == nullptr) _type = NIL;
}

void QUILConstant::Dump(FILE* file) const {
  switch (_type) {
  case NIL: std::fputs("nil", file); break;
  case BOOL: std::fputs(_value._bool ? "true" : "false", file); break;
  case INT: std::fprintf(file, "%d", _value._int); break;
  case DOUBLE: std::fprintf(file, "%g", _value._double); break;
  // The text goes out as it is, without quotes or escapes, so a STRING holding nil prints the same
  // as a nil constant.
  case STRING: std::fputs(_value._string, file); break;
  case POINTER: std::fprintf(file, "%p", _value._pointer._address); break;
  }
  std::fflush(file);
}
