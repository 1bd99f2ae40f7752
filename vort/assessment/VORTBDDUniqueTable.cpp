// VORTBDDUniqueTable: pages, free list, allocation and garbage collection of BDD nodes.
#include "vort/assessment/VORTBDDUniqueTable.h"

#include <cstdio>
#include <vector>

#include "quil/extensions/QUILException.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDCache.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHashTable.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDDMemory.h"
#include "vort/assessment/VORTBDDPage.h"

// Hands out BDD node slots from pages and takes them back when their reference count falls to 0.
// AllocateNode serves the free list first, then the untouched run of the newest page; only when
// both are empty does it add a page or, once the table size is reached, run CollectGarbage.
// FreeNode links slots back on the free list, from which later allocations take them. Pages stay
// until Clear, which also runs on destruction. The two terminals are members outside the pages,
// and FreeNode passes over them as children.
VORTBDDUniqueTable::VORTBDDUniqueTable(VORTBDDManager* manager)
    : _manager(manager),
      _pageSize(0x8000),
      _tableSize(0x1000000),
      _nodeCount(0),
      _pageCount(0),
      _pages(nullptr),
      _freeList(nullptr),
      _untouched(nullptr),
      _untouchedEnd(nullptr),
      _zero(),
      _one() {
  _zero.SetIndex(VORT_BDD_ZERO_INDEX);
  _zero.SetReferenceCount(VORT_BDD_SATURATED_COUNT);
  _one.SetIndex(VORT_BDD_ONE_INDEX);
  _one.SetReferenceCount(VORT_BDD_SATURATED_COUNT);
  QUILMemoryManager::TraceNew(this, "VORTBDDUniqueTable");
}

VORTBDDUniqueTable::~VORTBDDUniqueTable() {
  Clear();
  QUILMemoryManager::TraceDelete(this, "VORTBDDUniqueTable");
}

void VORTBDDUniqueTable::Clear() {
  while (_pages != nullptr) {
    VORTBDDPage* next = _pages->GetNextPage();
    delete _pages;
    _pages = next;
  }
  // The arena goes after the pages whose slots it holds. Node pointers from before this call
  // dangle afterwards, except those to the terminals.
  _slots.Release();
  _freeList = nullptr;
  _untouched = nullptr;
  _untouchedEnd = nullptr;
  _nodeCount = 0;
  _pageCount = 0;
}

void VORTBDDUniqueTable::_AddPage() {
  size_t bytes = sizeof(VORTBDDNode) * static_cast<size_t>(_pageSize);
  VORTBDDNode* slots = static_cast<VORTBDDNode*>(_slots.Take(bytes));
  VORTBDDPage* page;
  try {
    // The first number is read before _nodeCount grows: with pages of 32768 the first page starts
    // at 2, behind the terminals 0 and 1, and the second at 32770.
    page = new VORTBDDPage(this, _pageSize, 2 + _nodeCount, slots);
  } catch (...) {
    // The slots go back to the block for the next page.
    _slots.GiveBackLast(slots, bytes);
    throw;
  }
  page->SetNextPage(_pages);
  _pages = page;
  _nodeCount += _pageSize;
  _pageCount++;
  _manager->GetCache()->Grow(_nodeCount, _tableSize);
  // Taken from the first slot on as they are needed, rather than linked up front: a page then
  // costs no memory traffic (nor, for a fresh zeroed block, resident memory) before its slots
  // are used. A page is added only when no slot is free, so nothing is left of the last one.
  _untouched = page->GetNodes();
  _untouchedEnd = _untouched + _pageSize;
}

