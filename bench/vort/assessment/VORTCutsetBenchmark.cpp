// vort_cutset_bench: counts the minimal cutsets of Open-PSA fault trees by three routes (the
// cutset search over the equation system, the ZBDD of the BDD's minimal solutions, the BDT of
// the BDD's minimal products) and times them; then runs a long alternating chain through the
// search and BDT-from-BDD.
// Usage: vort_cutset_bench [--order k] [--probability p] [--routes bdt,zbdd,bdd] [--chain n]
//                          [model.xml ...]
// Without model nor chain, the Aralia models of the shared folder; with --chain n alone, only the
// chain of n gates.
#include <ctime>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTBuilder.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/assessment/VORTOrderingManager.h"
#include "vort/assessment/VORTSystem.h"
#include "vort/assessment/VORTSystemEquation.h"
#include "vort/assessment/VORTSystemVariable.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelParser.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTCutoff.h"
#include "vort/script/VORTInterpreter.h"

namespace {

namespace fs = std::filesystem;

// The times are processor seconds: the benchmark shares its machine.
struct Mark {
  // std::clock counts the time of the whole process, so a phase is measured as the difference of
  // two marks, never as an absolute value.
  std::clock_t cpu;
};

Mark Now() { return {std::clock()}; }

double Seconds(Mark start) { return static_cast<double>(std::clock() - start.cpu) / CLOCKS_PER_SEC; }

struct Options {
  // INT_MAX stands for no limit; CountZBDD tests for exactly this value to skip its count by
  // length.
  int order = INT_MAX;
  // Reaches the two BDT routes through their cutoff. The ZBDD route applies the order limit only,
  // so with a nonzero probability its count need not agree with theirs.
  double probability = 0.0;
  bool bdt = true;
  bool zbdd = true;
  bool bdd = true;
  int chain = 0;
};

// Copies the pointers into a vector that can be indexed and walked more than once; the variables
// stay with their model.
std::vector<VORTVariable*> Items(QUILList* list) {
  std::vector<VORTVariable*> out;
  VORTForEachItem(list, [&out](void* item) { out.push_back(static_cast<VORTVariable*>(item)); });
  return out;
}

std::vector<VORTTerm*> Children(VORTTerm* t) {
  std::vector<VORTTerm*> out;
  VORTForEachItem(t->GetChildren(), [&out](void* item) { out.push_back(static_cast<VORTTerm*>(item)); });
  return out;
}

// One threshold equation in the making: a defined variable and (variable, sign) literals.
struct EquationDraft {
  // The defined variable is true when at least k of the literals hold. A literal is a variable
  // number and a sign, 1 for the variable itself and 0 for its negation.
  int defined;
  int k;
  std::vector<std::pair<int, int>> literals;
};

// The equation system of the cone below the top, one extra variable per nested term (the
// preprocessing of the engine flattens them; here they are kept as they come).
class SystemMaker {
public:
  // Cone variables take the numbers 0 to size - 1 in cone order, and nested terms are numbered
  // from there on. The cone is held by reference, so the vector must outlive the maker.
  explicit SystemMaker(const std::vector<VORTVariable*>& cone) : _cone(cone) {
    for (size_t i = 0; i < cone.size(); ++i) _index[cone[i]] = static_cast<int>(i);
    _count = static_cast<int>(cone.size());
  }

