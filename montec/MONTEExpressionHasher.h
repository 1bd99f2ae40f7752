// MONTEExpressionHasher: the canonical text of a right-hand side, the key under which equal
// assertion instructions share one generated function. The text is exact: names as the model
// holds them (quoted when they are not plain identifiers), every operator with its arguments,
// reals with every digit, and a distinct form for each kind of leaf, so that two different
// expressions never get one text. It never reaches the generated files.
#pragma once

#include "gtscore/GTSExpressionVisitor.h"
#include "montec/MONTEExpressionPrinter.h"
#include "utility/UTString.h"

class GTSExpression;
class MONTEDataMemory;

class MONTEExpressionHasher : public GTSExpressionVisitor {
public:
  // 5 for a state target, 6 for a flow target; both give the same text.
  explicit MONTEExpressionHasher(EXPRESSION_PRINTER_TYPE type);
  ~MONTEExpressionHasher() override;

  // The text, owned by the hasher (copy what is kept).
  UTString* HashExpression(GTSExpression& expression);

  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference& node) override;
  int VisitObserverReference(GTSObserverReference& node) override;
  int VisitEventReference(GTSEventReference& node) override;
  int VisitConstant(GTSConstant& node) override;

  // A model name as it stands when it is a plain identifier (letters, digits, '_', '.', ':',
  // '-', not beginning with a digit, '.', ':' or '-', and none of the words the texts use for
  // constants); otherwise between double quotes with '\', '"' and control bytes escaped.
  static UTString Name(UTString const& name);
  // Between double quotes, escaped as in Name.
  static UTString Quote(UTString const& text);

protected:
  // The condition hasher's form: variables as "g_s_"/"g_f_" + name + "_value" (kind from the
  // data memory), a lone variable in parentheses, its own markers.
  MONTEExpressionHasher(MONTEDataMemory const* memory, EXPRESSION_PRINTER_TYPE type);

  UTString* m_Text;

private:
  void FixType(EXPRESSION_PRINTER_TYPE type);

  MONTEDataMemory const* m_Memory;
  EXPRESSION_PRINTER_TYPE m_Type;
  bool m_TypeFixed;
  bool m_InOperator;
};
