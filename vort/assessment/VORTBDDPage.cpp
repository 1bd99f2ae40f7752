// VORTBDDPage: blocks of node slots.
#include "vort/assessment/VORTBDDPage.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDNode.h"

VORTBDDPage::VORTBDDPage(VORTBDDUniqueTable* table, int numberOfNodes, int firstNumber)
    : _table(table), _numberOfNodes(numberOfNodes), _nodes(new VORTBDDNode[numberOfNodes]()),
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
