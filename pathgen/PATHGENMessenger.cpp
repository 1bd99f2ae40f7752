// PATHGENMessenger: the fixed texts of pathgen's reports.
#include "pathgen/PATHGENMessenger.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "utility/UTString.h"

// Writes the reports of a run as plain text to one destination, which may change once during the
// run. SetUp starts on standard output or a file at once, while SetUpHeld gathers reports in
// memory until OpenHeldLog or ReleaseHeld ends the hold. Both go through EndHold, which swaps the
// single instance for a new one and passes the gathered text on if that one has a file. A pointer
// obtained from Get is therefore invalid after a hold ends, as after TearDown. Whole reports go
// through Say, which flushes them.
PATHGENMessenger* PATHGENMessenger::m_Messenger = nullptr;

int PATHGENMessenger::SetUp() {
  if (!m_Messenger) m_Messenger = new PATHGENMessenger(stdout);
  return 0;
}

int PATHGENMessenger::SetUp(UTString const& logFileName) {
  if (m_Messenger) return 0;
  m_Messenger = new PATHGENMessenger(logFileName);
  // The instance stays in place even when the file did not open, so Get is not null and callers
  // can go on reporting.
  return m_Messenger->m_Stream.GetFile() ? 0 : 1;
}

int PATHGENMessenger::SetUpHeld() {
  if (m_Messenger) return 0;
  // Standard output is only a starting point: open_memstream needs the addresses of fields in an
  // existing object, so the stream is redirected afterwards. m_Messenger is set last, and a
  // failure leaves it null.
  PATHGENMessenger* messenger = new PATHGENMessenger(stdout);
  // The memory stream keeps the text's address and size in the messenger's own fields.
  messenger->m_HeldFile = open_memstream(&messenger->m_HeldText, &messenger->m_HeldSize);
  if (!messenger->m_HeldFile) {
    delete messenger;
    return 2;
  }
  messenger->m_Stream.SetFile(false, messenger->m_HeldFile);
  m_Messenger = messenger;
  return 0;
}

int PATHGENMessenger::OpenHeldLog(UTString const& logFileName) {
  if (!m_Messenger || !m_Messenger->IsHeld()) return 0;
  // The test above must come first, because merely constructing this messenger opens the log.
  return EndHold(new PATHGENMessenger(logFileName));
}

void PATHGENMessenger::ReleaseHeld() {
  if (m_Messenger && m_Messenger->IsHeld()) EndHold(new PATHGENMessenger(stdout));
}

// Takes ownership of next, and expects the current instance to be held.
int PATHGENMessenger::EndHold(PATHGENMessenger* next) {
  PATHGENMessenger* held = m_Messenger;
  // Both flushes are needed, in this order: the first hands the stream's text to the memory file,
  // the second makes open_memstream bring m_HeldText and m_HeldSize up to date.
  held->m_Stream.Flush();
  std::fflush(held->m_HeldFile);
  bool hasFile = next->m_Stream.GetFile() != nullptr;
  // The held text holds no NUL: it is made of the reports' texts.
  if (hasFile && held->m_HeldText && held->m_HeldSize > 0) next->Say(held->m_HeldText);
  // The text has been passed on by now, so the old instance, which owns the buffer, can go. The
  // swap happens even when next has no file.
  m_Messenger = next;
  delete held;
  return hasFile ? 0 : 1;
}

int PATHGENMessenger::TearDown(UTString* reason) {
  if (!m_Messenger) return 0;
  // A messenger without a file counts as written. When the log could not be opened, OpenLog has
  // already said so, and Execute does not report it a second time.
  bool written = m_Messenger->m_Stream.GetFile() == nullptr || m_Messenger->m_Stream.Commit();
  // The reason has to be copied before the stream that holds it is destroyed.
  if (!written && reason) *reason = m_Messenger->m_Stream.GetErrorText();
  delete m_Messenger;
  m_Messenger = nullptr;
  return written ? 0 : 1;
}

PATHGENMessenger::PATHGENMessenger(FILE* output) : m_Stream(false, output), m_Writer(m_Stream) {}

// "wb": every line feed is written as one byte, whatever the platform.
PATHGENMessenger::PATHGENMessenger(UTString const& logFileName)
    : m_Stream(UTFileStream::kProgressive, logFileName), m_Writer(m_Stream) {}

