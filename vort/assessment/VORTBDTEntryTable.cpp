// VORTBDTEntryTable: BDT entries by index.
#include "vort/assessment/VORTBDTEntryTable.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDTEntry.h"

// Keeps entries in an array indexed directly by BDT index, creating them on first use and growing
// the array by doubling. GetEntry is the creating path and calls Reserve when needed; Clear and
// the destructor delete what it made. The lowest and highest used indexes bound the range that
// Clear visits.
VORTBDTEntryTable::VORTBDTEntryTable(VORTBDTManager* manager)
    : _manager(manager), _slots(new VORTBDTEntry*[8192]()), _capacity(8192), _lowest(0), _highest(0) {
  QUILMemoryManager::TraceNew(this, "VORTBDTEntryTable");
}

VORTBDTEntryTable::~VORTBDTEntryTable() {
  Clear();
  delete[] _slots;
  QUILMemoryManager::TraceDelete(this, "VORTBDTEntryTable");
}

void VORTBDTEntryTable::Reserve(int capacity) {
  if (capacity <= _capacity) return;
  int n = _capacity;
  while (n < capacity) n = n < (1 << 24) ? n * 2 : (1 << 24);
  VORTBDTEntry** slots = new VORTBDTEntry*[n]();
  // Only the pointers move, so entries handed out earlier stay valid after growth.
  for (int i = 0; i < _capacity; i++) slots[i] = _slots[i];
  delete[] _slots;
  _slots = slots;
  _capacity = n;
}

VORTBDTEntry* VORTBDTEntryTable::GetEntry(int index) {
  // The index lives in 24 bits of a node.
  if (index < 1 || index > 0xffffff) return nullptr;
  if (index >= _capacity) Reserve(index + 1);
  if (_slots[index] == nullptr) {
    _slots[index] = new VORTBDTEntry(this);
    if (_lowest == 0 || index < _lowest) _lowest = index;
    if (index > _highest) _highest = index;
  }
  return _slots[index];
}

void VORTBDTEntryTable::Clear() {
  // On an empty table both bounds are 0, so only the null slot 0 is visited.
  for (int i = _lowest; i <= _highest && i < _capacity; i++) {
    delete _slots[i];
    _slots[i] = nullptr;
  }
  _lowest = 0;
  _highest = 0;
}
