// Writes the benchmarks' model of n repairable components as GTS XML.
//   montec_bench_model <file> <n>
#include <cstdio>
#include <cstdlib>

#include "bench/montec/RepairableModel.h"

int main(int argc, char** argv)
{
  if (argc != 3)
  {
    std::fprintf(stderr, "Usage: %s <file> <components>\n", argv[0]);
    return 1;
  }
  return WriteRepairableModel(argv[1], std::atoi(argv[2]), 1e-3, 1e-1) ? 0 : 1;
}
