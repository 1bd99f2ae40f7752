// VORTInterpreter build command, diagram sub-commands: BDT, BDD, weighted BDD, ZBDD and the
// conversions between them, each split into the reading of its arguments and its timed work.
#include "vort/script/VORTInterpreter.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "quil/extensions/QUILManagedValue.h"
#include "quil/extensions/QUILTimer.h"
#include "quil/src/Basics/QUILRawString.h"
#include "vort/assessment/VORTBDDBuilder.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTBuilder.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/assessment/VORTModuleRecord.h"
#include "vort/assessment/VORTOrderingManager.h"
#include "vort/assessment/VORTSystem.h"
#include "vort/assessment/VORTSystemBuilder.h"
#include "vort/assessment/VORTSystemEquation.h"
#include "vort/assessment/VORTSystemVariable.h"
#include "vort/assessment/VORTWalkObserver.h"
#include "vort/script/VORTCutoff.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTScriptEnvironment.h"
#include "vort/script/VORTScriptVariable.h"

namespace {

// The running time of one sub-command's work, written as "build <word>\trunning-time\t<time>"
// on standard output (the trace stream of timed work) when "verbose" is true.
class BuildTimer {
public:
  // Starting on construction makes the place of the declaration matter: the build methods declare
  // their timer after the checks of their arguments, so reading options and reporting errors is
  // not part of the time.
  BuildTimer() : _stopped(false) { _timer.Start(); }
  BuildTimer(const BuildTimer&) = delete;
  BuildTimer& operator=(const BuildTimer&) = delete;

  // Later calls change nothing, so a caller can stop the timer before gathering statistics and
  // still call Finish, which stops it again. Without the flag, the second stop would reach the
  // underlying timer.
  void Stop() {
    if (!_stopped) _timer.Stop();
    _stopped = true;
  }
  // Released by the caller with QUILRawString::Delete.
  char* NewText() const { return _timer.ToString(); }
  // The timer is stopped even when nothing is printed. The argument "verbose" is evaluated before
  // this body runs, so a caller that looks the option up in the call itself has that lookup timed,
  // unless it stopped the timer earlier.
  void Finish(bool verbose, const char* word) {
    Stop();
    if (!verbose) return;
    char* text = _timer.ToString();
    std::printf("build %s\trunning-time\t%s\n", word, text);
    std::fflush(stdout);
    QUILRawString::Delete(text);
  }

private:
  QUILTimer _timer;
  bool _stopped;
};

// The system variables without an equation: basic events and collapsed modules.
int CountLeaves(VORTSystem* system) {
  // A slot whose variable is null also counts here, since the equation is the sole thing tested.
  int leaves = 0;
  for (int i = 0; i < system->GetNumberOfVariables(); ++i)
    if (system->GetVariable(i)->GetEquation() == nullptr) ++leaves;
  return leaves;
}

}  // namespace

// A nil value means false without a report. An undefined option or one that is not boolean raises
// an error and also gives false, so callers that must tell the cases apart have to look at the
// error count. The option is looked up again at each call, so a bad value is reported as many
// times as it is asked for.
bool VORTInterpreter::_IsVerbose(unsigned* errors) {
  VORTScriptVariable* variable = _environment->LookForVariable("verbose");
  if (variable == nullptr) {
    RaiseUnlocatedError(errors, 11300, "verbose");
    return false;
  }
  QUILManagedValue* value = variable->GetValue();
  if (value->IsNil()) return false;
  if (value->GetType() != QUILManagedValue::BOOL) {
    RaiseUnlocatedError(errors, 11302, "verbose");
    return false;
  }
  return value->GetBool();
}

// The environment's "mission-time" serves as the default for the option of the same name on the
// command, with 0 and DBL_MAX passed as its bounds. The result is 0.0 when errors are already
// counted, which is also a valid time, so callers must test the counter and not the value.
double VORTInterpreter::_GetMissionTime(unsigned* errors, VORTScriptCommand* command) {
  double time = GetRealOption(errors, "mission-time");
  if (*errors != 0) return 0.0;
  return GetRealCommandOption(errors, command, "mission-time", time, 0.0, DBL_MAX);
}

