// Tests of the BDT package: trie insertion, the bounded product tree and its threshold, leaf
// removal, module substitution, the measures and probability methods, deep trees and reset.
#include "vort/assessment/VORTBDTHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTBDTPage.h"
#include "vort/assessment/VORTBDTUniqueTable.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/script/VORTCutoff.h"

namespace {

using Product = std::vector<int>;

// Every test runs on a fresh manager with one handle. The allocation balance is read before the
// manager exists and compared once both are deleted, so a test that leaves counted memory
// allocated fails in TearDown.
class VORTBDT : public ::testing::Test {
protected:
  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    manager = new VORTBDTManager();
    handle = new VORTBDTHandle(manager);
  }
  void TearDown() override {
    delete handle;
    delete manager;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }

  // Returns the leaf of the stored product, or null when it is refused or evicted at once. Items
  // may come unsorted. The cutset is a local that dies on return, so the leaf cannot depend on it.
  VORTBDTNode* Insert(const Product& items, double p, VORTCutoff* cutoff = nullptr, VORTBDTHandle* h = nullptr) {
    VORTMinimalCutset c(static_cast<int>(items.size()) + 1);
    for (int i : items) c.Append(i);
    c.SetProbability(p);
    return (h != nullptr ? h : handle)->InsertProduct(&c, cutoff);
  }

  // The products of a tree, by walking its paths.
  static std::set<Product> Products(VORTBDTNode* root) {
    std::set<Product> out;
    std::vector<std::pair<VORTBDTNode*, Product>> stack{{root, {}}};
    while (!stack.empty()) {
      auto [n, items] = stack.back();
      stack.pop_back();
      if (n->IsProductLeaf()) out.insert(items);
      if (!n->IsInternal()) continue;
      // The else branch is pushed before the index is appended, because products on that side do
      // not hold it. With {1} below then and a test of 2 below else, this yields {1} and {2}, not
      // {1, 2}.
      stack.push_back({n->GetElse(), items});
      items.push_back(n->GetIndex());
      stack.push_back({n->GetThen(), items});
    }
    return out;
  }

  // The product tree in order, checking heights and balance on the way.
  static std::vector<VORTBDTNode*> InOrder(VORTBDTNode* tree) {
    std::vector<VORTBDTNode*> out;
    // The nodes of the product tree are the product leaves themselves, with GetThen and GetElse
    // serving as left and right child. An absent child has height 0. The then side is visited
    // first, so the result runs from the most to the least probable leaf.
    std::function<int(VORTBDTNode*)> walk = [&](VORTBDTNode* n) -> int {
      if (n == nullptr) return 0;
      int a = walk(n->GetThen());
      out.push_back(n);
      int b = walk(n->GetElse());
      EXPECT_LE(std::abs(a - b), 1);
      EXPECT_EQ(n->GetHeight(), std::max(a, b) + 1);
      return std::max(a, b) + 1;
    };
    walk(tree);
    return out;
  }

  long balance = 0;
  VORTBDTManager* manager = nullptr;
  VORTBDTHandle* handle = nullptr;
};

}  // namespace

// A product is refused when its path meets a stored product it contains, or ends inside the path
// of a longer one. The shorter {1, 3} does not replace {1, 3, 5} on the second handle: whichever
// comes first stays.
TEST_F(VORTBDT, ContainedAndContainingProductsAreRefused) {
  EXPECT_NE(Insert({3, 1}, 0.1), nullptr);
  EXPECT_EQ(Insert({1, 3, 5}, 0.1), nullptr);
  EXPECT_EQ(Insert({1, 3}, 0.1), nullptr);
  EXPECT_EQ(handle->GetProductCount(), 1);

  VORTBDTHandle other(manager);
  EXPECT_NE(Insert({1, 3, 5}, 0.1, nullptr, &other), nullptr);
  EXPECT_EQ(Insert({1, 3}, 0.1, nullptr, &other), nullptr);
  EXPECT_EQ(Products(other.GetRoot()), (std::set<Product>{{1, 3, 5}}));
}

