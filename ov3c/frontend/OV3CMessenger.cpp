// OV3CMessenger: the compiler's diagnostic catalogue, composed from literal pieces and written
// through the current text writer.
#include "ov3c/frontend/OV3CMessenger.h"

#include <cstdio>
#include <cstdlib>

#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

// Builds the compiler's diagnostics from literal pieces, names and numbers, and sends them through
// the one writer that m_Writer points to. That pointer selects the standard-output writer, a
// writer over a log file or an in-memory stream, or a writer that drops its input, so the report
// methods don't know where their text goes. The report methods write a head, a quoted name and a
// tail through a few small helpers, and the callers decide what follows from an error. Held
// messages are copied straight to their destination before later output, which keeps the order in
// which they were raised. SetUp must run before Get gives a usable instance, and CloseLogStream
// should precede TearDown when the outcome of writing the log matters.
OV3CMessenger* OV3CMessenger::m_Messenger = nullptr;

namespace {

// The writer of a muted messenger.
class DiscardWriter : public UTTextWriter {
public:
  // Both overloads are overridden because the helpers send single characters and whole strings
  // separately, and a muted messenger has to drop both.
  void Write(char const&) override {}
  void Write(UTString const&) override {}
};

// Its address doubles as the muted flag: comparing m_Writer with &g_Discard is how other methods
// tell that output is muted. The object holds no state, so one instance is enough.
DiscardWriter g_Discard;

}  // namespace

// m_StandardWriter is built over m_StandardStream, so the stream must stay declared before the
// writer in the class: members are initialised in declaration order, whatever the order written
// here. Output starts on standard output with no log and nothing held.
OV3CMessenger::OV3CMessenger()
    : m_StandardStream(false, stdout), m_StandardWriter(m_StandardStream), m_LogStream(nullptr),
      m_LogWriter(nullptr), m_Writer(&m_StandardWriter), m_HeldFile(nullptr),
      m_HeldText(nullptr), m_HeldSize(0) {}

OV3CMessenger::~OV3CMessenger() {
  // Held messages go out first, while the standard stream still exists. This also deletes the
  // wrapper and its writer and nulls both pointers, so the deletes below then do nothing; they
  // matter when a real log file is open.
  ReleaseHeldMessages();
  delete m_LogWriter;
  delete m_LogStream;
}

void OV3CMessenger::SetUp() {
  // A repeated call keeps the existing instance, along with its open log and its held messages.
  if (!m_Messenger) m_Messenger = new OV3CMessenger();
}

void OV3CMessenger::TearDown() {
  delete m_Messenger;
  // Nulling the pointer lets Get report the absence and lets a later SetUp create a fresh
  // instance. A second TearDown is harmless, since deleting null does nothing.
  m_Messenger = nullptr;
}

// Redirects output by wrapping a memory stream in the same members that serve a log file, so the
// report methods and Flush need no special case while messages are held.
int OV3CMessenger::HoldMessages() {
  // A second call while holding succeeds and keeps the text gathered so far; the two calls share
  // one hold, which a single release ends.
  if (m_HeldFile != nullptr) return 0;
  m_HeldFile = open_memstream(&m_HeldText, &m_HeldSize);
  // This return comes before any other member is touched, so when the memory stream can't be
  // created the current output carries on as it was.
  if (m_HeldFile == nullptr) return 2;
  delete m_LogWriter;
  delete m_LogStream;
  m_LogStream = new UTFileStream(false, m_HeldFile);
  m_LogWriter = new UTStreamWriter(*m_LogStream);
  m_Writer = m_LogWriter;
  return 0;
}

// Ends a hold in favour of standard output. SetLogStream, CloseLogStream and the destructor call
// it without checking first, because it returns at once when nothing is held.
void OV3CMessenger::ReleaseHeldMessages() {
  if (m_HeldFile == nullptr) return;
  // EndHold writes to the FILE directly rather than through the stream object, so text already
  // passed to the stream is flushed first to stay ahead of the held messages.
  m_StandardStream.Flush();
  EndHold(m_StandardStream.GetFile());
  m_StandardStream.Flush();
  // EndHold has just deleted the writer m_Writer may point to, so it is redirected here. A muted
  // messenger points to g_Discard instead, which is still valid, and stays muted.
  if (m_Writer != &g_Discard) m_Writer = &m_StandardWriter;
}