// The environment gives the default, with nil read as false, and the command's own option is
// consulted last. A bad environment value ends the method before the command option is read, so
// the option cannot hide it.
bool VORTInterpreter::_GetKeepFlag(unsigned* errors, VORTScriptCommand* command) {
  const char* name = "keep-intermediate-BDD-handles";
  VORTScriptVariable* variable = _environment->LookForVariable(name);
  if (variable == nullptr) {
    RaiseUnlocatedError(errors, 11300, name);
    return false;
  }
  QUILManagedValue* value = variable->GetValue();
  bool keep = false;
  if (!value->IsNil()) {
    if (value->GetType() != QUILManagedValue::BOOL) {
      RaiseUnlocatedError(errors, 11302, name);
      return false;
    }
    keep = value->GetBool();
  }
  return GetBooleanCommandOption(errors, command, name, keep);
}

// The steps depend on one another: the system is built under the source name first, then the
// variables are ordered for a BDT, and then BuildBDT searches the products. The cutoff is created
// last among the arguments, so the early returns above it have nothing to release.
void VORTInterpreter::ExecuteBuildBDT(unsigned* errors, VORTScriptCommand* command) {
  BuildTargetModel(errors);
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  const char* source = GetIdentifierCommandOption(errors, command, "source-handle", "system");
  if (*errors != 0) return;
  // With no target model the system is not rebuilt, and BuildBDT works on whatever system the
  // variable already carries under the source name.
  if (_targetModel != nullptr) {
    PreprocessVariable(errors, variable);
    if (*errors != 0) return;
    _systemBuilder->BuildSystem(_targetModel, variable, source, true);
  }
  double time = _GetMissionTime(errors, command);
  const char* target = GetIdentifierCommandOption(errors, command, "target-handle", "BDT");
  if (*errors != 0) return;
  int heuristic = GetOrderingHeuristic(errors, command);
  if (*errors != 0) return;
  _orderingManager->OrderVariables(variable, VORTOrderingManager::BDT_TARGET, heuristic);
  VORTCutoff* cutoff = NewCutoff(errors, command);
  if (cutoff == nullptr) return;
  try {
    // Both names designate handles of the same variable. The cutsets are registered under the
    // target name before the search has read the system, so equal names would replace the handle
    // that holds the system still in use.
    if (std::strcmp(source, target) == 0) {
      RaiseError(errors, 11064, command, nullptr, nullptr);
    } else {
      BuildBDT(errors, variable, source, target, time, cutoff);
    }
  } catch (...) {
    delete cutoff;
    throw;
  }
  delete cutoff;
}