  // Null when a formula has a kind that no threshold equation holds.
  VORTSystem* Make() {
    // Drafts come first because the system is created with its final number of variables and
    // equations, known only once the nested terms are numbered: a cone of 5 with two nested terms
    // makes 7 variables. It also means that nothing is allocated yet when a formula is refused.
    for (VORTVariable* v : _cone) {
      // Basic events and gates without a definition get no equation and stay free variables of the
      // system.
      if (v->GetKind() != VORT_GATE || v->GetDefinition() == nullptr) continue;
      if (!_Equation(_index[v], static_cast<VORTGate*>(v->GetDefinition()))) return nullptr;
    }
    // The caller owns the system and deletes it.
    VORTSystem* s = new VORTSystem(_count, static_cast<int>(_equations.size()));
    // Only the cone's variables have a model variable and a name to copy; the numbers after them
    // belong to nested terms and are left as created.
    for (size_t i = 0; i < _cone.size(); ++i) {
      VORTSystemVariable* v = s->GetVariable(static_cast<int>(i));
      v->SetVariable(_cone[i]);
      v->SetName(_cone[i]->GetName());
      if (_cone[i]->GetKind() == VORT_BASIC_EVENT) {
        // Copies the value held at this moment, so probabilities must be computed before Make is
        // called.
        v->SetProbability(_cone[i]->GetProbability());
        v->SetGreatestProductProbability(_cone[i]->GetProbability());
      }
    }
    for (size_t j = 0; j < _equations.size(); ++j) {
      const EquationDraft& draft = _equations[j];
      VORTSystemEquation* e = s->GetEquation(static_cast<int>(j));
      e->ResizeLiterals(static_cast<int>(draft.literals.size()));
      for (size_t l = 0; l < draft.literals.size(); ++l) {
        e->GetLiterals()[l].variable = s->GetVariable(draft.literals[l].first);
        e->GetLiterals()[l].sign = static_cast<unsigned char>(draft.literals[l].second);
      }
      e->SetThreshold(draft.k);
      e->SetDefinedVariable(s->GetVariable(draft.defined));
      // The link goes both ways: the equation knows the variable it defines, and the variable its
      // equation.
      s->GetVariable(draft.defined)->SetEquation(e);
    }
    // Comes last, when the literals and defined variables of the equations are in place.
    s->BuildOccurrences();
    return s;
  }

private:
  // The literal of a child term: a reference, a negated reference, or a new variable.
  bool _Literal(VORTTerm* t, std::pair<int, int>* literal) {
    // The referred variable must belong to the cone, since its number is looked up there.
    if (t->GetKind() == VORTGate::REFERENCE) {
      *literal = {_index[static_cast<VORTVariable*>(t->GetReferredPort())], 1};
      return true;
    }
    if (t->GetKind() == VORTGate::NOT) {
      std::vector<VORTTerm*> c = Children(t);
      if (c.size() != 1 || !_Literal(c[0], literal)) return false;
      // Negations fold into the sign instead of taking a variable: not(not(a)) goes from 1 to 0
      // and back to 1, which is a itself.
      literal->second ^= 1;
      return true;
    }
    // The number is taken before the descent, so terms nested deeper get higher ones, while their
    // equations are appended before this one.
    int v = _count++;
    *literal = {v, 1};
    return _Equation(v, static_cast<VORTGate*>(t));
  }

  // Appends the equation of one formula, after those of the terms nested in it. Recursion follows
  // the nesting inside a formula only; a reference ends it, so a long chain of gates does not
  // deepen the stack.
  bool _Equation(int defined, VORTGate* t) {
    EquationDraft draft{defined, 1, {}};
    std::vector<VORTTerm*> children = Children(t);
    int n = static_cast<int>(children.size());
    int negate = 0;
    switch (t->GetKind()) {
    // A definition that is just a reference or a negation becomes a threshold of 1 over a single
    // literal. Calls from _Literal do not arrive here, as it handles both kinds itself.
    case VORTGate::REFERENCE:
    case VORTGate::NOT: {
      std::pair<int, int> l;
      if (!_Literal(t, &l)) return false;
      draft.literals.push_back(l);
      _equations.push_back(draft);
      return true;
    }
    // A constant has no literals: at least 0 of none is true, at least 1 of none is false.
    case VORTGate::CONSTANT: draft.k = t->GetValue() ? 0 : 1; break;
    case VORTGate::AND: draft.k = n; break;
    case VORTGate::OR: draft.k = 1; break;
    // De Morgan: nand(a, b) is at least 1 of (not a, not b), and nor(a, b) is at least 2 of them.
    // The signs are flipped in the loop below.
    case VORTGate::NAND: draft.k = 1; negate = 1; break;
    case VORTGate::NOR: draft.k = n; negate = 1; break;
    case VORTGate::ATLEAST: draft.k = t->GetMinimum(); break;
    default: return false;
    }
    for (VORTTerm* c : children) {
      std::pair<int, int> l;
      if (!_Literal(c, &l)) return false;
      // Exclusive or, so that a child already negated turns positive again under nand or nor.
      l.second ^= negate;
      draft.literals.push_back(l);
    }
    _equations.push_back(draft);
    return true;
  }

