// Glue tabulation: the tabulation that stops branching once a lone assignment's value is decided
// gives the very sums (the same diagram nodes) as running every combination of the inputs.
#include "treegen/TREEGENAssertionCompiler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "treegen/TREEGENVariableKOVA.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVANode.h"
#include "tests/treegen/TreegenTestSupport.h"
#include "utility/UTAVLTree.h"
#include "utility/UTVariant.h"

using treegentest::LoadModelText;

namespace {

// An input of a generated case: its GTS type and the values the parts give it.
struct Input {
  std::string name;
  bool boolean;
  std::vector<int> values;  // 0/1 for Booleans
};

std::string Constant(bool boolean, int value) {
  if (boolean) return std::string("<Boolean value=\"") + (value ? "true" : "false") + "\"/>";
  return "<Integer value=\"" + std::to_string(value) + "\"/>";
}

// Random expressions over the inputs: logic, comparisons, nested if/then/else, sums of
// indicators compared with a threshold (k out of n).
class Generator {
public:
  Generator(std::vector<Input> const& inputs, unsigned seed) : _inputs(inputs), _random(seed) {}

  std::string Boolean(int depth) {
    switch (Pick(depth <= 0 ? 2 : 8)) {
      case 0: return Variable(true);
      case 1: return Constant(true, Pick(2));
      case 2: return "<not>" + Boolean(depth - 1) + "</not>";
      case 3:
      case 4: {
        std::string op = Pick(2) ? "or" : "and";
        std::string text = "<" + op + ">";
        for (int i = 1 + Pick(4); i-- > 0;) text += Boolean(depth - 1);
        return text + "</" + op + ">";
      }
      case 5: {
        static char const* const comparisons[] = {"eq", "df", "lt", "geq"};
        std::string op = comparisons[Pick(4)];
        return "<" + op + ">" + Integer(depth - 1) + Integer(depth - 1) + "</" + op + ">";
      }
      case 6: return "<ite>" + Boolean(depth - 1) + Boolean(depth - 1) + Boolean(depth - 1) + "</ite>";
      default: {
        // k out of n over Boolean sub-expressions.
        int n = 1 + Pick(5);
        std::string sum = "<add>";
        for (int i = 0; i < n; ++i) {
          sum += "<ite>" + Boolean(depth - 1) + Constant(false, 1) + Constant(false, 0) + "</ite>";
        }
        return "<geq>" + sum + "</add>" + Constant(false, Pick(n + 2)) + "</geq>";
      }
    }
  }

  std::string Integer(int depth) {
    switch (Pick(depth <= 0 ? 2 : 5)) {
      case 0: return Variable(false);
      case 1: return Constant(false, Pick(4));
      case 2: return "<add>" + Integer(depth - 1) + Integer(depth - 1) + "</add>";
      case 3: return "<sub>" + Integer(depth - 1) + Integer(depth - 1) + "</sub>";
      default: return "<ite>" + Boolean(depth - 1) + Integer(depth - 1) + Integer(depth - 1) + "</ite>";
    }
  }

private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_random); }

  std::string Variable(bool boolean) {
    std::vector<std::string> names;
    for (Input const& input : _inputs) {
      if (input.boolean == boolean) names.push_back(input.name);
    }
    if (names.empty()) return Constant(boolean, Pick(2));
    return "<variable name=\"" + names[Pick(static_cast<int>(names.size()))] + "\"/>";
  }

  std::vector<Input> const& _inputs;
  std::mt19937 _random;
};

std::string Model(std::vector<Input> const& inputs, bool booleanOutput, std::string const& value) {
  std::string text = "<?xml version=\"1.0\"?>\n<orvane>\n<define-block name=\"Glue\">\n";
  for (Input const& input : inputs) {
    text += "<define-variable name=\"" + input.name + "\" type=\"" +
            (input.boolean ? "Boolean" : "Integer") + "\"><attribute name=\"reset\">" +
            Constant(input.boolean, 0) + "</attribute></define-variable>\n";
  }
  text += std::string("<define-variable name=\"y\" type=\"") +
          (booleanOutput ? "Boolean" : "Integer") + "\"><attribute name=\"reset\">" +
          Constant(booleanOutput, 0) + "</attribute></define-variable>\n";
  text += "<assertion><assignment><variable name=\"y\"/>" + value +
          "</assignment></assertion>\n</define-block>\n</orvane>\n";
  return text;
}

GTSVariable* VariableNamed(GTSModel& model, std::string const& name) {
  for (int id = 0; id < model.GetVariableNumber(); ++id) {
    GTSVariable* variable = model.GetVariable(id);
    if (variable && name == variable->GetName().ToCString()) return variable;
  }
  return nullptr;
}

