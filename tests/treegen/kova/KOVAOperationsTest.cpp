// Tests of the operations on sums of products: the Part's edge cases, a randomized comparison
// with a reference computed on explicit sets of products, and sums too wide for a call stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVADomain.h"
#include "treegen/kova/KOVAEvent.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAFaultTree.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVANode.h"
#include "treegen/kova/KOVAVariable.h"

namespace {

// A literal is (variable index, constant rank); a product lists its literals by variable index.
typedef std::pair<int, int> Literal;
// The reference takes front() as the top variable, so literals must stand in increasing variable
// index, one at most per variable. Pair comparison orders them by variable first and constant rank
// second.
typedef std::vector<Literal> Product;
typedef std::set<Product> Sum;

// ---- Reference: the definitions of the operations, on explicit sets of products.

bool IsZero(const Sum& s) { return s.empty(); }
// The size test comes first because begin() of an empty set must not be dereferenced. A sum such
// as {[x1=1]} also has size 1, so the product itself must be empty too.
bool IsOne(const Sum& s) { return s.size() == 1 && s.begin()->empty(); }
const Sum kZero;
const Sum kOne = {Product()};

// Needs at least one product and no empty product, since front() of an empty vector is undefined;
// callers test IsZero and IsOne first. That is enough while no product of a sum is a prefix of
// another, because the empty product then stands alone. For {[x1=1 x2=1], [x3=0]} the head is (1,
// 1).
Literal Head(const Sum& s) {
  Literal head = s.begin()->front();
  for (const Product& p : s) head = std::min(head, p.front());
  return head;
}

// Keeps the products that start with key and strips that literal: with key (1, 1), {[x1=1 x2=1],
// [x3=0]} gives {[x2=1]}. A product equal to [key] becomes the empty product, so the result can be
// kOne.
Sum Then(const Sum& s, Literal key) {
  Sum t;
  for (const Product& p : s)
    if (p.front() == key) t.insert(Product(p.begin() + 1, p.end()));
  return t;
}

// The complement of Then, with products left whole. Other constants of the same variable stay:
// without (1, 0), {[x1=0], [x1=1]} still holds [x1=1].
Sum Else(const Sum& s, Literal key) {
  Sum e;
  for (const Product& p : s)
    if (p.front() != key) e.insert(p);
  return e;
}

// Unlike Else, this drops the products of the variable for all its constants, which leaves the
// part of the sum that does not depend on it when the variable is the head.
Sum Otherwise(const Sum& s, int variable) {
  Sum e;
  for (const Product& p : s)
    if (p.front().first != variable) e.insert(p);
  return e;
}

// Rebuilds a sum from its two halves: Make(key, Then(s, key), Else(s, key)) equals s. An empty t
// adds nothing, so e comes back unchanged. The literals of t must come after key, or the new
// products would be out of order.
Sum Make(Literal key, const Sum& t, const Sum& e) {
  if (IsZero(t)) return e;
  Sum s = e;
  for (const Product& p : t) {
    Product q = {key};
    q.insert(q.end(), p.begin(), p.end());
    s.insert(q);
  }
  return s;
}

// Callers pass a one-product sum as p. Absorption happens only where one product is a prefix of
// the other: [x1=1] absorbs [x1=1 x2=1], but inserting [x2=1] into {[x1=1 x2=1]} keeps both,
// because the heads differ and p goes down the else side. This keeps sums free of prefixes, which
// Head and Then rely on.
Sum RefInsert(const Sum& p, const Sum& s) {
  if (IsZero(p)) return s;
  if (IsOne(p) || IsOne(s)) return kOne;
  if (IsZero(s)) return p;
  Literal kp = Head(p), ks = Head(s);
  // The head of p comes before all heads in s, so p becomes the new first branch and s its else
  // part untouched.
  if (kp < ks) return Make(kp, Then(p, kp), s);
  if (kp > ks) return Make(ks, Then(s, ks), RefInsert(p, Else(s, ks)));
  return Make(kp, RefInsert(Then(p, kp), Then(s, ks)), Else(s, ks));
}

// Merges two sums by head order, as RefInsert does for one product. On equal heads the then parts
// are united, so [x1=1] and [x1=1 x2=1] meet as kOne and {[x2=1]} and give [x1=1].
Sum RefUnion(const Sum& a, const Sum& b) {
  if (IsOne(a)) return kOne;
  if (IsZero(a)) return b;
  if (IsOne(b)) return kOne;
  if (IsZero(b)) return a;
  Literal ka = Head(a), kb = Head(b);
  if (ka < kb) return Make(ka, Then(a, ka), RefUnion(Else(a, ka), b));
  if (ka > kb) return Make(kb, Then(b, kb), RefUnion(a, Else(b, kb)));
  return Make(ka, RefUnion(Then(a, ka), Then(b, kb)), RefUnion(Else(a, ka), Else(b, kb)));
}

// Keeps a product when it is in one sum and it or a prefix of it is in the other: {[x1=1]} with
// {[x1=1 x2=1]} gives {[x1=1 x2=1]}. It is not a logical conjunction: {[x2=1]} with {[x1=1 x2=1]}
// gives the empty set, since heads that differ are skipped.
Sum RefIntersection(const Sum& a, const Sum& b) {
  if (IsOne(a)) return b;
  if (IsZero(a)) return kZero;
  if (IsOne(b)) return a;
  if (IsZero(b)) return kZero;
  Literal ka = Head(a), kb = Head(b);
  if (ka < kb) return RefIntersection(Else(a, ka), b);
  if (ka > kb) return RefIntersection(a, Else(b, kb));
  return Make(ka, RefIntersection(Then(a, ka), Then(b, kb)),
              RefIntersection(Else(a, ka), Else(b, kb)));
}

// Removes from a each product that contains all the literals of some product of b, wherever they
// stand in it. {[x1=1 x2=1]} without {[x2=1]} is empty, although neither is a prefix of the other.
Sum RefWithout(const Sum& a, const Sum& b) {
  if (IsOne(b)) return kZero;
  // If a is kOne and b is not, the empty product stays, as no non-empty product of b can be
  // contained in it.
  if (IsZero(b) || IsOne(a) || IsZero(a)) return a;
  Literal ka = Head(a), kb = Head(b);
  // No product of b mentions the head variable of a, so b applies in full below the literal as
  // well as beside it.
  if (ka.first < kb.first) return Make(ka, RefWithout(Then(a, ka), b), RefWithout(Else(a, ka), b));
  // Heads in a only grow, so no product of a can hold the literal kb; the products of b that start
  // with it cannot remove anything.
  if (kb.first < ka.first || ka.second > kb.second) return RefWithout(a, Else(b, kb));
  // Same variable, smaller constant in a: products under ka cannot hold another constant of that
  // variable, so only the products of b without it count there. The else part may still meet kb
  // and gets b whole.
  if (ka.second < kb.second) {
    return Make(ka, RefWithout(Then(a, ka), Otherwise(b, ka.first)), RefWithout(Else(a, ka), b));
  }
  // Under the common literal a product can be removed in two ways: by a product of b that starts
  // with it, now stripped of it, or by one that does not use it. Both are subtracted in turn.
  return Make(ka, RefWithout(RefWithout(Then(a, ka), Then(b, kb)), Else(b, kb)),
              RefWithout(Else(a, ka), Else(b, kb)));
}

// The x-run of a sum: the constants of its head variable in order.
std::vector<int> Run(const Sum& s, int variable) {
  // The set sorts the constants and drops duplicates, so the size of the run can be compared with
  // the size of the domain.
  std::set<int> constants;
  for (const Product& p : s)
    if (p.front().first == variable) constants.insert(p.front().second);
  return std::vector<int>(constants.begin(), constants.end());
}

// First finds the products that hold whatever the value of x, then drops from each branch what
// they subsume. {[x1=0 x2=1], [x1=1 x2=1]} has a full run for two values: the branches share
// [x2=1], r becomes {[x2=1]}, both branches become empty, and {[x2=1]} is the result.
Sum RefMinimize(const Sum& s, const std::map<int, int>& domainSizes) {
  if (IsZero(s) || IsOne(s)) return s;
  int x = Head(s).first;
  std::vector<int> run = Run(s, x);
  Sum r = Otherwise(s, x);
  // Only a run that names all the values of the domain lets x be dropped; with one value absent
  // the common products still depend on x.
  if (int(run.size()) == domainSizes.at(x)) {
    Sum t = Then(s, {x, run[0]});
    for (size_t i = 1; i < run.size(); ++i) t = RefIntersection(t, Then(s, {x, run[i]}));
    r = RefUnion(t, r);
  }
  if (!IsZero(r) && !IsOne(r)) r = RefMinimize(r, domainSizes);
  Sum acc = r;
  for (int i = int(run.size()) - 1; i >= 0; --i) {
    // Subtracting before the recursion means that only products given by s or found in r take part
    // below. An r equal to kOne empties each branch, so the result is then kOne.
    Sum t = RefWithout(Then(s, {x, run[i]}), r);
    if (!IsZero(t) && !IsOne(t)) t = RefMinimize(t, domainSizes);
    acc = Make({x, run[i]}, t, acc);
  }
  return acc;
}

// Differs from RefMinimize in the order inside each branch: primes are computed on the whole
// branch and r is subtracted afterwards. For {[x1=1 x2=0 x3=1], [x1=1 x2=1 x3=1], [x2=1 x3=1]} the
// branch x1=1 first reduces to [x3=1], so the result is {[x1=1 x3=1], [x2=1 x3=1]}. Subtracting
// first would lose a product needed for that step and keep [x1=1 x2=0 x3=1].
Sum RefPrime(const Sum& s, const std::map<int, int>& domainSizes) {
  if (IsZero(s) || IsOne(s)) return s;
  int x = Head(s).first;
  std::vector<int> run = Run(s, x);
  Sum r = Otherwise(s, x);
  if (int(run.size()) == domainSizes.at(x)) {
    Sum t = Then(s, {x, run[0]});
    for (size_t i = 1; i < run.size(); ++i) t = RefIntersection(t, Then(s, {x, run[i]}));
    r = RefUnion(t, r);
  }
  if (!IsZero(r) && !IsOne(r)) r = RefPrime(r, domainSizes);
  Sum acc;
  for (size_t i = 0; i < run.size(); ++i) {
    Sum t = Then(s, {x, run[i]});
    if (!IsZero(t) && !IsOne(t)) t = RefPrime(t, domainSizes);
    Sum value = Make({x, run[i]}, RefWithout(t, r), kZero);
    acc = i == 0 ? value : RefUnion(acc, value);
  }
  // The branches all start with x and r only uses later variables, so this union cannot mix the
  // two, except that r equal to kOne absorbs everything.
  return RefUnion(acc, r);
}

// The fewest and the most literals of the products: (INT_MAX, -1) for the empty set.
std::pair<int, int> Lengths(const Sum& s) {
  // These start values are neutral for min and max. The sum kOne gives (0, 0), so the two constant
  // sums stay distinct.
  std::pair<int, int> lengths(INT_MAX, -1);
  for (const Product& p : s) {
    lengths.first = std::min(lengths.first, int(p.size()));
    lengths.second = std::max(lengths.second, int(p.size()));
  }
  return lengths;
}

// The empty set prints as "{ }" and the sum of the empty product as "{ [ ] }", so failure messages
// tell them apart.
std::string Show(const Sum& s) {
  std::string text = "{";
  for (const Product& p : s) {
    text += " [";
    for (const Literal& l : p) text += " x" + std::to_string(l.first) + "=" + std::to_string(l.second);
    text += " ]";
  }
  return text + " }";
}

// ---- The diagrams under test, read back as explicit sets.

class Fixture {
public:
  // Variables 1..n; variable 4 (when present) has the three constants false, true, 2.
  Fixture(int n, bool cache) {
    factory.SetCacheEnabled(cache);
    // The position in this vector is the constant rank used in Literal; rank is the inverse map
    // that Read needs.
    constants = {factory.NewConstant(false), factory.NewConstant(true), factory.NewConstant(2)};
    for (int i = 0; i < 3; ++i) rank[constants[i]] = i;
    KOVADomain* boolean = factory.NewDomain("Boolean");
    boolean->InsertConstant(constants[0]);
    boolean->InsertConstant(constants[1]);
    KOVADomain* three = factory.NewDomain("three");
    for (KOVAConstant* c : constants) three->InsertConstant(c);
    for (int i = 1; i <= n; ++i) {
      std::string name = "x" + std::to_string(i);
      factory.NewVariable(name.c_str(), i == 4 ? three : boolean);
      // Must equal the number of constants put in the variable's domain, since the reference
      // compares run lengths with it.
      sizes[i] = i == 4 ? 3 : 2;
    }
  }