  const std::vector<VORTVariable*>& _cone;
  std::unordered_map<VORTVariable*, int> _index;
  // The next free variable number, and the total once the drafts are done.
  int _count;
  std::vector<EquationDraft> _equations;
};

// The BDD of the cone below the top, on the BDD indexes of the ordering.
class BDDMaker {
public:
  explicit BDDMaker(VORTBDDManager* m) : _m(m) {}
  // The memo holds one reference for each of its diagrams and gives them back here, so the maker
  // must go before its manager.
  ~BDDMaker() {
    for (auto& entry : _memo) VORTBDDManager::Release(entry.second);
  }

  // The cone must list a variable before the formulas that refer to it, and the top last: _Term
  // reads the memo without building what is absent. Returns null for a formula kind that _Term
  // does not handle.
  VORTBDDNode* Make(const std::vector<VORTVariable*>& cone) {
    for (VORTVariable* v : cone) {
      VORTBDDNode* f;
      if (v->GetKind() == VORT_GATE && v->GetDefinition() != nullptr) {
        f = _Term(v->GetDefinition());
      } else {
        f = _m->MakeVariable(v->GetBDDIndex());
      }
      if (f == nullptr) return nullptr;
      _memo[v] = f;
    }
    VORTBDDNode* top = _memo[cone.back()];
    // The memo's reference ends with the maker; this second one belongs to the caller, who
    // releases it.
    VORTBDDManager::Reference(top);
    return top;
  }

private:
  // Returns a diagram with one reference for the caller, whichever branch is taken. That is why
  // memoised diagrams and constants are referenced explicitly before they are returned.
  VORTBDDNode* _Term(VORTTerm* t) {
    if (t->GetKind() == VORTGate::REFERENCE) {
      VORTBDDNode* f = _memo[static_cast<VORTVariable*>(t->GetReferredPort())];
      VORTBDDManager::Reference(f);
      return f;
    }
    std::vector<VORTTerm*> children = Children(t);
    std::vector<VORTBDDNode*> c;
    for (VORTTerm* child : children) c.push_back(_Term(child));
    int n = static_cast<int>(c.size());
    VORTBDDNode* out = nullptr;
    switch (t->GetKind()) {
    case VORTGate::NOT: out = _m->Not(c[0]); break;
    case VORTGate::CONSTANT:
      out = static_cast<VORTGate*>(t)->GetValue() ? _m->GetOne() : _m->GetZero();
      VORTBDDManager::Reference(out);
      break;
    // An and is at least n of its n children, an or at least 1. Nand and nor are built the same
    // way and negated after the switch.
    case VORTGate::AND:
    case VORTGate::NAND: out = _AtLeast(c, n); break;
    case VORTGate::OR:
    case VORTGate::NOR: out = _AtLeast(c, 1); break;
    case VORTGate::ATLEAST: out = _AtLeast(c, static_cast<VORTGate*>(t)->GetMinimum()); break;
    default: break;
    }
    if (out != nullptr && (t->GetKind() == VORTGate::NAND || t->GetKind() == VORTGate::NOR)) {
      VORTBDDNode* negated = _m->Not(out);
      VORTBDDManager::Release(out);
      out = negated;
    }
    // The result holds on its own, so the references taken for the children are given back.
    for (VORTBDDNode* f : c) VORTBDDManager::Release(f);
    return out;
  }

