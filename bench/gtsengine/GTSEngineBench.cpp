// Benchmark of the engine: a model of N repairable components whose assertion holds N flow
// assignments; fires randomly chosen fireable transitions with and without the assertion
// optimiser, on the untimed and the timed machine, and reports firings per second per block
// of firings (a cost that grows with the steps taken shows as falling rates).
// Usage: gtsengine_bench [components [firings [runs]]].
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "gtsengine/GTSAssertionOptimizer.h"
#include "gtsengine/GTSInterpretedMachine.h"
#include "gtsengine/GTSTimedConstraintInterpretedMachine.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

namespace {

class NullWriter : public UTTextWriter {
public:
  void Write(char const&) override {}
  void Write(UTString const&) override {}
};

std::string ModelText(int n) {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE orvane>\n<orvane>\n<define-block name=\"Plant\">\n";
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
  text += "<assertion>\n";
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    text += "<assignment><variable name=\"out" + k + "\"/><not><variable name=\"failed" + k +
            "\"/></not></assignment>\n";
  }
  text += "</assertion>\n";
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

GTSModel* Load(std::string const& text) {
  std::FILE* file = std::tmpfile();
  if (!file) return nullptr;
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  NullWriter writer;
  GTSXMLReaderErrorMessenger messenger(writer);
  GTSXMLReader reader(messenger);
  GTSModel* model = nullptr;
  int code = reader.LoadGTSFile(*file, model);
  std::fclose(file);
  return code == 0 ? model : nullptr;
}

void Run(std::string const& text, int components, int firings, bool optimise, bool timed,
         bool listing) {
  GTSModel* model = Load(text);
  if (!model) {
    std::printf("model not read\n");
    return;
  }
  if (optimise) {
    GTSAssertionOptimizer optimizer;
    optimizer.Optimize(*model);
  }
  GTSAbstractInterpretedMachine* machine = nullptr;
  int code = timed ? GTSTimedConstraintInterpretedMachine::Create(model, machine, false, false)
                   : GTSInterpretedMachine::Create(model, machine, false);
  if (code != 0 || !machine || machine->Initialize() != 0) {
    std::printf("machine not initialised\n");
    delete machine;
    delete model;
    return;
  }
  // A uniform pick among all transitions, retried until it is fireable, is a uniform pick
  // among the fireable ones; a refused attempt changes nothing.
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> pick(0, 2 * components - 1);
  int const blocks = 10;
  int const perBlock = firings / blocks;
  double first = 0, last = 0, total = 0;
  long attempts = 0;
  for (int b = 0; b < blocks; ++b) {
    auto start = std::chrono::steady_clock::now();
    for (int done = 0; done < perBlock;) {
      ++attempts;
      if (listing) {
        // The caller's usual way: list what can fire, then fire one of them.
        UTList offered;
        machine->GetEnabledTransitions(offered);
        int count = offered.GetItemNumber();
        if (count == 0) break;
        int chosen = static_cast<UTIdentifier*>(offered.GetNthItem(1 + static_cast<int>(
                                                    random() % static_cast<unsigned>(count))))
                         ->GetId();
        offered.DeleteItems(UTIdentifier::Free);
        if (machine->FireTransition(chosen) == 0) ++done;
      } else if (machine->FireTransition(pick(random)) == 0) {
        ++done;
      }
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double rate = perBlock / seconds;
    if (b == 0) first = rate;
    last = rate;
    total += seconds;
  }
  std::printf("%-9s %-8s %-8s %9.0f firings/s overall, first block %9.0f, last block %9.0f, "
              "%ld attempts\n",
              optimise ? "optimised" : "plain", timed ? "timed" : "untimed",
              listing ? "listing" : "picking",
              perBlock * blocks / total, first, last, attempts);
  delete machine;
  delete model;
}

}  // namespace

int main(int argc, char** argv) {
  int components = argc > 1 ? std::atoi(argv[1]) : 1000;
  int firings = argc > 2 ? std::atoi(argv[2]) : 100000;
  // Optional third argument: the runs to make, comma-separated, among "ou" (optimised untimed),
  // "pu" (plain untimed), "ot", "pt" (timed), each picking a random transition and retrying
  // until one fires, and "oul", "otl": the same listing the fireable transitions at each step.
  std::string runs = argc > 3 ? argv[3] : "ou,pu,ot,pt,oul,otl";
  runs = "," + runs + ",";
  std::string text = ModelText(components);
  std::printf("%d components, %d firings per run\n", components, firings);
  for (int timed = 0; timed < 2; ++timed) {
    for (int optimise = 1; optimise >= 0; --optimise) {
      for (int listing = 0; listing < 2; ++listing) {
        std::string name = std::string(",") + (optimise ? "o" : "p") + (timed ? "t" : "u") +
                           (listing ? "l," : ",");
        if (runs.find(name) == std::string::npos) continue;
        Run(text, components, firings, optimise != 0, timed != 0, listing != 0);
      }
    }
  }
  return 0;
}