// Indices grow from the root downwards, so {1} needs a new root above the test of 2. The old root
// node is kept as its else child with the parent link set, and the leaf handed out earlier stays
// in place.
TEST_F(VORTBDT, SmallerIndexGoesAboveTheRoot) {
  VORTBDTNode* two = Insert({2}, 0.5);
  VORTBDTNode* oldRoot = handle->GetRoot();
  VORTBDTNode* one = Insert({1}, 0.5);
  VORTBDTNode* root = handle->GetRoot();
  ASSERT_TRUE(root->IsInternal());
  EXPECT_EQ(root->GetIndex(), 1);
  EXPECT_EQ(root->GetThen(), one);
  EXPECT_EQ(root->GetElse(), oldRoot);
  EXPECT_EQ(oldRoot->GetParent(), root);
  EXPECT_EQ(oldRoot->GetThen(), two);
  EXPECT_EQ(root->GetParent(), nullptr);
}

// With room for two, the third product pushes out {2}, and the threshold rises to the smallest
// probability left. Leaves hold floats, so that is 0.2f widened to double, about 0.200000003.
TEST_F(VORTBDT, BoundedNumberEvictsTheLeastProbableAndRaisesTheThreshold) {
  VORTCutoff cutoff(2, 10, 0.0, 0.0, 1.0);
  EXPECT_NE(Insert({1}, 0.3, &cutoff), nullptr);
  EXPECT_NE(Insert({2}, 0.1, &cutoff), nullptr);
  EXPECT_NE(Insert({3}, 0.2, &cutoff), nullptr);
  EXPECT_EQ(handle->GetProductCount(), 2);
  EXPECT_EQ(cutoff.GetMinimumProbability(), static_cast<double>(0.2f));
  EXPECT_EQ(Products(handle->GetRoot()), (std::set<Product>{{1}, {3}}));
  // The double 0.2 lies just below that threshold and is refused. The 0.2000000035 further down
  // lies above it, but rounds to the same float as {3}; among equals the later one is evicted, so
  // the newcomer goes.
  EXPECT_EQ(Insert({4}, 0.2, &cutoff), nullptr);
  EXPECT_EQ(handle->GetProductCount(), 2);
  // A product that is itself the least probable is evicted at once and not handed out.
  EXPECT_EQ(Insert({5}, 0.2000000035, &cutoff), nullptr);
  EXPECT_EQ(Products(handle->GetRoot()), (std::set<Product>{{1}, {3}}));
}

TEST_F(VORTBDT, MaximumNumberZeroStoresNothingAndKeepsTheThreshold) {
  VORTCutoff cutoff(0, 10, 0.05, 0.0, 1.0);
  // No leaf is left whose probability could become the threshold, so it keeps its starting value
  // of 0.05 exactly.
  EXPECT_EQ(Insert({1}, 0.3, &cutoff), nullptr);
  EXPECT_EQ(handle->GetProductCount(), 0);
  EXPECT_TRUE(handle->GetRoot()->IsEmptyLeaf());
  EXPECT_EQ(cutoff.GetMinimumProbability(), 0.05);
}

TEST_F(VORTBDT, OrderAndProbabilityBoundsRefuse) {
  VORTCutoff cutoff(100, 2, 0.01, 0.0, 1.0);
  EXPECT_EQ(Insert({1, 2, 3}, 0.5, &cutoff), nullptr);
  EXPECT_EQ(Insert({1}, 0.001, &cutoff), nullptr);
  EXPECT_NE(Insert({1, 2}, 0.01, &cutoff), nullptr);
}

TEST_F(VORTBDT, EqualProbabilitiesKeepInsertionOrderAndTheLaterGoesFirst) {
  VORTBDTNode* a = Insert({1}, 0.25);
  VORTBDTNode* b = Insert({2}, 0.25);
  VORTBDTNode* c = Insert({3}, 0.5);
  EXPECT_EQ(InOrder(handle->GetProductTreeRoot()), (std::vector<VORTBDTNode*>{c, a, b}));
  EXPECT_EQ(handle->GetLeastProbableLeaf(), b);
  // This cutoff comes into play with three products already stored. {4} makes four, one over the
  // maximum, and of {1} and {2}, both at 0.25, the later one is evicted.
  VORTCutoff cutoff(3, 10, 0.0, 0.0, 1.0);
  EXPECT_NE(Insert({4}, 0.3, &cutoff), nullptr);
  EXPECT_EQ(Products(handle->GetRoot()), (std::set<Product>{{1}, {3}, {4}}));
}

