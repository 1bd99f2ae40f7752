// WALKSIMShellMessenger: the shell's texts and channels.
#include "walksim/WALKSIMShellMessenger.h"

#include "gtscore/GTSAttribute.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTTextWriter.h"
#include "utility/UTVariant.h"
#include "walksim/WALKSIMDistributionPrinter.h"

namespace {

// Help entries: form, description (null: the form alone), advanced only.
struct HelpEntry {
  // Printed as it stands, after an indent of two blanks.
  char const* form;
  // When null, the entry below explains both: fire -i stands alone above fire --immediate.
  char const* description;
  // PrintHelp leaves the entry out unless it is called with advanced set.
  bool advanced;
};

// The table order is the printing order, so a short form without description must stay directly
// above its long form.
HelpEntry const kHelp[] = {
    {"h(elp)?", "print this help.", false},
    {"print model", "print the simulated model.", false},
    {"print v(ariables)?", "print the variables and their values.", false},
    {"print o(bservers)?", "print the observers and their values.", false},
    {"print tr(ansitions)?", "print the enabled transitions in the current state.", false},
    {"print h(istory)?", "print the execution history.", false},
    {"fire <index>", "fire the enabled transition number <index>.", false},
    {"fire <name>", "fire the enabled transition named <name>.", false},
    {"set variable <name> <value>", "set the value <value> to the variable named <variable>.",
     false},
    {"fire -i", nullptr, true},
    {"fire --immediate", "fire all enabled immediate transitions.", true},
    {"fire -f", nullptr, true},
    {"fire --first", "fire the first enabled transition.", true},
    {"back", "cancel the last transition firing.", false},
    {"restart", "restart the simulation.", false},
    {"impact", "perform failure impact analysis.", true},
    {"save model <\"file\">", "save the model into <\"file\">.", true},
    {"save model <file>", "save the model into <file>.", true},
    {"save v(ariables)? <\"file\">", "save the model into <\"file\">.", true},
    {"save v(ariables)? <file>", "save the model into <file>.", true},
    {"save o(bservers)? <\"file\">", "save the model into <\"file\">.", true},
    {"save o(bservers)? <file>", "save the model into <file>.", true},
    {"run <\"file\">", "run a script of commands defined into <\"file\">.", true},
    {"run <file>", "run a script of commands defined into <file>.", true},
    {"start record <\"file\">", "start to record next commands into <\"file\">.", true},
    {"start record <file>", "start to record next commands into <file>.", true},
    {"stop record", "stop to record next commands.", true},
    {"echo <string>",
     "print <string> (it can contain spaces and must finish by a return character).", false},
    {"set (no)? trace", "turn on/off the trace mode.", false},
    {"set (no)? display", "turn on/off the display mode.", false},
    {"set mode <normal|advanced>", "turn normal/advanced the simulation mode.", false},
    {"q(uit)?", "to quit.", false},
};

// Descriptions start at the 43rd character of a help line.
int const kDescriptionColumn = 42;

}  // namespace

// The copy starts out as standard output itself. That equality, not a null pointer, is what the
// other methods test to see that there is no second destination, so the copy pointers must go back
// to these two whenever a copy ends.
WALKSIMShellMessenger::WALKSIMShellMessenger(UTFileStream& stdOut, UTTextWriter& stdWriter)
    : m_StdOut(stdOut), m_StdWriter(stdWriter), m_CopyStream(&stdOut), m_CopyWriter(&stdWriter),
      m_CopyOwned(false), m_ImpactWriter(nullptr), m_GXOWriter(nullptr),
      m_ErrorReported(false) {}

WALKSIMShellMessenger::~WALKSIMShellMessenger() {
  // Only a record is owned; an output file given to SetOutFile is left to its caller. Unlike
  // SetStopRecord, this prints no stop message.
  if (m_CopyOwned) {
    delete m_CopyWriter;
    delete m_CopyStream;
  }
}

