// VORTBDTUniqueTable: pages, free list and node allocation of the BDT package.
#include "vort/assessment/VORTBDTUniqueTable.h"

#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDTPage.h"

VORTBDTUniqueTable::VORTBDTUniqueTable(VORTBDTManager* manager)
    : _manager(manager),
      _pageSize(32768),
      _growthBase(16384),
      _largestPageSize(0x100000),
      _pageCapacity(64),
      _lastPage(-1),
      _pages(new VORTBDTPage*[64]()),
      _freeList(nullptr),
      _untouched(nullptr),
      _untouchedEnd(nullptr),
      _emptyLeaf(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTBDTUniqueTable");
  try {
    Reset();
  } catch (...) {
    _ReleasePages();
    delete[] _pages;
    QUILMemoryManager::TraceDelete(this, "VORTBDTUniqueTable");
    throw;
  }
}

VORTBDTUniqueTable::~VORTBDTUniqueTable() {
  _ReleasePages();
  delete[] _pages;
  QUILMemoryManager::TraceDelete(this, "VORTBDTUniqueTable");
}

void VORTBDTUniqueTable::_ReleasePages() {
  for (; _lastPage >= 0; _lastPage--) {
    delete _pages[_lastPage];
    _pages[_lastPage] = nullptr;
  }
  _freeList = nullptr;
  _untouched = nullptr;
  _untouchedEnd = nullptr;
  _emptyLeaf = nullptr;
}

VORTBDTNode* VORTBDTUniqueTable::Reset() {
  _ReleasePages();
  _pageSize = 32768;
  _growthBase = 16384;
  _largestPageSize = 0x100000;
  AddPage();
  _emptyLeaf = _TakeNode();
  _emptyLeaf->SetKind(VORTBDTNode::EMPTY_LEAF);
  return _emptyLeaf;
}

long VORTBDTUniqueTable::CountFreeNodes() const {
  long n = 0;
  for (VORTBDTNode* node = _freeList; node != nullptr; node = node->parent) n++;
  return n + (_untouchedEnd - _untouched);
}

void VORTBDTUniqueTable::AddPage() {
  if (_pageCapacity == _lastPage + 1) {
    VORTBDTPage** pages = new VORTBDTPage*[2 * _pageCapacity]();
    for (int i = 0; i < _pageCapacity; i++) pages[i] = _pages[i];
    delete[] _pages;
    _pages = pages;
    _pageCapacity *= 2;
  }
  // The base doubles until pages reach the largest size: 32768, 65536, ... 1048576 nodes.
  if (_largestPageSize >= 2 * _growthBase) _growthBase *= 2;
  VORTBDTPage* page = new VORTBDTPage(this, _growthBase);
  _pages[++_lastPage] = page;
  // What is left of the previous page's untouched slots joins the free list; the new page's
  // slots are handed out in order as they are first needed, so a page costs no memory
  // traffic (nor, for a fresh zeroed block, any resident memory) before its slots are used.
  while (_untouchedEnd != _untouched) {
    VORTBDTNode* node = --_untouchedEnd;
    node->parent = _freeList;
    _freeList = node;
  }
  _untouched = page->GetNodes();
  _untouchedEnd = _untouched + page->GetNumberOfNodes();
}

VORTBDTNode* VORTBDTUniqueTable::_TakeNode() {
  if (_freeList == nullptr && _untouched == _untouchedEnd) AddPage();
  if (_freeList == nullptr) return _untouched++;
  VORTBDTNode* node = _freeList;
  _freeList = node->parent;
  node->parent = nullptr;
  return node;
}

VORTBDTNode* VORTBDTUniqueTable::MakeNode(int index, VORTBDTNode* thenChild, VORTBDTNode* elseChild) {
  VORTBDTNode* node = _TakeNode();
  node->SetIndex(index);
  node->SetKind(VORTBDTNode::INTERNAL);
  node->thenChild = thenChild;
  node->elseChild = elseChild;
  if (thenChild != _emptyLeaf) thenChild->parent = node;
  if (elseChild != _emptyLeaf) elseChild->parent = node;
  return node;
}

VORTBDTNode* VORTBDTUniqueTable::MakeLeaf(double probability) {
  VORTBDTNode* node = _TakeNode();
  node->SetKind(VORTBDTNode::PRODUCT_LEAF);
  node->SetHeight(1);
  node->probability = static_cast<float>(probability);
  return node;
}

void VORTBDTUniqueTable::FreeNode(VORTBDTNode* node) {
  node->header = 0;
  node->probability = 0.0f;
  node->thenChild = nullptr;
  node->elseChild = nullptr;
  node->parent = _freeList;
  _freeList = node;
}

void VORTBDTUniqueTable::FreeSubtree(VORTBDTNode* node) {
  if (node == nullptr || node == _emptyLeaf) return;
  // The depth follows the number of variables of a product, so the walk keeps its own stack.
  std::vector<VORTBDTNode*> stack;
  stack.push_back(node);
  while (!stack.empty()) {
    VORTBDTNode* n = stack.back();
    stack.pop_back();
    if (n->IsInternal()) {
      if (n->elseChild != _emptyLeaf) stack.push_back(n->elseChild);
      if (n->thenChild != _emptyLeaf) stack.push_back(n->thenChild);
    }
    FreeNode(n);
  }
}
