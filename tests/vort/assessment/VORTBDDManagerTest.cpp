// Tests of the BDD package core: hash-consing, reference counts, the node store and its garbage
// collection, per-variable tables, the entry table, reset and listing numbers.
#include "vort/assessment/VORTBDDManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "quil/extensions/QUILException.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDBucketPool.h"
#include "vort/assessment/VORTBDDCache.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHashTable.h"
#include "vort/assessment/VORTBDDPage.h"
#include "vort/assessment/VORTBDDUniqueTable.h"

namespace {

class VORTBDDCore : public ::testing::Test {
protected:
  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    manager = new VORTBDDManager();
  }
  void TearDown() override {
    delete manager;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }

  long balance = 0;
  VORTBDDManager* manager = nullptr;
};

}  // namespace

TEST_F(VORTBDDCore, ReductionRulesAndSharing) {
  VORTBDDNode* zero = manager->GetZero();
  VORTBDDNode* one = manager->GetOne();
  VORTBDDNode* n = manager->MakeNode(2, one, zero);
  EXPECT_EQ(n->GetReferenceCount(), 1);
  EXPECT_EQ(manager->MakeNode(1, n, n), n);
  EXPECT_EQ(n->GetReferenceCount(), 2);
  EXPECT_EQ(manager->MakeZNode(1, zero, n), n);
  EXPECT_EQ(n->GetReferenceCount(), 3);
  VORTBDDNode* z = manager->MakeZNode(1, n, n);
  EXPECT_NE(z, n);
  EXPECT_EQ(z->GetIndex(), 1);
  // The new node took a reference on each child.
  EXPECT_EQ(n->GetReferenceCount(), 5);
  EXPECT_EQ(manager->MakeNode(2, one, zero), n);
  EXPECT_EQ(n->GetReferenceCount(), 6);
  EXPECT_EQ(manager->MakeNode(0, one, zero), nullptr);
  EXPECT_EQ(manager->MakeNode(0xfffffe, one, zero), nullptr);
  // Terminals keep their count.
  VORTBDDManager::Release(one);
  VORTBDDManager::Reference(zero);
  EXPECT_EQ(one->GetReferenceCount(), 255);
  EXPECT_EQ(zero->GetReferenceCount(), 255);
  EXPECT_EQ(zero->GetIndex(), 0xffffff);
  EXPECT_EQ(one->GetIndex(), 0xfffffe);
}

TEST_F(VORTBDDCore, SaturatedCountsStayAndSurviveCollections) {
  VORTBDDNode* n = manager->MakeVariable(3);
  for (int i = 0; i < 300; i++) VORTBDDManager::Reference(n);
  EXPECT_EQ(n->GetReferenceCount(), 255);
  for (int i = 0; i < 1000; i++) VORTBDDManager::Release(n);
  EXPECT_EQ(n->GetReferenceCount(), 255);
  testing::internal::CaptureStdout();
  manager->GetUniqueTable()->CollectGarbage();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(n->GetIndex(), 3);
}

TEST_F(VORTBDDCore, CollectionOnAOnePageTable) {
  manager->SetPageSize(4);
  manager->SetTableSize(4);
  VORTBDDNode* kept = manager->MakeVariable(1);
  VORTBDDNode* d = manager->MakeVariable(2);
  VORTBDDNode* a = manager->And(kept, d);
  EXPECT_EQ(manager->GetCache()->CountRecordedOperations(), 1);
  VORTBDDManager::Release(a);
  VORTBDDManager::Release(d);
  VORTBDDNode* e = manager->MakeVariable(3);
  EXPECT_EQ(manager->GetUniqueTable()->GetFirstPage()->CountActiveNodes(), 4);
  // The page is full and the table allows no second one: the first allocation collects a and,
  // with it, d.
  testing::internal::CaptureStdout();
  VORTBDDNode* fresh = manager->MakeVariable(9);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Launch garbage collection\nGarbage collection done\n");
  EXPECT_EQ(manager->GetUniqueTable()->GetPageCount(), 1);
  EXPECT_EQ(manager->GetCache()->CountRecordedOperations(), 0);
  EXPECT_EQ(manager->GetCache()->LookUp(101, 0.0, kept, d), nullptr);
  EXPECT_EQ(manager->GetUniqueTable()->GetFirstPage()->CountActiveNodes(), 3);
  // One slot is left; after it everything is referenced and the collection frees nothing.
  manager->MakeVariable(10);
  testing::internal::CaptureStdout();
  bool raised = false;
  try {
    manager->MakeVariable(11);
  } catch (const QUILException& x) {
    raised = x.code == QUILException::MEMORY_OVERFLOW;
  }
  out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(raised);
  EXPECT_EQ(out, "Launch garbage collection\nGarbage collection done\n");
  EXPECT_EQ(kept->GetIndex(), 1);
  EXPECT_EQ(e->GetIndex(), 3);
  EXPECT_EQ(fresh->GetIndex(), 9);
  EXPECT_EQ(manager->CheckTables(), 0);
}

