// GTSAttribute: a named expression attached to a declaration.
#include "guardlint/src/Models/GTSAttribute.h"

#include "guardlint/src/Models/GTSExpression.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

namespace guardlint {

// Pairs a name with an expression and owns both. The name is copied on entry, so the caller keeps
// its own string, while the expression is taken over as it is and must not be deleted elsewhere.
GTSAttribute::GTSAttribute(const char* name, GTSExpression* value) : _value(value) {
  QUILMemoryManager::TraceNew(this, "GTSAttribute");
  _name = QUILRawString::Copy(name);
}

GTSAttribute::~GTSAttribute() {
  QUILMemoryManager::TraceDelete(this, "GTSAttribute");
  QUILRawString::Delete(_name);
  delete _value;
}

// The caller owns this copy, unlike the pointer from GetName, which dies with the attribute.
char* GTSAttribute::CopyName() const { return QUILRawString::Copy(_name); }

void GTSAttribute::SetValue(GTSExpression* value) {
  // Setting the current expression again must do nothing, or it would be deleted and kept.
  if (value == _value) return;
  delete _value;
  _value = value;
}

int GTSAttribute::CompareName(const char* name) const {
  return QUILRawString::Compare(_name, const_cast<char*>(name));
}

int GTSAttribute::CompareNames(GTSAttribute* other) const { return CompareName(other->_name); }

void GTSAttribute::Delete(void* attribute) { delete static_cast<GTSAttribute*>(attribute); }

int GTSAttribute::CompareName(void* attribute, void* name) {
  return static_cast<GTSAttribute*>(attribute)->CompareName(static_cast<const char*>(name));
}

int GTSAttribute::CompareNames(void* attribute, void* other) {
  return static_cast<GTSAttribute*>(attribute)->CompareNames(static_cast<GTSAttribute*>(other));
}

}  // namespace guardlint
