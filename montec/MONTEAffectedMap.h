// MONTEAffectedMap: which variables must be recomputed when a variable changes, through the
// assertion; cell i stands for the variable of identifier i, 0 <= i < n. Marks tell which
// variables a firing can change.
// Invariant: a cell is marked exactly when it is in the list of marked cells.
#pragma once

#include "utility/UTList.h"

class MONTEAffectedMapCell;
class UTArray;

class MONTEAffectedMap {
public:
  explicit MONTEAffectedMap(int n);
  ~MONTEAffectedMap();

  int GetCellNumber() const { return m_CellNumber; }
  // The cell of that identifier, or null outside 0 .. n-1.
  MONTEAffectedMapCell* GetCell(int i) const;

  // The read variable's cell lists the assigned variable's cell (once); 1 when either cell does
  // not exist.
  int InsertAffected(int assigned, int read);
  // Marks cell i and every cell reachable from it; 1 when cell i does not exist.
  int MarkCells(int i);
  // False when the cell does not exist.
  bool IsCellAffected(int i) const;
  // Clears the marks set since the last reset, so a reset costs what the marking cost.
  int ResetCells();

private:
  MONTEAffectedMap(MONTEAffectedMap const&) = delete;
  MONTEAffectedMap& operator=(MONTEAffectedMap const&) = delete;

  UTArray* m_Cells;
  int m_CellNumber;
  UTList m_Marked;
};
