// GTSModel: the owning GTS model.
#include "gtscore/GTSModel.h"

#include "gtscore/GTSDomain.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSVariable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"

// Builds and tears down a model that owns its containers. The constructor only forwards its
// arguments to the base class, and the destructor frees whatever the members still point to at
// that moment. DetachItems changes what the destructor will find, so elements kept for use
// elsewhere survive the model's deletion.
GTSModel::GTSModel(UTAVLTree* domains, UTAVLTree* variables, UTAVLTree* events,
                   UTAVLTree* parameters, UTAVLTree* observers,
                   GTSInstructionManager* instructions, GTSInstruction* assertion,
                   UTArray* transitions)
    : GTSAbstractModel(domains, variables, events, parameters, observers, instructions,
                       assertion, transitions) {}

GTSModel::~GTSModel() {
  if (m_Domains) m_Domains->DeleteWithItems(GTSDomain::Free);
  if (m_Variables) m_Variables->DeleteWithItems(GTSVariable::Free);
  if (m_Events) m_Events->DeleteWithItems(GTSEvent::Free);
  if (m_Parameters) m_Parameters->DeleteWithItems(GTSParameter::Free);
  if (m_Observers) m_Observers->DeleteWithItems(GTSObserver::Free);
  if (m_Transitions) m_Transitions->DeleteWithItems(GTSTransition::Free);
  // Needs no test, since deleting the null left by DetachItems does nothing.
  delete m_Instructions;
  delete m_VariableArray;
}

// The emptied containers are still freed by the destructor, but objects behind the nulled members
// are not, so they need another owner.
void GTSModel::DetachItems() {
  if (m_Variables) m_Variables->RemoveItems();
  if (m_Events) m_Events->RemoveItems();
  if (m_Transitions) m_Transitions->RemoveItems();
  m_Parameters = nullptr;
  m_Observers = nullptr;
  m_Instructions = nullptr;
  m_Initialisations = nullptr;
}

void GTSModel::Free(void* model) { delete static_cast<GTSModel*>(model); }
