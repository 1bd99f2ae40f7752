// GTSExpressionEvaluator: the operator table of GTS expressions over UTVariant values.
// Arguments go left to right; the first failing argument stops its operator with its code.
#include "gtsengine/GTSExpressionEvaluator.h"

#include <algorithm>

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

namespace {

// The value a leaf stands for, read in place: a constant's value or a variable's slot; null for
// any other expression, and for a variable without slot (its evaluation gives the error).
class LeafPeeker : public GTSExpressionVisitor {
public:
  explicit LeafPeeker(GTSInterpretationContext* context) : m_Context(context) {}

  UTVariant const* Peek(void* item) {
    m_Value = nullptr;
    if (item) static_cast<GTSExpression*>(item)->Accept(*this);
    return m_Value;
  }

  int VisitOperator(GTSOperator&) override { return 0; }
  int VisitVariableReference(GTSVariableReference& node) override {
    GTSVariable* variable = node.GetVariable();
    if (m_Context && variable) m_Value = m_Context->PeekSlot(variable->GetId());
    return 0;
  }
  int VisitParameterReference(GTSParameterReference&) override { return 0; }
  int VisitObserverReference(GTSObserverReference&) override { return 0; }
  int VisitEventReference(GTSEventReference&) override { return 0; }
  int VisitConstant(GTSConstant& node) override {
    m_Value = &node.GetConstant();
    return 0;
  }

private:
  GTSInterpretationContext* m_Context;
  UTVariant const* m_Value = nullptr;
};

}  // namespace

GTSExpressionEvaluator::GTSExpressionEvaluator() : m_Context(nullptr) {}

GTSExpressionEvaluator::GTSExpressionEvaluator(GTSInterpretationContext* context)
    : m_Context(context) {}

GTSExpressionEvaluator::~GTSExpressionEvaluator() {}

int GTSExpressionEvaluator::EvaluateExpression(GTSExpression& expression,
                                               GTSInterpretationContext& context,
                                               UTVariant& value) {
  m_Context = &context;
  return Evaluate(expression, value);
}

int GTSExpressionEvaluator::EvaluateConstantExpression(GTSExpression& expression,
                                                       UTVariant& value) {
  m_Context = nullptr;
  return Evaluate(expression, value);
}

int GTSExpressionEvaluator::Evaluate(GTSExpression& expression, UTVariant& value) {
  // The context may change between evaluations, and with it a parameter defined through
  // variables: values are kept for one evaluation only.
  if (!m_ParameterValues.empty()) m_ParameterValues.clear();
  int code = expression.Accept(static_cast<GTSExpressionVisitor&>(*this));
  if (GTSResultCode::IsSuccess(code)) value.Set(m_Result);
  return code;
}

int GTSExpressionEvaluator::EvaluateItem(void* item) {
  // An empty argument entry cannot be evaluated.
  if (!item) return 1;
  return static_cast<GTSExpression*>(item)->Accept(static_cast<GTSExpressionVisitor&>(*this));
}

