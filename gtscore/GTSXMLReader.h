// GTSXMLReader: reads a GTS XML file into a GTSModel. The file is parsed into an XML tree,
// then the model is built in three passes over each "define-block": declarations, definitions
// of the declared elements, then transitions, assertion, procedures and initialisation.
#pragma once

#include <cstdio>

#include <utility>
#include <vector>

#include "utility/UTString.h"
#include "utility/UTVariant.h"
#include "utility/UTXMLTree.h"

class GTSDistribution;
class GTSDistributionPoint;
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
class GTSXMLReaderErrorMessenger;
class UTArray;
class UTAVLTree;
class UTList;
class UTNamePointerMap;
class UTString;

class GTSXMLReader {
public:
  // Reports go through the messenger (not owned).
  explicit GTSXMLReader(GTSXMLReaderErrorMessenger& messenger);
  // Frees the reader's work lists, never a model it built.
  ~GTSXMLReader();

  // Reads the whole open file (which stays open). 0 with the new model (the caller's) in out;
  // 1 when the file is not XML, has no "orvane" root, holds no "define-block", a construct
  // fails or any error was reported; 2 when an instruction cannot be made. On failure out is
  // left as it was and nothing built is handed out.
  int LoadGTSFile(FILE& file, GTSModel*& model);
  // The same, naming the file when it is no GTS XML model (no XML declaration first, or no
  // "orvane" root).
  int LoadGTSFile(FILE& file, GTSModel*& model, UTString const& fileName);
  // An operator outside the GTS table that the program computes: it is read by name, with any
  // number of arguments. Every other name outside the table fails the load with an error.
  void AddComputedOperator(UTString const& name) { m_ComputedOperators.push_back(name); }
  // For the programs that evaluate expressions: the operators the file format holds by name
  // ("neg", and the distributions written inside an expression) have no value there, so they
  // fail the load with an error instead of leaving an observer or a guard without a value.
  void RefuseOperatorsHeldByName() { m_RefuseHeldByName = true; }

  // The root level: domains and blocks; the domains go to the last block's model. 1 also when a
  // construct reported an error without failing.
  int LoadGTSModel(UTXMLNode root, GTSModel*& model);
  // One "define-block" into a new model (without domains).
  int CreateGTSModel(UTXMLNode block, GTSModel*& model);

  int CreateDomain(UTXMLNode element, GTSDomain*& domain);
  // Declarations (first pass): each makes the element, inserts it and queues it.
  int CreateVariable(UTXMLNode element);
  int CreateParameter(UTXMLNode element);
  int CreateEvent(UTXMLNode element);
  int CreateObserver(UTXMLNode element);
  // Definitions (second pass) over the queues, in document order.
  int CreateVariablesExpressions();
  int CreateParametersExpressions();
  int CreateEventsExpressions();
  int CreateObserversExpressions();
  int CreateVariableExpressions(UTXMLNode element, GTSVariable& variable);
  int CreateParameterExpressions(UTXMLNode element, GTSParameter& parameter);
  int CreateObserverExpressions(UTXMLNode element, GTSObserver& observer);
  // Every child must be an "attribute"; a repeated name replaces the earlier distribution.
  int CreateAttributes(UTXMLNode element, UTAVLTree& attributes);
  int CreateAttribute(UTXMLNode element, UTAVLTree& attributes);

  int CreateDistribution(UTXMLNode element, GTSDistribution*& distribution);
  int CreateStandardDistribution(UTXMLNode element, GTSDistribution*& distribution);
  int CreateEmpiricalDistribution(UTXMLNode element, GTSDistribution*& distribution);
  int CreateDistributionPoints(UTXMLNode element, UTList& points);
  int CreateDistributionPoint(UTXMLNode element, GTSDistributionPoint*& point);

