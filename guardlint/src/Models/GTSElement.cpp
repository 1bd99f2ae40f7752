// GTSElement: common base of the declarations of guardlint's model.
#include "guardlint/src/Models/GTSElement.h"

#include "guardlint/src/Models/GTSAttribute.h"
#include "guardlint/src/Models/GTSBlock.h"
#include "guardlint/src/Models/GTSEvent.h"
#include "guardlint/src/Models/GTSObserver.h"
#include "guardlint/src/Models/GTSParameter.h"
#include "guardlint/src/Models/GTSVariable.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILAVLTree.h"

namespace guardlint {

// Gives declarations their common state: a type tag, a name and a path that may be one text, a
// link up to the parent block, a value, and a tree of attributes found by name. The constructor
// decides whether name and path share their text, and the two setters and the destructor compare
// the pointers before they free anything. The element owns the attributes in its tree but not its
// parent. The static forms at the end turn untyped pointers back into elements for use as
// callbacks.
GTSElement::GTSElement(Type type, const char* name, const char* path, GTSBlock* parent)
    : _parent(parent), _type(type), _valueType(GTSConstant::NIL), _flag(0) {
  QUILMemoryManager::TraceNew(this, "GTSElement");
  _name = QUILRawString::Copy(name);
  // perf: a declaration's path is its name, and a large model holds hundreds of thousands of
  // them: equal texts share one copy.
  _path = QUILRawString::IsEqual(name, path) ? _name : QUILRawString::Copy(path);
  // The tree orders items by comparing two attributes, while look-ups compare an attribute with a
  // bare name; both must give the same order for a search to succeed.
  _attributes = new QUILAVLTree(GTSAttribute::CompareNames);
}

GTSElement::~GTSElement() {
  QUILMemoryManager::TraceDelete(this, "GTSElement");
  _attributes->DeleteWithItems(GTSAttribute::Delete);
  // Compares pointers, not texts, while both are still allocated, so a shared text is freed once,
  // by the next line.
  if (_path != _name) QUILRawString::Delete(_path);
  QUILRawString::Delete(_name);
}

// Climbs the parents recursively; an element that has no parent and is not a block gives null.
GTSBlock* GTSElement::GetRootBlock() {
  if (_parent != nullptr) return _parent->GetRootBlock();
  return ToBlock();
}

void GTSElement::SetName(const char* name) {
  char* copy = QUILRawString::Copy(name);
  // A shared text now belongs to the path alone. With "x" as both, SetName("y") leaves "x" in
  // place as the path, and a later SetPath frees it.
  if (_name != _path) QUILRawString::Delete(_name);
  _name = copy;
}

void GTSElement::SetPath(const char* path) {
  char* copy = QUILRawString::Copy(path);
  if (_path != _name) QUILRawString::Delete(_path);
  _path = copy;
}

int GTSElement::CompareName(const char* name) const {
  return QUILRawString::Compare(_name, const_cast<char*>(name));
}

int GTSElement::CompareNames(GTSElement* other) const { return CompareName(other->_name); }

// The cast relies on the tag, so a tag changed through SetType must still match the object's real
// class; the other To methods have the same need.
GTSBlock* GTSElement::ToBlock() { return _type == BLOCK ? static_cast<GTSBlock*>(this) : nullptr; }

GTSVariable* GTSElement::ToVariable() {
  return _type == VARIABLE ? static_cast<GTSVariable*>(this) : nullptr;
}

GTSEvent* GTSElement::ToEvent() { return _type == EVENT ? static_cast<GTSEvent*>(this) : nullptr; }

GTSParameter* GTSElement::ToParameter() {
  return _type == PARAMETER ? static_cast<GTSParameter*>(this) : nullptr;
}

GTSObserver* GTSElement::ToObserver() {
  return _type == OBSERVER ? static_cast<GTSObserver*>(this) : nullptr;
}

int GTSElement::GetNumberOfAttributes() { return _attributes->GetNumberOfItems(); }

void GTSElement::ResetAttributes() { _attributes->DeleteItems(GTSAttribute::Delete); }

bool GTSElement::HasAttribute(const char* name) {
  return _attributes->LookForItem(GTSAttribute::CompareName, const_cast<char*>(name)) != nullptr;
}

GTSExpression* GTSElement::GetAttribute(const char* name) {
  GTSAttribute* attribute = static_cast<GTSAttribute*>(
      _attributes->LookForItem(GTSAttribute::CompareName, const_cast<char*>(name)));
  return attribute != nullptr ? attribute->GetValue() : nullptr;
}

void GTSElement::SetAttribute(const char* name, GTSExpression* value) {
  GTSAttribute* attribute = static_cast<GTSAttribute*>(
      _attributes->LookForItem(GTSAttribute::CompareName, const_cast<char*>(name)));
  if (attribute != nullptr) {
    attribute->SetValue(value);
  } else {
    _attributes->InsertItem(new GTSAttribute(name, value));
  }
}

void GTSElement::ResetAttribute(const char* name) {
  GTSAttribute* attribute = static_cast<GTSAttribute*>(
      _attributes->LookForItem(GTSAttribute::CompareName, const_cast<char*>(name)));
  if (attribute == nullptr) return;
  // Taken out of the tree before the delete, which would otherwise leave the tree with a dangling
  // pointer.
  _attributes->RemoveItem(attribute);
  delete attribute;
}

QUILCursor* GTSElement::NewCursorOnAttributes() { return _attributes->NewCursor(); }

// The virtual destructor makes this run the derived class's destructor as well.
void GTSElement::Delete(void* element) { delete static_cast<GTSElement*>(element); }

int GTSElement::CompareName(void* element, void* name) {
  return static_cast<GTSElement*>(element)->CompareName(static_cast<const char*>(name));
}

int GTSElement::CompareNames(void* element, void* other) {
  return static_cast<GTSElement*>(element)->CompareNames(static_cast<GTSElement*>(other));
}

}  // namespace guardlint
