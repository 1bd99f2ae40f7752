// VORTBDDUniqueTable: the node store of the BDD package: pages of slots, the free list, the two
// terminals, node allocation and garbage collection.
#pragma once

#include <cstddef>
#include <vector>

#include "vort/assessment/VORTBDDMemory.h"
#include "vort/assessment/VORTBDDNode.h"

class VORTBDDManager;
class VORTBDDPage;

// Invariant: every slot is either free (index 0: on the free list or among the untouched slots
// at the end of the newest page) or holds a node registered in the
// unique table of its index (or, for an index without entry, unregistered); a node with a
// count above 0 is reachable only through referenced nodes or its owners. Counted as
// "VORTBDDUniqueTable".
class VORTBDDUniqueTable {
public:
  // Page size 32768, table size 16777216, no page yet, both terminals with count 255.
  explicit VORTBDDUniqueTable(VORTBDDManager* manager);
  // Deletes every page.
  ~VORTBDDUniqueTable();
  VORTBDDUniqueTable(const VORTBDDUniqueTable&) = delete;
  VORTBDDUniqueTable& operator=(const VORTBDDUniqueTable&) = delete;

  VORTBDDManager* GetManager() const { return _manager; }
  int GetPageSize() const { return _pageSize; }
  // For later allocations (at least 1).
  void SetPageSize(int size) { _pageSize = size < 1 ? 1 : size; }
  int GetTableSize() const { return _tableSize; }
  void SetTableSize(int size) { _tableSize = size; }
  int GetNodeCount() const { return _nodeCount; }
  int GetPageCount() const { return _pageCount; }
  // Most recent first.
  VORTBDDPage* GetFirstPage() const { return _pages; }
  VORTBDDNode* GetZero() { return &_zero; }
  VORTBDDNode* GetOne() { return &_one; }
  bool IsTerminal(const VORTBDDNode* node) const { return node == &_zero || node == &_one; }
  // The first free slot (the others follow through their links); the untouched slots of the
  // newest page come after them and are not linked.
  VORTBDDNode* GetFreeList() const { return _freeList; }
  int CountUntouchedNodes() const { return static_cast<int>(_untouchedEnd - _untouched); }

  // A fresh slot: index, count 1, mark 0, the children (one reference taken on each), no link.
  // Adds a page while the table size allows, else collects garbage; raises QUILException
  // (memory overflow) when no slot can be had.
  VORTBDDNode* AllocateNode(int index, VORTBDDNode* thenChild, VORTBDDNode* elseChild);
  // Frees every node of count 0 (and the children that fall to 0 with them), then empties the
  // cache; prints the two collection lines on standard output. Returns the slots freed.
  int CollectGarbage();
  // Unregisters and frees a node and, through an explicit stack, every child whose count falls
  // to 0.
  void FreeNode(VORTBDDNode* node);
  // Listing number: 0 and 1 for the terminals, then from 2 in page creation and slot order;
  // -1 for an address outside the store.
  int GetNodeNumber(const VORTBDDNode* node) const;
  // Releases every page; empty free list, node and page counts 0.
  void Clear();

private:
  void _AddPage();

  VORTBDDManager* _manager;
  int _pageSize;
  int _tableSize;
  int _nodeCount;
  int _pageCount;
  VORTBDDPage* _pages;
  VORTBDDNode* _freeList;
  // The slots of the newest page not yet handed out, [_untouched, _untouchedEnd): taken in order
  // once the free list is empty, exactly as if they ended it.
  VORTBDDNode* _untouched;
  VORTBDDNode* _untouchedEnd;
  VORTBDDNode _zero;
  VORTBDDNode _one;
  // The pages' slots come from large blocks, so that they lie on huge pages (VORTBDDMemory).
  VORTBDDArena _slots;
};
