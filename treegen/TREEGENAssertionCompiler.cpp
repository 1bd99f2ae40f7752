// TREEGENAssertionCompiler: the glue's assertion, component by component, into sums of
// products over input-variable literals.
#include "treegen/TREEGENAssertionCompiler.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "treegen/TREEGENGlueComponents.h"
#include "treegen/TREEGENPartialEvaluator.h"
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
              KOVAFactory& factory, TREEGENGlueComponents& components, bool fullProduct)
      : _context(context), _inputResults(inputResults), _results(results), _factory(factory),
        _components(components), _fullProduct(fullProduct) {}

  int Run() {
    int code = 0;
    for (UTAdjacencyListVertex* component : _components.GetOrder()) {
      code = CompileComponent(*component);
      if (!IsSuccess(code)) break;
    }
    return code;
  }

private:
  // An input of a component: its decision variable and its values in constant order.
  struct Input {
    GTSVariable* variable;
    KOVAVariable* decision;
    std::vector<std::pair<UTVariant*, KOVAConstant*>> values;
  };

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

  // A lone assignment is tabulated by Prune below; otherwise (and when Prune gives up) every
  // combination of the inputs' values runs the component's instruction; each value y = w
  // the component computes gets the sum of the products of input literals of the combinations
  // that give it. The sums are built bottom up over the table of outcomes, the inputs ordered
  // by decision-variable index and their values by constant: a diagram is canonical, so this is
  // the very sum that inserting the combinations one by one would give, at a fraction of the
  // cost (no union per combination).
  int Tabulate(UTAVLTree& inputs, std::vector<GTSVariable*> const& variables,
               GTSInstruction& instruction) {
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
    std::vector<std::vector<UTVariant>> held(variables.size());
    std::vector<std::vector<KOVANode*>> roots;
    int code = 0;
    if (!_fullProduct && Prune(order, variables, instruction, held, roots, code)) {
      return Store(variables, held, roots, code);
    }
    held.assign(variables.size(), {});
    // Outcomes: for each combination (the last input turning fastest) and each variable of the
    // component, the number of the value it holds among that variable's values.
    std::vector<std::vector<int>> outcome(variables.size());
    std::vector<std::size_t> odometer(order.size(), 0);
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
    roots.assign(variables.size(), {});
    for (std::size_t y = 0; y < variables.size(); ++y) {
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
            upper[p] = Chain(order[k], [&](std::size_t c) { return level[p * width + c]; });
          }
          level.swap(upper);
        }
        roots[y].push_back(level.empty() ? empty : level[0]);
      }
    }
    return Store(variables, held, roots, code);
  }

  // The else-chain, in constant order, of the input's literals over the sums sub(c) of its
  // values (a literal over the empty set vanishes).
  template <typename Sub>
  KOVANode* Chain(Input const& input, Sub sub) {
    KOVANode* chain = _factory.GetEmptySetLeaf();
    for (std::size_t c = input.values.size(); c-- > 0;) {
      chain = _factory.NewNode(input.decision, input.values[c].second, sub(c), chain);
    }
    return chain;
  }

  // One entry per variable of the component, the sum of its value w rooted at roots[y][w].
  int Store(std::vector<GTSVariable*> const& variables,
            std::vector<std::vector<UTVariant>> const& held,
            std::vector<std::vector<KOVANode*>> const& roots, int code) {
    for (std::size_t y = 0; y < variables.size(); ++y) {
      auto* output = new TREEGENVariableKOVA(*variables[y]);
      for (std::size_t w = 0; w < held[y].size(); ++w) {
        KOVAHandle* sum = _factory.NewSumOfProducts(ValueName(*variables[y], held[y][w]).c_str());
        sum->SetRootNode(roots[y][w]);
        output->SetSumOfProducts(held[y][w], *sum);
      }
      _results.InsertItem(output);
    }
    return code;
  }

  // The tabulation of a lone assignment y := e that stops branching where e no longer depends
  // on the inputs left: every combination that extends such a prefix gives the same value, so
  // the prefix's sum is that value's full chain over the inputs left, which is exactly the node
  // the full product would build there (nodes are unique). Prefixes whose expression is left
  // with the same residual share their sums. The result is the full product's, diagram for
  // diagram; false (nothing stored) when the component is not such an assignment or when its
  // expression may fail to evaluate, the caller then tabulates every combination.
  bool Prune(std::vector<Input> const& order, std::vector<GTSVariable*> const& variables,
             GTSInstruction& instruction, std::vector<std::vector<UTVariant>>& held,
             std::vector<std::vector<KOVANode*>>& roots, int& code) {
    if (variables.size() != 1 || !instruction.IsSimpleAssignment() ||
        instruction.GetCondition() || !instruction.GetExpression() ||
        !instruction.GetVariableReference() ||
        instruction.GetVariableReference()->GetVariable() != variables[0]) {
      return false;
    }
    std::vector<GTSVariable*> inputs;
    std::vector<std::vector<UTVariant>> values;
    for (Input const& input : order) {
      inputs.push_back(input.variable);
      values.emplace_back();
      for (auto const& value : input.values) values.back().push_back(*value.first);
    }
    Pruning walk{order, variables[0], instruction, held[0], {}, {},
                 TREEGENPartialEvaluator(inputs, values), {}, std::vector<std::size_t>(order.size()),
                 {}};
    walk.full.assign(order.size() + 1, nullptr);
    walk.full[order.size()] = _factory.GetEmptyProductLeaf();
    walk.memo.resize(order.size() + 1);
    std::vector<KOVANode*> top;
    if (!Visit(walk, top)) return false;
    // The last combination, as the full product ends on it: its code is the result and its
    // values stay in the context.
    code = Run(walk, order.size(), [&](std::size_t k) { return order[k].values.size() - 1; });
    if (!IsSuccess(code)) return false;
    top.resize(held[0].size(), _factory.GetEmptySetLeaf());
    roots.assign(1, top);
    return true;
  }

  struct Pruning {
    std::vector<Input> const& order;
    GTSVariable* variable;
    GTSInstruction& instruction;
    std::vector<UTVariant>& held;
    // full[k]: every combination of the inputs from k on (the empty product at the end).
    std::vector<KOVANode*> full;
    // Per level, the sums of the prefixes already met, by residual.
    std::vector<std::unordered_map<std::string, std::vector<KOVANode*>>> memo;
    TREEGENPartialEvaluator evaluator;
    std::string residual;
    // The value number each input below the current level holds.
    std::vector<std::size_t> choice;
    // The value number of each decided value met, by the value's key.
    std::unordered_map<std::string, std::size_t> decided;
  };

  // Runs the instruction on the combination whose input k holds its value pick(k) from the first
  // input up to level, the first value beyond; the instruction's code.
  template <typename Pick>
  int Run(Pruning& walk, std::size_t level, Pick pick) {
    _context.SetValue(walk.variable->GetId(), UTVariant());
    for (std::size_t k = 0; k < walk.order.size(); ++k) {
      std::size_t c = k < level ? pick(k) : 0;
      _context.SetValue(walk.order[k].variable->GetId(), *walk.order[k].values[c].first);
    }
    return _components.Execute(walk.instruction, _context);
  }

  // The chain of every combination of the inputs from k on; built from the last input up, as
  // the entries past k are there or not all together.
  KOVANode* Full(Pruning& walk, std::size_t k) {
    std::size_t j = k;
    while (!walk.full[j]) ++j;
    while (j-- > k) {
      KOVANode* rest = walk.full[j + 1];
      walk.full[j] = Chain(walk.order[j], [&](std::size_t) { return rest; });
    }
    return walk.full[k];
  }

  // The value number the instruction gives when its expression's value is decided as value:
  // the first combination below the prefix is run, once per value (a lone assignment stores a
  // function of its expression's value); false to give up.
  bool Decided(Pruning& walk, std::size_t level, UTVariant const& value, std::size_t& w) {
    std::string key;
    bool keyed = TREEGENPartialEvaluator::Key(value, key);
    if (keyed) {
      auto found = walk.decided.find(key);
      if (found != walk.decided.end()) {
        w = found->second;
        return true;
      }
    }
    int code = Run(walk, level, [&](std::size_t k) { return walk.choice[k]; });
    if (!IsSuccess(code)) return false;
    UTVariant result;
    _context.GetValue(walk.variable->GetId(), result);
    if (!value.IsNil() && !value.Equals(result)) return false;
    w = 0;
    while (w < walk.held.size() && !walk.held[w].Equals(result)) ++w;
    if (w == walk.held.size()) walk.held.push_back(result);
    if (keyed) walk.decided.emplace(std::move(key), w);
    return true;
  }

  // A prefix whose sums wait for those of its input's values.
  struct Frame {
    std::size_t level;
    std::size_t next;
    std::string residual;
    std::vector<std::vector<KOVANode*>> subs;
  };

  // Opens the prefix of the inputs below level held in the context: its sums, by value number,
  // into sums when its value is decided or its residual met before (true), else a new frame on
  // the stack (true, sums untouched); false to give up.
  bool Open(Pruning& walk, std::size_t level, std::vector<Frame>& stack,
            std::vector<KOVANode*>& sums, bool& opened) {
    opened = false;
    _context.SetValue(walk.variable->GetId(), UTVariant());
    UTVariant value;
    if (walk.evaluator.Evaluate(*walk.instruction.GetExpression(), _context, level, value,
                                walk.residual)) {
      std::size_t w = 0;
      if (!Decided(walk, level, value, w)) return false;
      sums.assign(w + 1, _factory.GetEmptySetLeaf());
      sums[w] = Full(walk, level);
      return true;
    }
    if (!walk.evaluator.IsSound() || level == walk.order.size()) return false;
    auto found = walk.memo[level].find(walk.residual);
    if (found != walk.memo[level].end()) {
      sums = found->second;
      return true;
    }
    stack.push_back(Frame{level, 0, walk.residual, {}});
    stack.back().subs.resize(walk.order[level].values.size());
    opened = true;
    return true;
  }

  // The sums, by value number, of every combination of the inputs, the prefixes walked depth
  // first with an explicit stack (one frame per input: deep glue stays off the call stack); false
  // to give up.
  bool Visit(Pruning& walk, std::vector<KOVANode*>& top) {
    std::vector<Frame> stack;
    std::vector<KOVANode*> sums;
    bool opened = false;
    if (!Open(walk, 0, stack, top, opened)) return false;
    KOVANode* empty = _factory.GetEmptySetLeaf();
    while (!stack.empty()) {
      Frame& frame = stack.back();
      Input const& input = walk.order[frame.level];
      if (frame.next < input.values.size()) {
        std::size_t c = frame.next++;
        std::size_t level = frame.level;
        walk.choice[level] = c;
        _context.SetValue(input.variable->GetId(), *input.values[c].first);
        walk.evaluator.Assigned(level);
        if (!Open(walk, level + 1, stack, sums, opened)) return false;
        // A frame opened for the longer prefix is filled in later, when it closes.
        if (!opened) stack[stack.size() - 1].subs[c] = std::move(sums);
        continue;
      }
      sums.assign(walk.held.size(), nullptr);
      for (std::size_t w = 0; w < sums.size(); ++w) {
        sums[w] = Chain(input, [&](std::size_t c) {
          return w < frame.subs[c].size() ? frame.subs[c][w] : empty;
        });
      }
      walk.memo[frame.level].emplace(std::move(frame.residual), sums);
      stack.pop_back();
      if (stack.empty()) {
        top = std::move(sums);
      } else {
        stack.back().subs[stack.back().next - 1] = std::move(sums);
      }
    }
    return true;
  }

  GTSInterpretationContext& _context;
  UTAVLTree& _inputResults;
  UTAVLTree& _results;
  KOVAFactory& _factory;
  TREEGENGlueComponents& _components;
  bool _fullProduct;
};

}  // namespace

TREEGENAssertionCompiler::TREEGENAssertionCompiler() : _fullProduct(false) {}

TREEGENAssertionCompiler::~TREEGENAssertionCompiler() = default;

int TREEGENAssertionCompiler::CompileAssertionIntoKOVA(GTSInstruction& assertion,
                                                       GTSInterpretationContext& context,
                                                       UTAVLTree& inputResults,
                                                       UTAVLTree& results, KOVAFactory& factory) {
  TREEGENGlueComponents components;
  int code = components.SetUp(assertion);
  if (!IsSuccess(code)) return code;
  Compilation compilation(context, inputResults, results, factory, components, _fullProduct);
  return compilation.Run();
}
