// GTSOperator: an expression applying an operator to a list of argument expressions.
// The identifier is an Integer 0..30 for the operators of the table below, or a String holding
// any other name (one read from a file).
#pragma once

#include "gtscore/GTSExpression.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

class UTList;

class GTSOperator : public GTSExpression {
public:
  enum Identifier {
    Not = 0, Or, And, Lt, Leq, Gt, Geq, Eq, Df, Plus, Minus, Add, Sub, Mul, Div, Ite, Min, Max,
    Abs, Ceil, IntDiv, Exp, Floor, Log, Log10, Mod, Pow, Sqrt, Count, Real, Integer,
    OperatorNumber
  };

  // Copies the identifier, takes the argument list (owned with its arguments; may be null).
  GTSOperator(UTVariant const& identifier, UTList* arguments, bool builtin);
  ~GTSOperator() override;

  UTVariant const& GetIdentifier() const { return m_Identifier; }
  UTList* GetArguments() const { return m_Arguments; }
  // True for operators the modelling language writes as function calls.
  bool IsBuiltin() const { return m_Builtin; }

  using GTSExpression::Accept;
  // Copies the arguments in order; a failing argument copy stops the copy with its code and
  // no operator is built (the copies already made are freed).
  int Copy(GTSExpression*& copy) override;
  int Accept(GTSExpressionVisitor& visitor) override;

  // Integer id of the operator whose XML name is exactly the text, else a String variant of it.
  static UTVariant OperatorNameToVariant(UTString const& name);
  // XML, text-syntax and Open-PSA names; the identifier's text for a non-Integer identifier,
  // the empty text for an Integer outside 0..30.
  static UTString OperatorNameToString(UTVariant const& identifier);
  static UTString OperatorNameToTxtString(UTVariant const& identifier);
  static UTString OperatorNameToOPSAString(UTVariant const& identifier);
  // The least number of arguments the operator is computed from: 1 for the one-argument
  // operators, min and max, 2 for the two-argument ones, 3 for if-then-else; 0 for or, and,
  // add, mul and count, which have a value without argument, and for identifiers held by name.
  static int GetLeastArgumentNumber(UTVariant const& identifier);
  // The greatest number of arguments the operator is computed from: the least number for the
  // operators of a fixed number of arguments; -1 (any number) for or, and, add, mul, count, min
  // and max, and for identifiers held by name.
  static int GetMostArgumentNumber(UTVariant const& identifier);

  static void Free(void* node);

private:
  // perf: the flag first fills the padding after the base's type, so an operator takes 48 bytes
  // instead of 56.
  bool m_Builtin;
  UTVariant m_Identifier;
  UTList* m_Arguments;
};
