// GTSParameter: a parameter of a block.
#include "guardlint/src/Models/GTSParameter.h"

#include "guardlint/src/Models/GTSExpression.h"
#include "quil/src/Basics/QUILMemoryManager.h"

namespace guardlint {

// Builds a parameter with neither type nor definition and manages the lifetime of its definition.
GTSParameter::GTSParameter(const char* name, const char* path, GTSBlock* parent)
    : GTSElement(PARAMETER, name, path, parent), _type(nullptr), _definition(nullptr) {
  QUILMemoryManager::TraceNew(this, "GTSParameter");
}

GTSParameter::~GTSParameter() {
  QUILMemoryManager::TraceDelete(this, "GTSParameter");
  // Only the definition is deleted; the type is left alone.
  delete _definition;
}

void GTSParameter::SetDefinition(GTSExpression* definition) {
  // Without this test, setting the current definition again would store a freed pointer.
  if (definition == _definition) return;
  delete _definition;
  _definition = definition;
}

}  // namespace guardlint