// The work goes from the bottom up: probabilities of the basic events, then the cutsets of each
// module, then those of the top with modules as single leaves, and finally the expansion of these
// leaves. Cutting can thus act on whole modules before their contents are written out.
void VORTInterpreter::BuildBDT(unsigned* errors, VORTVariable* variable, const char* source,
                               const char* target, double time, VORTCutoff* cutoff) {
  if (*errors != 0) return;
  VORTHandle* systemHandle = variable->FindHandle(source);
  // A variable without a system under this name ends the build with no error and no timing line.
  if (systemHandle == nullptr || systemHandle->GetSystem() == nullptr) return;
  BuildTimer timer;
  VORTSystem* system = systemHandle->GetSystem();
  // The deviates and the probabilities at the mission time come before any search, because
  // BuildMinimalCutsetsOfSystem copies the probability of each basic event into its slot, where
  // the cutoff finds it.
  _calculator->InitializeDeviates(variable);
  _calculator->ComputeProbabilities(variable, time);
  _bdtBuilder->InitializeEntries(variable);

  // Each module first, so that its leaf in the top's system carries the module's probability
  // and the bound of its most probable product.
  bool moduleMissing = false;
  for (int i = 0; i < system->GetNumberOfVariables(); ++i) {
    VORTSystemVariable* slot = system->GetVariable(i);
    VORTVariable* module = slot->GetVariable();
    // A module shows up in the top's system as a leaf: no equation here, but a variable that has a
    // definition of its own. Basic events and slots without a variable are passed over.
    if (slot->GetEquation() != nullptr || module == nullptr ||
        module->GetDefinition() == nullptr || !VORTModuleRecord::IsModuleGate(module))
      continue;
    // The module must have its own system under the same source name as the top. If it is absent
    // or of another type, the loop still goes on, so that one run reports the problems of the
    // remaining modules too.
    VORTHandle* moduleHandle = module->FindHandle(source);
    if (moduleHandle == nullptr) {
      RaiseUnlocatedError(errors, 11065, module->GetName());
      moduleMissing = true;
      continue;
    }
    if (moduleHandle->GetType() != VORTHandle::SYSTEM) {
      RaiseUnlocatedError(errors, 11063, module->GetName(), source);
      moduleMissing = true;
      continue;
    }
    VORTSystem* moduleSystem = moduleHandle->GetSystem();
    // The module's cutsets are registered under the same target name as the top's, which is where
    // the next line finds them and the name that ExpandModules is given later.
    BuildMinimalCutsetsOfSystem(errors, module, moduleSystem, target, cutoff);
    VORTHandle* cutsets = module->FindHandle(target);
    double n = cutsets->GetNumberOfProducts();
    // Computed from the cutsets just found: a cached value dates from an earlier build or
    // reads 0 from creation, and a module leaf of probability 0 would be cut by any minimum
    // probability.
    double p = cutsets->GetBDTHandle()->ComputeProbability(cutsets->GetQuantificationMethod());
    module->SetProbability(p);
    // The greatest product probability differs from p, which covers the products together. Two
    // independent cutsets of 0.01 and 0.002 give m = 0.01 and an exact p of 0.01198. A cut on
    // single products needs m as its bound, since no product that goes through this module can
    // exceed it.
    double m = _bdtManager->ComputeMaximumProductProbability(cutsets->GetBDTHandle()->GetRoot());
    // These values go into the slot of the top's system, not into the module's system.
    // BuildMinimalCutsetsOfSystem leaves slots of modules untouched, so they are still there when
    // the top is searched.
    slot->SetProbability(p);
    slot->SetGreatestProductProbability(m);
    // An error about "verbose" skips the printing but not the remaining modules. With 3 modules
    // and the option undefined, error 11300 is raised 5 times: once per module and twice for the
    // top.
    if (!_IsVerbose(errors)) continue;
    std::printf("Module %s\n", module->GetName());
    std::fflush(stdout);
    std::printf("\t#Gates\t%d\n", moduleSystem->GetNumberOfEquations());
    std::fflush(stdout);
    std::printf("\t#BE\t%d\n", CountLeaves(moduleSystem));
    std::fflush(stdout);
    std::printf("\t#MCS\t%g\n", n);
    std::fflush(stdout);
    std::printf("\tprobability %g\n", p);
    std::fflush(stdout);
    std::printf("\tpmax(MCS)\t%g\n", m);
    std::fflush(stdout);
  }
  // A top whose modules could not all be searched would hold module literals that are never
  // expanded: no BDT is registered for it.
  if (moduleMissing) return;

  int modules = system->CountModules();
  if (_IsVerbose(errors)) {
    std::printf("Top-Event %s\n", variable->GetName());
    std::fflush(stdout);
    std::printf("\t#Gates\t%d\n", system->GetNumberOfEquations());
    std::fflush(stdout);
    std::printf("\t#BE\t%d\n", CountLeaves(system));
    std::fflush(stdout);
    std::printf("\t#Modules\t%d\n", modules);
    std::fflush(stdout);
  }
  // This must follow the module loop, since the search of the top relies on the values stored in
  // the module slots. Its result still holds modules as literals until the next call expands them.
  BuildMinimalCutsetsOfSystem(errors, variable, system, target, cutoff);
  _bdtBuilder->ExpandModules(variable, system, target, cutoff);
  // Stopping here keeps the statistics and the printing out of the measured time, and makes the
  // text handed to the observer agree with the line written by Finish.
  timer.Stop();
  VORTWalkObserver* statistics = _bdtBuilder->GetWalkObserver();
  // The observer is optional. Its figures describe the top's system alone, so the gates inside
  // modules are not in the number of gates set here.
  if (statistics != nullptr) {
    statistics->SetTopEventName(variable->GetName());
    statistics->SetNumberOfGates(system->GetNumberOfEquations());
    statistics->SetNumberOfBasicEvents(CountLeaves(system));
    statistics->SetNumberOfModules(modules);
    statistics->SetMaximumOrder(cutoff->GetMaximumOrder());
    statistics->SetMinimumProbability(cutoff->GetMinimumProbability());
    char* text = timer.NewText();
    statistics->SetRunningTime(text);
    // The text is freed at once, so the observer must not rely on this pointer after
    // SetRunningTime returns.
    QUILRawString::Delete(text);
  }
  timer.Finish(_IsVerbose(errors), "BDT");
}

