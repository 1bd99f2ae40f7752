// OV3CGTSModelGenerator: translates the flat Orvane model into a GTS model, expanding
// synchronisations into products of their members' transitions on the way.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>

#include "utility/UTList.h"
#include "utility/UTString.h"

class GTSAttribute;
class GTSDistribution;
class GTSDomain;
class GTSEvent;
class GTSExpression;
class GTSInstruction;
class GTSInstructionManager;
class GTSModel;
class GTSObserver;
class GTSParameter;
class GTSVariable;
class GTSVariableReference;
class OV3Attribute;
class OV3Domain;
class OV3Event;
class OV3Expression;
class OV3ExpressionFactory;
class OV3FlatModel;
class OV3Instruction;
class OV3InstructionFactory;
class OV3Observer;
class OV3Parameter;
class OV3SynchronizedEvent;
class OV3Transition;
class OV3Variable;
class UTArray;
class UTAVLTree;

// Result codes: 0 success; 3 and 5 count as success (for parameters a 3 means "refers to a
// parameter not generated yet", for expressions "a name became a symbol constant"); 1 a model
// fault (reported where a message exists); 2 nothing could be made.
// The generator changes the flat model it reads: events hidden by attribute join the flat
// node's hidden-event list, delays are completed in place and members get participation marks.
class OV3CGTSModelGenerator {
public:
  OV3CGTSModelGenerator();
  ~OV3CGTSModelGenerator();
  OV3CGTSModelGenerator(const OV3CGTSModelGenerator&) = delete;
  OV3CGTSModelGenerator& operator=(const OV3CGTSModelGenerator&) = delete;

  // Sets out (owned by the caller) only on success; on failure every GTS part made is freed.
  int GenerateGTSModel(OV3FlatModel& model, GTSModel*& out);

  int GenerateDomains(UTAVLTree& flatDomains, UTAVLTree& domains);
  int GenerateDomain(OV3Domain& flatDomain, GTSDomain*& domain);
  int GenerateSymbols(UTList& symbols, UTList& copies);
  int GenerateParameters();
  int GenerateParameter(OV3Parameter& flatParameter, GTSParameter*& parameter);
  int GenerateParameterExpression(OV3Expression& expression, GTSExpression*& out);
  int GenerateParameterExpressionArguments(UTList& arguments, UTList& out);
  int GenerateVariables();
  int GenerateVariable(int id, OV3Variable& flatVariable, GTSVariable*& variable);
  int GenerateEvents();
  int GenerateEvent(OV3Event& flatEvent, GTSEvent*& event);
  bool IsEventToGenerate(OV3Event& event);
  int GenerateAttributes(UTAVLTree& flatAttributes, UTAVLTree& attributes);
  int GenerateAttribute(OV3Attribute& flatAttribute, GTSAttribute*& attribute);
  int GenerateDistribution(OV3Expression& expression, GTSDistribution*& distribution);
  int GenerateObservers();
  int GenerateObserver(int id, OV3Observer& flatObserver, GTSObserver*& observer);
  int GenerateExpression(OV3Expression& expression, GTSExpression*& out);
  int GenerateExpressionArguments(UTList& arguments, UTList& out);
  int GenerateVariableReference(OV3Expression& name, GTSVariableReference*& out);
  int GenerateInstruction(OV3Instruction& instruction, GTSInstructionManager& manager,
                          UTList& out, bool inAction);
  int GenerateIfThen(OV3Instruction& instruction, GTSInstructionManager& manager, UTList& out,
                     bool inAction);
  int GenerateAssignment(OV3Expression& left, OV3Expression& right,
                         GTSInstructionManager& manager, GTSInstruction*& out);
  int GenerateConditionalAssignment(GTSExpression& condition, OV3Expression& left,
                                    OV3Expression& right, GTSInstructionManager& manager,
                                    GTSInstruction*& out);
  int GenerateActionBlock(UTList& instructions, GTSInstructionManager& manager,
                          GTSInstruction*& out);
  int GenerateAssertion(UTList& flatAssertion, GTSInstructionManager& manager,
                        GTSInstruction*& out);
  int GenerateTransitions(UTList& flatTransitions, GTSInstructionManager& manager,
                          GTSInstruction& assertion, UTArray& out);
  int GenerateTransition(UTAVLTree& flatEvents, OV3Transition& transition,
                         GTSInstructionManager& manager, GTSInstruction& assertion, UTList& out);
  int HideTransitions();

