// KOVA benchmark: one product per assignment of n Boolean variables with at least two true
// (all n variables named in each), inserted one by one, then prime implicants and
// minimisation; each phase timed with the operation memo table on and off.
// Usage: treegen_kova_bench [n] (default 16).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVADomain.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVANode.h"
#include "treegen/kova/KOVAVariable.h"

namespace {

double Seconds(clock_t start) { return double(clock() - start) / CLOCKS_PER_SEC; }

int CountProducts(KOVANode* node, KOVANode* one) {
  // Paths to the empty-product leaf, by an explicit stack.
  std::vector<KOVANode*> stack = {node};
  int count = 0;
  while (!stack.empty()) {
    KOVANode* n = stack.back();
    stack.pop_back();
    if (n == one) ++count;
    if (n->IsInternalNode()) {
      stack.push_back(n->GetElseSon());
      stack.push_back(n->GetThenSon());
    }
  }
  return count;
}

void Run(int n, bool cache) {
  KOVAFactory factory;
  factory.SetCacheEnabled(cache);
  KOVADomain* boolean = factory.NewDomain("Boolean");
  KOVAConstant* no = factory.NewConstant(false);
  KOVAConstant* yes = factory.NewConstant(true);
  boolean->InsertConstant(no);
  boolean->InsertConstant(yes);
  boolean->Terminate();
  std::vector<KOVAVariable*> variables;
  for (int i = 0; i < n; ++i) {
    std::string name = "e" + std::to_string(i);
    variables.push_back(factory.NewVariable(name.c_str(), boolean));
  }
  clock_t start = clock();
  KOVAHandle* sum = factory.NewSumOfProducts("sum");
  int products = 0;
  for (unsigned mask = 0; mask < (1u << n); ++mask) {
    if (__builtin_popcount(mask) < 2) continue;
    KOVAHandle* product = factory.NewProduct(nullptr);
    for (int i = 0; i < n; ++i) {
      factory.SetValueOfVariableInProduct(variables[i], (mask >> i) & 1 ? yes : no, product);
    }
    factory.InsertProductInSumOfProducts(product, sum);
    ++products;
  }
  double insertion = Seconds(start);
  start = clock();
  KOVAHandle* prime = factory.NewSumOfProducts("prime");
  factory.ComputePrimeImplicants(sum, prime);
  double primeTime = Seconds(start);
  start = clock();
  KOVAHandle* minimal = factory.NewSumOfProducts("minimal");
  factory.Minimize(sum, minimal);
  double minimizeTime = Seconds(start);
  KOVANode* one = factory.GetEmptyProductLeaf();
  std::printf(
      "n=%d cache=%s products=%d insertion=%.3fs prime=%.3fs (%d products) minimize=%.3fs "
      "(%d products) nodes=%d\n",
      n, cache ? "on " : "off", products, insertion, primeTime,
      CountProducts(prime->GetRootNode(), one), minimizeTime,
      CountProducts(minimal->GetRootNode(), one), factory.GetNumberOfNodes());
}

}  // namespace

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 16;
  if (n < 2 || n > 24) {
    std::fprintf(stderr, "n must lie between 2 and 24\n");
    return 1;
  }
  Run(n, true);
  Run(n, false);
  return 0;
}
