// GTSXMLReaderErrorMessenger: message texts of the GTS XML reader.
#include "gtscore/GTSXMLReaderErrorMessenger.h"

#include "gtscore/GTSWriterText.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

using namespace GTSWriterText;

GTSXMLReaderErrorMessenger::GTSXMLReaderErrorMessenger(UTTextWriter& writer)
    : m_Writer(&writer), m_ErrorNumber(0) {}

GTSXMLReaderErrorMessenger::~GTSXMLReaderErrorMessenger() {}

void GTSXMLReaderErrorMessenger::Report(char const* head, UTString const* kind,
                                        UTString const& quoted) {
  Put(*m_Writer, head);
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
  Report("Warning: reference of undefined ", &kind, name);
}

void GTSXMLReaderErrorMessenger::ReportErrorForbiddenDoubleInstructionReference(
    UTString const& name) {
  ++m_ErrorNumber;
  Report("Error: forbidden to reference an instruction in the instructions list ", nullptr, name);
}

void GTSXMLReaderErrorMessenger::ReportErrorAssertionAndProcedures() {
  ++m_ErrorNumber;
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
  Report("", &kind, name);
}

void GTSXMLReaderErrorMessenger::ReportErrorMissingArgument(UTString const& operatorName,
                                                            UTString const& kind,
                                                            UTString const& name) {
  ++m_ErrorNumber;
  Put(*m_Writer, "Error: missing argument of the operator \"");
  m_Writer->Write(operatorName);
  Put(*m_Writer, "\" in ");
  Report("", &kind, name);
}

void GTSXMLReaderErrorMessenger::Free(void* messenger) {
  delete static_cast<GTSXMLReaderErrorMessenger*>(messenger);
}
