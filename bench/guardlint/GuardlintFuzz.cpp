// guardlint_fuzz: feeds random mutations of the test fixtures to guardlint's reader, checker and
// report, in-process, for a given number of seconds; meant to run under the sanitizers. After
// each run the allocation balance must be back where it started.
// Usage: guardlint_fuzz [seconds] [seed]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "guardlint/src/Shell/GTSShell.h"
#include "quil/src/Basics/QUILMemoryManager.h"

namespace {

// Fragments that mutations splice in: the dialect's own words and XML punctuation.
const char* const kWords[] = {
    "<", ">", "/>", "</", "\"", "=", "<!--", "-->", "<![CDATA[", "]]>", "&amp;",
    "<transition>", "</transition>", "<event name=\"e\"/>", "<eq>", "</eq>", "<ite>", "</ite>",
    "<Integer value=\"1\"/>", "<Real value=\"2.5\"/>", "<Boolean value=\"true\"/>",
    "<variable name=\"k\"/>", "<Symbol value=\"x\"/>", "<time/>", "<curve><point>", "</point>",
    "<conditional>", "</conditional>", "<assignment>", "</assignment>", "<skip/>", "<block>",
    "</block>", "<define-domain name=\"D\">", "<define-variable name=\"v\" type=\"D\">",
    "<attribute name=\"init\">", "</attribute>", "type=\"Integer\"", "%1", "\\1", "\\n", "\n",
    "<Integer>", "</Integer>", "<define-parameter name=\"p\" type=\"Real\"/>"};

// Element names that a global renaming swaps, so that the file stays well-formed and reaches
// the checker with operators, operand counts and types it did not expect.
const char* const kNames[] = {"eq", "df", "ite", "not", "add", "lt", "time", "Integer", "Real",
                              "Boolean", "Symbol", "variable", "parameter", "curve", "point",
                              "skip", "block", "conditional", "assignment", "min", "count"};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string Mutate(const std::string& source, std::mt19937_64& random) {
  std::string text = source;
  int steps = 1 + static_cast<int>(random() % 4);
  for (int step = 0; step < steps; ++step) {
    size_t size = text.size();
    size_t at = size == 0 ? 0 : random() % size;
    switch (random() % 9) {
      case 6:
      case 7: {  // rename an element everywhere
        const size_t count = sizeof kNames / sizeof kNames[0];
        std::string from = kNames[random() % count];
        std::string to = kNames[random() % count];
        ReplaceAll(text, "<" + from + ">", "<" + to + ">");
        ReplaceAll(text, "<" + from + " ", "<" + to + " ");
        ReplaceAll(text, "<" + from + "/", "<" + to + "/");
        ReplaceAll(text, "</" + from + ">", "</" + to + ">");
        break;
      }
      case 8: {  // insert a word between two tags
        size_t gap = text.find('>', at);
        if (gap != std::string::npos) {
          text.insert(gap + 1, kWords[random() % (sizeof kWords / sizeof kWords[0])]);
        }
        break;
      }
      case 0:  // flip a byte
        if (size > 0) text[at] = static_cast<char>(random() % 256);
        break;
      case 1:  // delete a run
        if (size > 0) text.erase(at, 1 + random() % 16);
        break;
      case 2:  // insert a word
        text.insert(at, kWords[random() % (sizeof kWords / sizeof kWords[0])]);
        break;
      case 3: {  // duplicate a chunk elsewhere
        if (size == 0) break;
        std::string chunk = text.substr(at, 1 + random() % 64);
        text.insert(random() % text.size(), chunk);
        break;
      }
      case 4:  // cut the tail
        text.resize(at);
        break;
      default: {  // swap two chunks' places by moving one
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

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 12345;
  std::vector<std::string> sources;
  for (const auto& entry : std::filesystem::directory_iterator(GUARDLINT_FIXTURES)) {
    if (entry.path().extension() != ".xml") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    sources.push_back(text.str());
  }
  if (sources.empty()) {
    std::fprintf(stderr, "no fixture in %s\n", GUARDLINT_FIXTURES);
    return 1;
  }
  std::mt19937_64 random(seed);
  QUILMemoryManager::Start();
  const char* paths[] = {"guardlint-fuzz-1.xml", "guardlint-fuzz-2.xml"};
  auto start = std::chrono::steady_clock::now();
  long runs = 0;
  int statusCounts[3] = {0, 0, 0};
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
         seconds) {
    // Two files per run at times, so that declarations of one file meet the other.
    for (const char* path : paths) {
      const std::string& source = sources[random() % sources.size()];
      std::ofstream(path, std::ios::binary) << (random() % 3 == 0 ? source : Mutate(source, random));
    }
    long before = QUILMemoryManager::GetAllocationBalance();
    guardlint::GTSShell* shell = new guardlint::GTSShell();
    shell->SetOutputFileName("/dev/null");
    shell->SetErrorFileName("/dev/null");
    shell->SetOutputFormat(runs % 2 == 0 ? guardlint::GTSShell::TEXT : guardlint::GTSShell::XML);
    shell->AppendInputFileName(paths[0]);
    if (random() % 2 == 0) shell->AppendInputFileName(paths[1]);
    int status = 0;
    shell->CheckTypesInInputFiles(status);
    delete shell;
    if (QUILMemoryManager::GetAllocationBalance() != before) {
      std::fprintf(stderr, "allocation balance moved on run %ld; inputs kept\n", runs);
      return 1;
    }
    if (status >= 0 && status <= 2) ++statusCounts[status];
    ++runs;
  }
  for (const char* path : paths) std::remove(path);
  std::printf("%ld runs, seed %lu: status 0: %d, 1: %d, 2: %d\n", runs, seed, statusCounts[0],
              statusCounts[1], statusCounts[2]);
  return 0;
}
