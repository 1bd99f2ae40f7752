// The benchmarks' model: n independent repairable components (failure and repair at exponential
// rates), one Boolean observer each, written as GTS XML.
#pragma once

#include <cstdio>
#include <string>

// Writes the model as text in one pass over the file: the two shared rates, then the declarations
// of all components, then their transitions, inside a single block. Each component goes from
// working to failed at rate lambda and back at rate mu. Returns false when the file cannot be
// opened or closed properly.
inline bool WriteRepairableModel(const std::string& path, int n, double lambda, double mu)
{
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return false;
  std::fprintf(file, "<?xml version=\"1.0\"?>\n<!DOCTYPE orvane>\n<orvane>\n"
                     "<define-block name=\"Repairable\">\n");
  // Seventeen significant digits are enough to read back the same double: 0.1 is written as
  // 0.10000000000000001.
  std::fprintf(file, "<define-parameter name=\"lambda\" type=\"Real\"><Real value=\"%.17g\"/>"
                     "</define-parameter>\n<define-parameter name=\"mu\" type=\"Real\">"
                     "<Real value=\"%.17g\"/></define-parameter>\n",
               lambda, mu);
  // With n at 0 or below neither loop runs, and the block is written with its two parameters
  // alone.
  for (int i = 0; i < n; ++i)
    std::fprintf(file,
                 "<define-variable name=\"c%d.failed\" type=\"Boolean\"><attribute name=\"init\">"
                 "<Boolean value=\"false\"/></attribute></define-variable>\n"
                 "<define-event name=\"c%d.failure\"><attribute name=\"delay\"><exponential>"
                 "<parameter name=\"lambda\"/></exponential></attribute></define-event>\n"
                 "<define-event name=\"c%d.repair\"><attribute name=\"delay\"><exponential>"
                 "<parameter name=\"mu\"/></exponential></attribute></define-event>\n"
                 "<define-observer name=\"c%d.down\" type=\"Boolean\"><variable name=\"c%d.failed\"/>"
                 "</define-observer>\n",
                 i, i, i, i, i);
  // Two transitions for each component, so n = 10 gives 20. The guards keep them exclusive:
  // failure needs the variable false and repair needs it true.
  for (int i = 0; i < n; ++i)
    std::fprintf(file,
                 "<transition><event name=\"c%d.failure\"/><not><variable name=\"c%d.failed\"/></not>"
                 "<assignment><variable name=\"c%d.failed\"/><Boolean value=\"true\"/></assignment>"
                 "</transition>\n"
                 "<transition><event name=\"c%d.repair\"/><variable name=\"c%d.failed\"/>"
                 "<assignment><variable name=\"c%d.failed\"/><Boolean value=\"false\"/></assignment>"
                 "</transition>\n",
                 i, i, i, i, i, i);
  std::fprintf(file, "</define-block>\n</orvane>\n");
  // Closing writes out what is still buffered, so an error at that point also makes the result
  // false.
  return std::fclose(file) == 0;
}