  int CreateExpression(UTXMLNode element, GTSExpression*& expression);
  // 1 after an error naming the operator and the owner when it has fewer arguments than
  // GTSOperator::GetLeastArgumentNumber or more than GetMostArgumentNumber, or when its name
  // is neither in the GTS table nor one of the computed operators, or when it is held by name
  // and the program refuses those (RefuseOperatorsHeldByName).
  int CreateOperator(UTXMLNode element, GTSExpression*& expression);
  // Every child read as an expression and appended; on failure the list is emptied.
  int CreateArguments(UTXMLNode element, UTList& arguments);
  // "Boolean", "Integer" and "Real" constants.
  int CreateConstant(UTXMLNode element, GTSExpression*& expression);
  // "Symbol" and "String" constants, whose value is the text itself.
  int CreateSAOConstant(UTXMLNode element, GTSExpression*& expression);
  // The variable named by the element's "name", whatever its tag.
  int CreateVariableReference(UTXMLNode element, GTSVariableReference*& reference);
  int CreateVariableReferenceExp(UTXMLNode element, GTSExpression*& expression);
  int CreateParameterReference(UTXMLNode element, GTSExpression*& expression);
  int CreateEventReference(UTXMLNode element, GTSExpression*& expression);
  int CreateObserverReference(UTXMLNode element, GTSExpression*& expression);

  int CreateInstruction(UTXMLNode element, GTSInstruction*& instruction);
  // Every child read as an instruction and appended; stops at the first failure.
  int CreateInstructionList(UTXMLNode element, UTList& instructions);
  int CreateAssignment(UTXMLNode element, GTSInstruction*& instruction);
  int CreateConditionalAssignment(UTXMLNode element, GTSInstruction*& instruction);
  int CreateComposition(UTXMLNode element, GTSInstruction*& instruction);
  int CreateFixPoint(UTXMLNode element, GTSInstruction*& instruction);
  // The very named instruction defined earlier under the "name".
  int CreateProcedureReference(UTXMLNode element, GTSInstruction*& instruction);
  // A "define-procedure": its first child is the body; the result enters the procedure map.
  int CreateProcedure(UTXMLNode element);
  int CreateProcedureInstruction(UTXMLNode body, UTString const& name,
                                 GTSInstruction*& instruction);
  int CreateProcedureBlock(UTXMLNode body, UTString const& name, GTSInstruction*& instruction);
  int CreateProcedureAssignment(UTXMLNode body, UTString const& name,
                                GTSInstruction*& instruction);
  int CreateProcedureConditionalAssignment(UTXMLNode body, UTString const& name,
                                           GTSInstruction*& instruction);
  // Without children the shared skip, else one new fixpoint of the children.
  int CreateAssertion(UTXMLNode element, GTSInstruction*& assertion);
  int CreateTransition(UTXMLNode element);
  // Transitions without post-instruction get the assertion; the others keep their own and
  // an error is reported for each. 1 when any was reported (the block then fails), else 0.
  int AssignAssertionToTransitions(GTSInstruction& assertion, UTArray& transitions);

  // "Boolean" 1, "Integer" 2, "Real" 3, "Symbol" 5, any other word 4 (a domain name).
  static UTVariant::Type GetType(UTString const& word);

private:
  GTSXMLReader(GTSXMLReader const&) = delete;
  GTSXMLReader& operator=(GTSXMLReader const&) = delete;

  // Frees the queued pairs and the procedure map; the elements belong to the trees.
  void ClearWork();
  // Frees everything built for the current block.
  void DiscardBlock();
  int ReadExpressionChild(UTXMLNode element, int position, GTSExpression*& expression);
  // The element whose definition is being read, named in the messages about its values.
  void SetOwner(char const* kind, UTString const& name);
  // 0 and the value of a Real's text; 1 after an error naming the owner when the value is not
  // finite (NaN or infinite, written so or out of range), which no program can compute with.
  int ReadReal(UTString const& text, double& value);

  GTSXMLReaderErrorMessenger* m_Messenger;
  // Declarations waiting for their definitions, in document order.
  std::vector<std::pair<UTXMLNode, GTSVariable*>> m_PendingVariables;
  std::vector<std::pair<UTXMLNode, GTSParameter*>> m_PendingParameters;
  std::vector<std::pair<UTXMLNode, GTSEvent*>> m_PendingEvents;
  std::vector<std::pair<UTXMLNode, GTSObserver*>> m_PendingObservers;
  UTAVLTree* m_Variables;
  UTAVLTree* m_Parameters;
  UTAVLTree* m_Events;
  UTAVLTree* m_Observers;
  UTNamePointerMap* m_Procedures;
  GTSInstructionManager* m_Instructions;
  UTArray* m_Transitions;
  // Names outside the GTS table that the program computes (AddComputedOperator).
  std::vector<UTString> m_ComputedOperators;
  bool m_RefuseHeldByName = false;
  UTString m_OwnerKind;
  UTString m_OwnerName;
};