TEST_F(VORTBDT, RemovingLeavesPrunesEmptyTests) {
  VORTBDTNode* only = Insert({1, 2, 3}, 0.1);
  // RemoveLeaf returns the root to use from now on, since pruning can take away the old one. Here
  // the tests of 1, 2 and 3 lead to nothing once the leaf is gone, so the chain collapses.
  handle->SetRoot(manager->RemoveLeaf(only, handle->GetRoot()));
  EXPECT_TRUE(handle->GetRoot()->IsEmptyLeaf());

  // Leaves removed one by one, in every position, leave exactly the others.
  std::vector<Product> products = {{1, 2}, {1, 3, 4}, {2, 5}, {3}, {1, 4, 6}, {5, 6}};
  // k rotates the order of removal, so each product is once the first and once the last to go. {3}
  // is stored beside {1, 3, 4}, which contains it: its path takes the else branch of 1 and does
  // not meet the longer product.
  for (size_t k = 0; k < products.size(); k++) {
    VORTBDTHandle h(manager);
    std::vector<VORTBDTNode*> leaves;
    for (const Product& p : products) leaves.push_back(Insert(p, 0.1, nullptr, &h));
    std::set<Product> expected(products.begin(), products.end());
    for (size_t j = 0; j < products.size(); j++) {
      size_t i = (k + j) % products.size();
      h.SetRoot(manager->RemoveLeaf(leaves[i], h.GetRoot()));
      expected.erase(products[i]);
      EXPECT_EQ(Products(h.GetRoot()), expected);
      EXPECT_EQ(manager->ComputeSize(h.GetRoot()) == 0, expected.empty());
    }
    EXPECT_TRUE(h.GetRoot()->IsEmptyLeaf());
  }
}

TEST_F(VORTBDT, RandomBoundedInsertionsKeepTheMostProbable) {
  std::mt19937 random(7);
  for (int maximum : {1, 5, 40}) {
    VORTBDTHandle h(manager);
    VORTCutoff cutoff(maximum, 5, 0.0, 0.0, 1.0);
    std::vector<std::pair<float, Product>> kept;
    for (int n = 0; n < 400; n++) {
      // Distinct singletons and pairs never contain each other.
      Product p = {1 + n};
      double q = std::uniform_int_distribution<int>(1, 50)(random) / 100.0;
      VORTBDTNode* leaf = Insert(p, q, &cutoff, &h);
      if (leaf != nullptr) {
        EXPECT_EQ(leaf->probability, static_cast<float>(q));
      }
    }
    // The number of products is checked three ways, by the nodes of the product tree, the handle's
    // counter and a walk of the trie, because an eviction has to keep all three in step.
    std::vector<VORTBDTNode*> order = InOrder(h.GetProductTreeRoot());
    ASSERT_EQ(static_cast<int>(order.size()), maximum);
    EXPECT_EQ(h.GetProductCount(), maximum);
    EXPECT_EQ(manager->ComputeNumberOfProducts(h.GetRoot()), maximum);
    for (size_t i = 1; i < order.size(); i++) EXPECT_GE(order[i - 1]->probability, order[i]->probability);
    EXPECT_EQ(cutoff.GetMinimumProbability(), static_cast<double>(order.back()->probability));
  }
}

