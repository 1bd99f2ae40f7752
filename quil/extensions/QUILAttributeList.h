// QUILAttributeList: the small list of named, typed values that every engine model object
// carries, so that components attach marks and results without changing the object's class.
#pragma once

#include "quil/src/Basics/QUILConstant.h"
#include "quil/src/Basics/QUILEnv.h"
#include "quil/src/Containers/QUILList.h"

// One named value of an attribute list. The name is an owned copy, never null, held in the
// attribute's own cell. The kind is 1 for an attribute made with a Boolean, integer, real or
// text value and 2 for one made with a pointer; it stays when the value is replaced. Counted as
// "QUILAttribute" (its name as "QUILRawString", its value as "QUILConstant").
class QUILAttribute {
public:
  // The attribute and its name in one cell (every model object carries a few attributes: one
  // allocation less each, and the name beside the attribute that lookups compare). Released by
  // Delete only.
  static QUILAttribute* New(const char* name, int kind);
  QUILAttribute(const QUILAttribute&) = delete;
  QUILAttribute& operator=(const QUILAttribute&) = delete;

  const char* GetName() const { return _name; }
  QUILConstant* GetValue() { return &_value; }
  int GetKind() const { return _kind; }
  int GetMark() const { return _mark; }

  // Null-safe delete callback: releases the name, then lets go of the value (a pointer value's
  // delete function is called).
  static void Delete(void* attribute);

private:
  QUILAttribute(char* name, int kind);
  ~QUILAttribute();

  char* _name;
  QUILConstant _value;
  int _kind;
  int _mark;
};

// Items are QUILAttribute pointers in creation order; names are unique as long as the list is
// filled through SetAttribute. Lookups walk from the first item and the first equal name (strcmp)
// wins; a null name finds nothing. Counted as "QUILAttributeList".
class QUILAttributeList : public QUILList {
public:
  QUILAttributeList();
  // Deletes every attribute.
  ~QUILAttributeList() override;

  // The attribute of that name, or null; it stays in the list.
  QUILAttribute* GetAttribute(const char* name);
  // The default when absent; else BOOL 0 or 1, INT its value, DOUBLE its floor (the least int
  // when beyond the int range or NaN), STRING atoi of the text, NIL and POINTER 0.
  int GetAttributeValueAsInt(const char* name, int defaultValue);
  // The default when absent; else BOOL 0 or 1, INT and DOUBLE their value, STRING atof of the
  // text, NIL and POINTER 0.
  double GetAttributeValueAsDouble(const char* name, double defaultValue);
  // Null when absent; else the location of a BOOL, INT or DOUBLE value inside the attribute
  // (valid while it lives and keeps its type), the text of a STRING, the address of a POINTER.
  void* GetAttributeValue(const char* name);

  // Each replaces the value of the attribute of that name, letting go of the old value, or
  // appends a new attribute; returns it. A null name sets nothing and gives null.
  QUILAttribute* SetAttribute(const char* name, bool value);
  QUILAttribute* SetAttribute(const char* name, int value);
  QUILAttribute* SetAttribute(const char* name, double value);
  // A copy of the text; a null text removes the attribute (whatever its type) and gives null.
  QUILAttribute* SetAttribute(const char* name, const char* text);
  // An address with the function that releases it (QUILFunction::DoNothing for an object owned
  // elsewhere; null is taken as that); a null address removes the attribute and gives null.
  QUILAttribute* SetAttribute(const char* name, void* address, void (*deleteFunction)(void*));
  // Removes and deletes every attribute.
  void DeleteAttributes();

private:
  // The attribute of that name, made (empty, of that kind) and appended when absent.
  QUILAttribute* _GetOrAddAttribute(const char* name, int kind);
  void _RemoveAttribute(const char* name);
  // Whether an attribute was made through SetAttribute (its kind and mark).
  static int _IsSetAttribute(void* attribute, void* datum);
  // Compares an attribute's name with a bare name (strcmp).
  static int _CompareToName(void* attribute, void* name);
};
