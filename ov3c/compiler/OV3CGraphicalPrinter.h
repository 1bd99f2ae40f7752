// OV3CGraphicalPrinter: writes the main element of an Orvane model as a block diagram in XML
// (ov3c --graphical): nested boxes with ports, and the assertion as connection boxes joined by
// polylines. Structure only: no coordinates.
#pragma once
#include "utility/UTIndenter.h"

class OV3Expression;
class OV3ExtendedElement;
class OV3Instruction;
class OV3Model;
class OV3StructuralNode;
class OV3Variable;
class UTAVLTree;
class UTList;
class UTString;
class UTTextWriter;

// Results: 0 success, 1 failure (an extends naming no class, a null argument). The pending
// list holds UTPair items (heap UTString path, assertion instruction): constant assignments
// whose target lies in a box below, waiting for that box.
class OV3CGraphicalPrinter {
public:
  OV3CGraphicalPrinter(OV3Model& model, UTTextWriter& writer);
  ~OV3CGraphicalPrinter() {}

  // The whole document; the name (the output file) does not appear in it.
  int PrintGraphical(const UTString& name);
  void PrintGraphicalHeader();
  void PrintGraphicalFooter();
  void PrintGraphicalModelHeader(const UTString& name);
  void PrintGraphicalModelFooter();
  void PrintGraphicalBoxHeader(const UTString& name, const UTString& type);
  void PrintGraphicalBoxFooter();

  int PrintGraphicalModel(OV3StructuralNode& node);
  int PrintGraphicalBox(OV3StructuralNode& node, UTList& pending);
  int PrintGraphicalClass(const UTString& className, const UTString& instanceName,
                          UTList& pending);
  int PrintGraphicalExtendedClass(OV3ExtendedElement& element, UTList& pending);
  int PrintGraphicalBoxElements(OV3StructuralNode& node, UTList& pending);
  int PrintGraphicalVariable(OV3Variable& variable, UTList& pending);
  int PrintGraphicalPort(OV3Variable& variable);

  int PrintGraphicalInstruction(OV3Instruction* instruction);
  int PrintGraphicalConnection(OV3Expression& expression, const UTString& output,
                               const UTString& name);
  void PrintGraphicalConstant(OV3Expression& expression, const UTString& output,
                              const UTString& name);
  // Writes the generated name of a constant, operator or call as the current input's name and
  // saves the pair (heap name, expression) in saved; 1 and nothing written for other kinds.
  int PrintAndSaveSubExpression(OV3Expression& expression, UTList& saved);
  void PrintGraphicalPolylineAssignment(const UTString& source, const UTString& target);
  void PrintGraphicalPolylineBidirectionalAssignment(const UTString& source,
                                                     const UTString& target);

  // Moves the node's constant assignments aimed below the node (a dotted left side) to the
  // pending list; moved lists the instructions moved, which the node then does not print.
  int CheckUpdatedFlowVariablesIntoAssertion(OV3StructuralNode& node, UTList& pending,
                                             UTAVLTree& moved);
  int CheckUpdatedFlowVariables(OV3Instruction* instruction, UTList& pending, UTAVLTree& moved);
  bool ContainsOnLyConstants(OV3Expression* expression);
  int PrintGraphicalUpdatedFlowVariables(UTList& pending, const UTString& boxName);
  int PrintRemainingInstructionsUpdatedFlowVariables(UTList& pending, const UTString& boxName);

  // Frees the pairs of a pending list (path string and pair, not the instruction).
  static void FreePending(UTList& pending);

private:
  void Line(const UTString& text);
  UTString NextName(const UTString& base);
  UTString ConnectionType(OV3Expression& expression);
  // Shared walk of the two pending passes: print is called for each pair whose path, shortened
  // by the box prefix, names a variable of the box itself.
  template <typename Print>
  int WalkPending(UTList& pending, const UTString& boxName, Print print);
  int PrintBoxContent(OV3StructuralNode& node, const UTString& prefix, UTList& pending);

  UTIndenter m_Indenter;
  OV3Model& m_Model;
  UTTextWriter& m_Writer;
  int m_Counter;
};
