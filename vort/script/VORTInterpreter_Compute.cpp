// VORTInterpreter: the compute command's dispatch and the sub-commands of probabilities at a
// mission time: values of parameters, probabilities of basic events, probability of a variable.
#include "vort/script/VORTInterpreter.h"

#include <cstring>

#include "quil/extensions/QUILCurve.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILAVLTreeCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModelPrinter.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTComputeRun.h"
#include "vort/script/VORTMissionProfile.h"
#include "vort/script/VORTScriptCommand.h"

namespace {

// The handlers share one signature, so a single table can hold them and ExecuteCompute needs no
// branch per word.
typedef void (VORTInterpreter::*SubCommand)(unsigned*, VORTScriptCommand*);

struct SubCommandEntry {
  const char* word;
  SubCommand method;
};

// A new sub-command needs one row here. Its method must be accessible from outside the class, as
// the table takes its address at namespace level. No word may appear twice, since the search stops
// at the first match.
const SubCommandEntry kSubCommands[] = {
    {"values-of-parameters", &VORTInterpreter::ExecuteComputeValuesOfParameters},
    {"probabilities-of-basic-events", &VORTInterpreter::ExecuteComputeProbabilitiesOfBasicEvents},
    {"probability", &VORTInterpreter::ExecuteComputeProbability},
    {"time-to-probability", &VORTInterpreter::ExecuteComputeTimeToProbability},
    {"importance-measures", &VORTInterpreter::ExecuteComputeImportanceMeasures},
    {"group-importance-measures", &VORTInterpreter::ExecuteComputeGroupImportanceMeasures},
    {"orders", &VORTInterpreter::ExecuteComputeOrders},
    {"sensitivity", &VORTInterpreter::ExecuteComputeSensitivity},
    {"failure-intensity", &VORTInterpreter::ExecuteComputeFailureIntensity},
    {"size-of-diagram", &VORTInterpreter::ExecuteComputeSizeOfDiagram},
    {"number-of-products", &VORTInterpreter::ExecuteComputeNumberOfProducts},
    {"size-of-sum-of-products", &VORTInterpreter::ExecuteComputeSizeOfSumOfProducts},
    {"lowest-order", &VORTInterpreter::ExecuteComputeLowestOrder},
    {"highest-order", &VORTInterpreter::ExecuteComputeHighestOrder},
    {"numbers-of-occurrences", &VORTInterpreter::ExecuteComputeNumbersOfOccurrences},
};

}  // namespace

// compute ::= "compute" word variable [ argument ] { option }
void VORTInterpreter::ExecuteCompute(unsigned* errors, VORTScriptCommand* command) {
  // Errors counted earlier prevent the dispatch, so a handler starts with a count of zero apart
  // from what it reports itself.
  if (*errors != 0) return;
  const char* word = GetIdentifierArgument(errors, command, 1);
  if (word == nullptr) return;
  // The comparison is exact, so "probability" does not match "probabilities-of-basic-events",
  // whatever the order of the rows.
  for (const SubCommandEntry& entry : kSubCommands) {
    if (std::strcmp(word, entry.word) == 0) {
      (this->*entry.method)(errors, command);
      return;
    }
  }
  // Reached when no row matched: the error names argument 1 and the word that was given.
  RaiseError(errors, 11210, command, "1", word);
}

// No diagram is needed: the parameters are collected from the variable itself, evaluated at the
// mission time, and then printed from the model, where the calculator left their values.
void VORTInterpreter::ExecuteComputeValuesOfParameters(unsigned* errors,
                                                       VORTScriptCommand* command) {
  VORTComputeRun run(this, errors, command);
  double time = 0.0;
  if (!run.StartTableWithoutHandle(&time)) return;
  VORTVariable* variable = run.GetVariable();
  // The list is a temporary owned by this method. It is deleted on both paths and before the
  // printing, which starts again from the variable.
  QUILList* parameters = new QUILList();
  try {
    variable->CollectParameters(parameters);
    GetCalculator()->ComputeValuesOfParameters(parameters, time);
  } catch (...) {
    delete parameters;
    throw;
  }
  delete parameters;
  _modelPrinter->PrintValuesOfParameters(variable, time, run.GetStream());
}

