// TREEGENAssertionCompiler: the glue's assertion, component by component, into sums of
// products over input-variable literals.
#include "treegen/TREEGENAssertionCompiler.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "treegen/TREEGENGlueComponents.h"
#include "treegen/TREEGENVariableKOVA.h"
#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVADomain.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVANode.h"
#include "treegen/kova/KOVAVariable.h"
#include "utility/UTAdjacencyList.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

bool IsSuccess(int code) { return code == 0 || code == 3 || code == 5; }

std::string ValueName(GTSVariable& variable, UTVariant const& value) {
  return std::string(variable.GetName().ToCString()) + "_" + value.ToString().ToCString();
}

// An entry holding the value alone, true (a product without literal).
TREEGENVariableKOVA* ConstantEntry(GTSVariable& variable, UTVariant const& value,
                                   KOVAFactory& factory) {
  auto* entry = new TREEGENVariableKOVA(variable);
  entry->SetSumOfProducts(value, *factory.NewProduct(ValueName(variable, value).c_str()));
  return entry;
}

KOVAConstant* ConstantOf(UTVariant const& value, KOVAFactory& factory) {
  if (value.IsBool()) return factory.NewConstant(value.ToBoolean());
  if (value.IsInt()) return factory.NewConstant(value.ToInteger());
  if (value.IsDouble()) return factory.NewConstant(value.ToReal());
  if (value.IsString() || value.IsSymbol()) return factory.NewConstant(value.ToString().ToCString());
  return factory.NewConstant();
}

// The decision variable of a GTS variable's values, its domain holding the constant.
KOVAVariable* DecisionVariable(GTSVariable& variable, KOVAConstant* constant,
                               KOVAFactory& factory) {
  char const* name = variable.GetName().ToCString();
  KOVAVariable* existing = factory.LookForVariable(name);
  if (existing) {
    factory.InsertConstantInDomain(constant, existing->GetDomain());
    return existing;
  }
  KOVADomain* domain = nullptr;
  if (variable.GetType() == 1) {
    domain = factory.LookForDomain("Boolean");
    if (!domain) {
      domain = factory.NewDomain("Boolean");
      factory.InsertConstantInDomain(factory.NewConstant(true), domain);
      factory.InsertConstantInDomain(factory.NewConstant(false), domain);
      domain->Terminate();
    }
  } else {
    domain = factory.NewDomain((std::string(name) + "_dom").c_str());
    factory.InsertConstantInDomain(constant, domain);
  }
  return factory.NewVariable(name, domain);
}

class Compilation {
public:
  Compilation(GTSInterpretationContext& context, UTAVLTree& inputResults, UTAVLTree& results,
              KOVAFactory& factory, TREEGENGlueComponents& components)
      : _context(context), _inputResults(inputResults), _results(results), _factory(factory),
        _components(components) {}

  int Run() {
    int code = 0;
    for (UTAdjacencyListVertex* component : _components.GetOrder()) {
      code = CompileComponent(*component);
      if (!IsSuccess(code)) break;
    }
    return code;
  }

private:
  TREEGENVariableKOVA* EntryOf(GTSVariable* variable) {
    auto* entry = static_cast<TREEGENVariableKOVA*>(
        _results.LookForItem(TREEGENVariableKOVA::CompareToVariable, variable));
    if (entry) return entry;
    return static_cast<TREEGENVariableKOVA*>(
        _inputResults.LookForItem(TREEGENVariableKOVA::CompareToVariable, variable));
  }

  int CompileComponent(UTAdjacencyListVertex& component) {
    // Inputs, by variable name, each once.
    UTAVLTree inputs(TREEGENVariableKOVA::CompareByVariable);
    for (GTSVariable* variable : _components.GetReadVariables(component)) {
      TREEGENVariableKOVA* entry = EntryOf(variable);
      if (entry) inputs.InsertItemUnique(entry);
    }
    std::vector<GTSVariable*> variables = _components.GetVariables(component);
    GTSInstruction* instruction = nullptr;
    int code = _components.GetInstruction(component, instruction);
    if (!IsSuccess(code)) return code;
    if (inputs.IsEmpty() && instruction) {
      code = _components.Execute(*instruction, _context);
      for (GTSVariable* variable : variables) {
        UTVariant value;
        _context.GetValue(variable->GetId(), value);
        _results.InsertItem(ConstantEntry(*variable, value, _factory));
      }
      return code;
    }
    if (inputs.IsEmpty()) {
      for (GTSVariable* variable : variables) {
        auto* entry = static_cast<TREEGENVariableKOVA*>(
            _inputResults.LookForItem(TREEGENVariableKOVA::CompareToVariable, variable));
        if (entry) {
          _results.InsertItemUnique(entry);
          continue;
        }
        UTVariant value;
        if (TREEGENGlueComponents::InitialValue(*variable, value)) {
          _results.InsertItem(ConstantEntry(*variable, value, _factory));
        }
      }
      return 0;
    }
    if (!instruction) return 0;
    return Tabulate(inputs, variables, *instruction);
  }

