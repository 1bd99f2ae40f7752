// TREEGENComposedModelOptimizer: the assertion optimiser run on the glue alone.
#include "treegen/TREEGENComposedModelOptimizer.h"

#include "gtscore/GTSModel.h"
#include "gtsengine/GTSAssertionOptimizer.h"
#include "treegen/TREEGENComposedModel.h"

// Passes a composed model's glue by reference to an assertion optimiser built for that one call,
// so no optimiser state carries over between calls, and returns its code unchanged.
TREEGENComposedModelOptimizer::TREEGENComposedModelOptimizer() = default;

TREEGENComposedModelOptimizer::~TREEGENComposedModelOptimizer() = default;

int TREEGENComposedModelOptimizer::Optimize(TREEGENComposedModel& composed) {
  if (!composed.GetGlue()) return 0;
  GTSAssertionOptimizer optimizer;
  return optimizer.Optimize(*composed.GetGlue());
}