// It first sets the two probabilities of the leaves, then registers an empty diagram under the
// target name and lets the builder fill it. BuildBDT calls it for each module it can search and
// then for the top, and the leaves must be set before the search because the cutoff compares
// products with them.
void VORTInterpreter::BuildMinimalCutsetsOfSystem(unsigned* errors, VORTVariable* variable,
                                                  VORTSystem* system, const char* target,
                                                  VORTCutoff* cutoff) {
  // The module loop of a BDT goes on after a report about "verbose": the counter is not read.
  (void)errors;
  if (variable == nullptr || system == nullptr) return;
  for (int i = 0; i < system->GetNumberOfVariables(); ++i) {
    VORTSystemVariable* slot = system->GetVariable(i);
    if (slot->GetEquation() != nullptr) continue;
    VORTVariable* model = slot->GetVariable();
    if (model == nullptr) {
      // One is the neutral value of a product: a product of probability 0.01 stays at 0.01 with
      // such a leaf added, so the leaf cannot cause a cut by itself.
      slot->SetProbability(1.0);
      slot->SetGreatestProductProbability(1.0);
    } else if (model->GetKind() == VORT_BASIC_EVENT) {
      slot->SetProbability(model->GetProbability());
      slot->SetGreatestProductProbability(model->GetProbability());
    }
  }
  VORTBDTHandle* diagram = new VORTBDTHandle(_bdtManager);
  try {
    // Ownership passes to the variable with this call, so the diagram is deleted here only if the
    // registration throws. If the search below throws, the handle stays registered with the
    // variable and must not be deleted here.
    variable->NewBDTHandle(target, diagram);
  } catch (...) {
    delete diagram;
    throw;
  }
  _bdtBuilder->BuildMinimalCutsets(system, cutoff, diagram);
}

// Unlike the BDT command, this one builds from the preprocessed variable directly and needs no
// source handle. The order of the variables is fixed before BuildBDD runs, because the diagram's
// levels follow it.
void VORTInterpreter::ExecuteBuildBDD(unsigned* errors, VORTScriptCommand* command) {
  BuildTargetModel(errors);
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  const char* target = GetIdentifierCommandOption(errors, command, "target-handle", "BDD");
  if (*errors != 0) return;
  bool keep = _GetKeepFlag(errors, command);
  if (*errors != 0) return;
  int heuristic = GetOrderingHeuristic(errors, command);
  if (*errors != 0) return;
  PreprocessVariable(errors, variable);
  if (*errors != 0) return;
  _orderingManager->OrderVariables(variable, VORTOrderingManager::BDD_TARGET, heuristic);
  // The flag is state of the shared builder and outlives the command. It is set before each BDD
  // and weighted BDD build started by a command, so that the choice of an earlier command does not
  // carry over.
  _bddBuilder->SetKeepIntermediateHandles(keep);
  BuildBDD(errors, variable, target);
}

// The builder is shared between commands, so its managers and top variable are set before use. The
// top variable is reset on both the normal and the failing path, which leaves no pointer to it in
// the builder after the build.
void VORTInterpreter::BuildBDD(unsigned* errors, VORTVariable* variable, const char* target) {
  if (*errors != 0) return;
  BuildTimer timer;
  _bddBuilder->SetManagers(_bddManager, _bdtManager, _orderingManager);
  _bddBuilder->SetTopVariable(variable);
  try {
    // The parents are counted before the build starts, since the builder works from these counts
    // while it goes through the variable.
    _bddBuilder->CountActiveParents(variable);
    VORTBDDNode* node = _bddBuilder->BuildBDD(variable, target);
    // The builder receives the target name and returns a node with a reference for the caller.
    // Nothing here keeps the node, so the reference is given back; without this its nodes would
    // stay alive.
    if (node != nullptr) VORTBDDManager::Release(node);
  } catch (...) {
    _bddBuilder->SetTopVariable(nullptr);
    throw;
  }
  _bddBuilder->SetTopVariable(nullptr);
  timer.Finish(_IsVerbose(errors), "BDD");
}

