// TREEGENDomainBuilder: the glue's assertion as Boolean equations, component by component.
#include "treegen/TREEGENDomainBuilder.h"

#include <string>
#include <vector>

#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "treegen/TREEGENBOOLExpBuilder.h"
#include "treegen/TREEGENBooleanEquation.h"
#include "treegen/TREEGENBooleanExpression.h"
#include "treegen/TREEGENGlueComponents.h"
#include "treegen/TREEGENVariableDomain.h"
#include "utility/UTAdjacencyList.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

// Turns an assertion into gates by running it on concrete values instead of analysing its
// expressions. Components are handled in the order the component object gives, and each adds
// domains that later ones look up as inputs. A component without input domains yields plain
// values; one with inputs is executed once per combination of their values. The context is a
// scratch area overwritten by each execution, while the domain set, the equation set and the gate
// counter grow across components. The first unsuccessful code ends the run, with the results so
// far left in the sets.
bool IsSuccess(int code) { return code == 0 || code == 3 || code == 5; }

// The value is recorded without a gate, which marks it as holding unconditionally. The new domain
// goes to the result set, whose caller frees it.
TREEGENVariableDomain* DomainWithValue(GTSVariable& variable, UTVariant const& value) {
  auto* domain = new TREEGENVariableDomain(variable);
  domain->SetValue(value);
  return domain;
}

// Holds references only, so the context, the sets, the counter and the components must outlive it.
class Compilation {
public:
  Compilation(GTSInterpretationContext& context, UTAVLTree& inputDomains, UTAVLTree& domains,
              UTAVLTree& equations, int& varCounter, TREEGENGlueComponents& components)
      : _context(context), _inputDomains(inputDomains), _domains(domains), _equations(equations),
        _varCounter(varCounter), _components(components) {}

  int Run() {
    int code = 0;
    // The order matters: a component sees a computed input only if the component computing it has
    // already added its domain.
    for (UTAdjacencyListVertex* component : _components.GetOrder()) {
      code = CompileComponent(*component);
      if (!IsSuccess(code)) break;
    }
    return code;
  }

private:
  TREEGENVariableDomain* DomainOf(GTSVariable* variable) {
    // Computed domains are searched before the parts' ones, so a variable present in both sets is
    // read with its computed values. Null means neither set knows it.
    auto* domain = static_cast<TREEGENVariableDomain*>(
        _domains.LookForItem(TREEGENVariableDomain::CompareToVariable, variable));
    if (domain) return domain;
    return static_cast<TREEGENVariableDomain*>(
        _inputDomains.LookForItem(TREEGENVariableDomain::CompareToVariable, variable));
  }

  int CompileComponent(UTAdjacencyListVertex& component) {
    UTAVLTree inputs(TREEGENVariableDomain::CompareByVariable);
    for (GTSVariable* variable : _components.GetReadVariables(component)) {
      TREEGENVariableDomain* domain = DomainOf(variable);
      // A variable without a domain is left out, so during the executions it keeps whatever value
      // the context holds.
      if (domain) inputs.InsertItemUnique(domain);
    }
    std::vector<GTSVariable*> variables = _components.GetVariables(component);
    GTSInstruction* instruction = nullptr;
    int code = _components.GetInstruction(component, instruction);
    if (!IsSuccess(code)) return code;
    // Nothing varies here, so one execution settles every variable of the component and no
    // equation is needed.
    if (inputs.IsEmpty() && instruction) {
      code = _components.Execute(*instruction, _context);
      for (GTSVariable* variable : variables) {
        UTVariant value;
        _context.GetValue(variable->GetId(), value);
        _domains.InsertItem(DomainWithValue(*variable, value));
      }
      return code;
    }
    // Without an instruction nothing computes these variables: each takes over its domain from the
    // parts, or else its initial value. A variable with neither gets no domain.
    if (inputs.IsEmpty()) {
      for (GTSVariable* variable : variables) {
        auto* domain = static_cast<TREEGENVariableDomain*>(
            _inputDomains.LookForItem(TREEGENVariableDomain::CompareToVariable, variable));
        if (domain) {
          _domains.InsertItemUnique(domain);
          continue;
        }
        UTVariant value;
        if (TREEGENGlueComponents::InitialValue(*variable, value)) {
          _domains.InsertItem(DomainWithValue(*variable, value));
        }
      }
      return 0;
    }
    if (!instruction) return 0;
    return Tabulate(inputs, variables, *instruction);
  }

  // y = w gets the tuple's gate: as its own equation the first time, then each further tuple
  // through a new "Var_" link of an or-chain.
  void CreateDisjunction(TREEGENVariableDomain& domain, UTVariant const& w,
                         TREEGENBooleanExpression* expression) {
    // For a variable pump and value failed, the first tuple gives pump_failed = Var_1. If the
    // second tuple is Var_2 and the next link Var_3, then Var_3 = Var_1 and pump_failed = Var_3 or
    // Var_2.
    TREEGENBooleanVariable* gate = nullptr;
    domain.GetEventEquation(w, gate);
    if (!gate) {
      std::string name = std::string(domain.GetVariable()->GetName().ToCString()) + "_" +
                         w.ToString().ToCString();
      domain.SetEventEquation(w, *TREEGENBOOLExpBuilder::NewGate(name.c_str(), expression,
                                                                 _equations));
      return;
    }
    auto* equation = static_cast<TREEGENBooleanEquation*>(
        _equations.LookForItem(TREEGENBooleanEquation::CompareToBooleanVariable, gate));
    // The old expression moves to the link before the equation receives its new one. The value's
    // gate itself stays the same, so the domain and references to that gate remain valid while the
    // chain grows beneath it.
    TREEGENBooleanVariable* link = TREEGENBOOLExpBuilder::NewGate(
        "Var_", _varCounter, equation->GetExpression(), _equations);
    equation->SetExpression(new TREEGENBooleanOperator(
        TREEGENBooleanOperator::OR,
        new UTList(2, new TREEGENBooleanVariableReference(*link), expression)));
  }

