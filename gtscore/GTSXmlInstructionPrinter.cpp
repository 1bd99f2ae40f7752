// GTSXmlInstructionPrinter: GTS XML form of instructions.
#include "gtscore/GTSXmlInstructionPrinter.h"

#include "gtscore/GTSExpression.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSVariableReference.h"
#include "gtscore/GTSWriterText.h"
#include "gtscore/GTSXmlExpressionPrinter.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

using namespace GTSWriterText;

// Writes an instruction and what it contains by recursion: PrintInstruction chooses between a
// reference by name and the full body, PrintBody picks the element from the type, and PrintList
// sends the children back to PrintInstruction. Two flags, both false at the start, change the
// form. With m_IsOptimizedModel a named instruction becomes a "procedure" reference and
// PrintNamedInstruction writes its definition; with m_IsTheAssertion a block or fixpoint is
// written as its children alone. Expressions go through one kept printer, which must be given the
// current depth before each use.
GTSXmlInstructionPrinter::GTSXmlInstructionPrinter(int depth)
    : m_IsOptimizedModel(false), m_IsTheAssertion(false), m_ExpressionPrinter(depth) {
  IndentTo(m_Indenter, depth);
}

GTSXmlInstructionPrinter::~GTSXmlInstructionPrinter() {}

int GTSXmlInstructionPrinter::PrintInstruction(GTSInstruction& instruction, UTTextWriter& writer) {
  // Both conditions are needed: an instruction with an empty name could not be found again by a
  // reference, so its body is written in place. Outside an optimized model a named instruction is
  // written in full wherever it is met.
  if (m_IsOptimizedModel && !instruction.GetName().IsEmpty()) {
    BeginTag(writer, m_Indenter, "procedure");
    Attribute(writer, "name", instruction.GetName());
    EndEmptyTag(writer);
    return 0;
  }
  return PrintBody(instruction, writer);
}

int GTSXmlInstructionPrinter::PrintNamedInstruction(GTSInstruction& instruction,
                                                    UTTextWriter& writer) {
  // Without the optimized form there are no references to serve, so only the body is written, with
  // no element around it.
  if (!m_IsOptimizedModel) return PrintBody(instruction, writer);
  BeginTag(writer, m_Indenter, "define-procedure");
  Attribute(writer, "name", instruction.GetName());
  EndOpenTag(writer);
  m_Indenter.IndentMore();
  // Calls PrintBody and not PrintInstruction, which would see the name and write a reference to
  // the procedure inside its own definition. Named instructions further down still become
  // references, because PrintList goes through PrintInstruction.
  int result = PrintBody(instruction, writer);
  m_Indenter.IndentLess();
  CloseTag(writer, m_Indenter, "define-procedure");
  return result;
}

int GTSXmlInstructionPrinter::PrintBody(GTSInstruction& instruction, UTTextWriter& writer) {
  char const* tag = nullptr;
  switch (instruction.GetType()) {
    case GTSInstruction::Block:
    case GTSInstruction::FixPoint: {
      // Leaves before the tag and the extra indentation, so the children stand at the current
      // depth. The reader makes one fixpoint of the children of an assertion element, so that
      // fixpoint needs no element of its own.
      if (m_IsTheAssertion) return PrintList(instruction, writer);
      tag = instruction.IsBlock() ? "block" : "fixpoint";
      UTList* instructions = instruction.GetInstructions();
      BeginTag(writer, m_Indenter, tag);
      if (!instructions || instructions->IsEmpty()) {
        EndEmptyTag(writer);
        return 0;
      }
      EndOpenTag(writer);
      m_Indenter.IndentMore();
      int result = PrintList(instruction, writer);
      m_Indenter.IndentLess();
      CloseTag(writer, m_Indenter, tag);
      return result;
    }
    case GTSInstruction::ConditionalAssignment:
    case GTSInstruction::Assignment: {
      tag = instruction.IsSimpleAssignment() ? "assignment" : "conditional-assignment";
      BeginTag(writer, m_Indenter, tag);
      EndOpenTag(writer);
      m_Indenter.IndentMore();
      int result = instruction.IsSimpleAssignment() ? PrintAssignment(instruction, writer)
                                                    : PrintConditionalAssignment(instruction, writer);
      m_Indenter.IndentLess();
      CloseTag(writer, m_Indenter, tag);
      return result;
    }
    case GTSInstruction::Skip:
      BeginTag(writer, m_Indenter, "skip");
      EndEmptyTag(writer);
      return 0;
  }
  // Reached only for a type that no case handles, since each case returns by itself; nothing has
  // been written then.
  return 1;
}

// A null list counts as an empty one and gives 0.
int GTSXmlInstructionPrinter::PrintList(GTSInstruction& instruction, UTTextWriter& writer) {
  UTList* instructions = instruction.GetInstructions();
  if (!instructions) return 0;
  int result = 0;
  for (UTListCell* cell = instructions->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
    // Writes the remaining children even after one has failed; the value returned is that of the
    // last child.
    result = item ? PrintInstruction(*item, writer) : 1;
  }
  return result;
}

// Writes only the children, at the current depth, without a fixpoint element around them.
// PrintComposition does the same for a block.
int GTSXmlInstructionPrinter::PrintFixPoint(GTSInstruction& instruction, UTTextWriter& writer) {
  return PrintList(instruction, writer);
}

int GTSXmlInstructionPrinter::PrintComposition(GTSInstruction& instruction,
                                               UTTextWriter& writer) {
  return PrintList(instruction, writer);
}

int GTSXmlInstructionPrinter::PrintExpression(GTSExpression* expression,
                                              UTTextWriter& writer) {
  if (!expression) return 1;
  // The expression printer has an indenter of its own that does not follow m_Indenter. Without
  // this call the expressions would stay at the depth given to the constructor while the
  // instructions around them move deeper.
  m_ExpressionPrinter.SetDepth(m_Indenter.GetIndentationDepth());
  return m_ExpressionPrinter.PrintExpression(*expression, writer);
}

// Writes the variable first and then the value, an order that tells the two children apart since
// neither has a tag for its role. Both are written even if the first fails, and the first non-zero
// code is returned.
int GTSXmlInstructionPrinter::PrintAssignment(GTSInstruction& instruction, UTTextWriter& writer) {
  int result = PrintExpression(instruction.GetVariableReference(), writer);
  int valueResult = PrintExpression(instruction.GetExpression(), writer);
  return result != 0 ? result : valueResult;
}

// The order is condition, variable, value. All three are tried before the codes are looked at, and
// the earliest non-zero one is returned: codes 0, 1, 0 give 1.
int GTSXmlInstructionPrinter::PrintConditionalAssignment(GTSInstruction& instruction,
                                                         UTTextWriter& writer) {
  int result = PrintExpression(instruction.GetCondition(), writer);
  int variableResult = PrintExpression(instruction.GetVariableReference(), writer);
  int valueResult = PrintExpression(instruction.GetExpression(), writer);
  if (result != 0) return result;
  return variableResult != 0 ? variableResult : valueResult;
}

// The pointer must be null or come from a printer made with new, because the cast is not checked.
void GTSXmlInstructionPrinter::Free(void* printer) {
  delete static_cast<GTSXmlInstructionPrinter*>(printer);
}
