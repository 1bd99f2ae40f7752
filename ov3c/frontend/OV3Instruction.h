// OV3Instruction: one Orvane instruction: if-then, block, function call, assignment,
// bidirectional assignment or skip. Made and owned by the instruction factory; an instruction
// owns only its block and argument lists, never their items.
#pragma once

#include <cstddef>

#include "ov3c/frontend/OV3DeclarationInformation.h"
#include "utility/UTString.h"

class OV3Expression;
class UTList;

class OV3Instruction : public OV3DeclarationInformation {
public:
  // 0 if-then, 1 block, 2 function call, 3 assignment, 4 bidirectional assignment, 5 skip.
  enum OV3InstructionType {
    IF_THEN = 0, BLOCK = 1, FUNCTION_CALL = 2, ASSIGNMENT = 3, BIDIRECTIONAL = 4, SKIP = 5
  };

  // A skip.
  OV3Instruction(const UTString& file, int line);
  OV3Instruction(const UTString& file, int line, OV3InstructionType kind, OV3Expression* lhs,
                 OV3Expression* rhs);
  OV3Instruction(const UTString& file, int line, OV3Expression* condition,
                 OV3Instruction* then);
  OV3Instruction(const UTString& file, int line, UTList* instructions);
  OV3Instruction(const UTString& file, int line, const UTString& function, UTList* arguments);
  // Deep copy through the factories; sub-nodes are null when a factory is missing.
  OV3Instruction(const OV3Instruction& other);
  // Deep copy of the content; file and line of this instruction are kept.
  OV3Instruction& operator=(const OV3Instruction& other);
  ~OV3Instruction() override;
  // perf: a large model holds millions of them: they come from a pool of equal blocks
  // (UTFixedPool), without an allocator header each.
  static void* operator new(std::size_t size);
  static void operator delete(void* instruction, std::size_t size);

  OV3InstructionType GetType() const { return m_Kind; }
  OV3Expression* GetLeftHandSide() const { return m_Lhs; }
  OV3Expression* GetRightHandSide() const { return m_Rhs; }
  OV3Expression* GetCondition() const { return m_Condition; }
  OV3Instruction* GetThenInstruction() const { return m_Then; }
  UTList* GetBlockOfInstructions() const { return m_Block; }
  const UTString& GetFunctionName() const { return m_FunctionName; }
  UTList* GetFunctionArguments() const { return m_Arguments; }

  static void Free(void* instruction);

private:
  void CopyContent(const OV3Instruction& other);

  OV3InstructionType m_Kind;
  OV3Expression* m_Lhs;
  OV3Expression* m_Rhs;
  OV3Expression* m_Condition;
  OV3Instruction* m_Then;
  UTList* m_Block;
  UTString m_FunctionName;
  UTList* m_Arguments;
};