// On return m_LogWriter and m_LogStream are null, but m_Writer is left alone and may still point
// to the deleted writer. Each caller must therefore redirect it before anything else is written.
void OV3CMessenger::EndHold(FILE* target) {
  // open_memstream brings the text pointer and size up to date on a flush or a close; without this
  // flush m_HeldSize could be stale and the end of the text would be lost.
  std::fflush(m_HeldFile);
  if (target != nullptr && m_HeldSize > 0) std::fwrite(m_HeldText, 1, m_HeldSize, target);
  // The writer refers to the stream and the stream to the FILE, so they are taken down in that
  // order, before fclose.
  delete m_LogWriter;
  delete m_LogStream;
  m_LogWriter = nullptr;
  m_LogStream = nullptr;
  std::fclose(m_HeldFile);
  // The buffer of a memory stream belongs to the caller and outlives fclose. It must be released
  // with free, not delete, and only after the close, since the stream may reallocate it until
  // then.
  std::free(m_HeldText);
  m_HeldFile = nullptr;
  m_HeldText = nullptr;
  m_HeldSize = 0;
}

// Opens the new file before giving up the current output, so a path that can't be opened leaves an
// earlier log in use. With a log already open, for instance, a failing second path returns 1 and
// the error message goes to the first log.
int OV3CMessenger::SetLogStream(const UTString& path) {
  if (path.IsEmpty()) {
    ReleaseHeldMessages();
    return 0;
  }
  UTFileStream* stream = new UTFileStream(UTFileStream::kProgressive, path);
  if (!stream->GetFile()) {
    // The release comes before the report so that messages raised earlier also appear earlier. It
    // also moves m_Writer off the memory stream, so the failure message itself isn't held.
    ReleaseHeldMessages();
    // The error text is read from the stream object, so the report has to come before the delete.
    PrintErrorLogFileCreation(path, stream->GetErrorText());
    delete stream;
    return 1;
  }
  if (m_HeldFile != nullptr) {
    // The held text enters the new file before any writer is attached to it, which puts it at the
    // head of the log. Afterwards m_LogWriter and m_LogStream are null, so the deletes further
    // down have nothing to do in this case.
    EndHold(stream->GetFile());
    stream->Flush();
  }
  // A second log replaces the first one.
  delete m_LogWriter;
  delete m_LogStream;
  m_LogStream = stream;
  // Kept for CloseLogStream, which needs the name if it has to report a failed write.
  m_LogPath = path;
  m_LogWriter = new UTStreamWriter(*m_LogStream);
  m_Writer = m_LogWriter;
  return 0;
}

// Returns 0 without doing more when no log file is open, including when messages were only being
// held: the release has then already removed the wrapper from m_LogStream.
int OV3CMessenger::CloseLogStream() {
  ReleaseHeldMessages();
  if (m_LogStream == nullptr) return 0;
  bool written = m_LogStream->Commit();
  // Taken after Commit, so that it can describe a failure of that step, and stored in a local
  // because the stream is deleted before the report is written.
  UTString reason = m_LogStream->GetErrorText();
  // Remembered because m_Writer is about to be overwritten.
  bool muted = m_Writer == &g_Discard;
  delete m_LogWriter;
  delete m_LogStream;
  m_LogWriter = nullptr;
  m_LogStream = nullptr;
  // The failure report goes to standard output even when the messenger was muted; the mute is put
  // back just after. With m_LogStream already null, the flush inside the report reaches standard
  // output too.
  m_Writer = &m_StandardWriter;
  if (!written) ReportErrorFileWrite(m_LogPath, reason);
  if (muted) m_Writer = &g_Discard;
  return written ? 0 : 1;
}

// Depends on the open stream, not on m_Writer, so muting doesn't change the answer. While messages
// are held this is the wrapper of the memory stream.
UTFileStream& OV3CMessenger::GetStream() { return m_LogStream ? *m_LogStream : m_StandardStream; }

// The reference is to the writer current at the time of the call. Opening or closing a log, or
// ending a hold, can delete that writer, so it should be fetched again rather than kept.
UTTextWriter& OV3CMessenger::GetWriter() { return *m_Writer; }