  // At least k of the diagrams.
  VORTBDDNode* _AtLeast(const std::vector<VORTBDDNode*>& c, int k) {
    // at[i] is the diagram of "at least i of the children seen so far", starting from true for 0
    // and false for the others. For 2 out of a, b, c: after a, at[1] = a; after b, at[1] = a or b
    // and at[2] = ab; after c, at[2] = ab or c(a or b).
    std::vector<VORTBDDNode*> at(k + 1);
    at[0] = _m->GetOne();
    VORTBDDManager::Reference(at[0]);
    for (int i = 1; i <= k; ++i) {
      at[i] = _m->GetZero();
      VORTBDDManager::Reference(at[i]);
    }
    for (VORTBDDNode* x : c) {
      // Downwards, so that at[i - 1] still excludes x. Upwards, x would count twice: after the
      // first child a, at[1] = a would at once give at[2] = a and a.
      for (int i = k; i >= 1; --i) {
        VORTBDDNode* both = _m->And(x, at[i - 1]);
        VORTBDDNode* next = _m->Or(at[i], both);
        // The old at[i] is released only after the Or that reads it.
        VORTBDDManager::Release(both);
        VORTBDDManager::Release(at[i]);
        at[i] = next;
      }
    }
    // The reference of at[k] passes to the caller; the lower thresholds were only steps towards
    // it.
    for (int i = 0; i < k; ++i) VORTBDDManager::Release(at[i]);
    return at[k];
  }

