// QUILXMLAttribute: name/value pair of an XML element; the value is kept as text and converted
// on the way in and out by the typed operations.
#pragma once

#include <cstddef>

class QUILConstant;

// Counted as "QUILXMLAttribute". Owns both texts.
class QUILXMLAttribute {
public:
  QUILXMLAttribute(const char* name, const char* value);
  // "true" or "false".
  QUILXMLAttribute(const char* name, bool value);
  // "%d".
  QUILXMLAttribute(const char* name, int value);
  // QUILRawString::ToString(double).
  QUILXMLAttribute(const char* name, double value);
  // By the constant's type: "nil", "true"/"false", "%d", ToString(double), its text; a pointer
  // gives the empty text.
  QUILXMLAttribute(const char* name, QUILConstant* value);
  ~QUILXMLAttribute();
  QUILXMLAttribute(const QUILXMLAttribute&) = delete;
  QUILXMLAttribute& operator=(const QUILXMLAttribute&) = delete;

  char* GetName() const { return _name; }
  char* GetValue() const { return _value; }
  void SetValue(const char* value);
  bool HasName(const char* name) const;
  bool HasValue(const char* value) const;
  // QUILRawString::Compare order; null texts sort first.
  int CompareName(const char* name) const;
  int CompareNames(QUILXMLAttribute* other) const;
  int CompareValue(const char* value) const;
  int CompareValues(QUILXMLAttribute* other) const;

  // The value is "true" or "false".
  bool IsBool() const;
  // The value is "true".
  bool GetValueAsBool() const;
  void SetValueAsBool(bool value);
  // Canonical decimal only.
  bool IsInt() const;
  // atoi of the value.
  int GetValueAsInt() const;
  void SetValueAsInt(int value);
  bool IsDouble() const;
  // atof of the value.
  double GetValueAsDouble() const;
  // "%g".
  void SetValueAsDouble(double value);

  // Deletes an attribute given as an item; null does nothing.
  static void Delete(void* attribute);
  // Attribute first; CompareName and CompareValue take a bare text second.
  static int CompareName(void* attribute, void* name);
  static int CompareNames(void* attribute, void* other);
  static int CompareValue(void* attribute, void* value);
  static int CompareValues(void* attribute, void* other);

  // An attribute made by the reader keeps its texts in its own cell, which is longer than the
  // object: the release takes no size.
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* cell) { ::operator delete(cell); }

private:
  friend class QUILXMLNode;
  friend class QUILXMLParser;

  // The attribute and both texts in one cell; each text is still counted as a raw string.
  static QUILXMLAttribute* _NewInCell(const char* name, std::size_t nameLength,
                                      const char* value, std::size_t valueLength);
  QUILXMLAttribute() : _name(nullptr), _value(nullptr), _valueInNameCell(false),
                       _nameInObjectCell(false) {}
  void _SetValue(char* value);

  char* _name;
  char* _value;
  // The value was made in the same cell as the name, right after its terminating zero.
  bool _valueInNameCell;
  // The name (and so the cell of the value above) lies in the attribute's own cell.
  bool _nameInObjectCell;
};