TEST_F(VORTBDDCore, CheckTablesFindsABrokenStore) {
  VORTBDDNode* a = manager->MakeVariable(2);
  VORTBDDNode* b = manager->MakeNode(1, a, manager->GetZero());
  EXPECT_EQ(manager->CheckTables(), 0);
  // A child that is not below its parent, and a node lost from its table.
  b->elseChild = b;
  EXPECT_GT(manager->CheckTables(), 0);
  b->elseChild = manager->GetZero();
  manager->GetEntryTable()->GetEntry(2)->GetHashTable()->RemoveNode(a);
  EXPECT_GT(manager->CheckTables(), 0);
}

TEST_F(VORTBDDCore, FreedNodesAreUnregisteredWithTheirChildren) {
  VORTBDDNode* x = manager->MakeVariable(5);
  VORTBDDNode* y = manager->MakeNode(1, x, manager->GetZero());
  VORTBDDManager::Release(x);
  VORTBDDManager::Release(y);
  // Count 0 outside a collection: still found and taken back to 1.
  EXPECT_EQ(manager->MakeNode(1, x, manager->GetZero()), y);
  EXPECT_EQ(y->GetReferenceCount(), 1);
  VORTBDDManager::Release(y);
  testing::internal::CaptureStdout();
  EXPECT_EQ(manager->GetUniqueTable()->CollectGarbage(), 2);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(manager->GetEntryTable()->GetEntry(5)->GetHashTable()->GetNodeCount(), 0);
  EXPECT_EQ(manager->GetEntryTable()->GetEntry(1)->GetHashTable()->GetNodeCount(), 0);
  EXPECT_EQ(manager->GetUniqueTable()->GetFirstPage()->CountActiveNodes(), 0);
}

TEST_F(VORTBDDCore, VariableTablesGrowFourfoldUpToTheMaximum) {
  VORTBDDHashTable* table = manager->GetEntryTable()->GetEntry(1)->GetHashTable();
  std::vector<VORTBDDNode*> nodes;
  for (int i = 0; i < 255; i++) {
    VORTBDDNode* child = manager->MakeVariable(1000 + i);
    nodes.push_back(manager->MakeNode(1, child, manager->GetZero()));
    VORTBDDManager::Release(child);
  }
  EXPECT_EQ(table->GetCurrentSize(), 256);
  VORTBDDNode* child = manager->MakeVariable(2000);
  manager->MakeNode(1, child, manager->GetZero());
  EXPECT_EQ(table->GetCurrentSize(), 1024);
  EXPECT_EQ(table->GetNodeCount(), 256);
  // Every node is still found after the rebucketing.
  for (VORTBDDNode* n : nodes) EXPECT_EQ(table->FindNode(n->thenChild, n->elseChild), n);
  table->Resize(1 << 20);
  EXPECT_EQ(table->GetCurrentSize(), 65536);
  table->Resize(4);
  EXPECT_EQ(table->GetCurrentSize(), 256);
  // A lower maximum leaves bigger tables as they are.
  int saved = VORTBDDHashTable::GetDefaultMaximumSize();
  table->Resize(4096);
  manager->SetHashTableMaximumSize(1024);
  EXPECT_EQ(table->GetMaximumSize(), 1024);
  table->Resize(1 << 16);
  EXPECT_EQ(table->GetCurrentSize(), 4096);
  EXPECT_EQ(manager->GetEntryTable()->GetEntry(77)->GetHashTable()->GetMaximumSize(), 1024);
  manager->SetHashTableMaximumSize(saved);
}

