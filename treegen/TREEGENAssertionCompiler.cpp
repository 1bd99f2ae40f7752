// TREEGENAssertionCompiler: the glue's assertion, component by component, into sums of
// products over input-variable literals.
#include "treegen/TREEGENAssertionCompiler.h"

#include <string>
#include <vector>

#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSStepper.h"
#include "treegen/TREEGENGlueComponents.h"
#include "treegen/TREEGENVariableKOVA.h"
#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVADomain.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAHandle.h"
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
      code = _stepper.ExecuteInstruction(*instruction, _context);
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

  // Every combination of the inputs' values (the first input varying slowest) runs the
  // component's instruction; its product of input literals joins the sum of each value the
  // component's variables then hold.
  int Tabulate(UTAVLTree& inputs, std::vector<GTSVariable*> const& variables,
               GTSInstruction& instruction) {
    std::vector<TREEGENVariableKOVA*> entries;
    std::vector<std::vector<UTVariant*>> values;
    UTAVLTreeCursor cursor(inputs);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      auto* entry = static_cast<TREEGENVariableKOVA*>(cursor.GetItem());
      std::vector<UTVariant*> held;
      UTAVLTreeCursor valueCursor(*entry->GetValues());
      for (valueCursor.ResetOnFirstItem(); !valueCursor.IsAfterLastItem();
           valueCursor.Increment()) {
        held.push_back(static_cast<UTVariant*>(valueCursor.GetItem()));
      }
      // An input without value leaves no combination at all.
      if (held.empty()) return 0;
      entries.push_back(entry);
      values.push_back(std::move(held));
    }
    std::vector<TREEGENVariableKOVA*> outputs;
    for (GTSVariable* variable : variables) outputs.push_back(new TREEGENVariableKOVA(*variable));
    // One product handle serves every combination: each one sets every input anew.
    KOVAHandle* product = _factory.NewProduct(nullptr);
    std::vector<std::size_t> odometer(entries.size(), 0);
    int code = 0;
    for (bool more = true; more && IsSuccess(code);) {
      _context.Reset();
      for (std::size_t k = 0; k < entries.size(); ++k) {
        _context.SetValue(entries[k]->GetVariable()->GetId(), *values[k][odometer[k]]);
      }
      code = _stepper.ExecuteInstruction(instruction, _context);
      product->SetRootNode(_factory.GetEmptyProductLeaf());
      for (std::size_t k = 0; k < entries.size(); ++k) {
        GTSVariable* input = entries[k]->GetVariable();
        KOVAConstant* constant = ConstantOf(*values[k][odometer[k]], _factory);
        KOVAVariable* decision = DecisionVariable(*input, constant, _factory);
        _factory.SetValueOfVariableInProduct(decision, constant, product);
      }
      for (std::size_t y = 0; y < variables.size(); ++y) {
        UTVariant value;
        _context.GetValue(variables[y]->GetId(), value);
        KOVAHandle* sum = nullptr;
        outputs[y]->GetSumOfProducts(value, sum);
        if (sum) {
          _factory.ComputeUnion(sum, product, sum);
        } else {
          sum = _factory.NewSumOfProducts(ValueName(*variables[y], value).c_str());
          _factory.InsertProductInSumOfProducts(product, sum);
          outputs[y]->SetSumOfProducts(value, *sum);
        }
      }
      // Next combination: the last input turns fastest.
      more = false;
      for (std::size_t k = entries.size(); k-- > 0;) {
        if (++odometer[k] < values[k].size()) {
          more = true;
          break;
        }
        odometer[k] = 0;
      }
    }
    for (TREEGENVariableKOVA* output : outputs) _results.InsertItem(output);
    return code;
  }

  GTSInterpretationContext& _context;
  UTAVLTree& _inputResults;
  UTAVLTree& _results;
  KOVAFactory& _factory;
  TREEGENGlueComponents& _components;
  GTSStepper _stepper;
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
