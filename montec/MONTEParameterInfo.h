// MONTEParameterInfo: the data memory's record of one parameter: name and value type.
#pragma once

#include "utility/UTString.h"

class MONTEParameterInfo {
public:
  // type: 0 Boolean, 1 integer, 2 real, 3 symbol.
  MONTEParameterInfo(UTString const& name, int type) : m_Name(name), m_Type(type) {}
  UTString const& GetName() const { return m_Name; }
  int GetType() const { return m_Type; }
  static void Free(void* info) { delete static_cast<MONTEParameterInfo*>(info); }

private:
  UTString m_Name;
  int m_Type;
};