  // Starts from the empty set, and each product from the empty product, so kZero and kOne need no
  // special case. If no product of s is a prefix of another, Read gives s back.
  KOVANode* Build(const Sum& s) {
    KOVANode* sum = factory.GetEmptySetLeaf();
    for (const Product& p : s) {
      KOVANode* product = factory.GetEmptyProductLeaf();
      for (const Literal& l : p) {
        product = factory.SetValueOfVariableInProduct(factory.GetVariable(l.first),
                                                      constants[l.second], product);
      }
      sum = factory.InsertProductInSumOfProducts(product, sum);
    }
    return sum;
  }

  Sum Read(KOVANode* root) {
    Sum s;
    // Each entry pairs a node with the literals chosen on the way to it. An explicit stack
    // replaces recursion.
    std::vector<std::pair<KOVANode*, Product>> stack = {{root, Product()}};
    while (!stack.empty()) {
      KOVANode* n = stack.back().first;
      Product p = stack.back().second;
      stack.pop_back();
      if (n == factory.GetEmptyProductLeaf()) {
        s.insert(p);
      } else if (n->IsInternalNode()) {
        // The else son must be pushed before the literal is added to p: taking the else branch
        // chooses no value for the variable. The empty-set leaf matches neither test, so a path
        // that ends there yields no product.
        stack.push_back({n->GetElseSon(), p});
        p.push_back({n->GetIndexOfVariable(), rank[n->GetConstant()]});
        stack.push_back({n->GetThenSon(), p});
      }
    }
    return s;
  }

