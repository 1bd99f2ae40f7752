// MONTECMessenger: the single channel of montec's error reports after the command line; every
// report goes whole to the writer the driver hands over (standard output).
#pragma once

class UTString;
class UTTextWriter;

class MONTECMessenger {
public:
  // Creates the messenger on the writer (not owned) when there is none; always 0.
  static int SetUp(UTTextWriter& writer);
  // The messenger, or null: reporters then write nothing.
  static MONTECMessenger* Get() { return m_Messenger; }
  static void TearDown();

  UTTextWriter& GetWriter() { return *m_Writer; }

  // "Error: " alone; the caller writes the rest.
  void ReportError();
  // "Error: files cannot be created into the folder \"folder\": reason.\n".
  void ReportErrorToCreateFile(UTString const& folder, UTString const& reason);
  // Error: cannot write the file "file": reason.
  void ReportErrorToWriteFile(UTString const& file, UTString const& reason);
  void ReportErrorConfigurationFileUnknownTag(UTString const& tag);
  void ReportErrorNotfoundObserverFromConfiguration(UTString const& name);
  void ReportErrorNotfoundObserverInConfiguration();

  // "Error: ", the text, a blank, the datum between double quotes, ".\n".
  void ReportErrorWithDatum(char const* text, UTString const& datum);
  void ReportErrorCyclicParameter(UTString const& name);
  void ReportErrorVariableWithoutInitOrReset(UTString const& name);
  void ReportErrorUnknownOperator(UTString const& name);
  void ReportErrorMissingArgument(UTString const& operatorName);
  void ReportErrorFlowVariableInAction(UTString const& name);
  void ReportErrorStringConstant(UTString const& text);
  void ReportErrorNotFiniteReal(UTString const& text);
  void ReportErrorObserverReference(UTString const& name);
  // "Error: indicator "<indicator>" of the observer "<observer>": <problem>", then, when a
  // datum is given, a blank and the datum between double quotes; ".\n".
  void ReportErrorIndicator(UTString const& observer, UTString const& indicator,
                            char const* problem, UTString const* datum);

private:
  explicit MONTECMessenger(UTTextWriter& writer) : m_Writer(&writer) {}
  MONTECMessenger(MONTECMessenger const&) = delete;
  MONTECMessenger& operator=(MONTECMessenger const&) = delete;

  void Write(char const* text);
  void Write(UTString const& text);
  void Quoted(UTString const& text);

  static MONTECMessenger* m_Messenger;

  UTTextWriter* m_Writer;
};
