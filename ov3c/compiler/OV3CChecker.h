// OV3CChecker: the semantic checks of a built Orvane model (class use, init and reset, names,
// delays, variable use in actions and assertions); stateless, every operation is static.
#pragma once

#include <set>
#include <string>

class OV3Attribute;
class OV3CDataMemory;
class OV3Event;
class OV3Expression;
class OV3ExtendedElement;
class OV3Instruction;
class OV3Model;
class OV3StructuralNode;
class OV3Variable;
class UTAVLTree;
class UTList;
class UTString;

// Result codes: 0 success; 1 broken structure (null item, missing tree or expression) or a
// failed check that stops; 2 an expression, list or attribute could not be made; 3 from
// CheckOV3Model when semantic errors were reported; 4 recursive use or extension of a class.
// Name checks report each error, set errorsFound and go on.
class OV3CChecker {
public:
  // The model check of the pipeline. Changes the model: unused classes are deleted, bare
  // identifiers naming nothing become Symbol constants (when the model has a Symbol variable),
  // Symbol init/reset values naming a parameter become parameter references.
  static int CheckOV3Model(OV3Model& model);
  // 0 when name is empty or a declared block or class; else reports and gives 1.
  static int CheckMainElement(OV3CDataMemory* memory, const UTString& name);

  // Class pruning: keeps the classes the main element reaches, through extends, declared
  // blocks and class-typed variables. A cycle of use or extension, through the parent chain or
  // through other classes, is reported and gives 4.
  static int CheckClassesInMainElement(OV3Model& model);
  static int CheckClassesInStructuralNode(UTAVLTree& classes, UTAVLTree& used,
                                          OV3StructuralNode& node);
  static int RemoveItemsIntoOldClasses(UTAVLTree& oldClasses, UTAVLTree& used);
  static bool CheckRecursiveClassExtends(OV3ExtendedElement& element, OV3StructuralNode& node);
  static bool CheckRecursiveClassUseVariable(OV3Variable& variable, OV3StructuralNode& node);

  static int CheckParametersConsistency(bool& errorsFound, OV3Model& model);
  static bool CheckType(const UTString& typeName, OV3Model& model);
  static int CheckParametersNameConsistency(bool& errorsFound, UTAVLTree* parameters);
  static int CheckObserversNameConsistency(bool& errorsFound, UTAVLTree* observers);
  static int CheckVariablesNameConsistency(bool& errorsFound, UTAVLTree* variables);
  static int CheckEventsNameConsistency(bool& errorsFound, UTAVLTree* events);
  static int CheckVariablesInitResetConsistency(bool& errorsFound, UTAVLTree* variables,
                                                UTAVLTree* domains, UTAVLTree* parameters);
  static bool CheckIsAtomicVariable(OV3Variable& variable, UTAVLTree* domains);
  static int CheckVariableInitResetConsistency(bool& errorsFound, OV3Variable& variable);
  static int RefreshVariableAccordingSymbolParameter(OV3Variable& variable,
                                                     UTAVLTree* parameters);
  static int CheckVariablesSeveralDeclaration(bool& errorsFound, UTAVLTree* variables,
                                              UTList* extendedElements);
  static int CheckExtendedClassesConsistency(bool& errorsFound, OV3StructuralNode& node,
                                             UTAVLTree* classes);
  // 0 found, 3 not found (also for a null class in the tree), 1 name or tree missing.
  static int CheckExtendedClassConsistency(const UTString* className, UTAVLTree* classes);
  static int CheckNamesConsistencyInBlock(bool& errorsFound, OV3StructuralNode& block,
                                          UTAVLTree* classes);
  static int CheckNamesConsistencyInClass(bool& errorsFound, OV3StructuralNode& aClass,
                                          UTAVLTree* classes);

  static int RewriteSymbolValue(OV3StructuralNode& node, OV3Model& model);
  static int RewriteSymbolValueIntoInstruction(OV3Instruction* instruction,
                                               OV3StructuralNode& node, OV3Model& model);
  static int RewriteSymbolValueIntoExpression(OV3Expression* expression, OV3StructuralNode& node,
                                              OV3Model& model);
  static int RewriteSymbolValueIntoVariable(OV3Expression& expression, OV3StructuralNode& node,
                                            OV3Model& model);

  // Delays: the distribution name of a "delay" attribute (model builder); the completion of an
  // event's delay (GTS generation), which may add a default delay or wrap a constant in Dirac.
  static int CheckDelayFunctionName(OV3Attribute* attribute);
  static int CheckDelayConsistency(OV3Event& event);
  static bool CheckIsGoodNumberOfArguments(OV3Expression& expression, int count);
  static int ChangeConstantExpressionToDiracDelay(OV3Attribute& attribute);
  static int AddDefaultDelayToEvent(UTAVLTree* attributes, const UTString& file, int line);

  // Variable use: only state variables are assigned in actions, only flow variables in
  // assertions; an unknown name is reported. The first report gives 1.
  static int CheckVariablesInstructionExpressionConsistency(OV3Expression* expression,
                                                            UTAVLTree* variables,
                                                            bool inAction);
  static int CheckVariablesInstructionConsistency(OV3Instruction* instruction,
                                                  UTAVLTree* variables, bool inAction);
  static bool CheckVariableActionAssertionConsistency(OV3Variable& variable, bool inAction);

  // True when the expression is an element or parameter reference to exactly that name.
  static bool CheckExpressionNamesTheName(const UTString& name, OV3Expression* expression);
  // False only for a constant whose value is not a real.
  static bool CheckIsRealConstantValue(OV3Expression* expression);
  static int CheckVariableSeveralDeclarationForExtendedClasses() { return 0; }

private:
  // pruned: names of the classes the pruning removed, for the top-level blocks (null else).
  static int CheckNode(bool& errorsFound, OV3StructuralNode* node, OV3Model& model,
                       bool isClass, bool symbols, const std::set<std::string>* pruned);
  static int CheckNamesConsistency(bool& errorsFound, OV3StructuralNode& node, bool isClass);
  static int CheckClassesWalk(UTAVLTree& classes, UTAVLTree& used, UTAVLTree& onPath,
                              OV3StructuralNode& node);
};