// The probabilities are stored in the model by the calculator and read back by the printer, so the
// two calls must use the same variable and time, with nothing computed in between.
void VORTInterpreter::ExecuteComputeProbabilitiesOfBasicEvents(unsigned* errors,
                                                               VORTScriptCommand* command) {
  VORTComputeRun run(this, errors, command);
  double time = 0.0;
  if (!run.StartTableWithoutHandle(&time)) return;
  GetCalculator()->ComputeProbabilities(run.GetVariable(), time);
  _modelPrinter->PrintProbabilitiesOfBasicEvents(run.GetVariable(), time, run.GetStream());
}

// The conditions run from left to right and stop at the first failure, so the mission profile is
// not made without a handle. A single time leads to one probability, and the other cases to a
// curve that can be printed in two forms.
void VORTInterpreter::ExecuteComputeProbability(unsigned* errors, VORTScriptCommand* command) {
  VORTComputeRun run(this, errors, command);
  if (!run.CheckNumberOfArguments(2) || !run.FindVariable() ||
      !run.FindHandle(VORTHandle::IsNotDiagram) || !run.MakeMissionProfile())
    return;
  VORTMissionProfile* profile = run.GetMissionProfile();
  QUILAVLTree* times = profile->GetMissionTimes();
  // One time can still give a curve, when singular points are to be added or the curve is to be
  // smoothed. With an empty set of times and neither option, the single-value path is taken.
  const bool isCurve =
      times->GetNumberOfItems() > 1 || profile->GetAddSingularPoints() || profile->GetSmoothCurve();
  if (isCurve) {
    static const char* const kNames[] = {"print-unavailability", "print-mean-unavailability",
                                         "print-safety-integrity-level"};
    bool values[3];
    if (!run.ReadBooleanOptions(kNames, values, 3)) return;
    // These choices are stored in the shared printer, and the curve branch further down reads them
    // back from there. They are set again for each curve, so those of an earlier command have no
    // effect on it.
    _modelPrinter->SetCurveColumn(VORTModelPrinter::Q, values[0]);
    _modelPrinter->SetCurveColumn(VORTModelPrinter::QAVG, values[1]);
    _modelPrinter->SetPrintSafetyIntegrityLevel(values[2]);
  }
  if (!run.OpenStream()) return;
  run.StartTimer();
  VORTHandle* handle = run.GetHandle();
  VORTVariable* variable = run.GetVariable();
  VORTCalculator* calculator = GetCalculator();
  QUILFileStream* stream = run.GetStream();
  run.SetQuantificationMethod(profile->GetQuantificationMethod());
  run.InitializeDeviates();
  if (!isCurve) {
    double time = 0.0;
    // With no time in the profile, the probability is computed at time 0.
    if (times->GetNumberOfItems() == 1) {
      QUILAVLTreeCursor cursor(times);
      cursor.ResetOnFirstItem();
      time = *static_cast<double*>(cursor.GetItem());
    }
    // The order matters: old values are cleared first, then parameters are evaluated, then basic
    // events, which depend on them, and then the diagram's own copies are set. The top probability
    // comes last because it is computed from these copies; leaving out a step would mix values of
    // two different times.
    calculator->ClearCachedValues(handle);
    calculator->ComputeValuesOfParameters(handle->GetParameters(), time);
    calculator->ComputeProbabilitiesOfBasicEvents(handle->GetBasicEvents(), time);
    handle->SetBasicEventProbabilities();
    calculator->ComputeTopProbability(handle);
    _modelPrinter->PrintProbability(variable, handle, time, stream);
  } else {
    QUILCurve* curve = new QUILCurve();
    try {
      calculator->ComputeProbabilityCurve(handle, profile, curve);
      // Either column is enough for the table of unavailabilities, and the safety integrity levels
      // are printed independently of it. With the three options false, the curve is computed and
      // nothing is printed from it.
      if (_modelPrinter->GetCurveColumn(VORTModelPrinter::Q) ||
          _modelPrinter->GetCurveColumn(VORTModelPrinter::QAVG))
        _modelPrinter->PrintUnavailability(variable, handle, curve, stream);
      if (_modelPrinter->GetPrintSafetyIntegrityLevel())
        _modelPrinter->PrintSafetyIntegrityLevels(variable, handle, curve, stream);
    } catch (...) {
      delete curve;
      throw;
    }
    delete curve;
  }
  run.PrintTimingLine("compute probability\trunning-time\t%s\n");
}
