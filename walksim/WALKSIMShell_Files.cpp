// WALKSIMShell: the outputs in files (value files, model save, impact analysis, GXO values),
// the command loops over standard input and scripts, and the record of the shell's messages.
#include "walksim/WALKSIMShell.h"

#include <cstdio>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/UTStreamReader.h"
#include "gtsengine/GTSAbstractInterpretedMachine.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTVariant.h"
#include "walksim/WALKSIMCurrentGTSSave.h"
#include "walksim/WALKSIMShellMessenger.h"

using GTSResultCode::IsSuccess;

int WALKSIMShell::PrintCurrentGTS(UTString const& file) {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  WALKSIMCurrentGTSSave save;
  return save.CloneAndSaveCurrentGTS(*m_Model, file, m_Machine->GetExecutionContext());
}

namespace {

// "  name = value\n"
void WriteValueLine(UTStreamWriter& writer, UTString const& name, UTVariant const& value) {
  writer.Write(UTString("  "));
  writer.Write(name);
  writer.Write(UTString(" = "));
  writer.Write(value.ToString());
  writer.Write(UTString("\n"));
}

// 1 when the buffered text could not all reach the file.
int Close(UTFileStream& stream, int code) {
  stream.Flush();
  if (stream.GetFile() && std::ferror(stream.GetFile()) && IsSuccess(code)) code = 1;
  stream.Close();
  return code;
}

}  // namespace

int WALKSIMShell::PrintCurrentVariables(UTString const& file) {
  UTFileStream stream(false, file);
  if (!stream.GetFile()) return 1;
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  GTSInterpretationContext* context = m_Machine->GetExecutionContext();
  if (!context) return Close(stream, 0);
  UTStreamWriter writer(stream);
  writer.Write(UTString("Variable(s)\n"));
  int number = context->GetItemNumber();
  if (number <= 0) {
    writer.Write(UTString("  No variable to print.\n"));
    return Close(stream, 0);
  }
  int code = 0;
  for (int i = 0; i < number && IsSuccess(code); ++i) {
    UTString name;
    UTVariant value;
    code = m_Machine->GetVariableName(i, name);
    if (IsSuccess(code)) code = context->GetValue(i, value);
    if (IsSuccess(code)) WriteValueLine(writer, name, value);
  }
  return Close(stream, IsSuccess(code) ? 0 : code);
}

int WALKSIMShell::PrintCurrentObservers(UTString const& file) {
  UTFileStream stream(false, file);
  if (!stream.GetFile()) return 1;
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  int code = m_Machine->CalculateObservers();
  if (!IsSuccess(code)) return Close(stream, code);
  GTSInterpretationContext* values = m_Machine->GetObserversValues();
  if (!values) return Close(stream, 0);
  UTStreamWriter writer(stream);
  writer.Write(UTString("Observer(s)\n"));
  int number = values->GetItemNumber();
  if (number <= 0) {
    writer.Write(UTString("  No observer to print.\n"));
    return Close(stream, 0);
  }
  UTAVLTree* observers = m_Model->GetObservers();
  code = 0;
  for (int i = 0; i < number && IsSuccess(code); ++i) {
    UTString name;
    UTVariant value;
    code = m_Machine->GetObserverName(i, name);
    if (IsSuccess(code) && observers) {
      GTSObserver* observer = static_cast<GTSObserver*>(
          observers->SearchItem(GTSTypedElement::CompareToName, &name));
      if (observer && observer->GetTypeName().Equals(UTString("event"))) continue;
    }
    if (IsSuccess(code)) code = values->GetValue(i, value);
    if (IsSuccess(code)) WriteValueLine(writer, name, value);
  }
  return Close(stream, IsSuccess(code) ? 0 : code);
}

void WALKSIMShell::PrintFaultImpact() {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return;
  }
  bool trace = m_Trace;
  bool display = m_Display;
  SetTrace(true);
  m_Display = false;
  UTList enabled;
  if (IsSuccess(m_Machine->GetEnabledTransitions(enabled))) {
    for (UTListCell* cell = enabled.GetNthCell(1); cell; cell = cell->GetNextCell()) {
      int index = static_cast<UTIdentifier*>(cell->GetItem())->GetId();
      UTString name;
      m_Machine->GetTransitionEventName(index, name);
      m_Messenger.PrintFaultImpactOutput(name);
      m_Messenger.PrintFaultImpactOutput(UTString("; "));
      int fired = ExecuteTransitionByIndex(index);
      if (IsSuccess(m_Machine->CalculateObservers()) && m_Machine->GetObserversValues()) {
        PrintExecutionContext(*m_Machine->GetObserversValues(), false, true);
      }
      m_Messenger.PrintFaultImpactOutput(UTString("\n"));
      // Only a firing that recorded a step is undone: going back otherwise would undo the
      // user's own previous step.
      if (fired == 0) Back();
    }
  }
  enabled.DeleteItems(UTIdentifier::Free);
  SetTrace(trace);
  m_Display = display;
}

