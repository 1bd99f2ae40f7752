// VORTScriptCalculator: evaluation of script expressions by kind.
#include "vort/script/VORTScriptCalculator.h"

#include <cfloat>
#include <cmath>

#include "quil/extensions/QUILManagedList.h"
#include "quil/extensions/QUILManagedObject.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/Containers/QUILListCursor.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTScriptEnvironment.h"
#include "vort/script/VORTScriptExpression.h"
#include "vort/script/VORTScriptVariable.h"

namespace {

// A list being built is released if an allocation raises before the node holds it.
class ListUnderConstruction {
public:
  // The guard starts with one reference of its own to the new list, which is given up either by
  // Into or by the destructor.
  ListUnderConstruction() : _list(new QUILManagedList()) {}
  ~ListUnderConstruction() {
    // Reached with a list only when Into has not run: after an exception, or when a method returns
    // early with a nil result.
    if (_list != nullptr) QUILManagedObject::Release(_list);
  }
  ListUnderConstruction(const ListUnderConstruction&) = delete;
  ListUnderConstruction& operator=(const ListUnderConstruction&) = delete;
  QUILManagedList* Get() const { return _list; }
  // Appends a new value copied from value: list items never share the value objects of
  // expression nodes, which later evaluations change in place.
  void AppendCopy(QUILManagedValue* value) {
    // Starts as nil and is filled inside the try block, so that a raise in Set or AppendValue
    // still releases it.
    QUILManagedValue* copy = new QUILManagedValue(QUILManagedValue::NIL);
    try {
      copy->Set(value);
      _list->AppendValue(copy);
    } catch (...) {
      QUILManagedObject::Release(copy);
      throw;
    }
    // The list keeps its own reference to the copy; this drops the one from the allocation.
    QUILManagedObject::Release(copy);
  }
  // The node's value becomes the list, which it then holds alone.
  void Into(QUILManagedValue* value) {
    // The value takes its reference before the guard drops its own, so the list is never without a
    // holder. If Set raises, the pointer is still there and the destructor releases it.
    value->Set(_list);
    QUILManagedObject::Release(_list);
    // Stops the destructor from releasing a second time. The guard is finished after this:
    // AppendCopy would use a null list.
    _list = nullptr;
  }

private:
  QUILManagedList* _list;
};

}  // namespace

// Keeps the interpreter rather than its environment, which is fetched again at each lookup. The
// interpreter must therefore outlive the calculator's use.
VORTScriptCalculator::VORTScriptCalculator(VORTInterpreter* interpreter)
    : _interpreter(interpreter) {
  QUILMemoryManager::TraceNew(this, "VORTScriptCalculator");
}

VORTScriptCalculator::~VORTScriptCalculator() {
  QUILMemoryManager::TraceDelete(this, "VORTScriptCalculator");
}

// The caller must first set the node's value to the start value of the operation. A sum of 2 and 3
// goes 0, 2, 5. There is no short cut: an "and" evaluates its remaining operands even after one
// was false.
void VORTScriptCalculator::Accumulate(VORTScriptExpression* node,
                                      void (QUILManagedValue::*operation)(QUILManagedValue*)) {
  QUILManagedValue* value = node->GetValue();
  // Without operands the start value is the result: true for "and", 0 for a sum, 1 for a product.
  if (node->GetChildren() == nullptr) return;
  QUILListCursor cursor(node->GetChildren());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    QUILManagedValue* operand = Evaluate(static_cast<VORTScriptExpression*>(cursor.GetItem()));
    (value->*operation)(operand);
  }
}