PATHGENMessenger::~PATHGENMessenger() {
  // The flush must precede fclose, as the stream writes into that file. The buffer of
  // open_memstream is the caller's to free, and only after fclose, which may still update it.
  m_Stream.Flush();
  if (m_HeldFile) {
    std::fclose(m_HeldFile);
    std::free(m_HeldText);
  }
}

// Null pieces are skipped. The pieces are C strings, so a datum is shown only up to its first NUL
// byte.
void PATHGENMessenger::Say(char const* a, char const* b, char const* c, char const* d,
                           char const* e, char const* f) {
  for (char const* piece : {a, b, c, d, e, f}) {
    if (piece) m_Writer.Write(UTString(piece));
  }
  m_Stream.Flush();
}

// The quotes around the datum belong to the surrounding texts: for the file "m.gts",
// ReportErrorInputFileNotFound gives: Error: input file not found "m.gts".
void PATHGENMessenger::Error(char const* a, UTString const& datum, char const* b) {
  Say("Error: ", a, datum.ToCString(), b);
}

void PATHGENMessenger::ReportLoadConfigurationFile() { Say("Load configuration file: OK.\n"); }

void PATHGENMessenger::ReportFailedToLoadConfigurationFile() {
  Say("Load configuration file: FAILED.\n");
}

void PATHGENMessenger::ReportLoadGTSModel() { Say("GTS loaded: OK.\n"); }

void PATHGENMessenger::ReportFailedToLoadGTSModel() { Say("GTS loaded: FAILED.\n"); }

void PATHGENMessenger::ReportGeneratedSequencesNumber(int number) {
  // The temporary string lives until Say returns, so the pointer into it stays valid. For 12 the
  // line is "Number of generated sequences: 12".
  Say("Number of generated sequences: ", UTString::ToString(number).ToCString(), "\n");
}

void PATHGENMessenger::ReportSequencesGenerated() { Say("Sequences generated: OK.\n"); }

void PATHGENMessenger::ReportFailedSequencesGenerated() {
  Say("Sequences generated: FAILED.\n");
}

// The caller supplies the rest of the line; the next Say flushes it together with this prefix.
void PATHGENMessenger::ReportError() { m_Writer.Write(UTString("Error: ")); }

void PATHGENMessenger::ReportWarning() { m_Writer.Write(UTString("Warning: ")); }

void PATHGENMessenger::ReportErrorNoTargetProperty() {
  Say("Error: ", "target property not defined.\n");
}

void PATHGENMessenger::ReportErrorFunctionNotYetAvailable(UTString const& function) {
  Say("Error: ", function.ToCString(), " is not yet available.\n");
}

void PATHGENMessenger::ReportErrorToPrintResults(UTString const& text) {
  Say("Error: ", text.ToCString(), " to print results.\n");
}

void PATHGENMessenger::ReportErrorNotFoundPropertyObserver(UTString const& observer) {
  Error("not found observer \"", observer, "\".\n");
}

void PATHGENMessenger::ReportErrorTargetPropertyNotGoodType(UTString const& observer) {
  Error("target property according to the observer\"", observer,
        "\" is not of a good type (eventually is only allowed).\n");
}

void PATHGENMessenger::ReportErrorTargetConstraintNotGoodType(UTString const& observer) {
  Error("constraint property according to the observer\"", observer,
        "\" is not of a good type (eventually is not allowed).\n");
}

// This fills all six pieces Say accepts. A longer report must be joined into one string first, as
// ReportErrorStepLimit does.
void PATHGENMessenger::ReportErrorOpenResultsFile(UTString const& file, UTString const& reason) {
  Say("Error: ", "unable to print into results file \"", file.ToCString(), "\": ",
      reason.ToCString(), ".\n");
}

void PATHGENMessenger::ReportErrorStepLimit(UTString const& calculation, long long limit) {
  // Joined beforehand because the name is optional. For "c1" and 500 it begins: Error: the search
  // of the calculation "c1" reached its limit of 500 steps.
  UTString text("the search");
  if (!calculation.IsEmpty()) {
    text.Append(" of the calculation \"");
    text.Append(calculation);
    text.Append("\"");
  }
  text.Append(" reached its limit of ");
  text.Append(UTString::ToString_Int64(limit));
  text.Append(" steps (transitions fired and transitions of the sequences found) without "
              "ending; raise it with --search-limit <n>");
  Say("Error: ", text.ToCString(), ".\n");
}

