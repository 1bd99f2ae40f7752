// VORTBDDPage: blocks of node slots.
#include "vort/assessment/VORTBDDPage.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDNode.h"

// The memory manager's cells are zero-filled (a large one straight from the system's zero pages),
// so the slots are cleared without a pass that would touch every page of the block.
VORTBDDPage::VORTBDDPage(VORTBDDUniqueTable* table, int numberOfNodes, int firstNumber)
    : _table(table), _numberOfNodes(numberOfNodes), _nodes(new VORTBDDNode[numberOfNodes]),
      _firstNumber(firstNumber), _nextPage(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTBDDPage");
}

VORTBDDPage::~VORTBDDPage() {
  delete[] _nodes;
  QUILMemoryManager::TraceDelete(this, "VORTBDDPage");
}

int VORTBDDPage::CountActiveNodes() {
  int n = 0;
  for (int i = 0; i < _numberOfNodes; i++)
    if (_nodes[i].GetIndex() != 0) n++;
  return n;
}
