// MONTEInstructionHasher: canonical texts of assertion instructions.
#include "montec/MONTEInstructionHasher.h"

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTEConditionHasher.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEExpressionHasher.h"
#include "utility/UTString.h"

// Writes an assignment, conditional or not, as a text that can serve as a key. HashInstruction
// allocates the buffer, Build appends to it, and the buffer then passes to the caller while m_Text
// returns to null, so the same hasher can be used again. Build tests for the parts it needs before
// its first append, so an incomplete instruction gives an empty text and never half of one.
UTString* MONTEInstructionHasher::HashInstruction(GTSInstruction& instruction) {
  m_Text = new UTString();
  Build(instruction);
  UTString* text = m_Text;
  m_Text = nullptr;
  return text;
}

void MONTEInstructionHasher::Build(GTSInstruction& instruction) {
  bool conditional = instruction.IsConditionalAssignment();
  if (!instruction.IsAssignment() || !instruction.GetExpression() ||
      (conditional && !instruction.GetCondition())) {
    return;
  }
  GTSVariableReference* reference = instruction.GetVariableReference();
  if (!reference || !reference->GetVariable()) return;
  UTString const& target = reference->GetVariable()->GetName();
  // The kind of the target decides both the prefix of the text and the printer type given to the
  // right-hand side.
  bool flow = m_Memory.getVariableKindFromName(target) == 1;
  UTString name = MONTEExpressionHasher::Name(target);
  if (conditional) {
    UTString* condition =
        MONTEConditionHasher(m_Memory, 0).HashExpression(*instruction.GetCondition());
    m_Text->Append("if( ");
    m_Text->Append(*condition);
    m_Text->Append(" )\n");
    delete condition;
  }
  MONTEExpressionHasher right(flow ? 6 : 5);
  UTString* value = right.HashExpression(*instruction.GetExpression());
  // A flow target produces two statements, the value and its set mark. The brace opened here and
  // closed after the mark puts both under a preceding "if( ".
  m_Text->Append(flow ? "{g_f_" : "g_s_");
  m_Text->Append(name);
  m_Text->Append("_value = ");
  m_Text->Append(*value);
  m_Text->Append(conditional ? " ;\n" : ";\n");
  if (flow) {
    m_Text->Append("g_f_");
    m_Text->Append(name);
    m_Text->Append("_set = true;}\n");
  }
}
