// vort_script_fuzz: feeds random mutations of the script fixtures to the script lexer and
// parser, in-process, for a given number of seconds; meant to run under the sanitizers. The
// scripts are parsed, never executed (a mutated loop could run for ever); messages go to
// /dev/null.
// Usage: vort_script_fuzz [seconds] [seed]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTScriptCommand.h"
#include "vort/script/VORTScriptParser.h"

namespace {

// Fragments that mutations splice in: the language's words, operators and delimiters.
const char* const kWords[] = {
    "if ",   "elif ", "else ", "while ", "{",      "}",      "(",       ")",      "[",
    "]",     ",",     ";",     "==",     "=",      "!=",     "<=",      ">=",     "<",
    ">",     "+",     "-",     "*",      "/",      "'",      "\"",      "\"\"\"", "/*",
    "*/",    "//",    "\n",    "and ",   "or ",    "not ",   "true",    "false",  "range(",
    "count(", "append(", "mod(", "min(", "a.b.c", "a..b",   "1.",      "1e+",    "2147483648",
    "99999999999999999999", "print ", "load ", "skip ", "x == ", "\xFF", "\x80", "\\n"};

// A file that cannot be opened gives an empty string rather than an error, and Mutate accepts
// empty text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Works on its own copy, so the stored seed stays intact. Each of the 1 to 8 edits applies to the
// result of the one before.
std::string Mutate(std::string text, std::mt19937_64& random) {
  int edits = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < edits; ++i) {
    // The range includes the end: a text of 3 bytes gives 0 to 3, so insertions can also append.
    // Erasing at the end removes nothing, but overwriting a byte there needs the bound check in
    // case 2.
    size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (random() % 5) {
    case 0: text.insert(at, kWords[random() % (sizeof kWords / sizeof kWords[0])]); break;
    case 1:
      if (!text.empty()) text.erase(at, 1 + random() % 16);
      break;
    case 2:
      if (at < text.size()) text[at] = static_cast<char>(random() % 256);
      break;
    case 3: {
      // Deep nesting: a run of one opening delimiter.
      const char* open[] = {"(", "[", "{", "if true "};
      std::string run;
      // Depth runs from 0 to 1499, so the longest piece, of 8 characters, adds at most 11,992
      // characters per edit.
      int depth = static_cast<int>(random() % 1500);
      const char* piece = open[random() % 4];
      for (int d = 0; d < depth; ++d) run += piece;
      text.insert(at, run);
      break;
    }
    // Position 0 empties the text; after that only the two inserting cases can change it.
    default: text = text.substr(0, at); break;
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  std::mt19937_64 random(seed);
  std::vector<std::string> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(VORT_SCRIPT_FIXTURES)) {
    if (entry.path().extension() == ".vs") seeds.push_back(ReadFile(entry.path().string()));
  }
  // Added whatever the folder held, so the list is never empty and the modulo that picks a seed
  // never divides by zero.
  seeds.push_back(ReadFile(VORT_SCRIPT_EXAMPLE));
  std::string input = (std::filesystem::temp_directory_path() / "vort_script_fuzz.vs").string();
  auto stop = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  long parsed = 0;
  std::freopen("/dev/null", "w", stderr);
  while (std::chrono::steady_clock::now() < stop) {
    std::string text = Mutate(seeds[random() % seeds.size()], random);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before fopen reads it.
    std::ofstream(input, std::ios::binary) << text;
    QUILMemoryManager::Start();
    {
      // The inner block destroys the root command and then the interpreter before the allocation
      // balance is read; otherwise their live memory would count as a leak.
      VORTInterpreter interpreter;
      VORTScriptCommand root(VORT_STATEMENT_SCRIPT);
      unsigned errors = 0;
      FILE* file = std::fopen(input.c_str(), "r");
      if (file != nullptr) {
        interpreter.GetScriptParser()->ParseFile(&errors, file, input.c_str(), &root);
        std::fclose(file);
      }
      if (errors == 0) ++parsed;
    }
    // A nonzero balance ends the program before the input file is removed, so the script of the
    // failing run stays on disk for replay.
    if (QUILMemoryManager::GetAllocationBalance() != 0) {
      std::printf("allocation balance %ld after run %ld\n",
                  QUILMemoryManager::GetAllocationBalance(), runs);
      return 1;
    }
    ++runs;
  }
  std::printf("%ld runs, %ld scripts parsed without error\n", runs, parsed);
  std::filesystem::remove(input);
  return 0;
}
