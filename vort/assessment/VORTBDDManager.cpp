// VORTBDDManager: node construction, traversal marks, weights and the lifecycle of the package.
#include "vort/assessment/VORTBDDManager.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDCache.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHashTable.h"
#include "vort/assessment/VORTBDDMemory.h"
#include "vort/assessment/VORTBDDPage.h"
#include "vort/assessment/VORTBDDUniqueTable.h"

// Builds and looks after the shared nodes of the package. MakeNode and MakeZNode reduce a triple,
// look it up in the hash table of its index, and allocate from the unique table only when it is
// new, so equal functions share one node. Callers get null on a bad index or a full store, and
// null children pass that failure upwards. SetMarks and SetValues walk diagrams with an explicit
// stack, Reset empties everything for the next use, and CheckTables compares the hash tables with
// the pages.
VORTBDDManager::VORTBDDManager()
    : _uniqueTable(nullptr), _entryTable(nullptr), _overflow(0), _cache(nullptr), _walkArray(nullptr), _walkSize(0) {
#if VORT_BDD_STATISTICS
  _statistics = Statistics();
#endif
  try {
    _uniqueTable = new VORTBDDUniqueTable(this);
    _entryTable = new VORTBDDEntryTable(this);
    _cache = new VORTBDDCache(0x20000);
  } catch (...) {
    // Both pointers start as null, so whichever was not reached is deleted harmlessly; the cache
    // comes last and needs no cleanup.
    delete _entryTable;
    delete _uniqueTable;
    throw;
  }
  QUILMemoryManager::TraceNew(this, "VORTBDDManager");
}

VORTBDDManager::~VORTBDDManager() {
  VORTBDDMemory::Free(_walkArray);
  delete _cache;
  delete _entryTable;
  delete _uniqueTable;
  QUILMemoryManager::TraceDelete(this, "VORTBDDManager");
}

VORTBDDNode* VORTBDDManager::GetZero() { return _uniqueTable->GetZero(); }

VORTBDDNode* VORTBDDManager::GetOne() { return _uniqueTable->GetOne(); }

bool VORTBDDManager::IsTerminal(const VORTBDDNode* node) const { return _uniqueTable->IsTerminal(node); }

int VORTBDDManager::GetNodeNumber(const VORTBDDNode* node) const { return _uniqueTable->GetNodeNumber(node); }

VORTBDDNode* VORTBDDManager::MakeNode(int index, VORTBDDNode* thenChild, VORTBDDNode* elseChild) {
  if (thenChild == nullptr || elseChild == nullptr) return nullptr;
  // A test with equal outcomes decides nothing, so the child itself is the result, with a
  // reference for the caller just as for a node found in the table.
  if (thenChild == elseChild) {
    Reference(thenChild);
    return thenChild;
  }
  VORTBDDEntry* entry = _entryTable->GetEntry(index);
  if (entry == nullptr) return nullptr;
  VORTBDDHashTable* table = entry->GetHashTable();
  unsigned long long hash = VORTBDDHashTable::Hash(thenChild, elseChild);
  VORTBDDNode* node = table->FindNode(thenChild, elseChild, hash);
  if (node != nullptr) {
    Reference(node);
    return node;
  }
  // This may rehash the table, yet the hash stays valid for InsertNode because it is the full
  // value, not a slot number.
  table->MakeRoom();
  node = _uniqueTable->AllocateNode(index, thenChild, elseChild);
  if (node == nullptr) {
    _overflow = 1;
    return nullptr;
  }
  table->InsertNode(node, hash);
  return node;
}

// Zero-suppressed rule: a node is dropped when its then-child is zero, not when its children are
// equal. With children A and A, MakeNode returns A, while this returns a real node unless A is
// zero. Both methods use the same hash tables, so the same triple gives the same node.
VORTBDDNode* VORTBDDManager::MakeZNode(int index, VORTBDDNode* thenChild, VORTBDDNode* elseChild) {
  if (thenChild == nullptr || elseChild == nullptr) return nullptr;
  if (thenChild == GetZero()) {
    Reference(elseChild);
    return elseChild;
  }
  VORTBDDEntry* entry = _entryTable->GetEntry(index);
  if (entry == nullptr) return nullptr;
  VORTBDDHashTable* table = entry->GetHashTable();
  unsigned long long hash = VORTBDDHashTable::Hash(thenChild, elseChild);
  VORTBDDNode* node = table->FindNode(thenChild, elseChild, hash);
  if (node != nullptr) {
    Reference(node);
    return node;
  }
  table->MakeRoom();
  node = _uniqueTable->AllocateNode(index, thenChild, elseChild);
  if (node == nullptr) {
    _overflow = 1;
    return nullptr;
  }
  table->InsertNode(node, hash);
  return node;
}

// A node that already has the mark ends the descent, so shared parts are walked once. This relies
// on everything below such a node having the mark too; otherwise those nodes are missed.
void VORTBDDManager::SetMarks(VORTBDDNode* node, int mark) {
  // Then-children wait on the stack; the else-child is followed in the loop.
  std::vector<VORTBDDNode*> pending;
  if (node != nullptr) pending.push_back(node);
  while (!pending.empty()) {
    VORTBDDNode* n = pending.back();
    pending.pop_back();
    while (n != nullptr && n->GetMark() != mark) {
      n->SetMark(mark);
      if (IsTerminal(n)) break;
      pending.push_back(n->thenChild);
      n = n->elseChild;
    }
  }
}

