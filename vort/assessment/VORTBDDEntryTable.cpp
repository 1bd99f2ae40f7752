// VORTBDDEntryTable: entries by variable index.
#include "vort/assessment/VORTBDDEntryTable.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDBucketPool.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDHashTable.h"
#include "vort/assessment/VORTBDDNode.h"

// Creates entries on first use and finds them by plain indexing. GetEntry falls through to
// _CreateEntry, while FindNode and InsertNode only look, so a node can be registered only under an
// index that already has an entry. The lowest and highest index bound the walks of Clear and
// SetHashTableMaximumSize. The hash tables of the entries share the bucket pool, so it must
// outlive them.
VORTBDDEntryTable::VORTBDDEntryTable(VORTBDDManager* manager)
    : _manager(manager), _slots(new VORTBDDEntry*[8192]()), _capacity(8192), _lowest(0), _highest(0),
      _bucketPool(nullptr) {
  try {
    _bucketPool = new VORTBDDBucketPool();
  } catch (...) {
    delete[] _slots;
    throw;
  }
  QUILMemoryManager::TraceNew(this, "VORTBDDEntryTable");
}

VORTBDDEntryTable::~VORTBDDEntryTable() {
  Clear();
  delete _bucketPool;
  delete[] _slots;
  QUILMemoryManager::TraceDelete(this, "VORTBDDEntryTable");
}

VORTBDDEntry* VORTBDDEntryTable::_CreateEntry(int index) {
  if (index < 1 || index >= static_cast<int>(VORT_BDD_ONE_INDEX)) return nullptr;
  if (index >= _capacity) {
    // Index 20000 takes the capacity from 8192 through 16384 to 32768.
    int capacity = _capacity;
    while (capacity <= index) capacity = capacity < (1 << 29) ? capacity * 2 : static_cast<int>(VORT_BDD_ONE_INDEX);
    // The old array stays in place until the new one is filled, so a failed allocation leaves the
    // table as it was.
    VORTBDDEntry** slots = new VORTBDDEntry*[capacity]();
    for (int i = 0; i < _capacity; i++) slots[i] = _slots[i];
    delete[] _slots;
    _slots = slots;
    _capacity = capacity;
  }
  if (_slots[index] == nullptr) {
    _slots[index] = new VORTBDDEntry(this);
    // Creating index 500 and then 20 gives the range 20 to 500.
    if (_lowest == 0 || index < _lowest) _lowest = index;
    if (index > _highest) _highest = index;
  }
  return _slots[index];
}

VORTBDDNode* VORTBDDEntryTable::FindNode(int index, VORTBDDNode* thenChild, VORTBDDNode* elseChild) {
  VORTBDDEntry* entry = LookForEntry(index);
  return entry != nullptr ? entry->GetHashTable()->FindNode(thenChild, elseChild) : nullptr;
}

void VORTBDDEntryTable::InsertNode(int index, VORTBDDNode* node) {
  VORTBDDEntry* entry = LookForEntry(index);
  if (entry != nullptr) entry->GetHashTable()->InsertNode(node);
}

void VORTBDDEntryTable::Clear() {
  for (int i = _lowest; i <= _highest && i < _capacity; i++) {
    delete _slots[i];
    _slots[i] = nullptr;
  }
  // Deleted entries give their slot arrays back to the pool, so its blocks are released only after
  // the loop.
  _bucketPool->Release();
  _lowest = 0;
  _highest = 0;
}

void VORTBDDEntryTable::SetHashTableMaximumSize(int size) {
  VORTBDDHashTable::SetDefaultMaximumSize(size);
  for (int i = _lowest; i <= _highest && i < _capacity && i > 0; i++)
    if (_slots[i] != nullptr) _slots[i]->GetHashTable()->SetMaximumSize(size);
}
