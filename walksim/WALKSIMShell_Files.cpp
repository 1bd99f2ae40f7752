// WALKSIMShell: the outputs in files (value files, model save, impact analysis, GXO values),
// the command loops over standard input and scripts, and the record of the shell's messages.
#include "walksim/WALKSIMShell.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSProgramInformation.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSXmlPrinter.h"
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

// The model file may only receive the model it holds: a save that would write anything else
// there is refused, one that writes the same text changes nothing.
int WALKSIMShell::PrintCurrentGTS(UTString const& file) {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  // RefuseInput is not used here because it would turn the model file away outright, and this
  // method still accepts that file when the text would not change. Only the running scripts are
  // refused at this point; the model file gets its own comparison below.
  if (RefuseOutput(file)) return 1;
  if (IsRunningScript(file)) {
    m_Messenger.ReportOutputIsInput(file);
    return 1;
  }
  WALKSIMCurrentGTSSave save;
  GTSModel* copy = nullptr;
  int code = save.CloneCurrentGTS(*m_Model, copy, m_Machine->GetExecutionContext());
  // A successful code with no copy also counts as a failure and becomes 1, so the caller never
  // gets a success code when nothing was written.
  if (!IsSuccess(code) || !copy) {
    delete copy;
    return IsSuccess(code) ? 1 : code;
  }
  // The new text is printed to memory and compared with the file, which is opened for reading
  // only. The model file is therefore never truncated or rewritten, whatever the result.
  if (IsModelFile(file)) {
    char* text = nullptr;
    size_t length = 0;
    FILE* memory = open_memstream(&text, &length);
    if (memory) {
      UTFileStream stream(false, memory);
      UTStreamWriter writer(stream);
      code = GTSXmlPrinter(false).PrintGTSModel(*copy, writer);
      stream.Flush();
      // Closing the memory stream brings text and length up to date, so the comparison has to come
      // after it. The buffer stays allocated after the close and is released separately with free.
      std::fclose(memory);
    }
    FILE* model = std::fopen(file.ToCString(), "rb");
    bool same = memory && text && model && IsSuccess(code);
    // The loop runs one step past the text so that the file must also end there. With a text of 3
    // bytes, steps 0 to 2 compare bytes and step 3 expects EOF, so a 4-byte file that begins the
    // same way is different. The cast is needed because fgetc returns bytes as 0 to 255, while a
    // plain char may be negative.
    for (size_t i = 0; same && i <= length; ++i) {
      int c = std::fgetc(model);
      same = i == length ? c == EOF : c == static_cast<unsigned char>(text[i]);
    }
    if (model) std::fclose(model);
    std::free(text);
    delete copy;
    if (same) return 0;
    m_Messenger.ReportOutputIsInput(file);
    return 1;
  }
  UTFileStream stream(false, file);
  if (!Opened(stream, file)) {
    delete copy;
    return 1;
  }
  UTStreamWriter writer(stream);
  code = GTSXmlPrinter(false).PrintGTSModel(*copy, writer);
  delete copy;
  return Finish(stream, file, code);
}

// Device and inode together name a file however its path is spelled, so a relative path or a link
// still matches. The status is read from the open descriptor, so it describes the file really
// being read even if the path is renamed later.
bool WALKSIMShell::IdentityOf(FILE* file, FileIdentity& identity) {
  struct stat status;
  if (!file || fstat(fileno(file), &status) != 0) return false;
  identity.device = static_cast<unsigned long long>(status.st_dev);
  identity.inode = static_cast<unsigned long long>(status.st_ino);
  return true;
}

// A path that is empty or does not exist matches nothing, so a new output file is not mistaken for
// an input. stat follows symbolic links, so a link to the file matches as well.
bool WALKSIMShell::IsFile(UTString const& path, FileIdentity const& identity) {
  struct stat status;
  return !path.IsEmpty() && stat(path.ToCString(), &status) == 0 &&
         static_cast<unsigned long long>(status.st_dev) == identity.device &&
         static_cast<unsigned long long>(status.st_ino) == identity.inode;
}

bool WALKSIMShell::IsModelFile(UTString const& path) const {
  return m_HasModelIdentity && IsFile(path, m_ModelIdentity);
}

bool WALKSIMShell::IsRunningScript(UTString const& path) const {
  // m_Scripts holds the scripts being run, outermost first. When one script runs another, both are
  // protected from being overwritten.
  for (FileIdentity const& script : m_Scripts) {
    if (IsFile(path, script)) return true;
  }
  return false;
}

// True means that the file is refused and the message already given, so callers only have to
// return. RefuseOutput follows the same convention.
bool WALKSIMShell::RefuseInput(UTString const& file) {
  if (!IsModelFile(file) && !IsRunningScript(file)) return false;
  m_Messenger.ReportOutputIsInput(file);
  return true;
}

