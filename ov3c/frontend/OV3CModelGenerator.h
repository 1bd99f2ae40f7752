// OV3CModelGenerator: the Read step of ov3c: walks the syntax tree with the name tables of the
// data memory and builds the OV3Model, its expressions and instructions, reporting what it
// cannot accept through the compiler messenger.
#pragma once

#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3Instruction.h"
#include "ov3c/frontend/OV3TypedElement.h"

class OV3Attribute;
class OV3AttributeFactory;
class OV3Block;
class OV3CDataMemory;
class OV3Class;
class OV3CurvePoint;
class OV3Domain;
class OV3ExpressionFactory;
class OV3ExtendedElement;
class OV3Function;
class OV3InstructionFactory;
class OV3Model;
class OV3Operator;
class OV3Record;
class OV3StructuralNode;
class OV3SynchronizedEvent;
class OV3Transition;
class UTASTNode;
class UTAVLTree;
class UTList;
class UTString;

// Result codes of every Generate operation: 0 success; 1 the tree is not of the expected shape,
// or an error was reported and nothing was built; 2 a factory returned no object; 3 a problem
// was reported but the object was built; 5 passes like 0. A sequence keeps the worst code met.
class OV3CModelGenerator {
public:
  // Both modes off, attribute context 6, data memory from the grammar manager, no factories.
  OV3CModelGenerator();
  ~OV3CModelGenerator() {}
  OV3CModelGenerator(const OV3CModelGenerator&) = delete;
  OV3CModelGenerator& operator=(const OV3CModelGenerator&) = delete;

  // Builds the model from the loader's syntax tree; model is set only on 0 or 3 (the caller
  // then owns it), otherwise left untouched with everything built so far deleted. 3 is given
  // only when an error was reported while the model could still be built; problems that were
  // only warnings give 0.
  int GenerateOVModel(OV3Model*& model, const UTString& mainElementName);

  // Declarations.
  int GenerateParameter(UTASTNode& node, UTAVLTree& parameters);
  int GenerateOVRecord(UTASTNode& node, OV3Record*& record);
  int GenerateRecordDeclarations(UTASTNode& node, UTAVLTree& variables, UTList& extends);
  int GenerateOVFunction(UTASTNode& node, OV3Function*& function);
  int GenerateArguments(UTASTNode& node, UTList& arguments);
  int GenerateFunctionArgument(UTASTNode& node, OV3TypedElement*& argument);
  int GenerateFunctionInstructions(UTASTNode& node, UTList& instructions);
  int GenerateOVOperator(UTASTNode& node, OV3Operator*& op);
  int GenerateOVBlock(UTASTNode& node, OV3Block*& block);
  int GenerateOVClass(UTASTNode& node, OV3Class*& aClass);
  // A block with an empty name at node's location and empty containers.
  int GenerateEmptyOVBlock(UTASTNode& node, OV3Block*& block);
  // A domain is delivered whenever its name was found, also with a failing code.
  int GenerateOVDomain(UTASTNode& node, OV3Domain*& domain);
  int GenerateDomainSymbols(UTASTNode& node, const UTString& domain, UTList& symbols);
  int GenerateVariable(UTASTNode& node, UTAVLTree& variables);
  int GenerateEvent(UTASTNode& node, UTAVLTree& events);
  int GenerateObserverQuantity(UTASTNode& node, UTAVLTree& observers);
  int GenerateExtendedClass(UTASTNode& node, OV3ExtendedElement*& extended);
  int GenerateEmbeddedElement(UTASTNode& node, UTList& embeds);
  int GenerateCloneElement(UTASTNode& node, UTList& clones);
  int GenerateAttributes(UTASTNode& node, UTAVLTree& attributes);
  int GenerateAttribute(UTASTNode& node, OV3Attribute*& attribute);
  int GenerateTransitions(UTASTNode& node, UTList& transitions, UTList& hiddenEvents);
  int GenerateLabelledTransition(UTASTNode& node, UTList& transitions);
  int GenerateIndividualTransitions(UTASTNode& node, const UTString& label, UTList& transitions);
  int GenerateListOfSynchronizedEvents(UTASTNode& node, const UTString& label,
                                       OV3Transition*& transition);
  int GenerateSynchronizedEvent(UTASTNode& node, OV3SynchronizedEvent*& member);
  int GenerateHiddenEvents(UTASTNode& node, UTList& hiddenEvents);
  int GenerateAssertion(UTASTNode& node, UTList& assertion);
  // Makes parent the parent of every block of the tree.
  void SetParents(UTAVLTree& blocks, OV3StructuralNode* parent);

