// QUILXMLAttribute: name/value pair with typed conversions of the value text.
#include "quil/src/XML/QUILXMLAttribute.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "quil/src/Basics/QUILConstant.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

namespace {

// The longest int text, "-2147483648", takes 11 characters and its zero, so the buffer never
// truncates. The result is a new raw string that the attribute storing it must free.
char* FormatInt(int value) {
  char buffer[32];
  snprintf(buffer, sizeof buffer, "%d", value);
  return QUILRawString::Copy(buffer);
}

// Every branch hands back a text of its own, never a pointer into the constant, because the
// destructor and _SetValue free the value. A missing constant and a NIL one both read "nil", while
// a POINTER has no text form and gives an empty text.
char* ConstantText(QUILConstant* value) {
  if (!value) return QUILRawString::Copy("nil");
  switch (value->GetType()) {
    case QUILConstant::NIL: return QUILRawString::Copy("nil");
    case QUILConstant::BOOL: return QUILRawString::ToString(value->ToBool());
    case QUILConstant::INT: return FormatInt(value->ToInt());
    case QUILConstant::DOUBLE: return QUILRawString::ToString(value->ToDouble());
    case QUILConstant::STRING: return QUILRawString::Copy(value->ToString() ? value->ToString() : "");
    case QUILConstant::POINTER: return QUILRawString::Copy("");
  }
  return QUILRawString::Copy("");
}

// Begin and end of a text's count must be traced under the same class name, so both sides take it
// from here.
const char* const kRawStringClassName = "QUILRawString";

}  // namespace

// With name "id" and value "42" the cell has 2 + 2 + 2 = 6 characters, the last 2 for the
// terminating zeros, and the value starts at offset 3. If either text is null there is nothing to
// join, so each member gets its own copy and both flags stay false.
QUILXMLAttribute::QUILXMLAttribute(const char* name, const char* value)
    : _name(nullptr), _value(nullptr), _valueInNameCell(false), _nameInObjectCell(false) {
  if (name == nullptr || value == nullptr) {
    _name = QUILRawString::Copy(name);
    _value = QUILRawString::Copy(value);
  } else {
    // The reader makes millions of attributes: both texts share one cell, each still counted
    // as a raw string of its own, in the order of two separate copies.
    size_t nameLength = std::strlen(name);
    size_t valueLength = std::strlen(value);
    _name = QUILRawString::New(static_cast<int>(nameLength + valueLength + 2));
    // When no cell is obtained, both texts stay null and the value is not counted.
    if (_name != nullptr) {
      std::memcpy(_name, name, nameLength + 1);
      _value = _name + nameLength + 1;
      std::memcpy(_value, value, valueLength + 1);
      _valueInNameCell = true;
      QUILMemoryManager::TraceNew(_value, kRawStringClassName);
    }
  }
  QUILMemoryManager::TraceNew(this, "QUILXMLAttribute");
}

// The converted value is a new raw string in its own cell, so both flags are false and the
// destructor frees name and value separately.
QUILXMLAttribute::QUILXMLAttribute(const char* name, bool value)
    : _name(QUILRawString::Copy(name)),
      _value(QUILRawString::ToString(value)),
      _valueInNameCell(false),
      _nameInObjectCell(false) {
  QUILMemoryManager::TraceNew(this, "QUILXMLAttribute");
}

QUILXMLAttribute::QUILXMLAttribute(const char* name, int value)
    : _name(QUILRawString::Copy(name)),
      _value(FormatInt(value)),
      _valueInNameCell(false),
      _nameInObjectCell(false) {
  QUILMemoryManager::TraceNew(this, "QUILXMLAttribute");
}

QUILXMLAttribute::QUILXMLAttribute(const char* name, double value)
    : _name(QUILRawString::Copy(name)),
      _value(QUILRawString::ToString(value)),
      _valueInNameCell(false),
      _nameInObjectCell(false) {
  QUILMemoryManager::TraceNew(this, "QUILXMLAttribute");
}

QUILXMLAttribute::QUILXMLAttribute(const char* name, QUILConstant* value)
    : _name(QUILRawString::Copy(name)),
      _value(ConstantText(value)),
      _valueInNameCell(false),
      _nameInObjectCell(false) {
  QUILMemoryManager::TraceNew(this, "QUILXMLAttribute");
}

QUILXMLAttribute::~QUILXMLAttribute() {
  QUILMemoryManager::TraceDelete(this, "QUILXMLAttribute");
  // The name's count ends before the value's, as for two separate raw strings.
  char* nameCell = _nameInObjectCell ? nullptr : _name;
  // A text inside a larger cell has a count but no memory of its own. Counts therefore end for
  // both texts, while only pointers that start a cell are freed.
  char* valueCell = _valueInNameCell ? nullptr : _value;
  if (_name) QUILMemoryManager::TraceDelete(_name, kRawStringClassName);
  if (_value) QUILMemoryManager::TraceDelete(_value, kRawStringClassName);
  if (valueCell) QUILMemoryManager::DeleteCell(valueCell);
  if (nameCell) QUILMemoryManager::DeleteCell(nameCell);
}