bool WALKSIMShell::RefuseOutput(UTString const& file) {
  // A C string ends at its first NUL, so the system would open a shorter name than the one
  // compared and reported here. This test comes first for that reason.
  if (file.Contains('\0')) {
    m_Messenger.ReportNulInFileName(file);
    return true;
  }
  // The record's name counts only while recording, since m_RecordFileName keeps its value after
  // the record stops. The null entry is skipped by the loop.
  UTString const* outputs[] = {&m_OutputFileName, &m_CSVFileName, &m_GXOFileName,
                               m_Recording ? &m_RecordFileName : nullptr};
  for (UTString const* output : outputs) {
    if (output && GTSProgramInformation::IsSameOutput(file, *output)) {
      m_Messenger.ReportOutputIsOtherOutput(file);
      return true;
    }
  }
  return false;
}

bool WALKSIMShell::Opened(UTFileStream& stream, UTString const& file) {
  if (stream.GetFile()) return true;
  m_Messenger.ReportUnableToWriteFile(file, stream.GetErrorText());
  return false;
}

// A printing failure drops the file; a write failure is reported with its reason.
int WALKSIMShell::Finish(UTFileStream& stream, UTString const& file, int code) {
  if (!IsSuccess(code)) {
    stream.Discard();
    return code;
  }
  if (stream.Commit()) return 0;
  m_Messenger.ReportUnableToWriteFile(file, stream.GetErrorText());
  m_WriteFailed = true;
  return 1;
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

}  // namespace

int WALKSIMShell::PrintCurrentVariables(UTString const& file) {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  if (RefuseOutput(file) || RefuseInput(file)) return 1;
  UTFileStream stream(false, file);
  if (!Opened(stream, file)) return 1;
  GTSInterpretationContext* context = m_Machine->GetExecutionContext();
  // Without a context the method still succeeds and commits a file with nothing in it, not even
  // the heading.
  if (!context) return Finish(stream, file, 0);
  UTStreamWriter writer(stream);
  writer.Write(UTString("Variable(s)\n"));
  int number = context->GetItemNumber();
  if (number <= 0) {
    writer.Write(UTString("  No variable to print.\n"));
    return Finish(stream, file, 0);
  }
  int code = 0;
  // The first failing name or value stops the loop, and Finish then discards the file, so a
  // partial list is not left behind as if it were complete.
  for (int i = 0; i < number && IsSuccess(code); ++i) {
    UTString name;
    UTVariant value;
    code = m_Machine->GetVariableName(i, name);
    if (IsSuccess(code)) code = context->GetValue(i, value);
    if (IsSuccess(code)) WriteValueLine(writer, name, value);
  }
  return Finish(stream, file, IsSuccess(code) ? 0 : code);
}

int WALKSIMShell::PrintCurrentObservers(UTString const& file) {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  if (RefuseOutput(file) || RefuseInput(file)) return 1;
  UTFileStream stream(false, file);
  if (!Opened(stream, file)) return 1;
  // The values read below come from this calculation, so it must run before GetObserversValues.
  int code = m_Machine->CalculateObservers();
  if (!IsSuccess(code)) return Finish(stream, file, code);
  GTSInterpretationContext* values = m_Machine->GetObserversValues();
  if (!values) return Finish(stream, file, 0);
  UTStreamWriter writer(stream);
  writer.Write(UTString("Observer(s)\n"));
  int number = values->GetItemNumber();
  if (number <= 0) {
    writer.Write(UTString("  No observer to print.\n"));
    return Finish(stream, file, 0);
  }
  UTAVLTree* observers = m_Model->GetObservers();
  code = 0;
  for (int i = 0; i < number && IsSuccess(code); ++i) {
    UTString name;
    UTVariant value;
    code = m_Machine->GetObserverName(i, name);
    // Observers of type "event" are left out. The value context gives only names and values, so
    // the type is looked up by name in the model. An observer not found there is still printed.
    // With three observers of which the second is an event, the first and third are written.
    if (IsSuccess(code) && observers) {
      GTSObserver* observer = static_cast<GTSObserver*>(
          observers->SearchItem(GTSTypedElement::CompareToName, &name));
      if (observer && observer->GetTypeName().Equals(UTString("event"))) continue;
    }
    if (IsSuccess(code)) code = values->GetValue(i, value);
    if (IsSuccess(code)) WriteValueLine(writer, name, value);
  }
  return Finish(stream, file, IsSuccess(code) ? 0 : code);
}

