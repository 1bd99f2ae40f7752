// VORTBDTPage: blocks of BDT node slots.
#include "vort/assessment/VORTBDTPage.h"

#include "quil/src/Basics/QUILMemoryManager.h"

VORTBDTPage::VORTBDTPage(VORTBDTUniqueTable* table, int numberOfNodes)
    : _table(table), _numberOfNodes(numberOfNodes), _nodes(new VORTBDTNode[numberOfNodes]()) {
  QUILMemoryManager::TraceNew(this, "VORTBDTPage");
}

VORTBDTPage::~VORTBDTPage() {
  delete[] _nodes;
  QUILMemoryManager::TraceDelete(this, "VORTBDTPage");
}