TEST_F(VORTBDT, MeasuresOfASmallTree) {
  // The trie has six tests: 1, then 2 on both of its branches, 4 and 5 for {2, 4, 5}, and 3 for
  // {3}. The 0.1 given here is what the leaves hold; the probability measures below follow the
  // values set on the entries.
  for (const Product& p : std::vector<Product>{{1, 2}, {3}, {2, 4, 5}}) Insert(p, 0.1);
  manager->GetEntryTable()->GetEntry(1)->SetProbability(0.5);
  manager->GetEntryTable()->GetEntry(2)->SetProbability(0.4);
  manager->GetEntryTable()->GetEntry(3)->SetProbability(0.1);
  manager->GetEntryTable()->GetEntry(4)->SetProbability(0.5);
  manager->GetEntryTable()->GetEntry(5)->SetProbability(0.5);
  VORTBDTNode* root = handle->GetRoot();
  EXPECT_EQ(manager->ComputeSize(root), 6);
  EXPECT_EQ(manager->ComputeNumberOfProducts(root), 3.0);
  EXPECT_EQ(manager->ComputeSizeOfSumOfProducts(root, 0.0), 6.0);
  EXPECT_EQ(manager->ComputeLowestOrder(root), 1);
  EXPECT_EQ(manager->ComputeHighestOrder(root), 3);
  int counts[5] = {0};
  manager->CountProductsByOrder(root, 0, counts);
  EXPECT_EQ(std::vector<int>(counts, counts + 5), (std::vector<int>{0, 1, 1, 1, 0}));
  // Indexed by variable, so the highest index 5 needs six slots. Variable 2 counts twice, from {1,
  // 2} and {2, 4, 5}.
  int64_t occurrences[6] = {0};
  int products = 0;
  manager->ComputeNumbersOfOccurrences(root, occurrences, &products, 5);
  EXPECT_EQ(products, 3);
  EXPECT_EQ(std::vector<int64_t>(occurrences, occurrences + 6), (std::vector<int64_t>{0, 1, 2, 1, 1, 1}));
  EXPECT_DOUBLE_EQ(manager->ComputeMaximumProductProbability(root), 0.2);
  double rea = 0.2 + 0.1 + 0.1;
  // The products are worth 0.5 * 0.4 = 0.2, 0.1 and 0.4 * 0.5 * 0.5 = 0.1. Their sum is 0.4, while
  // the next bound gives 1 - 0.648 = 0.352.
  EXPECT_DOUBLE_EQ(handle->ComputeProbability(VORTBDTHandle::RARE_EVENT), rea);
  EXPECT_DOUBLE_EQ(handle->ComputeProbability(VORTBDTHandle::MINCUT_UPPER_BOUND), 1 - 0.8 * 0.9 * 0.9);
  EXPECT_EQ(handle->ComputeProbability(VORTBDTHandle::EXACT), 0.0);

  // Forced states: 3 true makes {3} certain, 2 false drops the products holding it.
  manager->GetEntryTable()->GetEntry(3)->SetState(VORTBDTEntry::FORCED_TRUE);
  manager->GetEntryTable()->GetEntry(2)->SetState(VORTBDTEntry::FORCED_FALSE);
  EXPECT_DOUBLE_EQ(handle->ComputeProbability(VORTBDTHandle::RARE_EVENT), 1.0);
  EXPECT_DOUBLE_EQ(handle->ComputeProbability(VORTBDTHandle::MINCUT_UPPER_BOUND), 1.0);
  EXPECT_DOUBLE_EQ(handle->ComputeProbability(VORTBDTHandle::PIVOTAL_UPPER_BOUND), 1.0);
  manager->GetEntryTable()->GetEntry(3)->SetState(VORTBDTEntry::FORCED_FALSE);
  EXPECT_DOUBLE_EQ(handle->ComputeProbability(VORTBDTHandle::PIVOTAL_UPPER_BOUND), 0.0);

  // Probabilities pushed into the leaves: {1, 2} gets 0.2 and 0.2 is not a float.
  EXPECT_TRUE(manager->UpdateProductProbabilities(root, 1.0));
  // The last inserted leaf is that of {2, 4, 5}. Entry 2 is still forced false here, yet the leaf
  // holds 0.1: forced states do not enter the leaf probabilities.
  EXPECT_EQ(handle->GetLastInsertedLeaf()->probability, static_cast<float>(0.4 * 0.5 * 0.5));
}

TEST_F(VORTBDT, EmptyTreeAndTwoSingletons) {
  VORTBDTNode* empty = handle->GetRoot();
  EXPECT_EQ(manager->ComputeLowestOrder(empty), 2147483647);
  EXPECT_EQ(manager->ComputeHighestOrder(empty), -1);
  EXPECT_EQ(manager->ComputeSize(empty), 0);
  EXPECT_EQ(manager->ComputeNumberOfProducts(empty), 0.0);
  EXPECT_EQ(handle->ComputeProbability(VORTBDTHandle::MINCUT_UPPER_BOUND), 0.0);
  EXPECT_FALSE(manager->UpdateProductProbabilities(empty, 1.0));

  Insert({1}, 0.6);
  Insert({2}, 0.6);
  manager->GetEntryTable()->GetEntry(1)->SetProbability(0.6);
  manager->GetEntryTable()->GetEntry(2)->SetProbability(0.6);
  // The sum 0.6 + 0.6 = 1.2 is capped at 1. The other two bounds give 1 - 0.4 * 0.4 = 0.84, up to
  // rounding.
  EXPECT_EQ(handle->ComputeProbability(VORTBDTHandle::RARE_EVENT), 1.0);
  EXPECT_NEAR(handle->ComputeProbability(VORTBDTHandle::MINCUT_UPPER_BOUND), 0.84, 1e-15);
  EXPECT_NEAR(handle->ComputeProbability(VORTBDTHandle::PIVOTAL_UPPER_BOUND), 0.84, 1e-15);
  EXPECT_EQ(manager->ComputeLowestOrder(handle->GetRoot()), 1);
}

