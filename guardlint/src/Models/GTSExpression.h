// GTSExpression: the one node class of guardlint's expressions: constants, references to
// variables and parameters, and the operators, each node holding its operands in order.
#pragma once

#include "guardlint/src/Models/GTSConstant.h"

class QUILCursor;
class QUILList;

namespace guardlint {

class GTSParameter;
class GTSSymbol;
class GTSType;
class GTSVariable;

// Counted as "GTSExpression". Owns its functor, path, value constant and operands; the
// synthesised type belongs to the model. Operand counts are not enforced here.
class GTSExpression {
public:
  enum Type {
    BOOLEAN = 0,
    INTEGER = 1,
    REAL = 2,
    SYMBOL = 3,
    VARIABLE_REFERENCE = 4,
    PARAMETER_REFERENCE = 5,
    NOT = 6,
    OR = 7,
    AND = 8,
    EQ = 9,
    DF = 10,
    GT = 11,
    LT = 12,
    GEQ = 13,
    LEQ = 14,
    MINUS = 15,
    ADD = 16,
    SUB = 17,
    MUL = 18,
    DIV = 19,
    INT_DIV = 20,
    COUNT = 21,
    MIN = 22,
    MAX = 23,
    ABS = 24,
    CEIL = 25,
    FLOOR = 26,
    LOG = 27,
    LOG10 = 28,
    EXP = 29,
    MOD = 30,
    POW = 31,
    SQRT = 32,
    ITE = 33,
    TIME = 34,
    INTEGER_CAST = 35,
    REAL_CAST = 36,
    DIRAC = 37,
    EXPONENTIAL = 38,
    WEIBULL = 39,
    CONSTANT = 40,
    UNIFORM = 41,
    CURVE = 42,
    POINT = 43
  };

  GTSExpression(Type type, const char* functor);
  ~GTSExpression();
  GTSExpression(const GTSExpression&) = delete;
  GTSExpression& operator=(const GTSExpression&) = delete;

  // New nodes without operands, owned by the caller until stored.
  static GTSExpression* NewBoolean(bool value);
  static GTSExpression* NewInteger(int value);
  static GTSExpression* NewReal(double value);
  static GTSExpression* NewSymbol(GTSSymbol* symbol);
  // Keep a copy of the path.
  static GTSExpression* NewVariableReference(const char* path);
  static GTSExpression* NewParameterReference(const char* path);
  // Any operator kind (not a constant or a reference) with its functor.
  static GTSExpression* NewOperator(Type type);
  static GTSExpression* NewNot() { return NewOperator(NOT); }
  static GTSExpression* NewOr() { return NewOperator(OR); }
  static GTSExpression* NewAnd() { return NewOperator(AND); }
  static GTSExpression* NewEq() { return NewOperator(EQ); }
  static GTSExpression* NewDf() { return NewOperator(DF); }
  static GTSExpression* NewGt() { return NewOperator(GT); }
  static GTSExpression* NewLt() { return NewOperator(LT); }
  static GTSExpression* NewGeq() { return NewOperator(GEQ); }
  static GTSExpression* NewLeq() { return NewOperator(LEQ); }
  static GTSExpression* NewMinus() { return NewOperator(MINUS); }
  static GTSExpression* NewAdd() { return NewOperator(ADD); }
  static GTSExpression* NewSub() { return NewOperator(SUB); }
  static GTSExpression* NewMul() { return NewOperator(MUL); }
  static GTSExpression* NewDiv() { return NewOperator(DIV); }
  static GTSExpression* NewIntDiv() { return NewOperator(INT_DIV); }
  static GTSExpression* NewCount() { return NewOperator(COUNT); }
  static GTSExpression* NewMin() { return NewOperator(MIN); }
  static GTSExpression* NewMax() { return NewOperator(MAX); }
  static GTSExpression* NewAbs() { return NewOperator(ABS); }
  static GTSExpression* NewCeil() { return NewOperator(CEIL); }
  static GTSExpression* NewFloor() { return NewOperator(FLOOR); }
  static GTSExpression* NewLog() { return NewOperator(LOG); }
  static GTSExpression* NewLog10() { return NewOperator(LOG10); }
  static GTSExpression* NewExp() { return NewOperator(EXP); }
  static GTSExpression* NewMod() { return NewOperator(MOD); }
  static GTSExpression* NewPow() { return NewOperator(POW); }
  static GTSExpression* NewSqrt() { return NewOperator(SQRT); }
  static GTSExpression* NewIte() { return NewOperator(ITE); }
  static GTSExpression* NewTime() { return NewOperator(TIME); }
  static GTSExpression* NewIntegerCast() { return NewOperator(INTEGER_CAST); }
  static GTSExpression* NewRealCast() { return NewOperator(REAL_CAST); }
  static GTSExpression* NewDirac() { return NewOperator(DIRAC); }
  static GTSExpression* NewExponential() { return NewOperator(EXPONENTIAL); }
  static GTSExpression* NewWeibull() { return NewOperator(WEIBULL); }
  static GTSExpression* NewConstant() { return NewOperator(CONSTANT); }
  static GTSExpression* NewUniform() { return NewOperator(UNIFORM); }
  static GTSExpression* NewCurve() { return NewOperator(CURVE); }
  static GTSExpression* NewPoint() { return NewOperator(POINT); }

  // The functor of a kind ("Boolean", "variable", "eq", "IntegerCast"...).
  static const char* GetFunctorOfType(Type type);
  // Binding priority of a kind: a lower number binds tighter.
  static int GetPriorityOfType(Type type);

  Type GetType() const { return _type; }
  const char* GetFunctor() const { return _functor; }
  void SetFunctor(const char* functor);
  const char* GetReferencePath() const { return _referencePath; }
  void SetReferencePath(const char* path);
  // The carried element, only on a node of the matching reference kind.
  GTSVariable* GetReferencedVariable() const;
  GTSParameter* GetReferencedParameter() const;
  void SetReferencedVariable(GTSVariable* variable);
  void SetReferencedParameter(GTSParameter* parameter);
  GTSConstant* GetValue() { return &_value; }
  // Copies type and value into the node's own constant.
  void SetValue(GTSConstant* value) { _value.Set(value); }

  bool HasChild() const;
  int GetNumberOfChildren() const;
  // 1-based; null out of range.
  GTSExpression* GetChild(int position);
  // Takes ownership.
  void AppendChild(GTSExpression* child);
  // The caller deletes the cursor.
  QUILCursor* NewCursorOnChildren();

  int GetPriority() const { return GetPriorityOfType(_type); }
  GTSType* GetSynthesizedType() const { return _synthesizedType; }
  void SetSynthesizedType(GTSType* type) { _synthesizedType = type; }
  // Syntactic test made before any type is known: Boolean constants, references, logical and
  // comparison operators, and if-then-else over two Boolean values.
  bool IsBooleanExpression();

  static void Delete(void* expression);

private:
  QUILList* _Children();

  Type _type;
  // perf: a node made for its type keeps the type's own functor text, with no copy (a large
  // model holds millions of nodes); a functor set later is an owned copy.
  bool _ownsFunctor;
  const char* _functor;
  char* _referencePath;
  union {
    GTSVariable* _variable;
    GTSParameter* _parameter;
  } _referenceElement;
  GTSConstant _value;
  // Made on first use: leaves have no operand.
  QUILList* _children;
  GTSType* _synthesizedType;
};

}  // namespace guardlint
