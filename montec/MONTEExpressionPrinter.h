// MONTEExpressionPrinter: writes a GTS expression as one C++ expression of the generated source,
// every model element by its generated name. What C++ cannot hold (an operator kept by name, a
// missing argument, a string constant, a real that is not finite, a reference to an observer)
// fails the printing with a report through MONTECMessenger; a "::NOK::" marker stands in the
// text written so far where one is defined.
#pragma once

#include "gtscore/GTSExpressionVisitor.h"

class GTSExpression;
class MONTEDataMemory;
class UTList;
class UTStreamWriter;
class UTString;

// 0 undecided (the first node visited fixes it: operator 1, variable 2, parameter 3,
// constant 4); 5 and 6 for the hashers' state and flow targets. The text never depends on it.
typedef int EXPRESSION_PRINTER_TYPE;

class MONTEExpressionPrinter : public GTSExpressionVisitor {
public:
  MONTEExpressionPrinter(MONTEDataMemory const& memory, EXPRESSION_PRINTER_TYPE type);
  ~MONTEExpressionPrinter() override {}

  EXPRESSION_PRINTER_TYPE GetType() const { return m_Type; }
  // State variables are read through their committed value ("JJ7M5WJJ") instead of their
  // current one: right-hand sides of actions see the state before the firing, as the execution
  // engine runs them.
  void SetReadCommittedState(bool committed) { m_CommittedState = committed; }

  // Appends the text to the writer (no line end); the root's result code.
  int PrintExpression(GTSExpression& expression, UTStreamWriter& writer);

  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference& node) override;
  int VisitObserverReference(GTSObserverReference& node) override;
  int VisitEventReference(GTSEventReference& node) override;
  int VisitConstant(GTSConstant& node) override;

protected:
  // The condition printer's variant: committed state values, its own markers, bare "ite",
  // uncast "min" and "max", nothing for event references.
  MONTEExpressionPrinter(MONTEDataMemory const& memory, bool condition);

  UTStreamWriter* m_Writer;

private:
  void Write(char const* text);
  void Write(UTString const& text);
  void FixType(EXPRESSION_PRINTER_TYPE type);
  // A present argument is printed; a missing one writes the marker (when given), is reported
  // and gives 1.
  int PrintArgument(GTSExpression* argument, GTSOperator& node, char const* marker);
  int PrintNary(GTSOperator& node, UTList& arguments, char const* separator, char const* marker);
  int PrintBinary(GTSOperator& node, UTList& arguments, char const* open, char const* middle,
                  char const* close, char const* marker, bool stopBeforeMiddle);
  int PrintUnary(GTSOperator& node, UTList& arguments, char const* open, char const* close,
                 char const* marker);
  int PrintIte(GTSOperator& node, UTList& arguments);
  int PrintMinMax(GTSOperator& node, UTList& arguments, bool isMin);
  int PrintCount(GTSOperator& node, UTList& arguments);
  int PrintUnknown(UTString const& name);

  MONTEDataMemory const& m_Memory;
  EXPRESSION_PRINTER_TYPE m_Type;
  bool m_TypeFixed;
  bool m_CommittedState;
  bool m_Condition;
};
