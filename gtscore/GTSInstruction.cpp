// GTSInstruction: instruction node of GTS models.
#include "gtscore/GTSInstruction.h"

#include "gtscore/GTSExpression.h"
#include "gtscore/GTSVariableReference.h"
#include "utility/UTFixedPool.h"
#include "utility/UTList.h"

// Represents a statement whose constructor fixes its kind and which parts are set; the unused
// parts stay null. It owns its variable reference, condition and value, while the instructions
// listed in a block or fixpoint have another owner. A new instruction has an empty name and index
// 0.
GTSInstruction::GTSInstruction(GTSVariableReference* variable, GTSExpression* value)
    : m_Name(UTString::Empty()), m_Type(Assignment), m_Index(0), m_Variable(variable),
      m_Condition(nullptr), m_Value(value), m_Instructions(nullptr) {}

GTSInstruction::GTSInstruction(GTSVariableReference* variable, GTSExpression* condition,
                               GTSExpression* value)
    : m_Name(UTString::Empty()), m_Type(ConditionalAssignment), m_Index(0), m_Variable(variable),
      m_Condition(condition), m_Value(value), m_Instructions(nullptr) {}

GTSInstruction::GTSInstruction(GTSInstructionType type, UTList* instructions)
    : m_Name(UTString::Empty()), m_Type(type), m_Index(0), m_Variable(nullptr),
      m_Condition(nullptr), m_Value(nullptr), m_Instructions(instructions) {}

GTSInstruction::GTSInstruction()
    : m_Name(UTString::Empty()), m_Type(Skip), m_Index(0), m_Variable(nullptr),
      m_Condition(nullptr), m_Value(nullptr), m_Instructions(nullptr) {}

GTSInstruction::~GTSInstruction() {
  delete m_Variable;
  delete m_Value;
  delete m_Condition;
  // A plain delete rather than DeleteWithItems: the listed instructions belong to the manager and
  // would otherwise be freed twice.
  delete m_Instructions;
}

void GTSInstruction::SetCondition(GTSExpression* condition) {
  // The old condition is not freed because MultiplyConditionByExpression reuses it inside the new
  // one. Changing the kind is left to the caller.
  if (IsAssignment()) m_Condition = condition;
}

void GTSInstruction::Free(void* instruction) { delete static_cast<GTSInstruction*>(instruction); }

void* GTSInstruction::operator new(std::size_t size) { return UTSizedPool::Allocate(size); }

void GTSInstruction::operator delete(void* instruction, std::size_t size) {
  UTSizedPool::Release(instruction, size);
}
