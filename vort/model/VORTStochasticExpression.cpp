// VORTStochasticExpression: numeric expression terms, their table of kinds, factories and copies.
#include "vort/model/VORTStochasticExpression.h"

#include <algorithm>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTPort.h"

namespace {

// How a kind answers the time-dependence and failure-rate tests.
enum Answer { NO = 0, YES = 1, CHILDREN = 2, PORT = 3 };

// One row per kind: functor, least and greatest number of arguments (-1: no bound), time, rate.
struct KindRow {
  const char* functor;
  int least;
  int greatest;
  // Read by IsTimeDependent, through column 0 of _Answers.
  Answer time;
  // Read by HasFailureRate, through column 1 of _Answers.
  Answer rate;
};

// The kind code is the row index, so row order is part of the data: "parameter" is row 0,
// "periodic-test" row 53 and "histogram" row 64. A row inserted or moved shifts the meaning of the
// codes after it, including the literals in GetPrecedence and PERIODIC_TEST. CHILDREN hands the
// question to the arguments, and PORT to the definition of the referred parameter.
const KindRow KINDS[] = {
    {"parameter", 0, 0, PORT, PORT},
    {"bool", 0, 0, NO, NO},
    {"int", 0, 0, NO, NO},
    {"float", 0, 0, NO, NO},
    {"string", 0, 0, NO, NO},
    {"pi", 0, 0, NO, NO},
    {"mission-time", 0, 0, YES, NO},
    {"and", 2, -1, CHILDREN, CHILDREN},
    {"or", 2, -1, CHILDREN, CHILDREN},
    {"not", 1, 1, CHILDREN, CHILDREN},
    {"eq", 2, 2, CHILDREN, CHILDREN},
    {"df", 2, 2, CHILDREN, CHILDREN},
    {"lt", 2, 2, CHILDREN, CHILDREN},
    {"gt", 2, 2, CHILDREN, CHILDREN},
    {"leq", 2, 2, CHILDREN, CHILDREN},
    {"geq", 2, 2, CHILDREN, CHILDREN},
    {"neg", 1, 1, CHILDREN, CHILDREN},
    {"add", 2, -1, CHILDREN, CHILDREN},
    {"sub", 2, 2, CHILDREN, CHILDREN},
    {"mul", 2, -1, CHILDREN, CHILDREN},
    {"div", 2, 2, CHILDREN, CHILDREN},
    {"abs", 1, 1, CHILDREN, CHILDREN},
    {"acos", 1, 1, CHILDREN, CHILDREN},
    {"asin", 1, 1, CHILDREN, CHILDREN},
    {"atan", 1, 1, CHILDREN, CHILDREN},
    {"cos", 1, 1, CHILDREN, CHILDREN},
    {"cosh", 1, 1, CHILDREN, CHILDREN},
    {"exp", 1, 1, CHILDREN, CHILDREN},
    {"log", 1, 1, CHILDREN, CHILDREN},
    {"log10", 1, 1, CHILDREN, CHILDREN},
    {"mod", 2, 2, CHILDREN, CHILDREN},
    {"pow", 2, 2, CHILDREN, CHILDREN},
    {"sin", 1, 1, CHILDREN, CHILDREN},
    {"sinh", 1, 1, CHILDREN, CHILDREN},
    {"tan", 1, 1, CHILDREN, CHILDREN},
    {"tanh", 1, 1, CHILDREN, CHILDREN},
    {"sqrt", 1, 1, CHILDREN, CHILDREN},
    {"ceil", 1, 1, CHILDREN, CHILDREN},
    {"floor", 1, 1, CHILDREN, CHILDREN},
    {"min", 2, -1, CHILDREN, CHILDREN},
    {"max", 2, -1, CHILDREN, CHILDREN},
    {"mean", 2, -1, CHILDREN, CHILDREN},
    {"ite", 3, 3, CHILDREN, CHILDREN},
    {"switch", 1, -1, CHILDREN, CHILDREN},
    {"case", 2, 2, CHILDREN, CHILDREN},
    {"Dirac", 1, 2, CHILDREN, CHILDREN},
    {"periodic", 3, 3, YES, CHILDREN},
    {"exponential", 1, 2, YES, YES},
    {"GLM", 3, 4, YES, YES},
    {"MTT", 3, 3, YES, CHILDREN},
    {"dormant", 3, 3, YES, YES},
    {"Weibull", 3, 4, YES, CHILDREN},
    {"standby", 6, 6, YES, YES},
    {"periodic-test", 3, 10, YES, YES},
    {"bound-time", 3, 3, YES, CHILDREN},
    {"failure-on-demand", 2, 2, YES, NO},
    {"empirical-distribution", 0, 0, YES, YES},
    {"uniform-deviate", 2, 2, NO, NO},
    {"loguniform-deviate", 2, 2, NO, NO},
    {"normal-deviate", 2, 2, NO, NO},
    {"lognormal-deviate", 3, 3, NO, NO},
    {"triangular-deviate", 3, 3, NO, NO},
    {"beta-deviate", 2, 2, NO, NO},
    {"gamma-deviate", 2, 2, NO, NO},
    {"histogram", 0, 0, NO, NO},
};

// Must follow the row of "periodic-test" in KINDS.
const int PERIODIC_TEST = 53;

// Guards the table lookups, so LAST_KIND must not exceed the index of the last row.
bool IsKind(int kind) { return kind >= 0 && kind <= VORTStochasticExpression::LAST_KIND; }

// Runs the filling steps of a new term; a term left half-made by an exhausted memory is deleted.
template <class Fill> VORTStochasticExpression* Built(VORTStochasticExpression* term, Fill fill) {
  try {
    fill(term);
  } catch (...) {
    delete term;
    throw;
  }
  return term;
}

// Indexes KINDS without a test: callers pass either a fixed kind or one that IsKind has already
// accepted.
VORTStochasticExpression* NewWithFunctor(VORTContainer* owner, int kind) {
  return Built(new VORTStochasticExpression(owner, kind), [kind](VORTStochasticExpression* t) {
    t->GetAttributes()->SetAttribute("__FUNCTOR__", KINDS[kind].functor);
  });
}

}  // namespace

