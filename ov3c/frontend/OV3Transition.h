// OV3Transition: one transition: its label and its members (owned with items), in source order.
#pragma once

#include "ov3c/frontend/OV3CompilerFlags.h"
#include "ov3c/frontend/OV3NamedElement.h"

class UTList;

class OV3Transition : public OV3NamedElement, public OV3CompilerFlags {
public:
  OV3Transition(const UTString& file, int line, const UTString& label, UTList* members);
  ~OV3Transition() override;

  UTList* GetSynchronizedEvents() const { return m_Members; }
  // Being-expanded mark of the GTS generation, to detect loops between synchronisations.
  bool GetFlag() const { return m_Flag; }
  void SetFlag(bool flag) { m_Flag = flag; }

  static void Free(void* element);

private:
  UTList* m_Members;
  bool m_Flag;
};
