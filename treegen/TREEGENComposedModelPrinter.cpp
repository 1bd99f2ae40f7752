// TREEGENComposedModelPrinter: trace of a composed model.
#include "treegen/TREEGENComposedModelPrinter.h"

#include "gtscore/GTSModel.h"
#include "gtscore/GTSTxtPrinter.h"
#include "treegen/TREEGENComposedModel.h"
#include "treegen/TREEGENPart.h"
#include "utility/UTArray.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

// Sends the text piece by piece to the caller's writer, so nothing here takes back what was
// written before a later print fails. Parts and glue go through the same kind of text printer, a
// new one for each, and share one result code that also steers the part loop.
TREEGENComposedModelPrinter::TREEGENComposedModelPrinter() = default;

TREEGENComposedModelPrinter::~TREEGENComposedModelPrinter() = default;

int TREEGENComposedModelPrinter::PrintComposedGTSModel(TREEGENComposedModel& composed,
                                                       UTTextWriter& writer) {
  writer.Write(UTString("composed_gts "));
  writer.Write(composed.GetName());
  writer.Write(UTString("\n"));
  int code = 0;
  UTArray* parts = composed.GetParts();
  int size = parts ? parts->GetSize() : 0;
  for (int i = 0; i < size && code == 0; ++i) {
    TREEGENPart* part = static_cast<TREEGENPart*>(parts->GetCell(i));
    if (!part) continue;
    GTSTxtPrinter printer(false);
    code = printer.PrintGTSModel(*part, writer);
    writer.Write(UTString("\n"));
  }
  // The glue and the closing line are written even after a part has ended the loop early.
  if (composed.GetGlue()) {
    GTSTxtPrinter printer(false);
    code = printer.PrintGTSModel(*composed.GetGlue(), writer);
    writer.Write(UTString("\n"));
  }
  writer.Write(UTString("end\n"));
  return code;
}
