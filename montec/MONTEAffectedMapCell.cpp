// MONTEAffectedMapCell: entries and marking of one dependency-map cell.
#include "montec/MONTEAffectedMapCell.h"

#include <vector>

#include "utility/UTListCell.h"

// Forms one node of a graph whose edges lead to the cells to recompute. InsertAffected adds edges
// without duplicates, MarkCells follows them with a stack, and Reset clears the mark of this node
// alone.
MONTEAffectedMapCell::MONTEAffectedMapCell(int index) : m_Index(index), m_Mark(false) {}

MONTEAffectedMapCell::~MONTEAffectedMapCell() {}

int MONTEAffectedMapCell::InsertAffected(MONTEAffectedMapCell* cell) {
  if (!cell) return 1;
  if (m_Members.insert(cell).second) m_Affected.InsertItemLast(cell);
  return 0;
}

int MONTEAffectedMapCell::MarkCells(UTList* marked) {
  // A marked start counts as already explored, so edges added behind it after that marking are not
  // followed.
  if (m_Mark) return 0;
  std::vector<MONTEAffectedMapCell*> stack(1, this);
  m_Mark = true;
  if (marked) marked->InsertItemLast(this);
  int result = 0;
  while (!stack.empty()) {
    MONTEAffectedMapCell* cell = stack.back();
    stack.pop_back();
    for (UTListCell* entry = cell->m_Affected.GetNthCell(1); entry; entry = entry->GetNextCell()) {
      MONTEAffectedMapCell* next = static_cast<MONTEAffectedMapCell*>(entry->GetItem());
      if (!next) {
        result = 1;
        continue;
      }
      if (next->m_Mark) continue;
      // Marking on push, not on pop, keeps a cell reached by two paths from being pushed twice,
      // and ends cycles.
      next->m_Mark = true;
      if (marked) marked->InsertItemLast(next);
      stack.push_back(next);
    }
  }
  return result;
}

void MONTEAffectedMapCell::Free(void* cell) { delete static_cast<MONTEAffectedMapCell*>(cell); }