void WALKSIMShellMessenger::SetOutFile(UTFileStream* stream, UTTextWriter* writer) {
  // A running record keeps the copy: replacing the pointers here would lose the stream and writer
  // that SetStopRecord has to delete.
  if (m_CopyOwned) return;
  // Stream and writer are used as a pair, so one null is enough to drop both.
  if (!stream || !writer) {
    m_CopyStream = &m_StdOut;
    m_CopyWriter = &m_StdWriter;
    return;
  }
  m_CopyStream = stream;
  m_CopyWriter = writer;
  m_CopyOwned = false;
}

// Replaces the copy pointers without deleting anything, so no record may be running at the call.
// The start message goes to standard output only and does not appear in the record.
void WALKSIMShellMessenger::SetStartRecord(UTFileStream* stream, UTTextWriter* writer) {
  m_CopyStream = stream;
  m_CopyWriter = writer;
  m_CopyOwned = true;
  ReportStartRecord();
}

int WALKSIMShellMessenger::StopRecordChecked(UTString const& name) {
  // An output file set by SetOutFile is not owned, so it also ends here with 0 and stays open.
  if (!m_CopyOwned) return 0;
  // The commit result and the reason must be fetched now, because SetStopRecord deletes the
  // stream.
  bool written = m_CopyStream->Commit();
  UTString reason = m_CopyStream->GetErrorText();
  SetStopRecord();
  if (written) return 0;
  // Comes after the record is closed, so the screen shows the stop message first and then the
  // error.
  ReportUnableToWriteFile(name, reason);
  return 1;
}

void WALKSIMShellMessenger::SetStopRecord() {
  // Makes a second stop harmless and protects an output file that belongs to the caller.
  if (!m_CopyOwned) return;
  m_CopyStream->Flush();
  // The writer goes first, so that it does not outlive the stream it came with.
  delete m_CopyWriter;
  delete m_CopyStream;
  // The copy returns to standard output even if an output file was set before the record began.
  m_CopyStream = &m_StdOut;
  m_CopyWriter = &m_StdWriter;
  m_CopyOwned = false;
  ReportStopRecord();
}

void WALKSIMShellMessenger::FlushOutStreams() {
  m_StdOut.Flush();
  // The test avoids flushing standard output twice when there is no separate copy.
  if (m_CopyStream != &m_StdOut) m_CopyStream->Flush();
}

void WALKSIMShellMessenger::WithCopy(UTString const& text) {
  m_StdWriter.Write(text);
  // Without this test each text would appear twice on the screen while the copy is standard output
  // itself.
  if (m_CopyWriter != &m_StdWriter) m_CopyWriter->Write(text);
}

void WALKSIMShellMessenger::StdOnly(UTString const& text) { m_StdWriter.Write(text); }

// Builds the text and sets the error flag but writes nothing; the caller picks the channel. The
// text "unknown command" with the datum foo gives: Error: unknown command "foo".
UTString WALKSIMShellMessenger::Error(char const* text, UTString const* datum) {
  MarkError();
  UTString message("Error: ");
  message.Append(text);
  if (datum) {
    message.Append(" \"");
    message.Append(*datum);
    message.Append('"');
  }
  message.Append(".\n");
  return message;
}

void WALKSIMShellMessenger::WriteInformation(UTString const& text) { StdOnly(text); }
void WALKSIMShellMessenger::PrintEcho(UTString const& text) { WithCopy(text); }

