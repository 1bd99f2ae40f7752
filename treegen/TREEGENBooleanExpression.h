// TREEGENBooleanExpression: a Boolean formula of the equation route: constant, literal on a
// model event, reference to a gate variable, or and/or/not operator owning its arguments.
#pragma once

#include "utility/UTString.h"

class GTSEvent;
class TREEGENBooleanExpressionVisitor;
class TREEGENBooleanVariable;
class UTList;

class TREEGENBooleanExpression {
public:
  virtual ~TREEGENBooleanExpression() {}
  virtual int Accept(TREEGENBooleanExpressionVisitor& visitor) = 0;
  // The argument list of an operator, null for the other kinds.
  virtual UTList* GetArguments() { return nullptr; }
  // Null-safe free callback (virtual deletion).
  static void Free(void* expression);
};

class TREEGENBooleanConstant : public TREEGENBooleanExpression {
public:
  explicit TREEGENBooleanConstant(bool value) : _value(value) {}
  bool GetValue() const { return _value; }
  int Accept(TREEGENBooleanExpressionVisitor& visitor) override;

private:
  bool _value;
};

class TREEGENBooleanLiteral : public TREEGENBooleanExpression {
public:
  // The event is not owned; negation true stands for the negated event.
  TREEGENBooleanLiteral(GTSEvent& event, bool negation) : _event(&event), _negation(negation) {}
  GTSEvent* GetEvent() const { return _event; }
  bool IsANegation() const { return _negation; }
  int Accept(TREEGENBooleanExpressionVisitor& visitor) override;

private:
  GTSEvent* _event;
  bool _negation;
};

class TREEGENBooleanVariableReference : public TREEGENBooleanExpression {
public:
  // The gate variable is not owned.
  explicit TREEGENBooleanVariableReference(TREEGENBooleanVariable& variable)
      : _variable(&variable) {}
  TREEGENBooleanVariable* GetBooleanVariable() const { return _variable; }
  int Accept(TREEGENBooleanExpressionVisitor& visitor) override;

private:
  TREEGENBooleanVariable* _variable;
};

class TREEGENBooleanOperator : public TREEGENBooleanExpression {
public:
  enum Identifier { AND = 0, OR = 1, NOT = 2 };
  // Owns the list and every formula in it (null allowed).
  TREEGENBooleanOperator(const Identifier& identifier, UTList* arguments)
      : _identifier(identifier), _arguments(arguments) {}
  ~TREEGENBooleanOperator() override;
  Identifier GetIdentifier() const { return _identifier; }
  UTList* GetArguments() override { return _arguments; }
  int Accept(TREEGENBooleanExpressionVisitor& visitor) override;

  // "&", "|", "-"; the empty text for another identifier.
  static UTString OperatorNameToString(int identifier);
  // "and", "or", "not"; the empty text otherwise.
  static UTString OperatorNameToOPSAString(int identifier);

private:
  Identifier _identifier;
  UTList* _arguments;
};
