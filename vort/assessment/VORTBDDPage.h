// VORTBDDPage: one block of node slots of the BDD package's node store.
#pragma once

#include "vort/assessment/VORTBDDNode.h"

class VORTBDDUniqueTable;

// The slots are cleared at creation. Counted as "VORTBDDPage".
class VORTBDDPage {
public:
  // firstNumber: the listing number of the first slot (pages are numbered on from the previous
  // ones, after the two terminals). The slots are lent by the unique table, which frees them.
  VORTBDDPage(VORTBDDUniqueTable* table, int numberOfNodes, int firstNumber, VORTBDDNode* slots);
  ~VORTBDDPage();
  VORTBDDPage(const VORTBDDPage&) = delete;
  VORTBDDPage& operator=(const VORTBDDPage&) = delete;

  VORTBDDUniqueTable* GetUniqueTable() const { return _table; }
  int GetNumberOfNodes() const { return _numberOfNodes; }
  VORTBDDNode* GetNodes() const { return _nodes; }
  int GetFirstNumber() const { return _firstNumber; }
  VORTBDDPage* GetNextPage() const { return _nextPage; }
  void SetNextPage(VORTBDDPage* page) { _nextPage = page; }
  bool Holds(const VORTBDDNode* node) const { return node >= _nodes && node < _nodes + _numberOfNodes; }

  // Slots whose variable index is not 0.
  int CountActiveNodes();

private:
  VORTBDDUniqueTable* _table;
  int _numberOfNodes;
  VORTBDDNode* _nodes;
  int _firstNumber;
  VORTBDDPage* _nextPage;
};