void WALKSIMShellMessenger::ReportErrorAlreadyRecordingMode() {
  // Goes to the copy as well, so the running record contains this error.
  WithCopy(Error("already on recording mode", nullptr));
}
void WALKSIMShellMessenger::ReportErrorToSetRecordingMode(UTString const& name) {
  // Screen only: an output file in use as the copy does not receive this line.
  StdOnly(Error("unable to record on file", &name));
}
void WALKSIMShellMessenger::ReportStartRecord() { StdOnly("    record: start.\n"); }
void WALKSIMShellMessenger::ReportStopRecord() { StdOnly("    record: stop.\n"); }
void WALKSIMShellMessenger::ReportUnknownCommand(UTString const& line) {
  WithCopy(Error("unknown command", &line));
}
void WALKSIMShellMessenger::ReportErrorExecuteCommand() {
  WithCopy(Error("cannot execute command", nullptr));
}
void WALKSIMShellMessenger::ReportCannotOpenFile(UTString const& name, UTString const& reason) {
  // This message has a reason after the name, a shape that Error does not build, so the flag must
  // be set by hand.
  MarkError();
  UTString message("Error: cannot open file \"");
  message.Append(name);
  message.Append("\": ");
  message.Append(reason);
  message.Append(".\n");
  WithCopy(message);
}
void WALKSIMShellMessenger::ReportModelNotLoaded() {
  WithCopy(Error("the model has not been loaded", nullptr));
}
void WALKSIMShellMessenger::ReportCannotInitializeExecutionContext() {
  WithCopy(Error("cannot initialize execution context", nullptr));
}
// This text and the one for an empty history do not set the error flag, so they leave
// HasReportedError as it was.
void WALKSIMShellMessenger::ReportNoInitialContext() { WithCopy("No inital context.\n"); }
void WALKSIMShellMessenger::ReportEmptyHistory() { WithCopy("Empty history.\n"); }
void WALKSIMShellMessenger::ReportErrorUnknownVariableToSet(UTString const& name) {
  WithCopy(Error("unknown variable to set", &name));
}
void WALKSIMShellMessenger::ReportErrorNotStateVariableToSet(UTString const& name) {
  WithCopy(Error("not a state variable to set", &name));
}
void WALKSIMShellMessenger::ReportErrorWrongValueToSetVariable(UTString const& name,
                                                               UTString const& value) {
  // Two quoted data do not fit Error either, hence the explicit mark.
  MarkError();
  UTString text("Error: wrong value \"");
  text.Append(value);
  text.Append("\" to set to the variable \"");
  text.Append(name);
  text.Append("\".\n");
  WithCopy(text);
}
void WALKSIMShellMessenger::ReportUnableToWriteFile(UTString const& name,
                                                    UTString const& reason) {
  // Needed for the result of HasReportedError, since the text is not made by Error.
  MarkError();
  UTString message("Error: unable to write into file \"");
  message.Append(name);
  message.Append("\": ");
  message.Append(reason);
  message.Append(".\n");
  StdOnly(message);
}
void WALKSIMShellMessenger::ReportOutputIsInput(UTString const& name) {
  StdOnly(Error("the output file is an input file", &name));
}
void WALKSIMShellMessenger::ReportOutputIsOtherOutput(UTString const& name) {
  StdOnly(Error("the output file is another output file", &name));
}
void WALKSIMShellMessenger::ReportNulInFileName(UTString const& name) {
  // Written as it is, the name would end at its NUL on the screen too.
  UTString shown;
  // The loop runs by length, not up to a terminator, so characters after a NUL are kept. A
  // three-byte name made of a, NUL and b is shown as the four characters a\0b.
  for (int i = 0; i < name.GetLength(); ++i) {
    if (name.GetChar(i) == '\0') {
      shown.Append("\\0");
    } else {
      shown.Append(name.GetChar(i));
    }
  }
  StdOnly(Error("the file name holds a NUL byte", &shown));
}
void WALKSIMShellMessenger::ReportLineTooLong(int bound) {
  MarkError();
  UTString message("Error: a command line longer than ");
  message.Append(UTString::ToString(bound));
  message.Append(" bytes is not read.\n");
  StdOnly(message);
}
void WALKSIMShellMessenger::ReportScriptsNestedTooDeeply(UTString const& name) {
  WithCopy(Error("scripts nested too deeply, not run", &name));
}
// A notice and not an error: the flag stays unset, although immediate transitions remain enabled.
void WALKSIMShellMessenger::ReportImmediateFiringsBound(int firings) {
  UTString text("  Stopped after ");
  text.Append(UTString::ToString(firings));
  text.Append(" immediate firings: immediate transitions are still enabled.\n");
  WithCopy(text);
}
void WALKSIMShellMessenger::ReportNoSuchTransition(int index) {
  // Error takes its datum as a string, so the index is converted and appears between quotes like a
  // name.
  UTString datum = UTString::ToString(index);
  WithCopy(Error("no such transition", &datum));
}
void WALKSIMShellMessenger::ReportNoSuchEvent(UTString const& name) {
  WithCopy(Error("no such event", &name));
}
void WALKSIMShellMessenger::ReportTransitionCannotFire(UTString const& datum) {
  WithCopy(Error("transition cannot be fired", &datum));
}

