// OV3SynchronizedEvent: one member of a transition: a named event (type 0), or a guard and an
// action (type 1), mandatory or optional. Guard and action belong to the factories.
#pragma once

#include "ov3c/frontend/OV3CompilerFlags.h"
#include "ov3c/frontend/OV3NamedElement.h"

class OV3Expression;
class OV3Instruction;

class OV3SynchronizedEvent : public OV3NamedElement, public OV3CompilerFlags {
public:
  OV3SynchronizedEvent(const UTString& file, int line, const UTString& event, bool mandatory)
      : OV3NamedElement(file, line, event), m_Type(0), m_Guard(nullptr), m_Action(nullptr),
        m_Mandatory(mandatory) {}
  OV3SynchronizedEvent(const UTString& file, int line, OV3Expression* guard,
                       OV3Instruction* action, bool mandatory)
      : OV3NamedElement(file, line, UTString()), m_Type(1), m_Guard(guard), m_Action(action),
        m_Mandatory(mandatory) {}
  ~OV3SynchronizedEvent() override {}

  int GetType() const { return m_Type; }
  OV3Expression* GetGuard() const { return m_Guard; }
  OV3Instruction* GetAction() const { return m_Action; }
  bool IsMandatory() const { return m_Mandatory; }
  void SetIsMandatory(bool mandatory) { m_Mandatory = mandatory; }

  static void Free(void* element) { delete static_cast<OV3SynchronizedEvent*>(element); }

private:
  int m_Type;
  OV3Expression* m_Guard;
  OV3Instruction* m_Action;
  bool m_Mandatory;
};
