// VORTBDTEntry: per-index data of the BDT package.
#include "vort/assessment/VORTBDTEntry.h"

#include "quil/src/Basics/QUILMemoryManager.h"

// Starts an entry with no links, state FREE and the neutral factor 1.0 as probability, and reports
// its creation and destruction to the memory tracer.
VORTBDTEntry::VORTBDTEntry(VORTBDTEntryTable* table)
    : _table(table), _variable(nullptr), _systemVariable(nullptr), _state(FREE), _probability(1.0),
      _moduleRoot(nullptr), _failureIntensity(0.0) {
  QUILMemoryManager::TraceNew(this, "VORTBDTEntry");
}

VORTBDTEntry::~VORTBDTEntry() { QUILMemoryManager::TraceDelete(this, "VORTBDTEntry"); }
