// GTSInstruction: the instructions of actions and assertions.
#include "guardlint/src/Models/GTSInstruction.h"

#include "guardlint/src/Models/GTSExpression.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"

namespace guardlint {

// Builds and frees trees of instructions, where _type tells which member of the _body union is in
// use. The factories take over the expressions and instructions handed to them, while a variable
// name is copied. Accessors to the union test _type first, so a call on another kind neither reads
// nor frees the wrong member. Children of every kind share one list, and deleting an instruction
// deletes its whole subtree.
GTSInstruction::GTSInstruction(Type type) : _type(type), _children(nullptr) {
  QUILMemoryManager::TraceNew(this, "GTSInstruction");
  _body._assignment._variableName = nullptr;
  _body._assignment._variable = nullptr;
  _body._assignment._value = nullptr;
}

GTSInstruction::~GTSInstruction() {
  QUILMemoryManager::TraceDelete(this, "GTSInstruction");
  // The list is deleted with its items, and each child does the same for its own list, so the
  // deletion recurses down the tree.
  if (_children != nullptr) _children->DeleteWithItems(GTSInstruction::Delete);
  // Only the union member chosen by _type may be freed. The variable of an assignment is left
  // alone because it is not owned.
  if (_type == ASSIGNMENT) {
    QUILRawString::Delete(_body._assignment._variableName);
    delete _body._assignment._value;
  } else if (_type == IFTHEN) {
    delete _body._ifThen._condition;
  }
}

GTSInstruction* GTSInstruction::NewSkip() { return new GTSInstruction(SKIP); }

// The variable pointer stays null here; it is set separately through SetAssignmentVariable.
GTSInstruction* GTSInstruction::NewAssignment(const char* variableName, GTSExpression* value) {
  GTSInstruction* instruction = new GTSInstruction(ASSIGNMENT);
  instruction->_body._assignment._variableName = QUILRawString::Copy(variableName);
  instruction->_body._assignment._value = value;
  return instruction;
}

GTSInstruction* GTSInstruction::NewIfThen(GTSExpression* condition,
                                          GTSInstruction* thenInstruction,
                                          GTSInstruction* elseInstruction) {
  GTSInstruction* instruction = new GTSInstruction(IFTHEN);
  instruction->_body._ifThen._condition = condition;
  // The order of the two appends matters: GetThenInstruction and GetElseInstruction tell the
  // branches apart only by their positions, 1 and 2.
  if (thenInstruction != nullptr) instruction->AppendChild(thenInstruction);
  if (elseInstruction != nullptr) instruction->AppendChild(elseInstruction);
  return instruction;
}

GTSInstruction* GTSInstruction::NewBlock() { return new GTSInstruction(BLOCK); }

const char* GTSInstruction::GetAssignmentVariableName() const {
  return _type == ASSIGNMENT ? _body._assignment._variableName : nullptr;
}

void GTSInstruction::SetAssignmentVariableName(const char* name) {
  if (_type != ASSIGNMENT) return;
  // Copying before deleting lets a caller pass the pointer it got from GetAssignmentVariableName;
  // the other order would read freed memory.
  char* copy = QUILRawString::Copy(name);
  QUILRawString::Delete(_body._assignment._variableName);
  _body._assignment._variableName = copy;
}

GTSVariable* GTSInstruction::GetAssignmentVariable() const {
  return _type == ASSIGNMENT ? _body._assignment._variable : nullptr;
}

void GTSInstruction::SetAssignmentVariable(GTSVariable* variable) {
  if (_type == ASSIGNMENT) _body._assignment._variable = variable;
}

GTSExpression* GTSInstruction::GetAssignmentValue() const {
  return _type == ASSIGNMENT ? _body._assignment._value : nullptr;
}

void GTSInstruction::SetAssignmentValue(GTSExpression* value) {
  // Setting the value already held must do nothing, or the delete below would free the expression
  // that is then stored.
  if (_type != ASSIGNMENT || value == _body._assignment._value) return;
  delete _body._assignment._value;
  _body._assignment._value = value;
}

GTSExpression* GTSInstruction::GetIfThenCondition() const {
  return _type == IFTHEN ? _body._ifThen._condition : nullptr;
}

void GTSInstruction::SetIfThenCondition(GTSExpression* condition) {
  // The same guard as in SetAssignmentValue: a condition set again must survive.
  if (_type != IFTHEN || condition == _body._ifThen._condition) return;
  delete _body._ifThen._condition;
  _body._ifThen._condition = condition;
}

GTSInstruction* GTSInstruction::GetThenInstruction() {
  return _type == IFTHEN ? GetChild(1) : nullptr;
}

GTSInstruction* GTSInstruction::GetElseInstruction() {
  return _type == IFTHEN ? GetChild(2) : nullptr;
}

bool GTSInstruction::HasChild() const {
  return _children != nullptr && _children->GetNumberOfItems() > 0;
}

int GTSInstruction::GetNumberOfChildren() const {
  return _children != nullptr ? _children->GetNumberOfItems() : 0;
}

// Positions start at 1. Without a list there is no child at any position.
GTSInstruction* GTSInstruction::GetChild(int position) {
  if (_children == nullptr) return nullptr;
  return static_cast<GTSInstruction*>(_children->GetNthItem(position));
}

// Creates the list on demand, so callers that only read test _children themselves and leave a
// childless instruction without a list.
QUILList* GTSInstruction::_Children() {
  if (_children == nullptr) _children = new QUILList();
  return _children;
}

void GTSInstruction::AppendChild(GTSInstruction* child) {
  if (child != nullptr) _Children()->InsertItemLast(child);
}

// Only pointers are passed on, so the source list must not delete its items afterwards: this
// instruction now deletes them.
void GTSInstruction::AppendChildren(QUILList* children) {
  if (children == nullptr) return;
  QUILCursor* cursor = children->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    AppendChild(static_cast<GTSInstruction*>(cursor->GetItem()));
  }
  delete cursor;
}

// Goes through _Children so that a childless instruction still gives a cursor, at the price of
// creating an empty list.
QUILCursor* GTSInstruction::NewCursorOnChildren() { return _Children()->NewCursor(); }

void GTSInstruction::Delete(void* instruction) {
  delete static_cast<GTSInstruction*>(instruction);
}

}  // namespace guardlint
