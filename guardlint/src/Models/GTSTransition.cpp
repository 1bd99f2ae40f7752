// GTSTransition: a guarded transition of a block.
#include "guardlint/src/Models/GTSTransition.h"

#include "guardlint/src/Models/GTSExpression.h"
#include "guardlint/src/Models/GTSInstruction.h"
#include "quil/src/Basics/QUILMemoryManager.h"

namespace guardlint {

// Holds one guarded transition and manages the lifetime of its guard and action: both are deleted
// with the transition or when a setter replaces them, while the event and the parent block are
// only pointed to.
GTSTransition::GTSTransition(GTSEvent* event, GTSExpression* guard, GTSInstruction* action,
                             GTSBlock* parent)
    : _parent(parent), _event(event), _guard(guard), _action(action), _index(-1),
      _isFireable(false) {
  QUILMemoryManager::TraceNew(this, "GTSTransition");
}

GTSTransition::~GTSTransition() {
  QUILMemoryManager::TraceDelete(this, "GTSTransition");
  delete _action;
  delete _guard;
}

void GTSTransition::SetGuard(GTSExpression* guard) {
  // Setting the same guard again must return early, or the delete below would free the object
  // about to be stored.
  if (guard == _guard) return;
  delete _guard;
  _guard = guard;
}

void GTSTransition::SetAction(GTSInstruction* action) {
  if (action == _action) return;
  delete _action;
  _action = action;
}

void GTSTransition::Delete(void* transition) { delete static_cast<GTSTransition*>(transition); }

}  // namespace guardlint
