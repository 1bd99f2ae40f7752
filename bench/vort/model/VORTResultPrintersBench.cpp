// Benchmark of the result printers on large inputs: cutset rows of a ZBDD with many products,
// the node listing of a large BDD, a product and a chain 100,000 deep, and the module and
// statistics listings of a 100,000-gate chain. Run by hand, never as a test.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILFileStream.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelPrinter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTInterpreter.h"

namespace {

double Seconds(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

// Output to /dev/null, so that the figures measure the printers rather than the disk.
QUILFileStream* NullStream(FILE** file) {
  *file = std::fopen("/dev/null", "w");
  return new QUILFileStream(false, *file);
}

void Close(QUILFileStream* stream, FILE* file) {
  stream->Flush();
  delete stream;
  std::fclose(file);
}

}  // namespace

int main() {
  VORTInterpreter interpreter;
  VORTModelPrinter* printer = interpreter.GetModelPrinter();
  FILE* file = nullptr;

  // The ZBDD of the products {x(2i+1), x(2i+2)} for i < pairs (a sum of pairs): 'pairs' rows of
  // two names.
  for (int pairs : {100000, 1000000}) {
    VORTBDDManager manager;
    VORTBDDNode* z = manager.GetZero();
    for (int i = pairs - 1; i >= 0; --i) {
      VORTBDDNode* second = manager.MakeZNode(2 * i + 2, manager.GetOne(), manager.GetZero());
      z = manager.MakeZNode(2 * i + 1, second, z);
    }
    printer->SetBDDManager(&manager);
    printer->SetMinimalCutsetColumns(true, true, true, false, false);
    printer->SetRowCounter(0);
    VORTMinimalCutset cutset(1024);
    QUILFileStream* stream = NullStream(&file);
    std::clock_t start = std::clock();
    printer->PrintProducts(z, &cutset, stream);
    std::printf("zbdd rows %d: %.2f s\n", printer->GetRowCounter(), Seconds(start));
    start = std::clock();
    printer->PrintBDD(&manager, z, stream);
    std::printf("bdd listing of %d nodes: %.2f s\n", 2 * pairs, Seconds(start));
    Close(stream, file);
  }

  // One product of 100,000 events and a chain of 100,000 nodes.
  {
    const int n = 100000;
    VORTBDDManager manager;
    VORTBDDNode* z = manager.GetOne();
    for (int i = n; i >= 1; --i) z = manager.MakeZNode(i, z, manager.GetZero());
    printer->SetBDDManager(&manager);
    printer->SetMinimalCutsetColumns(false, true, false, false, false);
    VORTMinimalCutset cutset(1024);
    QUILFileStream* stream = NullStream(&file);
    std::clock_t start = std::clock();
    printer->PrintProducts(z, &cutset, stream);
    printer->PrintBDD(&manager, z, stream);
    std::printf("product and chain of %d: %.2f s\n", n, Seconds(start));
    Close(stream, file);
  }

  // A chain of gates: g(i) = and(g(i+1), e(i)).
  for (int n : {10000, 100000}) {
    VORTModel* model = new VORTModel(true);
    std::vector<VORTVariable*> gates(n);
    std::vector<VORTVariable*> events(n);
    for (int i = 0; i < n; ++i) {
      gates[i] = model->NewVariable(VORT_GATE, new VORTPath(("g" + std::to_string(i)).c_str(), true));
      events[i] = model->NewVariable(VORT_BASIC_EVENT, new VORTPath(("e" + std::to_string(i)).c_str(), true));
    }
    for (int i = 0; i < n; ++i) {
      VORTGate* formula = VORTGate::NewAnd(model);
      if (i + 1 < n) formula->AddChild(VORTGate::NewReference(model, gates[i + 1]));
      formula->AddChild(VORTGate::NewReference(model, events[i]));
      gates[i]->SetDefinition(formula);
    }
    QUILFileStream* stream = NullStream(&file);
    std::clock_t start = std::clock();
    printer->PrintModules(gates[0], stream);
    const double modules = Seconds(start);
    start = std::clock();
    printer->PrintModelStatistics(gates[0], stream);
    std::printf("chain of %d gates: modules %.2f s, statistics %.2f s\n", n, modules, Seconds(start));
    Close(stream, file);
    delete model;
  }
  return 0;
}
