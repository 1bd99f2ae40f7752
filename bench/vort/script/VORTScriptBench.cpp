// vort_script_bench: parses and runs generated scripts through the engine's entry and prints
// the times: N statements (assignments, arithmetic, conditions and lists) followed by a while
// loop of N turns, for N = 100,000 and 1,000,000.
// Usage: vort_script_bench
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "vort/script/VORTEntry.h"

namespace {

void WriteScript(const std::string& path, long n) {
  std::ofstream out(path, std::ios::binary);
  out << "total == 0;\n";
  for (long i = 0; i < n; ++i) {
    switch (i % 4) {
    case 0: out << "x" << i % 1000 << " == " << i << " * 2 + 1;\n"; break;
    case 1: out << "total == total + x" << (i - 1) % 1000 << " / 3;\n"; break;
    case 2: out << "if total > 10 skip; elif total < 0 test; else { y == [1, 2.5, 'z]; }\n"; break;
    default: out << "l == count(range(1, 3, 1), 'a, \"s\");\n"; break;
    }
  }
  out << "i == 0;\nwhile i < " << n << " { i == i + 1; total == total - 1; }\n";
  out << "if i != " << n << " build stop;\n";
}

}  // namespace

int main() {
  std::string path = (std::filesystem::temp_directory_path() / "vort_script_bench.vs").string();
  for (long n : {100000L, 1000000L}) {
    WriteScript(path, n);
    std::FILE* saved = std::freopen("/dev/null", "w", stdout);
    (void)saved;
    auto start = std::chrono::steady_clock::now();
    int errors = VORTEntry::EvalScript(path.c_str());
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::freopen("/dev/tty", "w", stdout);
    std::fprintf(stderr, "%ld statements and a while of %ld turns: %.3f s (%d errors)\n", n, n,
                 seconds, errors);
  }
  std::filesystem::remove(path);
  return 0;
}
