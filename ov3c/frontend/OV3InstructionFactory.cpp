// OV3InstructionFactory: creation and recording of instructions, one record per kind.
#include "ov3c/frontend/OV3InstructionFactory.h"

namespace {

// Builds instruction nodes and records each one it returns in a vector chosen by kind, so that one
// teardown can delete them all. Unlike a shared recording step, each creation method files its own
// node, and the copying overload chooses by the kind of the finished copy. SetUp comes before any
// use of Get, and TearDown invalidates every instruction handed out.
void DeleteAll(std::vector<OV3Instruction*>& recorded) {
  for (OV3Instruction* item : recorded) delete item;
  recorded.clear();
}

}  // namespace

OV3InstructionFactory* OV3InstructionFactory::m_Factory = nullptr;

int OV3InstructionFactory::SetUp() {
  if (!m_Factory) m_Factory = new OV3InstructionFactory();
  return 0;
}

void OV3InstructionFactory::TearDown() {
  if (!m_Factory) return;
  // Deleting an if-then or a block leaves the instructions it refers to alone, so each is deleted
  // once, from its own record, whatever the order.
  DeleteAll(m_Factory->m_IfThens);
  DeleteAll(m_Factory->m_Blocks);
  DeleteAll(m_Factory->m_Calls);
  DeleteAll(m_Factory->m_Assignments);
  DeleteAll(m_Factory->m_Bidirectionals);
  DeleteAll(m_Factory->m_Skips);
  delete m_Factory;
  // Reset so that Get returns null, CopyInstruction yields null, and a later SetUp can start
  // afresh.
  m_Factory = nullptr;
}

OV3Instruction* OV3InstructionFactory::CreateInstruction(const UTString& file, int line) {
  OV3Instruction* instruction = new OV3Instruction(file, line);
  m_Skips.push_back(instruction);
  return instruction;
}

OV3Instruction* OV3InstructionFactory::CreateInstruction(const UTString& file, int line,
                                                         OV3Expression* condition,
                                                         OV3Instruction* then) {
  OV3Instruction* instruction = new OV3Instruction(file, line, condition, then);
  m_IfThens.push_back(instruction);
  return instruction;
}

OV3Instruction* OV3InstructionFactory::CreateInstruction(const UTString& file, int line,
                                                         UTList* instructions) {
  OV3Instruction* instruction = new OV3Instruction(file, line, instructions);
  m_Blocks.push_back(instruction);
  return instruction;
}

OV3Instruction* OV3InstructionFactory::CreateInstruction(const UTString& file, int line,
                                                         const UTString& name,
                                                         UTList* arguments) {
  OV3Instruction* instruction = new OV3Instruction(file, line, name, arguments);
  m_Calls.push_back(instruction);
  return instruction;
}

OV3Instruction* OV3InstructionFactory::CreateInstruction(const UTString& file, int line,
                                                         OV3Instruction::OV3InstructionType kind,
                                                         OV3Expression* lhs, OV3Expression* rhs) {
  OV3Instruction* instruction = new OV3Instruction(file, line, kind, lhs, rhs);
  if (kind == OV3Instruction::ASSIGNMENT) {
    m_Assignments.push_back(instruction);
  } else if (kind == OV3Instruction::BIDIRECTIONAL) {
    m_Bidirectionals.push_back(instruction);
  } else {
    // Any other kind, such as SKIP (5), is deleted unrecorded, so TearDown never sees it; lhs and
    // rhs are left untouched.
    delete instruction;
    return nullptr;
  }
  return instruction;
}

OV3Instruction* OV3InstructionFactory::CreateInstruction(const OV3Instruction& source) {
  // Sub-instructions are created and recorded inside this constructor call: copying an if-then
  // over a block of two assignments records both assignments, then the block, then the if-then.
  OV3Instruction* instruction = new OV3Instruction(source);
  switch (instruction->GetType()) {
    case OV3Instruction::IF_THEN: m_IfThens.push_back(instruction); break;
    case OV3Instruction::BLOCK: m_Blocks.push_back(instruction); break;
    case OV3Instruction::FUNCTION_CALL: m_Calls.push_back(instruction); break;
    case OV3Instruction::BIDIRECTIONAL: m_Bidirectionals.push_back(instruction); break;
    // The choice of vector affects only when TearDown deletes the node, not whether it does.
    default: m_Assignments.push_back(instruction); break;
  }
  return instruction;
}

// Takes and returns void* to serve as the item callback of CopyWithItems; source must really point
// to an OV3Instruction, as the cast is unchecked.
void* OV3InstructionFactory::CopyInstruction(void* source) {
  if (!source || !m_Factory) return nullptr;
  return m_Factory->CreateInstruction(*static_cast<OV3Instruction*>(source));
}
