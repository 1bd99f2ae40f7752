// Glue tabulation: the tabulation that stops branching once a lone assignment's value is decided
// gives the very sums (the same diagram nodes) as running every combination of the inputs.
#include "treegen/TREEGENAssertionCompiler.h"

#include <gtest/gtest.h>

#include <map>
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

// The entries of the inputs, each value a product of its own.
void AddInputs(GTSModel& model, std::vector<Input> const& inputs, KOVAFactory& factory,
               UTAVLTree& inputResults) {
  // By name once: thousands of inputs.
  std::map<std::string, GTSVariable*> byName;
  for (int id = 0; id < model.GetVariableNumber(); ++id) {
    if (GTSVariable* variable = model.GetVariable(id)) byName[variable->GetName().ToCString()] = variable;
  }
  for (Input const& input : inputs) {
    GTSVariable* variable = byName[input.name];
    ASSERT_TRUE(variable) << input.name;
    auto* entry = new TREEGENVariableKOVA(*variable);
    for (int v : input.values) {
      UTVariant held = input.boolean ? UTVariant(v != 0) : UTVariant(v);
      std::string name = input.name + "_" + held.ToString().ToCString();
      entry->SetSumOfProducts(held, *factory.NewProduct(name.c_str()));
    }
    inputResults.InsertItem(entry);
  }
}

// y's sums, tabulated over every combination or pruned; the compiler's code in code.
std::vector<std::pair<std::string, KOVANode*>> CompileY(GTSModel& model, KOVAFactory& factory,
                                                        UTAVLTree& inputResults,
                                                        bool fullProduct, int& code) {
  TREEGENAssertionCompiler compiler;
  compiler.SetFullProduct(fullProduct);
  GTSInterpretationContext context(model.GetVariableNumber());
  Results results(inputResults);
  code = compiler.CompileAssertionIntoKOVA(*model.GetInitialisations(), context, inputResults,
                                           results.tree, factory);
  return SumsOfY(results.tree, VariableNamed(model, "y"));
}

// n Boolean inputs x0.. (x10 sorts before x2: the inputs' order differs from the operands'),
// each with both values or, with one value, false only.
std::vector<Input> BooleanInputs(int n, bool bothValues) {
  std::vector<Input> inputs;
  for (int i = 0; i < n; ++i) {
    inputs.push_back(Input{"x" + std::to_string(i), true, bothValues ? std::vector<int>{0, 1}
                                                                     : std::vector<int>{0}});
  }
  return inputs;
}

std::string Var(int i) { return "<variable name=\"x" + std::to_string(i) + "\"/>"; }

// An operator over one operand per input, made by each(i).
template <typename Each>
std::string Over(std::string const& op, int n, Each each) {
  std::string text = "<" + op + ">";
  for (int i = 0; i < n; ++i) text += each(i);
  return text + "</" + op + ">";
}

// The count of the inputs that hold true.
std::string Count(int n) {
  return Over("add", n, [](int i) {
    return "<ite>" + Var(i) + Constant(false, 1) + Constant(false, 0) + "</ite>";
  });
}

}  // namespace