// The arguments are those of the plain BDD plus a mission time and a cutoff. The time travels
// inside the cutoff, from which BuildWBDD reads it when products are cut by probability.
void VORTInterpreter::ExecuteBuildWBDD(unsigned* errors, VORTScriptCommand* command) {
  BuildTargetModel(errors);
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  const char* target = GetIdentifierCommandOption(errors, command, "target-handle", "BDD");
  if (*errors != 0) return;
  bool keep = _GetKeepFlag(errors, command);
  double time = _GetMissionTime(errors, command);
  if (*errors != 0) return;
  int heuristic = GetOrderingHeuristic(errors, command);
  if (*errors != 0) return;
  PreprocessVariable(errors, variable);
  if (*errors != 0) return;
  VORTCutoff* cutoff = NewCutoff(errors, command);
  if (cutoff == nullptr) return;
  try {
    _orderingManager->OrderVariables(variable, VORTOrderingManager::BDD_TARGET, heuristic);
    _bddBuilder->SetKeepIntermediateHandles(keep);
    cutoff->SetMissionTime(time);
    BuildWBDD(errors, variable, cutoff, target);
  } catch (...) {
    delete cutoff;
    throw;
  }
  delete cutoff;
}

// A cut is expressed as a budget of weight that a product may use up. A positive minimum
// probability decides the budget and the weights; otherwise the maximum order does. The two are
// not combined: the maximum order plays no part when the minimum probability is positive.
void VORTInterpreter::BuildWBDD(unsigned* errors, VORTVariable* variable, VORTCutoff* cutoff,
                                const char* target) {
  if (*errors != 0) return;
  BuildTimer timer;
  _bddBuilder->SetManagers(_bddManager, _bdtManager, _orderingManager);
  _bddBuilder->SetTopVariable(variable);
  try {
    _bddBuilder->CountActiveParents(variable);
    double budget;
    if (cutoff->GetMinimumProbability() > 0.0) {
      // The probabilities at the mission time have to be in place before SetWeights, which turns
      // to the entries for the weights of the literals.
      _bddBuilder->SetProbabilities(variable, cutoff->GetMissionTime());
      // This is the logarithm of 1/minimum in the base of the scale factor. A minimum of 1e-6 with
      // a factor of 10 gives 13.8155 / 2.3026 = 6. The same factor goes to SetWeights, so that
      // weights and budget share one unit. The factor must be greater than 1: log(1) is 0 and a
      // smaller factor would turn the budget negative.
      budget = -std::log(cutoff->GetMinimumProbability()) /
               std::log(cutoff->GetWeightScaleFactor());
      _bddManager->SetWeights(cutoff->GetWeightScaleFactor());
    } else {
      // Cut by order: every literal weighs one.
      VORTBDDEntryTable* entries = _bddManager->GetEntryTable();
      // The range of indexes can have gaps, hence the test for null. With weights of one, a
      // maximum order of 4 gives a budget of 4, which four literals use up.
      for (int i = entries->GetLowestIndex(); i <= entries->GetHighestIndex(); ++i) {
        VORTBDDEntry* entry = entries->LookForEntry(i);
        if (entry != nullptr) entry->SetWeight(1.0);
      }
      budget = cutoff->GetMaximumOrder();
    }
    VORTBDDNode* node = _bddBuilder->BuildWBDD(variable, budget, target);
    if (node != nullptr) VORTBDDManager::Release(node);
  } catch (...) {
    _bddBuilder->SetTopVariable(nullptr);
    throw;
  }
  _bddBuilder->SetTopVariable(nullptr);
  timer.Finish(_IsVerbose(errors), "WBDD");
}

