// OV3InstructionFactory: process-wide maker and owner of every Orvane instruction; TearDown
// deletes them all.
#pragma once

#include <vector>

#include "ov3c/frontend/OV3Instruction.h"
#include "utility/UTList.h"

class OV3InstructionFactory {
public:
  // Creates the singleton when absent; always 0.
  static int SetUp();
  static OV3InstructionFactory* Get() { return m_Factory; }
  // Deletes every recorded instruction, then the factory.
  static void TearDown();

  // A skip.
  OV3Instruction* CreateInstruction(const UTString& file, int line);
  OV3Instruction* CreateInstruction(const UTString& file, int line, OV3Expression* condition,
                                    OV3Instruction* then);
  OV3Instruction* CreateInstruction(const UTString& file, int line, UTList* instructions);
  OV3Instruction* CreateInstruction(const UTString& file, int line, const UTString& name,
                                    UTList* arguments);
  // Kinds 3 and 4 only; null for any other kind.
  OV3Instruction* CreateInstruction(const UTString& file, int line,
                                    OV3Instruction::OV3InstructionType kind, OV3Expression* lhs,
                                    OV3Expression* rhs);
  // Deep copy, recorded (a copied skip with the assignments).
  OV3Instruction* CreateInstruction(const OV3Instruction& source);

  // Copy callback for instruction lists: null for null or without a factory.
  static void* CopyInstruction(void* source);

private:
  OV3InstructionFactory() {}
  ~OV3InstructionFactory() {}
  OV3InstructionFactory(const OV3InstructionFactory&) = delete;
  OV3InstructionFactory& operator=(const OV3InstructionFactory&) = delete;

  static OV3InstructionFactory* m_Factory;
  // perf: a vector of pointers records each instruction in 8 bytes instead of a 24-byte list
  // cell; only TearDown reads it.
  std::vector<OV3Instruction*> m_IfThens;
  std::vector<OV3Instruction*> m_Blocks;
  std::vector<OV3Instruction*> m_Calls;
  std::vector<OV3Instruction*> m_Assignments;
  std::vector<OV3Instruction*> m_Bidirectionals;
  std::vector<OV3Instruction*> m_Skips;
};
