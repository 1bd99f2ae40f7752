// VORTComputeRun: the shared steps of the compute sub-commands and their clean-up.
#include "vort/script/VORTComputeRun.h"

#include <cfloat>
#include <cstdio>

#include "quil/extensions/QUILTimer.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILRawString.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/model/VORTHandle.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTMissionProfile.h"
#include "vort/script/VORTScriptCommand.h"
#include "vort/script/VORTScriptCommandOption.h"

VORTComputeRun::VORTComputeRun(VORTInterpreter* interpreter, unsigned* errors,
                               VORTScriptCommand* command)
    : _interpreter(interpreter), _errors(errors), _command(command), _variable(nullptr),
      _handle(nullptr), _profile(nullptr), _stream(nullptr), _timer(nullptr),
      _traceStream(nullptr) {}

VORTComputeRun::~VORTComputeRun() {
  delete _timer;
  if (_traceStream != nullptr) {
    // The stream on standard output never closes it.
    _traceStream->Flush();
    delete _traceStream;
  }
  delete _profile;
  if (_stream != nullptr) {
    FILE* file = _stream->GetFile();
    _stream->Flush();
    delete _stream;
    if (file != nullptr && file != stdout && file != stderr) std::fclose(file);
  }
}

bool VORTComputeRun::CheckNumberOfArguments(int expected) {
  if (*_errors != 0) return false;
  const int given = _command->GetNumberOfArguments();
  if (given == expected) return true;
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
  return *_errors == 0 && _variable != nullptr;
}

bool VORTComputeRun::FindHandle(int (*predicate)(void*, void*)) {
  if (*_errors != 0 || _variable == nullptr) return false;
  _handle = _interpreter->GetSourceHandle(_errors, _command, _variable, predicate);
  return *_errors == 0 && _handle != nullptr;
}

bool VORTComputeRun::MakeMissionProfile() {
  if (*_errors != 0) return false;
  _profile = _interpreter->NewMissionProfile(_errors, _command);
  return *_errors == 0 && _profile != nullptr;
}

bool VORTComputeRun::ReadBooleanOptions(const char* const* names, bool* values, int n) {
  if (*_errors != 0) return false;
  for (int i = 0; i < n; ++i) values[i] = _interpreter->GetBooleanOption(_errors, names[i]);
  if (*_errors != 0) return false;
  for (int i = 0; i < n; ++i)
    values[i] = _interpreter->GetBooleanCommandOption(_errors, _command, names[i], values[i]);
  return *_errors == 0;
}

bool VORTComputeRun::OpenStream() {
  if (*_errors != 0) return false;
  _interpreter->OpenOutputStream(_errors, _command, _stream);
  return *_errors == 0 && _stream != nullptr;
}

bool VORTComputeRun::StartTableWithoutHandle(double* time) {
  if (!CheckNumberOfArguments(2)) return false;
  if (_interpreter->GetTargetModel() == nullptr) {
    _interpreter->RaiseError(_errors, 11001, _command, nullptr, nullptr);
    return false;
  }
  if (!FindVariable()) return false;
  // PREPROCESS
  // A list set as the script option is never read when the command gives its own time.
  VORTScriptCommandOption* option = _command->GetOption("mission-time");
  if (option != nullptr && option->GetValue() != nullptr)
    *time = _interpreter->GetRealCommandOption(_errors, _command, "mission-time", 0.0, -DBL_MAX,
                                               DBL_MAX);
  else
    *time = _interpreter->GetRealOption(_errors, "mission-time");
  if (*_errors != 0) return false;
  return OpenStream();
}

void VORTComputeRun::StartTimer() {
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
  _timer->Stop();
  unsigned local = 0;
  const bool verbose = _interpreter->GetBooleanOption(&local, "verbose");
  *_errors += local;
  if (!verbose || _traceStream == nullptr) return;
  char* text = _timer->ToString();
  char line[128];
  std::snprintf(line, sizeof line, format, text);
  QUILRawString::Delete(text);
  // Written as it stands: the stream's Put would read backslash pairs as escapes.
  for (const char* c = line; *c != '\0'; ++c) _traceStream->Put(*c);
  _traceStream->Flush();
}
