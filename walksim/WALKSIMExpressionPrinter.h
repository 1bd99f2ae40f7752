// WALKSIMExpressionPrinter: the expression text of the shell's transition lines: constants by
// value, elements by name, parameters by their defining expression, operators by kind.
#pragma once

#include "gtscore/GTSExpressionVisitor.h"
#include "utility/UTIndenter.h"

class GTSExpression;
class UTList;
class UTTextWriter;

class WALKSIMExpressionPrinter : public GTSExpressionVisitor {
public:
  // The depth only deepens the indenter; it adds no text.
  explicit WALKSIMExpressionPrinter(int depth);
  ~WALKSIMExpressionPrinter() override;

  // 0, or 1 when some operator has no argument list (the text stops there).
  int PrintExpression(GTSExpression& expression, UTTextWriter& writer);

  // Each answers 1 when no writer was given.
  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference& node) override;
  int VisitObserverReference(GTSObserverReference& node) override;
  int VisitEventReference(GTSEventReference& node) override;
  int VisitConstant(GTSConstant& node) override;

private:
  // The arguments from the first with the separator between them; stops at the first failure.
  int PrintArguments(UTList& arguments, char const* separator);
  void Write(char const* text);

  UTTextWriter* m_Writer;
  UTIndenter m_Indenter;
};
