// OV3CSynthesizeGTSExpressionType: computes the type of a GTS expression bottom-up and stores
// it in each node's type slot; only the logical operators and the conditional have rules.
#pragma once
#include "gtscore/GTSExpressionVisitor.h"

class GTSExpression;

// Results: 0 typed or accepted without a type; 1 a constant or element of no GTS type, or a
// logical operand that is not Boolean. The visitor raises no message itself.
class OV3CSynthesizeGTSExpressionType : public GTSExpressionVisitor {
public:
  OV3CSynthesizeGTSExpressionType() {}
  ~OV3CSynthesizeGTSExpressionType() override {}

  int SynthesizeTypeOfGTSExpression(GTSExpression& expression);

  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference& node) override;
  int VisitObserverReference(GTSObserverReference& node) override;
  int VisitEventReference(GTSEventReference& node) override;
  int VisitConstant(GTSConstant& node) override;

  // Registers the type-check message patterns; nothing when the registry does not exist.
  static void InitializeMessagePatterns();
  static bool IsTypeErrorCode(int code);
  static bool IsTypeWarningCode(int code);
};
