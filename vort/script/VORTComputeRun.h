// VORTComputeRun: the steps that the compute sub-commands share (arguments, variable, source
// handle, mission profile, print options, result stream, timer) and the clean-up of what they made.
#pragma once

class QUILFileStream;
class QUILOutputFile;
class QUILTimer;
class VORTHandle;
class VORTInterpreter;
class VORTMissionProfile;
class VORTScriptCommand;
class VORTVariable;

// Lives on the stack of one sub-command. Each step reports through the interpreter, counts its
// errors and returns false when the counter is not 0 afterwards (a step entered with a non-zero
// counter does nothing). The destructor deletes everything the run made, on every path,
// exceptions included: the timer, the mission profile, and the result file, which appears whole
// under its name (10006 when it cannot be written) unless an exception is unwinding, which
// leaves the earlier file as it was.
class VORTComputeRun {
public:
  VORTComputeRun(VORTInterpreter* interpreter, unsigned* errors, VORTScriptCommand* command);
  ~VORTComputeRun();
  VORTComputeRun(const VORTComputeRun&) = delete;
  VORTComputeRun& operator=(const VORTComputeRun&) = delete;

  VORTVariable* GetVariable() const { return _variable; }
  VORTHandle* GetHandle() const { return _handle; }
  VORTMissionProfile* GetMissionProfile() const { return _profile; }
  // The stream of the result file; null before OpenStream succeeded.
  QUILFileStream* GetStream() const;

  // The number of arguments, the word included: 11202 without location otherwise.
  bool CheckNumberOfArguments(int expected);
  // Argument 2 in the target model (11001, 11205, 10039, 10061).
  bool FindVariable();
  // The source handle among those the predicate accepts (11305, 11066, 11067, 11060).
  bool FindHandle(int (*predicate)(void*, void*));
  // From the options and command options; an error leaves no profile.
  bool MakeMissionProfile();
  // Each script option in order (11300, 11302, unlocated), then each command option of the
  // same name (11302 located); values[i] receives the value of names[i].
  bool ReadBooleanOptions(const char* const* names, bool* values, int n);
  // The result stream of the options "output" and "mode" (10003 when it cannot be opened).
  bool OpenStream();
  // The steps of the tables without a handle: 2 arguments, the target model (11001 located),
  // the variable, its preprocessing, the mission time (the command option when the command
  // gives one, else the script option: 11304, 11307) and the result stream.
  bool StartTableWithoutHandle(double* time);
  // The trace stream goes to standard output and the timer starts.
  void StartTimer();
  // A BDT or ZBDD handle takes the method; a BDD handle keeps its own.
  void SetQuantificationMethod(int method);
  // The deviates of the handle's parameters, then of its basic events, to their central values.
  void InitializeDeviates();
  // Stops the timer and, when the option "verbose" is true, writes the line of the format filled
  // with the timer's text to the trace stream (11300 or 11302 are counted; what was written
  // stays).
  void PrintTimingLine(const char* format);

private:
  VORTInterpreter* _interpreter;
  unsigned* _errors;
  VORTScriptCommand* _command;
  VORTVariable* _variable;
  VORTHandle* _handle;
  VORTMissionProfile* _profile;
  QUILOutputFile* _output;
  QUILTimer* _timer;
  // Standard output while the timer runs: where the timing line goes.
  QUILFileStream* _traceStream;
};