// A table that loses nodes in collections, in runs and one by one, keeps finding the others,
// finds no freed one, and takes new nodes in the freed places; the chain lengths reported for
// its current size account for every node, each in the bucket of its hash.
TEST_F(VORTBDDCore, VariableTableFindsItsNodesAcrossRemovals) {
  VORTBDDHashTable* table = manager->GetEntryTable()->GetEntry(1)->GetHashTable();
  VORTBDDNode* zero = manager->GetZero();
  std::vector<VORTBDDNode*> children;
  std::vector<VORTBDDNode*> nodes;
  for (int i = 0; i < 3000; i++) {
    children.push_back(manager->MakeVariable(10 + i));
    nodes.push_back(manager->MakeNode(1, children.back(), zero));
  }
  // Every third node dies, and the nodes 1000 to 1999 as a run.
  std::vector<bool> kept(nodes.size());
  for (size_t i = 0; i < nodes.size(); i++) {
    kept[i] = i % 3 != 0 && (i < 1000 || i >= 2000);
    if (!kept[i]) VORTBDDManager::Release(nodes[i]);
  }
  testing::internal::CaptureStdout();
  manager->GetUniqueTable()->CollectGarbage();
  testing::internal::GetCapturedStdout();
  int live = 0;
  for (size_t i = 0; i < nodes.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table->FindNode(children[i], zero), kept[i] ? nodes[i] : nullptr);
    live += kept[i] ? 1 : 0;
  }
  EXPECT_EQ(table->GetNodeCount(), live);
  EXPECT_EQ(manager->CheckTables(), 0);
  // The freed ones again: new nodes, found with the kept ones.
  for (size_t i = 0; i < nodes.size(); i++)
    if (!kept[i]) nodes[i] = manager->MakeNode(1, children[i], zero);
  for (size_t i = 0; i < nodes.size(); i++) EXPECT_EQ(table->FindNode(children[i], zero), nodes[i]);
  EXPECT_EQ(table->GetNodeCount(), 3000);
  EXPECT_EQ(manager->CheckTables(), 0);
  std::vector<int> lengths(static_cast<size_t>(table->GetCurrentSize()));
  table->CountChainLengths(lengths.data());
  std::vector<int> expected(lengths.size());
  for (VORTBDDNode* n : nodes) expected[VORTBDDHashTable::Hash(n->thenChild, n->elseChild) % expected.size()]++;
  EXPECT_EQ(lengths, expected);
}