// Switches the pointer alone and leaves streams and held text untouched. Unmuting during a hold
// finds m_LogWriter set and goes back to the memory stream, so holding continues. Calls don't
// nest: one unmute undoes any number of mutes.
void OV3CMessenger::SetMuted(bool muted) {
  if (muted)
    m_Writer = &g_Discard;
  else
    m_Writer = m_LogWriter ? static_cast<UTTextWriter*>(m_LogWriter) : &m_StandardWriter;
}

void OV3CMessenger::Write(const UTString& text) { m_Writer->Write(text); }

// Acts on the underlying stream even while muted, which pushes out text written before the mute.
void OV3CMessenger::Flush() { GetStream().Flush(); }

// Sends the literal one character at a time, without building a UTString. The pointer must not be
// null, which is why callers with optional text test it first.
void OV3CMessenger::Text(const char* text) {
  for (; *text; ++text) m_Writer->Write(*text);
}

void OV3CMessenger::Text(const UTString& text) { m_Writer->Write(text); }

// The name goes out unchanged: a double quote inside it isn't escaped.
void OV3CMessenger::Quoted(const UTString& text) {
  m_Writer->Write('"');
  m_Writer->Write(text);
  m_Writer->Write('"');
}

void OV3CMessenger::Number(int value) {
  // Ample for an int: a 32-bit value needs at most 11 characters, as in -2147483648, plus the
  // terminating null.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%d", value);
  Text(digits);
}

void OV3CMessenger::ReportErrorFileLineDeclaration(const UTString& file, int line) {
  if (line == -1 || file.IsEmpty()) {
    Text("Error");
  } else {
    Text("Error in File ");
    Quoted(file);
    Text(" at line ");
    Number(line);
  }
  // The tab indents the message that the caller writes next on the new line.
  Text(":\n\t");
}

// Follows the same rule as the error head, so both kinds of message lose their location under the
// same conditions.
void OV3CMessenger::ReportWarningFileLineDeclaration(const UTString& file, int line) {
  if (line == -1 || file.IsEmpty()) {
    Text("Warning");
  } else {
    Text("Warning in File ");
    Quoted(file);
    Text(" at line ");
    Number(line);
  }
  Text(":\n\t");
}

void OV3CMessenger::Located(const UTString& file, int line, const char* before,
                            const UTString& name, const char* after) {
  ReportErrorFileLineDeclaration(file, line);
  Text(before);
  Quoted(name);
  Text(after);
}

// Messages without a head.

void OV3CMessenger::ReportErrorMissingHiddenEvent() { Text("Error: missing hidden event.\n"); }

void OV3CMessenger::ReportErrorHideUndeclaredEvent(const UTString& name) {
  Text("Error: try to hide an undeclared event ");
  Quoted(name);
  Text(".\n");
}

void OV3CMessenger::ReportErrorFlatAlreadyDeclaredVariable(const UTString& name) {
  Text("Error: variable ");
  Quoted(name);
  Text(" has been already declared.\n");
}

void OV3CMessenger::ReportErrorFlatAlreadyDeclaredParameter(const UTString& name) {
  Text("Error: parameter ");
  Quoted(name);
  Text(" has been already declared.\n");
}

void OV3CMessenger::ReportErrorFlatAlreadyDeclaredObserver(const UTString& name) {
  Text("Error: observer ");
  Quoted(name);
  Text(" has been already declared.\n");
}

void OV3CMessenger::ReportErrorFlatAlreadyDeclaredEvent(const UTString& name) {
  Text("Error: event ");
  Quoted(name);
  Text(" has been already declared.\n");
}

// The kind is plain text used twice on one line: kind "block" and name "B" give Error: loops in
// block declaration.    block : "B".
void OV3CMessenger::ReportErrorLoopsInDeclaration(const UTString& kind, const UTString& name) {
  Text("Error: loops in ");
  Text(kind);
  Text(" declaration.");
  Text("    ");
  Text(kind);
  Text(" : ");
  Quoted(name);
  Text(".\n");
}

