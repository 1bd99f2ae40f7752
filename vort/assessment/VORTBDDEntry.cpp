// VORTBDDEntry: per-index data of the BDD package.
#include "vort/assessment/VORTBDDEntry.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDHashTable.h"

// The hash table is created in the body because its constructor reads the entry's table to find
// the bucket pool; the destructor deletes it, but neither the entry table nor the variable.
VORTBDDEntry::VORTBDDEntry(VORTBDDEntryTable* table)
    : _table(table),
      _variable(nullptr),
      _state(FREE),
      _probability(0.0),
      _failureIntensity(0.0),
      _weight(1.0),
      _hashTable(nullptr) {
  _hashTable = new VORTBDDHashTable(this);
  QUILMemoryManager::TraceNew(this, "VORTBDDEntry");
}

VORTBDDEntry::~VORTBDDEntry() {
  delete _hashTable;
  QUILMemoryManager::TraceDelete(this, "VORTBDDEntry");
}
