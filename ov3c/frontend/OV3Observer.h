// OV3Observer: an observer with its defining expression; the expression belongs to the
// expression factory.
#pragma once

#include "ov3c/frontend/OV3TypedElement.h"

class OV3Expression;

class OV3Observer : public OV3TypedElement {
public:
  OV3Observer(const UTString& file, int line, const UTString& name, const Type& type,
              const UTString& typeName, OV3Expression* expression);
  ~OV3Observer() override {}

  OV3Expression* GetExpression() const { return m_Expression; }
  // Deep-assigns the given expression into the current one, which must exist.
  void SetExpression(OV3Expression& expression);

  static void Free(void* element);

private:
  OV3Expression* m_Expression;
};
