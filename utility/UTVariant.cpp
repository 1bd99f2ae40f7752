// UTVariant: conversions, comparisons and the operator tables of the GTS expression language.
// Every operator computes its result from the operands before it touches the target.
#include "utility/UTVariant.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTString.h"

namespace {

// Implements a tagged value: _type tells which part of _value and _extra is meaningful, and the
// Set overloads release the old content through FreeValue before storing a new tag and payload.
// The operators read their operands through ToReal, GetText or the raw members and end in a Set
// call, so the target may also be an operand; operand types that do not fit give nil. Compare
// returns an int that orders values of different types by these codes, so renumbering them changes
// sort order, whereas SetComparison stores a bool or nil. Symbol texts come from one process-wide
// table, which lets symbols share names and often compare by address.
enum : UTVariant::Type { NIL = 0, BOOL = 1, INT = 2, DOUBLE = 3, STRING = 4, SYMBOL = 5,
                         POINTER = 6 };

// 32-bit two's-complement arithmetic done on unsigned values, so overflow wraps instead of
// being undefined.
int Wrap(std::uint32_t value) { return static_cast<int>(value); }
// 2147483647 + 1 gives -2147483648.
int AddInts(int a, int b) { return Wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)); }
int SubInts(int a, int b) { return Wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)); }
int MulInts(int a, int b) { return Wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b)); }
int NegInt(int a) { return Wrap(0u - static_cast<std::uint32_t>(a)); }
// b is not 0. The smallest int divided by -1 wraps to itself instead of trapping.
int DivInts(int a, int b) { return b == -1 ? NegInt(a) : a / b; }
// The remainder by -1 is mathematically 0, and answering it directly avoids the overflowing
// division of the smallest int.
int ModInts(int a, int b) { return b == -1 ? 0 : a % b; }

// Gives 0 when neither test holds, so a NaN on either side counts as equal to the other number.
int Sign(double a, double b) { return (a > b) - (a < b); }

int PointerDifference(void* a, void* b) {
  return Wrap(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(a) -
                                         reinterpret_cast<std::uintptr_t>(b)));
}

// Operand tests of the three-valued connectives: a non-nil operand counts by ToBoolean().
bool IsTrue(UTVariant const& v) { return !v.IsNil() && v.ToBoolean(); }
// Not the negation of IsTrue: nil is neither true nor false, which is what lets SetAnd and SetOr
// return nil.
bool IsFalse(UTVariant const& v) { return !v.IsNil() && !v.ToBoolean(); }

}  // namespace

// plain means that the text has no embedded NUL, so strcmp sees the whole of it.
struct UTVariant::Name {
  UTString text;
  bool plain;
};

// Invariant of the kept names: one Name per distinct text (all its bytes), never released; so
// equal texts share one Name, and plain Names at different addresses differ as C texts.
UTVariant::Name const* UTVariant::KeepName(UTString const& text) {
  // Never destroyed: variants of static objects may outlive any exit-time destruction.
  static auto* names = new std::unordered_map<std::string, Name const*>();
  // The explicit length keeps embedded NULs in the key: "a" and "a", NUL, "b" become two entries.
  std::string key(text.ToCString(), static_cast<std::size_t>(text.GetLength()));
  auto found = names->find(key);
  if (found != names->end()) return found->second;
  // strlen stops at the first NUL, so the lengths match only when there is none. This must be read
  // before the key is moved into the table.
  bool plain = std::strlen(key.c_str()) == key.size();
  Name const* name = new Name{text, plain};
  names->emplace(std::move(key), name);
  return name;
}

// A null name counts as the empty text. Two different plain names are told apart without reading
// them; as soon as one is not plain, strcmp decides, and texts that differ only after a NUL count
// as the same.
bool UTVariant::SameText(Name const* a, Name const* b) {
  if (a == b) return true;
  if (a && b && a->plain && b->plain) return false;
  return std::strcmp(a ? a->text.ToCString() : "", b ? b->text.ToCString() : "") == 0;
}

