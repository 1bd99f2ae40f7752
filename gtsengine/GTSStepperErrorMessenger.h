// GTSStepperErrorMessenger: the process-wide writer of the engine's execution trace, its
// model-error messages and the impact records; absent, the engine runs silently.
#pragma once

class GTSInstruction;
class UTString;
class UTTextWriter;

class GTSStepperErrorMessenger {
public:
  // Creates the singleton on the writer (null allowed: only impact records are then written);
  // nothing when it exists already. Always 0.
  static int SetUp(UTTextWriter* writer);
  static GTSStepperErrorMessenger* Get() { return m_ErrorMessenger; }
  static void TearDown();

  void SetImpactWriter(UTTextWriter* writer) { m_ImpactWriter = writer; }
  // True once a model-error message has been written.
  bool HasReportedError() const { return m_ErrorReported; }

  void StartTracePrint();
  void StartActionTracePrint();
  void StartAssertionTracePrint();
  void EndTracePrint();
  void PrintCalculationTrace(GTSInstruction& assignment, UTString const& name,
                             UTString const& value);
  void PrintResetTrace(UTString const& name, UTString const& value);
  void PrintVariableAndValueForImpactAnalysis(UTString const& name, UTString const& value);
  void ReportErrorInVariableEvaluation(UTString const& name, UTString const& current,
                                       UTString const& value);
  void ReportCheckInstructions();
  void ReportCheckOk();
  void ReportCompositionInComposition();
  void ReportCompositionInFixPoint();

  static GTSStepperErrorMessenger* m_ErrorMessenger;

  virtual ~GTSStepperErrorMessenger();

private:
  explicit GTSStepperErrorMessenger(UTTextWriter* writer);
  void Write(char const* text);
  void Write(UTString const& text);

  UTTextWriter* m_Writer;
  UTTextWriter* m_ImpactWriter;
  bool m_ErrorReported;
};