  // Synchronisation products: each operation appends to its output list.
  int FlattenOVTransition(UTAVLTree& events, OV3Transition& transition, UTList& out);
  int FlattenOVEvent(UTAVLTree& events, OV3Event& event, UTList& out);
  int FlattenOVSynchronizedEvent(UTAVLTree& events, OV3SynchronizedEvent& member, UTList& out);
  // tuples receives heap lists of member pointers (the caller frees the lists, not the items).
  int ComputeCartesianProductForEvents(UTAVLTree& events, UTList& members, UTList& tuples);
  int ComputeCartesianProduct(UTList& tuples, UTList& alternatives, UTList& out);
  int CreateTuples(UTList& tuple, UTList& alternatives, UTList& out);
  int ReduceCartesianProduct(UTList& tuples, UTList& out);
  int BuildFlatSynchronizedEvent(UTList& tuple, OV3SynchronizedEvent*& member);
  int GenerateGuard(UTList& mandatoryGuards, UTList& optionalGuards, OV3Expression*& guard);
  int GenerateAction(UTList& mandatoryActions, UTList& optionalGuards, UTList& optionalActions,
                     OV3Instruction*& action);
  int SetMandatory(bool mandatory, UTList& members);

private:
  int GenerateNamedCall(OV3Expression& expression, UTList* arguments, GTSExpression*& out);
  int GenerateOperator(OV3Expression& expression, UTList* arguments, GTSExpression*& out);
  int GenerateReference(OV3Expression& expression, GTSExpression*& out);
  // Inlines the definition of a flat parameter or observer, refusing a cycle of definitions.
  int InlineDefinition(const UTString& name, OV3Expression& definition, OV3Expression& at,
                       GTSExpression*& out);
  bool IsHidden(const UTString& name) const;
  void AddHidden(const UTString& name);
  void ReleaseGTSParts();

  // True (error reported at the expression) when one more operator level would nest the GTS
  // expression deeper than the GTS readers accept; otherwise counts the level in.
  bool EnterOperator(OV3Expression& expression);

  bool m_SymbolContext;
  bool m_ParameterPass;
  // Operator levels open in the expression being generated.
  int m_Depth;
  UTAVLTree* m_Variables;
  UTAVLTree* m_Events;
  UTAVLTree* m_Parameters;
  UTAVLTree* m_Observers;
  UTAVLTree* m_FlatVariables;
  UTAVLTree* m_FlatParameters;
  UTAVLTree* m_FlatEvents;
  UTAVLTree* m_FlatObservers;
  UTList* m_HiddenEvents;
  UTList m_BuiltMembers;
  UTAVLTree* m_Memo;
  OV3InstructionFactory* m_InstructionFactory;
  OV3ExpressionFactory* m_ExpressionFactory;
  // Names of the hidden-event list, for lookups without scanning the list.
  std::set<std::string> m_HiddenNames;
  // Definitions being inlined, to stop a cycle of definitions.
  std::set<std::string> m_Inlining;
  std::uintptr_t m_StackBase = 0;  // address near the top of the generation's stack
  // GTS events that some expression refers to: such an event must not be removed by hiding.
  std::unordered_set<const GTSEvent*> m_ReferencedEvents;
  UTAVLTree* m_Domains;
  GTSInstructionManager* m_Manager;
  GTSInstruction* m_Assertion;
  UTArray* m_Transitions;
};
