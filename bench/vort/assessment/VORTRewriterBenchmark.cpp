// Benchmark of the preprocessing chain (common-cause expansion, normalisation, constant
// propagation, bypass, modularisation, coalescing, duplicate removal, splitting, grouping,
// module detection) on generated trees of 1,000, 10,000 and 100,000 gates with sharing, k-out-of-n
// gates and common-cause groups. Processor time per pass.
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTModuleRecord.h"
#include "vort/assessment/VORTPTManager.h"
#include "vort/assessment/VORTRewriter.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"

namespace {

// Builds one random fault-tree model per size and sends it through the whole chain of passes,
// printing one line of times for each size. Every pass rewrites the model in place, so each is
// timed on what the one before it left behind, and changing their order changes what is measured.
// Passes that work on a single formula are applied to all gates through a helper that collects the
// gates first; the others take the top gate or the model itself.
double Seconds(std::clock_t since) { return static_cast<double>(std::clock() - since) / CLOCKS_PER_SEC; }

VORTPath* Name(const char* prefix, int i) { return new VORTPath((prefix + std::to_string(i)).c_str(), false); }

// Gate i refers to gates 2i + 1 and 2i + 2 (a tree over all gates), to one or two events and,
// now and then, to a random later gate (sharing). Kinds: and, or, 2-out-of-3, and a few nand,
// nor, atmost and not terms for the normalisation to rewrite. Groups of three events each.
VORTVariable* Generate(VORTModel* model, int n) {
  // The seed depends on n, so each size has its own sequence and repeated runs build the same
  // tree.
  std::mt19937 random(12345u + static_cast<unsigned>(n));
  std::vector<VORTVariable*> events(n);
  std::vector<VORTVariable*> gates(n);
  for (int i = 0; i < n; ++i) events[i] = model->NewVariable(VORT_BASIC_EVENT, Name("e", i));
  for (int i = 0; i < n; ++i) gates[i] = model->NewVariable(VORT_GATE, Name("g", i));
  for (int i = 0; i < n; ++i) {
    std::vector<VORTTerm*> children;
    // Gates in the second half get no gate child here: with n = 1000, gate 499 refers only to gate
    // 999, and gate 500 to none.
    for (int c = 2 * i + 1; c <= 2 * i + 2 && c < n; ++c) children.push_back(VORTGate::NewReference(model, gates[c]));
    children.push_back(VORTGate::NewReference(model, events[random() % n]));
    if (random() % 2 == 0) children.push_back(VORTGate::NewReference(model, events[random() % n]));
    // The index falls in i + 1 .. n - 1, so a reference always points to a later gate and no cycle
    // can arise. The test on i + 1 keeps the last gate from taking a remainder by zero.
    if (random() % 8 == 0 && i + 1 < n) {
      children.push_back(VORTGate::NewReference(model, gates[i + 1 + random() % (n - i - 1)]));
    }
    VORTGate* f;
    int m = static_cast<int>(children.size());
    switch (random() % 10) {
    case 0: case 1: case 2: f = VORTGate::NewAnd(model); break;
    // A gate has 1 to 5 children here. With fewer than three, 2-out-of-m would be a plain and or
    // could never hold, so an and is made instead.
    case 3: f = m >= 3 ? VORTGate::NewAtLeast(model, 2) : VORTGate::NewAnd(model); break;
    case 4: f = VORTGate::NewNand(model); break;
    // At most m - 1 of m children fails only when all of them hold, so this is a nand in another
    // form.
    case 5: f = VORTGate::NewAtMost(model, m - 1); break;
    default: f = VORTGate::NewOr(model, nullptr); break;
    }
    for (VORTTerm* c : children) f->AddChild(c);
    if (random() % 10 == 0) f = VORTGate::NewNot(model, f);
    gates[i]->SetDefinition(f);
  }
  // Three tenths of the events are grouped: with n = 1000, g runs over 0, 3, .. 297, giving 100
  // groups over e0 .. e299, none in two groups.
  for (int g = 0; g + 3 <= n && g < n / 10 * 3; g += 3) {
    VORTCCFGroup* group = model->NewCCFGroup(VORT_BETA_FACTOR, Name("ccf", g / 3));
    for (int j = 0; j < 3; ++j) group->AddMember(VORTGate::NewReference(model, VORT_BASIC_EVENT, Name("e", g + j)));
    // The factor is stored under 3, the size of the group. In the beta-factor model, 0.1 of a
    // total of 1e-3 gives 1e-4 for the common failure and 9e-4 for each member alone.
    group->GetFactors()->SetItem(3, VORTStochasticExpression::NewFloat(model, 0.1));
    group->SetTotal(VORTStochasticExpression::NewFloat(model, 1e-3));
  }
  return gates[0];
}

// The gates are copied out before f runs, so the walk doesn't depend on what the pass does to the
// tree; gates created by f are not visited. The definition is fetched at each turn, so f sees
// changes made at earlier gates. The callbacks capture nothing, as a plain function pointer
// requires, and get the rewriter and model as arguments.
void OnGates(VORTVariable* top, void (*f)(VORTRewriter*, VORTModel*, VORTTerm*), VORTRewriter* r, VORTModel* m) {
  QUILList* list = VORTRewriter::NewGatesBelow(top);
  std::vector<VORTVariable*> gates;
  VORTForEachItem(list, [&gates](void* v) { gates.push_back(static_cast<VORTVariable*>(v)); });
  delete list;
  for (VORTVariable* g : gates) f(r, m, g->GetDefinition());
}

void Run(int n) {
  VORTModel* model = new VORTModel(true);
  VORTVariable* top = Generate(model, n);
  VORTRewriter rewriter(nullptr);
  // Slots 0 to 6 follow the running order, but grouping goes to slot 8 and detection, which runs
  // after it, to slot 7; the print statement lists them in running order again.
  double times[9];
  std::clock_t all = std::clock();
  std::clock_t t = std::clock();
  rewriter.ExpandCCFGroups(model);
  times[0] = Seconds(t);
  t = std::clock();
  rewriter.NormalizeVariable(model, top, VORTRewriter::POSITIVE);
  rewriter.ClearNormalizedVariables();
  times[1] = Seconds(t);
  t = std::clock();
  OnGates(top, [](VORTRewriter* r, VORTModel*, VORTTerm* f) { r->PropagateConstants(f); }, &rewriter, model);
  times[2] = Seconds(t);
  t = std::clock();
  OnGates(top, [](VORTRewriter* r, VORTModel* m, VORTTerm* f) { r->BypassTrivialGates(m, f); }, &rewriter, model);
  times[3] = Seconds(t);
  t = std::clock();
  rewriter.Modularize(0, model, top);
  times[4] = Seconds(t);
  t = std::clock();
  // The gates are collected anew for the second walk, since coalescing can change which are
  // reachable. It must come second: merging or(a, or(a, b)) gives or(a, a, b), whose repeated
  // child is then removed.
  OnGates(top, [](VORTRewriter* r, VORTModel* m, VORTTerm* f) { r->CoalesceGates(m, f); }, &rewriter, model);
  OnGates(top, [](VORTRewriter* r, VORTModel*, VORTTerm* f) { r->RemoveDuplicatedChildren(f); }, &rewriter, model);
  times[5] = Seconds(t);
  t = std::clock();
  rewriter.SplitNestedFormulas(model, top);
  times[6] = Seconds(t);
  t = std::clock();
  {
    // The manager's scope ends before the clock is read, so its destruction counts as grouping
    // time.
    VORTPTManager manager(&rewriter);
    manager.GroupVariables(model, top);
  }
  times[8] = Seconds(t);
  t = std::clock();
  rewriter.DetectModules(0, top);
  times[7] = Seconds(t);
  double total = Seconds(all);
  // Counted after the total is taken, so this walk is in none of the times.
  QUILList* list = VORTRewriter::NewGatesBelow(top);
  int gates = list->GetNumberOfItems();
  int modules = 0;
  VORTForEachItem(list, [&modules](void* v) { modules += VORTModuleRecord::IsModuleGate(static_cast<VORTDeclaration*>(v)); });
  delete list;
  std::printf("%7d gates (%d after, %d modules): ccf %.3f norm %.3f const %.3f bypass %.3f modularize %.3f "
              "coalesce %.3f split %.3f group %.3f detect %.3f  chain %.3f s\n",
              n, gates, modules, times[0], times[1], times[2], times[3], times[4], times[5], times[6], times[8], times[7],
              total);
  std::fflush(stdout);
  delete model;
}

}  // namespace

int main() {
  for (int n : {1000, 10000, 100000}) Run(n);
  return 0;
}
