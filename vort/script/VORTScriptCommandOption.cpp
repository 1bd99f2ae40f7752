// VORTScriptCommandOption: the options of a command, kept in a tree by name.
#include "vort/script/VORTScriptCommandOption.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "vort/script/VORTScriptExpression.h"

// Pairs an owned copy of a name with an owned value expression, and supplies the comparisons by
// which a tree can order such pairs and find one by its name alone.
VORTScriptCommandOption::VORTScriptCommandOption(const char* name, VORTScriptExpression* value)
    : _name(QUILRawString::New(name)), _value(value) {
  QUILMemoryManager::TraceNew(this, "VORTScriptCommandOption");
}

VORTScriptCommandOption::~VORTScriptCommandOption() {
  QUILMemoryManager::TraceDelete(this, "VORTScriptCommandOption");
  VORTScriptExpression::Delete(_value);
  if (_name != nullptr) QUILRawString::Delete(_name);
}

void VORTScriptCommandOption::SetValue(VORTScriptExpression* value) {
  // The old value is freed before the new one is stored, so the argument must not be the
  // expression already held here.
  VORTScriptExpression::Delete(_value);
  _value = value;
}

void VORTScriptCommandOption::Delete(void* option) {
  delete static_cast<VORTScriptCommandOption*>(option);
}

int VORTScriptCommandOption::CompareNames(void* a, void* b) {
  // Both comparisons put the stored option on the left, so inserting and searching follow the same
  // direction.
  return QUILRawString::Compare(static_cast<VORTScriptCommandOption*>(a)->_name,
                                static_cast<VORTScriptCommandOption*>(b)->_name);
}

int VORTScriptCommandOption::CompareWithName(void* option, void* name) {
  return QUILRawString::Compare(static_cast<VORTScriptCommandOption*>(option)->_name, name);
}
