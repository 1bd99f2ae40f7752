// GTSTransition: transitions of a GTS model.
#include "gtscore/GTSTransition.h"

#include "gtscore/GTSExpression.h"
#include "utility/UTFixedPool.h"

// Ties an event, a guard and two instructions together, owning only the guard, in storage drawn
// from a sized pool.
GTSTransition::GTSTransition(GTSEvent* event, GTSExpression* guard, GTSInstruction* action,
                             GTSInstruction* postInstruction)
    : m_Event(event), m_Guard(guard), m_Action(action), m_PostInstruction(postInstruction),
      m_Id(0) {}

GTSTransition::~GTSTransition() { delete m_Guard; }

void GTSTransition::Free(void* transition) { delete static_cast<GTSTransition*>(transition); }

void* GTSTransition::operator new(std::size_t size) { return UTSizedPool::Allocate(size); }

// The virtual destructor makes this size that of the most derived object, so it matches the
// allocated one.
void GTSTransition::operator delete(void* transition, std::size_t size) {
  UTSizedPool::Release(transition, size);
}
