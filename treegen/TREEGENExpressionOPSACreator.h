// TREEGENExpressionOPSACreator: the Open-PSA term of a GTS expression in a delay or a
// parameter. Only forms the standard schema defines are made; anything else (a reference to
// a variable, observer or event, a string, symbol or nil constant, intdiv, count, the Integer
// conversion, an unknown operator, a parameter without a form) gives result 1 and no term.
#pragma once

#include <unordered_map>

#include "gtscore/GTSExpressionVisitor.h"

class GTSExpression;
class GTSParameter;
class UTAVLTree;
class UTXMLTerm;

class TREEGENExpressionOPSACreator : public GTSExpressionVisitor {
public:
  // The depth is only handed on; it has no effect on terms.
  explicit TREEGENExpressionOPSACreator(int depth);
  ~TREEGENExpressionOPSACreator() override;

  // 0 and a new term owned by the caller, or 1 and null. Parameters met are added to the set
  // (ordered by GTSTypedElement::CompareByName; null accepted) when the whole term succeeds.
  int UploadOPSAExpression(GTSExpression& expression, UTXMLTerm*& term,
                           UTAVLTree* usedParameters);

  // Inserts into the second set (null accepted) each parameter of the first it lacks.
  static void AddParameters(UTAVLTree& from, UTAVLTree* into);

  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference& node) override;
  int VisitObserverReference(GTSObserverReference& node) override;
  int VisitEventReference(GTSEventReference& node) override;
  int VisitConstant(GTSConstant& node) override;

private:
  int _depth;
  UTXMLTerm* _term;
  UTAVLTree* _parameters;
  int _nesting;
  // Whether each parameter met has a form of its own: 0 while being checked (a cycle), 1 yes,
  // 2 no. Checked once per creator, so shared parameters cost nothing more.
  std::unordered_map<GTSParameter*, int> _checked;
};
