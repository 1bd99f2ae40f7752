// WALKSIMShell: the simulated model and its machine, the commands that change or show the
// simulation state, the history of steps, saving, impact analysis, the command loops and the
// recording of the shell's messages.
#pragma once

#include <cstdio>
#include <vector>

#include "utility/UTString.h"
#include "walksim/WALKSIMShellCommand.h"
#include "walksim/WALKSIMShellHistoryManager.h"

class GTSAbstractInterpretedMachine;
class GTSExecutionContext;
class GTSInterpretationContext;
class GTSModel;
class GTSTimedConstraintContext;
class UTFileStream;
class UTList;
class WALKSIMShellMessenger;

// Invariant: every history step matches one backtrack point of the machine, oldest with
// oldest; a firing or set that did not take place leaves neither.
class WALKSIMShell {
public:
  // Limits that keep a run bounded: repetitions of "fire -i", nesting of scripts.
  static int const kImmediateFiringBound = 10000;
  static int const kScriptDepthBound = 64;

  WALKSIMShell(WALKSIMShellMessenger& messenger, bool timed, bool gxo);
  // Stops a running record, then frees the model, the initial contexts and the machine.
  ~WALKSIMShell();

  // 0 loaded; 1 file not readable, initialisation failed; else the reader's or the machine's
  // code. Level 2 runs the assertion optimiser first.
  int Load(UTString const& file, int level);

  // Firing: 0 fired and recorded; 3 nothing fired (no such transition, reported; guard false;
  // not offered); another code: the machine's error, the state left as it was.
  int ExecuteTransitionByIndex(int index);
  // The fire command by index: as ExecuteTransitionByIndex, and a transition of the model that
  // did not fire (3) is reported too.
  int FireTransitionByIndex(int index);
  // 3, reported, when no transition's event bears the name, and when its transition did not
  // fire.
  int ExecuteTransitionByName(UTString& name);
  int ExecuteImmediateTransitions();
  int ExecuteFirstTransition();
  // 3 after a reported check failure; the machine's error code when the change failed (the
  // state left as it was); 0 otherwise.
  int SetValueOfVariable(UTString* name, UTString* value);
  // True when the domain of that name holds a symbol of that text.
  bool CheckCorrectDomain(UTString const& domain, UTString* value);
  int Restart();
  // 3 with an empty history (nothing undone).
  int Back();

  int PrintGTSModel();
  void PrintExecutionContext();
  void PrintObservers();
  int PrintEnabledTransitions();
  void PrintEnabledTransitions(UTList& indices);
  void PrintHistory();
  // The value listing: variables or observers, as display lines or impact items.
  void PrintExecutionContext(GTSInterpretationContext& context, bool variables, bool impact);

  // Saves (0 on success).
  int PrintCurrentGTS(UTString const& file);
  int PrintCurrentVariables(UTString const& file);
  int PrintCurrentObservers(UTString const& file);

  void PrintFaultImpact();
  void PrintExecutionContextForGraphicalSimulation();
  void SetGXOOutputFileName(UTString const& name) { m_GXOFileName = name; }
  // The files the run writes besides the saves (its -o and --csv copies): no save or record
  // may replace them. The GXO file and a running record count too.
  void SetRunOutputs(UTString const& output, UTString const& csv) {
    m_OutputFileName = output;
    m_CSVFileName = csv;
  }
  // True once the GXO file could not be written (reported once).
  bool HasGXOWriteFailed() const { return m_GXOFailed; }

  // 2 always (the loop ends at quit or at the end of standard input).
  int RunCommandsFromStdIn();
  // 0 file not opened (reported) or nested too deeply (reported); 1 the script ended at an
  // empty line or at its end; 2 one of its commands ended the loop.
  int RunCommandsFromInputFile(UTString const& file);
  void StartRecordCommandsFromInputFile(UTString const& file);
  void StopRecordCommandsFromInputFile();

