// WALKSIMShellMessenger: every text of the stepwise simulator's shell: standard output always,
// a second copy into the output or record file, and the impact and GXO value outputs.
#pragma once

#include "utility/UTString.h"

class UTAVLTree;
class UTFileStream;
class UTTextWriter;
class UTVariant;

// A text "with copy" goes to standard output and then, while the copy writer is another one
// (an output file or a record), once more to the copy writer.
class WALKSIMShellMessenger {
public:
  // Neither stream nor writer is owned.
  WALKSIMShellMessenger(UTFileStream& stdOut, UTTextWriter& stdWriter);
  // Closes a record still running.
  ~WALKSIMShellMessenger();

  // The output file of the command line as the copy; both stay the caller's. Null for either
  // gives the copy back to standard output (outside a record).
  void SetOutFile(UTFileStream* stream, UTTextWriter* writer);
  // A record file as the copy; the messenger owns both until SetStopRecord.
  void SetStartRecord(UTFileStream* stream, UTTextWriter* writer);
  // Deletes the record's writer and stream (only while a record runs) and returns to standard
  // output alone.
  void SetStopRecord();
  // True while the copy writer is not the standard-output writer.
  bool OnRecordMode() const { return m_CopyWriter != &m_StdWriter; }
  void FlushOutStreams();
  UTTextWriter& GetStdOutWriter() { return m_StdWriter; }
  UTTextWriter* GetOutFileWriter() { return m_CopyWriter; }
  // The impact writer stays the caller's.
  void SetImpactWriter(UTTextWriter& writer) { m_ImpactWriter = &writer; }
  void ClearImpactWriter() { m_ImpactWriter = nullptr; }
  bool HasImpactWriter() const { return m_ImpactWriter != nullptr; }
  // Null stops GXO lines from being written.
  void SetGXOWriter(UTTextWriter* writer) { m_GXOWriter = writer; }

  // Standard output only.
  void WriteInformation(UTString const& text);
  // With copy.
  void PrintEcho(UTString const& text);

  void ReportErrorAlreadyRecordingMode();
  void ReportErrorToSetRecordingMode(UTString const& name);
  // Ends a recording started by the shell: 0, or 1 after reporting that the record file could
  // not be written whole; nothing when no recording runs.
  int StopRecordChecked(UTString const& name);
  void ReportStartRecord();
  void ReportStopRecord();
  void ReportUnknownCommand(UTString const& line);
  void ReportErrorExecuteCommand();
  // With copy: Error: cannot open file "name": reason.
  void ReportCannotOpenFile(UTString const& name, UTString const& reason);
  void ReportModelNotLoaded();
  void ReportCannotInitializeExecutionContext();
  void ReportNoInitialContext();
  void ReportEmptyHistory();
  void ReportErrorUnknownVariableToSet(UTString const& name);
  void ReportErrorNotStateVariableToSet(UTString const& name);
  void ReportErrorWrongValueToSetVariable(UTString const& name, UTString const& value);
  // Standard output only: Error: unable to write into file "name": reason.
  void ReportUnableToWriteFile(UTString const& name, UTString const& reason);
  // Error: the output file is an input file "name".
  void ReportOutputIsInput(UTString const& name);
  // Error: the output file is another output file "name" (the run's -o, --csv or --gxo file,
  // or the running record).
  void ReportOutputIsOtherOutput(UTString const& name);
  // Error: the file name holds a NUL byte "name", each NUL shown as \0.
  void ReportNulInFileName(UTString const& name);
  // Error: the command line is longer than the bound.
  void ReportLineTooLong(int bound);
  // With copy: scripts nested beyond the limit.
  void ReportScriptsNestedTooDeeply(UTString const& name);
  // With copy: fire -i stopped at its bound with immediate transitions still enabled.
  void ReportImmediateFiringsBound(int firings);
  // With copy: fire with an index that names no transition of the model.
  void ReportNoSuchTransition(int index);
  // With copy: fire with a name that no transition's event bears.
  void ReportNoSuchEvent(UTString const& name);
  // With copy: fire of a transition that exists but cannot fire now (its guard is false, or
  // the timed machine does not offer it); the datum is the index or the name as typed.
  void ReportTransitionCannotFire(UTString const& datum);
  // True once any error text has been written: the run then ends with a failure status.
  bool HasReportedError() const { return m_ErrorReported; }

  void StartVariableValuePrint(UTString const& title);
  void PrintVariableValue(UTString const& name, UTVariant const& value);
  void EndVariableValuePrint();
  void PrintNothing(bool variables);
  void StartEnabledTransitionsPrint();
  void EndFireableTransitionsPrint();
  void NoTransitionToFirePrint();
  void StartExecutionHistoryPrint();
  void EndExecutionHistoryPrint();
  // One transition line; the copy has one blank more after the index. A null or empty tree
  // shows the name alone.
  void PrintEnabledTransition(UTString const& name, int index, UTAVLTree* attributes);
  void PrintCommandLine();
  void PrintGoodBye();
  // The advanced entries only when asked.
  void PrintHelp(bool advanced);

  // Impact file: each writes the warning line on standard output when no impact writer is set.
  void PrintFaultImpactOutput(UTString const& text);
  void PrintImpactVariableValue(UTString const& name, UTVariant const& value,
                                UTString const& separator, UTString const& end);
  void ReportImpactOutputFileNotSet();
  // One GXO line; nothing without a GXO writer.
  void PrintVariableValueForGraphicalSimulation(UTString const& name, UTVariant const& value);

  // " (name = value, ...)" of an event's attributes, nothing for a null or empty tree.
  static void PrintEventAttributes(UTAVLTree* attributes, UTTextWriter& writer);

private:
  WALKSIMShellMessenger(WALKSIMShellMessenger const&) = delete;
  WALKSIMShellMessenger& operator=(WALKSIMShellMessenger const&) = delete;

  void WithCopy(UTString const& text);
  void StdOnly(UTString const& text);
  // "Error: text \"datum\".\n" or, without a datum, "Error: text.\n". Every error text is
  // made here or marked by MarkError, so that no error goes unnoticed by the run's status.
  UTString Error(char const* text, UTString const* datum);
  void MarkError() { m_ErrorReported = true; }

  UTFileStream& m_StdOut;
  UTTextWriter& m_StdWriter;
  UTFileStream* m_CopyStream;
  UTTextWriter* m_CopyWriter;
  bool m_CopyOwned;
  UTTextWriter* m_ImpactWriter;
  UTTextWriter* m_GXOWriter;
  bool m_ErrorReported;
};
