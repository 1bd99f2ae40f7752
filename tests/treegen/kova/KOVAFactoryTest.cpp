// Tests of the decision-diagram core: constants, domains, variables, unique nodes, handles.
#include <gtest/gtest.h>

#include <string>

#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVADomain.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVANode.h"
#include "treegen/kova/KOVAVariable.h"
#include "utility/UTRawString.h"

namespace {

// ToString hands over a buffer that the caller releases with UTRawString::Free, so the text is
// copied first.
std::string Text(const KOVAConstant* constant) {
  char* text = constant->ToString();
  std::string result = text;
  UTRawString::Free(text);
  return result;
}

}  // namespace

TEST(KOVAConstant, OrderAndText) {
  KOVAConstant nil, no(false), yes(true), three(3), half(0.5), threeReal(3.0), a("a"), b("b");
  // nil < false < true < numbers by value < symbols in strcmp order.
  const KOVAConstant* order[] = {&nil, &no, &yes, &half, &three, &a, &b};
  // Takes all 49 ordered pairs, so each comparison is also checked with its sides swapped and each
  // constant against itself.
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 7; ++j) {
      // The trace number is the pair of indices: 23 means yes (2) against half (3).
      SCOPED_TRACE(i * 10 + j);
      int c = order[i]->Compare(order[j]);
      EXPECT_EQ(i < j, c < 0);
      EXPECT_EQ(i == j, c == 0);
    }
  }
  // An integer and a real of equal value compare as equal but keep their own type and text, "3"
  // and "3.0".
  EXPECT_EQ(0, three.Compare(&threeReal));
  EXPECT_EQ("nil", Text(&nil));
  EXPECT_EQ("false", Text(&no));
  EXPECT_EQ("3", Text(&three));
  EXPECT_EQ("3.0", Text(&threeReal));
  EXPECT_EQ("0.5", Text(&half));
  EXPECT_EQ("b", Text(&b));
  KOVAConstant temp("x");
  // Setting a number on a symbol changes its type as well as its value.
  temp.Set(7);
  EXPECT_EQ(KOVAConstant::INTEGER, temp.GetType());
  EXPECT_EQ("7", Text(&temp));
}

TEST(KOVAFactory, ConstantsAreUnique) {
  KOVAFactory factory;
  // The leaves carry ordinary constants of the factory: false for the empty set, true for the
  // empty product. Asking for those values returns the same pointers.
  EXPECT_EQ(factory.GetEmptySetLeaf()->GetConstant(), factory.NewConstant(false));
  EXPECT_EQ(factory.GetEmptyProductLeaf()->GetConstant(), factory.NewConstant(true));
  // Uniqueness follows Compare, so the first form created wins: 3 gives back the real 3.0 and
  // prints as "3.0".
  KOVAConstant* real = factory.NewConstant(3.0);
  EXPECT_EQ(real, factory.NewConstant(3));
  EXPECT_EQ("3.0", Text(factory.NewConstant(3)));
  EXPECT_EQ(factory.NewConstant("on"), factory.NewConstant("on"));
  EXPECT_EQ(factory.NewConstant(), factory.NewConstant());
  EXPECT_NE(factory.NewConstant(), factory.NewConstant(false));
}

TEST(KOVAFactory, DomainsAndVariables) {
  KOVAFactory factory;
  KOVADomain* boolean = factory.NewDomain("Boolean");
  factory.InsertConstantInDomain(factory.NewConstant(false), boolean);
  factory.InsertConstantInDomain(factory.NewConstant(true), boolean);
  // Inserting true again does not make the domain grow.
  factory.InsertConstantInDomain(factory.NewConstant(true), boolean);
  EXPECT_EQ(2, boolean->GetSize());
  boolean->Terminate();
  // A terminated domain ignores new constants, so the size stays 2.
  factory.InsertConstantInDomain(factory.NewConstant(1), boolean);
  EXPECT_EQ(2, boolean->GetSize());
  // Re-created by name: emptied, still terminal, later insertions ignored.
  EXPECT_EQ(boolean, factory.NewDomain("Boolean"));
  EXPECT_EQ(0, boolean->GetSize());
  factory.InsertConstantInDomain(factory.NewConstant(true), boolean);
  EXPECT_EQ(0, boolean->GetSize());
  EXPECT_EQ(boolean, factory.LookForDomain("Boolean"));
  EXPECT_EQ(nullptr, factory.LookForDomain("Other"));
  // Emptying the domain does not lose the constant: the factory's universe still finds the same
  // object.
  EXPECT_EQ(factory.NewConstant(true),
            factory.GetUniverse()->LookForConstant(true));

  KOVADomain* other = factory.NewDomain("x_dom");
  KOVAVariable* x = factory.NewVariable("x", boolean);
  KOVAVariable* y = factory.NewVariable("y", boolean);
  EXPECT_EQ(1, x->GetIndex());
  EXPECT_EQ(2, y->GetIndex());
  // Asking again for a known name returns the same variable with its index, but moves it to the
  // domain given last.
  EXPECT_EQ(x, factory.NewVariable("x", other));
  EXPECT_EQ(1, x->GetIndex());
  EXPECT_EQ(other, x->GetDomain());
  EXPECT_EQ(x, factory.GetVariable(1));
  EXPECT_EQ(y, factory.LookForVariable("y"));
  // An event variable of the same name is another variable.
  KOVAVariable* event = factory.NewEventVariable(nullptr, "x", boolean);
  EXPECT_NE(x, event);
  // Both kinds of variable draw on one index sequence, so the event variable follows x (1) and y
  // (2), while their names are looked up separately.
  EXPECT_EQ(3, event->GetIndex());
  EXPECT_EQ(event, factory.LookForEventVariable("x"));
  EXPECT_EQ(x, factory.LookForVariable("x"));
}

