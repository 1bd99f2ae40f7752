// VORTInterpreter: the compute sub-commands "sensitivity" (Monte-Carlo statistics of the
// parameters, the basic events and the variable) and "failure-intensity" (the curve and its
// safety-integrity-level table).
#include "vort/script/VORTInterpreter.h"

#include <climits>

#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Containers/QUILAVLTreeCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTFailureIntensityCurve.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModelPrinter.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTComputeRun.h"
#include "vort/script/VORTMissionProfile.h"

namespace {

// Bands of the failure intensity per hour; each decimal bound is held as the double a hair
// above it, as the tables have always had them.
const double kFailureIntensityBands[5][2] = {
    {1.0000000000000002e-06, 1.0},
    {1.0000000000000002e-07, 1.0000000000000002e-06},
    {1.0000000000000004e-08, 1.0000000000000002e-07},
    {1.0000000000000005e-09, 1.0000000000000004e-08},
    {0.0, 1.0000000000000005e-09},
};

// Writes a text as it stands: Put(const char*) would read backslash pairs as escapes.
void PutText(const char* text, QUILFileStream* stream) {
  // The null test is part of the loop condition, so a parameter or an event without a name gives
  // an empty cell instead of a read through a null pointer.
  for (const char* c = text; text != nullptr && *c != '\0'; ++c) stream->Put(*c);
}

void EndLine(QUILFileStream* stream) {
  stream->Put('\n');
  stream->Flush();
}

}  // namespace

// Each setting is read twice, first from the script options and then from the command, whose value
// wins. Nothing is passed to the printer until every setting has been accepted and the stream is
// open. Each mission time then gets its own sampling, followed by its tables.
void VORTInterpreter::ExecuteComputeSensitivity(unsigned* errors, VORTScriptCommand* command) {
  VORTComputeRun run(this, errors, command);
  if (!run.CheckNumberOfArguments(2) || !run.FindVariable() ||
      !run.FindHandle(VORTHandle::IsNotDiagram) || !run.MakeMissionProfile())
    return;
  // The positions carry the meaning: flags[0] and flags[1] choose the parameter and basic event
  // tables, and flags[2] to flags[5] the measure columns, in the order in which they are set
  // below.
  static const char* const kFlags[] = {"print-parameter-sensitivity",
                                       "print-basic-event-sensitivity", "print-mean",
                                       "print-standard-deviation", "print-confidence-range",
                                       "print-error-factor"};
  int tries = GetIntegerOption(errors, "number-of-tries");
  bool flags[6];
  for (int i = 0; i < 6; ++i) flags[i] = GetBooleanOption(errors, kFlags[i]);
  int quantiles = GetIntegerOption(errors, "number-of-quantiles");
  int bins = GetIntegerOption(errors, "number-of-bins");
  // One test covers the nine reads above: an accessor that fails counts its error and returns 0 or
  // false, so several bad options are reported together.
  if (*errors != 0) return;
  // Every integer is passed on, zero and negative ones included.
  tries = GetIntegerCommandOption(errors, command, "number-of-tries", tries, INT_MIN);
  for (int i = 0; i < 6; ++i) flags[i] = GetBooleanCommandOption(errors, command, kFlags[i], flags[i]);
  quantiles = GetIntegerCommandOption(errors, command, "number-of-quantiles", quantiles, INT_MIN);
  bins = GetIntegerCommandOption(errors, command, "number-of-bins", bins, INT_MIN);
  if (*errors != 0 || !run.OpenStream()) return;
  // The printer is shared by the commands and keeps its settings, so false flags are passed on as
  // well; otherwise a column switched on by an earlier command would stay.
  _modelPrinter->SetMeasureColumn(VORTModelPrinter::MEAN, flags[2]);
  _modelPrinter->SetMeasureColumn(VORTModelPrinter::STANDARD_DEVIATION, flags[3]);
  _modelPrinter->SetMeasureColumn(VORTModelPrinter::CONFIDENCE_RANGE, flags[4]);
  _modelPrinter->SetMeasureColumn(VORTModelPrinter::ERROR_FACTOR, flags[5]);
  _modelPrinter->SetNumberOfQuantiles(quantiles);
  _modelPrinter->SetNumberOfBins(bins);
  run.StartTimer();
  run.SetQuantificationMethod(run.GetMissionProfile()->GetQuantificationMethod());
  // The deviates are not set to their central values: the sampling draws them.
  VORTHandle* handle = run.GetHandle();
  VORTVariable* variable = run.GetVariable();
  QUILFileStream* stream = run.GetStream();
  QUILAVLTreeCursor cursor(run.GetMissionProfile()->GetMissionTimes());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    const double t = *static_cast<double*>(cursor.GetItem());
    // Must come before the tables, which print the measures held by the parameters, the events and
    // the variable. The two flags passed here are the ones that choose the tables below, so what
    // is asked of the calculator matches what is printed.
    GetCalculator()->ComputeSensitivity(handle, t, tries, quantiles, bins, flags[0], flags[1]);
    if (flags[0]) {
      PutText("parameter", stream);
      _modelPrinter->PrintMeasureHeader(false, stream);
      VORTForEachItem(handle->GetParameters(), [&](void* item) {
        VORTParameter* parameter = static_cast<VORTParameter*>(item);
        PutText(parameter->GetName(), stream);
        _modelPrinter->PrintMeasure(errors, false, parameter->GetMeasure(), stream);
        EndLine(stream);
      });
    }
    if (flags[1]) {
      PutText("variable", stream);
      _modelPrinter->PrintMeasureHeader(false, stream);
      VORTForEachItem(handle->GetBasicEvents(), [&](void* item) {
        VORTVariable* event = static_cast<VORTVariable*>(item);
        PutText(event->GetName(), stream);
        _modelPrinter->PrintMeasure(errors, false, event->GetMeasure(), stream);
        EndLine(stream);
      });
    }
    // Printed at each time whatever flags[0] and flags[1] say; with the default options, where
    // both are false, it is the only table.
    _modelPrinter->PrintSensitivity(errors, variable, handle, t, stream);
  }
  run.PrintTimingLine("compute sensitivity\trunning-time\t%s\n");
}

