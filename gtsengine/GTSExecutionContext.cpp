// GTSExecutionContext: the null-safe callbacks shared by every kind of context.
#include "gtsengine/GTSExecutionContext.h"

GTSExecutionContext::GTSExecutionContext() {}

GTSExecutionContext::~GTSExecutionContext() {}

void GTSExecutionContext::Free(void* context) {
  delete static_cast<GTSExecutionContext*>(context);
}

int GTSExecutionContext::Compare(GTSExecutionContext* first, GTSExecutionContext* second,
                                 bool verbose) {
  if (!first) return -1;
  if (!second) return 1;
  return first->Compare(*second, verbose);
}
