// OV3CLInterface: banner line of the GTS core library.
#include "gtscore/OV3CLInterface.h"

#include "utility/UTFileStream.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

// Prints the library's name and version through a temporary writer on the caller's stream, then
// flushes that stream so the line does not wait for later output.
void OV3CLInterface::PrintInformation(UTFileStream& stream) {
  UTStreamWriter writer(stream);
  writer.Write(UTString(
      "OV3CoreLibrary: Guarded Transition System models with their GTS XML reader and writer, "
      "text printer and cloner. Version 1.8.1 (r20220117-052530).\n"));
  stream.Flush();
}
