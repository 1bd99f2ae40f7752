// GTSXmlExpressionPrinter: writes expressions as GTS XML elements, one element per line, an
// operator's arguments one level deeper than the operator.
#pragma once

#include "gtscore/GTSExpressionVisitor.h"
#include "utility/UTIndenter.h"

class GTSExpression;
class UTTextWriter;

class GTSXmlExpressionPrinter : public GTSExpressionVisitor {
public:
  // Starts its indentation at that depth.
  explicit GTSXmlExpressionPrinter(int depth);
  ~GTSXmlExpressionPrinter() override;

  // Moves the indentation to that depth, for a printer kept across expressions.
  void SetDepth(int depth);
  // Remembers the writer and dispatches; the visit's result code.
  int PrintExpression(GTSExpression& expression, UTTextWriter& writer);

  // Each returns 1 when no writer has been given. An operator without argument list writes
  // nothing and gives 1; its arguments are all written, and its result is the last one's.
  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference& node) override;
  int VisitObserverReference(GTSObserverReference& node) override;
  int VisitEventReference(GTSEventReference& node) override;
  int VisitConstant(GTSConstant& node) override;

private:
  int PrintReference(char const* tag, UTString const& name);

  UTTextWriter* m_Writer;
  UTIndenter m_Indenter;
};
