// VORTInterpreter: the compute sub-commands "time-to-probability", "importance-measures" and
// "group-importance-measures".
#include "vort/script/VORTInterpreter.h"

#include <cfloat>

#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Containers/QUILAVLTreeCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModelPrinter.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTComputeRun.h"
#include "vort/script/VORTMissionProfile.h"
#include "vort/script/VORTTimeToProbabilityProfile.h"

namespace {

// Options of the importance columns, in the printer's column order.
const char* const kImportanceOptions[VORTModelPrinter::IMPORTANCE_COLUMNS] = {
    "print-probability",
    "print-conditional-probability-1",
    "print-conditional-probability-0",
    "print-marginal-importance-factor",
    "print-critical-importance-factor",
    "print-diagnostic-importance-factor",
    "print-risk-achievement-worth",
    "print-risk-reduction-worth",
    "print-Fussel-Vesely-importance-factor",
    "print-differential-importance-measure",
    "print-Barlow-Proschan-factor",
};

// The order is fixed: ExecuteComputeTimeToProbability() reads the values by position, so values[0]
// is the margin, values[1] and values[2] are the time bounds and values[3] is the grain, and they
// go to the profile in that order. A name moved or inserted here shifts them.
const char* const kTimeToProbabilityOptions[] = {"probability-margin", "time-lower-bound",
                                                 "time-upper-bound", "time-grain"};

// Writes a text as it stands: Put(const char*) would read backslash pairs as escapes.
void PutText(const char* text, QUILFileStream* stream) {
  for (const char* c = text; *c != '\0'; ++c) stream->Put(*c);
}

// The importance columns of the options; the group table neither reads nor changes the
// Fussell-Vesely column (it keeps what an earlier command set).
bool ReadImportanceColumns(VORTComputeRun* run, VORTModelPrinter* printer, bool group) {
  // Skipping a column leaves no hole in names, so past the skipped one an index there is no longer
  // a column number; columns[] keeps the way back. If FVF is 8, its place in the option table, a
  // group run has names[8] = "print-differential-importance-measure" and columns[8] = 9.
  const char* names[VORTModelPrinter::IMPORTANCE_COLUMNS];
  int columns[VORTModelPrinter::IMPORTANCE_COLUMNS];
  int n = 0;
  for (int c = 0; c < VORTModelPrinter::IMPORTANCE_COLUMNS; ++c) {
    if (group && c == VORTModelPrinter::FVF) continue;
    names[n] = kImportanceOptions[c];
    columns[n++] = c;
  }
  bool values[VORTModelPrinter::IMPORTANCE_COLUMNS];
  if (!run->ReadBooleanOptions(names, values, n)) return false;
  // The printer is touched only once the options have all been read, so a refused option leaves
  // its columns as they were.
  for (int i = 0; i < n; ++i) printer->SetImportanceColumn(columns[i], values[i]);
  return true;
}

// The probabilities (and, for the Barlow-Proschan factor, the failure intensities) of the
// handle's basic events at t, copied into the diagram's entries.
void EvaluateAt(VORTCalculator* calculator, VORTModelPrinter* printer, VORTHandle* handle,
                double t) {
  // Values cached for the previous mission time could otherwise be taken again at t, so the cache
  // is cleared before anything is computed.
  calculator->ClearCachedValues(handle);
  calculator->ComputeValuesOfParameters(handle->GetParameters(), t);
  // ReadImportanceColumns() has set this column, so it must have run before the first call.
  if (printer->GetImportanceColumn(VORTModelPrinter::BPF))
    calculator->ComputeFailureIntensitiesOfBasicEvents(handle->GetBasicEvents(), t);
  else
    calculator->ComputeProbabilitiesOfBasicEvents(handle->GetBasicEvents(), t);
  // Comes after the computation: done earlier, it would copy the values of the previous time into
  // the diagram.
  handle->SetBasicEventProbabilities();
}

}  // namespace

