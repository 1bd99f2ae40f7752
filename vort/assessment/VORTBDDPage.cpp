// VORTBDDPage: blocks of node slots.
#include "vort/assessment/VORTBDDPage.h"

#include <cstring>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDNode.h"

VORTBDDPage::VORTBDDPage(VORTBDDUniqueTable* table, int numberOfNodes, int firstNumber, VORTBDDNode* slots)
    : _table(table), _numberOfNodes(numberOfNodes), _nodes(slots), _firstNumber(firstNumber), _nextPage(nullptr) {
  std::memset(static_cast<void*>(_nodes), 0, sizeof(VORTBDDNode) * static_cast<size_t>(numberOfNodes));
  QUILMemoryManager::TraceNew(this, "VORTBDDPage");
}

VORTBDDPage::~VORTBDDPage() { QUILMemoryManager::TraceDelete(this, "VORTBDDPage"); }

int VORTBDDPage::CountActiveNodes() {
  int n = 0;
  for (int i = 0; i < _numberOfNodes; i++)
    if (_nodes[i].GetIndex() != 0) n++;
  return n;
}
