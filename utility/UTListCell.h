// UTListCell: one link of a UTList, holding an untyped item pointer that it never owns.
#pragma once

class UTListCell {
public:
  UTListCell();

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