  KOVAFactory factory;
  std::vector<KOVAConstant*> constants;
  std::map<KOVAConstant*, int> rank;
  std::map<int, int> sizes;
};

Product RandomProduct(std::mt19937& random, int n) {
  Product p;
  for (int i = 1; i <= n; ++i) {
    // Each variable is left out about half the time, so with n = 5 about one product in 32 is
    // empty. Going through the variables in order keeps the literals sorted.
    if (random() % 2 == 0) continue;
    p.push_back({i, int(random() % (i == 4 ? 3 : 2))});
  }
  return p;
}

Sum RandomSum(std::mt19937& random, int n) {
  Sum s;
  // Zero to six attempts; zero gives the empty set, so the operations are also run on that
  // operand.
  int count = int(random() % 7);
  for (int i = 0; i < count; ++i) {
    Product p = RandomProduct(random, n);
    // The empty product is rare: it absorbs the whole sum.
    if (p.empty() && random() % 4 != 0) continue;
    // Goes through RefInsert rather than set::insert, so that no product is a prefix of another;
    // otherwise Then could yield an empty product beside others, and Head would call front() on
    // it.
    s = RefInsert({p}, s);
  }
  return s;
}

}  // namespace

TEST(KOVAOperations, RandomSumsAgreeWithExplicitSetsWithAndWithoutCache) {
  // A fixed seed with plain modulo makes the sums the same in each run: the standard fixes the
  // output of mt19937, but not that of its distributions.
  std::mt19937 random(20261217);
  Fixture cached(5, true);
  Fixture plain(5, false);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    Sum a = RandomSum(random, 5);
    Sum b = RandomSum(random, 5);
    struct Result {
      const char* name;
      Sum expected;
      // A plain function pointer, so the lambdas below must capture nothing; they receive the
      // fixture as an argument and can run on either factory.
      KOVANode* (*run)(Fixture&, KOVANode*, KOVANode*);
    };
    const Result results[] = {
        {"union", RefUnion(a, b),
         [](Fixture& f, KOVANode* x, KOVANode* y) { return f.factory.ComputeUnion(x, y); }},
        {"intersection", RefIntersection(a, b),
         [](Fixture& f, KOVANode* x, KOVANode* y) { return f.factory.ComputeIntersection(x, y); }},
        {"without", RefWithout(a, b),
         [](Fixture& f, KOVANode* x, KOVANode* y) { return f.factory.ComputeWithout(x, y); }},
        {"minimize", RefMinimize(a, cached.sizes),
         [](Fixture& f, KOVANode* x, KOVANode*) { return f.factory.Minimize(x); }},
        {"prime implicants", RefPrime(a, cached.sizes),
         [](Fixture& f, KOVANode* x, KOVANode*) { return f.factory.ComputePrimeImplicants(x); }},
    };
    // Both factories must receive the same calls in the same order, or the node numbers compared
    // below would differ for reasons other than the cache.
    KOVANode* a1 = cached.Build(a);
    KOVANode* b1 = cached.Build(b);
    KOVANode* a2 = plain.Build(a);
    KOVANode* b2 = plain.Build(b);
    // Checks the round trip first: if Build or Read were wrong, the comparisons below would say
    // nothing about the operations.
    ASSERT_EQ(a, cached.Read(a1)) << Show(a) << " read " << Show(cached.Read(a1));
    ASSERT_EQ(a1->GetIndex(), a2->GetIndex());
    for (const Result& r : results) {
      SCOPED_TRACE(r.name);
      KOVANode* n1 = r.run(cached, a1, b1);
      KOVANode* n2 = r.run(plain, a2, b2);
      EXPECT_EQ(r.expected, cached.Read(n1))
          << "a = " << Show(a) << "\nb = " << Show(b) << "\nexpected " << Show(r.expected)
          << "\ngot " << Show(cached.Read(n1));
      // The memo table changes no result and no node number.
      EXPECT_EQ(n1->GetIndex(), n2->GetIndex());
      // Each node knows the lengths of its shortest and longest products.
      EXPECT_EQ(Lengths(r.expected),
                std::make_pair(n1->GetShortestProduct(), n1->GetLongestProduct()));
    }
  }
  EXPECT_EQ(cached.factory.GetNumberOfNodes(), plain.factory.GetNumberOfNodes());
  EXPECT_TRUE(cached.factory.CheckTables());
  EXPECT_TRUE(plain.factory.CheckTables());
}