void OV3CMessenger::ReportNoTransitions(const UTString& event) {
  Text("No transitions found for the event ");
  // Written without quotes, unlike the names in the neighbouring messages.
  Text(event);
  Text(".\n");
}

void OV3CMessenger::ReportErrorUndeclaredRecord(const UTString& name) {
  Text("Error: undeclared record ");
  Quoted(name);
  Text(".\n");
}

// Duplicate declarations.

void OV3CMessenger::Duplicate(const char* lead, const UTString& name, const UTString& file1,
                              int line1, const UTString& file2, int line2) {
  // The lead ends with a space and the name follows it. Both places are then listed on indented
  // lines of their own, in argument order. There is no bare form here, so both locations are
  // expected to be known: a line of -1 would be printed as it is.
  Text(lead);
  Quoted(name);
  Text("\n\t- declared in File ");
  Quoted(file1);
  Text(" at line ");
  Number(line1);
  Text("\n\t- declared in File ");
  Quoted(file2);
  Text(" at line ");
  Number(line2);
  Text(".\n");
}

void OV3CMessenger::ReportErrorVariableSeveralDeclaration(const UTString& name,
                                                          const UTString& file1, int line1,
                                                          const UTString& file2, int line2) {
  Duplicate("Error: several declarations of the variable ", name, file1, line1, file2, line2);
}

void OV3CMessenger::RepportErrorElementsWithSameName(const UTString& name, const UTString& file1,
                                                     int line1, const UTString& file2,
                                                     int line2) {
  Duplicate("Error: several elements with the same name ", name, file1, line1, file2, line2);
}

void OV3CMessenger::ReportErrorConstantDeclaredTwice(const UTString& name, const UTString& file1,
                                                     int line1, const UTString& file2,
                                                     int line2) {
  Duplicate("Error: several declarations of the constant ", name, file1, line1, file2, line2);
}

void OV3CMessenger::ReportErrorOperatorDeclaredTwice(const UTString& name, const UTString& file1,
                                                     int line1, const UTString& file2,
                                                     int line2) {
  Duplicate("Error: several declarations of the operator ", name, file1, line1, file2, line2);
}

void OV3CMessenger::ReportErrorRecordDeclaredTwice(const UTString& name, const UTString& file1,
                                                   int line1, const UTString& file2, int line2) {
  Duplicate("Error: several declarations of the record ", name, file1, line1, file2, line2);
}

void OV3CMessenger::ReportErrorClassDeclaredTwice(const UTString& name, const UTString& file1,
                                                  int line1, const UTString& file2, int line2) {
  Duplicate("Error: several declarations of the class ", name, file1, line1, file2, line2);
}

void OV3CMessenger::ReportErrorBlockDeclaredTwice(const UTString& name, const UTString& file1,
                                                  int line1, const UTString& file2, int line2) {
  Duplicate("Error: several declarations of the class ", name, file1, line1, file2, line2);
}

void OV3CMessenger::ReportErrorDomainDeclaredTwice(const UTString& name, const UTString& file1,
                                                   int line1, const UTString& file2, int line2) {
  Duplicate("Error: several declarations of the domain ", name, file1, line1, file2, line2);
}

void OV3CMessenger::ReportErrorFunctionDeclaredTwice(const UTString& name, const UTString& file1,
                                                     int line1, const UTString& file2,
                                                     int line2) {
  Duplicate("Error: several declarations of the function ", name, file1, line1, file2, line2);
}

// Located errors.

void OV3CMessenger::ReportErrorAttributeDistributionCreation(const UTString& attribute,
                                                             const UTString& file, int line) {
  Located(file, line, "unable to create an expression for attribute ", attribute, ".\n");
}

void OV3CMessenger::ReportUndefinedType(const UTString& element, const UTString& type,
                                        const UTString& file, int line) {
  Located(file, line, "element ", element, " has an undefined type ");
  Quoted(type);
  Text(".\n");
}

void OV3CMessenger::ReportErrorExpressionNamesTheName(const UTString& element,
                                                      const UTString& file, int line) {
  Located(file, line, "expression of the element ", element, " is its name.\n");
}

