// GTSConstant: the typed constant of guardlint's model.
#include "guardlint/src/Models/GTSConstant.h"

#include "guardlint/src/Models/GTSSymbol.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

namespace guardlint {

// Holds one value of one of five types as a tag and a union, where the tag alone says which union
// member may be read. The constructors that take a value first run the default one, which counts
// the object and makes it nil, and then go through Set. Set writes tag and member together, Is
// compares both, and Update calls Is before Set, because the old value is gone afterwards. The To
// methods change nothing, and those with a default return it when the tag does not fit.
GTSConstant::GTSConstant() : _type(NIL) {
  QUILMemoryManager::TraceNew(this, "GTSConstant");
  _body._real = 0.0;
}

GTSConstant::GTSConstant(bool value) : GTSConstant() { Set(value); }
GTSConstant::GTSConstant(int value) : GTSConstant() { Set(value); }
GTSConstant::GTSConstant(double value) : GTSConstant() { Set(value); }
GTSConstant::GTSConstant(GTSSymbol* value) : GTSConstant() { Set(value); }
GTSConstant::GTSConstant(GTSConstant* other) : GTSConstant() { Set(other); }

GTSConstant::~GTSConstant() { QUILMemoryManager::TraceDelete(this, "GTSConstant"); }

bool GTSConstant::ToBool(bool defaultValue) const {
  return _type == BOOLEAN ? _body._boolean : defaultValue;
}

int GTSConstant::ToInt(int defaultValue) const {
  return _type == INTEGER ? _body._integer : defaultValue;
}

GTSSymbol* GTSConstant::ToSymbol(GTSSymbol* defaultValue) const {
  return _type == SYMBOL ? _body._symbol : defaultValue;
}

// Among the accessors with a default, only this one converts: integer 3 gives 3.0, while ToInt on
// real 3.0 gives its default.
double GTSConstant::ToDouble(double defaultValue) const {
  if (_type == REAL) return _body._real;
  if (_type == INTEGER) return static_cast<double>(_body._integer);
  return defaultValue;
}

char* GTSConstant::ToString() const {
  switch (_type) {
    case BOOLEAN:
      return QUILRawString::ToString(_body._boolean);
    case INTEGER:
      return QUILRawString::ToString(_body._integer);
    case REAL:
      return QUILRawString::ToString(_body._real);
    case SYMBOL:
      // A symbol constant may carry a null symbol, which is written as an empty text. The name is
      // copied because the caller frees the result whatever the type.
      return QUILRawString::Copy(_body._symbol != nullptr ? _body._symbol->GetName() : "");
    case NIL:
      break;
  }
  return QUILRawString::Copy("nil");
}

void GTSConstant::Set() {
  _type = NIL;
  _body._real = 0.0;
}

void GTSConstant::Set(bool value) {
  _type = BOOLEAN;
  _body._boolean = value;
}

void GTSConstant::Set(int value) {
  _type = INTEGER;
  _body._integer = value;
}

void GTSConstant::Set(double value) {
  _type = REAL;
  _body._real = value;
}

void GTSConstant::Set(GTSSymbol* value) {
  _type = SYMBOL;
  _body._symbol = value;
}

void GTSConstant::Set(GTSConstant* other) {
  if (other == nullptr) {
    Set();
    return;
  }
  _type = other->_type;
  // Copies the whole union, whatever the tag; for a symbol both constants then point to the same
  // object.
  _body = other->_body;
}

bool GTSConstant::Is() const { return _type == NIL; }
bool GTSConstant::Is(bool value) const { return _type == BOOLEAN && _body._boolean == value; }
bool GTSConstant::Is(int value) const { return _type == INTEGER && _body._integer == value; }
bool GTSConstant::Is(double value) const { return _type == REAL && _body._real == value; }
bool GTSConstant::Is(GTSSymbol* value) const { return _type == SYMBOL && _body._symbol == value; }

bool GTSConstant::Is(GTSConstant* other) const {
  if (other == nullptr) return false;
  // The other constant's tag picks the overload, and that overload checks this constant's tag too,
  // so integer 2 against real 2.0 is false.
  switch (other->_type) {
    case NIL:
      return Is();
    case BOOLEAN:
      return Is(other->_body._boolean);
    case INTEGER:
      return Is(other->_body._integer);
    case REAL:
      return Is(other->_body._real);
    case SYMBOL:
      return Is(other->_body._symbol);
  }
  return false;
}

bool GTSConstant::Update() {
  bool same = Is();
  Set();
  return !same;
}

bool GTSConstant::Update(bool value) {
  bool same = Is(value);
  Set(value);
  return !same;
}

bool GTSConstant::Update(int value) {
  bool same = Is(value);
  Set(value);
  return !same;
}

bool GTSConstant::Update(double value) {
  bool same = Is(value);
  Set(value);
  return !same;
}

bool GTSConstant::Update(GTSSymbol* value) {
  bool same = Is(value);
  Set(value);
  return !same;
}

bool GTSConstant::Update(GTSConstant* other) {
  bool same = Is(other);
  Set(other);
  return !same;
}

void GTSConstant::Delete(void* constant) { delete static_cast<GTSConstant*>(constant); }

}  // namespace guardlint