TEST(KOVAOperations, EdgeCases) {
  Fixture f(5, true);
  KOVAFactory& k = f.factory;
  KOVANode* zero = k.GetEmptySetLeaf();
  KOVANode* one = k.GetEmptyProductLeaf();
  // (x1 and x2) or (not x3), a sum that is neither of the two leaves.
  KOVANode* s = f.Build({{{1, 1}, {2, 1}}, {{3, 0}}});
  EXPECT_EQ(one, k.ComputeUnion(s, one));
  EXPECT_EQ(one, k.ComputeUnion(one, s));
  EXPECT_EQ(s, k.ComputeUnion(s, zero));
  EXPECT_EQ(s, k.ComputeUnion(zero, s));
  EXPECT_EQ(s, k.ComputeIntersection(one, s));
  EXPECT_EQ(zero, k.ComputeIntersection(zero, s));
  EXPECT_EQ(zero, k.ComputeWithout(s, one));
  EXPECT_EQ(one, k.ComputeWithout(one, s));
  EXPECT_EQ(s, k.ComputeWithout(s, zero));

  // The shorter product absorbs the longer one, whichever comes first.
  KOVANode* longer = f.Build({{{1, 1}, {2, 1}}});
  // [x1=1] is a prefix of [x1=1 x2=1], so both orders of insertion must end on the very same node,
  // which pointer equality checks.
  KOVANode* shorter = f.Build({{{1, 1}}});
  EXPECT_EQ(shorter, k.InsertProductInSumOfProducts(shorter, longer));
  EXPECT_EQ(shorter, k.InsertProductInSumOfProducts(longer, shorter));
  EXPECT_EQ(s, k.InsertProductInSumOfProducts(zero, s));
  EXPECT_EQ(one, k.InsertProductInSumOfProducts(one, s));

  // Setting a value replaces the old one; the same value gives the same node.
  KOVAVariable* x1 = k.GetVariable(1);
  KOVANode* flipped = k.SetValueOfVariableInProduct(x1, f.constants[0], shorter);
  EXPECT_EQ(Sum({{{1, 0}}}), f.Read(flipped));
  EXPECT_EQ(shorter, k.SetValueOfVariableInProduct(x1, f.constants[1], shorter));
  EXPECT_EQ(zero, k.SetValueOfVariableInProduct(x1, f.constants[1], zero));

  // Handle forms store their result.
  KOVAHandle* product = k.NewProduct(nullptr);
  k.SetValueOfVariableInProduct(k.GetVariable(2), f.constants[1], product);
  KOVAHandle* sum = k.NewSumOfProducts("sum");
  EXPECT_EQ(product->GetRootNode(), k.InsertProductInSumOfProducts(product, sum));
  KOVAHandle* united = k.NewSumOfProducts("u");
  // united is both operand and result, so the operand must be read before the result is stored. It
  // starts as the empty set, hence the union is sum itself.
  k.ComputeUnion(sum, united, united);
  EXPECT_EQ(sum->GetRootNode(), united->GetRootNode());
  KOVAHandle* out = k.NewSumOfProducts("out");
  EXPECT_EQ(one, k.Minimize(k.NewProduct("p"), out));
  EXPECT_EQ(zero, k.ComputePrimeImplicants(k.NewSumOfProducts("z"), out));
}

