// UTListCell: one link of a UTList, holding an untyped item pointer that it never owns.
// perf: lists of large models hold millions of cells, so a cell takes 16 bytes instead of 24: its
// links are 32-bit cell numbers in the cell arena instead of pointers.
#pragma once

#include <cstddef>
#include <cstdint>

class UTListCell {
public:
  UTListCell();
  // Cells come from the cell arena (slabs of equal cells, numbered), zero-filled as any
  // allocation; a released cell is reused by the next one. Another size (never made) goes to the
  // ordinary allocation.
  static void* operator new(std::size_t size);
  static void operator delete(void* cell, std::size_t size);

  void* GetItem() const { return item; }
  void SetItem(void* value) { item = value; }
  UTListCell* GetNextCell() const { return At(nextCell); }
  // The cell linked to must come from the arena (every cell made with new does).
  void SetNextCell(UTListCell* cell) { nextCell = NumberOf(cell); }
  UTListCell* GetPreviousCell() const { return At(previousCell); }
  void SetPreviousCell(UTListCell* cell) { previousCell = NumberOf(cell); }

  // Links a new cell holding the item between this cell and its successor, which must exist;
  // the list's item count and last-cell link are the caller's to update.
  UTListCell* InsertAfter(void* value);

  // Deletes a cell (never its item); null is ignored.
  static void Free(void* cell);

private:
  // The arena: slab s holds cells numbered s * kSlabCells + i; each slab is aligned to its size,
  // and its first cell is a header holding s, so that a cell's address gives its number. Number
  // 0 (the header of slab 0) is no cell and stands for null.
  static constexpr unsigned kSlabBits = 16;
  static constexpr std::uint32_t kSlabCells = std::uint32_t{1} << kSlabBits;
  static constexpr std::uintptr_t kSlabBytes = std::uintptr_t{kSlabCells} * 16;

  static UTListCell* At(std::uint32_t number) {
    return number == 0 ? nullptr : slabs[number >> kSlabBits] + (number & (kSlabCells - 1));
  }
  static std::uint32_t NumberOf(UTListCell const* cell) {
    if (cell == nullptr) {
      return 0;
    }
    std::uintptr_t address = reinterpret_cast<std::uintptr_t>(cell);
    std::uintptr_t slab = address & ~(kSlabBytes - 1);
    std::uint32_t slabNumber = *reinterpret_cast<std::uint32_t const*>(slab);
    return (slabNumber << kSlabBits) | static_cast<std::uint32_t>((address - slab) / 16);
  }
  static void AddSlab();

  void* item;
  std::uint32_t nextCell;
  std::uint32_t previousCell;

  // Slabs by number; they are never given back.
  inline static UTListCell** slabs = nullptr;
  inline static std::uint32_t slabNumber = 0;
  inline static std::uint32_t slabCapacity = 0;
  // Cells never handed out yet in the last slab, and released cells (linked through their item).
  inline static UTListCell* fresh = nullptr;
  inline static UTListCell* freshEnd = nullptr;
  inline static UTListCell* released = nullptr;
};
