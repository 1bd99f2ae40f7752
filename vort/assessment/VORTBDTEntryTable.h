// VORTBDTEntryTable: the entries of the BDT package indexed by BDT index, with the range of
// indexes in use.
#pragma once

class VORTBDTEntry;
class VORTBDTManager;

// Slots start at 8192 and double whenever an index beyond them is used, so no index is ever
// written past the array. Lowest and highest are 0 while the table is empty. Counted as
// "VORTBDTEntryTable".
class VORTBDTEntryTable {
public:
  explicit VORTBDTEntryTable(VORTBDTManager* manager);
  // Deletes every entry and the slot array.
  ~VORTBDTEntryTable();
  VORTBDTEntryTable(const VORTBDTEntryTable&) = delete;
  VORTBDTEntryTable& operator=(const VORTBDTEntryTable&) = delete;

  VORTBDTManager* GetManager() const { return _manager; }
  int GetCapacity() const { return _capacity; }
  int GetLowestIndex() const { return _lowest; }
  int GetHighestIndex() const { return _highest; }

  // The entry of the index, created when absent; null for an index outside 1 to 0xffffff.
  VORTBDTEntry* GetEntry(int index);
  // The entry of the index, or null; never creates one.
  VORTBDTEntry* LookForEntry(int index) const {
    return index >= 1 && index < _capacity ? _slots[index] : nullptr;
  }
  // Grows the slot array to hold at least this many slots (doubling).
  void Reserve(int capacity);
  // Deletes every entry; lowest and highest back to 0.
  void Clear();

private:
  VORTBDTManager* _manager;
  VORTBDTEntry** _slots;
  int _capacity;
  int _lowest;
  int _highest;
};