  VORTBDDManager* _m;
  std::unordered_map<VORTVariable*, VORTBDDNode*> _memo;
};

// The number of paths to 1 of a ZBDD of at most k then-edges, and of any length.
double CountZBDD(VORTBDDManager* m, VORTBDDNode* root, int k, double* all) {
  *all = m->ComputeNumberOfProducts(root);
  if (k == INT_MAX) return *all;
  // Entry i of a node's vector is the number of paths from it to 1 with exactly i then-edges, for
  // i from 0 to k.
  std::unordered_map<VORTBDDNode*, std::vector<double>> memo;
  // An explicit stack, since the diagram of a long chain is too deep for recursion. The flag tells
  // whether the node's children have already been pushed.
  std::vector<std::pair<VORTBDDNode*, bool>> stack{{root, false}};
  // The terminals take the indexes from VORT_BDD_ONE_INDEX upwards, so one unsigned comparison
  // recognizes them.
  auto terminal = [](VORTBDDNode* n) { return static_cast<uint32_t>(n->GetIndex()) >= VORT_BDD_ONE_INDEX; };
  auto counts = [&](VORTBDDNode* n) {
    if (!terminal(n)) return memo[n];
    std::vector<double> v(k + 1, 0.0);
    // The 1 terminal ends one path of length 0; the other terminal ends none and keeps zeros.
    if (static_cast<uint32_t>(n->GetIndex()) == VORT_BDD_ONE_INDEX) v[0] = 1.0;
    return v;
  };
  while (!stack.empty()) {
    auto [n, done] = stack.back();
    stack.pop_back();
    // A node shared by several parents can be on the stack more than once; later copies are
    // dropped once it is counted.
    if (terminal(n) || (!done && memo.count(n))) continue;
    if (!done) {
      // Pushed under its children, so it comes back when both have their counts.
      stack.push_back({n, true});
      stack.push_back({n->GetThen(), false});
      stack.push_back({n->GetElse(), false});
      continue;
    }
    std::vector<double> t = counts(n->GetThen()), e = counts(n->GetElse());
    std::vector<double> v(k + 1, 0.0);
    // A then-edge adds an event to the product, an else-edge does not; paths that would exceed k
    // fall off the end. With the products {a} and {b, c} and k = 1, node c has [0, 1], b has [0,
    // 0] and a has [0, 1]: one product within the limit, out of two.
    for (int i = 0; i <= k; ++i) v[i] = e[i] + (i > 0 ? t[i - 1] : 0.0);
    memo[n] = v;
  }
  std::vector<double> v = counts(root);
  double total = 0.0;
  for (double x : v) total += x;
  return total;
}

void RunModel(const fs::path& path, const Options& o) {
  VORTInterpreter interpreter;
  VORTModel* model = new VORTModel(false);
  interpreter.SetSourceModel(model);
  unsigned errors = 0;
  Mark start = Now();
  interpreter.GetModelParser()->ParseOpenPSAFile(&errors, path.c_str(), model);
  if (errors != 0) {
    std::printf("%s: read failed\n", path.filename().c_str());
    interpreter.PrintMessages();
    return;
  }
  std::vector<VORTVariable*> gates;
  VORTForEachItem(model->GetDeclarations(), [&](void* item) {
    VORTDeclaration* d = static_cast<VORTDeclaration*>(item);
    // Done for the whole model before the scan below, which reads the port that each reference
    // points to.
    model->ResolveReferences(d);
    if (d->GetKind() == VORT_GATE) gates.push_back(static_cast<VORTVariable*>(d));
  });
  // The top: the first gate that no formula refers to.
  std::unordered_set<VORTPort*> referred;
  for (VORTVariable* g : gates) {
    // Walks the nested terms of one formula and does not enter the gates it refers to, since these
    // have their own turn. A gate without definition puts a null on the stack, skipped below.
    std::vector<VORTTerm*> stack{g->GetDefinition()};
    while (!stack.empty()) {
      VORTTerm* t = stack.back();
      stack.pop_back();
      if (t == nullptr) continue;
      if (t->GetKind() == VORTGate::REFERENCE) referred.insert(t->GetReferredPort());
      for (VORTTerm* c : Children(t)) stack.push_back(c);
    }
  }
  VORTVariable* top = nullptr;
  // Declaration order decides when several gates are unreferenced; only the first one's cone is
  // measured.
  for (VORTVariable* g : gates) {
    if (referred.count(g) == 0) {
      top = g;
      break;
    }
  }
  // Happens when the model has no gate, or when its gates all refer to one another in cycles.
  if (top == nullptr) return;
  VORTCalculator calculator;
  // The probabilities must exist before SystemMaker copies them into the system for the
  // probability cutoff.
  calculator.InitializeDeviates(top);
  calculator.ComputeProbabilities(top, 8760.0);
  VORTOrderingManager ordering(nullptr);
  ordering.SetManagers(interpreter.GetBDTManager(), interpreter.GetBDDManager());
  // Both sets of indexes are needed: the BDT routes and the BDD have separate ones, and BDDMaker
  // reads the BDD index of each basic event.
  ordering.OrderVariables(top, VORTOrderingManager::BDT_TARGET, VORTOrderingManager::DFLM);
  ordering.OrderVariables(top, VORTOrderingManager::BDD_TARGET, VORTOrderingManager::DFLM);
  QUILList list;
  top->CollectPorts(VORTPort::IsNotVariable, &list);
  std::vector<VORTVariable*> cone = Items(&list);
  VORTBDTBuilder* builder = interpreter.GetBDTBuilder();
  builder->InitializeEntries(top);
  double prepare = Seconds(start);
  std::printf("%-10s %6zu vars  prepare %.2f s\n", path.stem().c_str(), cone.size(), prepare);

  if (o.bdt) {
    // The time covers the making of the equation system as well as the search.
    start = Now();
    SystemMaker maker(cone);
    VORTSystem* s = maker.Make();
    if (s == nullptr) {
      std::printf("  BDT           kinds outside threshold equations\n");
    } else {
      VORTCutoff cutoff(INT_MAX, o.order, o.probability, 0.0, 2.0);
      VORTBDTHandle handle(interpreter.GetBDTManager());
      builder->BuildMinimalCutsets(s, &cutoff, &handle);
      std::printf("  BDT           %12d cutsets  %8.2f s  (%d equations)\n", handle.GetProductCount(), Seconds(start),
                  s->GetNumberOfEquations());
      delete s;
    }
  }
  // With the BDT route alone, no BDD is built.
  if (!o.zbdd && !o.bdd) return;
  start = Now();
  VORTBDDManager* bdd = interpreter.GetBDDManager();
  VORTBDDNode* f = nullptr;
  {
    // The block ends the maker, and with it the diagrams kept for the intermediate gates; f lives
    // on through the reference Make added.
    BDDMaker maker(bdd);
    f = maker.Make(cone);
  }
  double bddTime = Seconds(start);
  if (f == nullptr) {
    std::printf("  BDD           kinds outside the builder\n");
    return;
  }
  std::printf("  BDD           %12d nodes    %8.2f s\n", bdd->ComputeSize(f), bddTime);
  if (o.zbdd) {
    // The clock restarts, so this time and that of BDT-from-BDD leave out the BDD build, printed
    // on its own line. To compare with the direct search, add it.
    start = Now();
    VORTBDDNode* z = bdd->BuildZBDDFromBDD(f);
    double all = 0.0;
    double within = CountZBDD(bdd, z, o.order, &all);
    std::printf("  ZBDD-from-BDD %12.0f cutsets  %8.2f s  (%.0f of any order)\n", within, Seconds(start), all);
    VORTBDDManager::Release(z);
  }
  if (o.bdd) {
    start = Now();
    // The same limits as in the direct search, so that the two BDT counts can be compared.
    VORTCutoff cutoff(INT_MAX, o.order, o.probability, 0.0, 2.0);
    VORTBDTHandle handle(interpreter.GetBDTManager());
    builder->SetBDDManager(bdd);
    builder->SetHandle(&handle);
    builder->SetCutoff(&cutoff);
    // One more than the highest index, so that a BDD index can serve directly as a position.
    int capacity = bdd->GetEntryTable()->GetHighestIndex() + 1;
    VORTMinimalCutset p(capacity), q(capacity);
    builder->BuildFromBDD(f, &p, &q, f);
    // The builder belongs to the interpreter and outlives this block, so it must not keep pointers
    // to the local handle and cutoff.
    builder->SetHandle(nullptr);
    builder->SetCutoff(nullptr);
    std::printf("  BDT-from-BDD  %12d cutsets  %8.2f s\n", handle.GetProductCount(), Seconds(start));
  }
  VORTBDDManager::Release(f);
}

// Gate i (0 <= i < n) is and (i even) or or (i odd) over gate i + 1 and leaf i; the last gate's
// gate child is leaf n. Maximum order 100: 99 cutsets at the top of a chain of n gates.
void RunChain(int n) {
  VORTInterpreter interpreter;
  VORTModel* model = new VORTModel(true);
  interpreter.SetSourceModel(model);
  std::vector<VORTVariable*> leaves;
  // n gates take n + 1 leaves, as the last gate has two.
  for (int i = 0; i <= n; ++i) {
    std::string name = "e" + std::to_string(i);
    VORTVariable* v = model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name.c_str(), false));
    v->SetProbability(0.5);
    leaves.push_back(v);
  }
  VORTVariable* below = leaves[n];
  // Built from the bottom because a gate refers to the one after it; g0 is the top. For n = 4: g3
  // = e4 or e3, g2 = g3 and e2, g1 = g2 or e1, g0 = g1 and e0, with the cutsets {e0, e1}, {e0, e2,
  // e3} and {e0, e2, e4}.
  for (int i = n - 1; i >= 0; --i) {
    std::string name = "g" + std::to_string(i);
    VORTVariable* g = model->NewVariable(VORT_GATE, new VORTPath(name.c_str(), false));
    VORTGate* formula = VORTGate::New(model, i % 2 == 0 ? VORTGate::AND : VORTGate::OR);
    formula->AddChild(VORTGate::NewReference(model, below));
    formula->AddChild(VORTGate::NewReference(model, leaves[i]));
    g->SetDefinition(formula);
    below = g;
  }
  VORTVariable* top = below;
  Mark start = Now();
  // Leaf i gets index i + 1, the top's leaf first: the BDD then grows at its root as the chain is
  // built from the bottom (the collection order would put the deepest leaf first and rebuild the
  // whole diagram at each step).
  for (int i = 0; i <= n; ++i) {
    leaves[i]->SetBDTIndex(i + 1);
    leaves[i]->SetBDDIndex(i + 1);
    // No ordering manager runs on the chain, so the entry that ties an index back to its variable
    // is filled by hand as well.
    interpreter.GetBDDManager()->GetEntryTable()->GetEntry(i + 1)->SetVariable(leaves[i]);
  }
  QUILList list;
  top->CollectPorts(VORTPort::IsNotVariable, &list);
  std::vector<VORTVariable*> cone = Items(&list);
  VORTBDTBuilder* builder = interpreter.GetBDTBuilder();
  builder->InitializeEntries(top);
  std::printf("chain %d gates: prepare %.2f s\n", n, Seconds(start));
  start = Now();
  SystemMaker systemMaker(cone);
  // The chain holds only and, or and references, so Make cannot return null here.
  VORTSystem* s = systemMaker.Make();
  // The cutset that stops at or-gate 2j + 1 is e0, e2, ..., e(2j) with e(2j + 1), which is j + 2
  // events. A limit of 100 admits j from 0 to 98, hence the 99 cutsets of a long enough chain.
  VORTCutoff c1(1000000, 100, 0.0, 0.0, 2.0);
  {
    VORTBDTHandle handle(interpreter.GetBDTManager());
    builder->BuildMinimalCutsets(s, &c1, &handle);
    std::printf("  BDT           %12d cutsets  %8.2f s\n", handle.GetProductCount(), Seconds(start));
  }
  delete s;
  start = Now();
  VORTBDDManager* bdd = interpreter.GetBDDManager();
  VORTBDDNode* f = nullptr;
  {
    BDDMaker maker(bdd);
    f = maker.Make(cone);
  }
  std::printf("  BDD           %12d nodes    %8.2f s\n", bdd->ComputeSize(f), Seconds(start));
  start = Now();
  VORTBDDNode* z = bdd->BuildZBDDFromBDD(f);
  double all = 0.0;
  // The limit of c1 again, so the first count should match the search. The count of any order is
  // n/2 + 1 for even n, for instance 3 for n = 4.
  double within = CountZBDD(bdd, z, 100, &all);
  std::printf("  ZBDD-from-BDD %12.0f cutsets  %8.2f s  (%.0f of any order)\n", within, Seconds(start), all);
  VORTBDDManager::Release(z);
  start = Now();
  VORTCutoff c2(1000000, 100, 0.0, 0.0, 2.0);
  VORTBDTHandle handle(interpreter.GetBDTManager());
  builder->SetBDDManager(bdd);
  builder->SetHandle(&handle);
  builder->SetCutoff(&c2);
  int capacity = bdd->GetEntryTable()->GetHighestIndex() + 1;
  VORTMinimalCutset p(capacity), q(capacity);
  builder->BuildFromBDD(f, &p, &q, f);
  // Cleared before the local handle and cutoff go out of scope, as the builder stays with the
  // interpreter.
  builder->SetHandle(nullptr);
  builder->SetCutoff(nullptr);
  std::printf("  BDT-from-BDD  %12d cutsets  %8.2f s\n", handle.GetProductCount(), Seconds(start));
  VORTBDDManager::Release(f);
}

}  // namespace