  void PrintEcho(UTString const& text);
  // Every word from the second on, each followed by a blank, then a newline.
  void PrintEcho(UTList& words);
  void DisplayHelp();
  void DisplayUnknownCommand(UTString const& line);
  void DisplayErrorExecuteCommand();
  void DisplayGoodBye();

  WALKSIMShellMessenger& GetMessenger() { return m_Messenger; }
  GTSAbstractInterpretedMachine* GetMachine() const { return m_Machine; }
  WALKSIMShellHistoryManager& GetHistory() { return m_History; }
  bool IsRecording() const { return m_Recording; }

  // Class-wide switches. SetTrace also sets the engine's trace flags.
  static void SetTrace(bool trace);
  static bool GetTrace() { return m_Trace; }
  static void SetDisplay(bool display) { m_Display = display; }
  static bool GetDisplay() { return m_Display; }
  static void SetAdvancedMode(bool advanced) { m_AdvancedMode = advanced; }
  static bool GetAdvancedMode() { return m_AdvancedMode; }

  // Inputs are opened only when they are not directories, which would read as empty files.
  static bool IsDirectory(UTString const& path);
  // True when the path names, however written, the loaded model or a script being run.
  bool IsModelFile(UTString const& path) const;
  bool IsRunningScript(UTString const& path) const;
  // A failed write of a session file (save, record) since the start; the run then fails.
  bool HasWriteFailed() const { return m_WriteFailed; }
  // A command line over the bound ended an input (standard input or a script).
  bool HasInputFailed() const { return m_InputFailed; }

private:
  WALKSIMShell(WALKSIMShell const&) = delete;
  WALKSIMShell& operator=(WALKSIMShell const&) = delete;

  // GXO file, then the displays.
  void AfterStep();
  // Records a step taken by the machine, dropping the machine's oldest point when the history
  // drops its oldest step.
  void Record(int index, UTString* text);
  // Takes back the backtrack point an unsuccessful machine call left (undoing what it changed).
  void DropStrayPoint(int lengthBefore);
  void FreeMachine();
  // The device and inode of a file the session reads: outputs are compared with these, so that
  // no spelling of a name can make a save overwrite an input.
  struct FileIdentity {
    unsigned long long device;
    unsigned long long inode;
  };
  static bool IdentityOf(FILE* file, FileIdentity& identity);
  static bool IsFile(UTString const& path, FileIdentity const& identity);
  // Refuses (reported, true) an output that is the model or a running script.
  bool RefuseInput(UTString const& file);
  // Refuses (reported, true) a save or record name that holds a NUL byte (the system would
  // write the file named by its part before the NUL) or that names another output of the run.
  bool RefuseOutput(UTString const& file);
  // True when the save's file opened; false after reporting the system's reason.
  bool Opened(UTFileStream& stream, UTString const& file);
  // Gives a written file its name; 1 after reporting a failed write.
  int Finish(UTFileStream& stream, UTString const& file, int code);

  static bool m_Display;
  static bool m_Trace;
  static bool m_AdvancedMode;

  WALKSIMShellMessenger& m_Messenger;
  GTSModel* m_Model;
  GTSAbstractInterpretedMachine* m_Machine;
  GTSExecutionContext* m_InitialContext;
  GTSTimedConstraintContext* m_InitialSchedulerContext;
  WALKSIMShellHistoryManager m_History;
  WALKSIMShellCommand m_Command;
  bool m_Timed;
  bool m_Recording;
  bool m_GXO;
  UTString m_GXOFileName;
  bool m_GXOFailed;
  int m_ScriptDepth;
  bool m_HasModelIdentity;
  FileIdentity m_ModelIdentity;
  std::vector<FileIdentity> m_Scripts;
  UTString m_RecordFileName;
  UTString m_OutputFileName;
  UTString m_CSVFileName;
  bool m_WriteFailed;
  bool m_InputFailed;
};
