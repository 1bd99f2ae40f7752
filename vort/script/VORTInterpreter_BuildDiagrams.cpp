// VORTInterpreter build command, diagram sub-commands: BDT, BDD, weighted BDD, ZBDD and the
// conversions between them, each split into the reading of its arguments and its timed work.
#include "vort/script/VORTInterpreter.h"

#include <cstdio>

#include "quil/extensions/QUILManagedValue.h"
#include "quil/extensions/QUILTimer.h"
#include "quil/src/Basics/QUILRawString.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTOrderingManager.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTScriptEnvironment.h"
#include "vort/script/VORTScriptVariable.h"

namespace {

// The running time of one sub-command's work, written as "build <word>\trunning-time\t<time>"
// on standard output (the trace stream of timed work) when "verbose" is true.
class BuildTimer {
public:
  BuildTimer() { _timer.Start(); }
  BuildTimer(const BuildTimer&) = delete;
  BuildTimer& operator=(const BuildTimer&) = delete;

  void Finish(bool verbose, const char* word) {
    _timer.Stop();
    if (!verbose) return;
    char* text = _timer.ToString();
    std::printf("build %s\trunning-time\t%s\n", word, text);
    std::fflush(stdout);
    QUILRawString::Delete(text);
  }

private:
  QUILTimer _timer;
};

}  // namespace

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

void VORTInterpreter::ExecuteBuildBDT(unsigned* errors, VORTScriptCommand* command) {
  _NotImplemented(errors, command);
}

void VORTInterpreter::ExecuteBuildBDD(unsigned* errors, VORTScriptCommand* command) {
  _NotImplemented(errors, command);
}

void VORTInterpreter::ExecuteBuildWBDD(unsigned* errors, VORTScriptCommand* command) {
  _NotImplemented(errors, command);
}

void VORTInterpreter::ExecuteBuildWZBDDFromBDD(unsigned* errors, VORTScriptCommand* command) {
  _NotImplemented(errors, command);
}

void VORTInterpreter::ExecuteBuildBDDFromBDT(unsigned* errors, VORTScriptCommand* command) {
  _NotImplemented(errors, command);
}

void VORTInterpreter::ExecuteBuildBDTFromBDD(unsigned* errors, VORTScriptCommand* command) {
  _NotImplemented(errors, command);
}

void VORTInterpreter::_ExecuteBuildZBDD(unsigned* errors, VORTScriptCommand* command,
                                        int (*filter)(void*, void*)) {
  if (filter != VORTHandle::IsNotBDD) {
    _NotImplemented(errors, command);
    return;
  }
  BuildTargetModel(errors);
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  VORTHandle* source = GetSourceHandle(errors, command, variable, filter);
  if (source == nullptr) return;
  const char* target = GetIdentifierCommandOption(errors, command, "target-handle", "ZBDD");
  if (*errors != 0) return;
  PreprocessVariable(errors, variable);
  BuildZBDDFromBDD(errors, variable, source, target);
}

void VORTInterpreter::BuildZBDDFromBDD(unsigned* errors, VORTVariable* variable,
                                       VORTHandle* source, const char* target) {
  if (*errors != 0 || variable == nullptr || source == nullptr || target == nullptr) return;
  VORTBDDHandle* diagram = source->GetBDDHandle();
  if (diagram == nullptr) return;
  BuildTimer timer;
  VORTBDDNode* zbdd = _bddManager->BuildZBDDFromBDD(diagram->GetRoot());
  VORTBDDHandle* result = nullptr;
  try {
    result = new VORTBDDHandle(_bddManager, zbdd);
    // The source handle may carry the target name: it is replaced only now that the result
    // exists.
    variable->NewZBDDHandle(target, result);
  } catch (...) {
    // Not registered: the result's reference is still the caller's.
    delete result;
    VORTBDDManager::Release(zbdd);
    throw;
  }
  timer.Finish(_IsVerbose(errors), "ZBDD-from-BDD");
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
