// GTSXMLReaderErrorMessenger: the GTS XML reader's messages, one line each (two for the
// assertion-and-procedures error), written to the program's text writer.
#pragma once

class UTString;
class UTTextWriter;

class GTSXMLReaderErrorMessenger {
public:
  // The writer is not owned and must outlive the messenger.
  explicit GTSXMLReaderErrorMessenger(UTTextWriter& writer);
  ~GTSXMLReaderErrorMessenger();

  // Error: unknown tag "tag".
  void ReportErrorUnknownTag(UTString const& tag);
  // Error: reference of undefined <kind> "name".
  void ReportErrorUndefinedElement(UTString const& name, UTString const& kind);
  // Warning: reference of undefined <kind> "name".
  void ReportWarningUndefinedElement(UTString const& name, UTString const& kind);
  // Error: forbidden to reference an instruction in the instructions list "name".
  void ReportErrorForbiddenDoubleInstructionReference(UTString const& name);
  // Error: not well formed GTS model. / It contains both a global assertion and procedures.
  void ReportErrorAssertionAndProcedures();
  // Error: not well formed GTS model "name".
  void ReportErrorNotWellFormedGTSModel(UTString const& name);
  // Error: non-finite real "value" in <kind> "name".
  void ReportErrorNonFiniteReal(UTString const& value, UTString const& kind,
                                UTString const& name);
  // Error: missing argument of the operator "operator" in <kind> "name".
  void ReportErrorMissingArgument(UTString const& operatorName, UTString const& kind,
                                  UTString const& name);

  // Error: too many arguments of the operator "operator" in <kind> "name".
  void ReportErrorExtraArgument(UTString const& operatorName, UTString const& kind,
                                UTString const& name);
  // Error: unknown operator "operator" in <kind> "name".
  void ReportErrorUnknownOperator(UTString const& operatorName, UTString const& kind,
                                  UTString const& name);
  // Error: no program computes the operator "operator" in <kind> "name".
  void ReportErrorUncomputedOperator(UTString const& operatorName, UTString const& kind,
                                     UTString const& name);
  // Error: too many parameters of the distribution "distribution" in <kind> "name": it takes n.
  void ReportErrorExtraParameter(UTString const& distribution, int parameterNumber,
                                 UTString const& kind, UTString const& name);
  // Error: missing parameter of the distribution "distribution" in <kind> "name": it takes n.
  void ReportErrorMissingParameter(UTString const& distribution, int parameterNumber,
                                   UTString const& kind, UTString const& name);
  // Error: "file" is not a GTS XML model (reason); ov3c compiles .ov (Orvane) sources into GTS
  // XML. An empty file name is written as "the file".
  void ReportErrorNotGTSModel(UTString const& fileName, char const* reason);

  // The errors reported so far (warnings not counted): the reader fails a load that added any.
  int GetErrorNumber() const { return m_ErrorNumber; }

  static void Free(void* messenger);

private:
  void Report(char const* head, UTString const* kind, UTString const& quoted);
  // <head>operator" in <kind> "name".
  void ReportOperator(char const* head, UTString const& operatorName, UTString const& kind,
                      UTString const& name);
  // Error: <problem> of the distribution "distribution" in <kind> "name": it takes n.
  void ReportParameterNumber(char const* problem, UTString const& distribution,
                             int parameterNumber, UTString const& kind, UTString const& name);

  UTTextWriter* m_Writer;
  int m_ErrorNumber;
};
