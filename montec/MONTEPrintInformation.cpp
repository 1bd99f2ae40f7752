// MONTEPrintInformation: the instruction listing of trace mode.
#include "montec/MONTEPrintInformation.h"

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSTransition.h"
#include "utility/UTArray.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

namespace {

// Writes the trace listing as three headed sections, each instruction becoming one line through
// printInstruction. The headings appear even when a section has no instruction. The result of
// printInstruction is ignored here, so a null instruction just leaves no line and the listing goes
// on.
void Write(UTStreamWriter& writer, char const* text) { writer.Write(UTString(text)); }

}  // namespace

int MONTEPrintInformation::printInstructions(UTStreamWriter& writer, GTSModel* model) {
  if (!model) return 1;
  Write(writer, "Instruction(s) from list:\n");
  GTSInstructionManager* manager = model->GetInstructions();
  if (UTList* named = manager ? manager->GetNamedInstructions() : nullptr) {
    for (UTListCell* cell = named->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      printInstruction(writer, static_cast<GTSInstruction*>(cell->GetItem()), 2);
    }
  }
  Write(writer, "Instruction(s) from transitions:\n");
  if (UTArray* transitions = model->GetTransitions()) {
    for (int slot = 0; slot < transitions->GetSize(); ++slot) {
      GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(slot));
      // Slots of the transition array may be empty.
      if (!transition) continue;
      printInstruction(writer, transition->GetAction(), 0);
      printInstruction(writer, transition->GetAssertion(), 1);
    }
  }
  Write(writer, "Instruction(s) from initializations:\n");
  printInstruction(writer, model->GetInitialisations(), 3);
  return 0;
}

// An instruction named go of type 3, printed with kind 0, gives a tab and then
// (name="go",kind="action",type="assignment").
int MONTEPrintInformation::printInstruction(UTStreamWriter& writer, GTSInstruction* instruction,
                                            INSTRUCTION_KIND kind) {
  if (!instruction) return 1;
  static char const* const kinds[] = {"action", "assertion", "list", "init"};
  // Indexed by the code from GetType, so the order of these names has to follow those codes.
  static char const* const types[] = {"composition", "fixpoint", "conditionalAssignment",
                                      "assignment", "skip"};
  int type = instruction->GetType();
  Write(writer, "\t(name=\"");
  writer.Write(instruction->GetName());
  Write(writer, "\",kind=\"");
  // The range test keeps the index inside the table; a code outside it prints a marker and the
  // line is still completed.
  Write(writer, kind >= 0 && kind <= 3 ? kinds[kind] : " ::NOK::56:: ");
  Write(writer, "\",type=\"");
  Write(writer, type >= 0 && type <= 4 ? types[type] : " ::NOK::57:: ");
  Write(writer, "\")\n");
  return 0;
}
