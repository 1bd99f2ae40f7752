// MONTEGeneratorModel: the assertion functions: straight-line functions of instructions without
// fixpoint; flag-reset and completion functions of those with one; the per-assignment fixpoint
// functions.
#include "montec/MONTEGeneratorModel.h"

#include <algorithm>

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSVariable.h"
#include "montec/MONTEAssertionPrinter.h"
#include "montec/MONTEFixPointInstructionExplorer.h"
#include "montec/MONTEFixPointPrinter.h"
#include "montec/MONTEGenerator.h"
#include "montec/MONTEInstructionSearchFixPoint.h"
#include "montec/MONTEItems.h"
#include "montec/MONTEObfuscation.h"
#include "utility/UTArray.h"
#include "utility/UTList.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

namespace {
// Every function is printed; the first failure is the one the caller sees.
void Keep(int& result, int printed) {
  // Once a failing code is stored, later results no longer replace it. While the stored code is
  // good, the next one takes its place, so a failure after several successes still reaches the
  // caller.
  if (MONTEIsGood(result))
    result = printed;
}
} // namespace

int MONTEGeneratorModel::PrintAssertions() {
  return m_Model->GetIsOptimizedAssertion() ? PrintAssertionsOptimized()
                                            : PrintAssertionsNotOptimized();
}

// The same flag selects the pair here and in PrintAssertions. Both must agree, because the
// completion functions written there call the per-assignment functions written here.
int MONTEGeneratorModel::PrintAssertionsFunctions() {
  return m_Model->GetIsOptimizedAssertion() ? PrintAssertionsFunctionsOptimized()
                                            : PrintAssertionsFunctionsNotOptimized();
}

// The body is written by MONTEAssertionPrinter between a fixed head and a closing brace. The brace
// is written even when that printer fails, and its status is returned afterwards.
int MONTEGeneratorModel::PrintStraightLine(GTSInstruction& instruction, UTString const& name) {
  m_Header.Write("static void ");
  m_Header.Write(name);
  m_Header.Write("( void );\n");
  m_Source.Write("void ");
  m_Source.Write(name);
  m_Source.Write("( void )\n{\n");
  MONTEAssertionPrinter printer(m_Memory);
  int result = printer.printAssertion(instruction, m_Source);
  m_Source.Write("\n}\n\n");
  return result;
}

