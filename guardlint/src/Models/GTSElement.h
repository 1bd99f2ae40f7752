// GTSElement: common base of the declarations of guardlint's model (blocks, variables, events,
// parameters, observers): name, path, parent block and attributes.
#pragma once

#include "guardlint/src/Models/GTSConstant.h"

class QUILAVLTree;
class QUILCursor;

namespace guardlint {

class GTSBlock;
class GTSEvent;
class GTSExpression;
class GTSObserver;
class GTSParameter;
class GTSSymbol;
class GTSVariable;

// Counted as "GTSElement" (a derived object also under its own class name). Owns its name,
// path, attributes and value constant; always deleted through the base.
class GTSElement {
public:
  enum Type { BLOCK = 0, VARIABLE = 1, EVENT = 2, PARAMETER = 3, OBSERVER = 4 };

  GTSElement(Type type, const char* name, const char* path, GTSBlock* parent);
  virtual ~GTSElement();
  GTSElement(const GTSElement&) = delete;
  GTSElement& operator=(const GTSElement&) = delete;

  GTSBlock* GetParent() const { return _parent; }
  // The parent's root block, or this element as a block when it has no parent.
  GTSBlock* GetRootBlock();
  Type GetType() const { return _type; }
  void SetType(Type type) { _type = type; }
  bool IsDeclaration() const { return true; }
  const char* GetName() const { return _name; }
  void SetName(const char* name);
  const char* GetPath() const { return _path; }
  void SetPath(const char* path);
  int CompareName(const char* name) const;
  int CompareNames(GTSElement* other) const;

  GTSConstant::Type GetValueType() const { return _valueType; }
  void SetValueType(GTSConstant::Type type) { _valueType = type; }
  GTSConstant* GetValue() { return &_value; }
  void SetValue() { _value.Set(); }
  void SetValue(bool value) { _value.Set(value); }
  void SetValue(int value) { _value.Set(value); }
  void SetValue(double value) { _value.Set(value); }
  void SetValue(GTSSymbol* value) { _value.Set(value); }
  void SetValue(GTSConstant* value) { _value.Set(value); }
  bool UpdateValue() { return _value.Update(); }
  bool UpdateValue(bool value) { return _value.Update(value); }
  bool UpdateValue(int value) { return _value.Update(value); }
  bool UpdateValue(double value) { return _value.Update(value); }
  bool UpdateValue(GTSSymbol* value) { return _value.Update(value); }

  // The element itself when its type matches, else null.
  GTSBlock* ToBlock();
  GTSVariable* ToVariable();
  GTSEvent* ToEvent();
  GTSParameter* ToParameter();
  GTSObserver* ToObserver();

  int GetNumberOfAttributes();
  // Deletes every attribute.
  void ResetAttributes();
  bool HasAttribute(const char* name);
  // The attribute's expression, or null.
  GTSExpression* GetAttribute(const char* name);
  // Replaces (and deletes) the expression of an attribute of that name, or adds one.
  void SetAttribute(const char* name, GTSExpression* value);
  // Removes and deletes the attribute when present.
  void ResetAttribute(const char* name);
  // Name order; the caller deletes the cursor.
  QUILCursor* NewCursorOnAttributes();

  int GetFlag() const { return _flag; }
  void SetFlag(int flag) { _flag = flag; }

  static void Delete(void* element);
  static int CompareName(void* element, void* name);
  static int CompareNames(void* element, void* other);

private:
  GTSBlock* _parent;
  Type _type;
  char* _name;
  // May be the name's own text; each is freed only when the other does not hold it.
  char* _path;
  GTSConstant::Type _valueType;
  GTSConstant _value;
  QUILAVLTree* _attributes;
  int _flag;
};

}  // namespace guardlint