TEST_F(VORTBDT, ReinsertProductsRebuildsTheOrder) {
  for (int i = 1; i <= 6; i++) Insert({i}, 0.1 * i);
  // The new values run the other way: {1} goes from 0.1 to 0.6 and {6} from 0.6 to 0.1. The update
  // changes the leaves in place, so the product tree is out of order until it is rebuilt.
  for (int i = 1; i <= 6; i++) manager->GetEntryTable()->GetEntry(i)->SetProbability(0.7 - 0.1 * i);
  ASSERT_TRUE(manager->UpdateProductProbabilities(handle->GetRoot(), 1.0));
  // The old root is saved before it is cleared, as ReinsertProducts walks from it. The count goes
  // to 0 because reinsertion counts the six leaves again.
  VORTBDTNode* old = handle->GetProductTreeRoot();
  handle->SetProductTreeRoot(nullptr);
  handle->SetProductCount(0);
  handle->ReinsertProducts(old);
  EXPECT_EQ(handle->GetProductCount(), 6);
  std::vector<VORTBDTNode*> order = InOrder(handle->GetProductTreeRoot());
  ASSERT_EQ(order.size(), 6u);
  for (size_t i = 1; i < order.size(); i++) EXPECT_GT(order[i - 1]->probability, order[i]->probability);
}

TEST_F(VORTBDT, ModulesAreReplacedByTheirProducts) {
  VORTBDTEntryTable* entries = manager->GetEntryTable();
  for (int i = 1; i <= 6; i++) entries->GetEntry(i)->SetProbability(0.1 * i);
  VORTBDTHandle module(manager);
  Insert({1}, 0.1, nullptr, &module);
  Insert({2, 3}, 0.06, nullptr, &module);
  VORTBDTHandle inner(manager);
  Insert({6}, 0.6, nullptr, &inner);
  // The entry receives the root as it is now. A later insertion could put a new node above it, so
  // the modules are filled first.
  entries->GetEntry(10)->SetModuleRoot(module.GetRoot());
  entries->GetEntry(11)->SetModuleRoot(inner.GetRoot());
  Insert({4, 10}, 1.0);
  Insert({5}, 0.5);
  Insert({10, 11}, 1.0);
  VORTCutoff cutoff(100, 10, 0.0, 0.0, 1.0);
  // Entry 10 stands for {1} or {2, 3}, entry 11 for {6}. {4, 10} becomes {1, 4} and {2, 3, 4},
  // {10, 11} becomes {1, 6} and {2, 3, 6}. Probabilities come from the entries, not from the 1.0
  // given at insertion, so {2, 3, 4} is last with 0.024.
  handle->SubstituteModules(&cutoff);
  EXPECT_EQ(Products(handle->GetRoot()),
            (std::set<Product>{{1, 4}, {2, 3, 4}, {5}, {1, 6}, {2, 3, 6}}));
  EXPECT_EQ(handle->GetProductCount(), 5);
  std::vector<VORTBDTNode*> order = InOrder(handle->GetProductTreeRoot());
  EXPECT_EQ(order.front()->probability, static_cast<float>(0.5));
  EXPECT_EQ(order.back()->probability, static_cast<float>(0.2 * 0.3 * 0.4));

  // A bounded order cuts the long extensions.
  VORTBDTHandle bounded(manager);
  Insert({4, 10}, 1.0, nullptr, &bounded);
  VORTCutoff orderTwo(100, 2, 0.0, 0.0, 1.0);
  // {1, 4} has order 2 and fits, while {2, 3, 4} has order 3 and is dropped. Entry 10 is expanded
  // a second time, so the first substitution must leave the module tree intact.
  bounded.SubstituteModules(&orderTwo);
  EXPECT_EQ(Products(bounded.GetRoot()), (std::set<Product>{{1, 4}}));
}

