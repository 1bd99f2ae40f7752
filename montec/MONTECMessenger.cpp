// MONTECMessenger: the fixed texts of montec's reports.
#include "montec/MONTECMessenger.h"

#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

// Builds each error report from small writes to one borrowed text writer: a report opens with
// ReportError, adds its fixed words and quoted data, and closes with a period and a newline.
// Reports made only of a text and one datum go through ReportErrorWithDatum; the others spell out
// their pieces. The single instance holds the writer, so SetUp must come before the first report,
// and the writer must stay alive as long as reports are made.
MONTECMessenger* MONTECMessenger::m_Messenger = nullptr;

// While an instance exists, a further call keeps the first writer and ignores the new one;
// changing the writer takes a TearDown first.
int MONTECMessenger::SetUp(UTTextWriter& writer) {
  if (!m_Messenger) m_Messenger = new MONTECMessenger(writer);
  return 0;
}

// Resetting the pointer makes Get answer null again, lets a later SetUp create a new instance, and
// makes a second TearDown harmless, since deleting null does nothing.
void MONTECMessenger::TearDown() {
  delete m_Messenger;
  m_Messenger = nullptr;
}

void MONTECMessenger::Write(char const* text) { m_Writer->Write(UTString(text)); }

void MONTECMessenger::Write(UTString const& text) { m_Writer->Write(text); }

void MONTECMessenger::Quoted(UTString const& text) {
  Write("\"");
  Write(text);
  Write("\"");
}

void MONTECMessenger::ReportError() { Write("Error: "); }

void MONTECMessenger::ReportErrorToCreateFile(UTString const& folder, UTString const& reason) {
  ReportError();
  Write("files cannot be created into the folder ");
  Quoted(folder);
  Write(": ");
  Write(reason);
  Write(".\n");
}

void MONTECMessenger::ReportErrorToWriteFile(UTString const& file, UTString const& reason) {
  ReportError();
  Write("cannot write the file ");
  Quoted(file);
  Write(": ");
  Write(reason);
  Write(".\n");
}

void MONTECMessenger::ReportErrorConfigurationFileUnknownTag(UTString const& tag) {
  ReportError();
  Write("unknown tag ");
  Quoted(tag);
  Write(" in configuration file.\n");
}

void MONTECMessenger::ReportErrorNotfoundObserverFromConfiguration(UTString const& name) {
  ReportError();
  Write("observer ");
  Quoted(name);
  Write(" from configuration file cannot be found.\n");
}

void MONTECMessenger::ReportErrorNotfoundObserverInConfiguration() {
  ReportError();
  Write("not found observer declaration in configuration file.\n");
}

// The blank and the final period are added here, so the text must bring neither: "unknown
// operator" with the datum foo gives: Error: unknown operator "foo".
void MONTECMessenger::ReportErrorWithDatum(char const* text, UTString const& datum) {
  ReportError();
  Write(text);
  Write(" ");
  Quoted(datum);
  Write(".\n");
}

void MONTECMessenger::ReportErrorCyclicParameter(UTString const& name) {
  ReportErrorWithDatum("cyclic definition of the parameter", name);
}

// The words ov3c uses for the same fault in a source model.
void MONTECMessenger::ReportErrorVariableWithoutInitOrReset(UTString const& name) {
  ReportError();
  Write("variable ");
  Quoted(name);
  Write(" has no attribute \"init\" or \"reset\".\n");
}

void MONTECMessenger::ReportErrorUnknownOperator(UTString const& name) {
  ReportErrorWithDatum("unknown operator", name);
}

void MONTECMessenger::ReportErrorMissingArgument(UTString const& operatorName) {
  ReportErrorWithDatum("missing argument of the operator", operatorName);
}

void MONTECMessenger::ReportErrorFlowVariableInAction(UTString const& name) {
  ReportErrorWithDatum("an action assigns the flow variable", name);
}

void MONTECMessenger::ReportErrorStringConstant(UTString const& text) {
  ReportErrorWithDatum("string constants cannot be written into the code", text);
}

void MONTECMessenger::ReportErrorNotFiniteReal(UTString const& text) {
  ReportErrorWithDatum("real constant that is not finite", text);
}

void MONTECMessenger::ReportErrorObserverReference(UTString const& name) {
  ReportErrorWithDatum("observer references cannot be written into the code", name);
}

void MONTECMessenger::ReportErrorIndicator(UTString const& observer, UTString const& indicator,
                                           char const* problem, UTString const* datum) {
  ReportError();
  Write("indicator ");
  Quoted(indicator);
  Write(" of the observer ");
  Quoted(observer);
  Write(": ");
  Write(problem);
  // A null datum ends the report right after the problem, as in "missing value."; with the datum
  // abc, "wrong value" becomes: wrong value "abc".
  if (datum) {
    Write(" ");
    Quoted(*datum);
  }
  Write(".\n");
}
