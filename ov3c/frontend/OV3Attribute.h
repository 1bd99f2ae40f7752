// OV3Attribute: a named attribute value of a variable, event, clone or extension. Attributes
// are made and owned by the attribute factory; trees that hold them own only the tree.
#pragma once

#include "ov3c/frontend/OV3NamedElement.h"
#include "ov3c/frontend/OV3VirtualElement.h"

class OV3Expression;

class OV3Attribute : public OV3NamedElement, public OV3VirtualElement {
public:
  OV3Attribute(const UTString& file, int line, const UTString& name, OV3Expression* value,
               bool isVirtual);
  ~OV3Attribute() override {}

  OV3Expression* GetExpression() const { return m_Value; }
  // Deep-assigns the given expression into the current one, which must exist.
  void SetExpression(OV3Expression& expression);
  // Replaces the pointer.
  void SetExpression(OV3Expression* expression) { m_Value = expression; }

  static void Free(void* attribute);

private:
  OV3Expression* m_Value;
};