TEST_F(VORTBDT, DeepProductsNeedNoDeepRecursion) {
  // One product of 100000 items is a chain of as many tests, where one stack frame per level could
  // exhaust the stack. Products is unsuited to this tree, as it copies the path at each level.
  const int n = 100000;
  Product p;
  for (int i = 1; i <= n; i++) p.push_back(i);
  VORTBDTNode* leaf = Insert(p, 0.5);
  ASSERT_NE(leaf, nullptr);
  Insert({n + 1}, 0.5);
  VORTBDTNode* root = handle->GetRoot();
  EXPECT_EQ(manager->ComputeSize(root), n + 1);
  EXPECT_EQ(manager->ComputeHighestOrder(root), n);
  EXPECT_EQ(manager->ComputeLowestOrder(root), 1);
  EXPECT_EQ(manager->ComputeSizeOfSumOfProducts(root, 0.0), n + 1.0);
  manager->GetEntryTable()->GetEntry(n + 1);  // probability 1.0 at creation
  EXPECT_EQ(handle->ComputeProbability(VORTBDTHandle::PIVOTAL_UPPER_BOUND), 1.0);
  handle->SetRoot(manager->RemoveLeaf(leaf, root));
  EXPECT_EQ(manager->ComputeSize(handle->GetRoot()), 1);
  long before = manager->GetUniqueTable()->CountFreeNodes();
  manager->GetUniqueTable()->FreeSubtree(handle->GetRoot());
  // What remained was one test and its product leaf. These two become free, while the empty leaf
  // on the else side does not.
  EXPECT_EQ(manager->GetUniqueTable()->CountFreeNodes(), before + 2);
}

TEST_F(VORTBDT, PagesGrowAndResetRestoresTheStore) {
  VORTBDTUniqueTable* table = manager->GetUniqueTable();
  EXPECT_EQ(table->GetPage(0)->GetNumberOfNodes(), 32768);
  std::vector<int> sizes;
  // Page 0 exists from the start. Each added page doubles the one before until 32768 * 32 =
  // 1048576, and further pages stay at that size.
  for (int i = 0; i < 7; i++) table->AddPage();
  for (int i = 0; i <= table->GetLastPage(); i++) sizes.push_back(table->GetPage(i)->GetNumberOfNodes());
  EXPECT_EQ(sizes, (std::vector<int>{32768, 65536, 131072, 262144, 524288, 1048576, 1048576, 1048576}));
  manager->GetEntryTable()->GetEntry(20000);
  EXPECT_GE(manager->GetEntryTable()->GetCapacity(), 20001);
  // The handle refers to nodes that Reset takes back, so it is deleted first. The new one made
  // afterwards is what TearDown deletes.
  delete handle;
  VORTBDTNode* empty = manager->Reset();
  handle = new VORTBDTHandle(manager);
  EXPECT_EQ(handle->GetRoot(), empty);
  EXPECT_EQ(table->GetLastPage(), 0);
  // One node of the first page is in use: the empty leaf that Reset returned.
  EXPECT_EQ(table->CountFreeNodes(), 32767);
  EXPECT_EQ(manager->GetEntryTable()->GetHighestIndex(), 0);
  EXPECT_NE(Insert({1}, 0.1), nullptr);
}

TEST(VORTMinimalCutset, ResizeKeepsItemsAndRefusesToShrinkBelowTheCount) {
  VORTMinimalCutset c(2);
  c.Append(5);
  c.Append(7);
  c.Append(9);
  EXPECT_EQ(c.GetCapacity(), 2 + 1024);
  // Three items do not fit in two slots, so this request has no effect, while Resize(3) fits
  // exactly and is carried out.
  c.Resize(2);
  EXPECT_EQ(c.GetCapacity(), 2 + 1024);
  c.Resize(3);
  EXPECT_EQ(c.GetCapacity(), 3);
  EXPECT_EQ(std::vector<int>(c.GetItems(), c.GetItems() + 3), (std::vector<int>{5, 7, 9}));
  EXPECT_EQ(c.GetProbability(), 1.0);
}
