// OV3Function: a user function: typed arguments (owned) and instructions (owned by the
// instruction factory; only the list is the function's).
#pragma once

#include "ov3c/frontend/OV3NamedElement.h"

class UTList;

class OV3Function : public OV3NamedElement {
public:
  OV3Function(const UTString& file, int line, const UTString& name, UTList* arguments,
              UTList* instructions);
  ~OV3Function() override;

  UTList* GetArguments() const { return m_Arguments; }
  UTList* GetInstructions() const { return m_Instructions; }

  static void Free(void* element);

private:
  UTList* m_Arguments;
  UTList* m_Instructions;
};
