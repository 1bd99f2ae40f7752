// MONTEInstructionHasher: canonical texts of assertion instructions.
#include "montec/MONTEInstructionHasher.h"

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTEConditionHasher.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEExpressionHasher.h"
#include "utility/UTString.h"

UTString* MONTEInstructionHasher::HashInstruction(GTSInstruction& instruction) {
  m_Text = new UTString();
  UTString* text = m_Text;
  m_Text = nullptr;
  bool conditional = instruction.IsConditionalAssignment();
  if (!instruction.IsAssignment() || !instruction.GetExpression() ||
      (conditional && !instruction.GetCondition())) {
    return text;
  }
  GTSVariableReference* reference = instruction.GetVariableReference();
  if (!reference || !reference->GetVariable()) return text;
  UTString const& target = reference->GetVariable()->GetName();
  bool flow = m_Memory.getVariableKindFromName(target) == 1;
  UTString name = MONTEExpressionHasher::Name(target);
  if (conditional) {
    UTString* condition = MONTEConditionHasher(m_Memory, 0).HashExpression(*instruction.GetCondition());
    text->Append("if( ");
    text->Append(*condition);
    text->Append(" )\n");
    delete condition;
  }
  MONTEExpressionHasher right(flow ? 6 : 5);
  UTString* value = right.HashExpression(*instruction.GetExpression());
  text->Append(flow ? "{g_f_" : "g_s_");
  text->Append(name);
  text->Append("_value = ");
  text->Append(*value);
  text->Append(conditional ? " ;\n" : ";\n");
  if (flow) {
    text->Append("g_f_");
    text->Append(name);
    text->Append("_set = true;}\n");
  }
  return text;
}
