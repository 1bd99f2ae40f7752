// vort_compute_bench: runs the compute sub-commands on a generated tree of N basic events (an or
// of and gates of 10 events each, every event exponential) and shows their timing lines: the
// probability curve, importance measures (two conditional evaluations per event), the
// failure-intensity curve and sensitivity sampling, for N = 1,000 and 10,000.
// Usage: vort_compute_bench
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "vort/script/VORTEntry.h"

namespace {

void WriteModel(const std::string& path, int n) {
  std::ofstream out(path, std::ios::binary);
  const int gates = n / 10;
  out << "gate top = ";
  for (int g = 0; g < gates; ++g) out << (g > 0 ? " or " : "") << "G" << g;
  out << ";\n";
  for (int g = 0; g < gates; ++g) {
    out << "gate G" << g << " = ";
    for (int k = 0; k < 10; ++k) out << (k > 0 ? " and " : "") << "e" << g * 10 + k;
    out << ";\n";
  }
  for (int i = 0; i < n; ++i)
    out << "basic-event e" << i << " = exponential(" << 1e-4 * (1 + i % 7) << ", mission-time);\n";
}

void WriteScript(const std::string& path, const std::string& model) {
  std::ofstream out(path, std::ios::binary);
  out << "load model \"" << model << "\";\nbuild BDD top;\nverbose == true;\n"
      << "output == \"" << model << ".txt\";\n"
      << "compute probability top mission-time = range(0, 8760, 876);\n"
      << "compute importance-measures top mission-time = 8760.0 mode = append;\n"
      << "compute failure-intensity top mission-time = range(0, 8760, 876) mode = append "
         "print-conditional-failure-intensity = true;\n"
      << "compute sensitivity top mission-time = 8760.0 number-of-tries = 1000 mode = append;\n";
}

}  // namespace

int main() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::string model = (folder / "vort_compute_bench.sbe").string();
  const std::string script = (folder / "vort_compute_bench.vs").string();
  for (int n : {1000, 10000}) {
    WriteModel(model, n);
    WriteScript(script, model);
    std::printf("%d basic events\n", n);
    std::fflush(stdout);
    auto start = std::chrono::steady_clock::now();
    int errors = VORTEntry::EvalScript(script.c_str());
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("whole script: %.3f s (%d errors)\n\n", seconds, errors);
  }
  std::filesystem::remove(model);
  std::filesystem::remove(model + ".txt");
  std::filesystem::remove(script);
  return 0;
}
