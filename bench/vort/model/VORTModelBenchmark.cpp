// Benchmark of the engine's model objects: declarations made and looked up by name, and the
// walks along a long chain of gate definitions.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"

namespace {

double Seconds(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

// n gates g0 .. g(n-1) and n basic events; gate i is and(g(i+1), e(i)). Returns the times of
// making and looking up, and of the walks.
void Run(int n, double* make, double* lookup, double* walks) {
  VORTModel* model = new VORTModel(false);
  std::vector<std::string> names(n);
  for (int i = 0; i < n; i++) names[i] = "g" + std::to_string(i);
  std::clock_t start = std::clock();
  std::vector<VORTVariable*> gates(n);
  std::vector<VORTVariable*> events(n);
  for (int i = 0; i < n; i++) {
    gates[i] = model->NewVariable(VORT_GATE, new VORTPath(names[i].c_str(), false));
    events[i] = model->NewVariable(VORT_BASIC_EVENT, new VORTPath(("e" + std::to_string(i)).c_str(), false));
  }
  *make = Seconds(start);
  start = std::clock();
  int found = 0;
  for (int i = 0; i < n; i++) {
    VORTPath path(names[i].c_str(), false);
    bool mismatch = false;
    if (model->LookForDeclaration(&path, VORTDeclaration::IsGate, &mismatch) == gates[i] && !mismatch) found++;
  }
  *lookup = Seconds(start);
  if (found != n) std::fprintf(stderr, "lookup failed: %d of %d\n", found, n);
  for (int i = 0; i < n; i++) {
    VORTGate* formula = VORTGate::NewAnd(model);
    if (i + 1 < n) formula->AddChild(VORTGate::NewReference(model, gates[i + 1]));
    formula->AddChild(VORTGate::NewReference(model, events[i]));
    gates[i]->SetDefinition(formula);
  }
  start = std::clock();
  gates[0]->SetMark(1);
  gates[0]->SetMark(0);
  {
    QUILList ports;
    gates[0]->CollectPorts(nullptr, &ports);
  }
  gates[0]->CountParents();
  gates[0]->SetMark(0);
  *walks = Seconds(start);
  delete model;
}

}  // namespace

// vort_model_bench [N]: N declarations of each kind (default 100000), then ten times as many.
int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  QUILMemoryManager::Start();
  for (int scale : {1, 10}) {
    double make, lookup, walks;
    Run(n * scale, &make, &lookup, &walks);
    std::printf("%d gates and %d events: made in %.3f s, gates looked up by name in %.3f s, "
                "chain walks (marks, ports, parents) in %.3f s\n",
                n * scale, n * scale, make, lookup, walks);
  }
  QUILMemoryManager::Stop();
  return 0;
}