TEST(KOVAOperations, MinimisationFollowsTheDomainAtEachCall) {
  // e has index 1, a index 2: (e = false and a = true) or (e = true and a = true).
  KOVAFactory factory;
  KOVADomain* domain = factory.NewDomain("e_dom");
  KOVAConstant* no = factory.NewConstant(false);
  KOVAConstant* yes = factory.NewConstant(true);
  domain->InsertConstant(no);
  domain->InsertConstant(yes);
  KOVAVariable* e = factory.NewVariable("e", domain);
  KOVAVariable* a = factory.NewVariable("a", domain);
  KOVANode* one = factory.GetEmptyProductLeaf();
  KOVANode* zero = factory.GetEmptySetLeaf();
  KOVANode* aTrue = factory.NewNode(a, yes, one, zero);
  // Built from the inside out: the node for e = true must exist before it can be the else son of
  // the node for e = false.
  KOVANode* sum = factory.NewNode(e, no, aTrue, factory.NewNode(e, yes, aTrue, zero));
  EXPECT_EQ(aTrue, factory.Minimize(sum));
  EXPECT_EQ(aTrue, factory.ComputePrimeImplicants(sum));
  // A third value of e: the run no longer covers the domain, and no stale result is reused.
  domain->InsertConstant(factory.NewConstant(2));
  // The run now names two of three values, so neither product is redundant. An answer remembered
  // from the two-value domain would be aTrue.
  EXPECT_EQ(sum, factory.Minimize(sum));
  EXPECT_EQ(sum, factory.ComputePrimeImplicants(sum));
}

