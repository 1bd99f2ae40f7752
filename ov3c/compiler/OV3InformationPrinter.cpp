// OV3InformationPrinter: declaration counts of an Orvane model: the declarations are counted
// once each, not once per instance.
#include "ov3c/compiler/OV3InformationPrinter.h"

#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3Function.h"
#include "ov3c/frontend/OV3Instruction.h"
#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3Record.h"
#include "ov3c/frontend/OV3StructuralNode.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

namespace {

// Walks an Orvane model and adds up its declarations in counters held by the printer, then writes
// the totals as lines of text. PrintOV3Information first writes the sizes of the model's own
// trees, then runs ComputeInformation and writes the counters it has filled.
// ComputeInStructuralNode and ComputeInBlocks call each other to go down nested blocks, while
// variables and instructions have walks of their own. Null trees and lists count as empty
// throughout.
int Size(const UTAVLTree* tree) { return tree == nullptr ? 0 : tree->GetItemNumber(); }
int Size(const UTList* list) { return list == nullptr ? 0 : list->GetItemNumber(); }

void Line(UTTextWriter& writer, const char* head, int number) {
  UTString text(head);
  text.Append(UTString::ToString(number));
  text.Append("\n");
  writer.Write(text);
}

// Null items are handed on too, so a visitor has to test its item before using it.
template <typename Visit>
void ForEach(UTAVLTree* tree, Visit visit) {
  if (tree == nullptr) return;
  UTAVLTreeCursor cursor(tree);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment())
    visit(cursor.GetItem());
}

}  // namespace

// The counters start at zero here and are only added to afterwards, so a second ComputeInformation
// on the same printer gives the sum of both runs.
OV3InformationPrinter::OV3InformationPrinter()
    : m_NonAtomicVariables(0),
      m_Inits(0),
      m_Resets(0),
      m_Parameters(0),
      m_Events(0),
      m_Transitions(0),
      m_Assignments(0),
      m_Observers(0) {}

void OV3InformationPrinter::PrintOV3Information(UTTextWriter& writer, OV3Model& model) {
  OV3StructuralNode* main = model.GetMainElement();
  writer.Write(UTString("  Orvane model information:\n"));
  Line(writer, "    External parameter(s): ", Size(model.GetParameters()));
  Line(writer, "    Domain(s): ", Size(model.GetDomains()));
  Line(writer, "    Function(s): ", Size(model.GetFunctions()));
  Line(writer, "    Operator(s): ", Size(model.GetOperators()));
  Line(writer, "    Record(s): ", Size(model.GetRecords()));
  // The main element adds one to its own kind: to the classes if it is not a block, else to the
  // blocks if it has a name. With two classes in the tree and a main class, this line shows 3.
  Line(writer, "    Class(es): ",
       Size(model.GetClasses()) + (main != nullptr && !main->IsBlock() ? 1 : 0));
  Line(writer, "    Block(s): ",
       Size(model.GetBlocks()) +
           (main != nullptr && main->IsBlock() && !main->GetName().IsEmpty() ? 1 : 0));
  // Has to run before the lines below, which print the counters it fills.
  ComputeInformation(model);
  Line(writer, "    Non atomic variable(s): ", m_NonAtomicVariables);
  Line(writer, "    State variable(s): ", m_Inits);
  Line(writer, "    Flow variable(s): ", m_Resets);
  Line(writer, "    Parameter(s): ", m_Parameters);
  Line(writer, "    Event(s): ", m_Events);
  Line(writer, "    Transition(s): ", m_Transitions);
  Line(writer, "    Instruction(s) in assertion(s): ", m_Assignments);
  Line(writer, "    Observer(s): ", m_Observers);
}

void OV3InformationPrinter::ComputeInformation(OV3Model& model) {
  ComputeInFunction(model.GetFunctions());
  ComputeInRecords(model.GetRecords());
  ComputeInClasses(model.GetClasses());
  ComputeInBlocks(model.GetBlocks());
  // An unnamed main block adds nothing to the block line above, yet its contents are counted here.
  ComputeInStructuralNode(model.GetMainElement());
}

void OV3InformationPrinter::ComputeInFunction(UTAVLTree* functions) {
  ForEach(functions, [this](void* item) {
    if (item != nullptr) ComputeInInstructions(static_cast<OV3Function*>(item)->GetInstructions());
  });
}

void OV3InformationPrinter::ComputeInRecords(UTAVLTree* records) {
  ForEach(records, [this](void* item) {
    if (item != nullptr) ComputeInVariables(static_cast<OV3Record*>(item)->GetVariables());
  });
}

void OV3InformationPrinter::ComputeInClasses(UTAVLTree* classes) {
  ForEach(classes,
          [this](void* item) { ComputeInStructuralNode(static_cast<OV3StructuralNode*>(item)); });
}

void OV3InformationPrinter::ComputeInBlocks(UTAVLTree* blocks) {
  ForEach(blocks,
          [this](void* item) { ComputeInStructuralNode(static_cast<OV3StructuralNode*>(item)); });
}

void OV3InformationPrinter::ComputeInStructuralNode(OV3StructuralNode* node) {
  if (node == nullptr) return;
  ComputeInBlocks(node->GetDeclaredBlocks());
  ComputeInVariables(node->GetVariables());
  m_Parameters += Size(node->GetParameters());
  m_Events += Size(node->GetEvents());
  // Transitions are counted as list items and not entered, so assignments in their actions leave
  // m_Assignments as it is.
  m_Transitions += Size(node->GetTransitions());
  ComputeInInstructions(node->GetAssertion());
  m_Observers += Size(node->GetObservers());
}

void OV3InformationPrinter::ComputeInVariables(UTAVLTree* variables) {
  ForEach(variables, [this](void* item) {
    OV3Variable* variable = static_cast<OV3Variable*>(item);
    if (variable == nullptr) return;
    // Record and class variables return before their attributes are read, so an init or reset on
    // them is not counted.
    if (variable->GetKind() == OV3Variable::RECORD || variable->GetKind() == OV3Variable::CLASS) {
      ++m_NonAtomicVariables;
      return;
    }
    // The state and flow lines count attributes, so a variable with both counts on both.
    ForEach(variable->GetAttributes(), [this](void* a) {
      OV3Attribute* attribute = static_cast<OV3Attribute*>(a);
      if (attribute == nullptr) return;
      if (attribute->GetName() == "init") ++m_Inits;
      if (attribute->GetName() == "reset") ++m_Resets;
    });
  });
}

void OV3InformationPrinter::ComputeInInstructions(UTList* instructions) {
  if (instructions == nullptr) return;
  for (UTListCell* cell = instructions->GetNthCell(1); cell != nullptr;
       cell = cell->GetNextCell())
    ComputeInInstruction(static_cast<OV3Instruction*>(cell->GetItem()));
}

// Counts the assignments at the leaves; an if or a block adds nothing itself. For example, "if c
// then { a := 1; b := 2; }" adds 2. Function bodies and assertions both come through here and
// share the counter.
void OV3InformationPrinter::ComputeInInstruction(OV3Instruction* instruction) {
  if (instruction == nullptr) return;
  switch (instruction->GetType()) {
    case OV3Instruction::IF_THEN:
      ComputeInInstruction(instruction->GetThenInstruction());
      break;
    case OV3Instruction::BLOCK:
      ComputeInInstructions(instruction->GetBlockOfInstructions());
      break;
    case OV3Instruction::ASSIGNMENT:
    case OV3Instruction::BIDIRECTIONAL:
      ++m_Assignments;
      break;
    default:
      break;
  }
}
