// GTSXMLReaderErrorMessenger: message texts of the GTS XML reader.
#include "gtscore/GTSXMLReaderErrorMessenger.h"

#include "gtscore/GTSWriterText.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

using namespace GTSWriterText;

// Builds each message piece by piece on the text writer and keeps a running count of errors, so
// that a caller can compare the count before and after a load. Report writes the common ending of
// most lines: an optional kind, a quoted name, a period and a newline. ReportOperator puts a
// quoted operator in front of that ending, and ReportParameterNumber writes its line whole. Every
// error adds one to the count, either in the public method or in one of the last two helpers, and
// nothing here sets the count back to 0.
GTSXMLReaderErrorMessenger::GTSXMLReaderErrorMessenger(UTTextWriter& writer)
    : m_Writer(&writer), m_ErrorNumber(0) {}

GTSXMLReaderErrorMessenger::~GTSXMLReaderErrorMessenger() {}

// Ends a line with the kind, when there is one, and the quoted text. The head "Error: reference of
// undefined " with kind variable and name x gives: Error: reference of undefined variable "x". It
// does not touch the error count, because warnings pass through here too, so a caller that reports
// an error has to count it.
void GTSXMLReaderErrorMessenger::Report(char const* head, UTString const* kind,
                                        UTString const& quoted) {
  Put(*m_Writer, head);
  // A null kind leaves out its separating space as well, so the head must bring its own trailing
  // space before the quote.
  if (kind) {
    m_Writer->Write(*kind);
    m_Writer->Write(' ');
  }
  m_Writer->Write('"');
  m_Writer->Write(quoted);
  Put(*m_Writer, "\".\n");
}

void GTSXMLReaderErrorMessenger::ReportErrorUnknownTag(UTString const& tag) {
  ++m_ErrorNumber;
  Report("Error: unknown tag ", nullptr, tag);
}

void GTSXMLReaderErrorMessenger::ReportErrorUndefinedElement(UTString const& name,
                                                             UTString const& kind) {
  ++m_ErrorNumber;
  Report("Error: reference of undefined ", &kind, name);
}

void GTSXMLReaderErrorMessenger::ReportWarningUndefinedElement(UTString const& name,
                                                               UTString const& kind) {
  // The count is not raised here: a warning is printed but cannot make a load fail through
  // GetErrorNumber.
  Report("Warning: reference of undefined ", &kind, name);
}

void GTSXMLReaderErrorMessenger::ReportErrorForbiddenDoubleInstructionReference(
    UTString const& name) {
  ++m_ErrorNumber;
  Report("Error: forbidden to reference an instruction in the instructions list ", nullptr, name);
}

void GTSXMLReaderErrorMessenger::ReportErrorAssertionAndProcedures() {
  ++m_ErrorNumber;
  // The message names no element and takes two lines, so it is written directly instead of through
  // Report.
  Put(*m_Writer,
      "Error: not well formed GTS model.\n"
      "\tIt contains both a global assertion and a set of procedures.\n");
}

void GTSXMLReaderErrorMessenger::ReportErrorNotWellFormedGTSModel(UTString const& name) {
  ++m_ErrorNumber;
  Report("Error: not well formed GTS model ", nullptr, name);
}

void GTSXMLReaderErrorMessenger::ReportErrorNonFiniteReal(UTString const& value,
                                                          UTString const& kind,
                                                          UTString const& name) {
  ++m_ErrorNumber;
  Put(*m_Writer, "Error: non-finite real \"");
  m_Writer->Write(value);
  Put(*m_Writer, "\" in ");
  // The line already stands at the word "in", so Report gets an empty head and adds only the
  // owner. The value 1e999 in parameter p gives: Error: non-finite real "1e999" in parameter "p".
  Report("", &kind, name);
}

void GTSXMLReaderErrorMessenger::ReportErrorMissingArgument(UTString const& operatorName,
                                                            UTString const& kind,
                                                            UTString const& name) {
  // The head ends with the opening quote of the operator name, and ReportOperator writes the
  // closing one. It also counts the error, so an increment here would count it twice.
  ReportOperator("Error: missing argument of the operator \"", operatorName, kind, name);
}

