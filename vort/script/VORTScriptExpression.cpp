// VORTScriptExpression: expression nodes of the script and the operand counts of their kinds.
#include "vort/script/VORTScriptExpression.h"

#include "quil/extensions/QUILManagedObject.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILList.h"

// Builds the tree of a script expression: a node owns its children, a value object that starts as
// nil and, for variables, a name. CheckNumberOfChildren works on a kind and a count without a
// node, and AppendChild does not call it, so the count has to be checked separately. Deleting the
// root frees the whole tree, since the destructor hands Delete to the child list.
VORTScriptExpression::VORTScriptExpression(int kind)
    : _kind(kind), _children(nullptr), _value(nullptr), _name(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTScriptExpression");
  _value = new QUILManagedValue(QUILManagedValue::NIL);
}

VORTScriptExpression::~VORTScriptExpression() {
  QUILMemoryManager::TraceDelete(this, "VORTScriptExpression");
  if (_children != nullptr) _children->DeleteWithItems(VORTScriptExpression::Delete);
  // This gives up the node's own reference, so a value that is still referenced elsewhere outlives
  // the node.
  if (_value != nullptr) QUILManagedObject::Release(_value);
  if (_name != nullptr) QUILRawString::Delete(_name);
}

int VORTScriptExpression::GetNumberOfChildren() const {
  return _children != nullptr ? _children->GetNumberOfItems() : 0;
}

VORTScriptExpression* VORTScriptExpression::GetChild(int i) const {
  // Positions start at 1, so 0 and negative numbers are stopped before the list is asked.
  if (i < 1 || _children == nullptr) return nullptr;
  return static_cast<VORTScriptExpression*>(_children->GetNthItem(i));
}

void VORTScriptExpression::AppendChild(VORTScriptExpression* child) {
  // Most nodes are leaves: the list is made with the first child.
  if (_children == nullptr) _children = new QUILList();
  _children->InsertItemLast(child);
}

void VORTScriptExpression::SetIdentifier(const char* text) { _value->SetRawString(text); }

void VORTScriptExpression::SetName(const char* name) {
  if (_kind != VORT_EXPRESSION_VARIABLE) return;
  // The copy is made before the old name is freed, so the node's own name may be passed in, and a
  // failed allocation leaves the old name in place.
  char* copy = QUILRawString::New(name);
  if (_name != nullptr) QUILRawString::Delete(_name);
  _name = copy;
}

bool VORTScriptExpression::CheckNumberOfChildren(int kind, int n) {
  switch (kind) {
  case VORT_EXPRESSION_AND:
  case VORT_EXPRESSION_OR:
  case VORT_EXPRESSION_SUM:
  case VORT_EXPRESSION_PRODUCT: return n >= 2;
  case VORT_EXPRESSION_NOT:
  case VORT_EXPRESSION_OPPOSITE:
  case VORT_EXPRESSION_ABS:
  case VORT_EXPRESSION_EXP:
  case VORT_EXPRESSION_LOG:
  case VORT_EXPRESSION_LOG10:
  case VORT_EXPRESSION_SQRT:
  case VORT_EXPRESSION_CEIL:
  case VORT_EXPRESSION_FLOOR: return n == 1;
  case VORT_EXPRESSION_EQUAL:
  case VORT_EXPRESSION_DIFFERENT:
  case VORT_EXPRESSION_LESS:
  case VORT_EXPRESSION_GREATER:
  case VORT_EXPRESSION_LESS_OR_EQUAL:
  case VORT_EXPRESSION_GREATER_OR_EQUAL:
  case VORT_EXPRESSION_DIFFERENCE:
  case VORT_EXPRESSION_QUOTIENT:
  case VORT_EXPRESSION_MOD:
  case VORT_EXPRESSION_POW:
  case VORT_EXPRESSION_BRANCH: return n == 2;
  case VORT_EXPRESSION_MIN:
  case VORT_EXPRESSION_MAX:
  case VORT_EXPRESSION_MEAN:
  case VORT_EXPRESSION_CONDITIONAL: return n >= 1;
  case VORT_EXPRESSION_COUNT:
  case VORT_EXPRESSION_APPEND:
  // An empty operand list is accepted here, unlike for the kinds above.
  case VORT_EXPRESSION_LIST: return n >= 0;
  case VORT_EXPRESSION_RANGE: return n == 3;
  // Literals, variables and unlisted kinds are leaves: VORT_EXPRESSION_STRING with n = 1 gives
  // false.
  default: return n == 0;
  }
}

void VORTScriptExpression::Delete(void* expression) {
  delete static_cast<VORTScriptExpression*>(expression);
}
