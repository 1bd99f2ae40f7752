// MONTESortedEquation: a parameter to place and its defining expression (not owned).
#pragma once

class GTSExpression;
class MONTESortedParameter;

class MONTESortedEquation {
public:
  // Takes the sorted parameter; the expression may be null (a parameter without definition).
  MONTESortedEquation(MONTESortedParameter* parameter, GTSExpression* expression)
      : m_Parameter(parameter), m_Expression(expression) {}
  MONTESortedParameter* GetSortedParameter() const { return m_Parameter; }
  GTSExpression* GetExpression() const { return m_Expression; }
  // Frees the equation only: its sorted parameter belongs to the sorted list once placed.
  static void Free(void* equation);
  // By parameter name; a null pointer sorts after any other.
  static int CompareBySortedParameterName(void* a, void* b);
  static int CompareToSortedParameterName(void* equation, void* name);

private:
  MONTESortedParameter* m_Parameter;
  GTSExpression* m_Expression;
};
