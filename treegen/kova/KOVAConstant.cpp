// KOVAConstant: a typed constant of the decision-diagram package.
#include "treegen/kova/KOVAConstant.h"

#include <cstdio>

#include "utility/UTRawString.h"

// Holds one tagged value: _type tells which member of the _value union is live. Changes go through
// the Set overloads, which release an owned symbol text before storing the new type and value.
// Compare orders constants across types, and domains rely on it to keep theirs sorted and without
// equal entries.
KOVAConstant::KOVAConstant() : _type(NIL) { _value.s = nullptr; }

// NIL comes first because Set calls _FreeSymbol, which reads _type: an unset type that happened to
// equal SYMBOL would free a garbage pointer.
KOVAConstant::KOVAConstant(bool value) : _type(NIL) { Set(value); }

KOVAConstant::KOVAConstant(int value) : _type(NIL) { Set(value); }

KOVAConstant::KOVAConstant(double value) : _type(NIL) { Set(value); }

KOVAConstant::KOVAConstant(const char* symbol) : _type(NIL) { Set(symbol); }

KOVAConstant::~KOVAConstant() { _FreeSymbol(); }

double KOVAConstant::GetReal() const {
  if (_type == REAL) return _value.d;
  if (_type == INTEGER) return _value.i;
  return 0.0;
}

int KOVAConstant::Compare(const KOVAConstant* b) const {
  const KOVAConstant* a = this;
  // Decided by the type of the second operand, so that mixed integers and reals meet as numbers.
  switch (b->_type) {
    case NIL:
      // NIL is 0, so the type itself is the answer: 0 for nil against nil, positive for anything
      // else.
      return a->_type;
    case BOOLEAN:
      // Only nil sorts before a Boolean: 0 - 1 is negative, while integer, real and symbol give 1,
      // 2 and 3.
      if (a->_type != BOOLEAN) return a->_type - 1;
      return (a->_value.b ? 1 : 0) - (b->_value.b ? 1 : 0);
    case INTEGER:
    case REAL: {
      // Here the first operand is nil, Boolean or symbol, and the type numbers decide: Boolean
      // against real gives 1 - 3 = -2, symbol against integer 4 - 2 = 2.
      if (a->_type != INTEGER && a->_type != REAL) return a->_type - b->_type;
      double x = a->GetReal();
      double y = b->GetReal();
      // Integer 2 against real 2.0 gives 0, and against 2.5 gives -1.
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
      if (a->_type != SYMBOL) return a->_type - SYMBOL;
      return UTRawString::Compare(static_cast<const void*>(a->_value.s),
                                  static_cast<const void*>(b->_value.s));
  }
}

int KOVAConstant::Compare(void* a, void* b) {
  return static_cast<KOVAConstant*>(a)->Compare(static_cast<KOVAConstant*>(b));
}

char* KOVAConstant::ToString() const {
  switch (_type) {
    case BOOLEAN:
      return UTRawString::ToString(_value.b);
    case INTEGER:
      return UTRawString::ToString(_value.i);
    case REAL:
      return UTRawString::ToString(_value.d);
    case SYMBOL:
      return UTRawString::Copy(_value.s);
    default:
      // Copied like the other results, so the caller can free whatever it receives in the same
      // way.
      return UTRawString::Copy("nil");
  }
}

void KOVAConstant::Set() {
  _FreeSymbol();
  _type = NIL;
  _value.s = nullptr;
}

void KOVAConstant::Set(bool value) {
  _FreeSymbol();
  _type = BOOLEAN;
  _value.b = value;
}

void KOVAConstant::Set(int value) {
  _FreeSymbol();
  _type = INTEGER;
  _value.i = value;
}

void KOVAConstant::Set(double value) {
  _FreeSymbol();
  _type = REAL;
  _value.d = value;
}

void KOVAConstant::Set(const char* symbol) {
  _FreeSymbol();
  _type = SYMBOL;
  _value.s = UTRawString::Copy(symbol ? symbol : "");
}

void KOVAConstant::Delete(void* constant) { delete static_cast<KOVAConstant*>(constant); }

// Must run while _type still describes the old value; if the new type were stored first, a symbol
// text would leak or a number would be freed as a pointer.
void KOVAConstant::_FreeSymbol() {
  if (_type == SYMBOL) UTRawString::Free(_value.s);
  _value.s = nullptr;
}
