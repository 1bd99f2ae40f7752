// GTSVariable: a state or flow variable of a block, with its type.
#pragma once

#include "guardlint/src/Models/GTSElement.h"

class QUILCursor;
class QUILList;

namespace guardlint {

class GTSObserver;
class GTSTransition;
class GTSType;

// Counted as "GTSVariable". The type belongs to the model. The dependency lists are carried for
// completeness; they never own their items and are made on first use.
class GTSVariable : public GTSElement {
public:
  GTSVariable(const char* name, const char* path, GTSBlock* parent);
  ~GTSVariable() override;

  GTSType* GetType() const { return _type; }
  void SetType(GTSType* type) { _type = type; }
  bool IsState() const { return _isState; }
  bool IsFlow() const { return !_isState; }
  void SetIsState(bool isState) { _isState = isState; }

  void ResetDependencyLists();
  bool IsVariableDependent(GTSVariable* variable);
  void AddDependentVariable(GTSVariable* variable);
  QUILCursor* NewCursorOnDependentVariables();
  bool IsTransitionDependent(GTSTransition* transition);
  void AddDependentTransition(GTSTransition* transition);
  QUILCursor* NewCursorOnDependentTransitions();
  bool IsObserverDependent(GTSObserver* observer);
  void AddDependentObserver(GTSObserver* observer);
  QUILCursor* NewCursorOnDependentObservers();

private:
  static QUILList* _Ensure(QUILList*& list);

  GTSType* _type;
  bool _isState;
  QUILList* _dependentVariables;
  QUILList* _dependentTransitions;
  QUILList* _dependentObservers;
};

}  // namespace guardlint
