// UTListCell: one link of a UTList.
#include "utility/UTListCell.h"

UTListCell::UTListCell() : item(nullptr), nextCell(nullptr), previousCell(nullptr) {}

UTListCell* UTListCell::InsertAfter(void* value) {
  UTListCell* cell = new UTListCell();
  cell->item = value;
  cell->previousCell = this;
  cell->nextCell = nextCell;
  if (nextCell != nullptr) {
    nextCell->previousCell = cell;
  }
  nextCell = cell;
  return cell;
}

void UTListCell::Free(void* cell) { delete static_cast<UTListCell*>(cell); }