VORTBDDNode* VORTBDDUniqueTable::AllocateNode(int index, VORTBDDNode* thenChild, VORTBDDNode* elseChild) {
  if (_freeList == nullptr && _untouched == _untouchedEnd) {
    // The sum is formed in long long so that a large page size cannot overflow int. With the
    // default sizes 512 pages fit (16777216 / 32768); after that a full store is collected
    // instead.
    if (static_cast<long long>(_pageSize) + _nodeCount <= _tableSize)
      _AddPage();
    else
      CollectGarbage();
    if (_freeList == nullptr && _untouched == _untouchedEnd) QUILException::Raise(QUILException::MEMORY_OVERFLOW);
  }
  VORTBDDNode* node;
  if (_freeList != nullptr) {
    node = _freeList;
    _freeList = node->next;
  } else {
    node = _untouched++;
  }
  node->header = 0;
  node->SetIndex(index);
  node->SetReferenceCount(1);
  node->scratch = 0;
  node->thenChild = thenChild;
  node->elseChild = elseChild;
  node->next = nullptr;
  thenChild->AddReference();
  elseChild->AddReference();
#if VORT_BDD_STATISTICS
  _manager->GetStatistics().allocatedNodes++;
#endif
  return node;
}

void VORTBDDUniqueTable::FreeNode(VORTBDDNode* node) {
  // Then-children that fall to 0 wait on the stack; the else-child is followed in the loop.
  std::vector<VORTBDDNode*> pending{node};
  VORTBDDEntryTable* entries = _manager->GetEntryTable();
  while (!pending.empty()) {
    VORTBDDNode* n = pending.back();
    pending.pop_back();
    while (n != nullptr) {
      // The node must leave its hash table first: the index that finds the table is wiped below,
      // and next is reused as the free list link.
      VORTBDDEntry* entry = entries->LookForEntry(n->GetIndex());
      if (entry != nullptr) entry->GetHashTable()->RemoveNode(n);
      VORTBDDNode* thenChild = n->thenChild;
      VORTBDDNode* elseChild = n->elseChild;
      n->header = 0;
      n->scratch = 0;
      n->thenChild = nullptr;
      n->elseChild = nullptr;
      n->next = _freeList;
      _freeList = n;
      n = nullptr;
      // A count already at 0 is not released again; during a collection the sweep frees such a
      // child itself. If both children are one node with count 2, this release gives 1 and the
      // next one 0, so it is freed once.
      if (thenChild != nullptr && !IsTerminal(thenChild) && thenChild->GetReferenceCount() != 0 &&
          thenChild->ReleaseReference() == 0)
        pending.push_back(thenChild);
      if (elseChild != nullptr && !IsTerminal(elseChild) && elseChild->GetReferenceCount() != 0 &&
          elseChild->ReleaseReference() == 0)
        n = elseChild;
    }
  }
}

int VORTBDDUniqueTable::CollectGarbage() {
  std::fputs("Launch garbage collection\n", stdout);
  std::fflush(stdout);
  int before = 0;
  for (VORTBDDNode* n = _freeList; n != nullptr; n = n->next) before++;
  for (VORTBDDPage* page = _pages; page != nullptr; page = page->GetNextPage()) {
    VORTBDDNode* nodes = page->GetNodes();
    // Free and untouched slots have index 0 and are skipped, so a node freed earlier in this sweep
    // through a parent is not freed twice.
    for (int i = 0; i < page->GetNumberOfNodes(); i++)
      if (nodes[i].GetIndex() != 0 && nodes[i].GetReferenceCount() == 0) FreeNode(&nodes[i]);
  }
  // Cached results may still name freed nodes, whose slots the next allocations reuse.
  _manager->GetCache()->Clear();
  int after = 0;
  for (VORTBDDNode* n = _freeList; n != nullptr; n = n->next) after++;
#if VORT_BDD_STATISTICS
  _manager->GetStatistics().collections++;
#endif
  std::fputs("Garbage collection done\n", stdout);
  std::fflush(stdout);
  return after - before;
}

int VORTBDDUniqueTable::GetNodeNumber(const VORTBDDNode* node) const {
  if (node == &_zero) return 0;
  if (node == &_one) return 1;
  for (VORTBDDPage* page = _pages; page != nullptr; page = page->GetNextPage())
    if (page->Holds(node)) return page->GetFirstNumber() + static_cast<int>(node - page->GetNodes());
  return -1;
}
