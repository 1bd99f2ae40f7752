// Default compilation route: value sums of explored models and parts, the glue's tabulation,
// and the minimised results, read back as sets of products.
#include "treegen/TREEGENKOVABuilder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gtscore/GTSVariable.h"
#include "treegen/TREEGENComposedModel.h"
#include "treegen/TREEGENComposedModelOptimizer.h"
#include "treegen/TREEGENKernel.h"
#include "treegen/TREEGENPartitionBuilder.h"
#include "treegen/TREEGENVariableKOVA.h"
#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVANode.h"
#include "treegen/kova/KOVAVariable.h"
#include "tests/treegen/TreegenTestSupport.h"
#include "utility/UTAVLTree.h"
#include "utility/UTRawString.h"
#include "utility/UTVariant.h"

using treegentest::LoadModel;
using treegentest::StringWriter;

namespace {

// The products of a sum as "x=c y=d" texts (variables in index order); "1" for the empty one.
void Collect(KOVANode* node, std::string const& prefix, std::set<std::string>& products) {
  for (; node && node->IsInternalNode(); node = node->GetElseSon()) {
    char* value = node->GetConstant()->ToString();
    std::string literal = std::string(node->GetVariable()->GetName()) + "=" + value;
    UTRawString::Free(value);
    Collect(node->GetThenSon(), prefix.empty() ? literal : prefix + " " + literal, products);
  }
  if (node && node->GetConstant() && node->GetConstant()->GetBool()) {
    products.insert(prefix.empty() ? "1" : prefix);
  }
}

// The products of the sum of variable `name` holding `value`, with the handle's name.
std::set<std::string> SumOf(UTAVLTree& results, char const* name, UTVariant const& value,
                            std::string* handleName = nullptr) {
  std::set<std::string> products;
  UTAVLTreeCursor cursor(results);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    auto* entry = static_cast<TREEGENVariableKOVA*>(cursor.GetItem());
    if (std::string(entry->GetVariable()->GetName().ToCString()) != name) continue;
    KOVAHandle* handle = nullptr;
    entry->GetSumOfProducts(value, handle);
    if (!handle) return {"<no sum>"};
    if (handleName) *handleName = handle->GetName() ? handle->GetName() : "";
    Collect(handle->GetRootNode(), "", products);
    return products;
  }
  return {"<no entry>"};
}

struct Results {
  UTAVLTree tree{TREEGENVariableKOVA::CompareByVariable};
  ~Results() { tree.DeleteItems(TREEGENVariableKOVA::Free); }
};

}  // namespace

TEST(TREEGENKOVABuilder, WholeModelGivesTheValuesOfStableStates) {
  // x starts false and the event e sets it: x = false under the empty product (the initial
  // state), x = true under e; with the extended form the initial state names e false.
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "extended" : "plain");
    auto model = LoadModel("one_event.xml");
    ASSERT_TRUE(model);
    Results results;
    KOVAFactory factory;
    StringWriter log;
    TREEGENKOVABuilder builder(&log, nullptr);
    ASSERT_EQ(0, builder.CompileGTSIntoKOVA(*model, results.tree, factory, false, extended));
    std::string name;
    EXPECT_EQ(std::set<std::string>{extended ? "e=false" : "1"},
              SumOf(results.tree, "x", UTVariant(false), &name));
    EXPECT_EQ("x_false", name);
    EXPECT_EQ(std::set<std::string>{"e=true"}, SumOf(results.tree, "x", UTVariant(true)));
    EXPECT_NE(std::string::npos, log.text.find("  Number of states: 2\n"));
    EXPECT_NE(std::string::npos, log.text.find("Domain: VarName = x\n  Values: \nfalse : x_false\n"));
  }
}

TEST(TREEGENKOVABuilder, ImmediateStatesHoldNoValue) {
  auto model = LoadModel("immediate.xml");
  ASSERT_TRUE(model);
  Results results;
  KOVAFactory factory;
  TREEGENKOVABuilder builder(nullptr, nullptr);
  ASSERT_EQ(0, builder.CompileGTSIntoKOVA(*model, results.tree, factory, true, false));
  // doneN = false only in the transient initial state.
  EXPECT_EQ(std::set<std::string>{"<no sum>"}, SumOf(results.tree, "doneN", UTVariant(false)));
  // Reached by {now} and {now, slow}: the prime implicant drops slow.
  EXPECT_EQ(std::set<std::string>{"now=true"}, SumOf(results.tree, "doneN", UTVariant(true)));
}