// The other constructors run this one first, so that the FreeValue inside Set finds nil and
// releases nothing.
UTVariant::UTVariant() : _type(NIL) {
  _value.p = nullptr;
  _extra.free = nullptr;
}

UTVariant::UTVariant(bool value) : UTVariant() { Set(value); }

UTVariant::UTVariant(int value) : UTVariant() { Set(value); }

UTVariant::UTVariant(double value) : UTVariant() { Set(value); }

UTVariant::UTVariant(UTString const& value) : UTVariant() { Set(value); }

// Writes the members directly, since the delegated constructor has left a nil that owns nothing.
// The name is shared with all symbols of the same text; the number belongs to this value alone.
UTVariant::UTVariant(UTString const& name, int value) : UTVariant() {
  _type = SYMBOL;
  _value.name = KeepName(name);
  _extra.symbol = value;
}

UTVariant::UTVariant(void* pointer, void (*free)(void*)) : UTVariant() { Set(pointer, free); }

UTVariant::UTVariant(UTVariant const& other) : UTVariant() { Set(other); }

UTVariant::~UTVariant() { FreeValue(); }

UTVariant& UTVariant::operator=(UTVariant const& other) {
  Set(other);
  return *this;
}

// Releases what the value owns but leaves _type as it was, so a caller that goes on using the
// object must store a new tag and payload. Symbol names stay in the table and are only forgotten
// here.
void UTVariant::FreeValue() {
  if (_type == STRING) {
    delete _value.s;
    _value.s = nullptr;
  } else if (_type == SYMBOL) {
    _value.name = nullptr;
  } else if (_type == POINTER) {
    void (*free)(void*) = _extra.free;
    void* pointer = _value.p;
    // Cleared first, so a second release does not free the pointer twice.
    _extra.free = nullptr;
    // The callback also runs when the stored pointer is null, so it must accept null if such a
    // value can be stored.
    if (free) free(pointer);
  }
}

void UTVariant::Set() {
  FreeValue();
  _type = NIL;
  _value.p = nullptr;
  _extra.free = nullptr;
}

// _extra is left alone here and in the int and double setters: the code here reads it only for
// symbols and pointers, which write it when they are stored.
void UTVariant::Set(bool value) {
  FreeValue();
  _type = BOOL;
  _value.p = nullptr;
  _value.b = value;
}

void UTVariant::Set(int value) {
  FreeValue();
  _type = INT;
  _value.p = nullptr;
  _value.i = value;
}

void UTVariant::Set(double value) {
  FreeValue();
  _type = DOUBLE;
  _value.d = value;
}

void UTVariant::Set(UTString const& value) {
  // The copy is made first: value may be this variant's own string.
  UTString* copy = new UTString(value);
  FreeValue();
  _type = STRING;
  _value.s = copy;
  _extra.free = nullptr;
}

// Takes over the pointer when free is given. The old content is released first, so the pointer
// must not be one that this value already owns.
void UTVariant::Set(void* pointer, void (*free)(void*)) {
  FreeValue();
  _type = POINTER;
  _value.p = pointer;
  _extra.free = free;
}

void UTVariant::Set(UTVariant const& other) {
  // Self-assignment must stop here, because the string and symbol cases release this value's
  // content. An unknown type code leaves the target unchanged.
  if (&other == this || other._type > POINTER) return;
  switch (other._type) {
    case NIL: Set(); break;
    case BOOL: Set(other._value.b); break;
    case INT: Set(other._value.i); break;
    case DOUBLE: Set(other._value.d); break;
    case STRING: {
      // A string value may have a null text; the copy keeps that state, and GetText reads it as
      // "".
      UTString* copy = other._value.s ? new UTString(*other._value.s) : nullptr;
      FreeValue();
      _type = STRING;
      _value.s = copy;
      _extra.free = nullptr;
      break;
    }
    case SYMBOL: {
      // Name and number are read before FreeValue, whose callback could destroy an object that
      // contains other.
      Name const* name = other._value.name;
      int symbol = other._extra.symbol;
      FreeValue();
      _type = SYMBOL;
      _value.name = name;
      _extra.symbol = symbol;
      break;
    }
    case POINTER:
      // Two values releasing the same pointer would free it twice: the copy does not own it.
      Set(other._value.p, nullptr);
      break;
  }
}