// Works through the tree recursively: operands are evaluated into their own nodes, then combined
// into this node's value, which is overwritten on each call. The node must not be null.
QUILManagedValue* VORTScriptCalculator::Evaluate(VORTScriptExpression* node) {
  QUILManagedValue* value = node->GetValue();
  int kind = node->GetKind();
  switch (kind) {
  case VORT_EXPRESSION_VARIABLE: {
    VORTScriptVariable* variable = _interpreter->GetEnvironment()->LookForVariable(node->GetName());
    if (variable != nullptr) {
      value->Set(variable->GetValue());
    } else {
      // An unknown variable reads as the real 0.0, not as nil.
      value->Set(0.0);
    }
    break;
  }
  case VORT_EXPRESSION_IDENTIFIER: {
    // The node's value holds the identifier's text. If no variable has that name, the value is
    // left as it is and the lookup is made again next time.
    const char* text = value->GetRawString();
    VORTScriptVariable* variable =
        text != nullptr ? _interpreter->GetEnvironment()->LookForVariable(text) : nullptr;
    if (variable != nullptr) {
      // Later evaluations read the variable directly.
      node->SetKind(VORT_EXPRESSION_VARIABLE);
      // Must come before the value is overwritten, because text was obtained from that value. From
      // now on the name is what identifies the variable.
      node->SetName(text);
      value->Set(variable->GetValue());
    }
    break;
  }
  case VORT_EXPRESSION_AND:
    value->Set(true);
    Accumulate(node, &QUILManagedValue::SetAnd);
    break;
  case VORT_EXPRESSION_OR:
    value->Set(false);
    Accumulate(node, &QUILManagedValue::SetOr);
    break;
  case VORT_EXPRESSION_SUM:
    value->Set(0);
    Accumulate(node, &QUILManagedValue::SetAdd);
    break;
  case VORT_EXPRESSION_PRODUCT:
    value->Set(1);
    Accumulate(node, &QUILManagedValue::SetMul);
    break;
  case VORT_EXPRESSION_MIN:
    // Any ordinary number is at or below this start value, so the first operand replaces it: 7 and
    // 3 give 7, then 3. With no operands DBL_MAX itself remains.
    value->Set(DBL_MAX);
    Accumulate(node, &QUILManagedValue::SetMin);
    break;
  case VORT_EXPRESSION_MAX:
    // Negated DBL_MAX, not DBL_MIN, which is the smallest positive normal number and would win
    // over operands such as -5 and -2.
    value->Set(-DBL_MAX);
    Accumulate(node, &QUILManagedValue::SetMax);
    break;
  case VORT_EXPRESSION_MEAN:
    // Starts from a real zero, unlike the sum, which starts from the integer 0.
    value->Set(0.0);
    Accumulate(node, &QUILManagedValue::SetAdd);
    value->SetDiv(node->GetNumberOfChildren());
    break;
  case VORT_EXPRESSION_NOT: {
    QUILManagedValue* operand = Evaluate(node->GetChild(1));
    if (operand->GetType() == QUILManagedValue::BOOL) {
      value->Set(!operand->GetBool());
    } else {
      // Only a Boolean can be negated; a number or a string gives nil.
      value->Set();
    }
    break;
  }
  case VORT_EXPRESSION_EQUAL:
  case VORT_EXPRESSION_DIFFERENT:
  case VORT_EXPRESSION_LESS:
  case VORT_EXPRESSION_GREATER:
  case VORT_EXPRESSION_LESS_OR_EQUAL:
  case VORT_EXPRESSION_GREATER_OR_EQUAL:
  case VORT_EXPRESSION_DIFFERENCE:
  case VORT_EXPRESSION_QUOTIENT:
  case VORT_EXPRESSION_MOD:
  case VORT_EXPRESSION_POW: {
    // Children are numbered from 1. Both operands are evaluated before the operation, whatever the
    // first one gives.
    QUILManagedValue* a = Evaluate(node->GetChild(1));
    QUILManagedValue* b = Evaluate(node->GetChild(2));
    switch (kind) {
    case VORT_EXPRESSION_EQUAL: value->Set(a->Compare(b) == 0); break;
    case VORT_EXPRESSION_DIFFERENT: value->Set(a->Compare(b) != 0); break;
    case VORT_EXPRESSION_LESS: value->Lt(a, b); break;
    case VORT_EXPRESSION_GREATER: value->Gt(a, b); break;
    case VORT_EXPRESSION_LESS_OR_EQUAL: value->Leq(a, b); break;
    case VORT_EXPRESSION_GREATER_OR_EQUAL: value->Geq(a, b); break;
    case VORT_EXPRESSION_DIFFERENCE: value->Sub(a, b); break;
    case VORT_EXPRESSION_QUOTIENT: value->Div(a, b); break;
    case VORT_EXPRESSION_MOD: value->Mod(a, b); break;
    // Only the power reaches this default, since the outer case list admits no other kind. A kind
    // added there without a case here would be computed as a power.
    default: value->Pow(a, b); break;
    }
    break;
  }
  case VORT_EXPRESSION_OPPOSITE:
  case VORT_EXPRESSION_ABS:
  case VORT_EXPRESSION_EXP:
  case VORT_EXPRESSION_LOG:
  case VORT_EXPRESSION_LOG10:
  case VORT_EXPRESSION_SQRT:
  case VORT_EXPRESSION_CEIL:
  case VORT_EXPRESSION_FLOOR: {
    QUILManagedValue* a = Evaluate(node->GetChild(1));
    switch (kind) {
    case VORT_EXPRESSION_OPPOSITE: value->Neg(a); break;
    case VORT_EXPRESSION_ABS: value->Abs(a); break;
    case VORT_EXPRESSION_EXP: value->Exp(a); break;
    case VORT_EXPRESSION_LOG: value->Log(a); break;
    case VORT_EXPRESSION_LOG10: value->Log10(a); break;
    case VORT_EXPRESSION_SQRT: value->Sqrt(a); break;
    case VORT_EXPRESSION_CEIL: value->Ceil(a); break;
    // Stands for the floor alone, by the same arrangement as the power above.
    default: value->Floor(a); break;
    }
    break;
  }
  case VORT_EXPRESSION_COUNT: _EvaluateCount(node); break;
  case VORT_EXPRESSION_APPEND: _EvaluateAppend(node); break;
  case VORT_EXPRESSION_CONDITIONAL: {
    // Nil is the result when no branch applies. The first child that applies wins and later ones
    // are not evaluated: branches (false, 1) and (true, 2) followed by a plain 3 give 2.
    value->Set();
    for (int i = 1; i <= node->GetNumberOfChildren(); ++i) {
      VORTScriptExpression* child = node->GetChild(i);
      if (child->GetKind() == VORT_EXPRESSION_BRANCH) {
        QUILManagedValue* condition = Evaluate(child->GetChild(1));
        // A condition that is not a Boolean counts as false, so the number 1 does not select its
        // branch.
        if (condition->GetType() != QUILManagedValue::BOOL || !condition->GetBool()) continue;
        value->Set(Evaluate(child->GetChild(2)));
      } else {
        // A child that is not a branch has no condition and acts as the "else"; children after it
        // are never reached.
        value->Set(Evaluate(child));
      }
      break;
    }
    break;
  }
  case VORT_EXPRESSION_LIST: {
    ListUnderConstruction list;
    if (node->GetChildren() != nullptr) {
      QUILListCursor cursor(node->GetChildren());
      for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment())
        list.AppendCopy(Evaluate(static_cast<VORTScriptExpression*>(cursor.GetItem())));
    }
    list.Into(value);
    break;
  }
  case VORT_EXPRESSION_RANGE: EvaluateRange(node); break;
  // Other kinds keep the value already stored in the node.
  default: break;
  }
  return value;
}