// A new table takes no slot array of its own, yet reports 256 buckets; filled one node at a
// time it finds every node at each slot size it passes through, keeps its slots within a small
// multiple of its nodes below the first growth of its current size, and reports the same
// current sizes and chains as a chained table would; emptied by a collection it finds nothing and
// fills again. Each row is a number of nodes for a table of its own.
TEST_F(VORTBDDCore, NewTableStartsSmallAndFindsItsNodesAsItGrows) {
  VORTBDDNode* zero = manager->GetZero();
  std::vector<VORTBDDNode*> children;
  for (int i = 0; i < 1100; i++) children.push_back(manager->MakeVariable(5000 + i));
  int index = 1;
  for (int count : {1, 2, 6, 7, 13, 255, 256, 1100}) {
    SCOPED_TRACE(count);
    VORTBDDHashTable* table = manager->GetEntryTable()->GetEntry(index)->GetHashTable();
    EXPECT_LE(table->GetSlotCount(), 1);
    EXPECT_EQ(table->GetCurrentSize(), 256);
    EXPECT_EQ(table->FindNode(children[0], zero), nullptr);
    std::vector<VORTBDDNode*> nodes;
    for (int i = 0; i < count; i++) {
      nodes.push_back(manager->MakeNode(index, children[i], zero));
      for (int j = 0; j <= i; j++) ASSERT_EQ(table->FindNode(children[j], zero), nodes[j]) << "after " << i + 1;
      if (i >= 8) {
        EXPECT_LE(table->GetSlotCount(), 4 * (i + 1));
      }
    }
    EXPECT_EQ(table->GetNodeCount(), count);
    EXPECT_EQ(table->GetCurrentSize(), count < 256 ? 256 : count < 1024 ? 1024 : 4096);
    std::vector<int> lengths(static_cast<size_t>(table->GetCurrentSize()));
    table->CountChainLengths(lengths.data());
    std::vector<int> expected(lengths.size());
    for (VORTBDDNode* n : nodes) expected[VORTBDDHashTable::Hash(n->thenChild, n->elseChild) % expected.size()]++;
    EXPECT_EQ(lengths, expected);
    EXPECT_EQ(manager->CheckTables(), 0);
    int size = table->GetCurrentSize();
    for (VORTBDDNode* n : nodes) VORTBDDManager::Release(n);
    testing::internal::CaptureStdout();
    manager->GetUniqueTable()->CollectGarbage();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(table->GetNodeCount(), 0);
    for (int i = 0; i < count; i++) ASSERT_EQ(table->FindNode(children[i], zero), nullptr);
    // The current size never shrinks; the slots freed are taken again.
    EXPECT_EQ(table->GetCurrentSize(), size);
    for (int i = 0; i < count; i++) nodes[i] = manager->MakeNode(index, children[i], zero);
    for (int i = 0; i < count; i++) ASSERT_EQ(table->FindNode(children[i], zero), nodes[i]);
    EXPECT_EQ(manager->CheckTables(), 0);
    for (VORTBDDNode* n : nodes) VORTBDDManager::Release(n);
    index++;
  }
  for (VORTBDDNode* c : children) VORTBDDManager::Release(c);
}

// Large arrays come back cleared from the pool, a given-back one first; the small ones and
// those of a count that is not a power of two are plain arrays. Tables that move their nodes
// through every size, with arrays reused between them, still find each node.
TEST_F(VORTBDDCore, BucketPoolReusesLargeArraysCleared) {
  VORTBDDBucketPool* pool = manager->GetEntryTable()->GetBucketPool();
  for (int n : {256, 4096, 6000, 65536}) {
    SCOPED_TRACE(n);
    uint64_t* a = pool->Take(n);
    for (int i = 0; i < n; i++) ASSERT_EQ(a[i], 0u);
    a[0] = ~uint64_t{0};
    a[n - 1] = ~uint64_t{0};
    pool->Give(a, n);
    uint64_t* b = pool->Take(n);
    if (n == 4096 || n == 65536) {
      EXPECT_EQ(b, a);
    }
    for (int i = 0; i < n; i++) ASSERT_EQ(b[i], 0u);
    pool->Give(b, n);
  }
  std::vector<VORTBDDNode*> nodes;
  for (int v = 1; v <= 3; v++) {
    for (int i = 0; i < 5000; i++) {
      VORTBDDNode* child = manager->MakeVariable(100 + i);
      nodes.push_back(manager->MakeNode(v, child, manager->GetZero()));
      VORTBDDManager::Release(child);
    }
    manager->GetEntryTable()->GetEntry(v)->GetHashTable()->Resize(v == 2 ? 4096 : 16384);
  }
  EXPECT_EQ(manager->CheckTables(), 0);
  for (VORTBDDNode* n : nodes) {
    EXPECT_EQ(manager->GetEntryTable()->FindNode(n->GetIndex(), n->thenChild, n->elseChild), n);
    VORTBDDManager::Release(n);
  }
  manager->Reset();
  EXPECT_EQ(manager->CheckTables(), 0);
}

