// OV3Expression: one node of an Orvane expression: operator application or named call,
// constant, element or parameter reference, or curve. Nodes are made and owned by the
// expression factory; an expression owns only its argument list (and a curve its points).
#pragma once

#include <cstddef>

#include "ov3c/frontend/OV3CompilerFlags.h"
#include "ov3c/frontend/OV3DeclarationInformation.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

class UTList;

class OV3Expression : public OV3DeclarationInformation, public OV3CompilerFlags {
public:
  // 1 operator application, 2 constant, 3 element reference, 4 parameter reference, 5 curve.
  enum OV3ExpressionType { OPERATOR = 1, CONSTANT = 2, ELEMENT = 3, PARAMETER = 4, CURVE = 5 };
  // Built-in operators; 16 is a call of a named operator or function, 17 no operator.
  enum OV3OperatorName {
    NOT = 0, OR = 1, AND = 2, LT = 3, LEQ = 4, GT = 5, GEQ = 6, EQ = 7, DF = 8, PLUS = 9,
    MINUS = 10, ADD = 11, SUB = 12, MUL = 13, DIV = 14, ITE = 15, BUILTIN = 16, NONE = 17
  };

  // A reference (or any given kind) by name.
  OV3Expression(const UTString& file, int line, OV3ExpressionType kind, const UTString& name);
  OV3Expression(const UTString& file, int line, const UTVariant& value);
  OV3Expression(const UTString& file, int line, OV3OperatorName op, UTList* arguments);
  // A call of a named operator or function.
  OV3Expression(const UTString& file, int line, const UTString& name, UTList* arguments);
  // A curve over the given points.
  OV3Expression(const UTString& file, int line, UTList* points);
  // Deep copy: arguments are copied through the expression factory (nulls without it), points
  // directly; only the is-embedded mark is carried over.
  OV3Expression(const OV3Expression& other);
  // Deep copy of the content; file, line and marks of this expression are kept.
  OV3Expression& operator=(const OV3Expression& other);
  ~OV3Expression() override;
  // perf: a large model holds millions of them: they come from a pool of equal blocks
  // (UTFixedPool), without an allocator header each.
  static void* operator new(std::size_t size);
  static void operator delete(void* expression, std::size_t size);

  OV3ExpressionType GetType() const { return m_Kind; }
  OV3OperatorName GetOperatorIdentifier() const { return m_Operator; }
  const UTVariant& GetConstant() const { return m_Constant; }
  void SetConstant(const UTVariant& value) { m_Constant.Set(value); }
  const UTString& GetName() const { return m_Name; }
  void SetName(const UTString& name) { m_Name = name; }
  UTList* GetElements() const { return m_Elements; }

  // Source spelling and GTS name of an operator (new strings; empty for 17 and beyond).
  static UTString OperatorNameToString(OV3OperatorName op);
  static UTString OperatorNameToGTS(OV3OperatorName op);
  static void Free(void* expression);

private:
  void CopyContent(const OV3Expression& other);
  void ReleaseElements();

  OV3ExpressionType m_Kind;
  OV3OperatorName m_Operator;
  UTVariant m_Constant;
  UTString m_Name;
  UTList* m_Elements;
};