  // Every combination of the inputs' values runs the component's instruction; each value y = w
  // the component computes gets the sum of the products of input literals of the combinations
  // that give it. The sums are built bottom up over the table of outcomes, the inputs ordered
  // by decision-variable index and their values by constant: a diagram is canonical, so this is
  // the very sum that inserting the combinations one by one would give, at a fraction of the
  // cost (no union per combination).
  int Tabulate(UTAVLTree& inputs, std::vector<GTSVariable*> const& variables,
               GTSInstruction& instruction) {
    struct Input {
      GTSVariable* variable;
      KOVAVariable* decision;
      std::vector<std::pair<UTVariant*, KOVAConstant*>> values;
    };
    std::vector<Input> order;
    UTAVLTreeCursor cursor(inputs);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      auto* entry = static_cast<TREEGENVariableKOVA*>(cursor.GetItem());
      Input input{entry->GetVariable(), nullptr, {}};
      UTAVLTreeCursor valueCursor(*entry->GetValues());
      for (valueCursor.ResetOnFirstItem(); !valueCursor.IsAfterLastItem();
           valueCursor.Increment()) {
        auto* value = static_cast<UTVariant*>(valueCursor.GetItem());
        KOVAConstant* constant = ConstantOf(*value, _factory);
        // Met in input-name order: that fixes the indexes of new decision variables.
        input.decision = DecisionVariable(*input.variable, constant, _factory);
        input.values.emplace_back(value, constant);
      }
      // An input without value leaves no combination at all.
      if (input.values.empty()) return 0;
      std::stable_sort(input.values.begin(), input.values.end(), [](auto const& a, auto const& b) {
        return KOVAConstant::Compare(a.second, b.second) < 0;
      });
      order.push_back(std::move(input));
    }
    std::stable_sort(order.begin(), order.end(), [](Input const& a, Input const& b) {
      return a.decision->GetIndex() < b.decision->GetIndex();
    });
    // Outcomes: for each combination (the last input turning fastest) and each variable of the
    // component, the number of the value it holds among that variable's values.
    std::vector<std::vector<UTVariant>> held(variables.size());
    std::vector<std::vector<int>> outcome(variables.size());
    std::vector<std::size_t> odometer(order.size(), 0);
    int code = 0;
    for (bool more = true; more && IsSuccess(code);) {
      // Only the combination's inputs and the component's variables matter to its instruction.
      for (GTSVariable* variable : variables) _context.SetValue(variable->GetId(), UTVariant());
      for (std::size_t k = 0; k < order.size(); ++k) {
        _context.SetValue(order[k].variable->GetId(), *order[k].values[odometer[k]].first);
      }
      code = _components.Execute(instruction, _context);
      for (std::size_t y = 0; y < variables.size(); ++y) {
        UTVariant value;
        _context.GetValue(variables[y]->GetId(), value);
        std::size_t w = 0;
        while (w < held[y].size() && !held[y][w].Equals(value)) ++w;
        if (w == held[y].size()) held[y].push_back(value);
        outcome[y].push_back(static_cast<int>(w));
      }
      more = false;
      for (std::size_t k = order.size(); k-- > 0;) {
        if (++odometer[k] < order[k].values.size()) {
          more = true;
          break;
        }
        odometer[k] = 0;
      }
    }
    KOVANode* empty = _factory.GetEmptySetLeaf();
    KOVANode* one = _factory.GetEmptyProductLeaf();
    for (std::size_t y = 0; y < variables.size(); ++y) {
      auto* output = new TREEGENVariableKOVA(*variables[y]);
      for (std::size_t w = 0; w < held[y].size(); ++w) {
        // Level by level from the last input up: a prefix's sum is the else-chain, in constant
        // order, of its values' literals over the sums of the longer prefixes.
        std::vector<KOVANode*> level(outcome[y].size());
        for (std::size_t t = 0; t < level.size(); ++t) {
          level[t] = outcome[y][t] == static_cast<int>(w) ? one : empty;
        }
        for (std::size_t k = order.size(); k-- > 0;) {
          std::size_t width = order[k].values.size();
          std::vector<KOVANode*> upper(level.size() / width);
          for (std::size_t p = 0; p < upper.size(); ++p) {
            KOVANode* chain = empty;
            for (std::size_t c = width; c-- > 0;) {
              chain = _factory.NewNode(order[k].decision, order[k].values[c].second,
                                       level[p * width + c], chain);
            }
            upper[p] = chain;
          }
          level.swap(upper);
        }
        KOVAHandle* sum = _factory.NewSumOfProducts(ValueName(*variables[y], held[y][w]).c_str());
        sum->SetRootNode(level.empty() ? empty : level[0]);
        output->SetSumOfProducts(held[y][w], *sum);
      }
      _results.InsertItem(output);
    }
    return code;
  }

  GTSInterpretationContext& _context;
  UTAVLTree& _inputResults;
  UTAVLTree& _results;
  KOVAFactory& _factory;
  TREEGENGlueComponents& _components;
};

}  // namespace

TREEGENAssertionCompiler::TREEGENAssertionCompiler() = default;

TREEGENAssertionCompiler::~TREEGENAssertionCompiler() = default;

int TREEGENAssertionCompiler::CompileAssertionIntoKOVA(GTSInstruction& assertion,
                                                       GTSInterpretationContext& context,
                                                       UTAVLTree& inputResults,
                                                       UTAVLTree& results, KOVAFactory& factory) {
  TREEGENGlueComponents components;
  int code = components.SetUp(assertion);
  if (!IsSuccess(code)) return code;
  Compilation compilation(context, inputResults, results, factory, components);
  return compilation.Run();
}
