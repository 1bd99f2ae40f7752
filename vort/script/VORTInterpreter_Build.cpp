// VORTInterpreter build command: the dispatch of its sub-commands and the stages before the
// diagrams: the target model, the preprocessing below a variable, its system and inflation.
#include "vort/script/VORTInterpreter.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTOrderingManager.h"
#include "vort/assessment/VORTPTManager.h"
#include "vort/assessment/VORTRewriter.h"
#include "vort/assessment/VORTSystemBuilder.h"
#include "vort/model/VORTChecker.h"
#include "vort/model/VORTFlattener.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTInflater.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelParser.h"
#include "vort/model/VORTPort.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTScriptCommand.h"

namespace {

// What a sub-command needs before its own steps run.
enum BuildWord {
  kTargetModel,
  kPreprocessedModel,
  kSystem,
  kBDT,
  kBDD,
  kZBDDFromBDD,
  kWBDD,
  kWZBDDFromBDD,
  kBDDFromBDT,
  kZBDDFromBDT,
  kBDTFromBDD,
  kBDTFromZBDD,
  kInflatedModel
};

struct BuildSubCommand {
  const char* word;
  BuildWord code;
  int numberOfArguments;
};

// Compared in this order, exactly and case-sensitively.
const BuildSubCommand kSubCommands[] = {
    {"target-model", kTargetModel, 1},     {"preprocessed-model", kPreprocessedModel, 2},
    {"system", kSystem, 2},                {"BDT", kBDT, 2},
    {"BDD", kBDD, 2},                      {"ZBDD-from-BDD", kZBDDFromBDD, 2},
    {"WBDD", kWBDD, 2},                    {"WZBDD-from-BDD", kWZBDDFromBDD, 2},
    {"BDD-from-BDT", kBDDFromBDT, 2},      {"ZBDD-from-BDT", kZBDDFromBDT, 2},
    {"BDT-from-BDD", kBDTFromBDD, 2},      {"BDT-from-ZBDD", kBDTFromZBDD, 2},
    {"inflated-model", kInflatedModel, 1},
};

// The gates (301, 303) below the top with a formula, in post-order, as collected for a pass
// (from the cone, walked again only after a pass changed a formula); the cone hears whether any
// formula changed.
template <class Pass> void OnEveryGateFormula(VORTRewriter::Cone& cone, Pass pass) {
  bool changed = false;
  for (VORTPort* gate : cone.GetPorts(VORTPort::IsNotGate)) {
    VORTTerm* formula = gate->GetDefinition();
    if (formula != nullptr && pass(formula)) changed = true;
  }
  cone.Update(changed);
}

}  // namespace

void VORTInterpreter::ExecuteBuild(unsigned* errors, VORTScriptCommand* command) {
  if (*errors != 0) return;
  const char* word = GetIdentifierArgument(errors, command, 1);
  if (word == nullptr) return;
  const BuildSubCommand* found = nullptr;
  for (const BuildSubCommand& candidate : kSubCommands) {
    if (std::strcmp(candidate.word, word) == 0) {
      found = &candidate;
      break;
    }
  }
  if (found == nullptr) {
    RaiseUnlocatedError(errors, 11210, "1", word);
    return;
  }
  int given = command->GetNumberOfArguments();
  if (given != found->numberOfArguments) {
    char expected[16];
    char actual[16];
    std::snprintf(expected, sizeof expected, "%d", found->numberOfArguments);
    std::snprintf(actual, sizeof actual, "%d", given);
    RaiseUnlocatedError(errors, 11202, expected, actual);
    return;
  }
  switch (found->code) {
  case kTargetModel: BuildTargetModel(errors); break;
  case kPreprocessedModel: {
    BuildTargetModel(errors);
    VORTVariable* variable = GetTargetVariable(errors, command);
    if (variable != nullptr) PreprocessVariable(errors, variable);
    break;
  }
  case kSystem: _ExecuteBuildSystem(errors, command); break;
  case kBDT: ExecuteBuildBDT(errors, command); break;
  case kBDD: ExecuteBuildBDD(errors, command); break;
  case kZBDDFromBDD: _ExecuteBuildZBDD(errors, command, VORTHandle::IsNotBDD); break;
  case kWBDD: ExecuteBuildWBDD(errors, command); break;
  case kWZBDDFromBDD: ExecuteBuildWZBDDFromBDD(errors, command); break;
  case kBDDFromBDT: ExecuteBuildBDDFromBDT(errors, command); break;
  case kZBDDFromBDT: _ExecuteBuildZBDD(errors, command, VORTHandle::IsNotBDT); break;
  case kBDTFromBDD: ExecuteBuildBDTFromBDD(errors, command); break;
  case kBDTFromZBDD: _ExecuteBuildBDTFromZBDD(errors, command); break;
  case kInflatedModel: _BuildInflatedModel(errors); break;
  }
}