void GTSXMLReaderErrorMessenger::ReportErrorExtraArgument(UTString const& operatorName,
                                                          UTString const& kind,
                                                          UTString const& name) {
  ReportOperator("Error: too many arguments of the operator \"", operatorName, kind, name);
}

void GTSXMLReaderErrorMessenger::ReportErrorUnknownOperator(UTString const& operatorName,
                                                            UTString const& kind,
                                                            UTString const& name) {
  ReportOperator("Error: unknown operator \"", operatorName, kind, name);
}

void GTSXMLReaderErrorMessenger::ReportErrorUncomputedOperator(UTString const& operatorName,
                                                               UTString const& kind,
                                                               UTString const& name) {
  ReportOperator("Error: no program computes the operator \"", operatorName, kind, name);
}

void GTSXMLReaderErrorMessenger::ReportErrorMissingParameter(UTString const& distribution,
                                                             int parameterNumber,
                                                             UTString const& kind,
                                                             UTString const& name) {
  // The problem is passed without "Error: ", which the helper writes. The number is how many
  // parameters the distribution takes, not how many were found.
  ReportParameterNumber("missing parameter", distribution, parameterNumber, kind, name);
}

void GTSXMLReaderErrorMessenger::ReportErrorExtraParameter(UTString const& distribution,
                                                           int parameterNumber,
                                                           UTString const& kind,
                                                           UTString const& name) {
  ReportParameterNumber("too many parameters", distribution, parameterNumber, kind, name);
}

// Counts the error and writes the line in two halves, the operator here and the owner through
// Report. For the operator ite in observer O a head about a missing argument gives: Error: missing
// argument of the operator "ite" in observer "O".
void GTSXMLReaderErrorMessenger::ReportOperator(char const* head, UTString const& operatorName,
                                                UTString const& kind, UTString const& name) {
  ++m_ErrorNumber;
  Put(*m_Writer, head);
  m_Writer->Write(operatorName);
  Put(*m_Writer, "\" in ");
  Report("", &kind, name);
}

// Does not end through Report, because the text goes on after the owner's name and Report would
// already have closed the line with a period. The number 2 gives the ending: it takes 2.
void GTSXMLReaderErrorMessenger::ReportParameterNumber(char const* problem,
                                                       UTString const& distribution,
                                                       int parameterNumber, UTString const& kind,
                                                       UTString const& name) {
  ++m_ErrorNumber;
  Put(*m_Writer, "Error: ");
  Put(*m_Writer, problem);
  Put(*m_Writer, " of the distribution \"");
  m_Writer->Write(distribution);
  Put(*m_Writer, "\" in ");
  m_Writer->Write(kind);
  Put(*m_Writer, " \"");
  m_Writer->Write(name);
  Put(*m_Writer, "\": it takes ");
  m_Writer->Write(UTString::ToString(parameterNumber));
  Put(*m_Writer, ".\n");
}

void GTSXMLReaderErrorMessenger::ReportErrorNotGTSModel(UTString const& fileName,
                                                        char const* reason) {
  ++m_ErrorNumber;
  // Without a file name the words "the file" stand in its place, so that the message does not show
  // an empty pair of quotes.
  if (fileName.IsEmpty()) {
    Put(*m_Writer, "Error: the file");
  } else {
    Put(*m_Writer, "Error: \"");
    m_Writer->Write(fileName);
    Put(*m_Writer, "\"");
  }
  Put(*m_Writer, " is not a GTS XML model (");
  // The reason is put between the parentheses as it is, so it should be a short phrase without a
  // final period.
  Put(*m_Writer, reason);
  Put(*m_Writer, "); ov3c compiles .ov (Orvane) sources into GTS XML.\n");
}

// The pointer must be null or come from a messenger made with new, because the cast is not
// checked. The writer is left alone.
void GTSXMLReaderErrorMessenger::Free(void* messenger) {
  delete static_cast<GTSXMLReaderErrorMessenger*>(messenger);
}
