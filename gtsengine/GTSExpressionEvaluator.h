// GTSExpressionEvaluator: computes the value of a GTS expression, reading variables from an
// interpretation context (or from none, for constant evaluation). Nil flows through operators.
#pragma once

#include <unordered_map>
#include <vector>

#include "gtscore/GTSExpressionVisitor.h"
#include "utility/UTVariant.h"

class GTSExpression;
class GTSInterpretationContext;
class GTSParameter;

class GTSExpressionEvaluator : public GTSExpressionVisitor {
public:
  GTSExpressionEvaluator();
  explicit GTSExpressionEvaluator(GTSInterpretationContext* context);
  ~GTSExpressionEvaluator() override;

  // The value is set only on a success code (0, 3, 5); 1 for what cannot be evaluated.
  int EvaluateExpression(GTSExpression& expression, GTSInterpretationContext& context,
                         UTVariant& value);
  int EvaluateConstantExpression(GTSExpression& expression, UTVariant& value);
  // Evaluation in the context given at construction (null: constant evaluation).
  int Evaluate(GTSExpression& expression, UTVariant& value);

  UTVariant const& GetResult() const { return m_Result; }

  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference& node) override;
  int VisitObserverReference(GTSObserverReference& node) override;
  int VisitEventReference(GTSEventReference& node) override;
  int VisitConstant(GTSConstant& node) override;

  static void Free(void* evaluator);

private:
  int EvaluateItem(void* item);

  GTSInterpretationContext* m_Context;
  UTVariant m_Result;
  std::vector<GTSParameter*> m_Parameters;  // parameters whose definition is being evaluated
  // Values of the parameters met inside other parameters' definitions during one evaluation: a
  // parameter that the definitions of others use several times is worked out once, so time
  // stays linear in the definitions' size.
  std::unordered_map<GTSParameter*, UTVariant> m_ParameterValues;
};