// The entries of one compilation; those taken over from the inputs stay the inputs'.
struct Results {
  explicit Results(UTAVLTree& inputs) : inputs(inputs) {}
  ~Results() {
    UTAVLTreeCursor cursor(tree);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      if (!inputs.Contains(cursor.GetItem())) TREEGENVariableKOVA::Free(cursor.GetItem());
    }
  }
  UTAVLTree& inputs;
  UTAVLTree tree{TREEGENVariableKOVA::CompareByVariable};
};

// The values of y with their sums' root nodes and names, in value order.
std::vector<std::pair<std::string, KOVANode*>> SumsOfY(UTAVLTree& results, GTSVariable* y) {
  std::vector<std::pair<std::string, KOVANode*>> sums;
  auto* entry = static_cast<TREEGENVariableKOVA*>(
      results.LookForItem(TREEGENVariableKOVA::CompareToVariable, y));
  if (!entry) return sums;
  UTAVLTreeCursor cursor(*entry->GetValues());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    auto* value = static_cast<UTVariant*>(cursor.GetItem());
    KOVAHandle* handle = nullptr;
    entry->GetSumOfProducts(*value, handle);
    sums.emplace_back(std::string(value->ToString().ToCString()) + " " +
                          (handle && handle->GetName() ? handle->GetName() : "-"),
                      handle ? handle->GetRootNode() : nullptr);
  }
  return sums;
}

}  // namespace

TEST(TREEGENAssertionCompiler, PrunedTabulationGivesTheFullProductNodes) {
  std::mt19937 random(20261217);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  int varied = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<Input> inputs;
    for (int i = 0, n = 1 + pick(6); i < n; ++i) {
      Input input{"x" + std::to_string(i), pick(3) != 0, {}};
      // Some inputs hold only part of their domain, as a part that never fails does.
      int range = input.boolean ? 2 : 4;
      for (int v = 0; v < range; ++v) {
        if (pick(4) != 0) input.values.push_back(v);
      }
      if (input.values.empty()) input.values.push_back(pick(range));
      inputs.push_back(input);
    }
    bool booleanOutput = pick(3) != 0;
    Generator generator(inputs, static_cast<unsigned>(round));
    std::string value = booleanOutput ? generator.Boolean(4) : generator.Integer(4);
    std::string text = Model(inputs, booleanOutput, value);
    SCOPED_TRACE(text);
    auto model = LoadModelText(text);
    ASSERT_TRUE(model);
    GTSVariable* y = VariableNamed(*model, "y");
    ASSERT_TRUE(y);

    KOVAFactory factory;
    UTAVLTree inputResults(TREEGENVariableKOVA::CompareByVariable);
    for (Input const& input : inputs) {
      GTSVariable* variable = VariableNamed(*model, input.name);
      ASSERT_TRUE(variable);
      auto* entry = new TREEGENVariableKOVA(*variable);
      for (int v : input.values) {
        UTVariant held = input.boolean ? UTVariant(v != 0) : UTVariant(v);
        std::string name = input.name + "_" + held.ToString().ToCString();
        entry->SetSumOfProducts(held, *factory.NewProduct(name.c_str()));
      }
      inputResults.InsertItem(entry);
    }
    int codes[2];
    std::vector<std::pair<std::string, KOVANode*>> sums[2];
    for (int pruned = 0; pruned < 2; ++pruned) {
      TREEGENAssertionCompiler compiler;
      compiler.SetFullProduct(pruned == 0);
      GTSInterpretationContext context(model->GetVariableNumber());
      Results results(inputResults);
      codes[pruned] = compiler.CompileAssertionIntoKOVA(*model->GetInitialisations(), context,
                                                        inputResults, results.tree, factory);
      sums[pruned] = SumsOfY(results.tree, y);
    }
    EXPECT_EQ(codes[0], codes[1]);
    ASSERT_FALSE(sums[0].empty());
    ASSERT_EQ(sums[0].size(), sums[1].size());
    for (std::size_t i = 0; i < sums[0].size(); ++i) {
      EXPECT_EQ(sums[0][i].first, sums[1][i].first);
      EXPECT_EQ(sums[0][i].second, sums[1][i].second) << "value " << sums[0][i].first;
    }
    if (sums[0].size() > 1) ++varied;
    inputResults.DeleteItems(TREEGENVariableKOVA::Free);
  }
  // A fair share of the cases compute more than one value.
  EXPECT_GT(varied, 60);
}