// Only for strings and symbols: with another type, _value.s would not hold a string. Callers check
// _type first.
char const* UTVariant::GetText() const {
  if (_type == SYMBOL) return _value.name ? _value.name->text.ToCString() : "";
  return _value.s ? _value.s->ToCString() : "";
}

// ---------------------------------------------------------------------------------------------
// Conversions

int UTVariant::ToInteger() const {
  switch (_type) {
    case BOOL: return _value.b ? 1 : 0;
    case INT: return _value.i;
    case DOUBLE: {
      double d = _value.d;
      // Converting a double outside the int range is undefined behaviour: saturate instead.
      if (std::isnan(d)) return 0;
      // The limits are the first whole values that do not fit after truncation: 2147483647.9 still
      // becomes 2147483647, and -2147483648.5 becomes -2147483648.
      if (d >= 2147483648.0) return INT_MAX;
      if (d <= -2147483649.0) return INT_MIN;
      return static_cast<int>(d);
    }
    case STRING: return _value.s ? _value.s->ToInt() : 0;
    case SYMBOL: return _extra.symbol;
    case POINTER: return Wrap(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(_value.p)));
    default: return 0;
  }
}

// A double is tested without truncation, so 0.5 is true although ToInteger gives 0, and NaN is
// true because it does not equal 0.0. A string counts by the integer read from it.
bool UTVariant::ToBooleanOfOther() const {
  switch (_type) {
    case BOOL: return _value.b;
    case INT: return _value.i != 0;
    case DOUBLE: return !(_value.d == 0.0);
    case STRING: return _value.s ? _value.s->ToInt() != 0 : false;
    case SYMBOL: return _extra.symbol != 0;
    case POINTER: return _value.p != nullptr;
    default: return false;
  }
}

// A symbol falls to the default and reads as 0.0, although ToInteger gives its number.
double UTVariant::ToReal() const {
  switch (_type) {
    case BOOL: return _value.b ? 1.0 : 0.0;
    case INT: return static_cast<double>(_value.i);
    case DOUBLE: return _value.d;
    case STRING: return _value.s ? _value.s->ToDouble() : 0.0;
    case POINTER:
      return static_cast<double>(static_cast<long long>(reinterpret_cast<std::intptr_t>(_value.p)));
    default: return 0.0;
  }
}

// Nil and null texts give an empty string. A pointer gives a fixed text without its address, so
// the output does not vary from run to run.
UTString UTVariant::ToString() const {
  switch (_type) {
    case BOOL: return UTString::ToString(_value.b);
    case INT: return UTString::ToString(_value.i);
    case DOUBLE: return UTString::ToString(_value.d, nullptr);
    case STRING: return _value.s ? UTString(*_value.s) : UTString();
    case SYMBOL: return _value.name ? UTString(_value.name->text) : UTString();
    case POINTER: return UTString("(pointer)");
    default: return UTString();
  }
}

