// walksim_fuzz: feeds random command lines, built from the command language's words and from
// random bytes, to a shell on each fixture model, in-process, for a given number of seconds;
// some lines run scripts of random lines. Every round also loads a randomly mutated copy of a
// fixture model. Meant to run under the sanitizers.
// Usage: walksim_fuzz [seconds] [seed]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "utility/UTFileStream.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "walksim/WALKSIMShell.h"
#include "walksim/WALKSIMShellCommand.h"
#include "walksim/WALKSIMShellMessenger.h"

namespace {

class NullWriter : public UTTextWriter {
public:
  void Write(char const&) override {}
  void Write(UTString const&) override {}
};

const char* const kWords[] = {
    "fire", "print", "set", "save", "run", "echo", "back", "restart", "impact", "help",
    "variable", "model", "v", "o", "tr", "h", "history", "-i", "-f", "--first", "0", "1", "2",
    "-1", "99999999999", "raise", "drop", "clash", "level", "count", "flow", "high", "LOW",
    "HIGH", "true", "false", "1.5", "no", "trace", "display", "mode", "advanced", "normal",
    "start record", "stop record", "\"", "fuzz_script.txt", "fuzz_out.txt", "\t", "  ", "\r"};

const char* const kModels[] = {"levels.xml", "immediate_loop.xml", "no_observers.xml"};

std::string RandomLine(std::mt19937& random) {
  std::string line;
  int words = static_cast<int>(random() % 6);
  for (int i = 0; i < words; ++i) {
    if (random() % 8 == 0) {
      line.push_back(static_cast<char>(random() % 256));
    } else {
      if (!line.empty()) line.push_back(' ');
      line += kWords[random() % (sizeof(kWords) / sizeof(kWords[0]))];
    }
  }
  for (char& c : line) {
    if (c == '\n') c = ' ';
  }
  return line;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A few random edits: a byte changed, a piece removed, or a piece of the text copied elsewhere.
std::string Mutated(std::string text, std::mt19937& random) {
  int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits && !text.empty(); ++i) {
    size_t at = random() % text.size();
    size_t length = 1 + random() % 40;
    switch (random() % 3) {
      case 0:
        text[at] = static_cast<char>(random() % 256);
        break;
      case 1:
        text.erase(at, length);
        break;
      default:
        text.insert(random() % text.size(), text.substr(at, length));
        break;
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
  std::mt19937 random(seed);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  long lines = 0;
  while (std::chrono::steady_clock::now() < end) {
    for (const char* name : kModels) {
      std::string script;
      for (int i = 0; i < 20; ++i) script += RandomLine(random) + "\n";
      std::ofstream("fuzz_script.txt", std::ios::binary) << script;
      std::FILE* scratch = std::tmpfile();
      UTFileStream out(false, scratch);
      NullWriter screen;
      WALKSIMShellMessenger messenger(out, screen);
      WALKSIMShell shell(messenger, random() % 2 == 0, false);
      WALKSIMShell::SetTrace(false);
      WALKSIMShell::SetDisplay(random() % 2 == 0);
      std::string fixture = std::string(WALKSIM_FIXTURES) + "/" + name;
      if (random() % 2 == 0) {
        std::ofstream("fuzz_model.xml", std::ios::binary) << Mutated(ReadFile(fixture), random);
        fixture = "fuzz_model.xml";
      }
      shell.Load(UTString(fixture.c_str()), static_cast<int>(random() % 2) * 2);
      WALKSIMShellCommand command(shell);
      for (int i = 0; i < 200; ++i, ++lines) {
        UTString line(RandomLine(random).c_str());
        if (!command.ExecuteCommand(line)) break;
      }
      std::fclose(scratch);
    }
  }
  std::remove("fuzz_script.txt");
  std::remove("fuzz_out.txt");
  std::remove("fuzz_model.xml");
  std::printf("%ld lines without a fault\n", lines);
  return 0;
}
