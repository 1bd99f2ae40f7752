// GTSAbstractModel: one Guarded Transition System: name-ordered trees of domains, variables,
// events, parameters and observers, the transition array (slot i holds the transition of id i),
// the variable-by-id array, the instruction manager, the assertion, the initialisation
// instruction and the optimisation level. It frees only its name; GTSModel owns the rest.
#pragma once

#include "utility/UTString.h"

class GTSInstruction;
class GTSInstructionManager;
class GTSVariable;
class UTArray;
class UTAVLTree;

class GTSAbstractModel {
public:
  enum Optimization {
    NotOptimized = 0,
    OptimizedDereference = 1,
    OptimizedAssertion = 2,
    OptimizedAll = 3
  };

  // Stores the pointers; the initialisation instruction is the assertion. When the variable
  // tree is given, builds the variable-by-id array from the variables' ids.
  GTSAbstractModel(UTAVLTree* domains, UTAVLTree* variables, UTAVLTree* events,
                   UTAVLTree* parameters, UTAVLTree* observers,
                   GTSInstructionManager* instructions, GTSInstruction* assertion,
                   UTArray* transitions);
  virtual ~GTSAbstractModel();

  UTString const& GetName() const { return m_Name; }
  void SetName(UTString const& name) { m_Name = name; }
  UTAVLTree* GetDomains() const { return m_Domains; }
  UTAVLTree* GetVariables() const { return m_Variables; }
  UTAVLTree* GetEvents() const { return m_Events; }
  UTAVLTree* GetParameters() const { return m_Parameters; }
  UTAVLTree* GetObservers() const { return m_Observers; }
  UTArray* GetTransitions() const { return m_Transitions; }
  GTSInstruction* GetAssertion() const { return m_Assertion; }
  GTSInstructionManager* GetInstructions() const { return m_Instructions; }
  GTSInstruction* GetInitialisations() const { return m_Initialisations; }
  // The variable-by-id array, null when the model was built without a variable tree.
  UTArray* GetVariablesAsArray() const { return m_VariableArray; }
  // Plain replacements: nothing is freed.
  void SetDomains(UTAVLTree* domains) { m_Domains = domains; }
  void SetVariables(UTAVLTree* variables) { m_Variables = variables; }
  void SetAssertion(GTSInstruction* assertion) { m_Assertion = assertion; }
  void SetInitialisations(GTSInstruction* initialisations) { m_Initialisations = initialisations; }

  // Item counts; 0 when the container is absent.
  int GetVariableNumber() const;
  int GetEventNumber() const;
  int GetParameterNumber() const;
  int GetObserverNumber() const;
  int GetTransitionNumber() const;
  // The variable of that id, null when absent or without variable-by-id array.
  GTSVariable* GetVariable(int id) const;
  // Puts every variable of the tree into the array slot equal to its id.
  static void GetVariablesAsArray(UTAVLTree& variables, UTArray& array);

  void SetIsOptimizedDereference() { m_Optimization = OptimizedDereference; }
  void SetIsOptimizedAssertion() { m_Optimization = OptimizedAssertion; }
  void SetIsOptimized() { m_Optimization = OptimizedAssertion; }
  void SetIsOptimizedAll() { m_Optimization = OptimizedAll; }
  bool GetIsOptimized() const { return m_Optimization != NotOptimized; }
  bool GetIsOptimizedDereference() const {
    return m_Optimization == OptimizedDereference || m_Optimization == OptimizedAll;
  }
  bool GetIsOptimizedAssertion() const {
    return m_Optimization == OptimizedAssertion || m_Optimization == OptimizedAll;
  }
  bool GetIsOptimizedAll() const { return m_Optimization == OptimizedAll; }

  static void Free(void* model);

protected:
  UTString m_Name;
  UTAVLTree* m_Domains;
  UTAVLTree* m_Variables;
  UTAVLTree* m_Events;
  UTAVLTree* m_Parameters;
  UTAVLTree* m_Observers;
  GTSInstructionManager* m_Instructions;
  GTSInstruction* m_Assertion;
  GTSInstruction* m_Initialisations;
  UTArray* m_Transitions;
  UTArray* m_VariableArray;
  int m_Optimization;

private:
  GTSAbstractModel(GTSAbstractModel const&) = delete;
  GTSAbstractModel& operator=(GTSAbstractModel const&) = delete;
};
