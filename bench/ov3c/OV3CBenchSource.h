// Shared by the front-end benchmarks: writes a generated Orvane source of about 10 MB (thousands
// of top-level blocks with variables, events, transitions and assertions) and times steps.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace ov3cbench {

constexpr double kTargetBytes = 10.0 * 1024 * 1024;

// Writes the source to path; the number of bytes written, or -1 when the file cannot be made.
inline long GenerateSource(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return -1;
  long bytes = std::fprintf(file, "// generated model\ndomain Mode { WORKING, FAILED, REPAIR }\n"
                                  "parameter Real lambda = 1.0e-4;\n");
  for (int i = 0; bytes < kTargetBytes; ++i) {
    bytes += std::fprintf(
        file,
        "block Component%d\n"
        "  Mode mode (init = WORKING);\n"
        "  Boolean input, output (reset = false);\n"
        "  parameter Real mu%d = 0.01 * 2.5e-1;\n"
        "  event failure (delay = exponential(lambda));\n"
        "  event repair (delay = exponential(mu%d));\n"
        "  transition\n"
        "    failure: mode == WORKING and input -> mode := FAILED;\n"
        "    repair: mode == FAILED -> { mode := WORKING; }\n"
        "  assertion\n"
        "    output := if mode == WORKING then input else false;\n"
        "    switch { case mode == REPAIR: skip; default: owner.flag%d := not (input or output); }\n"
        "    /* a comment */ main.total := main.total + %d - 1; // and another\n"
        "end\n",
        i, i, i, i, i);
  }
  std::fclose(file);
  return bytes;
}

inline double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace ov3cbench
