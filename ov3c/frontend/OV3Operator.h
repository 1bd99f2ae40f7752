// OV3Operator: a user operator: result type, typed arguments (owned) and body expression
// (owned by the expression factory).
#pragma once

#include "ov3c/frontend/OV3TypedElement.h"

class OV3Expression;
class UTList;

class OV3Operator : public OV3TypedElement {
public:
  // arguments must not be null: the destructor deletes it unchecked.
  OV3Operator(const UTString& file, int line, const UTString& name, const Type& type,
              const UTString& typeName, UTList* arguments, OV3Expression* body);
  ~OV3Operator() override;

  UTList* GetArguments() const { return m_Arguments; }
  OV3Expression* GetExpression() const { return m_Body; }

  static void Free(void* element);

private:
  UTList* m_Arguments;
  OV3Expression* m_Body;
};
