// GTSVariable: a state or flow variable of a block.
#include "guardlint/src/Models/GTSVariable.h"

#include <initializer_list>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"

namespace guardlint {

// Stores the type, the state or flow flag and the lists of dependent variables, transitions and
// observers of one variable. A new variable is a flow variable without a type. A list appears at
// the first add or cursor request, is emptied but kept by the reset, and is deleted with the
// variable.
GTSVariable::GTSVariable(const char* name, const char* path, GTSBlock* parent)
    : GTSElement(VARIABLE, name, path, parent),
      _type(nullptr),
      _isState(false),
      _dependentVariables(nullptr),
      _dependentTransitions(nullptr),
      _dependentObservers(nullptr) {
  QUILMemoryManager::TraceNew(this, "GTSVariable");
}

GTSVariable::~GTSVariable() {
  QUILMemoryManager::TraceDelete(this, "GTSVariable");
  delete _dependentVariables;
  delete _dependentTransitions;
  delete _dependentObservers;
}

QUILList* GTSVariable::_Ensure(QUILList*& list) {
  // The pointer comes in by reference, so the new list is stored in the member itself and later
  // calls find it again.
  if (list == nullptr) list = new QUILList();
  return list;
}

void GTSVariable::ResetDependencyLists() {
  for (QUILList* list : {_dependentVariables, _dependentTransitions, _dependentObservers}) {
    // The loop works on copies of the three pointers, so it can empty the lists but could not
    // replace them.
    if (list != nullptr) list->RemoveItems();
  }
}

bool GTSVariable::IsVariableDependent(GTSVariable* variable) {
  // A query does not create the list: a missing one simply means no dependents.
  return _dependentVariables != nullptr && _dependentVariables->DoesContainItem(variable);
}

void GTSVariable::AddDependentVariable(GTSVariable* variable) {
  _Ensure(_dependentVariables)->InsertItem(variable);
}

QUILCursor* GTSVariable::NewCursorOnDependentVariables() {
  // Creates an empty list if needed, so that a variable without dependents still yields a cursor.
  return _Ensure(_dependentVariables)->NewCursor();
}

bool GTSVariable::IsTransitionDependent(GTSTransition* transition) {
  return _dependentTransitions != nullptr && _dependentTransitions->DoesContainItem(transition);
}

void GTSVariable::AddDependentTransition(GTSTransition* transition) {
  _Ensure(_dependentTransitions)->InsertItem(transition);
}

QUILCursor* GTSVariable::NewCursorOnDependentTransitions() {
  return _Ensure(_dependentTransitions)->NewCursor();
}

bool GTSVariable::IsObserverDependent(GTSObserver* observer) {
  return _dependentObservers != nullptr && _dependentObservers->DoesContainItem(observer);
}

void GTSVariable::AddDependentObserver(GTSObserver* observer) {
  _Ensure(_dependentObservers)->InsertItem(observer);
}

QUILCursor* GTSVariable::NewCursorOnDependentObservers() {
  return _Ensure(_dependentObservers)->NewCursor();
}

}  // namespace guardlint
