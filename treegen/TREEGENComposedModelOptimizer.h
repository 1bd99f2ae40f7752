// TREEGENComposedModelOptimizer: optimises the glue's assertion of a composed model; the parts
// run their own assertions unoptimised.
#pragma once

class TREEGENComposedModel;

class TREEGENComposedModelOptimizer {
public:
  TREEGENComposedModelOptimizer();
  virtual ~TREEGENComposedModelOptimizer();

  // The assertion optimiser's result on the glue; 0 when there is no glue.
  int Optimize(TREEGENComposedModel& composed);
};
