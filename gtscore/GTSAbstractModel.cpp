// GTSAbstractModel: the containers and accessors shared by every GTS model.
#include "gtscore/GTSAbstractModel.h"

#include "gtscore/GTSVariable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"

GTSAbstractModel::GTSAbstractModel(UTAVLTree* domains, UTAVLTree* variables, UTAVLTree* events,
                                   UTAVLTree* parameters, UTAVLTree* observers,
                                   GTSInstructionManager* instructions,
                                   GTSInstruction* assertion, UTArray* transitions)
    : m_Domains(domains), m_Variables(variables), m_Events(events), m_Parameters(parameters),
      m_Observers(observers), m_Instructions(instructions), m_Assertion(assertion),
      m_Initialisations(assertion), m_Transitions(transitions), m_VariableArray(nullptr),
      m_Optimization(NotOptimized) {
  // One cell per variable suits ids that run from 0 to count - 1. The array is a snapshot:
  // SetVariables replaces the tree without rebuilding it, after which GetVariableNumber follows
  // the new tree while GetVariable still answers from the old one.
  if (m_Variables) {
    m_VariableArray = new UTArray(m_Variables->GetItemNumber());
    GetVariablesAsArray(*m_Variables, *m_VariableArray);
  }
}

GTSAbstractModel::~GTSAbstractModel() {}

int GTSAbstractModel::GetVariableNumber() const {
  return m_Variables ? m_Variables->GetItemNumber() : 0;
}

int GTSAbstractModel::GetEventNumber() const { return m_Events ? m_Events->GetItemNumber() : 0; }

int GTSAbstractModel::GetParameterNumber() const {
  return m_Parameters ? m_Parameters->GetItemNumber() : 0;
}

int GTSAbstractModel::GetObserverNumber() const {
  return m_Observers ? m_Observers->GetItemNumber() : 0;
}

int GTSAbstractModel::GetTransitionNumber() const {
  return m_Transitions ? m_Transitions->GetItemNumber() : 0;
}

// The id is not checked here; it goes to GetCell as given.
GTSVariable* GTSAbstractModel::GetVariable(int id) const {
  if (!m_VariableArray) return nullptr;
  return static_cast<GTSVariable*>(m_VariableArray->GetCell(id));
}

// Tree order plays no part: items with ids 2 and 0 go to cells 2 and 0. If two variables share an
// id, the later one visited replaces the earlier.
void GTSAbstractModel::GetVariablesAsArray(UTAVLTree& variables, UTArray& array) {
  UTAVLTreeCursor cursor(variables);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSVariable* variable = static_cast<GTSVariable*>(cursor.GetItem());
    if (variable) array.SetCell(variable->GetId(), variable);
  }
}

// The virtual destructor makes this delete derived models fully. The void pointer must come from a
// GTSAbstractModel pointer, as the cast adjusts nothing.
void GTSAbstractModel::Free(void* model) { delete static_cast<GTSAbstractModel*>(model); }
