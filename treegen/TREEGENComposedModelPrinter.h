// TREEGENComposedModelPrinter: writes a composed model into the log: each part, then the glue,
// in GTS text syntax between "composed_gts <name>" and "end".
#pragma once

#include "utility/UTIndenter.h"

class TREEGENComposedModel;
class UTTextWriter;

class TREEGENComposedModelPrinter {
public:
  TREEGENComposedModelPrinter();
  virtual ~TREEGENComposedModelPrinter();

  // The result of the last print; a part that fails to print stops the parts.
  int PrintComposedGTSModel(TREEGENComposedModel& composed, UTTextWriter& writer);

private:
  UTIndenter _indenter;
};
