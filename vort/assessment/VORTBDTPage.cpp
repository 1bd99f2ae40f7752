// VORTBDTPage: blocks of BDT node slots.
#include "vort/assessment/VORTBDTPage.h"

#include "quil/src/Basics/QUILMemoryManager.h"

// The memory manager's cells are zero-filled (a large one straight from the system's zero pages),
// so the slots are cleared without a pass that would touch every page of the block.
VORTBDTPage::VORTBDTPage(VORTBDTUniqueTable* table, int numberOfNodes)
    : _table(table), _numberOfNodes(numberOfNodes), _nodes(new VORTBDTNode[numberOfNodes]) {
  QUILMemoryManager::TraceNew(this, "VORTBDTPage");
}

VORTBDTPage::~VORTBDTPage() {
  delete[] _nodes;
  QUILMemoryManager::TraceDelete(this, "VORTBDTPage");
}