// Stops at nodes already holding exactly this value, as SetMarks does with marks. NaN would never
// compare equal, so shared nodes would be walked again on each path.
void VORTBDDManager::SetValues(VORTBDDNode* node, float value) {
  std::vector<VORTBDDNode*> pending;
  if (node != nullptr) pending.push_back(node);
  while (!pending.empty()) {
    VORTBDDNode* n = pending.back();
    pending.pop_back();
    while (n != nullptr && n->GetValue() != value) {
      n->SetValue(value);
      if (IsTerminal(n)) break;
      pending.push_back(n->thenChild);
      n = n->elseChild;
    }
  }
}

void VORTBDDManager::SetWeights(double scale) {
  int highest = _entryTable->GetHighestIndex();
  for (int i = _entryTable->GetLowestIndex(); i <= highest && i > 0; i++) {
    VORTBDDEntry* entry = _entryTable->LookForEntry(i);
    // The weight is the logarithm of 1/p to the base scale: with scale 10, p = 0.001 gives 3 and p
    // = 0.01 gives 2, so the weights of a product add up to 5. The scale must be positive and not
    // 1.
    if (entry != nullptr) entry->SetWeight(-std::log(entry->GetProbability()) / std::log(scale));
  }
}

// The array is reused and not cleared: asking for 100 and then 50 returns the same memory with its
// old contents. A larger request frees it without copying, so earlier pointers become invalid.
VORTBDDNode** VORTBDDManager::GetWalkArray(size_t n) {
  if (n > _walkSize || _walkArray == nullptr) {
    size_t size = n > 0 ? n : 1;
    VORTBDDNode** array = static_cast<VORTBDDNode**>(VORTBDDMemory::Allocate(sizeof(VORTBDDNode*) * size));
    VORTBDDMemory::Free(_walkArray);
    _walkArray = array;
    _walkSize = size;
  }
  return _walkArray;
}

// Entries are deleted with their variables, states and probabilities, which must be set again
// afterwards. The hash table maximum survives, being a static default.
void VORTBDDManager::Reset() {
  VORTBDDMemory::Free(_walkArray);
  _walkArray = nullptr;
  _walkSize = 0;
  // A cache grown with the store goes back to its set size.
  if (_cache->GetCapacity() != _cache->GetMinimumCapacity())
    _cache->Resize(_cache->GetMinimumCapacity());
  else
    _cache->Clear();
  _entryTable->Clear();
  _uniqueTable->Clear();
  _overflow = 0;
}

void VORTBDDManager::SetPageSize(int size) { _uniqueTable->SetPageSize(size); }

void VORTBDDManager::SetTableSize(int size) { _uniqueTable->SetTableSize(size); }

void VORTBDDManager::SetCacheSize(int size) { _cache->Resize(size); }

void VORTBDDManager::SetHashTableMaximumSize(int size) { _entryTable->SetHashTableMaximumSize(size); }

double VORTBDDManager::_GetWeight(int index) const {
  VORTBDDEntry* entry = _entryTable->LookForEntry(index);
  return entry != nullptr ? entry->GetWeight() : 0.0;
}

// Returns 0 when all the checks hold; one bad node can add several violations.
int VORTBDDManager::CheckTables() {
  int violations = 0;
  long registered = 0;
  std::set<const VORTBDDNode*> seen;
  int highest = _entryTable->GetHighestIndex();
  for (int i = _entryTable->GetLowestIndex(); i <= highest && i > 0; i++) {
    VORTBDDEntry* entry = _entryTable->LookForEntry(i);
    if (entry == nullptr) continue;
    VORTBDDHashTable* table = entry->GetHashTable();
    std::set<std::pair<const VORTBDDNode*, const VORTBDDNode*>> pairs;
    int count = 0;
    for (int k = 0; k < table->GetSlotCount(); k++) {
      VORTBDDNode* n = table->GetSlotNode(k);
      if (n != nullptr) {
        count++;
        if (n->GetIndex() != i) violations++;
        if (table->FindNode(n->thenChild, n->elseChild) == nullptr) violations++;
        if (!pairs.insert({n->thenChild, n->elseChild}).second) violations++;
        if (!seen.insert(n).second) violations++;
        // Indexes must grow strictly downwards: below a node of index 5, a child of index 5 or 3
        // is a violation, while terminals are exempt.
        for (VORTBDDNode* child : {n->thenChild, n->elseChild})
          if (child == nullptr || (!IsTerminal(child) && child->GetIndex() <= i)) violations++;
      }
    }
    if (count != table->GetNodeCount()) violations++;
    registered += count;
  }
  long active = 0;
  long cleared = 0;
  for (VORTBDDPage* page = _uniqueTable->GetFirstPage(); page != nullptr; page = page->GetNextPage()) {
    VORTBDDNode* nodes = page->GetNodes();
    for (int k = 0; k < page->GetNumberOfNodes(); k++) {
      if (nodes[k].GetIndex() == 0) {
        cleared++;
        continue;
      }
      // Nodes whose index has no entry count neither as active nor as cleared.
      if (_entryTable->LookForEntry(nodes[k].GetIndex()) != nullptr) {
        active++;
        if (seen.count(&nodes[k]) == 0) violations++;
      }
    }
  }
  if (active != registered) violations++;
  long free = _uniqueTable->CountUntouchedNodes();
  // The bound ends the walk even if the list runs in a circle: with 10 cleared nodes it stops once
  // the count reaches 11, which the comparison below then reports.
  for (VORTBDDNode* n = _uniqueTable->GetFreeList(); n != nullptr && free <= cleared; n = n->next) {
    free++;
    if (n->GetIndex() != 0) violations++;
  }
  if (free != cleared) violations++;
  return violations;
}
