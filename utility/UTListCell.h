// UTListCell: one link of a UTList, holding an untyped item pointer that it never owns.
#pragma once

#include <cstddef>

class UTListCell {
public:
  UTListCell();
  // Made by the million when large models are read: they come from a pool of equal blocks
  // (UTFixedPool), zero-filled as any allocation.
  static void* operator new(std::size_t size);
  static void operator delete(void* cell, std::size_t size);

  void* GetItem() const { return item; }
  void SetItem(void* value) { item = value; }
  UTListCell* GetNextCell() const { return nextCell; }
  void SetNextCell(UTListCell* cell) { nextCell = cell; }
  UTListCell* GetPreviousCell() const { return previousCell; }
  void SetPreviousCell(UTListCell* cell) { previousCell = cell; }

  // Links a new cell holding the item between this cell and its successor, which must exist;
  // the list's item count and last-cell link are the caller's to update.
  UTListCell* InsertAfter(void* value);

  // Deletes a cell (never its item); null is ignored.
  static void Free(void* cell);

private:
  void* item;
  UTListCell* nextCell;
  UTListCell* previousCell;
};
