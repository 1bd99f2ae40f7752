// MONTESortedParameter: a parameter's name and its placement index (0 until placed, then 1),
// plus the mark of a parameter whose placement is under way, which closes a cyclic definition.
#pragma once

#include "utility/UTString.h"

class MONTESortedParameter {
public:
  explicit MONTESortedParameter(UTString const& name)
      : m_Name(name), m_Index(0), m_InProgress(false) {}
  UTString const& GetName() const { return m_Name; }
  int GetIndex() const { return m_Index; }
  void IncrementIndex() { ++m_Index; }
  bool IsInProgress() const { return m_InProgress; }
  void SetInProgress(bool inProgress) { m_InProgress = inProgress; }
  static void Free(void* parameter) { delete static_cast<MONTESortedParameter*>(parameter); }

private:
  UTString m_Name;
  int m_Index;
  bool m_InProgress;
};