void PATHGENMessenger::ReportErrorWriteFile(UTString const& file, UTString const& reason) {
  Say("Error: ", "unable to write into file \"", file.ToCString(), "\": ", reason.ToCString(),
      ".\n");
}

void PATHGENMessenger::ReportErrorReadFile(UTString const& file, UTString const& reason) {
  Say("Error: ", "unable to read the file \"", file.ToCString(), "\": ", reason.ToCString(),
      ".\n");
}

void PATHGENMessenger::ReportErrorResultsFileIsInput(UTString const& file) {
  Error("results file is an input file \"", file, "\".\n");
}

void PATHGENMessenger::ReportErrorLogFileIsOtherOutput(UTString const& file) {
  Error("the log file is another output file \"", file, "\".\n");
}

void PATHGENMessenger::ReportErrorResultsFileNameHoldsNul(UTString const& file) {
  UTString shown;
  // Goes by the stored length, not by the C string, which would end at the first NUL. Each NUL
  // becomes two visible characters, a backslash and a zero, so the whole name can pass through
  // Error.
  for (int i = 0; i < file.GetLength(); ++i) {
    if (file.GetChar(i) == '\0') {
      shown.Append("\\0");
    } else {
      shown.Append(file.GetChar(i));
    }
  }
  Error("results file name holds a NUL byte \"", shown, "\".\n");
}

void PATHGENMessenger::ReportErrorResultsFileIsOtherOutput(UTString const& file) {
  Error("results file is another output file \"", file, "\".\n");
}

void PATHGENMessenger::ReportErrorInputFileNotFound(UTString const& file) {
  Error("input file not found \"", file, "\".\n");
}

void PATHGENMessenger::ReportErrorLoadConfigurationFile(UTString const& file) {
  Error("unable to load the configuration file \"", file, "\".\n");
}

// Names no part of the file; the four reports after it use the same wording and add the part
// concerned.
void PATHGENMessenger::ReportErrorConfigurationFileNotWellFormed(UTString const& file) {
  Error("not well formed configuration file \"", file, "\".\n");
}

void PATHGENMessenger::ReportErrorConfigurationFileNotWellFormedForPrefix(UTString const& file) {
  Error("not well formed configuration file \"", file, "\" for the prefix part.\n");
}

void PATHGENMessenger::ReportErrorConfigurationFileNotWellFormedForProperty(
    UTString const& file) {
  Error("not well formed configuration file \"", file, "\" for the property part.\n");
}

void PATHGENMessenger::ReportErrorConfigurationFileNotWellFormedForSequences(
    UTString const& file) {
  Error("not well formed configuration file \"", file, "\" for the sequences part.\n");
}

void PATHGENMessenger::ReportErrorConfigurationFileNotWellFormedForResults(
    UTString const& file) {
  Error("not well formed configuration file \"", file, "\" for the results part.\n");
}

void PATHGENMessenger::ReportErrorConfigurationFileUnknownTag(UTString const& file,
                                                              UTString const& tag) {
  // The run goes on without the element: a warning, not an error.
  Say("Warning: ", "in configuration file \"", file.ToCString(), "\", unknown tag \"",
      tag.ToCString(), "\".\n");
}

// Error takes a single datum, so reports with both a file and a type call Say and write the prefix
// themselves.
void PATHGENMessenger::ReportErrorConfigurationFileUnknownPrefixType(UTString const& file,
                                                                     UTString const& type) {
  Say("Error: ", "in configuration file \"", file.ToCString(), "\", unknown type \"",
      type.ToCString(), "\" for the prefix tag.\n");
}

void PATHGENMessenger::ReportErrorConfigurationFileUnknownPropertyType(UTString const& file,
                                                                       UTString const& type) {
  Say("Error: ", "in configuration file \"", file.ToCString(), "\", unknown type \"",
      type.ToCString(), "\" for the property tag.\n");
}