VORTStochasticExpression::VORTStochasticExpression(VORTContainer* owner, int kind)
    : VORTTerm(owner, kind), _value(new QUILManagedValue(QUILManagedValue::NIL)) {
  QUILMemoryManager::TraceNew(this, "VORTStochasticExpression");
}

VORTStochasticExpression::~VORTStochasticExpression() {
  // The referred port goes with the other attributes: its value is never owned by the term.
  if (_value != nullptr) QUILManagedObject::Release(_value);
  QUILMemoryManager::TraceDelete(this, "VORTStochasticExpression");
}

const char* VORTStochasticExpression::GetFunctor(int kind) { return IsKind(kind) ? KINDS[kind].functor : nullptr; }

bool VORTStochasticExpression::IsValidNumberOfArguments(int kind, int n) {
  if (!IsKind(kind)) return false;
  // The row's bounds, 3 to 10, are too wide for this kind: they would accept 5 arguments, which
  // this test refuses.
  if (kind == PERIODIC_TEST) return n == 3 || n == 4 || n == 10;
  // A negative upper bound means no limit: "add" (2, -1) accepts 2 arguments or more, while
  // "Dirac" (1, 2) refuses 3.
  return n >= KINDS[kind].least && (KINDS[kind].greatest < 0 || n <= KINDS[kind].greatest);
}

int VORTStochasticExpression::GetPrecedence() {
  // The literals are rows of KINDS: 16 is "neg", 20 "div", 19 "mul", 18 "sub", 17 "add", 10 to 15
  // the comparisons, 9 "not", 7 "and" and 8 "or". Results rise from 1 for "neg" to 9 for "or", and
  // a kind with no place in this order gives 0.
  switch (GetKind()) {
  case 16: return 1;
  case 20: return 2;
  case 19: return 3;
  case 18: return 4;
  case 17: return 5;
  case 10:
  case 11:
  case 12:
  case 13:
  case 14:
  case 15: return 6;
  case 9: return 7;
  case 7: return 8;
  case 8: return 9;
  default: return 0;
  }
}

