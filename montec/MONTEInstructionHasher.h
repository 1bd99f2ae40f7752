// MONTEInstructionHasher: the canonical text of an assignment or conditional assignment of the
// assertion; equal texts share one generated function, different instructions never meet.
#pragma once

class GTSInstruction;
class MONTEDataMemory;
class UTString;

// Callers pass 5.
typedef int INSTRUCTION_PRINTER_TYPE;

class MONTEInstructionHasher {
public:
  MONTEInstructionHasher(MONTEDataMemory const& memory, INSTRUCTION_PRINTER_TYPE type)
      : m_Memory(memory), m_Type(type), m_TypeFixed(type != 0), m_Text(nullptr) {}

  // A new string owned by the caller: state target "g_s_" T "_value = " e ";\n"; flow target
  // "{g_f_" T "_value = " e ";\n" "g_f_" T "_set = true;}\n"; a conditional assignment
  // "if( " c " )\n" then the same with " ;\n" in place of ";\n"; the empty text for another
  // kind or a missing part. T is the target's name in its exact form.
  UTString* HashInstruction(GTSInstruction& instruction);

  INSTRUCTION_PRINTER_TYPE GetType() const { return m_Type; }

private:
  void Build(GTSInstruction& instruction);

  MONTEDataMemory const& m_Memory;
  INSTRUCTION_PRINTER_TYPE m_Type;
  bool m_TypeFixed;
  UTString* m_Text;
};
