// GTSBlock: a block of guardlint's model: its declarations (variables, events, parameters,
// observers, sub-blocks), its transitions and its assertion.
#pragma once

#include "guardlint/src/Models/GTSElement.h"

class QUILAVLTree;
class QUILCursor;
class QUILList;

namespace guardlint {

class GTSEvent;
class GTSExpression;
class GTSInstruction;
class GTSObserver;
class GTSParameter;
class GTSTransition;
class GTSVariable;

// Counted as "GTSBlock". Owns its declarations through the five trees (the declaration list
// only keeps their creation order), its transitions and its assertion. Cursors belong to the
// caller; positions are 1-based.
class GTSBlock : public GTSElement {
public:
  GTSBlock(const char* name, const char* path, GTSBlock* parent);
  ~GTSBlock() override;

  int GetNumberOfDeclarations();
  GTSElement* GetDeclaration(int position);
  QUILCursor* NewCursorOnDeclarations();

  // Look-ups give null when absent; New... returns the existing declaration of that kind and
  // name unchanged, else creates, stores and lists a new one.
  GTSVariable* LookForVariable(const char* name);
  GTSVariable* NewVariable(const char* name);
  QUILCursor* NewCursorOnVariables();
  GTSEvent* LookForEvent(const char* name);
  GTSEvent* NewEvent(const char* name);
  QUILCursor* NewCursorOnEvents();
  GTSParameter* LookForParameter(const char* name);
  GTSParameter* NewParameter(const char* name);
  QUILCursor* NewCursorOnParameters();
  GTSObserver* LookForObserver(const char* name);
  GTSObserver* NewObserver(const char* name);
  QUILCursor* NewCursorOnObservers();
  GTSBlock* LookForBlock(const char* name);
  GTSBlock* NewBlock(const char* name);
  QUILCursor* NewCursorOnBlocks();

  int GetNumberOfTransitions();
  GTSTransition* GetNthTransition(int position);
  // Appends a transition that takes over guard and action.
  GTSTransition* NewTransition(GTSEvent* event, GTSExpression* guard, GTSInstruction* action);
  // Creation order.
  QUILCursor* NewCursorOnTransitions();

  GTSInstruction* GetAssertion() const { return _assertion; }
  // Deletes the assertion it replaces.
  void SetAssertion(GTSInstruction* assertion);

private:
  GTSElement* _LookFor(QUILAVLTree* tree, const char* name);
  void _Declare(QUILAVLTree* tree, GTSElement* element);

  QUILList* _declarations;
  QUILAVLTree* _variables;
  QUILAVLTree* _events;
  QUILAVLTree* _parameters;
  QUILAVLTree* _observers;
  QUILAVLTree* _blocks;
  QUILList* _transitions;
  GTSInstruction* _assertion;
};

}  // namespace guardlint