  int Tabulate(UTAVLTree& inputs, std::vector<GTSVariable*> const& variables,
               GTSInstruction& instruction) {
    // Position k in domains, values and the odometer refers to the same input throughout. The
    // number of executions is the product of the value counts, so inputs with 3, 2 and 4 values
    // cost 24.
    std::vector<TREEGENVariableDomain*> domains;
    std::vector<std::vector<UTVariant*>> values;
    UTAVLTreeCursor cursor(inputs);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      auto* domain = static_cast<TREEGENVariableDomain*>(cursor.GetItem());
      std::vector<UTVariant*> held;
      UTAVLTreeCursor valueCursor(*domain->GetValues());
      for (valueCursor.ResetOnFirstItem(); !valueCursor.IsAfterLastItem();
           valueCursor.Increment()) {
        held.push_back(static_cast<UTVariant*>(valueCursor.GetItem()));
      }
      // An input without values allows no combination. Leaving before the outputs are allocated
      // means nothing has to be released, and the component's variables get no domain.
      if (held.empty()) return 0;
      domains.push_back(domain);
      values.push_back(std::move(held));
    }
    std::vector<TREEGENVariableDomain*> outputs;
    // One output domain per variable serves all tuples, so equal values from different tuples meet
    // in the same gate.
    for (GTSVariable* variable : variables) outputs.push_back(new TREEGENVariableDomain(*variable));
    std::vector<std::size_t> odometer(domains.size(), 0);
    int code = 0;
    for (bool more = true; more && IsSuccess(code);) {
      // Only the tuple's inputs and the component's variables matter to its instruction.
      for (GTSVariable* variable : variables) _context.SetValue(variable->GetId(), UTVariant());
      for (std::size_t k = 0; k < domains.size(); ++k) {
        _context.SetValue(domains[k]->GetVariable()->GetId(), *values[k][odometer[k]]);
      }
      code = _components.Execute(instruction, _context);
      // The tuple's conjunction: each value's gate once, in tuple order; values known without
      // gate are left out.
      std::vector<TREEGENBooleanVariable*> gates;
      for (std::size_t k = 0; k < domains.size(); ++k) {
        TREEGENBooleanVariable* gate = nullptr;
        domains[k]->GetEventEquation(*values[k][odometer[k]], gate);
        bool seen = false;
        // Two inputs can share a gate; comparing pointers keeps it from occurring twice in the
        // conjunction.
        for (TREEGENBooleanVariable* other : gates) seen = seen || other == gate;
        if (gate && !seen) gates.push_back(gate);
      }
      TREEGENBooleanExpression* conjunction = nullptr;
      // With no gate to require, the combination holds in every case, so its conjunction is the
      // constant true.
      if (gates.empty()) {
        conjunction = new TREEGENBooleanConstant(true);
      } else if (gates.size() == 1) {
        conjunction = new TREEGENBooleanVariableReference(*gates[0]);
      } else {
        UTList* references = new UTList();
        for (TREEGENBooleanVariable* gate : gates) {
          references->InsertItemLast(new TREEGENBooleanVariableReference(*gate));
        }
        conjunction = new TREEGENBooleanOperator(TREEGENBooleanOperator::AND, references);
      }
      // The conjunction is stored once under its own gate, and each output variable refers to that
      // gate instead of copying the conjunction.
      TREEGENBooleanVariable* tuple =
          TREEGENBOOLExpBuilder::NewGate("Var_", _varCounter, conjunction, _equations);
      for (std::size_t y = 0; y < variables.size(); ++y) {
        UTVariant value;
        _context.GetValue(variables[y]->GetId(), value);
        // Every use of the tuple's gate is a reference of its own.
        CreateDisjunction(*outputs[y], value, new TREEGENBooleanVariableReference(*tuple));
      }
      more = false;
      // Counts like an odometer with the last input fastest: for 2 and 3 values the positions run
      // 00, 01, 02, 10, 11, 12. When the first position wraps too, more stays false and the loop
      // ends.
      for (std::size_t k = domains.size(); k-- > 0;) {
        if (++odometer[k] < values[k].size()) {
          more = true;
          break;
        }
        odometer[k] = 0;
      }
    }
    // The outputs are handed over even after an unsuccessful execution, so the caller can free
    // them with the rest.
    for (TREEGENVariableDomain* output : outputs) _domains.InsertItem(output);
    return code;
  }

  GTSInterpretationContext& _context;
  UTAVLTree& _inputDomains;
  UTAVLTree& _domains;
  UTAVLTree& _equations;
  int& _varCounter;
  TREEGENGlueComponents& _components;
};

}  // namespace

TREEGENDomainBuilder::TREEGENDomainBuilder() = default;

TREEGENDomainBuilder::~TREEGENDomainBuilder() = default;

int TREEGENDomainBuilder::CompileAssertionToBooleanEquations(GTSInstruction& assertion,
                                                             GTSInterpretationContext& context,
                                                             UTAVLTree& inputDomains,
                                                             UTAVLTree& domains,
                                                             UTAVLTree& equations,
                                                             int& varCounter) {
  // If the setup fails, the domains and equations are still untouched.
  TREEGENGlueComponents components;
  int code = components.SetUp(assertion);
  if (!IsSuccess(code)) return code;
  Compilation compilation(context, inputDomains, domains, equations, varCounter, components);
  return compilation.Run();
}