  // Expressions; out is null unless something was built.
  int GenerateExpression(UTASTNode& node, OV3Expression*& out);
  int GenerateOperator(OV3Expression::OV3OperatorName op, UTASTNode& node, OV3Expression*& out);
  int GenerateOperatorCall(UTASTNode& node, OV3Expression*& out);
  int GenerateOperatorCallArguments(UTASTNode& node, UTList*& arguments);
  int GenerateSwitchExpression(UTASTNode& node, OV3Expression*& out);
  int GenerateCurve(UTASTNode& node, OV3Expression*& out);
  // out stays null for a point of another shape.
  int GenerateDistributionPoint(UTASTNode& node, OV3CurvePoint*& out);

  // Instructions; out is null unless something was built.
  int GenerateInstruction(UTASTNode& node, OV3Instruction*& out);
  int GenerateIfThenInstruction(UTASTNode& node, OV3Instruction*& out);
  int GenerateIfThenElseInstruction(UTASTNode& node, OV3Instruction*& out);
  int GenerateBlockInstruction(UTASTNode& node, OV3Instruction*& out);
  int GenerateSwitchInstruction(UTASTNode& node, OV3Instruction*& out);
  int GenerateFunctionCallInstruction(UTASTNode& node, OV3Instruction*& out);
  int GenerateFunctionCallArguments(UTASTNode& node, UTList*& arguments);
  int GenerateAssignment(UTASTNode& node, OV3Instruction*& out);
  int GenerateBidirectionalAssignment(UTASTNode& node, OV3Instruction*& out);
  int GenerateSwitchCaseInstruction(UTASTNode& node, OV3Instruction*& out, UTList* conditions);
  int GenerateSwitchDefaultInstruction(UTASTNode& node, OV3Instruction*& out, UTList* conditions);
  int GenerateSwitchCaseConditionInstruction(OV3Expression*& out, OV3Expression*& condition,
                                             UTList* conditions);
  int GenerateSwitchDefaultConditionInstruction(OV3Expression*& out, UTList* conditions,
                                                const UTString& file, int line);

  // The two checks that model building runs (main element named on the command line,
  // distribution name of a "delay" attribute); the model checker offers them too.
  static int CheckMainElement(OV3CDataMemory* memory, const UTString& name);
  static int CheckDelayFunctionName(OV3Attribute* attribute);

private:
  struct Clauses;

  int GenerateStructuralClauses(UTASTNode& node, bool isClass, Clauses& clauses);
  int GenerateType(UTASTNode& node, OV3TypedElement::Type& type, UTString& typeName);
  int GenerateTypedValue(UTASTNode& node, UTString& name, OV3TypedElement::Type& type,
                         UTString& typeName, OV3Expression*& value);
  int ResolveName(UTASTNode& node, OV3Expression*& out);
  OV3Expression* NewSymbol(UTASTNode& node, const UTString& text);
  OV3Expression* NewNot(const UTString& file, int line, OV3Expression& operand);
  OV3Instruction* NewIfThen(const UTString& file, int line, OV3Expression* condition,
                            OV3Instruction* then);
  // Records that an error was reported although the object was built (code 3).
  int ErrorKeptBuilding() {
    m_ErrorReported = true;
    return 3;
  }

  bool m_LeftHandSideMode;
  bool m_SymbolMode;
  int m_AttributeContext;
  OV3CDataMemory* m_DataMemory;
  OV3InstructionFactory* m_InstructionFactory;
  OV3ExpressionFactory* m_ExpressionFactory;
  OV3AttributeFactory* m_AttributeFactory;
  // Tells a 3 that follows a reported error from one that follows warnings only.
  bool m_ErrorReported;
};
