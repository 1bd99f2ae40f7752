// OV3ExpressionFactory: process-wide maker and owner of every Orvane expression; TearDown
// deletes them all, so the expansion steps may share and drop expressions freely.
#pragma once

#include <vector>

#include "ov3c/frontend/OV3Expression.h"
#include "utility/UTList.h"

class OV3ExpressionFactory {
public:
  // Creates the singleton when absent; always 0.
  static int SetUp();
  static OV3ExpressionFactory* Get() { return m_Factory; }
  // Deletes every recorded expression, then the factory.
  static void TearDown();

  OV3Expression* CreateExpression(const UTString& file, int line, const UTVariant& value);
  OV3Expression* CreateExpression(const UTString& file, int line,
                                  OV3Expression::OV3OperatorName op, UTList* arguments);
  OV3Expression* CreateExpression(const UTString& file, int line, const UTString& name,
                                  UTList* arguments);
  OV3Expression* CreateExpression(const UTString& file, int line, UTList* points);
  // Kinds 3 and 4 only; null for any other kind.
  OV3Expression* CreateExpression(const UTString& file, int line,
                                  OV3Expression::OV3ExpressionType kind, const UTString& name);
  // Deep copy, recorded.
  OV3Expression* CreateExpression(const OV3Expression& source);

  // Copy callback for argument lists: null for null or without a factory.
  static void* CopyExpression(void* source);

private:
  OV3ExpressionFactory() {}
  ~OV3ExpressionFactory() {}
  OV3ExpressionFactory(const OV3ExpressionFactory&) = delete;
  OV3ExpressionFactory& operator=(const OV3ExpressionFactory&) = delete;

  OV3Expression* Record(OV3Expression* expression);

  static OV3ExpressionFactory* m_Factory;
  // perf: a vector of pointers records each expression in 8 bytes instead of a 24-byte list
  // cell; only TearDown reads it.
  std::vector<OV3Expression*> m_Operators;
  std::vector<OV3Expression*> m_Calls;
  std::vector<OV3Expression*> m_Constants;
  std::vector<OV3Expression*> m_Elements;
  std::vector<OV3Expression*> m_Parameters;
  std::vector<OV3Expression*> m_Curves;
};
