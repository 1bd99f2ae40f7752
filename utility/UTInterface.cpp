// UTInterface: the utility toolkit's banner line of --information.
#include "utility/UTInterface.h"

#include "utility/UTFileStream.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

void UTInterface::PrintInformation(UTFileStream& stream) {
  UTStreamWriter writer(stream);
  // The adjacent literals are joined at compile time, so a single Write call carries the whole
  // line, closing newline included.
  writer.Write(UTString(
      "UtilityToolkit: strings, tagged values, containers, graphs, streams, XML and regular "
      "expressions of the Orvane tool chain. Version 1.1.9 (r20220117-052439).\n"));
  stream.Flush();
}