void WALKSIMShellMessenger::StartVariableValuePrint(UTString const& title) {
  UTString text("\n");
  text.Append(title);
  text.Append(":\n");
  WithCopy(text);
}
void WALKSIMShellMessenger::PrintVariableValue(UTString const& name, UTVariant const& value) {
  UTString text("  ");
  text.Append(name);
  text.Append(" = ");
  text.Append(value.ToString());
  text.Append('\n');
  WithCopy(text);
}
void WALKSIMShellMessenger::EndVariableValuePrint() { WithCopy("\n"); }
void WALKSIMShellMessenger::PrintNothing(bool variables) {
  // Chooses between the two wordings only; it does not look at any list itself.
  WithCopy(variables ? "  No variable to print.\n" : "  No observer to print.\n");
}
void WALKSIMShellMessenger::StartEnabledTransitionsPrint() {
  WithCopy("\n");
  WithCopy("Enabled transition(s):\n");
}
void WALKSIMShellMessenger::EndFireableTransitionsPrint() { WithCopy("\n"); }
void WALKSIMShellMessenger::NoTransitionToFirePrint() { WithCopy("\nNo transition to fire.\n"); }
void WALKSIMShellMessenger::StartExecutionHistoryPrint() { WithCopy("\nExecution history:\n"); }
void WALKSIMShellMessenger::EndExecutionHistoryPrint() { WithCopy("\n"); }

void WALKSIMShellMessenger::PrintEnabledTransition(UTString const& name, int index,
                                                   UTAVLTree* attributes) {
  // Does not use WithCopy, because the two destinations get different spacing after the index.
  UTString head("  [");
  head.Append(UTString::ToString(index));
  // One blank less from 10 on keeps the names in one column: "  [9]  " and "  [10] " are both 7
  // characters long. From 100 on the name moves right by one.
  head.Append(index <= 9 ? "]  " : "] ");
  m_StdWriter.Write(head);
  m_StdWriter.Write(name);
  PrintEventAttributes(attributes, m_StdWriter);
  m_StdWriter.Write(UTString("\n"));
  // With no separate copy, going on would print the transition a second time on the screen.
  if (m_CopyWriter == &m_StdWriter) return;
  UTString copy("  [");
  copy.Append(UTString::ToString(index));
  // The same alignment with one blank more: both heads are 8 characters long for indexes up to 99.
  copy.Append(index < 10 ? "]   " : "]  ");
  m_CopyWriter->Write(copy);
  m_CopyWriter->Write(name);
  PrintEventAttributes(attributes, *m_CopyWriter);
  m_CopyWriter->Write(UTString("\n"));
}