int GTSExpressionEvaluator::VisitOperator(GTSOperator& node) {
  UTVariant const& identifier = node.GetIdentifier();
  if (!identifier.IsInt()) return 1;
  UTList* arguments = node.GetArguments();
  if (!arguments) return 0;
  int id = identifier.ToInteger();
  if (id < 0 || id > 30) return 1;
  UTListCell* firstCell = arguments->GetNthCell(1);
  void* first = firstCell ? firstCell->GetItem() : nullptr;
  void* last = arguments->GetLastItem();
  bool empty = firstCell == nullptr;
  int code = 0;

  switch (id) {
    // n-ary operators fold their arguments; the fold replaces the result only at the end.
    case GTSOperator::Or:
    case GTSOperator::And:
    case GTSOperator::Add:
    case GTSOperator::Mul:
    case GTSOperator::Min:
    case GTSOperator::Max: {
      if (empty && (id == GTSOperator::Min || id == GTSOperator::Max)) return 1;
      UTVariant acc;
      if (id == GTSOperator::Or) acc.Set(false);
      if (id == GTSOperator::And) acc.Set(true);
      if (id == GTSOperator::Add) acc.Set(0);
      if (id == GTSOperator::Mul) acc.Set(1);
      bool isFirst = true;
      for (UTListCell* cell = firstCell; cell; cell = cell->GetNextCell()) {
        code = EvaluateItem(cell->GetItem());
        if (!GTSResultCode::IsSuccess(code)) return code;
        switch (id) {
          case GTSOperator::Or: acc.SetOr(m_Result); break;
          case GTSOperator::And: acc.SetAnd(m_Result); break;
          case GTSOperator::Add: acc.SetAdd(m_Result); break;
          case GTSOperator::Mul: acc.SetMul(m_Result); break;
          case GTSOperator::Min:
            if (isFirst) acc.Set(m_Result); else acc.SetMin(acc, m_Result);
            break;
          default:
            if (isFirst) acc.Set(m_Result); else acc.SetMax(acc, m_Result);
            break;
        }
        isFirst = false;
      }
      m_Result.Set(acc);
      return code;
    }

    // Binary operators use the first and the last argument; one argument stands for both.
    case GTSOperator::Lt:
    case GTSOperator::Leq:
    case GTSOperator::Gt:
    case GTSOperator::Geq:
    case GTSOperator::Eq:
    case GTSOperator::Df:
    case GTSOperator::Sub:
    case GTSOperator::Div:
    case GTSOperator::IntDiv:
    case GTSOperator::Mod:
    case GTSOperator::Pow: {
      if (empty) return (id == GTSOperator::IntDiv || id == GTSOperator::Mod ||
                         id == GTSOperator::Pow) ? 1 : 0;
      // Two leaves (a state compared with a constant, the usual guard) are read in place: they
      // cannot fail, and nothing can observe the result between them, so no value is copied.
      LeafPeeker peeker(m_Context);
      UTVariant const* a = peeker.Peek(first);
      UTVariant const* b = a ? peeker.Peek(last) : nullptr;
      UTVariant left;
      UTVariant right;
      if (!b) {
        code = EvaluateItem(first);
        if (!GTSResultCode::IsSuccess(code)) return code;
        left.Set(m_Result);
        a = &left;
        b = &left;
        // A lone argument is evaluated once for both sides: evaluating it twice gives the same
        // value, but doubles the time at every level of a nesting of such operators.
        if (last != first) {
          code = EvaluateItem(last);
          if (!GTSResultCode::IsSuccess(code)) return code;
          right.Set(m_Result);
          b = &right;
        }
      }
      switch (id) {
        case GTSOperator::Lt: m_Result.SetLt(*a, *b); break;
        case GTSOperator::Leq: m_Result.SetLeq(*a, *b); break;
        case GTSOperator::Gt: m_Result.SetGt(*a, *b); break;
        case GTSOperator::Geq: m_Result.SetGeq(*a, *b); break;
        case GTSOperator::Eq: m_Result.SetEq(*a, *b); break;
        case GTSOperator::Df: m_Result.SetNeq(*a, *b); break;
        case GTSOperator::Sub: m_Result.SetSub(*a, *b); break;
        case GTSOperator::Div: m_Result.SetDiv(*a, *b); break;
        case GTSOperator::IntDiv: m_Result.SetIntDiv(*a, *b); break;
        case GTSOperator::Mod: m_Result.SetMod(*a, *b); break;
        default: m_Result.SetPow(*a, *b); break;
      }
      return code;
    }

    case GTSOperator::Ite: {
      if (empty) return 0;
      code = EvaluateItem(first);
      if (!GTSResultCode::IsSuccess(code)) return code;
      if (m_Result.IsNil()) return code;
      // A lone argument is also both branches: its value, already computed, is the result.
      UTListCell* second = firstCell->GetNextCell();
      if (!second) return code;
      if (m_Result.ToBoolean()) return EvaluateItem(second->GetItem());
      return EvaluateItem(last);
    }

    case GTSOperator::Count: {
      // The count ignores the result left by earlier sub-expressions: count() is 0.
      int count = 0;
      bool unknown = false;
      for (UTListCell* cell = firstCell; cell; cell = cell->GetNextCell()) {
        code = EvaluateItem(cell->GetItem());
        if (!GTSResultCode::IsSuccess(code)) return code;
        if (m_Result.IsNil()) {
          unknown = true;
          break;
        }
        if (!m_Result.IsBool()) return 1;
        if (m_Result.ToBoolean()) ++count;
      }
      if (unknown) {
        m_Result.Set();
      } else {
        m_Result.Set(count);
      }
      return code;
    }

    default: {
      // Unary operators: not, plus and minus leave the result as it was without argument.
      if (empty) {
        return (id == GTSOperator::Not || id == GTSOperator::Plus || id == GTSOperator::Minus)
                   ? 0 : 1;
      }
      code = EvaluateItem(first);
      if (!GTSResultCode::IsSuccess(code)) return code;
      UTVariant a(m_Result);
      switch (id) {
        case GTSOperator::Not: m_Result.SetNot(a); break;
        case GTSOperator::Plus: break;
        case GTSOperator::Minus: m_Result.SetNeg(a); break;
        case GTSOperator::Abs: m_Result.SetAbs(a); break;
        case GTSOperator::Ceil: m_Result.SetCeil(a); break;
        case GTSOperator::Exp: m_Result.SetExp(a); break;
        case GTSOperator::Floor: m_Result.SetFloor(a); break;
        case GTSOperator::Log: m_Result.SetLog(a); break;
        case GTSOperator::Log10: m_Result.SetLog10(a); break;
        case GTSOperator::Sqrt: m_Result.SetSqrt(a); break;
        case GTSOperator::Real: m_Result.Set(a.ToReal()); break;
        default: m_Result.Set(a.ToInteger()); break;
      }
      return code;
    }
  }
}

