// GTSInformationPrinter: counts of a generated GTS model written on the compiler's output.
#include "ov3c/compiler/GTSInformationPrinter.h"

#include "gtscore/GTSAbstractModel.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSVariable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

namespace {

// Writes a short report on a GTS model, one line per kind of element, straight to the given
// writer. Parameters, events, transitions and observers come from the model's own counters, while
// variables are sorted into two groups by walking their tree and assignments are found by going
// down through the assertion. That descent is shared by two methods that call each other and add
// to one total passed by reference, so the caller must start it at zero.
void Line(UTTextWriter& writer, const char* head, int number) {
  UTString text(head);
  text.Append(UTString::ToString(number));
  text.Append("\n");
  writer.Write(text);
}

}  // namespace

void GTSInformationPrinter::PrintGTSInformation(UTTextWriter& writer, GTSAbstractModel& model) {
  writer.Write(UTString("  GTS model information:\n"));
  PrintVariablesInformation(writer, model.GetVariables());
  Line(writer, "    Parameter(s): ", model.GetParameterNumber());
  Line(writer, "    Event(s): ", model.GetEventNumber());
  Line(writer, "    Transition(s): ", model.GetTransitionNumber());
  int assignments = 0;
  ComputeInstructionsNumber(model.GetAssertion(), assignments);
  Line(writer, "    Instruction(s) in assertion(s): ", assignments);
  Line(writer, "    Observer(s): ", model.GetObserverNumber());
}

void GTSInformationPrinter::PrintVariablesInformation(UTTextWriter& writer,
                                                      UTAVLTree* variables) {
  int inits = 0;
  int resets = 0;
  if (variables != nullptr) {
    UTAVLTreeCursor cursor(variables);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      GTSVariable* variable = static_cast<GTSVariable*>(cursor.GetItem());
      // An empty item is left out of both groups instead of being taken as a reset.
      if (variable == nullptr) continue;
      if (variable->IsStateVariable())
        ++inits;
      else
        ++resets;
    }
  }
  UTString text("    Variable(s): ");
  text.Append(UTString::ToString(inits));
  text.Append(" init(s) and ");
  text.Append(UTString::ToString(resets));
  text.Append(" reset(s)\n");
  writer.Write(text);
}

void GTSInformationPrinter::ComputeInListOfInstructions(UTList* instructions, int& count) {
  if (instructions == nullptr) return;
  // Cells are numbered from 1, not 0.
  for (UTListCell* cell = instructions->GetNthCell(1); cell != nullptr;
       cell = cell->GetNextCell())
    ComputeInstructionsNumber(static_cast<GTSInstruction*>(cell->GetItem()), count);
}

void GTSInformationPrinter::ComputeInstructionsNumber(GTSInstruction* instruction, int& count) {
  if (instruction == nullptr) return;
  // A block holding one assignment and a fixpoint of two conditional assignments adds 3:
  // containers add nothing themselves, and a conditional assignment counts once without being
  // entered.
  switch (instruction->GetType()) {
    case GTSInstruction::Block:
    case GTSInstruction::FixPoint:
      // Nesting depth follows the source text of the model, not its size.
      ComputeInListOfInstructions(instruction->GetInstructions(), count);
      break;
    case GTSInstruction::Assignment:
    case GTSInstruction::ConditionalAssignment:
      ++count;
      break;
    default:
      break;
  }
}