TEST_F(VORTBDDCore, EntryTableWidensAndGrowsOnDemand) {
  VORTBDDEntryTable* entries = manager->GetEntryTable();
  EXPECT_EQ(entries->GetLowestIndex(), 0);
  EXPECT_EQ(entries->GetHighestIndex(), 0);
  VORTBDDEntry* e = entries->GetEntry(50);
  EXPECT_EQ(e->GetState(), VORTBDDEntry::FREE);
  EXPECT_EQ(e->GetWeight(), 1.0);
  EXPECT_EQ(entries->GetLowestIndex(), 50);
  EXPECT_EQ(entries->GetHighestIndex(), 50);
  entries->GetEntry(7);
  entries->GetEntry(20000);
  EXPECT_EQ(entries->GetLowestIndex(), 7);
  EXPECT_EQ(entries->GetHighestIndex(), 20000);
  EXPECT_GT(entries->GetCapacity(), 20000);
  EXPECT_EQ(entries->GetEntry(50), e);
  EXPECT_EQ(entries->GetEntry(0), nullptr);
  EXPECT_EQ(entries->GetEntry(-3), nullptr);
  // Nodes of an index beyond the first slots are shared like any other.
  VORTBDDNode* n = manager->MakeVariable(30000);
  EXPECT_EQ(manager->MakeVariable(30000), n);
  e->SetProbability(0.25);
  manager->SetWeights(2.0);
  EXPECT_DOUBLE_EQ(e->GetWeight(), 2.0);
}

TEST_F(VORTBDDCore, CacheGrowsWithTheStoreKeepsItsRecordsAndShrinksOnReset) {
  manager->SetPageSize(64);
  manager->SetCacheSize(32);
  VORTBDDNode* a = manager->MakeVariable(1);
  VORTBDDNode* b = manager->MakeVariable(2);
  VORTBDDNode* ab = manager->And(a, b);
  EXPECT_EQ(manager->GetCache()->GetCapacity(), 32);
  // Ten pages of 64 slots: one record for every eighth slot, as a power of two.
  std::vector<VORTBDDNode*> held;
  for (int i = 0; i < 600; i++) held.push_back(manager->MakeVariable(10 + i));
  EXPECT_EQ(manager->GetUniqueTable()->GetPageCount(), 10);
  EXPECT_EQ(manager->GetCache()->GetCapacity(), 128);
  EXPECT_EQ(manager->GetCache()->GetMinimumCapacity(), 32);
  // The record made before the growth is found in the new array.
  VORTBDDCache* cache = manager->GetCache();
  EXPECT_TRUE(cache->LookUp(101, 0.0, a, b) != nullptr || cache->LookUp(101, 0.0, b, a) != nullptr);
  VORTBDDNode* again = manager->And(a, b);
  EXPECT_EQ(again, ab);
  for (VORTBDDNode* n : {a, b, ab, again}) VORTBDDManager::Release(n);
  for (VORTBDDNode* n : held) VORTBDDManager::Release(n);
  manager->Reset();
  EXPECT_EQ(manager->GetCache()->GetCapacity(), 32);
  EXPECT_EQ(manager->GetCache()->CountRecordedOperations(), 0);
}

TEST_F(VORTBDDCore, ResetKeepsSizesAndEmptiesEverything) {
  manager->SetPageSize(64);
  manager->SetTableSize(1024);
  manager->SetCacheSize(100);
  VORTBDDNode* a = manager->MakeVariable(1);
  VORTBDDNode* b = manager->MakeVariable(2);
  VORTBDDManager::Release(manager->And(a, b));
  manager->Reset();
  EXPECT_EQ(manager->GetUniqueTable()->GetPageSize(), 64);
  EXPECT_EQ(manager->GetUniqueTable()->GetTableSize(), 1024);
  EXPECT_EQ(manager->GetCache()->GetCapacity(), 100);
  EXPECT_EQ(manager->GetCache()->CountRecordedOperations(), 0);
  EXPECT_EQ(manager->GetEntryTable()->GetLowestIndex(), 0);
  EXPECT_EQ(manager->GetEntryTable()->GetHighestIndex(), 0);
  EXPECT_EQ(manager->GetUniqueTable()->GetNodeCount(), 0);
  EXPECT_EQ(manager->GetUniqueTable()->GetPageCount(), 0);
  EXPECT_EQ(manager->GetOverflow(), 0);
  EXPECT_EQ(manager->GetNodeNumber(manager->MakeVariable(4)), 2);
}

