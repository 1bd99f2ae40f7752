// Tests of the sequence decision diagrams: products built variable by variable, sets built by
// additions, subsumption, node collection and the bookkeeping of variables and handles. The
// expected shapes were derived by hand from the operations' rules.
#include "pathgen/PATHGENFactory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pathgen/PATHGENHandle.h"
#include "pathgen/PATHGENNode.h"
#include "pathgen/PATHGENRecord.h"
#include "pathgen/PATHGENVariable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTListCursor.h"

namespace {

using Product = std::vector<std::string>;

// The variable names along the then-chain down to EP; "ES" when the chain ends in ES.
Product ProductOf(PATHGENFactory& f, PATHGENNode* node) {
  Product names;
  // Follows then-sons alone, which suits a handle that holds one product; in a larger set it would
  // give just the first. EP adds no name, so the empty product reads as an empty list.
  for (; node && node->IsInternalNode(); node = node->GetThenSon())
    names.push_back(node->GetVariable()->GetName());
  if (f.IsEmptySetLeaf(node)) names.push_back("ES");
  return names;
}

// Every product of a set, in then-before-else order.
std::vector<Product> ProductsOf(PATHGENFactory& f, PATHGENNode* root) {
  std::vector<Product> products;
  // An explicit stack in place of recursion: each entry is a node still to visit with the names
  // taken on the way to it.
  std::vector<std::pair<PATHGENNode*, Product>> stack{{root, {}}};
  while (!stack.empty()) {
    auto [node, prefix] = stack.back();
    stack.pop_back();
    if (f.IsEmptyProductLeaf(node)) products.push_back(prefix);
    if (!node || node->IsLeaf()) continue;
    // The else-son goes on first so that the then-son is popped first. It must also be pushed
    // before the name is added, because the else path does not take this variable.
    stack.emplace_back(node->GetElseSon(), prefix);
    prefix.push_back(node->GetVariable()->GetName());
    stack.emplace_back(node->GetThenSon(), prefix);
  }
  return products;
}

// The groups are 1, 2, 3 and 2, so b and d share one and show the order within a group.
struct Diagrams {
  Diagrams() {
    a = f.NewVariable("a", 1);
    b = f.NewVariable("b", 2);
    c = f.NewVariable("c", 3);
    d = f.NewVariable("d", 2);
  }
  // Sets the variables in the order given, which the ordering cases rely on. It starts from a new
  // product, whose root is the empty product, so an empty list yields that. Each call creates
  // another handle in the same factory.
  PATHGENHandle* Make(std::vector<PATHGENVariable*> const& variables) {
    PATHGENHandle* product = f.NewProduct(nullptr);
    for (PATHGENVariable* v : variables) f.SetValueOfVariableInProduct(v, product);
    return product;
  }
  PATHGENFactory f;
  PATHGENVariable *a, *b, *c, *d;
};

}  // namespace

TEST(PATHGENFactory, VariablesLeavesAndHandles) {
  Diagrams t;
  PATHGENFactory& f = t.f;
  EXPECT_EQ(4, f.GetNumberOfVariables());
  // A known name gives back the existing variable, and the new group is ignored: it stays 2.
  EXPECT_EQ(t.b, f.NewVariable("b", 9));
  EXPECT_EQ(2, t.b->GetGroupIndex());
  EXPECT_EQ(t.c, f.LookForVariable("c"));
  // By number, variables are found in creation order from 1, so 4 is d and 0 finds nothing.
  EXPECT_EQ(t.d, f.LookForVariable(4));
  EXPECT_EQ(nullptr, f.LookForVariable("e"));
  EXPECT_EQ(nullptr, f.LookForVariable(0));
  EXPECT_EQ(0, f.GetEmptySetLeaf()->GetIndex());
  EXPECT_EQ(1, f.GetEmptyProductLeaf()->GetIndex());
  EXPECT_EQ(-1, f.GetEmptySetLeaf()->GetGroupIndex());
  // A then-son ES removes the node; indices of new nodes start at 2.
  EXPECT_EQ(f.GetEmptyProductLeaf(), f.NewNode(t.a, f.GetEmptySetLeaf(), f.GetEmptyProductLeaf()));
  // The call above made no node, so this one takes index 2, the next after the two leaves.
  PATHGENNode* node = f.NewNode(t.a, f.GetEmptyProductLeaf(), f.GetEmptySetLeaf());
  EXPECT_EQ(2, node->GetIndex());
  EXPECT_EQ(1, t.a->GetNumberOfNodes());
  PATHGENHandle* first = f.NewProduct("p");
  PATHGENHandle* second = f.NewSumOfProducts("s");
  EXPECT_EQ(1, first->GetIndex());
  // Products and sums draw their indices from one sequence.
  EXPECT_EQ(2, second->GetIndex());
  EXPECT_STREQ("p", first->GetName());
  EXPECT_TRUE(f.IsEmptySetLeaf(second->GetRootNode()));
  f.DeleteHandle(first);
  UTListCursor* cursor = f.NewCursorOnHandles();
  cursor->ResetOnFirstItem();
  EXPECT_EQ(second, cursor->GetItem());
  delete cursor;
  // Names in name order through the cursor.
  UTAVLTreeCursor* names = f.NewCursorOnVariables();
  std::string order;
  for (names->ResetOnFirstItem(); !names->IsAfterLastItem(); names->Increment())
    order += static_cast<PATHGENVariable*>(names->GetItem())->GetName();
  delete names;
  EXPECT_EQ("abcd", order);
}

