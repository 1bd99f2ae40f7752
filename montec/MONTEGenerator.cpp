// MONTEGenerator: the generator's name operations and its memory-policy test.
#include "montec/MONTEGenerator.h"

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSTransition.h"
#include "montec/MONTEObfuscation.h"
#include "montec/MONTEPolicyMemoryDistributionChecker.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"
#include "utility/UTFileStream.h"
#include "utility/UTString.h"

// Ties the two output streams, the data memory and the model together, and answers name requests
// through the shared identifier renamer. The constructor sets that renamer up and the destructor
// tears it down, so names may be asked for only while the generator lives. The configuration is
// null until SetConfiguration is called.
MONTEGenerator::MONTEGenerator(UTFileStream& header, UTFileStream& source,
                               MONTEDataMemory& memory, GTSModel* model)
    : m_Memory(memory),
      m_Model(model),
      m_Header(header),
      m_Source(source),
      m_Configuration(nullptr) {
  MONTEObfuscation::SetUp(memory);
}

MONTEGenerator::~MONTEGenerator() { MONTEObfuscation::TearDown(); }

int MONTEGenerator::GetParameterCPPName(GTSParameter& parameter, UTString*& name) {
  return MONTEObfuscation::Get()->GetParameterName(parameter, name);
}

UTString* MONTEGenerator::GetVariableCPPName(GTSVariable* variable) {
  return MONTEObfuscation::Get()->GetVariableName(variable);
}

UTString* MONTEGenerator::GetObserverCPPName(MONTEIndicator* indicator) {
  return MONTEObfuscation::Get()->GetObserverName(indicator);
}

UTString* MONTEGenerator::GetTransitionCPPName(GTSTransition* transition) {
  UTArray* transitions = m_Model ? m_Model->GetTransitions() : nullptr;
  int index = -1;
  if (transitions && transition) {
    // The identifier is the slot in a model as read; the scan is the fallback for the others.
    index = transitions->GetCell(transition->GetId()) == transition
                ? transition->GetId()
                : transitions->FindItemIndex(transition);
  }
  return MONTEObfuscation::Get()->GetTransitionName(transition, index);
}

bool MONTEGenerator::IsTransitionPolicyMemory(GTSTransition* transition) {
  // A transition lacking the event, the attributes, the "policy" attribute or its distribution is
  // simply not of this policy; it is not an error.
  if (!transition || !transition->GetEvent()) return false;
  UTAVLTree* attributes = transition->GetEvent()->GetAttributes();
  if (!attributes) return false;
  UTString name("policy");
  // The attribute tree is searched with a comparison against a name, so the key is a string rather
  // than an attribute.
  GTSAttribute* policy =
      static_cast<GTSAttribute*>(attributes->LookForItem(GTSAttribute::CompareToName, &name));
  if (!policy || !policy->GetDistribution()) return false;
  return MONTEPolicyMemoryDistributionChecker().checkPolicyMemory(*policy->GetDistribution());
}
