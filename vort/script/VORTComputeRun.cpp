// VORTComputeRun: the shared steps of the compute sub-commands and their clean-up.
#include "vort/script/VORTComputeRun.h"

#include <cfloat>
#include <cstdio>
#include <exception>

#include "quil/extensions/QUILTimer.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILOutputFile.h"
#include "quil/src/Basics/QUILRawString.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/model/VORTHandle.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTMissionProfile.h"
#include "vort/script/VORTScriptCommand.h"
#include "vort/script/VORTScriptCommandOption.h"

// Carries one compute sub-command from its arguments to its result stream. The steps share the
// caller's error counter and the members they fill, so their order matters: the variable must be
// found before the handle, and the handle before the quantification method or the deviates are
// set, since those two steps use it untested. Every pointer starts null, which lets the destructor
// run after a stop at any step. The interpreter, command, variable and handle are only borrowed,
// while the timer, trace stream, profile and output belong to the run.
VORTComputeRun::VORTComputeRun(VORTInterpreter* interpreter, unsigned* errors,
                               VORTScriptCommand* command)
    : _interpreter(interpreter), _errors(errors), _command(command), _variable(nullptr),
      _handle(nullptr), _profile(nullptr), _output(nullptr), _timer(nullptr),
      _traceStream(nullptr) {}

VORTComputeRun::~VORTComputeRun() {
  delete _timer;
  if (_traceStream != nullptr) {
    // The stream on standard output never closes it.
    _traceStream->Flush();
    delete _traceStream;
  }
  delete _profile;
  if (_output == nullptr) return;
  // Unwinding from an exception, the result is incomplete: the earlier file stays. Otherwise the
  // result appears whole, also after a report counted once the file was open, as it was written.
  if (std::uncaught_exceptions() > 0) {
    delete _output;
    return;
  }
  // The counter and the command are used here, so both must outlive the run. An error raised at
  // closing is counted only when the run is destroyed: a caller must read the counter after that.
  try {
    _interpreter->CloseOutputStream(_errors, _command, _output);
  } catch (...) {
    // Only memory running out while the failure is recorded ends here; a destructor cannot
    // pass it on.
  }
}

QUILFileStream* VORTComputeRun::GetStream() const {
  return _output != nullptr ? _output->GetStream() : nullptr;
}

bool VORTComputeRun::CheckNumberOfArguments(int expected) {
  if (*_errors != 0) return false;
  const int given = _command->GetNumberOfArguments();
  if (given == expected) return true;
  // Sixteen bytes hold any 32-bit int: "-2147483648" takes 11 characters and the final zero.
  char expectedText[16];
  char givenText[16];
  std::snprintf(expectedText, sizeof expectedText, "%d", expected);
  std::snprintf(givenText, sizeof givenText, "%d", given);
  _interpreter->RaiseUnlocatedError(_errors, 11202, expectedText, givenText);
  return false;
}

bool VORTComputeRun::FindVariable() {
  if (*_errors != 0) return false;
  _variable = _interpreter->GetTargetVariable(_errors, _command);
  // A null variable fails even with the counter at 0, so true guarantees a variable to the next
  // steps.
  return *_errors == 0 && _variable != nullptr;
}

bool VORTComputeRun::FindHandle(int (*predicate)(void*, void*)) {
  if (*_errors != 0 || _variable == nullptr) return false;
  _handle = _interpreter->GetSourceHandle(_errors, _command, _variable, predicate);
  if (*_errors != 0 || _handle == nullptr) return false;
  // The warning changes the mark of each event from 1 to 2, so a later command on the same events
  // does not repeat it.
  _interpreter->WarnOfCompletedEvents(_handle->GetBasicEvents());
  return true;
}

bool VORTComputeRun::MakeMissionProfile() {
  if (*_errors != 0) return false;
  _profile = _interpreter->NewMissionProfile(_errors, _command);
  return *_errors == 0 && _profile != nullptr;
}

bool VORTComputeRun::ReadBooleanOptions(const char* const* names, bool* values, int n) {
  if (*_errors != 0) return false;
  // The whole first pass runs before the counter is tested, so several bad script options are
  // reported together. Its values then go into the second pass, as what holds when the command
  // does not give the option.
  for (int i = 0; i < n; ++i) values[i] = _interpreter->GetBooleanOption(_errors, names[i]);
  if (*_errors != 0) return false;
  for (int i = 0; i < n; ++i)
    values[i] = _interpreter->GetBooleanCommandOption(_errors, _command, names[i], values[i]);
  return *_errors == 0;
}

bool VORTComputeRun::OpenStream() {
  if (*_errors != 0) return false;
  _interpreter->OpenOutputStream(_errors, _command, _output);
  return *_errors == 0 && _output != nullptr;
}

bool VORTComputeRun::StartTableWithoutHandle(double* time) {
  if (!CheckNumberOfArguments(2)) return false;
  if (_interpreter->GetTargetModel() == nullptr) {
    _interpreter->RaiseError(_errors, 11001, _command, nullptr, nullptr);
    return false;
  }
  if (!FindVariable()) return false;
  _interpreter->PreprocessVariable(_errors, _variable);
  if (*_errors != 0) return false;
  // A list set as the script option is never read when the command gives its own time.
  VORTScriptCommandOption* option = _command->GetOption("mission-time");
  if (option != nullptr && option->GetValue() != nullptr)
    *time = _interpreter->GetRealCommandOption(_errors, _command, "mission-time", 0.0, -DBL_MAX,
                                               DBL_MAX);
  else
    *time = _interpreter->GetRealOption(_errors, "mission-time");
  if (*_errors != 0) return false;
  // The stream is opened last, so a wrong argument, variable or mission time ends the command
  // before any result file is involved.
  return OpenStream();
}

void VORTComputeRun::StartTimer() {
  // Made before the timer starts, so that its creation is not part of the measured time.
  _traceStream = new QUILFileStream(false, stdout);
  _timer = new QUILTimer();
  _timer->Start();
}

void VORTComputeRun::SetQuantificationMethod(int method) {
  const int type = _handle->GetType();
  if (type == VORTHandle::BDT || type == VORTHandle::ZBDD) _handle->SetQuantificationMethod(method);
}

void VORTComputeRun::InitializeDeviates() {
  VORTCalculator* calculator = _interpreter->GetCalculator();
  calculator->InitializeDeviatesOfParameters(_handle->GetParameters());
  calculator->InitializeDeviatesOfBasicEvents(_handle->GetBasicEvents());
}

void VORTComputeRun::PrintTimingLine(const char* format) {
  if (_timer == nullptr) return;
  // Stopped first: reading the option and formatting the line are not measured.
  _timer->Stop();
  // The option is read with a counter that starts at 0, whatever the command has counted before;
  // its errors are added afterwards.
  unsigned local = 0;
  const bool verbose = _interpreter->GetBooleanOption(&local, "verbose");
  *_errors += local;
  if (!verbose || _traceStream == nullptr) return;
  char* text = _timer->ToString();
  char line[128];
  // The format must take exactly one string. A line longer than 127 characters is cut.
  std::snprintf(line, sizeof line, format, text);
  QUILRawString::Delete(text);
  // Written as it stands: the stream's Put would read backslash pairs as escapes.
  for (const char* c = line; *c != '\0'; ++c) _traceStream->Put(*c);
  _traceStream->Flush();
}