TEST_F(VORTBDDCore, ListingNumbersFollowAllocationOrder) {
  manager->SetPageSize(2);
  VORTBDDNode* a = manager->MakeVariable(3);
  VORTBDDNode* b = manager->MakeVariable(2);
  VORTBDDNode* c = manager->MakeNode(1, a, b);
  EXPECT_EQ(manager->GetNodeNumber(manager->GetZero()), 0);
  EXPECT_EQ(manager->GetNodeNumber(manager->GetOne()), 1);
  EXPECT_EQ(manager->GetNodeNumber(a), 2);
  EXPECT_EQ(manager->GetNodeNumber(b), 3);
  EXPECT_EQ(manager->GetNodeNumber(c), 4);
  VORTBDDNode outside{};
  EXPECT_EQ(manager->GetNodeNumber(&outside), -1);
}

TEST_F(VORTBDDCore, MarksAndValuesReachEveryNodeOnce) {
  VORTBDDNode* a = manager->MakeVariable(1);
  VORTBDDNode* b = manager->MakeVariable(2);
  VORTBDDNode* f = manager->Or(a, b);
  manager->SetMarks(f, -1);
  EXPECT_EQ(f->GetMark(), -1);
  EXPECT_EQ(f->elseChild->GetMark(), -1);
  EXPECT_EQ(manager->GetZero()->GetMark(), -1);
  EXPECT_EQ(manager->GetOne()->GetMark(), -1);
  manager->SetValues(f, 0.5f);
  EXPECT_EQ(f->elseChild->GetValue(), 0.5f);
  manager->SetMarks(f, 0);
  EXPECT_EQ(manager->GetOne()->GetMark(), 0);
}

// A table grown from its first slots through a dozen doublings, with collections that leave
// removed marks and new nodes that take their places, finds every node at each step: growth
// places most nodes from their slot words alone, so a wrong home would lose them here.
TEST_F(VORTBDDCore, TableFindsEveryNodeThroughManyDoublingsAndRemovals) {
  std::vector<VORTBDDNode*> children;
  for (int i = 0; i < 300; i++) children.push_back(manager->MakeVariable(10 + i));
  VORTBDDHashTable* table = manager->GetEntryTable()->GetEntry(1)->GetHashTable();
  struct Made {
    VORTBDDNode* thenChild;
    VORTBDDNode* elseChild;
    VORTBDDNode* node;
  };
  std::vector<Made> made;
  auto checkAll = [&](const char* when) {
    for (const Made& m : made) ASSERT_EQ(table->FindNode(m.thenChild, m.elseChild), m.node) << when;
  };
  int slots = table->GetSlotCount();
  int doublings = 0;
  for (int i = 0; i < 300; i++) {
    for (int j = 0; j < 300; j++) {
      if (i == j) continue;
      made.push_back({children[i], children[j], manager->MakeNode(1, children[i], children[j])});
      if (table->GetSlotCount() != slots) {
        slots = table->GetSlotCount();
        doublings++;
        checkAll("after a growth");
      }
    }
    if (i % 100 == 99) {
      // Every third node dies; the others stay found, and the dead ones come back as new nodes.
      for (size_t k = 0; k < made.size(); k += 3) VORTBDDManager::Release(made[k].node);
      testing::internal::CaptureStdout();
      manager->GetUniqueTable()->CollectGarbage();
      testing::internal::GetCapturedStdout();
      for (size_t k = 0; k < made.size(); k++) {
        if (k % 3 == 0) {
          ASSERT_EQ(table->FindNode(made[k].thenChild, made[k].elseChild), nullptr);
          made[k].node = manager->MakeNode(1, made[k].thenChild, made[k].elseChild);
        }
      }
      checkAll("after a collection");
    }
  }
  EXPECT_GE(doublings, 12);
  EXPECT_EQ(table->GetNodeCount(), static_cast<int>(made.size()));
  EXPECT_EQ(manager->CheckTables(), 0);
  std::vector<int> lengths(static_cast<size_t>(table->GetCurrentSize()));
  table->CountChainLengths(lengths.data());
  std::vector<int> expected(lengths.size());
  for (const Made& m : made) expected[VORTBDDHashTable::Hash(m.thenChild, m.elseChild) % expected.size()]++;
  EXPECT_EQ(lengths, expected);
  for (const Made& m : made) VORTBDDManager::Release(m.node);
  for (VORTBDDNode* c : children) VORTBDDManager::Release(c);
}

