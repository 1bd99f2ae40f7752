// VORTBDDPage: blocks of node slots.
#include "vort/assessment/VORTBDDPage.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDNode.h"

// The slots come from a fresh block of the memory manager, whose cells are zero-filled (a large one
// straight from the system's zero pages): they are clear without a pass that would touch every page.
VORTBDDPage::VORTBDDPage(VORTBDDUniqueTable* table, int numberOfNodes, int firstNumber, VORTBDDNode* slots)
    : _table(table), _numberOfNodes(numberOfNodes), _nodes(slots), _firstNumber(firstNumber), _nextPage(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTBDDPage");
}

VORTBDDPage::~VORTBDDPage() { QUILMemoryManager::TraceDelete(this, "VORTBDDPage"); }

int VORTBDDPage::CountActiveNodes() {
  int n = 0;
  for (int i = 0; i < _numberOfNodes; i++)
    if (_nodes[i].GetIndex() != 0) n++;
  return n;
}