TEST(KOVAFactory, NodesAreUniqueAndNumberedInCreationOrder) {
  KOVAFactory factory;
  KOVADomain* boolean = factory.NewDomain("Boolean");
  KOVAVariable* x = factory.NewVariable("x", boolean);
  KOVAConstant* on = factory.NewConstant(true);
  KOVANode* zero = factory.GetEmptySetLeaf();
  KOVANode* one = factory.GetEmptyProductLeaf();
  // The two leaves take indices 0 and 1, so the first internal node is number 2.
  EXPECT_EQ(0, zero->GetIndex());
  EXPECT_EQ(1, one->GetIndex());
  KOVANode* a = factory.NewNode(x, on, one, zero);
  EXPECT_EQ(2, a->GetIndex());
  EXPECT_EQ(a, factory.NewNode(x, on, one, zero));
  // b tests x for false and passes on to a, which tests x for true: the values of one variable
  // form a chain along the otherwise sons.
  KOVANode* b = factory.NewNode(x, factory.NewConstant(false), one, a);
  EXPECT_EQ(3, b->GetIndex());
  int before = factory.GetNumberOfNodes();
  // A then son that is the empty set adds no product, so the factory returns the otherwise son, a,
  // and creates no node.
  EXPECT_EQ(a, factory.NewNode(x, on, zero, a));
  EXPECT_EQ(before, factory.GetNumberOfNodes());
  // GetOtherwiseSon skips the nodes that test the given variable. None tests null, so b itself
  // comes back; for x it passes b and a and ends on zero.
  EXPECT_EQ(b, b->GetOtherwiseSon(nullptr));
  EXPECT_EQ(zero, b->GetOtherwiseSon(x));
  EXPECT_TRUE(zero->IsLeaf());
  EXPECT_TRUE(b->IsInternalNode());

  // The flag spreads from b through a down to both leaves. It is put back to 0 the same way,
  // because nodes are shared within the factory.
  b->SetFlags(1);
  EXPECT_EQ(1, a->GetFlag());
  EXPECT_EQ(1, one->GetFlag());
  EXPECT_EQ(1, zero->GetFlag());
  b->SetFlags(0);
  EXPECT_EQ(0, a->GetFlag());
  EXPECT_EQ(0, one->GetFlag());
  EXPECT_EQ(0, zero->GetFlag());
  EXPECT_TRUE(factory.CheckTables());
}

TEST(KOVAFactory, Handles) {
  KOVAFactory factory;
  KOVAHandle* sum = factory.NewSumOfProducts(nullptr);
  EXPECT_EQ(nullptr, sum->GetName());
  // A new sum starts on the empty set and a new product on the empty product, the neutral elements
  // of or and and.
  EXPECT_EQ(factory.GetEmptySetLeaf(), sum->GetRootNode());
  EXPECT_EQ(1, sum->GetIndex());
  KOVAHandle* product = factory.NewProduct("p");
  EXPECT_STREQ("p", product->GetName());
  EXPECT_EQ(factory.GetEmptyProductLeaf(), product->GetRootNode());
  EXPECT_EQ(2, product->GetIndex());
  product->SetName(nullptr);
  EXPECT_EQ(nullptr, product->GetName());
  product->SetName("q");
  EXPECT_STREQ("q", product->GetName());
  // Renaming a handle changes it in place, so there are still two.
  EXPECT_EQ(2, factory.GetHandles().GetNumberOfItems());
}