// An array given back serves smaller requests, split into cleared pieces that do not overlap,
// before any fresh memory is taken; a piece given back is found again at its own size.
TEST_F(VORTBDDCore, BucketPoolSplitsGivenBackArraysForSmallerOnes) {
  VORTBDDBucketPool* pool = manager->GetEntryTable()->GetBucketPool();
  const int large = 65536;
  uint64_t* whole = pool->Take(large);
  for (int i = 0; i < large; i++) whole[i] = ~uint64_t{0};
  pool->Give(whole, large);
  // 2 of 4096, then 8192, 16384 and 32768: the whole array, cut without overlap.
  std::vector<std::pair<uint64_t*, int>> pieces;
  for (int n : {4096, 4096, 8192, 16384, 32768}) {
    SCOPED_TRACE(n);
    uint64_t* p = pool->Take(n);
    ASSERT_GE(p, whole);
    ASSERT_LE(p + n, whole + large);
    for (int i = 0; i < n; i++) ASSERT_EQ(p[i], 0u);
    for (const auto& [q, m] : pieces) EXPECT_TRUE(p + n <= q || q + m <= p);
    for (int i = 0; i < n; i++) p[i] = static_cast<uint64_t>(n);
    pieces.push_back({p, n});
  }
  // Each piece kept its own contents while the others were cut and filled.
  for (const auto& [p, n] : pieces)
    for (int i = 0; i < n; i++) ASSERT_EQ(p[i], static_cast<uint64_t>(n));
  // Nothing is left to split: the next one is fresh; a piece given back is taken again.
  uint64_t* fresh = pool->Take(4096);
  EXPECT_TRUE(fresh + 4096 <= whole || whole + large <= fresh);
  pool->Give(pieces[2].first, 8192);
  EXPECT_EQ(pool->Take(8192), pieces[2].first);
}

// Growth after growth within the reserve keeps every record and its budget range in place or
// moves it to the new part; a growth past the reserve copies them into a new array. Records
// are written straight into a cache of its own, each key in a slot of its own.
TEST_F(VORTBDDCore, CacheGrowsInPlaceKeepingRecordsAndRanges) {
  std::vector<VORTBDDNode> nodes(64);
  VORTBDDCache cache(64);
  // Keys that fill distinct slots at 64 records stay apart at every larger power of two.
  std::vector<std::pair<VORTBDDNode*, VORTBDDNode*>> keys;
  for (int i = 0; i < 64; i += 2) keys.push_back({&nodes[i], &nodes[i + 1]});
  for (size_t k = 0; k < keys.size(); k++) {
    VORTBDDNode* result = &nodes[k];
    if (k % 2 == 0)
      cache.Insert(101, 0.0, keys[k].first, keys[k].second, result);
    else
      cache.Insert(111, 3.5, keys[k].first, keys[k].second, result, 3.0, 4.0);
  }
  std::vector<bool> recorded(keys.size());
  for (size_t k = 0; k < keys.size(); k++)
    recorded[k] = cache.LookUp(k % 2 == 0 ? 101 : 111, k % 2 == 0 ? 0.0 : 3.5, keys[k].first, keys[k].second) ==
                  &nodes[k];
  int before = cache.CountRecordedOperations();
  ASSERT_GT(before, 0);
  struct Step {
    int nodes;
    int limit;
    int capacity;
  };
  for (Step step : {Step{8 * 256, 8 * 1024, 256}, Step{8 * 1024, 8 * 1024, 1024}, Step{8 * 4096, 8 * 4096, 4096}}) {
    SCOPED_TRACE(step.capacity);
    cache.Grow(step.nodes, step.limit);
    EXPECT_EQ(cache.GetCapacity(), step.capacity);
    EXPECT_EQ(cache.GetMinimumCapacity(), 64);
    EXPECT_EQ(cache.CountRecordedOperations(), before);
    for (size_t k = 0; k < keys.size(); k++) {
      if (!recorded[k]) continue;
      int code = k % 2 == 0 ? 101 : 111;
      double low = 0;
      double high = 0;
      EXPECT_EQ(cache.LookUp(code, code == 101 ? 0.0 : 3.5, keys[k].first, keys[k].second, &low, &high), &nodes[k]);
      if (code == 111) {
        EXPECT_EQ(low, 3.0);
        EXPECT_EQ(high, 4.0);
        EXPECT_EQ(cache.LookUp(code, 4.0, keys[k].first, keys[k].second), nullptr);
      }
    }
  }
  cache.Clear();
  EXPECT_EQ(cache.CountRecordedOperations(), 0);
}

