// MONTEAffectedMap: dependency entries and reachability marks over variable identifiers.
#include "montec/MONTEAffectedMap.h"

#include "montec/MONTEAffectedMapCell.h"
#include "utility/UTArray.h"
#include "utility/UTListCell.h"

// Holds one cell per variable identifier and forwards insertion and marking to the cells after a
// range check. Entries must be in before MarkCells runs; its marks add up over several calls until
// ResetCells clears them through m_Marked, without scanning the array. For n <= 0 the array still
// has one slot but m_CellNumber is 0, so GetCell gives null for every index.
MONTEAffectedMap::MONTEAffectedMap(int n)
    : m_Cells(new UTArray(n > 0 ? n : 1)), m_CellNumber(n > 0 ? n : 0) {
  for (int i = 0; i < m_CellNumber; ++i) m_Cells->SetCell(i, new MONTEAffectedMapCell(i));
}

MONTEAffectedMap::~MONTEAffectedMap() { m_Cells->DeleteWithItems(MONTEAffectedMapCell::Free); }

MONTEAffectedMapCell* MONTEAffectedMap::GetCell(int i) const {
  if (i < 0 || i >= m_CellNumber) return nullptr;
  return static_cast<MONTEAffectedMapCell*>(m_Cells->GetCell(i));
}

int MONTEAffectedMap::InsertAffected(int assigned, int read) {
  MONTEAffectedMapCell* assignedCell = GetCell(assigned);
  MONTEAffectedMapCell* readCell = GetCell(read);
  if (!assignedCell || !readCell) return 1;
  // The edge runs from read to assigned: for x := y + 1, the cell of y lists the cell of x.
  return readCell->InsertAffected(assignedCell);
}

int MONTEAffectedMap::MarkCells(int i) {
  MONTEAffectedMapCell* cell = GetCell(i);
  if (!cell) return 1;
  return cell->MarkCells(&m_Marked);
}

bool MONTEAffectedMap::IsCellAffected(int i) const {
  MONTEAffectedMapCell* cell = GetCell(i);
  return cell && cell->IsMarked();
}

int MONTEAffectedMap::ResetCells() {
  int result = 0;
  for (UTListCell* entry = m_Marked.GetNthCell(1); entry; entry = entry->GetNextCell()) {
    MONTEAffectedMapCell* cell = static_cast<MONTEAffectedMapCell*>(entry->GetItem());
    if (cell) {
      cell->Reset();
    } else {
      result = 1;
    }
  }
  // Leaving the entries in would list a cell twice once it is marked again.
  m_Marked.RemoveItems();
  return result;
}