// All points are put into one curve before anything is printed, unlike the other commands here
// that print time by time. The order is mission times, singular points, smoothing, then the curve
// table and the table of bands, both read from the finished curve.
void VORTInterpreter::ExecuteComputeFailureIntensity(unsigned* errors,
                                                     VORTScriptCommand* command) {
  VORTComputeRun run(this, errors, command);
  if (!run.CheckNumberOfArguments(2) || !run.FindVariable() ||
      !run.FindHandle(VORTHandle::IsNotDiagram) || !run.MakeMissionProfile())
    return;
  static const char* const kNames[] = {
      "print-conditional-failure-intensity", "print-mean-conditional-failure-intensity",
      "print-unreliability", "print-probability-of-failure-per-hour",
      "print-safety-integrity-level"};
  bool flags[5];
  // The flags come back in the order of kNames: 0 to 3 are curve columns, 4 is the table of bands.
  if (!run.ReadBooleanOptions(kNames, flags, 5) || !run.OpenStream()) return;
  _modelPrinter->SetCurveColumn(VORTModelPrinter::CFI, flags[0]);
  _modelPrinter->SetCurveColumn(VORTModelPrinter::CFIAVG, flags[1]);
  _modelPrinter->SetCurveColumn(VORTModelPrinter::F, flags[2]);
  _modelPrinter->SetCurveColumn(VORTModelPrinter::PFH, flags[3]);
  _modelPrinter->SetPrintSafetyIntegrityLevel(flags[4]);
  run.StartTimer();
  VORTMissionProfile* profile = run.GetMissionProfile();
  run.SetQuantificationMethod(profile->GetQuantificationMethod());
  VORTHandle* handle = run.GetHandle();
  VORTVariable* variable = run.GetVariable();
  QUILFileStream* stream = run.GetStream();
  VORTCalculator* calculator = GetCalculator();
  VORTFailureIntensityCurve* curve = new VORTFailureIntensityCurve();
  try {
    run.InitializeDeviates();
    // Keeps the last time visited by the cursor, which the singular points need as their limit. It
    // stays 0.0 if the profile has no mission time.
    double last = 0.0;
    QUILAVLTreeCursor cursor(profile->GetMissionTimes());
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      last = *static_cast<double*>(cursor.GetItem());
      calculator->AddFailureIntensityPoint(handle, last, curve);
    }
    // Waits for the loop to end, because last is only then final.
    if (profile->GetAddSingularPoints()) {
      VORTForEachItem(handle->GetBasicEvents(), [&](void* item) {
        VORTVariable* event = static_cast<VORTVariable*>(item);
        calculator->AddFailureIntensitySingularPoints(handle, event->GetProbabilityExpression(),
                                                      last, curve);
      });
    }
    // Smoothing follows the singular points so that it works on the whole curve; points added
    // later would be left out of it.
    if (profile->GetSmoothCurve())
      calculator->SmoothFailureIntensityCurve(handle, profile->GetSmoothingRatio(), curve);
    // With none of the four columns asked for, the curve table is left out altogether, but the
    // curve is still needed for the bands.
    if (flags[0] || flags[1] || flags[2] || flags[3])
      _modelPrinter->PrintFailureIntensity(variable, handle, curve, stream);
    if (flags[4]) {
      double sojourn[5];
      double total = 0.0;
      for (int k = 0; k < 5; ++k) {
        // The lower bound of a band is the same double as the upper bound of the next, so
        // neighbouring bands leave no gap. The total is the sum over the five bands, not the
        // mission time: sojourns of 0, 0, 2190, 6570 and 0 give 8760 and ratios of 0, 0, 0.25,
        // 0.75 and 0.
        sojourn[k] = curve->GetSojournTime(kFailureIntensityBands[k][0], kFailureIntensityBands[k][1]);
        total += sojourn[k];
      }
      _modelPrinter->PrintQuantificationHeader(variable, handle, stream);
      _modelPrinter->PrintSafetyIntegrityLevelHeader(stream);
      const char* separator = _modelPrinter->GetSeparator();
      for (int k = 0; k < 5; ++k) {
        // The row number is the index of the band, so row 0 is the highest band, up to 1.0, and
        // row 4 the lowest, from 0.0.
        stream->Put(k);
        const double cells[4] = {kFailureIntensityBands[k][0], kFailureIntensityBands[k][1],
                                 sojourn[k],
                                 // Fewer than two points spend no time: ratio 0, not 0/0.
                                 total == 0.0 ? 0.0 : sojourn[k] / total};
        for (double cell : cells) {
          PutText(separator, stream);
          stream->Put(cell);
        }
        EndLine(stream);
      }
    }
  } catch (...) {
    // The curve is a plain pointer, so it is freed here before the exception goes on, and after
    // the block on the normal way out.
    delete curve;
    throw;
  }
  delete curve;
  run.PrintTimingLine("compute failure-intensity\trunning-time\t%s\n");
}