// Arguments and options are read and tested first and the stream is opened last, so a refused
// command opens no output. The two time bounds are then tried, and the calculator searches between
// them only if neither is accepted. On an early return the error is already counted in *errors.
void VORTInterpreter::ExecuteComputeTimeToProbability(unsigned* errors,
                                                      VORTScriptCommand* command) {
  VORTComputeRun run(this, errors, command);
  if (!run.CheckNumberOfArguments(3) || !run.FindVariable()) return;
  // GetRealArgument() takes a DOUBLE only, so a target held as an integer is refused. The limits
  // let every finite value through and refuse infinities and NaN.
  const double target = GetRealArgument(errors, command, 3, -DBL_MAX, DBL_MAX);
  if (*errors != 0 || !run.FindHandle(VORTHandle::IsNotDiagram)) return;
  double values[4];
  // The script options serve as defaults for the command's own options, read next; a default then
  // passes the same range test as a value given in the command.
  for (int i = 0; i < 4; ++i) values[i] = GetRealOption(errors, kTimeToProbabilityOptions[i]);
  if (*errors != 0) return;
  for (int i = 0; i < 4; ++i)
    values[i] = GetRealCommandOption(errors, command, kTimeToProbabilityOptions[i], values[i],
                                     -DBL_MAX, DBL_MAX);
  if (*errors != 0) return;
  const int method = GetQuantificationMethod(errors, command);
  if (*errors != 0 || !run.OpenStream()) return;
  VORTTimeToProbabilityProfile* profile =
      new VORTTimeToProbabilityProfile(target, values[0], values[1], values[2], values[3], method);
  try {
    run.StartTimer();
    run.SetQuantificationMethod(method);
    run.InitializeDeviates();
    VORTHandle* handle = run.GetHandle();
    VORTCalculator* calculator = GetCalculator();
    const double margin = profile->GetProbabilityMargin();
    // The margin is relative to the target: with target 0.001 and margin 0.1 the accepted band
    // runs from 0.0009 to 0.0011.
    profile->SetLowestAcceptedProbability(target - target * margin);
    profile->SetHighestAcceptedProbability(target + target * margin);
    const double lower = profile->GetTimeLowerBound();
    const double upper = profile->GetTimeUpperBound();
    // The bounds are tried first: a band reached at the lower bound, or not passed by the upper
    // one, needs no search.
    const double p1 = calculator->ComputeProbability(handle, lower);
    // The test is one-sided: a probability already above the band is accepted too, and the lower
    // bound is given with the probability found there, which may lie outside the band.
    if (p1 >= profile->GetLowestAcceptedProbability()) {
      profile->SetTimeFound(lower);
      profile->SetProbabilityFound(p1);
    } else {
      const double p2 = calculator->ComputeProbability(handle, upper);
      // One-sided the other way: a probability still below the band at the upper bound ends the
      // work with that bound.
      if (p2 <= profile->GetHighestAcceptedProbability()) {
        profile->SetTimeFound(upper);
        profile->SetProbabilityFound(p2);
      } else {
        // Neither bound was accepted, so for ordinary numbers the probability lies under the band
        // at lower and over it at upper, and the band is crossed in between.
        calculator->ComputeTimeToProbability(handle, profile, lower, upper);
      }
    }
    QUILFileStream* stream = run.GetStream();
    const char* separator = _modelPrinter->GetSeparator();
    _modelPrinter->PrintQuantificationHeader(run.GetVariable(), handle, stream);
    PutText("time", stream);
    PutText(separator, stream);
    PutText("Q\n", stream);
    stream->Flush();
    stream->Put(profile->GetTimeFound());
    PutText(separator, stream);
    stream->Put(profile->GetProbabilityFound());
    PutText("\n", stream);
    stream->Flush();
    run.PrintTimingLine("compute time-to-probability\trunning-time\t%s\n");
  } catch (...) {
    // The profile is held by a plain pointer, so an exception from the calculator or the stream
    // has to free it before going on.
    delete profile;
    throw;
  }
  delete profile;
}

void VORTInterpreter::ExecuteComputeImportanceMeasures(unsigned* errors,
                                                       VORTScriptCommand* command) {
  VORTComputeRun run(this, errors, command);
  // The order matters: the handle is looked up among those of the variable, and the stream comes
  // last so that a failed check opens no output. The first failure ends the chain, its error being
  // already reported.
  if (!run.CheckNumberOfArguments(2) || !run.FindVariable() ||
      !run.FindHandle(VORTHandle::IsNotDiagram) || !run.MakeMissionProfile() ||
      !ReadImportanceColumns(&run, _modelPrinter, false) || !run.OpenStream())
    return;
  run.StartTimer();
  VORTHandle* handle = run.GetHandle();
  run.SetQuantificationMethod(run.GetMissionProfile()->GetQuantificationMethod());
  // Done once before the loop: the deviates are set to their central values, so each time is
  // evaluated without sampling.
  run.InitializeDeviates();
  QUILAVLTreeCursor cursor(run.GetMissionProfile()->GetMissionTimes());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    const double t = *static_cast<double*>(cursor.GetItem());
    // Has to precede the printing at each time, which works on the values just stored for t.
    EvaluateAt(GetCalculator(), _modelPrinter, handle, t);
    _modelPrinter->PrintImportanceMeasures(run.GetVariable(), handle->GetBasicEvents(), handle, t,
                                           run.GetStream());
  }
  run.PrintTimingLine("compute importance-measures\trunning-time\t%s\n");
}

void VORTInterpreter::ExecuteComputeGroupImportanceMeasures(unsigned* errors,
                                                            VORTScriptCommand* command) {
  VORTComputeRun run(this, errors, command);
  if (!run.CheckNumberOfArguments(3) || !run.FindVariable()) return;
  // The list belongs to this method from here on. A null result means that the error has been
  // reported and there is nothing to free; an empty group is a list without items, not null.
  QUILList* group = GetTargetVariables(errors, command);
  if (group == nullptr) return;
  try {
    // These checks sit inside the try block, and a failed one falls through to the delete below
    // instead of returning, which would leak the list.
    if (run.FindHandle(VORTHandle::IsNotDiagram) && run.MakeMissionProfile() &&
        ReadImportanceColumns(&run, _modelPrinter, true) && run.OpenStream()) {
      run.StartTimer();
      VORTHandle* handle = run.GetHandle();
      run.SetQuantificationMethod(run.GetMissionProfile()->GetQuantificationMethod());
      run.InitializeDeviates();
      QUILAVLTreeCursor cursor(run.GetMissionProfile()->GetMissionTimes());
      for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
        const double t = *static_cast<double*>(cursor.GetItem());
        EvaluateAt(GetCalculator(), _modelPrinter, handle, t);
        _modelPrinter->PrintGroupImportanceMeasures(run.GetVariable(), group, handle, t,
                                                    run.GetStream());
      }
      run.PrintTimingLine("compute group-importance-measures\trunning-time\t%s\n");
    }
  } catch (...) {
    delete group;
    throw;
  }
  delete group;
}