// The probability pass keeps its memos in the nodes' link words: the same value on a second
// pass and on a sub-diagram, and a store still sound for a collection that relinks freed nodes.
TEST_F(VORTBDDCore, ProbabilityMemosLeaveTheStoreSound) {
  std::vector<VORTBDDNode*> v;
  for (int i = 1; i <= 6; i++) {
    v.push_back(manager->MakeVariable(i));
    manager->GetEntryTable()->GetEntry(i)->SetProbability(0.1 * i);
  }
  VORTBDDNode* ab = manager->And(v[0], v[1]);
  VORTBDDNode* cd = manager->And(v[2], v[3]);
  VORTBDDNode* ef = manager->And(v[4], v[5]);
  VORTBDDNode* abcd = manager->Or(ab, cd);
  VORTBDDNode* top = manager->Or(abcd, ef);
  double pab = 0.02;
  double pcd = 0.12;
  double pef = 0.30;
  double pabcd = 1 - (1 - pab) * (1 - pcd);
  double expected = 1 - (1 - pabcd) * (1 - pef);
  EXPECT_NEAR(manager->ComputeExactProbability(top), expected, 1e-15);
  EXPECT_NEAR(manager->ComputeExactProbability(abcd), pabcd, 1e-15);
  EXPECT_NEAR(manager->ComputeExactProbability(top), expected, 1e-15);
  EXPECT_EQ(manager->CheckTables(), 0);
  for (VORTBDDNode* n : {ab, cd, ef, abcd}) VORTBDDManager::Release(n);
  VORTBDDManager::Release(top);
  testing::internal::CaptureStdout();
  int freed = manager->GetUniqueTable()->CollectGarbage();
  testing::internal::GetCapturedStdout();
  EXPECT_GT(freed, 0);
  EXPECT_EQ(manager->CheckTables(), 0);
  VORTBDDNode* again = manager->And(v[0], v[1]);
  EXPECT_NEAR(manager->ComputeExactProbability(again), pab, 1e-15);
  VORTBDDManager::Release(again);
  for (VORTBDDNode* n : v) VORTBDDManager::Release(n);
}

// The walks' array is kept from one walk to the next, replaced only for a larger size, and
// given back by Reset (the fixture checks that nothing is left allocated).
TEST_F(VORTBDDCore, WalkArrayIsKeptBetweenWalks) {
  VORTBDDNode** first = manager->GetWalkArray(100);
  ASSERT_NE(first, nullptr);
  first[99] = nullptr;
  EXPECT_EQ(manager->GetWalkArray(100), first);
  EXPECT_EQ(manager->GetWalkArray(10), first);
  VORTBDDNode** larger = manager->GetWalkArray(1 << 16);
  ASSERT_NE(larger, nullptr);
  larger[(1 << 16) - 1] = nullptr;
  EXPECT_EQ(manager->GetWalkArray(1 << 10), larger);
  manager->Reset();
  VORTBDDNode** after = manager->GetWalkArray(0);
  ASSERT_NE(after, nullptr);
  after[0] = nullptr;
  // A probability curve: the same walk again and again, each time the same value.
  VORTBDDNode* a = manager->MakeVariable(1);
  VORTBDDNode* b = manager->MakeVariable(2);
  manager->GetEntryTable()->GetEntry(1)->SetProbability(0.5);
  manager->GetEntryTable()->GetEntry(2)->SetProbability(0.25);
  VORTBDDNode* f = manager->Or(a, b);
  for (int i = 0; i < 3; i++) EXPECT_DOUBLE_EQ(manager->ComputeExactProbability(f), 0.625);
  for (VORTBDDNode* n : {a, b, f}) VORTBDDManager::Release(n);
}
