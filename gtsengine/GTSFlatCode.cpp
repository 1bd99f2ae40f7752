// GTSFlatCode: compilation of flow expressions into prefix code, and its evaluation with the
// operator rules of UTVariant (the visitor's And and Or fold their arguments, Not keeps a
// Boolean only, a comparison of two leaves reads both in place). Nothing in this code can fail
// or write, so an and stops at its first false operand and an or at its first true one.
#include "gtsengine/GTSFlatCode.h"

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSExpressionVisitor.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"

namespace {

// The kind of one expression node, with what the compilation needs of it.
class NodeKind : public GTSExpressionVisitor {
public:
  enum Kind { Other, Variable, Constant, Operator };
  Kind Of(GTSExpression& expression) {
    m_Kind = Other;
    expression.Accept(*this);
    return m_Kind;
  }
  int VisitOperator(GTSOperator& node) override {
    m_Kind = Operator;
    m_Operator = &node;
    return 0;
  }
  int VisitVariableReference(GTSVariableReference& node) override {
    m_Variable = node.GetVariable();
    if (m_Variable) m_Kind = Variable;
    return 0;
  }
  int VisitParameterReference(GTSParameterReference&) override { return 0; }
  int VisitObserverReference(GTSObserverReference&) override { return 0; }
  int VisitEventReference(GTSEventReference&) override { return 0; }
  int VisitConstant(GTSConstant& node) override {
    m_Kind = Constant;
    m_Constant = &node.GetConstant();
    return 0;
  }

  Kind m_Kind = Other;
  GTSOperator* m_Operator = nullptr;
  GTSVariable* m_Variable = nullptr;
  UTVariant const* m_Constant = nullptr;
};

}  // namespace

int GTSFlatCode::Compile(GTSExpression& expression, int slots) {
  size_t const nodes = m_Nodes.size();
  size_t const constants = m_Constants.size();
  if (CompileNode(expression, slots, false)) return static_cast<int>(nodes);
  m_Nodes.resize(nodes);
  m_Constants.resize(constants);
  return -1;
}

bool GTSFlatCode::CompileNode(GTSExpression& expression, int slots, bool leafOnly) {
  NodeKind kind;
  switch (kind.Of(expression)) {
    case NodeKind::Variable: {
      int id = kind.m_Variable->GetId();
      if (id < 0 || id >= slots) return false;
      m_Nodes.push_back(Node{Slot, id, static_cast<int>(m_Nodes.size()) + 1});
      return true;
    }
    case NodeKind::Constant:
      // A lone constant is not a flow; the visitor evaluates it.
      if (!leafOnly) return false;
      m_Nodes.push_back(Node{Constant, static_cast<int>(m_Constants.size()),
                             static_cast<int>(m_Nodes.size()) + 1});
      m_Constants.push_back(kind.m_Constant);
      return true;
    case NodeKind::Operator:
      break;
    default:
      return false;
  }
  if (leafOnly) return false;
  UTVariant const& identifier = kind.m_Operator->GetIdentifier();
  UTList* arguments = kind.m_Operator->GetArguments();
  if (!identifier.IsInt() || !arguments) return false;
  int const count = arguments->GetItemNumber();
  if (count <= 0) return false;
  std::vector<GTSExpression*> items;
  for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    if (!cell->GetItem()) return false;
    items.push_back(static_cast<GTSExpression*>(cell->GetItem()));
  }
  int const id = identifier.ToInteger();
  size_t const here = m_Nodes.size();
  bool compiled = false;
  switch (id) {
    case GTSOperator::And:
    case GTSOperator::Or:
      m_Nodes.push_back(Node{id == GTSOperator::And ? And : Or, count, 0});
      compiled = true;
      for (GTSExpression* item : items) {
        if (!CompileNode(*item, slots, false)) return false;
      }
      break;
    case GTSOperator::Not:
      if (count != 1) return false;
      m_Nodes.push_back(Node{Not, 1, 0});
      compiled = CompileNode(*items[0], slots, false);
      break;
    case GTSOperator::Lt:
    case GTSOperator::Leq:
    case GTSOperator::Gt:
    case GTSOperator::Geq:
    case GTSOperator::Eq:
    case GTSOperator::Df:
      // One argument stands for both sides, as for the visitor.
      if (count > 2) return false;
      m_Nodes.push_back(Node{Compare, id, 0});
      compiled = CompileNode(*items.front(), slots, true) &&
                 CompileNode(*items.back(), slots, true);
      break;
    default:
      return false;
  }
  if (compiled) m_Nodes[here].next = static_cast<int>(m_Nodes.size());
  return compiled;
}

GTSFlatCode::Value GTSFlatCode::Run(Node const*& node,
                                     GTSInterpretationContext const& context) const {
  Node const& here = *node++;
  switch (here.operation) {
    case Slot:
      return Value{context.PeekSlot(here.operand), Nil};
    case Constant:
      return Value{m_Constants[static_cast<size_t>(here.operand)], Nil};
    case And:
    case Or: {
      // The fold of the visitor: a decisive operand (false for and, true for or) decides, else
      // a nil operand gives nil.
      bool const isAnd = here.operation == And;
      bool decided = false;
      bool unknown = false;
      for (int k = 0; k < here.operand && !decided; ++k) {
        Value v = Run(node, context);
        bool nil;
        bool truth;
        if (v.leaf) {
          nil = v.leaf->IsNil();
          truth = !nil && v.leaf->ToBoolean();
        } else {
          nil = v.computed == Nil;
          truth = v.computed == True;
        }
        if (nil) {
          unknown = true;
        } else if (truth != isAnd) {
          decided = true;
        }
      }
      if (decided) {
        node = m_Nodes.data() + here.next;
        return Value{nullptr, isAnd ? False : True};
      }
      if (unknown) return Value{nullptr, Nil};
      return Value{nullptr, isAnd ? True : False};
    }
    case Not: {
      Value v = Run(node, context);
      if (v.leaf) {
        if (!v.leaf->IsBool()) return Value{nullptr, Nil};
        return Value{nullptr, v.leaf->ToBoolean() ? False : True};
      }
      if (v.computed == Nil) return v;
      return Value{nullptr, v.computed == True ? False : True};
    }
    default: {
      UTVariant const* a = Run(node, context).leaf;
      UTVariant const* b = Run(node, context).leaf;
      // Booleans of the same kind are compared here; anything else by UTVariant's own rules.
      if (a->IsBool() && b->IsBool() &&
          (here.operand == GTSOperator::Eq || here.operand == GTSOperator::Df)) {
        bool same = a->ToBoolean() == b->ToBoolean();
        return Value{nullptr, same == (here.operand == GTSOperator::Eq) ? True : False};
      }
      UTVariant result;
      switch (here.operand) {
        case GTSOperator::Lt: result.SetLt(*a, *b); break;
        case GTSOperator::Leq: result.SetLeq(*a, *b); break;
        case GTSOperator::Gt: result.SetGt(*a, *b); break;
        case GTSOperator::Geq: result.SetGeq(*a, *b); break;
        case GTSOperator::Eq: result.SetEq(*a, *b); break;
        default: result.SetNeq(*a, *b); break;
      }
      if (!result.IsBool()) return Value{nullptr, Nil};
      return Value{nullptr, result.ToBoolean() ? True : False};
    }
  }
}

GTSFlatCode::Result GTSFlatCode::Evaluate(int start, GTSInterpretationContext const& context,
                                          UTVariant const*& copied) const {
  Node const* node = m_Nodes.data() + start;
  Value v = Run(node, context);
  if (v.leaf) {
    copied = v.leaf;
    return Copy;
  }
  return v.computed;
}