TEST(TREEGENKOVABuilder, PartitionedPumpsCompileTheGlueOverPartValues) {
  auto model = LoadModel("pumps.xml");
  ASSERT_TRUE(model);
  TREEGENPartitionBuilder partitioner;
  TREEGENComposedModel* composed = nullptr;
  ASSERT_EQ(0, partitioner.Partition(*model, composed));
  TREEGENComposedModelOptimizer optimizer;
  ASSERT_EQ(0, optimizer.Optimize(*composed));
  Results results;
  KOVAFactory factory;
  TREEGENKOVABuilder builder(nullptr, nullptr);
  ASSERT_EQ(0, builder.CompileComposedModelIntoKOVA(*composed, results.tree, factory, true,
                                                     false));
  UTVariant failed(UTString("FAILED"), 0);
  // Failed under its own failure or the common cause; every product names the part's events,
  // negated where they did not occur, and prime implicants drop what does not matter.
  EXPECT_EQ((std::set<std::string>{"P1.failure=false P1.repair=false P2.failure=false ccf=true",
                                   "P1.failure=true P1.repair=false P2.repair=false ccf=false"}),
            SumOf(results.tree, "P1.status", failed));
  // A constant of the assertion: true under the empty product.
  EXPECT_EQ(std::set<std::string>{"1"}, SumOf(results.tree, "source", UTVariant(true)));
  // The glue's sums name variable values only.
  EXPECT_EQ((std::set<std::string>{"P1.output=false P2.output=false"}),
            SumOf(results.tree, "supplied", UTVariant(false)));
  EXPECT_EQ((std::set<std::string>{"P1.output=true", "P2.output=true"}),
            SumOf(results.tree, "supplied", UTVariant(true)));
  // The input only ever holds true, so its literal stays.
  EXPECT_EQ((std::set<std::string>{"P1.input=true P1.status=FAILED"}),
            SumOf(results.tree, "P1.output", UTVariant(false)));
  delete composed;
}

TEST(TREEGENKOVABuilder, VoteOfThreeObservedThroughTheGlue) {
  auto model = LoadModel("two_of_three.xml");
  ASSERT_TRUE(model);
  ASSERT_EQ(0, TREEGENKernel::TransformObservers(*model));
  TREEGENPartitionBuilder partitioner;
  TREEGENComposedModel* composed = nullptr;
  ASSERT_EQ(0, partitioner.Partition(*model, composed));
  ASSERT_EQ(3, composed->GetPartNumber());
  TREEGENComposedModelOptimizer optimizer;
  ASSERT_EQ(0, optimizer.Optimize(*composed));
  for (bool primeImplicants : {true, false}) {
    SCOPED_TRACE(primeImplicants ? "prime implicants" : "minimised");
    Results results;
    KOVAFactory factory;
    TREEGENKOVABuilder builder(nullptr, nullptr);
    ASSERT_EQ(0, builder.CompileComposedModelIntoKOVA(*composed, results.tree, factory,
                                                       primeImplicants, false));
    // Prime implicants are the pairs; the minimisation only drops products that contain
    // another, and keeps the same function.
    std::set<std::string> down = primeImplicants
        ? std::set<std::string>{"A.failed=true B.failed=true", "A.failed=true C.failed=true",
                                "B.failed=true C.failed=true"}
        : std::set<std::string>{"A.failed=true B.failed=false C.failed=true",
                                "A.failed=true B.failed=true C.failed=false",
                                "B.failed=true C.failed=true"};
    EXPECT_EQ(down, SumOf(results.tree, "down", UTVariant(true)));
    std::set<std::string> up = primeImplicants
        ? std::set<std::string>{"A.failed=false B.failed=false", "A.failed=false C.failed=false",
                                "B.failed=false C.failed=false"}
        : std::set<std::string>{"A.failed=false B.failed=false C.failed=true",
                                "A.failed=false B.failed=true C.failed=false",
                                "B.failed=false C.failed=false"};
    EXPECT_EQ(up, SumOf(results.tree, "down", UTVariant(false)));
    EXPECT_EQ(std::set<std::string>{"A.failure=true"},
              SumOf(results.tree, "A.failed", UTVariant(true)));
  }
  delete composed;
}

