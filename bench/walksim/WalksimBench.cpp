// Benchmark of the shell: "fire -f" commands on a model of N repairable components, on the
// untimed and the timed machine, display off. Reports commands per second per block (a cost
// that grows with the commands already run shows as falling rates) and the resident memory
// after the first block and at the end (the bounded history must keep it flat).
// Usage: walksim_bench [components [commands [block]]].
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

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

// Component i gets the variables failed-i and out-i, the events fail-i and repair-i, and one
// transition for each event. 100 components thus make 200 variables, 200 events and 200
// transitions. The observer refers to out0, so n must be at least 1, which main checks.
std::string ModelText(int n) {
  std::string text =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE orvane>\n<orvane>\n<define-block name=\"Plant\">\n";
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    text += "<define-variable name=\"failed" + k + "\" type=\"Boolean\"><attribute name=\"init\">"
            "<Boolean value=\"false\"/></attribute></define-variable>\n";
    text += "<define-variable name=\"out" + k + "\" type=\"Boolean\"><attribute name=\"reset\">"
            "<Boolean value=\"true\"/></attribute></define-variable>\n";
    text += "<define-event name=\"fail" + k + "\"><attribute name=\"delay\"><exponential>"
            "<Real value=\"0.001\"/></exponential></attribute></define-event>\n";
    text += "<define-event name=\"repair" + k + "\"><attribute name=\"delay\"><exponential>"
            "<Real value=\"0.1\"/></exponential></attribute></define-event>\n";
  }
  text += "<define-observer name=\"down\" type=\"Boolean\"><not><variable name=\"out0\"/></not>"
          "</define-observer>\n<assertion>\n";
  // The single assertion derives each out variable as the negation of its failed variable, so its
  // size grows with n.
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    text += "<assignment><variable name=\"out" + k + "\"/><not><variable name=\"failed" + k +
            "\"/></not></assignment>\n";
  }
  text += "</assertion>\n";
  // The two guards of a component are complementary, and each transition flips the variable that
  // both test. Exactly one guard per component therefore holds in any state, so with 100
  // components 100 of the 200 guards are true and the model never runs out of enabled transitions.
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    text += "<transition><event name=\"fail" + k + "\"/><not><variable name=\"failed" + k +
            "\"/></not><assignment><variable name=\"failed" + k +
            "\"/><Boolean value=\"true\"/></assignment></transition>\n";
    text += "<transition><event name=\"repair" + k + "\"/><variable name=\"failed" + k +
            "\"/><assignment><variable name=\"failed" + k +
            "\"/><Boolean value=\"false\"/></assignment></transition>\n";
  }
  text += "</define-block>\n</orvane>\n";
  return text;
}

// The second field of statm is the resident size in pages, converted here to kB: 2500 pages of
// 4096 bytes give 2500 * 4 = 10000. A negative result means that no reading was possible.
long ResidentKilobytes() {
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return -1;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(statm);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Builds a fresh shell for one kind of machine, with file output going to a temporary file and
// screen output discarded. The messenger is built on both writers and the shell on the messenger,
// so this order of declaration matters.
void Run(const std::string& model, bool timed, int commands, int block) {
  std::FILE* scratch = std::tmpfile();
  UTFileStream out(false, scratch);
  NullWriter screen;
  WALKSIMShellMessenger messenger(out, screen);
  WALKSIMShell shell(messenger, timed, false);
  WALKSIMShell::SetTrace(false);
  WALKSIMShell::SetDisplay(false);
  if (shell.Load(UTString(model.c_str()), 0) != 0) {
    std::printf("cannot load %s\n", model.c_str());
    std::fclose(scratch);
    return;
  }
  WALKSIMShellCommand command(shell);
  std::printf("%s machine\n", timed ? "timed" : "untimed");
  long afterFirst = 0;
  double total = 0;
  for (int done = 0; done < commands; done += block) {
    auto start = std::chrono::steady_clock::now();
    // The line is rebuilt for each command inside the timed section, so its small cost is part of
    // the rate. The result of ExecuteCommand is ignored: the rate counts commands submitted.
    for (int i = 0; i < block; ++i) {
      UTString line("fire -f");
      command.ExecuteCommand(line);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Sums the block times only, which leaves the memory reading and the printing out of the
    // overall rate.
    total += seconds;
    // The baseline is taken after one block, when the model is loaded and first-use allocations
    // have been made, so later growth points to memory kept per command.
    if (done == 0) afterFirst = ResidentKilobytes();
    // The printed range counts from 1: with done = 1000 and block = 1000 it shows 1001-2000, and
    // 0.05 s for that block gives 20000 per second.
    std::printf("  commands %7d-%7d: %10.0f per second\n", done + 1, done + block,
                block / seconds);
  }
  std::printf("  overall %.0f commands per second; resident memory after %d commands %ld kB, "
              "after %d commands %ld kB\n",
              commands / total, block, afterFirst, commands, ResidentKilobytes());
  std::fclose(scratch);
}

}  // namespace

int main(int argc, char** argv) {
  int components = argc > 1 ? std::atoi(argv[1]) : 100;
  int commands = argc > 2 ? std::atoi(argv[2]) : 100000;
  int block = argc > 3 ? std::atoi(argv[3]) : 1000;
  // atoi gives 0 for text that is not a number, so such arguments end here too. A block of 0 would
  // keep the loop in Run from ever advancing.
  if (components < 1 || commands < 1 || block < 1) return 1;
  std::string model = "walksim_bench_model.xml";
  std::ofstream(model) << ModelText(components);
  std::printf("%d components, %d \"fire -f\" commands\n", components, commands);
  for (bool timed : {false, true}) Run(model, timed, commands, block);
  std::remove(model.c_str());
  return 0;
}