// Searches depth first from this term and stops at the first kind whose row says YES. A NO only
// ends its own branch: for an "add" of a "float" and a "mission-time", the float contributes
// nothing and the mission time makes the time answer true.
bool VORTStochasticExpression::_Answers(int column) {
  // Parameters met on the way are marked so that a definition loop ends; the marks are cleared
  // before returning.
  std::vector<VORTTerm*> stack{this};
  std::vector<VORTPort*> marked;
  bool answer = false;
  while (!stack.empty() && !answer) {
    VORTTerm* term = stack.back();
    stack.pop_back();
    int kind = term->GetKind();
    // A term whose kind has no row counts as NO, and its children are not looked at.
    if (!IsKind(kind)) continue;
    Answer a = column == 0 ? KINDS[kind].time : KINDS[kind].rate;
    if (a == YES) {
      answer = true;
    } else if (a == CHILDREN) {
      VORTForEachItem(term->GetChildren(), [&](void* child) { stack.push_back(static_cast<VORTTerm*>(child)); });
    } else if (a == PORT) {
      VORTPort* port = term->GetReferredPort();
      // A reference without a port or a definition adds nothing. A marked port is skipped because
      // its definition is already on the stack or searched, which also means that marks must be 0
      // on entry: a port left at 1 by another walk would be ignored.
      if (port == nullptr || port->GetMark() == 1 || port->GetDefinition() == nullptr) continue;
      port->SetMarkValue(1);
      marked.push_back(port);
      stack.push_back(port->GetDefinition());
    }
  }
  // The loop may have stopped early at a YES, so the ports are cleared from this record and not by
  // a second walk.
  for (VORTPort* port : marked) port->SetMarkValue(0);
  return answer;
}

bool VORTStochasticExpression::IsTimeDependent() { return _Answers(0); }

bool VORTStochasticExpression::HasFailureRate() { return _Answers(1); }

// Sets only the type and the path of the referred port, not the port itself; _NewCopyOfNode adds
// the port when it copies a reference that has one.
VORTStochasticExpression* VORTStochasticExpression::NewParameterReference(VORTContainer* owner, VORTPath* path) {
  // The path belongs to the term once attached; until then it goes with a failure.
  VORTStochasticExpression* term;
  try {
    term = NewWithFunctor(owner, PARAMETER);
  } catch (...) {
    delete path;
    throw;
  }
  return Built(term, [path](VORTStochasticExpression* t) {
    try {
      t->GetAttributes()->SetAttribute("__REFERRED_PORT_TYPE__", static_cast<int>(VORT_PARAMETER));
      t->GetAttributes()->SetAttribute("__REFERRED_PORT_PATH__", path, VORTPath::Delete);
    } catch (...) {
      // Frees the path alone; the rethrow then lets Built delete the term.
      delete path;
      throw;
    }
  });
}

VORTStochasticExpression* VORTStochasticExpression::NewBool(VORTContainer* owner, bool value) {
  VORTStochasticExpression* term = NewWithFunctor(owner, BOOL);
  // The constructor left the value nil, so this gives the literal its type as well as its content.
  term->_value->Set(value);
  return term;
}

VORTStochasticExpression* VORTStochasticExpression::NewInt(VORTContainer* owner, int value) {
  VORTStochasticExpression* term = NewWithFunctor(owner, INT);
  term->_value->Set(value);
  return term;
}

VORTStochasticExpression* VORTStochasticExpression::NewFloat(VORTContainer* owner, double value) {
  VORTStochasticExpression* term = NewWithFunctor(owner, FLOAT);
  term->_value->Set(value);
  return term;
}

VORTStochasticExpression* VORTStochasticExpression::NewString(VORTContainer* owner, const char* text) {
  // The text is stored inside Built, so that a throw while storing it deletes the term.
  return Built(NewWithFunctor(owner, STRING), [text](VORTStochasticExpression* t) { t->_value->Set(text); });
}

VORTStochasticExpression* VORTStochasticExpression::NewOperation(VORTContainer* owner, int kind, QUILList* children) {
  // An unknown kind gives null with the list untouched. The number of children is not tested here;
  // IsValidNumberOfArguments is a separate call.
  if (!IsKind(kind)) return nullptr;
  return Built(NewWithFunctor(owner, kind), [children](VORTStochasticExpression* t) { t->AddChildren(children); });
}

