// GTSStepperErrorMessenger: fixed texts of the engine's trace and model-error messages.
#include "gtsengine/GTSStepperErrorMessenger.h"

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSTxtInstructionPrinter.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

// Writes the engine's trace and model-error texts to an optional writer, and each computed value
// to a second optional writer as a compact record. SetUp creates the one shared object, Get hands
// it out and TearDown removes it. Trace and error texts pass through the two Write helpers, which
// do nothing without a writer. The error flag is set by the three error reports and stays set for
// the life of the object.
GTSStepperErrorMessenger* GTSStepperErrorMessenger::m_ErrorMessenger = nullptr;

GTSStepperErrorMessenger::GTSStepperErrorMessenger(UTTextWriter* writer)
    : m_Writer(writer), m_ImpactWriter(nullptr), m_ErrorReported(false) {}

GTSStepperErrorMessenger::~GTSStepperErrorMessenger() {}

// A second call keeps the first writer and drops the new one, so changing it takes a TearDown
// first.
int GTSStepperErrorMessenger::SetUp(UTTextWriter* writer) {
  if (!m_ErrorMessenger) m_ErrorMessenger = new GTSStepperErrorMessenger(writer);
  return 0;
}

// Resetting the pointer lets a later SetUp create a new object, with its error flag down. The
// writers are not deleted with it.
void GTSStepperErrorMessenger::TearDown() {
  delete m_ErrorMessenger;
  m_ErrorMessenger = nullptr;
}

void GTSStepperErrorMessenger::Write(char const* text) {
  if (m_Writer) m_Writer->Write(UTString(text));
}

void GTSStepperErrorMessenger::Write(UTString const& text) {
  if (m_Writer) m_Writer->Write(text);
}

void GTSStepperErrorMessenger::StartTracePrint() { Write("\nTrace:\n"); }

void GTSStepperErrorMessenger::StartActionTracePrint() { Write("\nExecute Action:\n"); }

void GTSStepperErrorMessenger::StartAssertionTracePrint() { Write("\nExecute Assertion:\n"); }

void GTSStepperErrorMessenger::EndTracePrint() { Write("\n"); }

void GTSStepperErrorMessenger::PrintCalculationTrace(GTSInstruction& assignment,
                                                     UTString const& name,
                                                     UTString const& value) {
  // The printer takes the writer by reference, so the null test cannot be left to Write here.
  if (m_Writer) {
    Write("  ");
    Write(name);
    Write(" <- ");
    Write(value);
    Write(" ");
    Write("  from [");
    GTSTxtInstructionPrinter printer(0, false);
    printer.PrintInstruction(assignment, *m_Writer);
    Write("] \n");
  }
  // Outside the test on purpose of order: the impact record is written even when there is no trace
  // writer.
  PrintVariableAndValueForImpactAnalysis(name, value);
}

void GTSStepperErrorMessenger::PrintResetTrace(UTString const& name, UTString const& value) {
  Write("  ");
  Write(name);
  Write(" <- ");
  Write(value);
  Write(" ");
  Write("  reset an unevaluated variable.\n");
  PrintVariableAndValueForImpactAnalysis(name, value);
}

// Gives "x <- 3;" for name x and value 3, with no line break between records.
void GTSStepperErrorMessenger::PrintVariableAndValueForImpactAnalysis(UTString const& name,
                                                                      UTString const& value) {
  if (!m_ImpactWriter) return;
  m_ImpactWriter->Write(name);
  m_ImpactWriter->Write(UTString(" <- "));
  m_ImpactWriter->Write(value);
  m_ImpactWriter->Write(UTString(";"));
}

void GTSStepperErrorMessenger::ReportErrorInVariableEvaluation(UTString const& name,
                                                               UTString const& current,
                                                               UTString const& value) {
  // Set before any writing, so the error is noted even without a writer.
  m_ErrorReported = true;
  Write("  Error in model: evaluated variable ");
  Write(name);
  Write(" = ");
  Write(current);
  Write(" receives a different value ");
  Write(value);
  Write(".\n");
}

void GTSStepperErrorMessenger::ReportCheckInstructions() { Write("  Check reset values: \n"); }

void GTSStepperErrorMessenger::ReportCheckOk() { Write("    OK \n"); }

void GTSStepperErrorMessenger::ReportCompositionInComposition() {
  m_ErrorReported = true;
  Write("  Error in model: composition inside a composition detected.\n");
}

void GTSStepperErrorMessenger::ReportCompositionInFixPoint() {
  m_ErrorReported = true;
  Write("  Error in model: composition or fixpoint inside a fixpoint detected.\n");
}