void WALKSIMShell::PrintFaultImpact() {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return;
  }
  // Both settings are changed for the analysis and put back at the end. There is no return between
  // here and the restoring lines, and a new one would have to restore them too.
  bool trace = m_Trace;
  bool display = m_Display;
  SetTrace(true);
  m_Display = false;
  // The enabled transitions are collected once, before any firing, so firing and going back do not
  // disturb the walk. The list's identifiers belong to this method and are freed below.
  UTList enabled;
  if (IsSuccess(m_Machine->GetEnabledTransitions(enabled))) {
    for (UTListCell* cell = enabled.GetNthCell(1); cell; cell = cell->GetNextCell()) {
      int index = static_cast<UTIdentifier*>(cell->GetItem())->GetId();
      UTString name;
      m_Machine->GetTransitionEventName(index, name);
      m_Messenger.PrintFaultImpactOutput(name);
      m_Messenger.PrintFaultImpactOutput(UTString("; "));
      int fired = ExecuteTransitionByIndex(index);
      // The observers are calculated after the firing and before Back, so each line shows the
      // state that this one transition leads to.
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
    if (!m_GXOFailed) m_Messenger.ReportUnableToWriteFile(m_GXOFileName, stream.GetErrorText());
    m_GXOFailed = true;
    return;
  }
  UTStreamWriter writer(stream);
  // The messenger keeps a pointer to this local writer, so it must be reset before the method
  // returns.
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
  // Opening and committing share m_GXOFailed, so a failure of either kind silences later messages
  // of both.
  if (!stream.Commit() && !m_GXOFailed) {
    m_Messenger.ReportUnableToWriteFile(m_GXOFileName, stream.GetErrorText());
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
    // The prompt is flushed before the read, which may wait for the user.
    m_Messenger.FlushOutStreams();
    // Only the end of the input ends the loop besides quit: a 0xFF byte ends a line.
    bool more = reader.ReadLine(line);
    if (reader.IsLineTooLong()) {
      // What follows cannot be told apart from the rest of that line: the input ends here.
      m_Messenger.ReportLineTooLong(UTStreamReader::kLineBound);
      m_InputFailed = true;
      break;
    }
    // A last line without a newline arrives with more false but is still executed, and the loop
    // ends after it. An empty line in the middle of the input is passed on as a command.
    if (!more && line.IsEmpty()) break;
    bool goOn = m_Command.ExecuteCommand(line);
    m_Messenger.FlushOutStreams();
    if (!goOn || !more) break;
  }
  return 2;
}

// Answers 0 when the script could not be run, 1 when it ended by itself and 2 when one of its
// commands asked to stop.
int WALKSIMShell::RunCommandsFromInputFile(UTString const& file) {
  // The name may be a word of the command that runs this script: keep a copy of it.
  UTString name(file);
  if (m_ScriptDepth >= kScriptDepthBound) {
    // A script that runs itself would otherwise exhaust the stack.
    m_Messenger.ReportScriptsNestedTooDeeply(name);
    return 0;
  }
  // A directory opens for reading but reads as an empty file: it is refused as unreadable.
  int error = 0;
  // The pointer closes the file on every return. It is declared before the stream, so the file
  // outlives the stream that reads it.
  std::unique_ptr<FILE, int (*)(FILE*)> input(UTFileStream::OpenForReading(name, error),
                                               std::fclose);
  if (!input) {
    m_Messenger.ReportCannotOpenFile(name, UTFileStream::ErrorText(error));
    return 0;
  }
  UTFileStream stream(true, input.get());
  if (m_Display) {
    UTString notice("Open file '");
    notice.Append(name);
    notice.Append("'\n\n");
    m_Messenger.WriteInformation(notice);
  }
  UTStreamReader reader(stream);
  // The depth and the identity are set before the first command, so nested scripts and file
  // outputs see this one as running. The loop is left only by break, which leads to the lines that
  // undo both.
  ++m_ScriptDepth;
  FileIdentity identity{0, 0};
  bool known = IdentityOf(stream.GetFile(), identity);
  if (known) m_Scripts.push_back(identity);
  int answer = 1;
  for (;;) {
    UTString line;
    bool more = reader.ReadLine(line);
    if (reader.IsLineTooLong()) {
      m_Messenger.ReportLineTooLong(UTStreamReader::kLineBound);
      m_InputFailed = true;
      break;
    }
    // An empty line ends the script as the end of the file does: of "a", an empty line and "b",
    // only "a" runs.
    if (line.IsEmpty()) break;
    m_Messenger.PrintCommandLine();
    // The newline goes on a copy because the command must receive the line without it.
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
  // The removal depends on known: if no identity was added, popping would drop the entry of the
  // script that called this one.
  if (known) m_Scripts.pop_back();
  return answer;
}

void WALKSIMShell::StartRecordCommandsFromInputFile(UTString const& file) {
  if (m_Messenger.OnRecordMode()) {
    m_Messenger.ReportErrorAlreadyRecordingMode();
    return;
  }
  if (RefuseOutput(file) || RefuseInput(file)) return;
  // A record is read while the session goes on: it is written in place.
  UTFileStream* stream = new UTFileStream(UTFileStream::kProgressive, file);
  if (!stream->GetFile()) {
    m_Messenger.ReportUnableToWriteFile(file, stream->GetErrorText());
    delete stream;
    m_Messenger.ReportErrorToSetRecordingMode(file);
    return;
  }
  // The name and the flag are set only once the file is open, so a failed start leaves
  // RefuseOutput's checks as they were.
  m_RecordFileName = file;
  m_Messenger.SetStartRecord(stream, new UTStreamWriter(*stream));
  m_Recording = true;
}

void WALKSIMShell::StopRecordCommandsFromInputFile() {
  // Stopping when nothing is recorded does nothing. Otherwise recording ends even if closing the
  // record fails, and the failure is kept in m_WriteFailed.
  if (!m_Recording) return;
  if (m_Messenger.StopRecordChecked(m_RecordFileName) != 0) m_WriteFailed = true;
  m_Recording = false;
}