VORTStochasticExpression* VORTStochasticExpression::NewOperation(VORTContainer* owner, int kind, VORTTerm* first,
                                                                 VORTTerm* second) {
  // An unknown kind leaves both children with the caller, whereas a failure by exception after
  // this point deletes them.
  if (!IsKind(kind)) return nullptr;
  VORTStochasticExpression* term;
  try {
    term = NewWithFunctor(owner, kind);
  } catch (...) {
    // No term exists yet to take the children, so both are deleted here.
    delete first;
    delete second;
    throw;
  }
  // AddChild deletes the child it cannot attach; the second goes with the term's failure.
  try {
    term->AddChild(first);
  } catch (...) {
    delete second;
    delete term;
    throw;
  }
  return Built(term, [second](VORTStochasticExpression* t) { t->AddChild(second); });
}

// Copies one node without its children, which NewCopy attaches, and gives null for a kind that has
// no row.
VORTStochasticExpression* VORTStochasticExpression::_NewCopyOfNode(VORTContainer* owner, VORTTerm* term) {
  int kind = term->GetKind();
  if (!IsKind(kind)) return nullptr;
  // The cast relies on the kind test above: a term whose code lies in the table is taken to be of
  // this class.
  QUILManagedValue* value = static_cast<VORTStochasticExpression*>(term)->_value;
  switch (kind) {
  case PARAMETER: {
    // The new path is split again from the text, so a single component "a.b" becomes two
    // components in the copy, with the same text.
    VORTStochasticExpression* copy = NewParameterReference(owner, new VORTPath(term->GetReferredPortPath()));
    VORTPort* port = term->GetReferredPort();
    return Built(copy, [port](VORTStochasticExpression* t) {
      // The copy refers to the same port as its source. DoNothing as the release function keeps
      // the port alive when the attribute goes.
      if (port != nullptr) t->GetAttributes()->SetAttribute("__REFERRED_PORT__", port, QUILFunction::DoNothing);
    });
  }
  // The stored type is tested before the value is read: anything but a bool is copied as false. In
  // the same way, a "float" without a number becomes 0.0 and a "string" without a string gets a
  // null text.
  case BOOL: return NewBool(owner, value->GetType() == QUILManagedValue::BOOL && value->GetBool());
  case INT: return NewInt(owner, value->GetInt());
  case FLOAT: return NewFloat(owner, value->IsNumber() ? value->ToDouble() : 0.0);
  case STRING:
    return NewString(owner, value->GetType() == QUILManagedValue::STRING ? value->GetString()->GetAscii() : nullptr);
  // Operations and constants such as "pi" receive only their functor; a value held by the source
  // is not carried over, so the copy's value starts nil.
  default: return NewWithFunctor(owner, kind);
  }
}

VORTStochasticExpression* VORTStochasticExpression::NewCopy(VORTContainer* owner, VORTTerm* term) {
  if (term == nullptr) return nullptr;
  VORTStochasticExpression* root = _NewCopyOfNode(owner, term);
  if (root == nullptr) return nullptr;
  // Pre-order with an explicit stack; each copy is attached at the end of its parent's copy.
  struct Step {
    VORTTerm* source;
    VORTStochasticExpression* copyParent;
  };
  std::vector<Step> stack;
  auto pushChildren = [&](VORTTerm* source, VORTStochasticExpression* copy) {
    // The kinds up to MISSION_TIME take no arguments according to KINDS, so they are leaves here.
    if (source->GetKind() <= MISSION_TIME) return;
    size_t first = stack.size();
    VORTForEachItem(source->GetChildren(), [&](void* child) { stack.push_back({static_cast<VORTTerm*>(child), copy}); });
    // Children pushed as a, b, c would pop as c, b, a. Reversing them makes a pop first, so the
    // copy keeps the argument order, which matters for "sub" and "div". Only the part from first
    // on is reversed, because the steps below it are already in order.
    std::reverse(stack.begin() + first, stack.end());
  };
  return Built(root, [&](VORTStochasticExpression*) {
    pushChildren(term, root);
    while (!stack.empty()) {
      // Taken by value, since the step is popped at once and later pushes may move the stack's
      // memory.
      Step step = stack.back();
      stack.pop_back();
      VORTStochasticExpression* copy = _NewCopyOfNode(owner, step.source);
      // A child of unknown kind is left out with everything under it, so the copy can have fewer
      // arguments than its source.
      if (copy == nullptr) continue;
      // Attached before its own children are pushed, so that a throw from pushChildren finds this
      // copy already in the tree under root, which Built deletes.
      step.copyParent->AddChild(copy);
      pushChildren(step.source, copy);
    }
  });
}
