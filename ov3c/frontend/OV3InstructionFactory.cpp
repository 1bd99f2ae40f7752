// OV3InstructionFactory: creation and recording of instructions, one list per kind.
#include "ov3c/frontend/OV3InstructionFactory.h"

OV3InstructionFactory* OV3InstructionFactory::m_Factory = nullptr;

int OV3InstructionFactory::SetUp() {
  if (!m_Factory) m_Factory = new OV3InstructionFactory();
  return 0;
}

void OV3InstructionFactory::TearDown() {
  if (!m_Factory) return;
  m_Factory->m_IfThens.DeleteItems(OV3Instruction::Free);
  m_Factory->m_Blocks.DeleteItems(OV3Instruction::Free);
  m_Factory->m_Calls.DeleteItems(OV3Instruction::Free);
  m_Factory->m_Assignments.DeleteItems(OV3Instruction::Free);
  m_Factory->m_Bidirectionals.DeleteItems(OV3Instruction::Free);
  m_Factory->m_Skips.DeleteItems(OV3Instruction::Free);
  delete m_Factory;
  m_Factory = nullptr;
}

OV3Instruction* OV3InstructionFactory::CreateInstruction(const UTString& file, int line) {
  OV3Instruction* instruction = new OV3Instruction(file, line);
  m_Skips.InsertItemLast(instruction);
  return instruction;
}

OV3Instruction* OV3InstructionFactory::CreateInstruction(const UTString& file, int line,
                                                         OV3Expression* condition,
                                                         OV3Instruction* then) {
  OV3Instruction* instruction = new OV3Instruction(file, line, condition, then);
  m_IfThens.InsertItemLast(instruction);
  return instruction;
}

OV3Instruction* OV3InstructionFactory::CreateInstruction(const UTString& file, int line,
                                                         UTList* instructions) {
  OV3Instruction* instruction = new OV3Instruction(file, line, instructions);
  m_Blocks.InsertItemLast(instruction);
  return instruction;
}

OV3Instruction* OV3InstructionFactory::CreateInstruction(const UTString& file, int line,
                                                         const UTString& name,
                                                         UTList* arguments) {
  OV3Instruction* instruction = new OV3Instruction(file, line, name, arguments);
  m_Calls.InsertItemLast(instruction);
  return instruction;
}

OV3Instruction* OV3InstructionFactory::CreateInstruction(const UTString& file, int line,
                                                         OV3Instruction::OV3InstructionType kind,
                                                         OV3Expression* lhs, OV3Expression* rhs) {
  OV3Instruction* instruction = new OV3Instruction(file, line, kind, lhs, rhs);
  if (kind == OV3Instruction::ASSIGNMENT) {
    m_Assignments.InsertItemLast(instruction);
  } else if (kind == OV3Instruction::BIDIRECTIONAL) {
    m_Bidirectionals.InsertItemLast(instruction);
  } else {
    delete instruction;
    return nullptr;
  }
  return instruction;
}

OV3Instruction* OV3InstructionFactory::CreateInstruction(const OV3Instruction& source) {
  OV3Instruction* instruction = new OV3Instruction(source);
  switch (instruction->GetType()) {
    case OV3Instruction::IF_THEN: m_IfThens.InsertItemLast(instruction); break;
    case OV3Instruction::BLOCK: m_Blocks.InsertItemLast(instruction); break;
    case OV3Instruction::FUNCTION_CALL: m_Calls.InsertItemLast(instruction); break;
    case OV3Instruction::BIDIRECTIONAL: m_Bidirectionals.InsertItemLast(instruction); break;
    default: m_Assignments.InsertItemLast(instruction); break;
  }
  return instruction;
}

void* OV3InstructionFactory::CopyInstruction(void* source) {
  if (!source || !m_Factory) return nullptr;
  return m_Factory->CreateInstruction(*static_cast<OV3Instruction*>(source));
}