// The element comes first in the arguments but second in the message. Both are UTString, so the
// compiler won't notice if a caller swaps them.
void OV3CMessenger::ReportErrorAttributeExpressionNamesTheName(const UTString& element,
                                                               const UTString& attribute,
                                                               const UTString& file, int line) {
  Located(file, line, "expression of the attribute ", attribute, " of the element ");
  Quoted(element);
  Text(" is its name.\n");
}

void OV3CMessenger::ReportErrorUnknownType(const UTString& type, const UTString& file,
                                           int line) {
  Located(file, line, "unknown type ", type, ".\n");
}

void OV3CMessenger::ReportErrorUndeclaredElement(const UTString& name, const UTString& file,
                                                 int line) {
  Located(file, line, "undeclared element ", name, ".\n");
}

void OV3CMessenger::ReportErrorUndeclaredElementToClone(const UTString& name,
                                                        const UTString& file, int line) {
  Located(file, line, "cannot clone element ", name, ".\n");
}

void OV3CMessenger::ReportErrorUndeclaredAttributeToClone(const UTString& name,
                                                          const UTString& file, int line) {
  Located(file, line, "undeclared attribute to clone ", name, ".\n");
}

void OV3CMessenger::ReportUndeclaredElement(const UTString& kind, const UTString& name,
                                            const UTString& file, int line) {
  // Doesn't use Located, because the unquoted kind stands between the fixed text and the name:
  // kind "observer" and name "O" give undeclared observer "O".
  ReportErrorFileLineDeclaration(file, line);
  Text("undeclared ");
  Text(kind);
  Text(" ");
  Quoted(name);
  Text(".\n");
}

void OV3CMessenger::ReportErrorUndeclaredEmbeds(const UTString& name, const UTString& file,
                                                int line) {
  Located(file, line, "undeclared embeds ", name, ".\n");
}

void OV3CMessenger::ReportErrorWrongUseVirtualEmbeds(const UTString& name, const UTString& file,
                                                     int line) {
  Located(file, line, "wrong use of a virtual embeds ", name, ".\n");
}

void OV3CMessenger::ReportErrorRecursiveClassExtends(const UTString& className,
                                                     const UTString& file, int line) {
  Located(file, line, "Recursive extends of the class ", className, ".\n");
}

void OV3CMessenger::ReportErrorRecursiveClassUse(const UTString& name, const UTString& className,
                                                 const UTString& file, int line) {
  // The message names the class first and the instance second, the reverse of the argument order.
  Located(file, line, "Recursive use of the class ", className, " instantiated as ");
  Quoted(name);
  Text(".\n");
}

void OV3CMessenger::ReportErrorNotInitOrResetVariable(const UTString& variable,
                                                      const UTString& file, int line) {
  Located(file, line, "variable ", variable, " has no attribute \"init\" or \"reset\".\n");
}

void OV3CMessenger::ReportErrorIsInitAndResetVariable(const UTString& variable,
                                                      const UTString& file, int line) {
  Located(file, line, "variable ", variable, " has both attributes \"init\" and \"reset\".\n");
}

void OV3CMessenger::ReportErrorIsSeveralInitVariable(const UTString& variable,
                                                     const UTString& file, int line) {
  Located(file, line, "variable ", variable, " has several times the attribute \"init\".\n");
}

void OV3CMessenger::ReportErrorIsSeveralResetVariable(const UTString& variable,
                                                      const UTString& file, int line) {
  Located(file, line, "variable ", variable, " has several times the attribute \"reset\".\n");
}

void OV3CMessenger::ReportErrorUndefinedExtendedClass(const UTString& className,
                                                      const UTString& container,
                                                      const UTString& file, int line) {
  Located(file, line, "Undefined class ", className, " included in ");
  Quoted(container);
  Text(".\n");
}

void OV3CMessenger::ReportErrorFunctionCallRecursive(const UTString& name, const UTString& file,
                                                     int line) {
  Located(file, line, "FunctionCall ", name, " cannot call another FunctionCall.\n");
}

void OV3CMessenger::ReportErrorFunctionCallUndefined(const UTString& name, const UTString& file,
                                                     int line) {
  Located(file, line, "Undefined FunctionCall ", name, ".\n");
}

void OV3CMessenger::ReportErrorFunctionCallArgumentNumber(const UTString& name,
                                                          const UTString& file, int line) {
  Located(file, line, "Arguments number of the FunctionCall ", name, ".\n");
}