// The completion function opens with the loop that runs the family's fixpoint functions until a
// pass assigns nothing: a firing clears the flag of every flow of the family, and the functions
// that the assigned variables trigger recompute only what depends on the firing. Then the flows
// still unassigned take their reset values.
void MONTEGeneratorModel::PrintFixPointFamily(GTSInstruction& instruction, UTString const& name,
                                              bool optimized) {
  // The assigned variables by ascending identifier, each once.
  MONTEFixPointInstructionExplorer explorer;
  explorer.exploreInstruction(instruction);
  std::vector<void*> involved = MONTEItems(explorer.getInvolvedVars());
  // Nulls go first, so the comparisons and the name lookup below work on real elements.
  involved.erase(std::remove(involved.begin(), involved.end(), nullptr), involved.end());
  // Sorting puts equal identifiers side by side, which is what lets the next loop find duplicates
  // by looking one entry back.
  std::stable_sort(involved.begin(), involved.end(), [](void* a, void* b) {
    return GTSTypedElement::CompareById(a, b) < 0;
  });
  std::vector<UTString*> variables;
  // Identifiers 3, 5, 5, 9 give variables for 3, 5 and 9: the second 5 compares equal to its
  // predecessor and is left out.
  for (size_t k = 0; k < involved.size(); ++k)
    if (k == 0 || GTSTypedElement::CompareById(involved[k - 1], involved[k]) != 0)
      variables.push_back(m_Generator->GetVariableCPPName(static_cast<GTSVariable*>(involved[k])));
  char const* indent = optimized ? "" : "    ";

  // The reset function is declared extern and the completion function below static.
  // PrintTransitionFire calls both by these prefixes followed by the family name, so a prefix
  // changed here must change there too.
  m_Header.Write("extern void RRKQCRFV0ARULQX7HK5M");
  m_Header.Write(name);
  m_Header.Write("( void );\n");
  m_Source.Write("void RRKQCRFV0ARULQX7HK5M");
  m_Source.Write(name);
  m_Source.Write("( void )\n{\n");
  // Clearing the flags makes each variable of the family count as unassigned, which the completion
  // function later tests.
  for (UTString* variable : variables) {
    m_Source.Write(indent);
    m_Source.Write(*variable);
    m_Source.Write("->IQ9YKPH7K5P = false;\n");
  }
  m_Source.Write(optimized ? "\n}\n\n" : "}\n\n");

  m_Header.Write("static void RRKQCRFV0ARTE0SCQABKVLZ");
  m_Header.Write(name);
  m_Header.Write("( void );\n");
  m_Source.Write("void RRKQCRFV0ARTE0SCQABKVLZ");
  m_Source.Write(name);
  m_Source.Write("( void )\n{\n");
  std::vector<UTString*> functions;
  MONTEFixPointPrinter::collectFunctionNames(m_Memory, instruction, functions);
  // Without fixpoint functions no loop is written, and the completion function consists of the
  // reset assignments alone.
  if (!functions.empty()) {
    m_Source.Write(indent);
    // The generated loop starts with assigned at 1 to force a first pass. If one function returns
    // 1 in that pass, a second pass runs; if none does then, assigned stays 0 and the loop ends.
    // It therefore relies on the functions ceasing to return 1.
    m_Source.Write("for ( int assigned = 1; assigned; )\n");
    m_Source.Write(indent);
    m_Source.Write("{\n");
    m_Source.Write(indent);
    m_Source.Write(indent);
    m_Source.Write("assigned = 0;\n");
    for (UTString* function : functions) {
      m_Source.Write(indent);
      m_Source.Write(indent);
      // Only a return value of exactly 1 asks for another pass; other values leave assigned as it
      // is. All functions are called in each pass, even after one has returned 1.
      m_Source.Write("if ( MQ70U8153");
      m_Source.Write(*function);
      m_Source.Write("() == 1 )\n");
      m_Source.Write(indent);
      m_Source.Write(indent);
      m_Source.Write(indent);
      m_Source.Write("assigned = 1;\n");
    }
    m_Source.Write(indent);
    m_Source.Write("}\n");
  }
  // These tests must follow the loop: written before it, they would give reset values to flows
  // that the fixpoint functions can still compute.
  for (UTString* variable : variables) {
    if (optimized) {
      m_Source.Write("if (! ");
      m_Source.Write(*variable);
      m_Source.Write("->IQ9YKPH7K5P) {");
      m_Source.Write(*variable);
      m_Source.Write("->IGB1TUMV0I( ");
      m_Source.Write(*variable);
      m_Source.Write("->NQNHKI281LCT);}\n");
    } else {
      // This form also sets the flag after the reset value is assigned, while the compact form
      // above writes the call alone.
      m_Source.Write("    if ( !");
      m_Source.Write(*variable);
      m_Source.Write("->IQ9YKPH7K5P )\n    {\n        ");
      m_Source.Write(*variable);
      m_Source.Write("->IGB1TUMV0I( ");
      m_Source.Write(*variable);
      m_Source.Write("->NQNHKI281LCT );\n        ");
      m_Source.Write(*variable);
      m_Source.Write("->IQ9YKPH7K5P = true;\n    }\n");
    }
  }
  m_Source.Write(optimized ? "\n}\n\n" : "}\n\n");
}

int MONTEGeneratorModel::PrintAssertionsOptimized() {
  GTSInstructionManager* manager = m_Model->GetInstructions();
  MONTEObfuscation* renamer = MONTEObfuscation::Get();
  if (!manager || !renamer)
    return 0;
  int result = 0;
  for (void* item : MONTEItems(manager->GetNamedInstructions())) {
    GTSInstruction* instruction = static_cast<GTSInstruction*>(item);
    if (!instruction)
      continue;
    // PrintTransitionFire asks the renamer for the same name when it writes the call, so
    // definition and call match.
    UTString* name = renamer->GetInstructionName(instruction);
    MONTEInstructionSearchFixPoint search;
    int found = search.searchFixPoint(*instruction);
    // A search result of 1 prints nothing, 0 prints the reset and completion pair, and other
    // values print one straight-line function.
    if (found == 1)
      continue;
    if (found == 0)
      PrintFixPointFamily(*instruction, *name, true);
    else
      Keep(result, PrintStraightLine(*instruction, *name));
  }
  return result;
}