// A run of one variable over thousands of values, as the glue makes for a counter: its prime
// implicants are built once, with no copy of the run per value. Even values carry (y and z),
// which the remainder (y) subsumes when there is one.
TEST(KOVAOperations, PrimeImplicantsOfAWideRunMakeNoCopyOfTheRun) {
  const int n = 3000;
  for (bool remainder : {false, true}) {
    SCOPED_TRACE(remainder ? "run over (y)" : "run over the empty set");
    KOVAFactory factory;
    KOVADomain* counter = factory.NewDomain("c_dom");
    std::vector<KOVAConstant*> values;
    // One value more than the run names: no consensus between the values.
    for (int v = 0; v <= n; ++v) {
      values.push_back(factory.NewConstant(v));
      counter->InsertConstant(values.back());
    }
    KOVADomain* boolean = factory.NewDomain("Boolean");
    KOVAConstant* yes = factory.NewConstant(true);
    boolean->InsertConstant(factory.NewConstant(false));
    boolean->InsertConstant(yes);
    KOVAVariable* c = factory.NewVariable("c", counter);
    KOVAVariable* y = factory.NewVariable("y", boolean);
    KOVAVariable* z = factory.NewVariable("z", boolean);
    KOVANode* one = factory.GetEmptyProductLeaf();
    KOVANode* zero = factory.GetEmptySetLeaf();
    KOVANode* yAndZ = factory.NewNode(y, yes, factory.NewNode(z, yes, one, zero), zero);
    KOVANode* r = remainder ? factory.NewNode(y, yes, one, zero) : zero;
    KOVANode* sum = r;
    KOVANode* expected = r;
    // Goes down from n - 1 so that the chain starts with value 0; value n stays out of the run
    // although it is in the domain.
    for (int v = n - 1; v >= 0; --v) {
      KOVANode* then = v % 2 == 0 ? yAndZ : one;
      sum = factory.NewNode(c, values[v], then, sum);
      // With the remainder, [c=v y z] contains [y] and disappears for the 1500 even values, while
      // [c=v] stays for the odd ones.
      if (v % 2 == 1 || !remainder) expected = factory.NewNode(c, values[v], then, expected);
    }
    // Taken after expected is built, so all nodes of the result already exist and an equal count
    // shows that the computation added none, not even intermediate ones.
    int before = factory.GetNumberOfNodes();
    EXPECT_EQ(expected, factory.ComputePrimeImplicants(sum));
    EXPECT_EQ(before, factory.GetNumberOfNodes());
    EXPECT_TRUE(factory.CheckTables());
  }
}

