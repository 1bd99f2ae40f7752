// GTSEvent: an event of a block.
#include "guardlint/src/Models/GTSEvent.h"

#include "quil/src/Basics/QUILMemoryManager.h"

namespace guardlint {

GTSEvent::GTSEvent(const char* name, const char* path, GTSBlock* parent)
    : GTSElement(EVENT, name, path, parent) {
  QUILMemoryManager::TraceNew(this, "GTSEvent");
}

GTSEvent::~GTSEvent() { QUILMemoryManager::TraceDelete(this, "GTSEvent"); }

}  // namespace guardlint