// The result is a ZBDD cut by the cutoff, taken from a BDD the variable already has. The variables
// are not ordered again, so the indexes used by the source diagram stay valid.
void VORTInterpreter::ExecuteBuildWZBDDFromBDD(unsigned* errors, VORTScriptCommand* command) {
  BuildTargetModel(errors);
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  VORTHandle* source = GetSourceHandle(errors, command, variable, VORTHandle::IsNotBDD);
  if (source == nullptr) return;
  const char* target = GetIdentifierCommandOption(errors, command, "target-handle", "ZBDD");
  double time = _GetMissionTime(errors, command);
  if (*errors != 0) return;
  VORTCutoff* cutoff = NewCutoff(errors, command);
  if (cutoff == nullptr) return;
  try {
    cutoff->SetMissionTime(time);
    BuildWZBDDFromBDD(errors, variable, source, cutoff, target);
  } catch (...) {
    delete cutoff;
    throw;
  }
  delete cutoff;
}

// The cutoff is passed to the builder as a whole, with the mission time in it, and not reduced to
// a budget as in BuildWBDD. The builder also receives the target name, so there is no node to
// register or release here.
void VORTInterpreter::BuildWZBDDFromBDD(unsigned* errors, VORTVariable* variable,
                                        VORTHandle* source, VORTCutoff* cutoff,
                                        const char* target) {
  if (*errors != 0) return;
  BuildTimer timer;
  _bddBuilder->SetManagers(_bddManager, _bdtManager, _orderingManager);
  _bddBuilder->BuildWZBDDFromBDD(variable, source, cutoff, target);
  timer.Finish(_IsVerbose(errors), "WZBDD-from-BDD");
}

void VORTInterpreter::ExecuteBuildBDDFromBDT(unsigned* errors, VORTScriptCommand* command) {
  BuildTargetModel(errors);
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  VORTHandle* source = GetSourceHandle(errors, command, variable, VORTHandle::IsNotBDT);
  if (source == nullptr) return;
  const char* target = GetIdentifierCommandOption(errors, command, "target-handle", "BDD");
  if (*errors != 0) return;
  int heuristic = GetOrderingHeuristic(errors, command);
  if (*errors != 0) return;
  // The BDT gives no BDD order, so the variables receive their BDD indexes before the conversion
  // creates its nodes.
  _orderingManager->OrderVariables(variable, VORTOrderingManager::BDD_TARGET, heuristic);
  BuildBDDFromBDT(errors, variable, source, target);
}

// The source's root is borrowed from its handle and is not released. The node returned by the
// builder belongs to this method until _RegisterDiagram takes it over, on success as well as on
// failure.
void VORTInterpreter::BuildBDDFromBDT(unsigned* errors, VORTVariable* variable,
                                      VORTHandle* source, const char* target) {
  if (*errors != 0) return;
  BuildTimer timer;
  _bddBuilder->SetManagers(_bddManager, _bdtManager, _orderingManager);
  VORTBDDNode* node = _bddBuilder->BuildBDDFromBDT(source->GetBDTHandle()->GetRoot());
  _RegisterDiagram(variable, target, node, VORTHandle::BDD);
  timer.Finish(_IsVerbose(errors), "BDD-from-BDT");
}

// The variables are ordered for a BDT after the cutoff has been read, inside the block that
// deletes the cutoff if anything throws.
void VORTInterpreter::ExecuteBuildBDTFromBDD(unsigned* errors, VORTScriptCommand* command) {
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  VORTHandle* source = GetSourceHandle(errors, command, variable, VORTHandle::IsNotBDD);
  if (source == nullptr) return;
  const char* target = GetIdentifierCommandOption(errors, command, "target-handle", "BDT");
  double time = _GetMissionTime(errors, command);
  if (*errors != 0) return;
  int heuristic = GetOrderingHeuristic(errors, command);
  if (*errors != 0) return;
  VORTCutoff* cutoff = NewCutoff(errors, command);
  if (cutoff == nullptr) return;
  try {
    _orderingManager->OrderVariables(variable, VORTOrderingManager::BDT_TARGET, heuristic);
    BuildBDTFromBDD(errors, variable, source, target, time, cutoff);
  } catch (...) {
    delete cutoff;
    throw;
  }
  delete cutoff;
}