// Observers reading many inputs directly (any, all, at least k, fewer than k, pairs, sums),
// pruned against every combination run.
TEST(TREEGENAssertionCompiler, WideFoldsGiveTheFullProductNodes) {
  struct Case {
    std::string name;
    bool booleanOutput;
    std::string value;
  };
  for (int n : {1, 2, 3, 7, 12}) {
    std::vector<Case> cases;
    cases.push_back({"any", true, Over("or", n, Var)});
    cases.push_back({"all", true, Over("and", n, Var)});
    for (int k : {0, 1, 2, n / 2, n - 1, n, n + 1}) {
      std::string bound = Constant(false, k);
      cases.push_back({"at least " + std::to_string(k), true, "<geq>" + Count(n) + bound + "</geq>"});
      cases.push_back({"fewer than " + std::to_string(k), true, "<lt>" + Count(n) + bound + "</lt>"});
    }
    // Operands that read two inputs are visited while half assigned.
    cases.push_back({"pairs", true, Over("or", n, [n](int i) {
                       return "<and>" + Var(i) + Var((i + 1) % n) + "</and>";
                     })});
    cases.push_back({"count of pairs", false, Over("add", n, [n](int i) {
                       return "<ite><or>" + Var(i) + Var(n - 1 - i) + "</or>" +
                              Constant(false, 2) + Constant(false, -1) + "</ite>";
                     })});
    cases.push_back({"mixed", true, "<or><not>" + Var(0) + "</not>" +
                                        Over("and", n, Var) + "<geq>" + Count(n) +
                                        Constant(false, 2) + "</geq>" + Constant(true, 0) +
                                        "</or>"});
    // Once the condition is assigned, the branches read different free inputs.
    cases.push_back({"choice", true, "<ite>" + Var(0) + Var(n - 1) + Var(n / 2) + "</ite>"});
    cases.push_back({"constant true", true,
                     "<or>" + Constant(true, 1) + Over("and", n, Var) + Var(0) + "</or>"});
    for (bool bothValues : {true, false}) {
      std::vector<Input> inputs = BooleanInputs(n, bothValues);
      for (Case const& c : cases) {
        SCOPED_TRACE(c.name + ", n = " + std::to_string(n) + (bothValues ? "" : ", one value"));
        auto model = LoadModelText(Model(inputs, c.booleanOutput, c.value));
        ASSERT_TRUE(model);
        KOVAFactory factory;
        UTAVLTree inputResults(TREEGENVariableKOVA::CompareByVariable);
        AddInputs(*model, inputs, factory, inputResults);
        int codes[2];
        auto full = CompileY(*model, factory, inputResults, true, codes[0]);
        auto pruned = CompileY(*model, factory, inputResults, false, codes[1]);
        EXPECT_EQ(codes[0], codes[1]);
        ASSERT_FALSE(full.empty());
        EXPECT_EQ(full, pruned);
        inputResults.DeleteItems(TREEGENVariableKOVA::Free);
      }
    }
  }
}

// Wide observers of thousands of inputs finish; the sums are checked where they are simple.
TEST(TREEGENAssertionCompiler, WideFoldsOfManyInputsFinish) {
  struct Case {
    std::string name;
    int n;
    std::string value;
    // Of the value false, then of true: the then-sons followed from the root give this many
    // literals before the empty product (-1: not checked).
    int falseLength;
    int trueLength;
  };
  Case const cases[] = {
      {"any of 5000", 5000, Over("or", 5000, Var), 5000, -1},
      {"all of 5000", 5000, Over("and", 5000, Var), -1, 5000},
      {"at least 3 of 1000", 1000, "<geq>" + Count(1000) + Constant(false, 3) + "</geq>", 1000, -1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Input> inputs = BooleanInputs(c.n, true);
    auto model = LoadModelText(Model(inputs, true, c.value));
    ASSERT_TRUE(model);
    KOVAFactory factory;
    UTAVLTree inputResults(TREEGENVariableKOVA::CompareByVariable);
    AddInputs(*model, inputs, factory, inputResults);
    int code = -1;
    auto sums = CompileY(*model, factory, inputResults, false, code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(sums.size(), 2u);
    int lengths[2] = {c.falseLength, c.trueLength};
    for (int v = 0; v < 2; ++v) {
      KOVANode* node = sums[v].second;
      ASSERT_TRUE(node);
      if (lengths[v] < 0) continue;
      int length = 0;
      for (; !node->IsLeaf(); node = node->GetThenSon()) ++length;
      EXPECT_EQ(node, factory.GetEmptyProductLeaf()) << sums[v].first;
      EXPECT_EQ(length, lengths[v]) << sums[v].first;
    }
    inputResults.DeleteItems(TREEGENVariableKOVA::Free);
  }
}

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