void OV3CMessenger::ReportErrorOperatorCallArgumentNumber(const UTString& name,
                                                          const UTString& file, int line) {
  Located(file, line, "Arguments number of the OperatorCall ", name, ".\n");
}

void OV3CMessenger::ReportErrorAttributeLitteralValue(const UTString& file, int line) {
  ReportErrorFileLineDeclaration(file, line);
  Text("Wrong use of attribute for 'orientation' or 'policy'.\n");
}

void OV3CMessenger::ReportErrorAttributeUsedForVirtual(const UTString& file, int line) {
  ReportErrorFileLineDeclaration(file, line);
  Text("Wrong use of attribute for 'virtual embeds'.\n");
}

void OV3CMessenger::ReportErrorUnknownDelay(const UTString& name, const UTString& file,
                                            int line) {
  Located(file, line, "Unknown delay named ", name, ".\n");
}

void OV3CMessenger::ReportErrorEventWithUndefinedFunctionDelay(const UTString& event,
                                                               const UTString& function,
                                                               const UTString& file, int line) {
  Located(file, line, "The event ", event, " has an undefined delay function ");
  Quoted(function);
  Text(".\n");
}

void OV3CMessenger::ReportErrorEventWithWrongArgumentNumberFunctionDelay(
    const UTString& event, const UTString& function, const UTString& file, int line) {
  // The tail ends with a space instead of a period because the quoted function name completes the
  // sentence.
  Located(file, line, "The event ", event,
          " has a wrong number of arguments for its delay function ");
  Quoted(function);
  Text(".\n");
}

void OV3CMessenger::ReportParameterForbiddenReference(const UTString& name, const UTString& file,
                                                      int line) {
  Located(file, line, "parameter set to a forbidden value ", name, ".\n");
}

void OV3CMessenger::ReportErrorUndefinedVariableConsistency(const UTString& name,
                                                            const UTString& file, int line) {
  Located(file, line, "Undefined variable ", name, ".\n");
}

void OV3CMessenger::ReportErrorVariableActionConsistency(const UTString& name,
                                                         const UTString& file, int line) {
  // Together with the next report this states the rule being checked: flow variables aren't
  // updated in actions, and state variables aren't updated in assertions.
  Located(file, line, "Flow variable ", name, " updated in an action.\n");
}

void OV3CMessenger::ReportErrorVariableAssertionConsistency(const UTString& name,
                                                            const UTString& file, int line) {
  Located(file, line, "State variable ", name, " updated in an assertion.\n");
}

void OV3CMessenger::ReportGenericError(const char* text, const UTString& file, int line) {
  ReportErrorFileLineDeclaration(file, line);
  // A null text leaves just the head, with no line feed after its tab.
  if (text) Text(text);
}

void OV3CMessenger::ReportErrorTypeVirtualVariable(const UTString& file, int line) {
  ReportErrorFileLineDeclaration(file, line);
  Text("wrong type for virtual variable declaration. Only an identifier can be used.\n");
}

// Errors with the bare head.

void OV3CMessenger::PrintError(const char* text, const char* datum) {
  // The empty reason makes the longer overload leave out the ": reason" part.
  PrintError(text, datum, UTString());
}

// The optional parts bring their own separators, so leaving one out leaves no stray space or
// colon. Text "cannot open", datum "a" and reason "denied" give cannot open "a": denied. under the
// head; without datum and reason the result is cannot open.
void OV3CMessenger::PrintError(const char* text, const char* datum, const UTString& reason) {
  Text("Error:\n\t");
  if (text) Text(text);
  if (datum) {
    Text(" ");
    // A datum that is empty but not null still prints, as a pair of quotes; only null leaves it
    // out.
    Quoted(UTString(datum));
  }
  if (!reason.IsEmpty()) {
    Text(": ");
    Text(reason);
  }
  Text(".\n");
  Flush();
}

// Writes to whatever output is current, so SetLogStream settles that before calling. The colon is
// written even when the reason is empty.
void OV3CMessenger::PrintErrorLogFileCreation(const UTString& path, const UTString& reason) {
  Text("Error:\n\tUnable to create log file ");
  Quoted(path);
  Text(": ");
  Text(reason);
  Text(".\n");
}