int GTSExpressionEvaluator::VisitVariableReference(GTSVariableReference& node) {
  if (!m_Context) return 1;
  GTSVariable* variable = node.GetVariable();
  if (!variable) return 1;
  return m_Context->GetValue(variable->GetId(), m_Result);
}

// A parameter defined through itself (directly or through others) cannot be evaluated: the
// parameters under evaluation are kept on a stack, and meeting one of them again gives 1.
int GTSExpressionEvaluator::VisitParameterReference(GTSParameterReference& node) {
  GTSParameter* parameter = node.GetParameter();
  GTSExpression* expression = parameter ? parameter->GetExpression() : nullptr;
  if (!expression) return 1;
  if (std::find(m_Parameters.begin(), m_Parameters.end(), parameter) != m_Parameters.end()) {
    return 1;
  }
  auto known = m_ParameterValues.find(parameter);
  if (known != m_ParameterValues.end()) {
    m_Result.Set(known->second);
    return 0;
  }
  m_Parameters.push_back(parameter);
  int code = expression->Accept(static_cast<GTSExpressionVisitor&>(*this));
  m_Parameters.pop_back();
  // Only a parameter met inside another's definition is kept: chains of definitions are what
  // repeat work, and a plain reference (a delay's rate) then costs no table entry.
  if (code == 0 && !m_Parameters.empty()) m_ParameterValues.emplace(parameter, m_Result);
  return code;
}

int GTSExpressionEvaluator::VisitObserverReference(GTSObserverReference&) { return 1; }

int GTSExpressionEvaluator::VisitEventReference(GTSEventReference&) { return 1; }

int GTSExpressionEvaluator::VisitConstant(GTSConstant& node) {
  m_Result.Set(node.GetConstant());
  return 0;
}

void GTSExpressionEvaluator::Free(void* evaluator) {
  delete static_cast<GTSExpressionEvaluator*>(evaluator);
}