TEST(PATHGENFactory, ProductsAreOrderedByGroup) {
  Diagrams t;
  struct Case {
    char const* name;
    std::vector<PATHGENVariable*> set;
    Product expected;
  } cases[] = {
      {"empty product", {}, {}},
      {"one variable", {t.b}, {"b"}},
      {"a lower group goes first", {t.b, t.a}, {"a", "b"}},
      {"a higher group goes last", {t.a, t.b, t.c}, {"a", "b", "c"}},
      {"inserted into the middle", {t.c, t.a, t.b}, {"a", "b", "c"}},
      {"after the nodes of the same group", {t.b, t.d, t.a}, {"a", "b", "d"}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    PATHGENHandle* product = t.Make(c.set);
    // For {b, d, a}, both b and d are of group 2, so d goes behind b, and a of group 1 goes on
    // top: a, b, d.
    EXPECT_EQ(c.expected, ProductOf(t.f, product->GetRootNode()));
  }
  // A product that is the empty set stays it.
  PATHGENHandle* none = t.f.NewSumOfProducts(nullptr);
  t.f.SetValueOfVariableInProduct(t.a, none);
  EXPECT_TRUE(t.f.IsEmptySetLeaf(none->GetRootNode()));
}

TEST(PATHGENFactory, AdditionsBuildTheSet) {
  Diagrams t;
  PATHGENFactory& f = t.f;
  PATHGENHandle* set = f.NewSumOfProducts("set");
  f.AddSequence(t.Make({t.a, t.b}), set);
  EXPECT_EQ((std::vector<Product>{{"a", "b"}}), ProductsOf(f, set->GetRootNode()));
  f.AddSequence(t.Make({t.a, t.c}), set);
  // The new product shares node a and hangs c on the else-link of b.
  EXPECT_EQ((std::vector<Product>{{"a", "b"}, {"a", "c"}}), ProductsOf(f, set->GetRootNode()));
  f.AddSequence(t.Make({t.b}), set);
  // {b} is part of {a, b}, yet {a, b} stays: an addition does not remove the products that the new
  // one makes superfluous.
  EXPECT_EQ((std::vector<Product>{{"a", "b"}, {"a", "c"}, {"b"}}),
            ProductsOf(f, set->GetRootNode()));
  // The empty set as product changes nothing and gives ES back.
  PATHGENHandle* none = f.NewSumOfProducts(nullptr);
  EXPECT_TRUE(f.IsEmptySetLeaf(f.AddSequence(none, set)));
  EXPECT_EQ(3u, ProductsOf(f, set->GetRootNode()).size());
  // Calls are counted, not products: the empty set left the three products as they were but raised
  // the count to 4.
  EXPECT_EQ(4, f.GetSequenceNumber());
  // The empty product absorbs the set, and every later product.
  f.AddSequence(t.Make({}), set);
  EXPECT_TRUE(f.IsEmptyProductLeaf(set->GetRootNode()));
  f.AddSequence(t.Make({t.c}), set);
  EXPECT_TRUE(f.IsEmptyProductLeaf(set->GetRootNode()));
  EXPECT_EQ(6, f.GetSequenceNumber());
}

TEST(PATHGENFactory, Subsumption) {
  Diagrams t;
  PATHGENFactory& f = t.f;
  PATHGENHandle* set = f.NewSumOfProducts("set");
  f.AddSequence(t.Make({t.a, t.b}), set);
  f.AddSequence(t.Make({t.a, t.c}), set);
  struct Case {
    char const* name;
    std::vector<PATHGENVariable*> product;
    bool subsumed;
  } cases[] = {
      {"a superset of the first product", {t.a, t.b, t.c}, true},
      {"equal to the second product", {t.a, t.c}, true},
      {"missing the common variable", {t.b, t.c}, false},
      {"a subset of both", {t.a}, false},
      {"the empty product", {}, false},
      // The set's second product sits on the else-link below b: it must still be found.
      {"superset of the second product", {t.a, t.c, t.d}, true},
      {"same group, other order", {t.a, t.d, t.b}, true},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    // A product is subsumed when some product of the set has all its variables in it: {a, b, c}
    // contains {a, b}, while {a} contains neither {a, b} nor {a, c}.
    EXPECT_EQ(c.subsumed, f.IsSequenceSubsumed(set, t.Make(c.product)));
  }
  // The empty set has no product to find, so it subsumes nothing. The set made of the empty
  // product subsumes {b}, because its product asks for no variable.
  PATHGENHandle* empty = f.NewSumOfProducts(nullptr);
  EXPECT_FALSE(f.IsSequenceSubsumed(empty, t.Make({t.a})));
  PATHGENHandle* all = f.NewSumOfProducts(nullptr);
  f.AddSequence(t.Make({}), all);
  EXPECT_TRUE(f.IsSequenceSubsumed(all, t.Make({t.b})));
}

TEST(PATHGENFactory, CollectFlagsAndOtherwise) {
  Diagrams t;
  PATHGENFactory& f = t.f;
  PATHGENHandle* set = f.NewSumOfProducts("set");
  f.AddSequence(t.Make({t.a, t.b}), set);
  f.AddSequence(t.Make({t.a, t.c}), set);
  PATHGENNode* root = set->GetRootNode();
  PATHGENNode* bNode = root->GetThenSon();
  PATHGENNode* cNode = bNode->GetElseSon();
  ASSERT_EQ(t.b, bNode->GetVariable());
  ASSERT_EQ(t.c, cNode->GetVariable());
  UTList nodes;
  set->CollectNodes(&nodes);
  ASSERT_EQ(3, nodes.GetItemNumber());
  // Sons come before their parents, and the leaves are not collected. The flags are back at 0
  // afterwards.
  EXPECT_EQ(cNode, nodes.GetNthItem(1));
  EXPECT_EQ(bNode, nodes.GetNthItem(2));
  EXPECT_EQ(root, nodes.GetNthItem(3));
  for (PATHGENNode* n : {root, bNode, cNode}) EXPECT_EQ(0, n->GetFlag());
  root->SetFlags(5);
  for (PATHGENNode* n : {root, bNode, cNode}) EXPECT_EQ(5, n->GetFlag());
  root->SetFlags(0);
  // For the node's own variable the else-son comes back, for another variable the node itself.
  EXPECT_EQ(cNode, bNode->GetOtherwiseSon(t.b));
  EXPECT_EQ(bNode, bNode->GetOtherwiseSon(t.a));
  EXPECT_TRUE(f.IsEmptySetLeaf(cNode->GetOtherwiseSon(t.c)));
  EXPECT_LT(PATHGENNode::Compare(root, bNode), 0);
  EXPECT_EQ(0, PATHGENNode::Compare(bNode, bNode));
}

TEST(PATHGENFactory, LongProductsNeedNoDeepStack) {
  PATHGENFactory f;
  PATHGENHandle* product = f.NewProduct(nullptr);
  const int n = 50000;
  // Counting down puts each new variable on top, since it has the lowest group so far. Counting
  // up, each would belong at the far end of the chain.
  for (int i = n; i >= 1; --i)
    f.SetValueOfVariableInProduct(f.NewVariable(std::to_string(i).c_str(), i), product);
  PATHGENHandle* set = f.NewSumOfProducts(nullptr);
  f.AddSequence(product, set);
  EXPECT_TRUE(f.IsSequenceSubsumed(set, product));
  UTList nodes;
  set->CollectNodes(&nodes);
  EXPECT_EQ(n, nodes.GetItemNumber());
}

TEST(PATHGENRecord, StoreRetrieveAndHash) {
  PATHGENFactory f;
  PATHGENVariable* v = f.NewVariable("v", 1);
  PATHGENNode* x = f.NewNode(v, f.GetEmptyProductLeaf(), f.GetEmptySetLeaf());
  PATHGENRecord record;
  EXPECT_EQ(nullptr, record.RetrieveResult(1, x, x));
  EXPECT_EQ(x, record.StoreResult(1, x, f.GetEmptySetLeaf(), x));
  EXPECT_EQ(x, record.RetrieveResult(1, x, f.GetEmptySetLeaf()));
  EXPECT_EQ(nullptr, record.RetrieveResult(2, x, f.GetEmptySetLeaf()));
  // x has index 2 and the empty product leaf index 1, so the code is 3 + 32 + 1024 = 1059.
  EXPECT_EQ(3 + 16 * 2 + 1024 * 1, PATHGENRecord::ComputeHashcode(3, x, f.GetEmptyProductLeaf()));
  EXPECT_EQ(nullptr, f.RetrieveOperationResult(1, true, x, x));
  EXPECT_EQ(x, f.StoreOperationResult(1, true, x, x, x));
  // Unlike the record above, the factory gives null even though the same operation was just
  // stored, so a caller must be ready to compute the result again.
  EXPECT_EQ(nullptr, f.RetrieveOperationResult(1, true, x, x));
}
