// Benchmark of the diagram data: bounded insertion of random products into a BDT, the exact,
// rare-event and pivotal methods on a BDD of many nodes, and the five variable orderings on
// generated fault trees of growing size.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/assessment/VORTOrderingManager.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTCutoff.h"

namespace {

// Processor time, so that the figures suffer less from other loads of the machine.
double Seconds(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

void InsertProducts(long count, int maximum, int variables) {
  VORTBDTManager manager;
  VORTBDTHandle handle(&manager);
  VORTCutoff cutoff(maximum, 8, 0.0, 0.0, 1.0);
  VORTMinimalCutset cutset(8);
  std::mt19937 random(1);
  std::uniform_real_distribution<double> probability(1e-9, 1e-3);
  std::clock_t start = std::clock();
  long kept = 0;
  for (long i = 0; i < count; i++) {
    cutset.SetCount(0);
    int order = 2 + static_cast<int>(random() % 3);
    for (int k = 0; k < order; k++) cutset.Append(1 + static_cast<int>(random() % variables));
    cutset.SetProbability(probability(random));
    if (handle.InsertProduct(&cutset, &cutoff) != nullptr) kept++;
  }
  std::printf("InsertProduct: %ld products over %d variables, maximum %d: %.2f s (%ld returned, %d kept, threshold %.3g)\n",
              count, variables, maximum, Seconds(start), kept, handle.GetProductCount(), cutoff.GetMinimumProbability());
}

// A layered BDD: each level holds up to width nodes whose children are random nodes of the level
// below; the size reported is what the root reaches.
void ProbabilityMethods(int levels, int width) {
  VORTBDDManager m;
  m.SetTableSize(1 << 28);
  std::mt19937 random(2);
  std::vector<VORTBDDNode*> below = {m.GetZero(), m.GetOne()};
  for (int level = levels; level >= 1; level--) {
    m.GetEntryTable()->GetEntry(level)->SetProbability(0.001 + 0.5 * (level % 7) / 7.0);
    std::vector<VORTBDDNode*> here;
    // Narrow near the root, so that one root reaches most of the nodes.
    int w = level > 30 ? width : std::min(width, 1 << (level - 1));
    for (int i = 0; i < w; i++) {
      VORTBDDNode* t = below[random() % below.size()];
      VORTBDDNode* e = below[random() % below.size()];
      if (t == e) e = below[(random() % below.size())];
      here.push_back(m.MakeNode(level, t, e));
    }
    below = here;
  }
  VORTBDDNode* root = below[0];
  VORTBDDHandle h(&m, root);
  std::clock_t start = std::clock();
  int size = h.ComputeSize();
  std::printf("BDD of %d nodes (size walk %.2f s)\n", size, Seconds(start));
  const char* names[] = {"", "exact", "REA", "MCUB", "PUB"};
  for (int method : {1, 2, 4}) {
    start = std::clock();
    double p = h.ComputeProbability(method);
    std::printf("  %s: %.6g in %.2f s\n", names[method], p, Seconds(start));
  }
}

// A fault tree of the given number of gates: each gate has 2 to 4 children, events and gates
// made before it, some shared; the top is an or over the gates no one refers to.
VORTVariable* Tree(VORTModel* model, int gates, std::mt19937& random) {
  std::vector<VORTVariable*> pool;
  std::vector<int> used;
  int events = 0;
  for (int g = 0; g < gates; g++) {
    VORTVariable* gate = model->NewVariable(VORT_GATE, new VORTPath(("g" + std::to_string(g)).c_str(), false));
    int kind = random() % 3 == 0 ? VORTGate::AND : VORTGate::OR;
    VORTGate* formula = VORTGate::New(model, kind);
    int children = 2 + static_cast<int>(random() % 3);
    for (int c = 0; c < children; c++) {
      VORTVariable* child;
      if (pool.empty() || random() % 2 == 0) {
        child = model->NewVariable(VORT_BASIC_EVENT, new VORTPath(("e" + std::to_string(events++)).c_str(), false));
      } else {
        // Mostly the recent gates, now and then any earlier one: sharing.
        size_t at = random() % 10 == 0 ? random() % pool.size() : pool.size() - 1 - random() % std::min<size_t>(pool.size(), 8);
        child = pool[at];
        used[at] = 1;
      }
      formula->AddChild(VORTGate::NewReference(model, child));
    }
    gate->SetDefinition(formula);
    pool.push_back(gate);
    used.push_back(0);
  }
  VORTVariable* top = model->NewVariable(VORT_GATE, new VORTPath("top", false));
  VORTGate* formula = VORTGate::New(model, VORTGate::OR);
  for (size_t i = 0; i < pool.size(); i++)
    if (!used[i]) formula->AddChild(VORTGate::NewReference(model, pool[i]));
  top->SetDefinition(formula);
  return top;
}

void Orderings(int gates) {
  const char* names[] = {"", "pure-DFLM", "DFLM", "CPFLM", "SCG-OAF", "SCG-DPN"};
  std::printf("orderings, %d gates:", gates);
  for (int heuristic = 1; heuristic <= 5; heuristic++) {
    VORTModel model(false);
    VORTBDTManager bdt;
    VORTBDDManager bdd;
    VORTOrderingManager ordering(nullptr);
    ordering.SetManagers(&bdt, &bdd);
    std::mt19937 random(3);
    VORTVariable* top = Tree(&model, gates, random);
    std::clock_t start = std::clock();
    ordering.OrderVariables(top, 1, heuristic);
    std::printf(" %s %.3f s", names[heuristic], Seconds(start));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  bool large = argc > 1 && std::string(argv[1]) == "--large";
  const char* only = std::getenv("VORT_BENCH_ONLY");
  std::string part = only != nullptr ? only : "";
  // The trie's else-chains grow with the number of variables a level holds, so both a narrow and
  // a wide variable range are measured.
  if (part.empty() || part == "bdt") {
    InsertProducts(1000000, 100000, 200);
    InsertProducts(200000, 100000, 20000);
    if (large) InsertProducts(10000000, 1000000, 200);
  }
  if (!part.empty() && part != "bdd" && part != "orderings") return 0;
  if (part == "orderings") {
    for (int gates : {1000, 10000, 100000}) Orderings(gates);
    return 0;
  }
  ProbabilityMethods(100, 10000);
  if (large) ProbabilityMethods(1000, 10000);
  for (int gates : {1000, 10000, 100000}) Orderings(gates);
  return 0;
}
