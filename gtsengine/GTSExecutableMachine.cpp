// GTSExecutableMachine: the free callback of every machine.
#include "gtsengine/GTSExecutableMachine.h"

GTSExecutableMachine::GTSExecutableMachine() {}

GTSExecutableMachine::~GTSExecutableMachine() {}

void GTSExecutableMachine::Free(void* machine) {
  delete static_cast<GTSExecutableMachine*>(machine);
}
