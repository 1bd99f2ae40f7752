// GTSInstruction: one statement of a GTS: block, fixpoint, conditional assignment, assignment
// or skip. A non-empty name makes it a procedure. Instructions belong to the model's
// GTSInstructionManager; blocks and fixpoints list instructions they do not own.
#pragma once

#include <cstddef>

#include "utility/UTString.h"

class GTSExpression;
class GTSVariableReference;
class UTList;

class GTSInstruction {
public:
  enum GTSInstructionType {
    Block = 0,
    FixPoint = 1,
    ConditionalAssignment = 2,
    Assignment = 3,
    Skip = 4
  };

  // An assignment; takes the reference and the value.
  GTSInstruction(GTSVariableReference* variable, GTSExpression* value);
  // A conditional assignment; takes the three parts.
  GTSInstruction(GTSVariableReference* variable, GTSExpression* condition, GTSExpression* value);
  // A block or fixpoint; takes the list object (not the instructions in it).
  GTSInstruction(GTSInstructionType type, UTList* instructions);
  // A skip.
  GTSInstruction();
  virtual ~GTSInstruction();
  // One per assignment of every transition of a large model: pooled (UTSizedPool), zero-filled
  // as any allocation.
  static void* operator new(std::size_t size);
  static void operator delete(void* instruction, std::size_t size);

  UTString const& GetName() const { return m_Name; }
  void SetName(UTString const& name) { m_Name = name; }
  GTSInstructionType GetType() const { return m_Type; }
  void SetType(GTSInstructionType type) { m_Type = type; }
  unsigned int GetIndex() const { return m_Index; }
  void SetIndex(unsigned int index) { m_Index = index; }
  GTSVariableReference* GetVariableReference() const { return m_Variable; }
  GTSExpression* GetCondition() const { return m_Condition; }
  GTSExpression* GetExpression() const { return m_Value; }
  UTList* GetInstructions() const { return m_Instructions; }
  // Stores the condition only on an assignment of either kind; frees nothing, keeps the kind.
  void SetCondition(GTSExpression* condition);

  bool IsAssignment() const { return m_Type == ConditionalAssignment || m_Type == Assignment; }
  bool IsConditionalAssignment() const { return m_Type == ConditionalAssignment; }
  bool IsSimpleAssignment() const { return m_Type == Assignment; }
  bool IsBlock() const { return m_Type == Block; }
  bool IsFixPoint() const { return m_Type == FixPoint; }
  bool IsSkip() const { return m_Type == Skip; }

  static void Free(void* instruction);

private:
  UTString m_Name;
  GTSInstructionType m_Type;
  unsigned int m_Index;
  GTSVariableReference* m_Variable;
  GTSExpression* m_Condition;
  GTSExpression* m_Value;
  UTList* m_Instructions;
};
