// VORTBDTUniqueTable: the node store of the BDT package: pages of growing size, the free list and
// the shared empty leaf. BDT nodes are never shared, so there is no hashing and no collection:
// a node is freed only by FreeSubtree, RemoveLeaf or a reset.
#pragma once

#include "vort/assessment/VORTBDTNode.h"

class VORTBDTManager;
class VORTBDTPage;

// Invariant: every slot of every page is either on the free list (kind 0), among the untouched
// slots at the end of the last page (kind 0, no links) or in use; the empty
// leaf is a slot of the first page and never has a parent. Counted as "VORTBDTUniqueTable".
class VORTBDTUniqueTable {
public:
  // Nominal page size 32768, growth base 16384, largest page 1048576, one page, a new empty leaf.
  explicit VORTBDTUniqueTable(VORTBDTManager* manager);
  // Releases every page.
  ~VORTBDTUniqueTable();
  VORTBDTUniqueTable(const VORTBDTUniqueTable&) = delete;
  VORTBDTUniqueTable& operator=(const VORTBDTUniqueTable&) = delete;

  VORTBDTManager* GetManager() const { return _manager; }
  int GetPageSize() const { return _pageSize; }
  int GetGrowthBase() const { return _growthBase; }
  int GetLargestPageSize() const { return _largestPageSize; }
  int GetPageCapacity() const { return _pageCapacity; }
  int GetLastPage() const { return _lastPage; }
  VORTBDTPage* GetPage(int i) const { return _pages[i]; }
  VORTBDTNode* GetEmptyLeaf() const { return _emptyLeaf; }
  // Free slots: those along the free list and the untouched ones (for tests).
  long CountFreeNodes() const;

  // Adds a page of twice the growth base (capped by the largest page size); its slots are taken
  // in order, the first slot first, once the free list is empty.
  void AddPage();
  // An internal node testing index, parent of both children unless a child is the empty leaf.
  VORTBDTNode* MakeNode(int index, VORTBDTNode* thenChild, VORTBDTNode* elseChild);
  // A product leaf: height 1, the probability in single precision, no links.
  VORTBDTNode* MakeLeaf(double probability);
  // Frees the node and everything below it (explicit stack); nothing for the empty leaf.
  void FreeSubtree(VORTBDTNode* node);
  // Clears one node and puts it on the free list.
  void FreeNode(VORTBDTNode* node);
  // Releases every page and restores the creation state with a new empty leaf, which is returned.
  VORTBDTNode* Reset();

private:
  VORTBDTNode* _TakeNode();
  void _ReleasePages();

  VORTBDTManager* _manager;
  int _pageSize;
  int _growthBase;
  int _largestPageSize;
  int _pageCapacity;
  int _lastPage;
  VORTBDTPage** _pages;
  VORTBDTNode* _freeList;
  // The slots of the last page not yet handed out: [_untouched, _untouchedEnd).
  VORTBDTNode* _untouched;
  VORTBDTNode* _untouchedEnd;
  VORTBDTNode* _emptyLeaf;
};
