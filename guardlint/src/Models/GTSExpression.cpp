// GTSExpression: the node class of guardlint's expressions.
#include "guardlint/src/Models/GTSExpression.h"

#include "guardlint/src/Models/GTSParameter.h"
#include "guardlint/src/Models/GTSType.h"
#include "guardlint/src/Models/GTSVariable.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILList.h"

namespace guardlint {

namespace {

// Builds and owns expression trees made of a single node class, whose kind decides which of its
// fields have a meaning. A static table gives each kind its functor and priority, and the New
// methods take the functor from it, so such nodes point into the table instead of owning a copy.
// Constants fill the node's value; references start with a path only and get their element later
// through a setter. Operands go into a list created on demand, and deleting a node deletes the
// whole tree below it.
struct KindInfo {
  const char* functor;
  int priority;
};

// Indexed by GTSExpression::Type.
const KindInfo kKinds[] = {
    {"Boolean", 1},     {"Integer", 1},   {"Real", 1},        {"Symbol", 1},
    {"variable", 1},    {"parameter", 1}, {"not", 6},         {"or", 8},
    {"and", 7},         {"eq", 5},        {"df", 5},          {"gt", 5},
    {"lt", 5},          {"geq", 5},       {"leq", 5},         {"minus", 1},
    {"add", 3},         {"sub", 3},       {"mul", 2},         {"div", 2},
    {"intdiv", 2},      {"count", 1},     {"min", 1},         {"max", 1},
    {"abs", 1},         {"ceil", 1},      {"floor", 1},       {"log", 1},
    {"log10", 1},       {"exp", 1},       {"mod", 1},         {"pow", 1},
    {"sqrt", 1},        {"ite", 1},       {"time", 1},        {"IntegerCast", 1},
    {"RealCast", 1},    {"Dirac", 1},     {"exponential", 1}, {"Weibull", 1},
    {"constant", 1},    {"uniform", 1},   {"curve", 1},       {"point", 1},
};

}  // namespace

GTSExpression::GTSExpression(Type type, const char* functor)
    : _type(type), _ownsFunctor(false), _functor(functor), _referencePath(nullptr),
      _children(nullptr), _synthesizedType(nullptr) {
  QUILMemoryManager::TraceNew(this, "GTSExpression");
  // Compares addresses, not texts: only the table's own pointer is kept without a copy. An equal
  // text stored elsewhere, such as another "eq" for EQ, is copied and owned.
  if (functor != GetFunctorOfType(type)) {
    _functor = QUILRawString::Copy(functor);
    _ownsFunctor = true;
  }
  // The two reference kinds share this pointer; null means that no element has been set yet, a
  // case IsBooleanExpression tests for.
  _referenceElement._variable = nullptr;
}

GTSExpression::~GTSExpression() {
  QUILMemoryManager::TraceDelete(this, "GTSExpression");
  // Each operand deletes its own operands in turn, so a node must be stored under one parent only,
  // or it would be deleted twice.
  if (_children != nullptr) _children->DeleteWithItems(GTSExpression::Delete);
  QUILRawString::Delete(_referencePath);
  // A functor taken from the table is static text and must not be freed.
  if (_ownsFunctor) QUILRawString::Delete(const_cast<char*>(_functor));
}

const char* GTSExpression::GetFunctorOfType(Type type) {
  if (type < BOOLEAN || type > POINT) return nullptr;
  // The table has 44 rows in the order of the enum, BOOLEAN at 0 to POINT at 43, so EQ (9) gives
  // "eq". A new kind needs its row at the same index, and the range test above must cover it.
  return kKinds[type].functor;
}

int GTSExpression::GetPriorityOfType(Type type) {
  // An unknown kind gets 1, the tightest priority. For known kinds MUL gives 2 and ADD gives 3, so
  // a product binds tighter than a sum.
  if (type < BOOLEAN || type > POINT) return 1;
  return kKinds[type].priority;
}

GTSExpression* GTSExpression::NewBoolean(bool value) {
  GTSExpression* node = new GTSExpression(BOOLEAN, GetFunctorOfType(BOOLEAN));
  // The node's kind and its constant's type are separate enums with different numbers: BOOLEAN is
  // 0 for the node but 1 in GTSConstant, set here by the bool overload.
  node->_value.Set(value);
  return node;
}

GTSExpression* GTSExpression::NewInteger(int value) {
  GTSExpression* node = new GTSExpression(INTEGER, GetFunctorOfType(INTEGER));
  node->_value.Set(value);
  return node;
}

GTSExpression* GTSExpression::NewReal(double value) {
  GTSExpression* node = new GTSExpression(REAL, GetFunctorOfType(REAL));
  node->_value.Set(value);
  return node;
}

GTSExpression* GTSExpression::NewSymbol(GTSSymbol* symbol) {
  GTSExpression* node = new GTSExpression(SYMBOL, GetFunctorOfType(SYMBOL));
  node->_value.Set(symbol);
  return node;
}

GTSExpression* GTSExpression::NewVariableReference(const char* path) {
  GTSExpression* node =
      new GTSExpression(VARIABLE_REFERENCE, GetFunctorOfType(VARIABLE_REFERENCE));
  node->_referencePath = QUILRawString::Copy(path);
  return node;
}

GTSExpression* GTSExpression::NewParameterReference(const char* path) {
  GTSExpression* node =
      new GTSExpression(PARAMETER_REFERENCE, GetFunctorOfType(PARAMETER_REFERENCE));
  node->_referencePath = QUILRawString::Copy(path);
  return node;
}

GTSExpression* GTSExpression::NewOperator(Type type) {
  return new GTSExpression(type, GetFunctorOfType(type));
}

void GTSExpression::SetFunctor(const char* functor) {
  // Copied before the old text is freed, so the node's own functor can be passed in. Kind and
  // priority stay as they were.
  char* copy = QUILRawString::Copy(functor);
  if (_ownsFunctor) QUILRawString::Delete(const_cast<char*>(_functor));
  _functor = copy;
  _ownsFunctor = true;
}

void GTSExpression::SetReferencePath(const char* path) {
  char* copy = QUILRawString::Copy(path);
  QUILRawString::Delete(_referencePath);
  _referencePath = copy;
}

GTSVariable* GTSExpression::GetReferencedVariable() const {
  return _type == VARIABLE_REFERENCE ? _referenceElement._variable : nullptr;
}

GTSParameter* GTSExpression::GetReferencedParameter() const {
  return _type == PARAMETER_REFERENCE ? _referenceElement._parameter : nullptr;
}

void GTSExpression::SetReferencedVariable(GTSVariable* variable) {
  // Ignored on a node of another kind, so the shared pointer is never set as a variable on a
  // parameter reference.
  if (_type == VARIABLE_REFERENCE) _referenceElement._variable = variable;
}

void GTSExpression::SetReferencedParameter(GTSParameter* parameter) {
  if (_type == PARAMETER_REFERENCE) _referenceElement._parameter = parameter;
}

bool GTSExpression::HasChild() const {
  return _children != nullptr && _children->GetNumberOfItems() > 0;
}

int GTSExpression::GetNumberOfChildren() const {
  return _children != nullptr ? _children->GetNumberOfItems() : 0;
}

GTSExpression* GTSExpression::GetChild(int position) {
  // Reads the field directly instead of calling _Children, so asking a leaf for an operand
  // allocates nothing.
  if (_children == nullptr || position < 1) return nullptr;
  return static_cast<GTSExpression*>(_children->GetNthItem(position));
}

QUILList* GTSExpression::_Children() {
  if (_children == nullptr) _children = new QUILList();
  return _children;
}

void GTSExpression::AppendChild(GTSExpression* child) {
  // A null operand is dropped and leaves no gap: appending a, null and b puts b at position 2.
  if (child != nullptr) _Children()->InsertItemLast(child);
}

// Creates the list even for a leaf, because the cursor needs one to walk.
QUILCursor* GTSExpression::NewCursorOnChildren() { return _Children()->NewCursor(); }

bool GTSExpression::IsBooleanExpression() {
  switch (_type) {
    case BOOLEAN:
    case NOT:
    case OR:
    case AND:
    case EQ:
    case DF:
    case GT:
    case LT:
    case GEQ:
    case LEQ:
      return true;
    case VARIABLE_REFERENCE: {
      GTSVariable* variable = _referenceElement._variable;
      // A reference with no element yet counts as Boolean, since nothing speaks against it; once
      // the element is set, it must have a type and that type must be Boolean. GetType here gives
      // a pointer, not GTSElement's tag.
      return variable == nullptr || (variable->GetType() != nullptr &&
                                     variable->GetType()->IsBoolean());
    }
    case PARAMETER_REFERENCE: {
      GTSParameter* parameter = _referenceElement._parameter;
      return parameter == nullptr || (parameter->GetType() != nullptr &&
                                      parameter->GetType()->IsBoolean());
    }
    case ITE: {
      // Position 1, the condition, is not tested. With true and 3 as the two values the answer is
      // false; with true and an unset reference it is true.
      GTSExpression* thenValue = GetChild(2);
      GTSExpression* elseValue = GetChild(3);
      return thenValue != nullptr && elseValue != nullptr && thenValue->IsBooleanExpression() &&
             elseValue->IsBooleanExpression();
    }
    default:
      return false;
  }
}

void GTSExpression::Delete(void* expression) { delete static_cast<GTSExpression*>(expression); }

}  // namespace guardlint