// Collects the distinct named assertions of the transitions in the order in which the transitions
// first use them. Transitions using A, B, A give A, B.
std::vector<GTSInstruction*> MONTEGeneratorModel::GetNamedPostInstructions(GTSModel& model) {
  std::vector<GTSInstruction*> named;
  UTArray* transitions = model.GetTransitions();
  for (int slot = 0; transitions && slot < transitions->GetSize(); ++slot) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(slot));
    GTSInstruction* instruction = transition ? transition->GetAssertion() : nullptr;
    // The model's own assertion is excluded because both callers handle it separately; keeping it
    // would define its functions twice.
    if (!instruction || instruction == model.GetAssertion() || instruction->GetName().IsEmpty())
      continue;
    if (std::find(named.begin(), named.end(), instruction) == named.end())
      named.push_back(instruction);
  }
  return named;
}

int MONTEGeneratorModel::PrintAssertionsNotOptimized() {
  GTSInstruction* assertion = m_Model->GetAssertion();
  MONTEObfuscation* renamer = MONTEObfuscation::Get();
  if (!renamer)
    return 0;
  int result = 0;
  // The model's assertion takes its name from GetAssertionName, the one PrintTransitionFire uses
  // for an assertion with an empty name. A model without it still gets its named post-instructions
  // below.
  if (assertion) {
    UTString* name = renamer->GetAssertionName();
    MONTEInstructionSearchFixPoint search;
    int found = search.searchFixPoint(*assertion);
    if (found == 0)
      PrintFixPointFamily(*assertion, *name, false);
    else if (found != 1)
      Keep(result, PrintStraightLine(*assertion, *name));
  }
  for (GTSInstruction* instruction : GetNamedPostInstructions(*m_Model)) {
    UTString* name = renamer->GetInstructionName(instruction);
    MONTEInstructionSearchFixPoint search;
    int found = search.searchFixPoint(*instruction);
    // Named instructions use the compact form here as well, so their text is the same whichever
    // way the model is set.
    if (found == 0)
      PrintFixPointFamily(*instruction, *name, true);
    else if (found != 1)
      Keep(result, PrintStraightLine(*instruction, *name));
  }
  return result;
}

int MONTEGeneratorModel::PrintAssertionsFunctionsOptimized() {
  GTSInstructionManager* manager = m_Model->GetInstructions();
  if (!manager)
    return 0;
  // One list and one printer serve the whole loop, so what they hold carries over from one
  // instruction to the next. Inside the loop, printed is the status of the current instruction and
  // hides the list.
  UTList printed;
  MONTEFixPointPrinter printer(m_Memory, m_Source, m_Header, &printed);
  int result = 0;
  for (void* item : MONTEItems(manager->GetNamedInstructions())) {
    if (!item)
      continue;
    printer.setSourcePrinter(m_Source);
    int printed = printer.printNamedInstruction(*static_cast<GTSInstruction*>(item));
    m_Source.Write("\n");
    // A status of 3 counts as success and is turned into 0 before it is kept. Other values go
    // through unchanged, and the loop continues after a failure.
    Keep(result, printed == 3 ? 0 : printed);
  }
  return result;
}

int MONTEGeneratorModel::PrintAssertionsFunctionsNotOptimized() {
  std::vector<GTSInstruction*> instructions = GetNamedPostInstructions(*m_Model);
  // Putting the model's assertion in front keeps the order used by PrintAssertionsNotOptimized. It
  // cannot appear twice, since GetNamedPostInstructions leaves it out.
  if (m_Model->GetAssertion())
    instructions.insert(instructions.begin(), m_Model->GetAssertion());
  UTList printed;
  MONTEFixPointPrinter printer(m_Memory, m_Source, m_Header, &printed);
  int result = 0;
  for (GTSInstruction* instruction : instructions) {
    printer.setSourcePrinter(m_Source);
    int printed = printer.printNamedInstruction(*instruction);
    m_Source.Write("\n");
    Keep(result, printed == 3 ? 0 : printed);
  }
  return result;
}