// Both ends are included when the additions reach them: 0 to 1 by 0.25 gives five items. Rounding
// can drop the end: 0 to 0.3 by 0.1 gives three, as the third addition lands just above 0.3. An
// end below the start gives an empty list, not nil.
void VORTScriptCalculator::EvaluateRange(VORTScriptExpression* node) {
  QUILManagedValue* value = node->GetValue();
  double bounds[3];
  for (int i = 0; i < 3; ++i) {
    QUILManagedValue* operand = Evaluate(node->GetChild(i + 1));
    if (!operand->IsNumber()) {
      // The first operand that is not a number ends the work; those after it are not evaluated.
      value->Set();
      return;
    }
    bounds[i] = operand->ToDouble();
  }
  double start = bounds[0], end = bounds[1], step = bounds[2];
  // Such a range would never end, or would fill the memory.
  if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(step) || !(step > 0.0) ||
      (end >= start && (end - start) / step >= kMaximumNumberOfItems)) {
    // From 0 by 1, an end of 9999999 passes with exactly 10000000 items, while 10000000 would need
    // one more and gives nil.
    value->Set();
    return;
  }
  ListUnderConstruction list;
  QUILManagedValue item(QUILManagedValue::DOUBLE);
  int count = 0;
  // Repeated addition, as the script language defines ranges; a step too small to move x is
  // caught by the count.
  for (double x = start; x <= end; x += step) {
    if (++count > kMaximumNumberOfItems) {
      value->Set();
      return;
    }
    // One item serves for every step, since AppendCopy stores a copy of it.
    item.Set(x);
    list.AppendCopy(&item);
  }
  list.Into(value);
}

void VORTScriptCalculator::_EvaluateCount(VORTScriptExpression* node) {
  QUILManagedValue* value = node->GetValue();
  long long count = 0;
  for (int i = 1; i <= node->GetNumberOfChildren(); ++i) {
    QUILManagedValue* operand = Evaluate(node->GetChild(i));
    QUILManagedList* list = operand->GetList();
    // Items of a nested list are not counted one by one, and any operand that is not a list counts
    // as 1, nil included: (1, 2, 3) and 5 give 4.
    count += list != nullptr ? list->GetNumberOfValues() : 1;
  }
  // The sum is kept in a wider type and cut to the largest int, so the conversion cannot overflow.
  value->Set(static_cast<int>(count > 2147483647LL ? 2147483647LL : count));
}

// Joins the operands into one new list, opening lists by one level: (1, 2) and 3 give (1, 2, 3),
// and a list inside an operand stays a single item.
void VORTScriptCalculator::_EvaluateAppend(VORTScriptExpression* node) {
  ListUnderConstruction list;
  long long count = 0;
  for (int i = 1; i <= node->GetNumberOfChildren(); ++i) {
    QUILManagedValue* operand = Evaluate(node->GetChild(i));
    QUILManagedList* items = operand->GetList();
    count += items != nullptr ? items->GetNumberOfValues() : 1;
    // Checked before the operand's items are copied, so an oversized list costs no copying. The
    // partly built list is released on return.
    if (count > kMaximumNumberOfItems) {
      node->GetValue()->Set();
      return;
    }
    if (items == nullptr) {
      list.AppendCopy(operand);
      continue;
    }
    // The caller owns this cursor, so it is deleted on the normal path and also when a copy
    // raises.
    QUILCursor* cursor = items->GetList()->NewCursor();
    try {
      for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
        list.AppendCopy(static_cast<QUILManagedValue*>(cursor->GetItem()));
    } catch (...) {
      delete cursor;
      throw;
    }
    delete cursor;
  }
  list.Into(node->GetValue());
}
