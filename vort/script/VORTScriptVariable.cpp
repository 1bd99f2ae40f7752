// VORTScriptVariable: named values of the script environment.
#include "vort/script/VORTScriptVariable.h"

#include "quil/extensions/QUILManagedObject.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "vort/script/VORTScriptEnvironment.h"

// Builds and frees named script values and gives the tree its name comparisons. A new variable
// copies its name and starts as nil.
VORTScriptVariable::VORTScriptVariable(VORTScriptEnvironment* environment, const char* name)
    : _environment(environment), _name(nullptr), _value(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTScriptVariable");
  try {
    _name = QUILRawString::New(name);
    _value = new QUILManagedValue(QUILManagedValue::NIL);
    // Comes last, since the tree may compare names while it inserts: _name must already be set.
    // With a null environment the variable stays outside any tree.
    if (environment != nullptr) environment->GetVariables()->InsertItem(this);
  } catch (...) {
    // C++ runs no destructor for an object whose constructor throws. The null initial values let
    // this call free just what was made.
    this->~VORTScriptVariable();
    throw;
  }
}

VORTScriptVariable::~VORTScriptVariable() {
  QUILMemoryManager::TraceDelete(this, "VORTScriptVariable");
  if (_value != nullptr) QUILManagedObject::Release(_value);
  if (_name != nullptr) QUILRawString::Delete(_name);
}

void VORTScriptVariable::Delete(void* variable) {
  delete static_cast<VORTScriptVariable*>(variable);
}

int VORTScriptVariable::CompareNames(void* a, void* b) {
  return QUILRawString::Compare(static_cast<VORTScriptVariable*>(a)->_name,
                                static_cast<VORTScriptVariable*>(b)->_name);
}

// Has to order names as CompareNames does, or a search could take the wrong branch.
int VORTScriptVariable::CompareWithName(void* variable, void* name) {
  return QUILRawString::Compare(static_cast<VORTScriptVariable*>(variable)->_name, name);
}
