// MONTEAffectedMapCell: one variable of the dependency map: the cells to recompute when it
// changes (each at most once, in the order entered) and its reachability mark.
#pragma once

#include <unordered_set>

#include "utility/UTList.h"

class MONTEAffectedMapCell {
public:
  explicit MONTEAffectedMapCell(int index);
  ~MONTEAffectedMapCell();

  int GetIndex() const { return m_Index; }
  // MONTEAffectedMapCell items, not owned.
  UTList& GetAffected() { return m_Affected; }
  bool IsMarked() const { return m_Mark; }

  // Enters the cell unless it is already listed; 1 for a null cell.
  int InsertAffected(MONTEAffectedMapCell* cell);
  // Marks this cell and every cell reachable from it, each visited once, with an explicit stack
  // (chains of flow variables may be as long as the model); the cells newly marked are appended
  // to `marked` when given. 1 when a null entry is met.
  int MarkCells(UTList* marked = nullptr);
  void Reset() { m_Mark = false; }

  static void Free(void* cell);

private:
  MONTEAffectedMapCell(MONTEAffectedMapCell const&) = delete;
  MONTEAffectedMapCell& operator=(MONTEAffectedMapCell const&) = delete;

  int m_Index;
  UTList m_Affected;
  bool m_Mark;
  // The same cells as the list, for the membership test of widely read variables.
  std::unordered_set<MONTEAffectedMapCell*> m_Members;
};
