// OV3InformationPrinter: the declaration counts of an Orvane model as built by the front end,
// printed by ov3c on request (--orvane-information). One printer serves one printout.
#pragma once

class OV3Instruction;
class OV3Model;
class OV3StructuralNode;
class UTAVLTree;
class UTList;
class UTTextWriter;

class OV3InformationPrinter {
public:
  OV3InformationPrinter();
  ~OV3InformationPrinter() {}

  void PrintOV3Information(UTTextWriter& writer, OV3Model& model);
  // Fills the counters; null trees and items count nothing.
  void ComputeInformation(OV3Model& model);
  void ComputeInFunction(UTAVLTree* functions);
  void ComputeInRecords(UTAVLTree* records);
  void ComputeInClasses(UTAVLTree* classes);
  void ComputeInBlocks(UTAVLTree* blocks);
  // Declared sub-blocks first, so a nested block counts once for each count of its parent.
  void ComputeInStructuralNode(OV3StructuralNode* node);
  void ComputeInVariables(UTAVLTree* variables);
  void ComputeInInstructions(UTList* instructions);
  void ComputeInInstruction(OV3Instruction* instruction);

  int GetNonAtomicVariableNumber() const { return m_NonAtomicVariables; }
  int GetInitNumber() const { return m_Inits; }
  int GetResetNumber() const { return m_Resets; }
  int GetParameterNumber() const { return m_Parameters; }
  int GetEventNumber() const { return m_Events; }
  int GetTransitionNumber() const { return m_Transitions; }
  int GetAssignmentNumber() const { return m_Assignments; }
  int GetObserverNumber() const { return m_Observers; }

private:
  int m_NonAtomicVariables;
  int m_Inits;
  int m_Resets;
  int m_Parameters;
  int m_Events;
  int m_Transitions;
  int m_Assignments;
  int m_Observers;
};