// CloseLogStream calls this once the log is gone and m_Writer is back on standard output, since a
// log whose writing failed can't carry the news.
void OV3CMessenger::ReportErrorFileWrite(const UTString& path, const UTString& reason) {
  Text("Error:\n\tunable to write the file ");
  Quoted(path);
  Text(": ");
  Text(reason);
  Text(".\n");
  Flush();
}

void OV3CMessenger::ReportNoRootNode() { Text("Error:\n\tEmpty model.\n"); }

void OV3CMessenger::PrintErrorMemoryAllocation() {
  Text("Error:\n\tUnable to allocate memory!!! The program will stop.\n");
}

void OV3CMessenger::ReportErrorFileToWrite(const UTString& path) {
  Text("Error:\n\tunable to create the file ");
  Quoted(path);
  Text(".\n");
}

// Located warnings.

void OV3CMessenger::ReportWarningDomainSymbolDeclaredTwice(const UTString& symbol,
                                                           const UTString& domain,
                                                           const UTString& file, int line) {
  // Warnings write their pieces one by one because Located always starts with the error head.
  ReportWarningFileLineDeclaration(file, line);
  Text("Symbol ");
  Quoted(symbol);
  Text(" declared twice in the domain ");
  Quoted(domain);
  Text(". Only one is considered for the next phases.\n");
}

void OV3CMessenger::ReportWarningOperatorCallUndefined(const UTString& name,
                                                       const UTString& file, int line) {
  ReportWarningFileLineDeclaration(file, line);
  Text("undefined OperatorCall ");
  Quoted(name);
  Text(".\n");
}

void OV3CMessenger::ReportErrorOperatorCallUndefined(const UTString& name, const UTString& file,
                                                     int line) {
  // Differs from the warning above in the head alone, so the caller chooses the severity by
  // choosing the method.
  Located(file, line, "undefined OperatorCall ", name, ".\n");
}

void OV3CMessenger::ReportWarningEventWithoutDelay(const UTString& event, const UTString& file,
                                                   int line) {
  ReportWarningFileLineDeclaration(file, line);
  Text("The event ");
  Quoted(event);
  // This and the other "Set by default" texts only announce a default; nothing is changed in the
  // model here, so the caller has to apply it and the wording must be kept in step with what it
  // does.
  Text(" has no delay. Set by default to the stochastic constant delay with probability 1.\n");
}

void OV3CMessenger::ReportWarningEventWithConstantExpressionDelay(const UTString& event,
                                                                  const UTString& file,
                                                                  int line) {
  ReportWarningFileLineDeclaration(file, line);
  Text("The event ");
  Quoted(event);
  Text(" has a constant expression value for its delay. Set by default to a deterministic "
       "Dirac delay.\n");
}

void OV3CMessenger::ReportWarningMainClassWithBlock(const UTString& name, const UTString& file,
                                                    int line) {
  ReportWarningFileLineDeclaration(file, line);
  Text("The declared main element ");
  Quoted(name);
  Text(" is for a class but there exists at least one block in the model.\n");
}

void OV3CMessenger::ReportWarningValueSetToConstant(const UTString& name, const UTString& file,
                                                    int line) {
  ReportWarningFileLineDeclaration(file, line);
  Text("Undeclared element ");
  Quoted(name);
  Text(" set to a constant symbol value (it can be a false positive).\n");
}

void OV3CMessenger::ReportGenericWarning(const char* text, const UTString& file, int line) {
  ReportWarningFileLineDeclaration(file, line);
  // As with the generic error, the text must bring its own line feed, and null leaves the head
  // alone.
  if (text) Text(text);
}

void OV3CMessenger::ReportWarningEventWithNotRealConstantValueDelay(const UTString& event,
                                                                    const UTString& file,
                                                                    int line) {
  ReportWarningFileLineDeclaration(file, line);
  Text("The event ");
  Quoted(event);
  Text(" has a constant expression value with wrong type. Set by default to the Real type.\n");
}

void OV3CMessenger::ReportWarningModelWithoutMainElement() {
  Text("Warning:\n\tModel without block or class.\n");
}
