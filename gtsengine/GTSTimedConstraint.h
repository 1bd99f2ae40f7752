// GTSTimedConstraint: a bound on the difference right - left of two step dates.
#pragma once

#include "utility/UTVariant.h"

class GTSTimedVariable;

class GTSTimedConstraint {
public:
  // 1: right - left < c; 2: > c; 3: <= c; 4: >= c.
  enum GTSTimedConstraintType { Less = 1, Greater = 2, LessOrEqual = 3, GreaterOrEqual = 4 };

  GTSTimedConstraint(int type, GTSTimedVariable* left, UTVariant const& constant,
                     GTSTimedVariable* right);

  int GetType() const { return m_Type; }
  void SetType(int type) { m_Type = type; }
  GTSTimedVariable* GetLeftVariable() const { return m_Left; }
  GTSTimedVariable* GetRightVariable() const { return m_Right; }
  UTVariant GetLeftConstant() const { return m_Constant; }
  void SetLeftConstant(UTVariant const& constant) { m_Constant.Set(constant); }
  bool IsStrict() const { return m_Type == Less || m_Type == Greater; }

  // Order by the identity of the left variable.
  static int CompareByLeftVariable(void* a, void* b);
  // A stored constraint against a bare left variable.
  static int CompareToLeftVariable(void* constraint, void* left);
  static void Free(void* constraint);

private:
  int m_Type;
  GTSTimedVariable* m_Left;
  GTSTimedVariable* m_Right;
  UTVariant m_Constant;
};