// Lays out object, name, zero, value, zero in one allocation. The lengths are passed in, so the
// source texts need no terminating zero. For lengths 2 and 2 the name starts right behind the
// object and the value 3 characters later. Both flags are set, so the destructor leaves the texts
// to go with the object's memory.
QUILXMLAttribute* QUILXMLAttribute::_NewInCell(const char* name, size_t nameLength,
                                               const char* value, size_t valueLength) {
  void* cell = ::operator new(sizeof(QUILXMLAttribute) + nameLength + valueLength + 2);
  QUILXMLAttribute* attribute = ::new (cell) QUILXMLAttribute();
  char* text = static_cast<char*>(cell) + sizeof(QUILXMLAttribute);
  std::memcpy(text, name, nameLength);
  text[nameLength] = '\0';
  attribute->_name = text;
  attribute->_nameInObjectCell = true;
  QUILMemoryManager::TraceNew(text, kRawStringClassName);
  text += nameLength + 1;
  std::memcpy(text, value, valueLength);
  text[valueLength] = '\0';
  attribute->_value = text;
  attribute->_valueInNameCell = true;
  QUILMemoryManager::TraceNew(text, kRawStringClassName);
  QUILMemoryManager::TraceNew(attribute, "QUILXMLAttribute");
  return attribute;
}

// Takes void* so that it can serve as an item deleter for containers; the pointer must really be a
// QUILXMLAttribute.
void QUILXMLAttribute::Delete(void* attribute) { delete static_cast<QUILXMLAttribute*>(attribute); }

// Takes ownership of the given raw string, which must have a cell of its own; null leaves the
// attribute without a value.
void QUILXMLAttribute::_SetValue(char* value) {
  if (_valueInNameCell) {
    // The old value lives on in the name's cell until the name goes; only its count ends.
    QUILMemoryManager::TraceDelete(_value, kRawStringClassName);
    // Without this reset the destructor would take the new text for part of the name's cell and
    // never free it.
    _valueInNameCell = false;
  } else if (_value) {
    QUILRawString::Delete(_value);
  }
  _value = value;
}

// The copy is made before _SetValue releases the old text, so passing the attribute's own current
// value works.
void QUILXMLAttribute::SetValue(const char* value) { _SetValue(QUILRawString::Copy(value)); }

bool QUILXMLAttribute::HasName(const char* name) const { return QUILRawString::IsEqual(_name, name); }

bool QUILXMLAttribute::HasValue(const char* value) const {
  return QUILRawString::IsEqual(_value, value);
}

int QUILXMLAttribute::CompareName(const char* name) const {
  return QUILRawString::Compare(_name, const_cast<char*>(name));
}

// A null attribute is compared as a null name.
int QUILXMLAttribute::CompareNames(QUILXMLAttribute* other) const {
  return QUILRawString::Compare(_name, other ? other->_name : nullptr);
}

int QUILXMLAttribute::CompareValue(const char* value) const {
  return QUILRawString::Compare(_value, const_cast<char*>(value));
}

int QUILXMLAttribute::CompareValues(QUILXMLAttribute* other) const {
  return QUILRawString::Compare(_value, other ? other->_value : nullptr);
}

// The void* forms fit generic containers. Here the second argument is a plain text, whereas
// CompareNames and CompareValues expect another attribute there; mixing them up would read an
// object as characters. The first argument must not be null.
int QUILXMLAttribute::CompareName(void* attribute, void* name) {
  return static_cast<QUILXMLAttribute*>(attribute)->CompareName(static_cast<const char*>(name));
}

int QUILXMLAttribute::CompareNames(void* attribute, void* other) {
  return static_cast<QUILXMLAttribute*>(attribute)->CompareNames(
      static_cast<QUILXMLAttribute*>(other));
}

int QUILXMLAttribute::CompareValue(void* attribute, void* value) {
  return static_cast<QUILXMLAttribute*>(attribute)->CompareValue(static_cast<const char*>(value));
}

int QUILXMLAttribute::CompareValues(void* attribute, void* other) {
  return static_cast<QUILXMLAttribute*>(attribute)->CompareValues(
      static_cast<QUILXMLAttribute*>(other));
}

bool QUILXMLAttribute::IsBool() const { return _value && QUILRawString::IsBool(_value); }

// False covers "false" as well as text that is no boolean; IsBool tells them apart.
bool QUILXMLAttribute::GetValueAsBool() const { return QUILRawString::IsEqual(_value, "true"); }

void QUILXMLAttribute::SetValueAsBool(bool value) { _SetValue(QUILRawString::ToString(value)); }

bool QUILXMLAttribute::IsInt() const { return _value && QUILRawString::IsInt(_value); }

// A missing value gives 0, the same as the text "0".
int QUILXMLAttribute::GetValueAsInt() const { return _value ? QUILRawString::ToInt(_value) : 0; }

void QUILXMLAttribute::SetValueAsInt(int value) { _SetValue(FormatInt(value)); }

bool QUILXMLAttribute::IsDouble() const { return _value && QUILRawString::IsDouble(_value); }

// atof reads the longest leading number and ignores the rest: "1.5x" gives 1.5 and "x" gives 0.0.
// Call IsDouble first where that matters.
double QUILXMLAttribute::GetValueAsDouble() const { return _value ? atof(_value) : 0.0; }

// "%g" keeps six significant digits: 3.14159265 is stored as "3.14159" and 1234567.0 as
// "1.23457e+06", so reading the value back can give a slightly different number. The constructor
// for doubles converts through QUILRawString::ToString instead.
void QUILXMLAttribute::SetValueAsDouble(double value) {
  char buffer[64];
  snprintf(buffer, sizeof buffer, "%g", value);
  _SetValue(QUILRawString::Copy(buffer));
}