namespace {

// GTS XML of n independent components Ci, each failing once, and the observer "down" given as
// GTS XML over the texts "Ci.failed".
std::string ObservedComponents(int n, std::string const& down) {
  std::string text = "<?xml version=\"1.0\"?>\n<orvane>\n<define-block name=\"System\">\n";
  for (int i = 1; i <= n; ++i) {
    std::string c = "C" + std::to_string(i);
    text += "<define-variable name=\"" + c + ".failed\" type=\"Boolean\"><attribute name=\"init\">"
            "<Boolean value=\"false\"/></attribute></define-variable>\n";
    text += "<define-event name=\"" + c + ".failure\"><attribute name=\"delay\"><exponential>"
            "<Real value=\"0.001\"/></exponential></attribute></define-event>\n";
  }
  text += "<define-observer name=\"down\" type=\"Boolean\">" + down + "</define-observer>\n";
  text += "<assertion><skip/></assertion>\n";
  for (int i = 1; i <= n; ++i) {
    std::string failed = "<variable name=\"C" + std::to_string(i) + ".failed\"/>";
    text += "<transition><event name=\"C" + std::to_string(i) + ".failure\"/><not>" + failed +
            "</not><assignment>" + failed + "<Boolean value=\"true\"/></assignment></transition>\n";
  }
  return text + "</define-block>\n</orvane>\n";
}

}  // namespace

// Forty components read directly by one observer: the glue would run 2^40 combinations if it
// ran them all; an "or" stops at the first failed component, a count at its threshold.
TEST(TREEGENKOVABuilder, ObserverOfFortyComponentsCompiles) {
  constexpr int n = 40;
  std::string any = "<or>", two = "<geq><add>";
  for (int i = 1; i <= n; ++i) {
    std::string failed = "<variable name=\"C" + std::to_string(i) + ".failed\"/>";
    any += failed;
    two += "<ite>" + failed + "<Integer value=\"1\"/><Integer value=\"0\"/></ite>";
  }
  any += "</or>";
  two += "</add><Integer value=\"2\"/></geq>";
  struct Case {
    char const* name;
    std::string down;
    std::size_t failedProducts;  // prime implicants of down = true
    std::size_t workingProducts;  // of down = false
  } const cases[] = {{"series", any, n, 1}, {"two out of forty", two, n * (n - 1) / 2, n}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = treegentest::LoadModelText(ObservedComponents(n, c.down));
    ASSERT_TRUE(model);
    ASSERT_EQ(0, TREEGENKernel::TransformObservers(*model));
    TREEGENPartitionBuilder partitioner;
    TREEGENComposedModel* composed = nullptr;
    ASSERT_EQ(0, partitioner.Partition(*model, composed));
    ASSERT_EQ(n, composed->GetPartNumber());
    TREEGENComposedModelOptimizer optimizer;
    ASSERT_EQ(0, optimizer.Optimize(*composed));
    Results results;
    KOVAFactory factory;
    TREEGENKOVABuilder builder(nullptr, nullptr);
    ASSERT_EQ(0, builder.CompileComposedModelIntoKOVA(*composed, results.tree, factory, true,
                                                       false));
    std::set<std::string> failed = SumOf(results.tree, "down", UTVariant(true));
    std::set<std::string> working = SumOf(results.tree, "down", UTVariant(false));
    EXPECT_EQ(c.failedProducts, failed.size());
    EXPECT_EQ(c.workingProducts, working.size());
    EXPECT_TRUE(failed.count("C1.failed=true C2.failed=true") || failed.count("C1.failed=true"));
    // Nothing failed: every literal of the one product says so.
    if (c.workingProducts == 1 && !working.empty()) {
      std::string const& product = *working.begin();
      EXPECT_EQ(std::string::npos, product.find("=true"));
      std::size_t literals = 0;
      for (std::size_t at = product.find("=false"); at != std::string::npos;
           at = product.find("=false", at + 1)) {
        ++literals;
      }
      EXPECT_EQ(static_cast<std::size_t>(n), literals);
    }
    delete composed;
  }
}
