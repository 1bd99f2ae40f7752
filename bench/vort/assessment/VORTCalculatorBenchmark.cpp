// Benchmark of the calculator's measures on generated trees: importance measures of every basic
// event (two conditional evaluations of the BDD each), unavailability and failure-intensity
// curves of growing length, and sensitivity analyses of growing numbers of tries.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "quil/extensions/QUILCurve.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTFailureIntensityCurve.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTMissionProfile.h"

namespace {

typedef VORTStochasticExpression Expr;
enum { EXPONENTIAL = 47, UNIFORM_DEVIATE = 57 };

// Processor time, so that the figures suffer less from other loads of the machine.
double Seconds(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

// top = or over n/2 gates g(i) = and(e(2i), e(2i + 1), e(2i + 2 mod n)): neighbouring gates
// share an event, so the BDD in index order stays a few nodes per event wide. Events alternate
// exponential rates and uniform deviates around 1e-3.
struct Tree {
  VORTModel model{false};
  VORTBDDManager manager;
  VORTVariable* top = nullptr;
  VORTHandle* handle = nullptr;

  explicit Tree(int n) {
    std::vector<VORTVariable*> events;
    for (int i = 0; i < n; i++) {
      VORTVariable* e = model.NewVariable(VORT_BASIC_EVENT, new VORTPath(("e" + std::to_string(i)).c_str(), false));
      double rate = 1e-5 * (1 + i % 7);
      e->SetProbabilityExpression(i % 2 == 0 ? Expr::NewOperation(&model, EXPONENTIAL, Expr::NewFloat(&model, rate), nullptr)
                                             : Expr::NewOperation(&model, UNIFORM_DEVIATE, Expr::NewFloat(&model, 5e-4),
                                                                  Expr::NewFloat(&model, 1.5e-3)));
      e->SetBDDIndex(i + 1);
      events.push_back(e);
    }
    top = model.NewVariable(VORT_GATE, new VORTPath("top", false));
    VORTGate* disjunction = VORTGate::NewOr(&model, nullptr);
    VORTBDDNode* root = manager.GetZero();
    // Built from the last gate up, so that every Or meets a small diagram below it.
    for (int g = n / 2 - 1; g >= 0; g--) {
      VORTVariable* gate = model.NewVariable(VORT_GATE, new VORTPath(("g" + std::to_string(g)).c_str(), false));
      VORTGate* conjunction = VORTGate::NewAnd(&model);
      VORTBDDNode* product = manager.GetOne();
      for (int k : {2 * g + 2 < n ? 2 * g + 2 : 0, 2 * g + 1, 2 * g}) {
        conjunction->AddChild(VORTGate::NewReference(&model, events[k]));
        product = manager.And(product, manager.MakeVariable(k + 1));
      }
      gate->SetDefinition(conjunction);
      disjunction->AddChild(VORTGate::NewReference(&model, gate));
      root = manager.Or(root, product);
    }
    top->SetDefinition(disjunction);
    handle = top->NewBDDHandle("bdd", new VORTBDDHandle(&manager, root));
  }
  ~Tree() { top->DeleteHandles(); }
};

void Importance(int n) {
  Tree tree(n);
  VORTCalculator calculator;
  calculator.InitializeDeviatesOfBasicEvents(tree.handle->GetBasicEvents());
  std::clock_t start = std::clock();
  calculator.ClearCachedValues(tree.handle);
  calculator.ComputeValuesOfParameters(tree.handle->GetParameters(), 8760);
  calculator.ComputeFailureIntensitiesOfBasicEvents(tree.handle->GetBasicEvents(), 8760);
  tree.handle->SetBasicEventProbabilities();
  double measures[VORTCalculator::NUMBER_OF_IMPORTANCE_MEASURES];
  double sum = 0;
  QUILList* events = tree.handle->GetBasicEvents();
  for (int i = 1; i <= events->GetNumberOfItems(); i++) {
    calculator.ComputeImportanceMeasures(tree.handle, static_cast<VORTVariable*>(events->GetNthItem(i)), measures);
    sum += measures[VORTCalculator::BPF];
  }
  std::printf("importance measures: %d events, BDD of %d nodes: %.2f s (P %.6g, sum of BPF %.6g)\n",
              events->GetNumberOfItems(), tree.handle->GetBDDHandle()->ComputeSize(), Seconds(start),
              tree.top->GetProbability(), sum);
}

void Curves(int n, int points) {
  Tree tree(n);
  VORTCalculator calculator;
  calculator.InitializeDeviatesOfBasicEvents(tree.handle->GetBasicEvents());
  VORTMissionProfile profile(false, false, 0.1, 1);
  for (int i = 0; i < points; i++) profile.AddMissionTime(100.0 * i);
  std::clock_t start = std::clock();
  QUILCurve curve;
  calculator.ComputeProbabilityCurve(tree.handle, &profile, &curve);
  double unavailability = Seconds(start);
  start = std::clock();
  VORTFailureIntensityCurve intensities;
  for (int i = 0; i < points; i++) calculator.AddFailureIntensityPoint(tree.handle, 100.0 * i, &intensities);
  std::printf("curves: %d events, %d points: unavailability %.2f s, failure intensity %.2f s\n", n, points,
              unavailability, Seconds(start));
}

void Sensitivity(int n, int tries) {
  Tree tree(n);
  VORTCalculator calculator;
  std::clock_t start = std::clock();
  calculator.ComputeSensitivity(tree.handle, 8760, tries, 100, 10, true, true);
  std::printf("sensitivity: %d events, %d tries: %.2f s\n", n, tries, Seconds(start));
}

}  // namespace

int main(int argc, char** argv) {
  int scale = argc > 1 ? std::atoi(argv[1]) : 1;
  if (scale < 1) scale = 1;
  for (int n : {2500, 5000, 10000}) Importance(n * scale);
  for (int points : {100, 200, 400}) Curves(1000 * scale, points);
  for (int tries : {2500, 5000, 10000}) Sensitivity(1000, tries * scale);
  return 0;
}
