// GTSBlock: a block of guardlint's model.
#include "guardlint/src/Models/GTSBlock.h"

#include "guardlint/src/Models/GTSEvent.h"
#include "guardlint/src/Models/GTSInstruction.h"
#include "guardlint/src/Models/GTSObserver.h"
#include "guardlint/src/Models/GTSParameter.h"
#include "guardlint/src/Models/GTSTransition.h"
#include "guardlint/src/Models/GTSVariable.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILList.h"

namespace guardlint {

// Holds the named elements of a block, its transitions and one assertion, and nests through child
// blocks. Each kind of element has its own tree for lookup by name, while one shared list records
// all of them in the order they were declared. The New methods for elements look up the name first
// and create only when it is absent, so a repeated declaration yields the existing object. The
// trees own the elements; the shared list only points to them.
GTSBlock::GTSBlock(const char* name, const char* path, GTSBlock* parent)
    : GTSElement(BLOCK, name, path, parent), _assertion(nullptr) {
  QUILMemoryManager::TraceNew(this, "GTSBlock");
  _declarations = new QUILList();
  _variables = new QUILAVLTree(GTSElement::CompareNames);
  _events = new QUILAVLTree(GTSElement::CompareNames);
  _parameters = new QUILAVLTree(GTSElement::CompareNames);
  _observers = new QUILAVLTree(GTSElement::CompareNames);
  _blocks = new QUILAVLTree(GTSElement::CompareNames);
  _transitions = new QUILList();
}

// Transitions and the assertion go before the elements, since a transition is built on an event of
// the model. The declaration list is deleted without its items, which the trees free afterwards;
// freeing them in both places would delete them twice. Child blocks take their own content with
// them.
GTSBlock::~GTSBlock() {
  QUILMemoryManager::TraceDelete(this, "GTSBlock");
  delete _assertion;
  _transitions->DeleteWithItems(GTSTransition::Delete);
  delete _declarations;
  _blocks->DeleteWithItems(GTSElement::Delete);
  _observers->DeleteWithItems(GTSElement::Delete);
  _parameters->DeleteWithItems(GTSElement::Delete);
  _events->DeleteWithItems(GTSElement::Delete);
  _variables->DeleteWithItems(GTSElement::Delete);
}

int GTSBlock::GetNumberOfDeclarations() { return _declarations->GetNumberOfItems(); }

GTSElement* GTSBlock::GetDeclaration(int position) {
  return static_cast<GTSElement*>(_declarations->GetNthItem(position));
}

QUILCursor* GTSBlock::NewCursorOnDeclarations() { return _declarations->NewCursor(); }

// The cast only serves the untyped key parameter of the tree. The static casts in the callers hold
// because each tree receives one kind of element.
GTSElement* GTSBlock::_LookFor(QUILAVLTree* tree, const char* name) {
  return static_cast<GTSElement*>(
      tree->LookForItem(GTSElement::CompareName, const_cast<char*>(name)));
}

// Every new element must pass through here, so that tree and list agree. The caller has already
// checked that the name is absent from this tree.
void GTSBlock::_Declare(QUILAVLTree* tree, GTSElement* element) {
  tree->InsertItem(element);
  _declarations->InsertItemLast(element);
}

GTSVariable* GTSBlock::LookForVariable(const char* name) {
  return static_cast<GTSVariable*>(_LookFor(_variables, name));
}

// Calling it twice with the same name gives the same variable and one declaration. Only the
// variables are searched, so an event called "a" does not stop a variable "a" from being created.
GTSVariable* GTSBlock::NewVariable(const char* name) {
  GTSVariable* variable = LookForVariable(name);
  if (variable == nullptr) {
    // The name doubles as the path, and this block becomes the parent.
    variable = new GTSVariable(name, name, this);
    _Declare(_variables, variable);
  }
  return variable;
}

QUILCursor* GTSBlock::NewCursorOnVariables() { return _variables->NewCursor(); }

GTSEvent* GTSBlock::LookForEvent(const char* name) {
  return static_cast<GTSEvent*>(_LookFor(_events, name));
}

GTSEvent* GTSBlock::NewEvent(const char* name) {
  GTSEvent* event = LookForEvent(name);
  if (event == nullptr) {
    event = new GTSEvent(name, name, this);
    _Declare(_events, event);
  }
  return event;
}

QUILCursor* GTSBlock::NewCursorOnEvents() { return _events->NewCursor(); }

GTSParameter* GTSBlock::LookForParameter(const char* name) {
  return static_cast<GTSParameter*>(_LookFor(_parameters, name));
}

GTSParameter* GTSBlock::NewParameter(const char* name) {
  GTSParameter* parameter = LookForParameter(name);
  if (parameter == nullptr) {
    parameter = new GTSParameter(name, name, this);
    _Declare(_parameters, parameter);
  }
  return parameter;
}

QUILCursor* GTSBlock::NewCursorOnParameters() { return _parameters->NewCursor(); }

GTSObserver* GTSBlock::LookForObserver(const char* name) {
  return static_cast<GTSObserver*>(_LookFor(_observers, name));
}

GTSObserver* GTSBlock::NewObserver(const char* name) {
  GTSObserver* observer = LookForObserver(name);
  if (observer == nullptr) {
    observer = new GTSObserver(name, name, this);
    _Declare(_observers, observer);
  }
  return observer;
}

QUILCursor* GTSBlock::NewCursorOnObservers() { return _observers->NewCursor(); }

GTSBlock* GTSBlock::LookForBlock(const char* name) {
  return static_cast<GTSBlock*>(_LookFor(_blocks, name));
}

// The child is owned by this block and is deleted with it, so callers keep the pointer only as
// long as the parent lives.
GTSBlock* GTSBlock::NewBlock(const char* name) {
  GTSBlock* block = LookForBlock(name);
  if (block == nullptr) {
    block = new GTSBlock(name, name, this);
    _Declare(_blocks, block);
  }
  return block;
}

QUILCursor* GTSBlock::NewCursorOnBlocks() { return _blocks->NewCursor(); }

int GTSBlock::GetNumberOfTransitions() { return _transitions->GetNumberOfItems(); }

GTSTransition* GTSBlock::GetNthTransition(int position) {
  return static_cast<GTSTransition*>(_transitions->GetNthItem(position));
}

// Transitions have no name to look up, so each call adds one, even for the same event. They are
// left out of the declaration list, and so of its count and cursor.
GTSTransition* GTSBlock::NewTransition(GTSEvent* event, GTSExpression* guard,
                                       GTSInstruction* action) {
  GTSTransition* transition = new GTSTransition(event, guard, action, this);
  _transitions->InsertItemLast(transition);
  return transition;
}

QUILCursor* GTSBlock::NewCursorOnTransitions() { return _transitions->NewCursor(); }

// Takes ownership and deletes the previous assertion; null just removes it. Passing the current
// one changes nothing, which keeps it from being deleted while still in use.
void GTSBlock::SetAssertion(GTSInstruction* assertion) {
  if (assertion == _assertion) return;
  delete _assertion;
  _assertion = assertion;
}

}  // namespace guardlint
