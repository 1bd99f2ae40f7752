// PATHGENMessenger: the single output channel of pathgen for progress lines and for every
// error found after the command line: standard output, or the --log file. Each report is
// written whole and flushed, so a run that stops later leaves complete lines.
#pragma once

#include <cstddef>
#include <cstdio>

#include "utility/UTFileStream.h"
#include "utility/UTStreamWriter.h"

class UTString;

class PATHGENMessenger {
public:
  // Create the messenger when none exists (an existing one is kept; 0). On a file name: 1 when
  // the file cannot be opened for writing (the messenger then exists and loses every report).
  static int SetUp();
  static int SetUp(UTString const& logFileName);
  // A messenger whose reports wait in memory until the log may be opened: opening it empties
  // it, and only the configuration tells whether it names a results file. 0, or 2 without memory.
  static int SetUpHeld();
  // Opens the log of a held messenger, which then writes the held reports first: 0, or 1 when
  // the file cannot be opened (the held reports are dropped, and so is every later one, as with
  // SetUp). 0 and nothing done when the messenger is not held.
  static int OpenHeldLog(UTString const& logFileName);
  // Sends the held reports, and every later one, to standard output; nothing when not held.
  static void ReleaseHeld();
  bool IsHeld() const { return m_HeldFile != nullptr; }
  static PATHGENMessenger* Get() { return m_Messenger; }
  // Destroys the messenger, giving an owned log file its final name: 0, or 1 when a write to
  // the messenger's output failed, with the system's reason in *reason when given.
  static int TearDown(UTString* reason = nullptr);

  UTFileStream& GetLogFileStream() { return m_Stream; }

  void ReportLoadConfigurationFile();
  void ReportFailedToLoadConfigurationFile();
  void ReportLoadGTSModel();
  void ReportFailedToLoadGTSModel();
  void ReportGeneratedSequencesNumber(int number);
  void ReportSequencesGenerated();
  void ReportFailedSequencesGenerated();
  // Prefixes only, not flushed.
  void ReportError();
  void ReportWarning();
  void ReportErrorNoTargetProperty();
  void ReportErrorFunctionNotYetAvailable(UTString const& function);
  void ReportErrorToPrintResults(UTString const& text);
  void ReportErrorNotFoundPropertyObserver(UTString const& observer);
  void ReportErrorTargetPropertyNotGoodType(UTString const& observer);
  void ReportErrorTargetConstraintNotGoodType(UTString const& observer);
  // The system's reason follows the name.
  void ReportErrorOpenResultsFile(UTString const& file, UTString const& reason);
  // A search stopped at its step limit; the calculation's name is left out when empty.
  void ReportErrorStepLimit(UTString const& calculation, long long limit);
  // A results file that names an input of the run (the model or the configuration).
  void ReportErrorResultsFileIsInput(UTString const& file);
  // A results file that names the log or another results file of the run.
  void ReportErrorResultsFileIsOtherOutput(UTString const& file);
  // A log that names a results file of the run.
  void ReportErrorLogFileIsOtherOutput(UTString const& file);
  // A results file name holding a NUL byte (shown as \0): the system would write the file
  // named by its part before the NUL.
  void ReportErrorResultsFileNameHoldsNul(UTString const& file);
  // A file that could not be written whole, or read, with the system's reason.
  void ReportErrorWriteFile(UTString const& file, UTString const& reason);
  void ReportErrorReadFile(UTString const& file, UTString const& reason);
  void ReportErrorInputFileNotFound(UTString const& file);
  void ReportErrorLoadConfigurationFile(UTString const& file);
  void ReportErrorConfigurationFileNotWellFormed(UTString const& file);
  void ReportErrorConfigurationFileNotWellFormedForPrefix(UTString const& file);
  void ReportErrorConfigurationFileNotWellFormedForProperty(UTString const& file);
  void ReportErrorConfigurationFileNotWellFormedForSequences(UTString const& file);
  void ReportErrorConfigurationFileNotWellFormedForResults(UTString const& file);
  void ReportErrorConfigurationFileUnknownTag(UTString const& file, UTString const& tag);
  void ReportErrorConfigurationFileUnknownPrefixType(UTString const& file, UTString const& type);
  void ReportErrorConfigurationFileUnknownPropertyType(UTString const& file,
                                                       UTString const& type);

private:
  explicit PATHGENMessenger(FILE* output);
  explicit PATHGENMessenger(UTString const& logFileName);
  ~PATHGENMessenger();
  PATHGENMessenger(PATHGENMessenger const&) = delete;
  PATHGENMessenger& operator=(PATHGENMessenger const&) = delete;

  // Writes the pieces unchanged (no escape processing), then flushes.
  void Say(char const* a, char const* b = nullptr, char const* c = nullptr,
           char const* d = nullptr, char const* e = nullptr, char const* f = nullptr);
  void Error(char const* a, UTString const& datum, char const* b);

  // Replaces the held messenger by `next` after writing the held reports into it (when it has
  // a file); 0, or 1 when it has none.
  static int EndHold(PATHGENMessenger* next);

  static PATHGENMessenger* m_Messenger;

  UTFileStream m_Stream;
  UTStreamWriter m_Writer;
  // The memory stream of a held messenger and its text; null otherwise.
  FILE* m_HeldFile = nullptr;
  char* m_HeldText = nullptr;
  size_t m_HeldSize = 0;
};
