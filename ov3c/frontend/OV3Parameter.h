// OV3Parameter: an extern or block parameter with its value expression; the expression belongs
// to the expression factory.
#pragma once

#include "ov3c/frontend/OV3TypedElement.h"

class OV3Expression;

class OV3Parameter : public OV3TypedElement {
public:
  OV3Parameter(const UTString& file, int line, const UTString& name, const Type& type,
               OV3Expression* expression, const UTString& typeName);
  ~OV3Parameter() override {}

  OV3Expression* GetExpression() const { return m_Expression; }
  // Deep-assigns the given expression into the current one, which must exist.
  void SetExpression(OV3Expression& expression);
  void SetExpression(OV3Expression* expression) { m_Expression = expression; }

  static void Free(void* element);

private:
  OV3Expression* m_Expression;
};