// The diagram is walked with two working cutsets, and the products that pass the cutoff are
// collected in a new BDT. The calculator runs first, because the relative cutoff and the entries
// of the builder both need the probabilities at this mission time.
void VORTInterpreter::BuildBDTFromBDD(unsigned* errors, VORTVariable* variable,
                                      VORTHandle* source, const char* target, double time,
                                      VORTCutoff* cutoff) {
  if (*errors != 0) return;
  BuildTimer timer;
  _calculator->InitializeDeviates(variable);
  _calculator->ComputeProbabilities(variable, time);
  // The minimum contribution is relative to the probability of the top, so it is turned into an
  // absolute bound, and the stricter of the two bounds stays. With 0.001 and a top probability of
  // 2e-4 the bound is 2e-7: it replaces a minimum of 1e-8 but leaves one of 1e-6 as it is. The
  // caller's cutoff object is modified.
  if (cutoff->GetMinimumContribution() > 0.0) {
    source->SetBasicEventProbabilities();
    // From the source diagram, as a cached value may date from another build or time.
    double p = source->GetBDDHandle()->ComputeProbability(source->GetQuantificationMethod());
    variable->SetProbability(p);
    double bound = cutoff->GetMinimumContribution() * p;
    if (bound > cutoff->GetMinimumProbability()) cutoff->SetMinimumProbability(bound);
  }
  _bdtBuilder->InitializeEntries(variable);
  // The products are gathered into a handle of their own, registered once complete: the source
  // may carry the target name, and replacing it first would free the diagram being walked.
  VORTBDTHandle* diagram = new VORTBDTHandle(_bdtManager);
  VORTMinimalCutset* paths = nullptr;
  VORTMinimalCutset* products = nullptr;
  try {
    // Indexes run up to the highest one, so the capacity is one more: a highest index of 12 needs
    // 13 places, from 0 to 12.
    int capacity = _bddManager->GetEntryTable()->GetHighestIndex() + 1;
    paths = new VORTMinimalCutset(capacity);
    products = new VORTMinimalCutset(capacity);
    // The builder keeps these pointers between calls. The cutoff and the handle are reset to null
    // on both paths below, as the cutoff is deleted by the caller and the handle may be deleted
    // here.
    _bdtBuilder->SetBDDManager(_bddManager);
    _bdtBuilder->SetCutoff(cutoff);
    _bdtBuilder->SetHandle(diagram);
    VORTBDDNode* root = source->GetBDDHandle()->GetRoot();
    _bdtBuilder->BuildFromBDD(root, paths, products, root);
    _bdtBuilder->SetHandle(nullptr);
    _bdtBuilder->SetCutoff(nullptr);
    delete paths;
    // Setting the pointers to null matters because NewBDTHandle below can still throw, and the
    // catch block would otherwise delete the cutsets a second time.
    paths = nullptr;
    delete products;
    products = nullptr;
    variable->NewBDTHandle(target, diagram);
  } catch (...) {
    _bdtBuilder->SetHandle(nullptr);
    _bdtBuilder->SetCutoff(nullptr);
    delete paths;
    delete products;
    delete diagram;
    throw;
  }
  timer.Finish(_IsVerbose(errors), "BDT-from-BDD");
}

