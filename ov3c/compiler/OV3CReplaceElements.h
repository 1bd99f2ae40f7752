// OV3CReplaceElements: the expansion step before flattening: inlines user operator and
// function calls in place, then rewrites embeds aliases and expands clones declarations.
#pragma once

#include <vector>

#include "utility/UTString.h"

class OV3Attribute;
class OV3Expression;
class OV3ExpressionFactory;
class OV3Instruction;
class OV3InstructionFactory;
class OV3Model;
class OV3StructuralNode;
class OV3Transition;
class UTAVLTree;
class UTList;

// Result codes: 0 success (3 and 5 pass as success); 1 a reported error (recursive operators,
// wrong argument counts, undefined or nested function calls, an argument that cannot stand
// for a path) or a missing item where the walk expects one; 2 no copy could be made. A failure
// leaves the model partly expanded.
class OV3CReplaceElements {
public:
  explicit OV3CReplaceElements(OV3Model& model);
  ~OV3CReplaceElements() {}
  OV3CReplaceElements(const OV3CReplaceElements&) = delete;
  OV3CReplaceElements& operator=(const OV3CReplaceElements&) = delete;

  // Operator pass, function pass, embeds substitution and clones expansion, each when the
  // model has something for it; the code of the last step run.
  int ReplaceElements();

private:
  enum Pass { OPERATOR_PASS, FUNCTION_PASS };

  // The formals and actuals of one call being inlined, substituted simultaneously.
  struct Binding {
    const UTString* call;
    const UTString* file;
    int line;
    std::vector<const UTString*> formals;
    std::vector<OV3Expression*> actuals;
  };

  int CheckRecursiveOperators();
  int ReplaceElementCalls();
  int ReplaceElementCallsInOperators();
  int ReplaceElementCallsInOperator(void* item);
  int ReplaceElementCallsInFunctions();
  int ReplaceElementCallsInRecords();
  int ReplaceElementCallsInModelParameters();
  int ReplaceElementCallsInClasses();
  int ReplaceElementCallsInBlocks(UTAVLTree* blocks);
  int ReplaceElementCallsInClass(OV3StructuralNode& node);
  int ReplaceElementCallsInBlock(OV3StructuralNode& node);
  int ReplaceElementCallsInVariables(UTAVLTree* variables);
  int ReplaceElementCallsInEvents(UTAVLTree* events);
  int ReplaceElementCallsInEvent(void* item);
  int ReplaceElementCallsInExtendedClasses(UTList* extended);
  int ReplaceElementCallsInAttributes(UTAVLTree* attributes);
  int ReplaceElementCallsInAttribute(OV3Attribute* attribute);
  int ReplaceElementCallsInParameters(UTAVLTree* parameters);
  int ReplaceElementCallsInObservers(UTAVLTree* observers);
  int ReplaceElementCallsInTransitions(UTList* transitions);
  int ReplaceElementCallsInTransition(OV3Transition* transition);
  int ReplaceElementCallsInInstructions(UTList* instructions);
  int ReplaceElementCallsInInstruction(OV3Instruction* instruction);

  int WalkWithRewalk(OV3Expression* expression);
  int ReplaceOperatorCallsInInstruction(OV3Instruction* instruction);
  int ReplaceOperatorCallsInExpression(OV3Expression* expression);
  int ReplaceOperatorCallsInOperatorExpression(OV3Expression& call);
  int ReplaceOperatorCallsArguments(OV3Expression& copy, Binding& binding);

  int ReplaceFunctionCallsInInstruction(OV3Instruction* instruction);
  int ReplaceFunctionCallInInstruction(OV3Instruction& call);
  int ReplaceFunctionCallsArguments(OV3Instruction& instruction, Binding& binding);
  int ReplaceFunctionCallsArgument(OV3Instruction* instruction, Binding& binding);

  int ReplaceArgumentInExpression(OV3Expression* expression, Binding& binding);
  // Rebuilds a dotted name with every piece that is a formal replaced by its actual's name;
  // gives the index of the first formal replaced, or -1 when none was.
  int ReplaceStringInPath(const UTString& name, Binding& binding, UTString& result);

  OV3Model& m_Model;
  Pass m_Pass;
  UTAVLTree* m_Operators;
  UTAVLTree* m_Functions;
  UTAVLTree* m_Records;
  UTAVLTree* m_Parameters;
  OV3InstructionFactory* m_Instructions;
  OV3ExpressionFactory* m_Expressions;
  bool m_InDelay;
  bool m_Rewalk;
};
