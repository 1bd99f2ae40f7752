// Benchmark of the BDD build of a top gate with each of the five orderings: Open-PSA models read
// in place (flattened, common-cause groups expanded, preprocessed, ordered, built) and generated
// trees with sharing, k-out-of-n gates and common-cause groups. Each run forks, so that its peak
// memory is its own and a run over the time limit (wall clock) ends alone; phases are timed in
// processor seconds.
//   vort_bdd_builder_bench [--limit seconds] [--keep] [--orders 12345] [--cache records]
//                          [--hashtable buckets] [--table nodes] [file.xml | folder | gen:N | chain:N]...
// The three sizes are those of the set command's BDD-cache-size, BDD-hashtable-size and
// BDD-table-size (package defaults when absent).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "quil/extensions/QUILException.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDBuilder.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDDUniqueTable.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTOrderingManager.h"
#include "vort/assessment/VORTPTManager.h"
#include "vort/assessment/VORTRewriter.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTFlattener.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelParser.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTInterpreter.h"

namespace fs = std::filesystem;

namespace {

// A file's stem, or a generated source as given.
std::string Label(const std::string& source) {
  return source.find(':') != std::string::npos ? source : fs::path(source).stem().string();
}

// Processor time: the machine may be shared, and the runs are single-threaded.
struct Clock {
  using time_point = std::clock_t;
  static time_point now() { return std::clock(); }
};

double Seconds(Clock::time_point since) { return static_cast<double>(std::clock() - since) / CLOCKS_PER_SEC; }

const char* const ORDERINGS[] = {"", "pure-DFLM", "DFLM", "CPFLM", "SCG-OAF", "SCG-DPN"};

VORTPath* Name(const char* prefix, int i) { return new VORTPath((prefix + std::to_string(i)).c_str(), false); }

// A plant of n events in subsystems of 40: each subsystem is a small tree of and/or gates over
// its events, with a 2-out-of-3 gate over three trains and a beta-factor group over three of its
// events; subsystems share the gates of a few support subsystems (sharing across the tree), and
// the top is an or of and-pairs of subsystems.
VORTVariable* Generate(VORTModel* model, int n) {
  std::mt19937 random(7u + static_cast<unsigned>(n));
  const int size = 40;
  int systems = std::max(2, n / size);
  std::vector<VORTVariable*> events(n);
  for (int i = 0; i < n; i++) {
    events[i] = model->NewVariable(VORT_BASIC_EVENT, Name("e", i));
    events[i]->SetProbabilityExpression(VORTStochasticExpression::NewFloat(model, 1e-3 * (1 + i % 7)));
  }
  int counter = 0;
  auto gate = [&](VORTGate* formula) {
    VORTVariable* g = model->NewVariable(VORT_GATE, Name("g", counter++));
    g->SetDefinition(formula);
    return g;
  };
  auto ref = [&](VORTVariable* v) { return VORTGate::NewReference(model, v); };
  std::vector<VORTVariable*> heads(systems);
  const int support = std::min(4, systems / 4);
  for (int s = 0; s < systems; s++) {
    int first = s * size;
    int last = std::min(n, first + size);
    if (first >= last) first = std::max(0, last - size);
    // Three trains of or-gates over a few events each, then two-out-of-three of them.
    std::vector<VORTVariable*> trains;
    int span = (last - first) / 4;
    for (int t = 0; t < 3; t++) {
      VORTGate* f = VORTGate::NewOr(model, nullptr);
      for (int i = first + t * span; i < first + (t + 1) * span; i++) f->AddChild(ref(events[i]));
      // A support subsystem feeds every train (sharing).
      if (support > 0 && s >= support) f->AddChild(ref(heads[random() % support]));
      trains.push_back(gate(f));
    }
    VORTGate* vote = VORTGate::NewAtLeast(model, 2);
    for (VORTVariable* t : trains) vote->AddChild(ref(t));
    VORTGate* rest = VORTGate::NewOr(model, nullptr);
    rest->AddChild(ref(gate(vote)));
    for (int i = first + 3 * span; i < last; i++) {
      if (random() % 3 == 0 && i + 1 < last) {
        VORTGate* both = VORTGate::NewAnd(model);
        both->AddChild(ref(events[i]));
        both->AddChild(ref(events[i + 1]));
        rest->AddChild(ref(gate(both)));
        i++;
      } else {
        rest->AddChild(ref(events[i]));
      }
    }
    heads[s] = gate(rest);
    VORTCCFGroup* group = model->NewCCFGroup(VORT_BETA_FACTOR, Name("ccf", s));
    for (int t = 0; t < 3; t++)
      group->AddMember(VORTGate::NewReference(model, VORT_BASIC_EVENT, Name("e", first + t * span)));
    group->GetFactors()->SetItem(3, VORTStochasticExpression::NewFloat(model, 0.1));
    group->SetTotal(VORTStochasticExpression::NewFloat(model, 1e-3));
  }
  VORTGate* top = VORTGate::NewOr(model, nullptr);
  for (int s = support; s + 1 < systems; s += 2) {
    VORTGate* pair = VORTGate::NewAnd(model);
    pair->AddChild(ref(heads[s]));
    pair->AddChild(ref(heads[s + 1]));
    top->AddChild(ref(gate(pair)));
  }
  VORTVariable* r1 = model->NewVariable(VORT_GATE, new VORTPath("r1", false));
  r1->SetDefinition(top);
  return r1;
}

// Gate i is and(e_i, g_{i+1}) for even i, or(e_i, g_{i+1}) for odd i: a translation that recursed
// along the formulas would nest once per gate.
VORTVariable* Chain(VORTModel* model, int n) {
  VORTVariable* next = nullptr;
  for (int i = n - 1; i >= 0; i--) {
    VORTVariable* e = model->NewVariable(VORT_BASIC_EVENT, Name("e", i));
    e->SetProbabilityExpression(VORTStochasticExpression::NewFloat(model, 1e-3));
    VORTGate* f = i % 2 == 0 ? VORTGate::NewAnd(model) : VORTGate::NewOr(model, nullptr);
    f->AddChild(VORTGate::NewReference(model, e));
    if (next != nullptr) f->AddChild(VORTGate::NewReference(model, next));
    next = model->NewVariable(VORT_GATE, i == 0 ? new VORTPath("r1", false) : Name("g", i));
    next->SetDefinition(f);
  }
  return next;
}

void OnGates(VORTVariable* top, void (*f)(VORTRewriter*, VORTModel*, VORTTerm*), VORTRewriter* r, VORTModel* m) {
  QUILList* list = VORTRewriter::NewGatesBelow(top);
  std::vector<VORTVariable*> gates;
  VORTForEachItem(list, [&gates](void* v) { gates.push_back(static_cast<VORTVariable*>(v)); });
  delete list;
  for (VORTVariable* g : gates)
    if (g->GetDefinition() != nullptr) f(r, m, g->GetDefinition());
}

// The preprocessing passes of the build command, in their order.
void Preprocess(VORTRewriter* rewriter, VORTModel* model, VORTVariable* top) {
  rewriter->NormalizeVariable(model, top, VORTRewriter::POSITIVE);
  rewriter->ClearNormalizedVariables();
  OnGates(top, [](VORTRewriter* r, VORTModel*, VORTTerm* f) { r->PropagateConstants(f); }, rewriter, model);
  OnGates(top, [](VORTRewriter* r, VORTModel* m, VORTTerm* f) { r->BypassTrivialGates(m, f); }, rewriter, model);
  rewriter->Modularize(0, model, top);
  OnGates(top, [](VORTRewriter* r, VORTModel* m, VORTTerm* f) { r->CoalesceGates(m, f); }, rewriter, model);
  OnGates(top, [](VORTRewriter* r, VORTModel*, VORTTerm* f) { r->RemoveDuplicatedChildren(f); }, rewriter, model);
  rewriter->SplitNestedFormulas(model, top);
  {
    VORTPTManager grouping(rewriter);
    grouping.GroupVariables(model, top);
  }
  rewriter->DetectModules(0, top);
}

struct Options {
  int limit = 300;
  bool keep = false;
  std::string orders = "12345";
  int cache = 0;
  int hashtable = 0;
  int table = 0;
};

// One run in this process: load or generate, preprocess, order, build; one result line.
int Run(const std::string& source, int heuristic, const Options& options) {
  VORTInterpreter interpreter;
  unsigned errors = 0;
  Clock::time_point start = Clock::now();
  VORTModel* flat = nullptr;
  VORTVariable* top = nullptr;
  if (source.rfind("gen:", 0) == 0) {
    flat = new VORTModel(true);
    top = Generate(flat, std::atoi(source.c_str() + 4));
  } else if (source.rfind("chain:", 0) == 0) {
    flat = new VORTModel(true);
    top = Chain(flat, std::atoi(source.c_str() + 6));
  } else {
    VORTModel* model = new VORTModel(false);
    interpreter.GetModelParser()->ParseOpenPSAFile(&errors, source.c_str(), model);
    if (errors == 0) {
      VORTFlattener flattener(interpreter.GetModelParser()->GetMessenger());
      flat = flattener.Flatten(&errors, model);
    }
    delete model;
    if (errors != 0 || flat == nullptr) {
      std::printf("%-10s %-9s read or flatten failed\n", Label(source).c_str(), ORDERINGS[heuristic]);
      delete flat;
      return 1;
    }
    VORTPath name("r1", false);
    top = static_cast<VORTVariable*>(flat->LookForVariable(VORT_GATE, &name, nullptr));
    if (top == nullptr) {
      std::printf("%-10s %-9s no gate r1\n", Label(source).c_str(), ORDERINGS[heuristic]);
      delete flat;
      return 1;
    }
  }
  double load = Seconds(start);
  start = Clock::now();
  VORTRewriter rewriter(nullptr);
  rewriter.ExpandCCFGroups(flat);
  Preprocess(&rewriter, flat, top);
  double preprocess = Seconds(start);

  VORTBDDManager* bdd = interpreter.GetBDDManager();
  if (options.cache > 0) bdd->SetCacheSize(options.cache);
  if (options.hashtable > 0) bdd->SetHashTableMaximumSize(options.hashtable);
  if (options.table > 0) bdd->SetTableSize(options.table);
  VORTBDTManager bdt;
  VORTOrderingManager ordering(nullptr);
  ordering.SetManagers(&bdt, bdd);
  start = Clock::now();
  ordering.OrderVariables(top, VORTOrderingManager::BDD_TARGET, heuristic);
  double order = Seconds(start);
  // Basic events below the top and the indexes the ordering gave them.
  QUILList events;
  top->CollectPorts(VORTPort::IsNotBasicEvent, &events);
  int highest = 0;
  int unindexed = 0;
  VORTForEachItem(&events, [&highest, &unindexed](void* e) {
    int index = static_cast<VORTVariable*>(e)->GetBDDIndex();
    highest = std::max(highest, index);
    unindexed += index == 0;
  });
  if (unindexed != 0) std::fprintf(stderr, "%d basic events without index\n", unindexed);
  if (std::getenv("VORT_BENCH_TRACE") != nullptr) {
    std::fprintf(stderr, "order:");
    VORTForEachItem(&events, [](void* e) {
      std::fprintf(stderr, " %s=%d", static_cast<VORTVariable*>(e)->GetName(), static_cast<VORTVariable*>(e)->GetBDDIndex());
    });
    std::fprintf(stderr, "\n");
  }

  VORTBDDBuilder* builder = interpreter.GetBDDBuilder();
  builder->SetManagers(bdd, &bdt, &ordering);
  builder->SetKeepIntermediateHandles(options.keep);
  builder->SetTopVariable(top);
  start = Clock::now();
  builder->CountActiveParents(top);
  VORTBDDManager::Release(builder->BuildBDD(top, "BDD"));
  builder->SetTopVariable(nullptr);
  double build = Seconds(start);
  VORTHandle* handle = top->FindHandle("BDD");
  int size = handle != nullptr ? handle->GetBDDHandle()->ComputeSize() : -1;
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  QUILList* gates = VORTRewriter::NewGatesBelow(top);
  std::printf("%-10s %-9s events %6d (top index %6d) gates %6d  load %7.3f  preprocess %7.3f  order %7.3f  build %8.3f s  "
              "nodes %9d (slots %9d)  peak %7.1f MB\n",
              Label(source).c_str(), ORDERINGS[heuristic],
              events.GetNumberOfItems(), highest, gates->GetNumberOfItems(), load, preprocess, order, build, size, bdd->GetUniqueTable()->GetNodeCount(), usage.ru_maxrss / 1024.0);
  delete gates;
  std::fflush(stdout);
  top->DeleteHandles();
  delete flat;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--limit" && i + 1 < argc) {
      options.limit = std::atoi(argv[++i]);
    } else if (a == "--keep") {
      options.keep = true;
    } else if (a == "--orders" && i + 1 < argc) {
      options.orders = argv[++i];
    } else if (a == "--cache" && i + 1 < argc) {
      options.cache = std::atoi(argv[++i]);
    } else if (a == "--hashtable" && i + 1 < argc) {
      options.hashtable = std::atoi(argv[++i]);
    } else if (a == "--table" && i + 1 < argc) {
      options.table = std::atoi(argv[++i]);
    } else if (fs::is_directory(a)) {
      std::vector<std::string> files;
      for (const fs::directory_entry& e : fs::directory_iterator(a))
        if (e.path().extension() == ".xml") files.push_back(e.path().string());
      std::sort(files.begin(), files.end());
      sources.insert(sources.end(), files.begin(), files.end());
    } else {
      sources.push_back(a);
    }
  }
  if (sources.empty()) sources = {"gen:1000", "gen:5000", "gen:10000", "gen:20000", "chain:100000"};
  for (const std::string& source : sources) {
    for (char c : options.orders) {
      int heuristic = c - '0';
      if (heuristic < 1 || heuristic > 5) continue;
      std::fflush(stdout);
      pid_t child = fork();
      if (child == 0) {
        alarm(static_cast<unsigned>(options.limit));
        int status = 1;
        try {
          status = Run(source, heuristic, options);
        } catch (QUILException&) {
          std::printf("%-10s %-9s out of BDD nodes or memory\n",
                      Label(source).c_str(), ORDERINGS[heuristic]);
        }
        std::fflush(stdout);
        std::_Exit(status);
      }
      int status = 0;
      waitpid(child, &status, 0);
      if (WIFSIGNALED(status))
        std::printf("%-10s %-9s %s\n",
                    Label(source).c_str(), ORDERINGS[heuristic],
                    WTERMSIG(status) == SIGALRM ? "over the time limit" : "ended by a signal");
    }
  }
  return 0;
}
