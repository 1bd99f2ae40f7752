// MONTEVariableInfo: the data memory's record of one variable: name, kind and value type.
#pragma once

#include "utility/UTString.h"

class MONTEVariableInfo {
public:
  // kind: 0 state, 1 flow; type: 0 Boolean, 1 integer, 2 real, 3 symbol.
  MONTEVariableInfo(UTString const& name, int kind, int type)
      : m_Name(name), m_Kind(kind), m_Type(type) {}
  UTString const& GetName() const { return m_Name; }
  int GetKind() const { return m_Kind; }
  int GetType() const { return m_Type; }
  static void Free(void* info) { delete static_cast<MONTEVariableInfo*>(info); }

private:
  UTString m_Name;
  int m_Kind;
  int m_Type;
};
