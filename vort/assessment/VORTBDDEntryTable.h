// VORTBDDEntryTable: the entries of the BDD package indexed by variable index, with the range of
// indexes in use; the slot array grows on demand.
#pragma once

class VORTBDDBucketPool;
class VORTBDDEntry;
class VORTBDDManager;
struct VORTBDDNode;

// Slots start at 8192 and double whenever an index beyond them is used, so no index is ever
// written past the array. Lowest and highest are 0 while the table is empty. Counted as
// "VORTBDDEntryTable".
class VORTBDDEntryTable {
public:
  explicit VORTBDDEntryTable(VORTBDDManager* manager);
  // Deletes every entry and the slot array.
  ~VORTBDDEntryTable();
  VORTBDDEntryTable(const VORTBDDEntryTable&) = delete;
  VORTBDDEntryTable& operator=(const VORTBDDEntryTable&) = delete;

  VORTBDDManager* GetManager() const { return _manager; }
  int GetCapacity() const { return _capacity; }
  int GetLowestIndex() const { return _lowest; }
  int GetHighestIndex() const { return _highest; }
  // Where the entries' hash tables take their large bucket arrays.
  VORTBDDBucketPool* GetBucketPool() const { return _bucketPool; }

  // The entry of the index, created when absent; null for an index outside 1 to 0xfffffd.
  VORTBDDEntry* GetEntry(int index) {
    VORTBDDEntry* entry = LookForEntry(index);
    return entry != nullptr ? entry : _CreateEntry(index);
  }
  // The entry of the index, or null; never creates one.
  VORTBDDEntry* LookForEntry(int index) const {
    return index >= 1 && index < _capacity ? _slots[index] : nullptr;
  }
  // The registered node (index, then, else), or null (also when the index has no entry).
  VORTBDDNode* FindNode(int index, VORTBDDNode* thenChild, VORTBDDNode* elseChild);
  // Registers a node in the unique table of its index; nothing when the index has no entry.
  void InsertNode(int index, VORTBDDNode* node);
  // Deletes every entry and frees the bucket pool's blocks; lowest and highest back to 0.
  void Clear();
  // Gives every existing table, and those created later, the maximum size.
  void SetHashTableMaximumSize(int size);

private:
  // GetEntry of an index without entry.
  VORTBDDEntry* _CreateEntry(int index);

  VORTBDDManager* _manager;
  VORTBDDEntry** _slots;
  int _capacity;
  int _lowest;
  int _highest;
  VORTBDDBucketPool* _bucketPool;
};