void WALKSIMShell::PrintExecutionContextForGraphicalSimulation() {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return;
  }
  GTSInterpretationContext* context = m_Machine->GetExecutionContext();
  if (!context) {
    m_Messenger.ReportNoInitialContext();
    return;
  }
  UTFileStream stream(false, m_GXOFileName);
  if (!stream.GetFile()) {
    // Said once: the file is rewritten after every step.
    if (!m_GXOFailed) m_Messenger.ReportUnableToWriteFile(m_GXOFileName);
    m_GXOFailed = true;
    return;
  }
  UTStreamWriter writer(stream);
  m_Messenger.SetGXOWriter(&writer);
  int number = context->GetItemNumber();
  int code = 0;
  for (int i = 0; i < number && IsSuccess(code); ++i) {
    UTString name;
    UTVariant value;
    code = m_Machine->GetVariableName(i, name);
    if (IsSuccess(code)) code = context->GetValue(i, value);
    if (IsSuccess(code)) m_Messenger.PrintVariableValueForGraphicalSimulation(name, value);
  }
  m_Messenger.SetGXOWriter(nullptr);
  if (!IsSuccess(Close(stream, 0)) && !m_GXOFailed) {
    m_Messenger.ReportUnableToWriteFile(m_GXOFileName);
    m_GXOFailed = true;
  }
}

int WALKSIMShell::RunCommandsFromStdIn() {
  if (m_Display) {
    PrintObservers();
    PrintEnabledTransitions();
  }
  UTFileStream input(true, stdin);
  UTStreamReader reader(input);
  for (;;) {
    UTString line;
    m_Messenger.PrintCommandLine();
    m_Messenger.FlushOutStreams();
    // Only the end of the input ends the loop besides quit: a 0xFF byte ends a line.
    bool more = reader.ReadLine(line);
    if (!more && line.IsEmpty()) break;
    bool goOn = m_Command.ExecuteCommand(line);
    m_Messenger.FlushOutStreams();
    if (!goOn || !more) break;
  }
  return 2;
}

int WALKSIMShell::RunCommandsFromInputFile(UTString const& file) {
  // The name may be a word of the command that runs this script: keep a copy of it.
  UTString name(file);
  if (m_ScriptDepth >= kScriptDepthBound) {
    // A script that runs itself would otherwise exhaust the stack.
    m_Messenger.ReportScriptsNestedTooDeeply(name);
    return 0;
  }
  UTFileStream stream(true, IsDirectory(name) ? UTString() : name);
  if (!stream.GetFile()) {
    m_Messenger.ReportCannotOpenFile(name);
    return 0;
  }
  if (m_Display) {
    UTString notice("Open file '");
    notice.Append(name);
    notice.Append("'\n\n");
    m_Messenger.WriteInformation(notice);
  }
  UTStreamReader reader(stream);
  ++m_ScriptDepth;
  int answer = 1;
  for (;;) {
    UTString line;
    bool more = reader.ReadLine(line);
    if (line.IsEmpty()) break;
    m_Messenger.PrintCommandLine();
    UTString shown(line);
    shown.Append('\n');
    m_Messenger.WriteInformation(shown);
    m_Messenger.FlushOutStreams();
    if (!m_Command.ExecuteCommand(line)) {
      answer = 2;
      break;
    }
    if (!more) break;
  }
  --m_ScriptDepth;
  return answer;
}

void WALKSIMShell::StartRecordCommandsFromInputFile(UTString const& file) {
  if (m_Messenger.OnRecordMode()) {
    m_Messenger.ReportErrorAlreadyRecordingMode();
    return;
  }
  UTFileStream* stream = new UTFileStream(false, file);
  if (!stream->GetFile()) {
    delete stream;
    m_Messenger.ReportErrorToSetRecordingMode(file);
    return;
  }
  m_Messenger.SetStartRecord(stream, new UTStreamWriter(*stream));
  m_Recording = true;
}

void WALKSIMShell::StopRecordCommandsFromInputFile() {
  if (!m_Recording) return;
  m_Messenger.SetStopRecord();
  m_Recording = false;
}