// For bool, int and double the result points into this variant: it lives no longer than the
// variant, and it matches the type only until the next Set. Strings, symbols and nil give null.
void* UTVariant::ToPointer() {
  switch (_type) {
    case BOOL: return &_value.b;
    case INT: return &_value.i;
    case DOUBLE: return &_value.d;
    case POINTER: return _value.p;
    default: return nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
// Comparisons

int UTVariant::Compare(bool value) const {
  // Different types are ordered by their codes: nil against a bool gives 0 - 1 = -1, a string
  // gives 4 - 1 = 3.
  if (_type != BOOL) return static_cast<int>(_type) - BOOL;
  return (_value.b ? 1 : 0) - (value ? 1 : 0);
}

int UTVariant::Compare(int value) const {
  if (!IsNumber()) return static_cast<int>(_type) - INT;
  // Numbers compare by value across both types, so DOUBLE 2.0 equals 2. Every 32-bit int is exact
  // as a double, so the conversion loses nothing.
  return Sign(ToReal(), static_cast<double>(value));
}

int UTVariant::Compare(double value) const {
  if (!IsNumber()) return static_cast<int>(_type) - DOUBLE;
  return Sign(ToReal(), value);
}

int UTVariant::Compare(UTString const& value) const {
  if (_type != STRING) return static_cast<int>(_type) - STRING;
  // Only the sign of the result has a meaning, and characters after an embedded NUL are not
  // compared.
  return std::strcmp(GetText(), value.ToCString());
}

int UTVariant::Compare(void* value) const {
  if (_type != POINTER) return static_cast<int>(_type) - POINTER;
  return PointerDifference(_value.p, value);
}

bool UTVariant::Equals(bool value) const { return Compare(value) == 0; }
bool UTVariant::Equals(int value) const { return Compare(value) == 0; }
bool UTVariant::Equals(double value) const { return Compare(value) == 0; }
bool UTVariant::Equals(UTString const& value) const { return Compare(value) == 0; }
bool UTVariant::Equals(void* value) const { return Compare(value) == 0; }

int UTVariant::Compare(UTVariant const& other) const {
  int left = static_cast<int>(_type);
  switch (other._type) {
    // Nil has code 0, so this gives 0 for two nils and a positive number for the other known
    // types.
    case NIL: return left;
    case BOOL:
      if (_type != BOOL) return left - BOOL;
      return (_value.b ? 1 : 0) - (other._value.b ? 1 : 0);
    case INT:
    case DOUBLE:
      // INT and DOUBLE meet on the same path; a bool against a double gives 1 - 3 = -2.
      if (!IsNumber()) return left - static_cast<int>(other._type);
      return Sign(ToReal(), other.ToReal());
    case STRING:
      if (_type != STRING) return left - STRING;
      return std::strcmp(GetText(), other.GetText());
    case SYMBOL:
      if (_type != SYMBOL) return left - SYMBOL;
      // Equal texts share one name, so this settles the common case without strcmp. The symbol
      // number plays no part: symbols with one text and numbers 1 and 2 are equal here but differ
      // in IsSameSymbol.
      if (_value.name == other._value.name) return 0;
      return std::strcmp(GetText(), other.GetText());
    case POINTER:
      if (_type != POINTER) return left - POINTER;
      return PointerDifference(_value.p, other._value.p);
    default: return -1;
  }
}

bool UTVariant::Equals(UTVariant const& other) const { return Compare(other) == 0; }
bool UTVariant::operator==(UTVariant const& other) const { return Compare(other) == 0; }
bool UTVariant::operator!=(UTVariant const& other) const { return Compare(other) != 0; }

bool UTVariant::IsSameSymbol(UTVariant const& other) const {
  return _type == SYMBOL && other._type == SYMBOL && _extra.symbol == other._extra.symbol &&
         SameText(_value.name, other._value.name);
}

// Converts both sides with ToReal whatever their types, so true ties with INT 1, where Compare
// would put the bool first.
int UTVariant::CompareNumbers(UTVariant const& other) const {
  double a = ToReal();
  double b = other.ToReal();
  if (std::isnan(a) || std::isnan(b)) return 0;
  return Sign(a, b);
}

// Null pointers sort before variants, the reverse of the UTString callbacks.
int UTVariant::Compare(void* a, void* b) {
  if (!a) return -1;
  if (!b) return 1;
  return static_cast<UTVariant*>(a)->Compare(*static_cast<UTVariant*>(b));
}

int UTVariant::CompareNumbers(void* a, void* b) {
  if (!a) return -1;
  if (!b) return 1;
  return static_cast<UTVariant*>(a)->CompareNumbers(*static_cast<UTVariant*>(b));
}

UTString UTVariant::Join(UTList& list, UTString const& separator) {
  UTString result;
  UTListCursor cursor(list);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    UTVariant* item = static_cast<UTVariant*>(cursor.GetItem());
    // Null items add neither text nor separator.
    if (!item) continue;
    result.Append(item->ToString());
    if (!cursor.IsOnLastItem()) result.Append(separator);
  }
  return result;
}

void UTVariant::Free(void* variant) { delete static_cast<UTVariant*>(variant); }

// The copy of a pointer value does not own the pointer, so the original must outlive any use of
// it.
void* UTVariant::Copy(void* variant) {
  if (!variant) return nullptr;
  return new UTVariant(*static_cast<UTVariant*>(variant));
}

// ---------------------------------------------------------------------------------------------
// Logic

void UTVariant::SetAnd(UTVariant const& a, UTVariant const& b) {
  // False wins over nil: false and nil give false, true and nil give nil. Operands count by
  // ToBoolean, so INT 0 acts as false.
  if (IsFalse(a) || IsFalse(b)) {
    Set(false);
  } else if (a.IsNil() || b.IsNil()) {
    Set();
  } else {
    Set(true);
  }
}

// The target serves as left operand; SetAnd tests both operands completely before it calls Set.
void UTVariant::SetAnd(UTVariant const& b) { SetAnd(*this, b); }

void UTVariant::SetAnd(bool b) { SetAnd(*this, UTVariant(b)); }

void UTVariant::SetOr(UTVariant const& a, UTVariant const& b) {
  // True wins over nil: true or nil gives true, false or nil gives nil.
  if (IsTrue(a) || IsTrue(b)) {
    Set(true);
  } else if (a.IsNil() || b.IsNil()) {
    Set();
  } else {
    Set(false);
  }
}

void UTVariant::SetOr(UTVariant const& b) { SetOr(*this, b); }

void UTVariant::SetOr(bool b) { SetOr(*this, UTVariant(b)); }

// Accepts only a bool: INT 0 gives nil here, although SetAnd and SetOr treat it as false.
void UTVariant::SetNot(UTVariant const& a) {
  if (a._type == BOOL) {
    Set(!a._value.b);
  } else {
    Set();
  }
}

void UTVariant::SetImply(UTVariant const& a, UTVariant const& b) {
  // Nil is not resolved as in SetAnd: false implying nil gives nil, because both sides must be
  // bools.
  if (a._type == BOOL && b._type == BOOL) {
    Set(!a._value.b || b._value.b);
  } else {
    Set();
  }
}

// ---------------------------------------------------------------------------------------------
// Arithmetic

void UTVariant::SetNeg(UTVariant const& a) {
  if (a._type == INT) {
    // The smallest int stays itself, since its positive counterpart does not fit.
    Set(NegInt(a._value.i));
  } else if (a._type == DOUBLE) {
    Set(-a._value.d);
  } else {
    Set();
  }
}

// Two ints stay int and wrap on overflow; one double makes the result double, as in INT 2 + DOUBLE
// 0.5 = 2.5. Strings are not joined but give nil.
void UTVariant::SetAdd(UTVariant const& a, UTVariant const& b) {
  if (a._type == INT && b._type == INT) {
    Set(AddInts(a._value.i, b._value.i));
  } else if (a.IsNumber() && b.IsNumber()) {
    Set(a.ToReal() + b.ToReal());
  } else {
    Set();
  }
}

void UTVariant::SetAdd(UTVariant const& b) { SetAdd(*this, b); }

// Wrapping the argument in a variant keeps the typing rules in one place: an int target stays int
// here and becomes double in the double overload.
void UTVariant::SetAdd(int b) { SetAdd(*this, UTVariant(b)); }

void UTVariant::SetAdd(double b) { SetAdd(*this, UTVariant(b)); }

void UTVariant::SetSub(UTVariant const& a, UTVariant const& b) {
  if (a._type == INT && b._type == INT) {
    Set(SubInts(a._value.i, b._value.i));
  } else if (a.IsNumber() && b.IsNumber()) {
    Set(a.ToReal() - b.ToReal());
  } else {
    Set();
  }
}

void UTVariant::SetSub(UTVariant const& b) { SetSub(*this, b); }

void UTVariant::SetSub(int b) { SetSub(*this, UTVariant(b)); }

void UTVariant::SetSub(double b) { SetSub(*this, UTVariant(b)); }

void UTVariant::SetMul(UTVariant const& a, UTVariant const& b) {
  if (a._type == INT && b._type == INT) {
    // The product keeps its low 32 bits: 100000 * 100000 gives 1410065408.
    Set(MulInts(a._value.i, b._value.i));
  } else if (a.IsNumber() && b.IsNumber()) {
    Set(a.ToReal() * b.ToReal());
  } else {
    Set();
  }
}

void UTVariant::SetMul(UTVariant const& b) { SetMul(*this, b); }

void UTVariant::SetMul(int b) { SetMul(*this, UTVariant(b)); }

void UTVariant::SetMul(double b) { SetMul(*this, UTVariant(b)); }

// Two ints divide as ints, truncating toward zero: 7 / 2 gives 3 and -7 / 2 gives -3, while 7 /
// 2.0 gives 3.5. A zero divisor gives nil for either type, not an infinity.
void UTVariant::SetDiv(UTVariant const& a, UTVariant const& b) {
  if (!a.IsNumber() || !b.IsNumber()) {
    Set();
  } else if (a._type == INT && b._type == INT) {
    if (b._value.i == 0) {
      Set();
    } else {
      Set(DivInts(a._value.i, b._value.i));
    }
  } else {
    double divisor = b.ToReal();
    // A NaN divisor is not zero; the quotient is then NaN.
    if (divisor == 0.0) {
      Set();
    } else {
      Set(a.ToReal() / divisor);
    }
  }
}

void UTVariant::SetDiv(UTVariant const& b) { SetDiv(*this, b); }

void UTVariant::SetDiv(int b) { SetDiv(*this, UTVariant(b)); }

void UTVariant::SetDiv(double b) { SetDiv(*this, UTVariant(b)); }

// Unlike SetDiv it takes ints only, so DOUBLE 6.0 by INT 2 gives nil. The zero test has to come
// before DivInts, which requires a divisor other than 0.
void UTVariant::SetIntDiv(UTVariant const& a, UTVariant const& b) {
  if (a._type == INT && b._type == INT && b._value.i != 0) {
    Set(DivInts(a._value.i, b._value.i));
  } else {
    Set();
  }
}

void UTVariant::SetMod(UTVariant const& a, UTVariant const& b) {
  if (a._type == INT && b._type == INT && b._value.i != 0) {
    // The remainder takes the sign of the dividend: -7 by 3 gives -1.
    Set(ModInts(a._value.i, b._value.i));
  } else {
    Set();
  }
}

void UTVariant::SetMin(UTVariant const& a, UTVariant const& b) {
  if (a._type == INT && b._type == INT) {
    Set(b._value.i < a._value.i ? b._value.i : a._value.i);
  } else if (a.IsNumber() && b.IsNumber()) {
    double x = a.ToReal();
    double y = b.ToReal();
    // In a mixed pair the result is double even when the int wins: INT 2 and DOUBLE 3.5 give 2.0.
    // With a NaN the test fails and the first operand is the result.
    Set(x > y ? y : x);
  } else {
    Set();
  }
}

void UTVariant::SetMax(UTVariant const& a, UTVariant const& b) {
  if (a._type == INT && b._type == INT) {
    Set(b._value.i < a._value.i ? a._value.i : b._value.i);
  } else if (a.IsNumber() && b.IsNumber()) {
    double x = a.ToReal();
    double y = b.ToReal();
    // With a NaN the test fails and the second operand is the result, whereas SetMin takes the
    // first.
    Set(x > y ? x : y);
  } else {
    Set();
  }
}

void UTVariant::SetPow(UTVariant const& a, UTVariant const& b) {
  if (a.IsNumber() && b.IsNumber()) {
    // The result is double even for two ints: 2 to the power 3 gives 8.0.
    Set(std::pow(a.ToReal(), b.ToReal()));
  } else {
    Set();
  }
}

void UTVariant::SetAbs(UTVariant const& a) {
  if (a._type == INT) {
    // The smallest int has no positive counterpart and stays unchanged.
    Set(a._value.i < 0 ? NegInt(a._value.i) : a._value.i);
  } else if (a._type == DOUBLE) {
    Set(std::fabs(a._value.d));
  } else {
    Set();
  }
}

void UTVariant::SetSqrt(UTVariant const& a) {
  if (a.IsNumber()) {
    // A negative number gives a NaN of type double, not nil; nil is kept for operands that are not
    // numbers.
    Set(std::sqrt(a.ToReal()));
  } else {
    Set();
  }
}

void UTVariant::SetCeil(UTVariant const& a) {
  if (a.IsNumber()) {
    // The result stays a double: 2.1 gives 3.0, and an INT 2 gives 2.0.
    Set(std::ceil(a.ToReal()));
  } else {
    Set();
  }
}

void UTVariant::SetFloor(UTVariant const& a) {
  if (a.IsNumber()) {
    // Rounds down, not toward zero: -2.5 gives -3.0, where ToInteger would give -2.
    Set(std::floor(a.ToReal()));
  } else {
    Set();
  }
}

void UTVariant::SetExp(UTVariant const& a) {
  if (a.IsNumber()) {
    Set(std::exp(a.ToReal()));
  } else {
    Set();
  }
}

void UTVariant::SetLog(UTVariant const& a) {
  if (a.IsNumber()) {
    // Zero gives minus infinity and a negative number NaN; neither turns into nil as a zero
    // divisor does in SetDiv.
    Set(std::log(a.ToReal()));
  } else {
    Set();
  }
}

void UTVariant::SetLog10(UTVariant const& a) {
  if (a.IsNumber()) {
    Set(std::log10(a.ToReal()));
  } else {
    Set();
  }
}

// ---------------------------------------------------------------------------------------------
// Comparisons giving a bool

void UTVariant::SetComparison(UTVariant const& a, UTVariant const& b, Relation relation) {
  // Reduces each supported pair of operands to two doubles, so that a single switch on the
  // relation serves all types.
  bool ordered = relation != EQ && relation != NEQ;
  double x = 0.0;
  double y = 0.0;
  switch (a._type) {
    case BOOL:
      // Operands of different kinds give nil even for EQ and NEQ, not false or true.
      if (b._type != BOOL) return Set();
      x = a._value.b ? 1.0 : 0.0;
      y = b._value.b ? 1.0 : 0.0;
      break;
    case INT:
    case DOUBLE:
      if (!b.IsNumber()) return Set();
      x = a.ToReal();
      y = b.ToReal();
      break;
    case STRING:
      if (b._type != STRING) return Set();
      // y stays 0.0, so the sign of strcmp answers the relation: "a" against "b" makes x negative,
      // and LT and LEQ hold.
      x = std::strcmp(a.GetText(), b.GetText());
      break;
    case SYMBOL:
      // Symbols have equality only.
      if (ordered || b._type != SYMBOL) return Set();
      // Only the texts count, not the symbol numbers; 0.0 against y = 0.0 means equal.
      x = SameText(a._value.name, b._value.name) ? 0.0 : 1.0;
      break;
    default:
      // Nil, pointers and unknown codes give nil.
      return Set();
  }
  bool result = false;
  // With a NaN operand only NEQ is true, as the language's own comparisons give, while Compare
  // reports a tie.
  switch (relation) {
    case EQ: result = x == y; break;
    case NEQ: result = x != y; break;
    case LT: result = x < y; break;
    case GT: result = x > y; break;
    case LEQ: result = x <= y; break;
    case GEQ: result = x >= y; break;
  }
  Set(result);
}

void UTVariant::SetEq(UTVariant const& a, UTVariant const& b) { SetComparison(a, b, EQ); }
void UTVariant::SetNeq(UTVariant const& a, UTVariant const& b) { SetComparison(a, b, NEQ); }
void UTVariant::SetLt(UTVariant const& a, UTVariant const& b) { SetComparison(a, b, LT); }
void UTVariant::SetGt(UTVariant const& a, UTVariant const& b) { SetComparison(a, b, GT); }
void UTVariant::SetLeq(UTVariant const& a, UTVariant const& b) { SetComparison(a, b, LEQ); }
void UTVariant::SetGeq(UTVariant const& a, UTVariant const& b) { SetComparison(a, b, GEQ); }