TEST(KOVAOperations, FlatSumOfOneHundredThousandProducts) {
  const int n = 100000;
  KOVAFactory factory;
  KOVADomain* boolean = factory.NewDomain("Boolean");
  KOVAConstant* yes = factory.NewConstant(true);
  boolean->InsertConstant(factory.NewConstant(false));
  boolean->InsertConstant(yes);
  std::vector<KOVAVariable*> variables;
  for (int i = 0; i < n; ++i) {
    std::string name = "v" + std::to_string(i);
    variables.push_back(factory.NewVariable(name.c_str(), boolean));
  }
  // Products {v_i = true}, inserted last first: each insertion is then a new head.
  KOVAHandle* all = factory.NewSumOfProducts("all");
  KOVAHandle* even = factory.NewSumOfProducts("even");
  for (int i = n - 1; i >= 0; --i) {
    KOVAHandle* product = factory.NewProduct(nullptr);
    factory.SetValueOfVariableInProduct(variables[i], yes, product);
    factory.InsertProductInSumOfProducts(product, all);
    if (i % 2 == 0) factory.InsertProductInSumOfProducts(product, even);
  }
  // Counts nodes along the else-chain. That equals the number of products here because each
  // product has a single literal, so each then son is the empty product leaf.
  auto count = [&](KOVANode* node) {
    int products = 0;
    for (; node->IsInternalNode(); node = node->GetElseSon()) ++products;
    return products;
  };
  EXPECT_EQ(n, count(all->GetRootNode()));
  // An insertion that walks the whole else-chain.
  KOVAHandle* last = factory.NewProduct(nullptr);
  factory.SetValueOfVariableInProduct(variables[n - 1], factory.NewConstant(false), last);
  // The new product has the last variable with another value, so it neither absorbs nor is
  // absorbed: n + 1 products. The form on nodes leaves the handle all at n products, which the
  // checks below need.
  EXPECT_EQ(n + 1, count(factory.InsertProductInSumOfProducts(last->GetRootNode(),
                                                                 all->GetRootNode())));
  KOVAHandle* odd = factory.NewSumOfProducts("odd");
  odd->SetRootNode(factory.ComputeWithout(all->GetRootNode(), even->GetRootNode()));
  EXPECT_EQ(n / 2, count(odd->GetRootNode()));
  EXPECT_EQ(all->GetRootNode(), factory.ComputeUnion(odd->GetRootNode(), even->GetRootNode()));
  EXPECT_EQ(even->GetRootNode(),
            factory.ComputeIntersection(all->GetRootNode(), even->GetRootNode()));
  // Each variable has one of its two values in the sum and no product contains another, so both
  // operations must give back the same node.
  EXPECT_EQ(all->GetRootNode(), factory.Minimize(all->GetRootNode()));
  EXPECT_EQ(all->GetRootNode(), factory.ComputePrimeImplicants(all->GetRootNode()));

  KOVAFaultTree tree;
  factory.CompileSumOfProductsIntoFaultTree(all, &tree);
  KOVAEvent* top = all->GetRootEvent();
  ASSERT_NE(nullptr, top);
  EXPECT_STREQ("all", top->GetName());
  EXPECT_EQ(KOVAEvent::OR, top->GetType());
  EXPECT_EQ(n, top->GetNumberOfChildren());
  EXPECT_STREQ("v0_true", static_cast<KOVAEvent*>(top->GetChildren().GetFirstItem())->GetName());
  KOVAList collected;
  top->CollectDescendants(&collected);
  // The n children plus top itself, which comes last.
  EXPECT_EQ(n + 1, collected.GetNumberOfItems());
  EXPECT_EQ(top, collected.GetLastItem());
  EXPECT_EQ(0, all->GetRootNode()->GetFlag());
}