void VORTInterpreter::BuildTargetModel(unsigned* errors) {
  if (*errors != 0 || _targetModel != nullptr) return;
  // Handles keep the lists of the formulas they were built on.
  VORTHandle::CollectPendingLists();
  // The flattener counts on a counter of its own, which it starts at 0; its reports are
  // already in the run's messenger.
  unsigned flatteningErrors = 0;
  VORTModel* target = _flattener->Flatten(&flatteningErrors, _sourceModel);
  if (flatteningErrors != 0 || target == nullptr) {
    *errors += flatteningErrors != 0 ? flatteningErrors : 1;
    delete target;
    return;
  }
  SetTargetModel(target);

  // Completion: every declaration gets a definition, so that an undeclared event or parameter
  // counts as a constant 0 (false for gates and house events) instead of stopping the build.
  VORTForEachItem(target->GetDeclarations(), [target](void* item) {
    VORTDeclaration* declaration = static_cast<VORTDeclaration*>(item);
    switch (declaration->GetKind()) {
    case VORT_PARAMETER: {
      VORTPort* parameter = static_cast<VORTPort*>(declaration);
      if (parameter->GetDefinition() == nullptr)
        parameter->SetDefinition(VORTStochasticExpression::NewFloat(target, 0.0));
      break;
    }
    case VORT_EVENT:
    case VORT_BASIC_EVENT: {
      VORTVariable* event = static_cast<VORTVariable*>(declaration);
      // An event of unstated kind that carries a probability keeps it.
      event->SetKind(VORT_BASIC_EVENT);
      if (event->GetProbabilityExpression() == nullptr) {
        event->SetProbabilityExpression(VORTStochasticExpression::NewFloat(target, 0.0));
        event->GetAttributes()->SetAttribute(kCompletedEvent, 1);
      }
      break;
    }
    case VORT_GATE:
    case VORT_HOUSE_EVENT: {
      VORTVariable* variable = static_cast<VORTVariable*>(declaration);
      if (variable->GetDefinition() == nullptr)
        variable->SetDefinition(VORTGate::NewConstant(target, false));
      break;
    }
    default: break;
    }
  });
  _rewriter->ExpandCCFGroups(target);
  _checker->CheckModel(errors, target);
}

void VORTInterpreter::PreprocessVariable(unsigned* errors, VORTVariable* variable) {
  VORTModel* model = _targetModel;
  if (model == nullptr || variable == nullptr) return;
  // The passes below rewrite formulas, under which handles keep the lists of the formulas they
  // were built on.
  VORTHandle::CollectPendingLists();
  if (*errors == 0) _rewriter->NormalizeVariable(model, variable, VORTRewriter::POSITIVE);
  _rewriter->ClearNormalizedVariables();
  // One cone for the passes below: each that changes nothing spares the next a walk.
  VORTRewriter::Cone cone(variable);
  OnEveryGateFormula(cone, [this](VORTTerm* formula) { return _rewriter->PropagateConstants(formula); });
  if (*errors == 0) {
    OnEveryGateFormula(cone,
                       [this, model](VORTTerm* formula) { return _rewriter->BypassTrivialGates(model, formula); });
  }
  _rewriter->Modularize(static_cast<int>(*errors), model, variable, &cone);
  if (*errors == 0) {
    OnEveryGateFormula(cone,
                       [this, model](VORTTerm* formula) { return _rewriter->CoalesceGates(model, formula); });
  }
  if (*errors == 0) {
    OnEveryGateFormula(cone, [this](VORTTerm* formula) { return _rewriter->RemoveDuplicatedChildren(formula); });
  }
  _rewriter->SplitNestedFormulas(model, variable, &cone);
  VORTPTManager* grouping = new VORTPTManager(_rewriter);
  try {
    grouping->GroupVariables(model, variable, &cone);
  } catch (...) {
    delete grouping;
    throw;
  }
  delete grouping;
  _rewriter->DetectModules(static_cast<int>(*errors), variable, &cone);
  _checker->CheckModel(errors, model);
  std::vector<VORTPort*> gates = cone.GetPorts(VORTPort::IsNotGate);
  _checker->CheckPreprocessedGate(errors, variable, &gates);
  // The findings of the checks are shown at once, before the sub-command goes on or stops.
  if (*errors != 0) PrintMessages();
  _calculator->InitializeDeviates(variable);
}

void VORTInterpreter::_ExecuteBuildSystem(unsigned* errors, VORTScriptCommand* command) {
  BuildTargetModel(errors);
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  const char* name = GetIdentifierCommandOption(errors, command, "target-handle", "system");
  if (*errors != 0 || _targetModel == nullptr) return;
  PreprocessVariable(errors, variable);
  if (*errors != 0) return;
  _systemBuilder->BuildSystem(_targetModel, variable, name, true);
}

void VORTInterpreter::_BuildInflatedModel(unsigned* errors) {
  if (*errors != 0 || _targetModel != nullptr) return;
  VORTInflater* inflater = new VORTInflater(_modelParser->GetMessenger());
  unsigned inflationErrors = 0;
  VORTModel* inflated = nullptr;
  try {
    inflated = inflater->Inflate(&inflationErrors, _sourceModel);
  } catch (...) {
    delete inflater;
    throw;
  }
  delete inflater;
  *errors += inflationErrors;
  if (inflationErrors != 0 || inflated == nullptr) {
    delete inflated;
    return;
  }
  SetSourceModel(inflated);
}
