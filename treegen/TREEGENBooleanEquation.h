// TREEGENBooleanVariable and TREEGENBooleanEquation: a gate variable of the equation route and
// the equation that defines it by a formula.
#pragma once

#include "utility/UTString.h"

class TREEGENBooleanExpression;

class TREEGENBooleanVariable {
public:
  explicit TREEGENBooleanVariable(const UTString& name) : _name(name) {}
  virtual ~TREEGENBooleanVariable() {}
  const UTString& GetName() const { return _name; }

  // By name; a null stored item sorts after every other, two nulls are equal.
  static int CompareByName(void* a, void* b);
  // A stored variable against a bare UTString.
  static int CompareToName(void* variable, void* name);

private:
  UTString _name;
};

class TREEGENBooleanEquation {
public:
  // Owns the variable (deleted with the equation); the formula is not deleted with it.
  TREEGENBooleanEquation(TREEGENBooleanVariable* variable, TREEGENBooleanExpression* expression)
      : _variable(variable), _expression(expression) {}
  virtual ~TREEGENBooleanEquation();
  TREEGENBooleanVariable* GetVariable() const { return _variable; }
  TREEGENBooleanExpression* GetExpression() const { return _expression; }
  // Replaces the formula without deleting the old one.
  void SetExpression(TREEGENBooleanExpression* expression) { _expression = expression; }

  // By their variables' names; a null stored item sorts last.
  static int CompareByBooleanVariables(void* a, void* b);
  // A stored equation against a gate variable, by name.
  static int CompareToBooleanVariable(void* equation, void* variable);
  // Frees the equation and its variable, not its formula.
  static void Free(void* equation);
  // Frees the equation, its variable and its formula: for routes whose formulas are not shared.
  static void FreeWithExpression(void* equation);

private:
  TREEGENBooleanVariable* _variable;
  TREEGENBooleanExpression* _expression;
};
