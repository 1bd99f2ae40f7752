// GTSTimedConstraintContext: owns its copies of the first firing steps and offered list.
#include "gtsengine/GTSTimedConstraintContext.h"

#include "utility/UTArray.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"

// Holds one saved step with its array and list, either of which may be null, and frees both on
// destruction.
GTSTimedConstraintContext::GTSTimedConstraintContext(int step, UTArray* firstSteps,
                                                     UTList* timedEnabled)
    : m_Step(step), m_FirstSteps(firstSteps), m_TimedEnabled(timedEnabled) {}

GTSTimedConstraintContext::~GTSTimedConstraintContext() {
  // The identifiers go with their array.
  if (m_FirstSteps) m_FirstSteps->DeleteWithItems(UTIdentifier::Free);
  // Deletes the list alone; its transitions belong elsewhere.
  delete m_TimedEnabled;
}

void GTSTimedConstraintContext::Free(void* context) {
  delete static_cast<GTSTimedConstraintContext*>(context);
}
