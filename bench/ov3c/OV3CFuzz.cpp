// ov3c_fuzz: runs the ov3c program on random mutations of the Orvane test fixtures and examples
// for a given number of seconds, each run a process of its own with a time limit; meant for a
// sanitizer build. A run fails when ov3c ends by a signal, a sanitizer report or the time limit,
// exits with a status other than 0, 1 or 2, or exits 0 with a GTS XML file that the GTS reader
// refuses. Failing inputs are kept as ov3c-fuzz-failure-<n>.ov in the working folder.
// Usage: ov3c_fuzz [seconds] [seed]
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

namespace {

// Fragments that mutations splice in: the language's own words, literals at the edges of their
// ranges, and punctuation.
const char* const kWords[] = {
    "block ", "class ", "end\n", "domain D {A, B}\n", "Boolean ", "Integer ", "Real ",
    "parameter Real p = 1.0e-3;\n", "event e (delay = exponential(1.0e-4));\n", "transition\n",
    "assertion\n", "observer Boolean o = ", "e: ", " -> ", ":=", ";", "(", ")", "[", "]", "{",
    "}", ",", ".", " and ", " or ", "not ", "==", "!=", "<=", "+", "-", "*", "/", "if ", " then ",
    " else ", "switch ", "case ", "default ", "skip", "extends ", "embeds ", "clones ", " as ",
    "virtual ", "hidden ", "operator ", "function ", "record ", "include \"x.ov\"\n", "(init = ",
    "(reset = ", "2147483648", "99999999999999999999", "1e999", "1.2345678e-5", "0", "-1",
    "[1:0.5, 2:0.5]", "min(", "max(", "nosuch(", "sqrt(", "Dirac(", "Weibull(", "uniform(",
    "\"", "//", "/*", "*/", "\n", "\\1", "%1"};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Mutate(const std::string& source, std::mt19937_64& random) {
  std::string text = source;
  int steps = 1 + static_cast<int>(random() % 4);
  for (int step = 0; step < steps; ++step) {
    size_t size = text.size();
    size_t at = size == 0 ? 0 : random() % size;
    switch (random() % 7) {
      case 0:  // flip a byte
        if (size > 0) text[at] = static_cast<char>(random() % 256);
        break;
      case 1:  // delete a run
        if (size > 0) text.erase(at, 1 + random() % 16);
        break;
      case 2:
      case 3:  // insert a word
        text.insert(at, kWords[random() % (sizeof kWords / sizeof kWords[0])]);
        break;
      case 4: {  // duplicate a chunk elsewhere
        if (size == 0) break;
        std::string chunk = text.substr(at, 1 + random() % 64);
        text.insert(random() % text.size(), chunk);
        break;
      }
      case 5:  // cut the tail
        text.resize(at);
        break;
      default: {  // move a chunk
        if (size < 2) break;
        std::string chunk = text.substr(at, 1 + random() % 32);
        text.erase(at, chunk.size());
        text.insert(text.empty() ? 0 : random() % text.size(), chunk);
        break;
      }
    }
  }
  return text;
}

class NullWriter : public UTTextWriter {
public:
  void Write(char const&) override {}
  void Write(UTString const&) override {}
};

// 0 when the file reads back into a GTS model.
int ReadBack(const char* path) {
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) return -1;
  NullWriter writer;
  GTSXMLReaderErrorMessenger messenger(writer);
  GTSXMLReader reader(messenger);
  GTSModel* model = nullptr;
  int result = reader.LoadGTSFile(*file, model);
  std::fclose(file);
  delete model;
  return result;
}

// The sanitizers' own exit status, told apart from ov3c's statuses 0, 1 and 2.
constexpr int kSanitizerStatus = 86;
// timeout(1) gives this status when the time limit ends the run.
constexpr int kTimeoutStatus = 124;

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 12345;
  std::vector<std::string> sources;
  for (const char* root : {OV3C_FIXTURES, OV3C_EXAMPLES}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_regular_file() && entry.path().extension() == ".ov") {
        sources.push_back(ReadText(entry.path()));
      }
    }
  }
  if (sources.empty()) {
    std::fprintf(stderr, "no fixture in %s\n", OV3C_FIXTURES);
    return 1;
  }
  setenv("ASAN_OPTIONS", "detect_leaks=1:exitcode=86", 1);
  setenv("UBSAN_OPTIONS", "halt_on_error=1:exitcode=86", 1);
  std::mt19937_64 random(seed);
  const std::string command =
      "timeout 20 '" OV3C_EXE
      "' --gts-xml ov3c-fuzz.xml --gts-txt ov3c-fuzz.gts -f ov3c-fuzz-flat.ov ov3c-fuzz.ov "
      "> /dev/null 2>&1";
  auto start = std::chrono::steady_clock::now();
  long runs = 0;
  int failures = 0;
  int statusCounts[3] = {0, 0, 0};
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
         seconds) {
    const std::string& source = sources[random() % sources.size()];
    std::string text = random() % 8 == 0 ? source : Mutate(source, random);
    std::ofstream("ov3c-fuzz.ov", std::ios::binary) << text;
    std::remove("ov3c-fuzz.xml");
    int raw = std::system(command.c_str());
    ++runs;
    std::string problem;
    if (!WIFEXITED(raw)) {
      problem = "ended by a signal";
    } else {
      int status = WEXITSTATUS(raw);
      if (status == kSanitizerStatus) {
        problem = "sanitizer report";
      } else if (status == kTimeoutStatus) {
        problem = "time limit";
      } else if (status > 2) {
        problem = "exit status " + std::to_string(status);
      } else {
        ++statusCounts[status];
        if (status == 0 && std::filesystem::exists("ov3c-fuzz.xml") &&
            ReadBack("ov3c-fuzz.xml") != 0) {
          problem = "GTS XML not readable";
        }
      }
    }
    if (!problem.empty()) {
      std::string kept = "ov3c-fuzz-failure-" + std::to_string(++failures) + ".ov";
      std::ofstream(kept, std::ios::binary) << text;
      std::fprintf(stderr, "run %ld: %s; input kept as %s\n", runs, problem.c_str(), kept.c_str());
    }
  }
  for (const char* path :
       {"ov3c-fuzz.ov", "ov3c-fuzz.xml", "ov3c-fuzz.gts", "ov3c-fuzz-flat.ov"}) {
    std::remove(path);
  }
  std::printf("%ld runs, seed %lu: status 0: %d, 1: %d, 2: %d; failures: %d\n", runs, seed,
              statusCounts[0], statusCounts[1], statusCounts[2], failures);
  return failures == 0 ? 0 : 1;
}
