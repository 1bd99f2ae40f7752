// GTSObserver: a observer of a block.
#include "guardlint/src/Models/GTSObserver.h"

#include "guardlint/src/Models/GTSExpression.h"
#include "quil/src/Basics/QUILMemoryManager.h"

namespace guardlint {

// Builds an observer with neither type nor definition and manages the definition's lifetime.
GTSObserver::GTSObserver(const char* name, const char* path, GTSBlock* parent)
    : GTSElement(OBSERVER, name, path, parent), _type(nullptr), _definition(nullptr) {
  QUILMemoryManager::TraceNew(this, "GTSObserver");
}

GTSObserver::~GTSObserver() {
  QUILMemoryManager::TraceDelete(this, "GTSObserver");
  // The type is not deleted, since the model owns it.
  delete _definition;
}

void GTSObserver::SetDefinition(GTSExpression* definition) {
  // Setting the same definition again must not delete it.
  if (definition == _definition) return;
  delete _definition;
  _definition = definition;
}

}  // namespace guardlint
