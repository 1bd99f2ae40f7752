// OV3Instruction: construction and deep copy of instruction nodes.
#include "ov3c/frontend/OV3Instruction.h"

#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "utility/UTFixedPool.h"
#include "utility/UTList.h"

// Builds instruction nodes, one constructor per shape, each setting its kind and leaving the
// fields of the other shapes null or empty. Copying and assignment share CopyContent, which
// duplicates sub-instructions and expressions through their factories, so the copies are recorded
// there. The destructor frees only the two lists, since the nodes they point to belong to the
// factories.
OV3Instruction::OV3Instruction(const UTString& file, int line)
    : OV3DeclarationInformation(file, line), m_Kind(SKIP), m_Lhs(nullptr), m_Rhs(nullptr),
      m_Condition(nullptr), m_Then(nullptr), m_Block(nullptr), m_FunctionName(UTString::Empty()),
      m_Arguments(nullptr) {}

// The kind is stored unchecked; the instruction factory is what limits it to the two assignment
// kinds.
OV3Instruction::OV3Instruction(const UTString& file, int line, OV3InstructionType kind,
                               OV3Expression* lhs, OV3Expression* rhs)
    : OV3DeclarationInformation(file, line), m_Kind(kind), m_Lhs(lhs), m_Rhs(rhs),
      m_Condition(nullptr), m_Then(nullptr), m_Block(nullptr), m_FunctionName(UTString::Empty()),
      m_Arguments(nullptr) {}

OV3Instruction::OV3Instruction(const UTString& file, int line, OV3Expression* condition,
                               OV3Instruction* then)
    : OV3DeclarationInformation(file, line), m_Kind(IF_THEN), m_Lhs(nullptr), m_Rhs(nullptr),
      m_Condition(condition), m_Then(then), m_Block(nullptr),
      m_FunctionName(UTString::Empty()), m_Arguments(nullptr) {}

OV3Instruction::OV3Instruction(const UTString& file, int line, UTList* instructions)
    : OV3DeclarationInformation(file, line), m_Kind(BLOCK), m_Lhs(nullptr), m_Rhs(nullptr),
      m_Condition(nullptr), m_Then(nullptr), m_Block(instructions),
      m_FunctionName(UTString::Empty()), m_Arguments(nullptr) {}

OV3Instruction::OV3Instruction(const UTString& file, int line, const UTString& function,
                               UTList* arguments)
    : OV3DeclarationInformation(file, line), m_Kind(FUNCTION_CALL), m_Lhs(nullptr),
      m_Rhs(nullptr), m_Condition(nullptr), m_Then(nullptr), m_Block(nullptr),
      m_FunctionName(function), m_Arguments(arguments) {}

OV3Instruction::OV3Instruction(const OV3Instruction& other)
    : OV3DeclarationInformation(other.GetFileDeclaration(), other.GetLineDeclaration()),
      m_Kind(other.m_Kind), m_Lhs(nullptr), m_Rhs(nullptr), m_Condition(nullptr),
      m_Then(nullptr), m_Block(nullptr), m_FunctionName(UTString::Empty()), m_Arguments(nullptr) {
  // The fields are already null here, and the copied sub-nodes are created before this node itself
  // is recorded by its factory.
  CopyContent(other);
}

OV3Instruction& OV3Instruction::operator=(const OV3Instruction& other) {
  // Without this test, self-assignment would free the lists and then copy from them.
  if (this == &other) return *this;
  // Only the lists are freed; the old operands, condition and then-instruction are merely dropped,
  // as their factories keep them until TearDown.
  delete m_Block;
  delete m_Arguments;
  CopyContent(other);
  return *this;
}

OV3Instruction::~OV3Instruction() {
  delete m_Block;
  delete m_Arguments;
}

void* OV3Instruction::operator new(std::size_t size) {
  return UTFixedPool<sizeof(OV3Instruction)>::AllocateFor(size);
}

// The destructor is virtual, so size is that of the object's real type and matches the one given
// to operator new.
void OV3Instruction::operator delete(void* instruction, std::size_t size) {
  UTFixedPool<sizeof(OV3Instruction)>::ReleaseFor(instruction, size);
}

void OV3Instruction::CopyContent(const OV3Instruction& other) {
  m_Kind = other.m_Kind;
  m_FunctionName = other.m_FunctionName;
  // Cleared first so that a part which other lacks, or whose factory is absent, ends up null
  // instead of keeping a stale pointer.
  m_Then = nullptr;
  m_Block = nullptr;
  m_Lhs = m_Rhs = m_Condition = nullptr;
  m_Arguments = nullptr;
  if (OV3InstructionFactory* instructions = OV3InstructionFactory::Get()) {
    // This recurses through the copy constructor, so nesting depth in the source becomes call
    // depth.
    if (other.m_Then) m_Then = instructions->CreateInstruction(*other.m_Then);
    if (other.m_Block)
      m_Block = other.m_Block->CopyWithItems(OV3InstructionFactory::CopyInstruction);
  }
  if (OV3ExpressionFactory* expressions = OV3ExpressionFactory::Get()) {
    if (other.m_Lhs) m_Lhs = expressions->CreateExpression(*other.m_Lhs);
    if (other.m_Rhs) m_Rhs = expressions->CreateExpression(*other.m_Rhs);
    if (other.m_Condition) m_Condition = expressions->CreateExpression(*other.m_Condition);
    if (other.m_Arguments)
      m_Arguments = other.m_Arguments->CopyWithItems(OV3ExpressionFactory::CopyExpression);
  }
}

void OV3Instruction::Free(void* instruction) { delete static_cast<OV3Instruction*>(instruction); }
