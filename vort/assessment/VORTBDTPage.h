// VORTBDTPage: one block of node slots of the BDT package's node store.
#pragma once

#include "vort/assessment/VORTBDTNode.h"

class VORTBDTUniqueTable;

// The slots are cleared at creation. Counted as "VORTBDTPage".
class VORTBDTPage {
public:
  VORTBDTPage(VORTBDTUniqueTable* table, int numberOfNodes);
  ~VORTBDTPage();
  VORTBDTPage(const VORTBDTPage&) = delete;
  VORTBDTPage& operator=(const VORTBDTPage&) = delete;

  VORTBDTUniqueTable* GetUniqueTable() const { return _table; }
  int GetNumberOfNodes() const { return _numberOfNodes; }
  VORTBDTNode* GetNodes() const { return _nodes; }

private:
  VORTBDTUniqueTable* _table;
  int _numberOfNodes;
  VORTBDTNode* _nodes;
};