// The filter does two jobs: it selects which source handles are accepted, and it tells whether the
// source is a BDT or a BDD. A new kind of source therefore needs its own case here, since anything
// other than IsNotBDT is handled as a BDD.
void VORTInterpreter::_ExecuteBuildZBDD(unsigned* errors, VORTScriptCommand* command,
                                        int (*filter)(void*, void*)) {
  BuildTargetModel(errors);
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  VORTHandle* source = GetSourceHandle(errors, command, variable, filter);
  if (source == nullptr) return;
  const char* target = GetIdentifierCommandOption(errors, command, "target-handle", "ZBDD");
  if (*errors != 0) return;
  bool fromBDT = filter == VORTHandle::IsNotBDT;
  // A heuristic is read for a BDT source alone. For a BDD source the zero is a filler that is not
  // used, as the variables keep the order the diagram was built with.
  int heuristic = fromBDT ? GetOrderingHeuristic(errors, command) : 0;
  if (*errors != 0) return;
  PreprocessVariable(errors, variable);
  if (*errors != 0) return;
  if (!fromBDT) {
    BuildZBDDFromBDD(errors, variable, source, target);
    return;
  }
  // A BDT holds no BDD: its products go through the BDD of the BDT, with the variables given
  // BDD indexes first, and that intermediate BDD is released once its ZBDD exists.
  _orderingManager->OrderVariables(variable, VORTOrderingManager::BDD_TARGET, heuristic);
  BuildTimer timer;
  _bddBuilder->SetManagers(_bddManager, _bdtManager, _orderingManager);
  VORTBDDNode* bdd = _bddBuilder->BuildBDDFromBDT(source->GetBDTHandle()->GetRoot());
  VORTBDDNode* zbdd = nullptr;
  try {
    zbdd = _bddManager->BuildZBDDFromBDD(bdd);
  } catch (...) {
    VORTBDDManager::Release(bdd);
    throw;
  }
  // Released before the registration, so that _RegisterDiagram has just one node to look after if
  // it throws.
  VORTBDDManager::Release(bdd);
  _RegisterDiagram(variable, target, zbdd, VORTHandle::ZBDD);
  timer.Finish(_IsVerbose(errors), "ZBDD-from-BDD");
}

// Missing arguments or a source without a BDD end the method with no report. The root is borrowed
// from the source handle, so it is not released, while the new node is handed to _RegisterDiagram.
void VORTInterpreter::BuildZBDDFromBDD(unsigned* errors, VORTVariable* variable,
                                       VORTHandle* source, const char* target) {
  if (*errors != 0 || variable == nullptr || source == nullptr || target == nullptr) return;
  VORTBDDHandle* diagram = source->GetBDDHandle();
  if (diagram == nullptr) return;
  BuildTimer timer;
  VORTBDDNode* zbdd = _bddManager->BuildZBDDFromBDD(diagram->GetRoot());
  _RegisterDiagram(variable, target, zbdd, VORTHandle::ZBDD);
  timer.Finish(_IsVerbose(errors), "ZBDD-from-BDD");
}

// The caller gives up its reference to the node by calling this: the new handle holds it on
// success, and it is released on failure, so the caller must not release it in either case. Any
// type other than ZBDD is registered as a BDD.
void VORTInterpreter::_RegisterDiagram(VORTVariable* variable, const char* target,
                                       VORTBDDNode* node, int type) {
  VORTBDDHandle* diagram = nullptr;
  try {
    diagram = new VORTBDDHandle(_bddManager, node);
    // A handle of the target name (the source itself, maybe) is replaced only now that the
    // result exists.
    if (type == VORTHandle::ZBDD) {
      variable->NewZBDDHandle(target, diagram);
    } else {
      variable->NewBDDHandle(target, diagram);
    }
  } catch (...) {
    // Not registered: the node's reference is still ours.
    delete diagram;
    VORTBDDManager::Release(node);
    throw;
  }
}

void VORTInterpreter::_ExecuteBuildBDTFromZBDD(unsigned* errors, VORTScriptCommand* command) {
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  VORTHandle* source = GetSourceHandle(errors, command, variable, VORTHandle::IsNotZBDD);
  if (source == nullptr) return;
  // The target name must be an identifier, though nothing is built under it.
  GetIdentifierCommandOption(errors, command, "target-handle", "BDT");
  if (*errors != 0) return;
  int heuristic = GetOrderingHeuristic(errors, command);
  if (*errors != 0) return;
  _orderingManager->OrderVariables(variable, VORTOrderingManager::BDT_TARGET, heuristic);
  BuildBDTFromZBDD(errors);
}

void VORTInterpreter::BuildBDTFromZBDD(unsigned* errors) {
  if (*errors != 0) return;
  BuildTimer timer;
  RaiseUnlocatedError(errors, 13002);
  timer.Finish(_IsVerbose(errors), "BDT-from-ZBDD");
}