void WALKSIMShellMessenger::PrintEventAttributes(UTAVLTree* attributes, UTTextWriter& writer) {
  // Leaves before the opening parenthesis, so an event without attributes does not show empty
  // brackets.
  if (!attributes || attributes->IsEmpty()) return;
  writer.Write(UTString(" ("));
  // The cursor belongs to this method and is deleted after the loop, so a return added inside the
  // loop would leak it.
  UTAVLTreeCursor* cursor = attributes->NewCursor();
  bool first = true;
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    GTSAttribute* attribute = static_cast<GTSAttribute*>(cursor->GetItem());
    // Skipped before the separator is written, so a null item leaves no stray comma.
    if (!attribute) continue;
    // The comma is written ahead of each attribute but the first, which avoids one before the
    // closing parenthesis.
    if (!first) writer.Write(UTString(", "));
    first = false;
    writer.Write(attribute->GetName());
    writer.Write(UTString(" = "));
    // An attribute without a distribution still shows its name and the equals sign, with nothing
    // after them.
    if (attribute->GetDistribution()) {
      WALKSIMDistributionPrinter printer(0);
      printer.PrintDistribution(*attribute->GetDistribution(), writer);
    }
  }
  delete cursor;
  writer.Write(UTString(")"));
}

// The prompt stays out of the copy, so a record or output file does not contain it.
void WALKSIMShellMessenger::PrintCommandLine() { StdOnly("Walksim >> "); }
void WALKSIMShellMessenger::PrintGoodBye() { StdOnly("    Good bye!\n"); }

void WALKSIMShellMessenger::PrintHelp(bool advanced) {
  UTString rule;
  // One rule of 76 dashes is built once and used both above and below the list.
  for (int i = 0; i < 76; ++i) rule.Append('-');
  UTString text("\nAvailable commands:\n");
  text.Append(rule);
  text.Append('\n');
  for (HelpEntry const& entry : kHelp) {
    if (entry.advanced && !advanced) continue;
    text.Append("  ");
    text.Append(entry.form);
    if (entry.description) {
      // The part after the last newline is the length of the current line. For back it is 6 with
      // the indent, so 36 blanks are added to reach 42. A form already 42 long would get no blank
      // at all before its description.
      while (text.GetLength() - (text.GetLastCharPosition('\n') + 1) < kDescriptionColumn) {
        text.Append(' ');
      }
      text.Append(entry.description);
    }
    text.Append('\n');
  }
  text.Append(rule);
  text.Append("\n\n");
  // The whole help is written in one piece, to standard output only.
  StdOnly(text);
}

void WALKSIMShellMessenger::PrintFaultImpactOutput(UTString const& text) {
  // The warning is given at each call without a writer, not just the first, and the text is
  // dropped.
  if (!m_ImpactWriter) {
    ReportImpactOutputFileNotSet();
    return;
  }
  m_ImpactWriter->Write(text);
}

// The caller supplies the separator and the line ending, so the layout of the impact file is
// decided outside the messenger.
void WALKSIMShellMessenger::PrintImpactVariableValue(UTString const& name, UTVariant const& value,
                                                     UTString const& separator,
                                                     UTString const& end) {
  if (!m_ImpactWriter) {
    ReportImpactOutputFileNotSet();
    return;
  }
  m_ImpactWriter->Write(name);
  m_ImpactWriter->Write(separator);
  m_ImpactWriter->Write(value.ToString());
  m_ImpactWriter->Write(end);
}

void WALKSIMShellMessenger::ReportImpactOutputFileNotSet() {
  // Written without the error flag, so a missing impact file does not by itself count as a
  // reported error.
  StdOnly("Warning: impact output file not set.\n");
}

void WALKSIMShellMessenger::PrintVariableValueForGraphicalSimulation(UTString const& name,
                                                                     UTVariant const& value) {
  // Silent, unlike the impact methods, because having no GXO writer is the ordinary way to switch
  // this output off.
  if (!m_GXOWriter) return;
  m_GXOWriter->Write(name);
  m_GXOWriter->Write(UTString(" = "));
  m_GXOWriter->Write(value.ToString());
  m_GXOWriter->Write(UTString("\n"));
}
