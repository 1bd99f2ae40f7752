// UTListCell: one link of a UTList.
#include "utility/UTListCell.h"

#include "utility/UTFixedPool.h"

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

void* UTListCell::operator new(std::size_t size) {
  if (size != sizeof(UTListCell)) {
    return ::operator new(size);
  }
  return UTFixedPool<sizeof(UTListCell)>::Allocate();
}

void UTListCell::operator delete(void* cell, std::size_t size) {
  if (size != sizeof(UTListCell)) {
    ::operator delete(cell);
    return;
  }
  UTFixedPool<sizeof(UTListCell)>::Release(cell);
}