int main(int argc, char** argv) {
  QUILMemoryManager::Start();
  // Line buffering, set before any output: each result shows as soon as its route ends even
  // through a pipe, and stays if a later route is stopped.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Options o;
  std::vector<fs::path> models;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option given last without its value fails this test and is taken for a model path, like
    // any unknown word; the loop over the models then reports it as missing.
    if (a == "--order" && i + 1 < argc) {
      o.order = std::atoi(argv[++i]);
    } else if (a == "--probability" && i + 1 < argc) {
      o.probability = std::atof(argv[++i]);
    } else if (a == "--routes" && i + 1 < argc) {
      // The commas on both sides make whole names match: "zbdd" contains "bdd", but ",zbdd," does
      // not contain ",bdd,". Routes not named are switched off.
      std::string r = std::string(",") + argv[++i] + ",";
      o.bdt = r.find(",bdt,") != std::string::npos;
      o.zbdd = r.find(",zbdd,") != std::string::npos;
      o.bdd = r.find(",bdd,") != std::string::npos;
    } else if (a == "--chain" && i + 1 < argc) {
      o.chain = std::atoi(argv[++i]);
    } else {
      models.push_back(a);
    }
  }
  // Text that is not a number leaves chain at 0, which counts as no chain, so the default models
  // run.
  if (models.empty() && o.chain == 0) {
    const char* names[] = {"baobab1", "baobab2", "chinese", "das9201", "edf9205", "isp9602", "edf9204", "cea9601"};
    for (const char* name : names) models.push_back(fs::path(VORT_ARALIA_MODELS) / (std::string(name) + ".xml"));
  }
  for (const fs::path& m : models) {
    // A missing model is reported and skipped; the others still run and the exit status stays 0.
    if (!fs::exists(m)) {
      std::printf("%s: missing\n", m.c_str());
      continue;
    }
    RunModel(m, o);
    std::fflush(stdout);
  }
  if (o.chain > 0) RunChain(o.chain);
  return 0;
}
