// Helpers of the calculator tests: a fixture that builds small models (parameters, basic events
// with probability expressions, gates) and BDD or BDT handles on them, and checks that
// everything it made is released.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"

class VORTCalculatorFixture : public ::testing::Test {
protected:
  typedef VORTStochasticExpression Expr;

  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    model = new VORTModel(true);
    calculator = new VORTCalculator();
  }
  void TearDown() override {
    for (VORTVariable* v : tops) v->DeleteHandles();
    delete bdd;
    delete bdt;
    for (VORTParameter* p : parameters) p->SetDefinition(nullptr);
    delete calculator;
    delete model;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }

  VORTParameter* Parameter(const char* name, VORTTerm* definition) {
    VORTParameter* p = model->NewParameter(new VORTPath(name, true));
    p->SetDefinition(definition);
    parameters.push_back(p);
    return p;
  }
  Expr* Ref(VORTParameter* p) {
    Expr* e = Expr::NewParameterReference(model, new VORTPath(p->GetName(), true));
    e->GetAttributes()->SetAttribute("__REFERRED_PORT__", p, nullptr);
    return e;
  }
  Expr* F(double x) { return Expr::NewFloat(model, x); }
  Expr* Fn(int kind, std::initializer_list<VORTTerm*> children) {
    QUILList list;
    for (VORTTerm* c : children) list.InsertItemLast(c);
    return Expr::NewOperation(model, kind, &list);
  }
  // A basic event whose BDD and BDT indexes are both index.
  VORTVariable* Event(const char* name, int index, VORTTerm* probability) {
    VORTVariable* v = model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name, false));
    v->SetProbabilityExpression(probability);
    v->SetBDDIndex(index);
    v->SetBDTIndex(index);
    return v;
  }
  VORTVariable* Gate(const char* name, VORTTerm* formula) {
    VORTVariable* g = model->NewVariable(VORT_GATE, new VORTPath(name, false));
    g->SetDefinition(formula);
    return g;
  }
  VORTGate* R(VORTVariable* v) { return VORTGate::NewReference(model, v); }
  VORTGate* Op(VORTGate* op, std::initializer_list<VORTTerm*> children) {
    for (VORTTerm* t : children) op->AddChild(t);
    return op;
  }
  VORTGate* And(std::initializer_list<VORTTerm*> c) { return Op(VORTGate::NewAnd(model), c); }
  VORTGate* Or(std::initializer_list<VORTTerm*> c) { return Op(VORTGate::NewOr(model, nullptr), c); }

  // A BDD handle named "bdd" on top, its root made by build on the fixture's manager.
  VORTHandle* BDDHandle(VORTVariable* top, const std::function<VORTBDDNode*(VORTBDDManager*)>& build) {
    if (bdd == nullptr) bdd = new VORTBDDManager();
    tops.push_back(top);
    return top->NewBDDHandle("bdd", new VORTBDDHandle(bdd, build(bdd)));
  }
  // A BDT handle named "bdt" on top holding the products (lists of indexes).
  VORTHandle* BDTHandle(VORTVariable* top, std::initializer_list<std::vector<int>> products) {
    if (bdt == nullptr) bdt = new VORTBDTManager();
    VORTBDTHandle* h = new VORTBDTHandle(bdt);
    for (const std::vector<int>& product : products) {
      VORTMinimalCutset cutset(static_cast<int>(product.size()) + 1);
      for (int i : product) cutset.Append(i);
      h->InsertProduct(&cutset, nullptr);
    }
    tops.push_back(top);
    return top->NewBDTHandle("bdt", h);
  }
  // Probabilities and failure intensities at t reach the diagram, as the importance command
  // prepares each time when it prints Barlow-Proschan factors.
  void Prepare(VORTHandle* h, double t) {
    calculator->ClearCachedValues(h);
    calculator->ComputeValuesOfParameters(h->GetParameters(), t);
    calculator->ComputeFailureIntensitiesOfBasicEvents(h->GetBasicEvents(), t);
    h->SetBasicEventProbabilities();
  }

  long balance = 0;
  VORTModel* model = nullptr;
  VORTCalculator* calculator = nullptr;
  VORTBDDManager* bdd = nullptr;
  VORTBDTManager* bdt = nullptr;
  std::vector<VORTParameter*> parameters;
  std::vector<VORTVariable*> tops;
};
