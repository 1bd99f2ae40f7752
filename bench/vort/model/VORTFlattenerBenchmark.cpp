// Benchmark of the model transformations: flattening a long chain listed from its top down and
// many instances of a class, and inflating a flat model with dotted names.
#include <cstdio>
#include <ctime>
#include <string>

#include "quil/src/Messengers/QUILMessenger.h"
#include "vort/model/VORTBlock.h"
#include "vort/model/VORTFlattener.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTInflater.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"

namespace {

// Builds three kinds of model in memory and times one transformation call on each: a chain of
// gates flattened, a class with many instances flattened, and a flat model with dotted names
// inflated. Construction and deletion are left out of the times. Each case runs at two sizes a
// factor of ten apart, so growth faster than linear shows when the two lines are compared.
double Seconds(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

// The children are given by name and as events in general, because a caller may pass a gate or a
// basic event, and the gate named may not be declared yet: in the chain, g0 refers to g1 before g1
// exists.
void Gate(VORTContainer* c, const std::string& name, const std::string& a, const std::string& b, bool single) {
  VORTVariable* g = c->NewVariable(VORT_GATE, new VORTPath(name.c_str(), single));
  VORTGate* f = VORTGate::NewAnd(c);
  f->AddChild(VORTGate::NewReference(c, VORT_EVENT, new VORTPath(a.c_str(), single)));
  f->AddChild(VORTGate::NewReference(c, VORT_EVENT, new VORTPath(b.c_str(), single)));
  g->SetDefinition(f);
}

void Event(VORTContainer* c, const std::string& name, bool single) {
  VORTVariable* e = c->NewVariable(VORT_BASIC_EVENT, new VORTPath(name.c_str(), single));
  e->SetProbabilityExpression(VORTStochasticExpression::NewFloat(c, 1e-3));
}

void Report(const char* what, int n, double seconds, unsigned int errors) {
  std::printf("%-34s %8d declarations %8.3f s%s\n", what, n, seconds, errors != 0 ? "  (errors)" : "");
}

}  // namespace

int main() {
  QUILMessenger messenger;
  VORTFlattener flattener(&messenger);
  unsigned int errors = 0;
  for (int n : {10000, 100000}) {
    // Gate i is and(g(i+1), e(i)), the top listed first.
    auto* model = new VORTModel(false);
    // The last gate has no successor and takes e0 in its place, so the chain ends in a basic
    // event: with n = 10000, g9999 is and(e0, e9999).
    for (int i = 0; i < n; i++)
      Gate(model, "g" + std::to_string(i), i + 1 < n ? "g" + std::to_string(i + 1) : "e0", "e" + std::to_string(i), false);
    for (int i = 0; i < n; i++) Event(model, "e" + std::to_string(i), false);
    std::clock_t start = std::clock();
    VORTModel* flat = flattener.Flatten(&errors, model);
    Report("flatten chain (top down)", 2 * n, Seconds(start), errors);
    delete flat;
    delete model;
  }
  for (int instances : {100, 1000}) {
    // A class of 50 gates over 50 events, instantiated many times.
    auto* model = new VORTModel(false);
    VORTBlock* c = model->NewClass(new VORTPath("C", false));
    for (int i = 0; i < 50; i++)
      Gate(c, "g" + std::to_string(i), i + 1 < 50 ? "g" + std::to_string(i + 1) : "e0", "e" + std::to_string(i), false);
    for (int i = 0; i < 50; i++) Event(c, "e" + std::to_string(i), false);
    // Every instance stands for 50 gates and 50 events, hence the 100 * instances reported: 1000
    // instances make 100000 declarations.
    for (int i = 0; i < instances; i++)
      model->NewInstance(new VORTPath(("i" + std::to_string(i)).c_str(), false), new VORTPath("C", false));
    std::clock_t start = std::clock();
    VORTModel* flat = flattener.Flatten(&errors, model);
    Report("flatten instances of a class", 100 * instances, Seconds(start), errors);
    delete flat;
    delete model;
  }
  for (int blocks : {100, 1000}) {
    // 100 gates and events in each of many blocks, under dotted names.
    auto* model = new VORTModel(true);
    for (int b = 0; b < blocks; b++) {
      // Block 23 gets the prefix "s3.b23.", so its first gate is "s3.b23.g0". The ten s parts are
      // shared by many blocks, while the b number is unique and keeps the names apart.
      std::string prefix = "s" + std::to_string(b % 10) + ".b" + std::to_string(b) + ".";
      for (int i = 0; i < 50; i++)
        Gate(model, prefix + "g" + std::to_string(i), prefix + (i + 1 < 50 ? "g" + std::to_string(i + 1) : "e0"),
             prefix + "e" + std::to_string(i), true);
      for (int i = 0; i < 50; i++) Event(model, prefix + "e" + std::to_string(i), true);
    }
    VORTInflater inflater(&messenger);
    std::clock_t start = std::clock();
    VORTModel* inflated = inflater.Inflate(&errors, model);
    Report("inflate dotted names", 100 * blocks, Seconds(start), errors);
    delete inflated;
    delete model;
  }
  return 0;
}
