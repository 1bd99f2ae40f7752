// VORTScriptEnvironment: the chain of environments of script variables and options.
#include "vort/script/VORTScriptEnvironment.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "vort/script/VORTScriptVariable.h"

// Keeps script variables in one tree per environment and links the environments from inner to
// outer. A lookup starts at the environment it is called on and follows the links, so an inner
// variable hides an outer one of the same name. Deleting the innermost environment takes the whole
// chain with it.
VORTScriptEnvironment::VORTScriptEnvironment(VORTScriptEnvironment* enclosing)
    : _enclosing(enclosing), _variables(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTScriptEnvironment");
  try {
    _variables = new QUILAVLTree(VORTScriptVariable::CompareNames);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the trace is balanced here.
    QUILMemoryManager::TraceDelete(this, "VORTScriptEnvironment");
    throw;
  }
}

VORTScriptEnvironment::~VORTScriptEnvironment() {
  QUILMemoryManager::TraceDelete(this, "VORTScriptEnvironment");
  // This recurses outward, so an enclosing environment must not be deleted separately or shared by
  // two inner ones.
  delete _enclosing;
  if (_variables != nullptr) _variables->DeleteWithItems(VORTScriptVariable::Delete);
}

VORTScriptVariable* VORTScriptEnvironment::LookForVariable(const char* name) {
  for (VORTScriptEnvironment* e = this; e != nullptr; e = e->_enclosing) {
    void* found =
        e->_variables->LookForItem(VORTScriptVariable::CompareWithName, const_cast<char*>(name));
    if (found != nullptr) return static_cast<VORTScriptVariable*>(found);
  }
  return nullptr;
}

VORTScriptVariable* VORTScriptEnvironment::LookForOrNewVariable(const char* name) {
  VORTScriptVariable* variable = LookForVariable(name);
  return variable != nullptr ? variable : new VORTScriptVariable(this, name);
}

void VORTScriptEnvironment::DeleteVariables() {
  _variables->DeleteItems(VORTScriptVariable::Delete);
}
