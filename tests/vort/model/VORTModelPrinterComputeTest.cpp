// Tables of the compute command: the quantification header, probabilities, parameter values,
// importance measures of events and groups, sensitivity statistics, the unavailability curve
// and the SIL table, on small trees whose numbers are known.
#include "vort/model/VORTModelPrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILCurve.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/extensions/QUILMeasure.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTFailureIntensityCurve.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTScriptEnvironment.h"
#include "vort/script/VORTScriptVariable.h"

namespace {

typedef VORTStochasticExpression Expr;
typedef VORTModelPrinter Printer;
enum { EXPONENTIAL = 47 };

// The text a printer call writes into a stream of its own.
template <class Write> std::string Written(Write write) {
  FILE* file = std::tmpfile();
  QUILFileStream* stream = new QUILFileStream(false, file);
  write(stream);
  stream->Flush();
  delete stream;
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// top = or(G1, c), G1 = and(a, b); a = 1e-3, b = exponential(1e-4), c = 2e-3; BDD indexes a 1,
// b 2, c 3. The interpreter gives the printer and the options; the model is the fixture's.
class VORTModelPrinterCompute : public ::testing::Test {
protected:
  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    interpreter = new VORTInterpreter();
    printer = interpreter->GetModelPrinter();
    model = new VORTModel(true);
    calculator = new VORTCalculator();
    rate = model->NewParameter(new VORTPath("rate", true));
    rate->SetDefinition(Expr::NewFloat(model, 1e-4));
    Expr* reference = Expr::NewParameterReference(model, new VORTPath("rate", true));
    reference->GetAttributes()->SetAttribute("__REFERRED_PORT__", rate, nullptr);
    a = Event("a", 1, Expr::NewFloat(model, 1e-3));
    b = Event("b", 2, Expr::NewOperation(model, EXPONENTIAL, reference, nullptr));
    c = Event("c", 3, Expr::NewFloat(model, 2e-3));
    g1 = Gate("G1", Op(VORTGate::NewAnd(model), {R(a), R(b)}));
    top = Gate("top", Op(VORTGate::NewOr(model, nullptr), {R(g1), R(c)}));
    for (int c = 0; c < Printer::IMPORTANCE_COLUMNS; ++c) printer->SetImportanceColumn(c, false);
  }
  void TearDown() override {
    for (VORTVariable* v : {top, a, b, c, g1}) v->DeleteHandles();
    rate->SetDefinition(nullptr);
    delete bdd;
    delete calculator;
    delete model;
    delete interpreter;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }
  VORTVariable* Event(const char* name, int index, VORTTerm* probability) {
    VORTVariable* v = model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name, false));
    v->SetProbabilityExpression(probability);
    v->SetBDDIndex(index);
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
  VORTBDDManager* Manager() {
    if (bdd == nullptr) bdd = new VORTBDDManager();
    return bdd;
  }
  // The BDD of the top under a handle named "bdd", evaluated at time t as the compute command
  // does it (caches cleared, probabilities copied into the entries).
  VORTHandle* TopHandle(double t) {
    VORTBDDManager* m = Manager();
    VORTBDDNode* root = m->Or(m->And(m->MakeVariable(1), m->MakeVariable(2)), m->MakeVariable(3));
    VORTHandle* handle = top->NewBDDHandle("bdd", new VORTBDDHandle(m, root));
    Evaluate(handle, t);
    return handle;
  }
  void Evaluate(VORTHandle* handle, double t) {
    calculator->ClearCachedValues(handle);
    calculator->ComputeValuesOfParameters(handle->GetParameters(), t);
    calculator->ComputeProbabilitiesOfBasicEvents(handle->GetBasicEvents(), t);
    handle->SetBasicEventProbabilities();
  }
  void SelectImportance(std::initializer_list<int> columns) {
    for (int c = 0; c < Printer::IMPORTANCE_COLUMNS; ++c) printer->SetImportanceColumn(c, false);
    for (int c : columns) printer->SetImportanceColumn(c, true);
  }
  void SelectMeasure(std::initializer_list<int> columns) {
    for (int c = 0; c < Printer::MEASURE_COLUMNS; ++c) printer->SetMeasureColumn(c, false);
    for (int c : columns) printer->SetMeasureColumn(c, true);
  }

  long balance = 0;
  VORTInterpreter* interpreter = nullptr;
  VORTModelPrinter* printer = nullptr;
  VORTModel* model = nullptr;
  VORTCalculator* calculator = nullptr;
  VORTBDDManager* bdd = nullptr;
  VORTParameter* rate = nullptr;
  VORTVariable *a = nullptr, *b = nullptr, *c = nullptr, *g1 = nullptr, *top = nullptr;
};

TEST_F(VORTModelPrinterCompute, ProbabilityOfTheSmallTree) {
  VORTHandle* handle = TopHandle(8760);
  top->SetProbability(handle->GetBDDHandle()->ComputeProbability(handle->GetQuantificationMethod()));
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintProbability(top, handle, 8760, s); }),
            "variable\ttop\nsource-handle\tbdd\nquantification-method\tPr\n"
            "mission-time\tQ\n8760\t0.00258239\n");
}

TEST_F(VORTModelPrinterCompute, QuantificationMethodNames) {
  VORTHandle* handle = TopHandle(0);
  const struct {
    int code;
    const char* text;
  } cases[] = {{1, "Pr"}, {2, "REA"}, {3, "MCUB"}, {4, "PUB"}, {0, "0"}, {7, "7"}, {-2, "-2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    handle->SetQuantificationMethod(c.code);
    EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintQuantificationHeader(top, handle, s); }),
              std::string("variable\ttop\nsource-handle\tbdd\nquantification-method\t") + c.text +
                  "\n");
  }
}

TEST_F(VORTModelPrinterCompute, BasicEventsAndParameters) {
  calculator->ComputeProbabilities(top, 100);
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintProbabilitiesOfBasicEvents(top, 100, s); }),
            "variable\ttop\ntime\t100\nvariable\tQ\na\t0.001\nb\t0.00995017\nc\t0.002\n");
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintValuesOfParameters(top, 100, s); }),
            "variable\ttop\ntime\t100\nparameter\tvalue\nrate\t0.0001\n");
  // The value alone, as its own text form: an integer, a text.
  rate->GetValue()->Set(3);
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintValuesOfParameters(g1, 0, s); }),
            "variable\tG1\ntime\t0\nparameter\tvalue\nrate\t3\n");
  rate->GetValue()->Set("x\\ty");
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintValuesOfParameters(g1, 0, s); }),
            "variable\tG1\ntime\t0\nparameter\tvalue\nrate\tx\\ty\n");
}

// or(a, b) at 0.1 each, exact: P = 0.19, Pr1(a) = 1, Pr0(a) = 0.1, MIF 0.9, CIF 0.9 x 0.1 / 0.19.
TEST_F(VORTModelPrinterCompute, ImportanceOfAnOr) {
  VORTBDDManager* m = Manager();
  VORTVariable* x = Event("x", 4, Expr::NewFloat(model, 0.1));
  VORTVariable* y = Event("y", 5, Expr::NewFloat(model, 0.1));
  VORTVariable* g = Gate("g", Op(VORTGate::NewOr(model, nullptr), {R(x), R(y)}));
  VORTHandle* handle = g->NewBDDHandle("h", new VORTBDDHandle(m, m->Or(m->MakeVariable(4), m->MakeVariable(5))));
  Evaluate(handle, 0);
  SelectImportance({Printer::PR, Printer::CPR1, Printer::CPR0, Printer::MIF, Printer::CIF,
                    Printer::DIF, Printer::RAW, Printer::RRW, Printer::FVF, Printer::DIM});
  std::string text = Written([&](QUILFileStream* s) {
    printer->PrintImportanceMeasures(g, handle->GetBasicEvents(), handle, 5, s);
  });
  const std::string header = "variable\tg\nsource-handle\th\nquantification-method\tPr\n";
  EXPECT_EQ(text, header + "mission-time\tQ\n5\t0.19\n" + header +
                      "variable\tPr\tCPr1\tCPr0\tMIF\tCIF\tDIF\tRAW\tRRW\tFVF\tDIM\n"
                      "x\t0.1\t1\t0.1\t0.9\t0.473684\t0.526316\t5.26316\t1.9\t0.526316\t0.5\n"
                      "y\t0.1\t1\t0.1\t0.9\t0.473684\t0.526316\t5.26316\t1.9\t0.526316\t0.5\n");
  EXPECT_DOUBLE_EQ(g->GetProbability(), 0.19);
  g->DeleteHandles();
}

// A single event of probability 0.01 as top: RAW 100, and RRW 0 since Pr0 is 0.
TEST_F(VORTModelPrinterCompute, ImportanceOfASingleEventAndAZeroTop) {
  VORTBDDManager* m = Manager();
  VORTVariable* e = Event("e", 6, Expr::NewFloat(model, 0.01));
  VORTHandle* handle = e->NewBDDHandle("h", new VORTBDDHandle(m, m->MakeVariable(6)));
  Evaluate(handle, 0);
  SelectImportance({Printer::MIF, Printer::CIF, Printer::DIF, Printer::RAW, Printer::RRW,
                    Printer::FVF, Printer::DIM});
  QUILList events;
  events.InsertItemLast(e);
  std::string text = Written([&](QUILFileStream* s) {
    printer->PrintImportanceMeasures(e, &events, handle, 0, s);
  });
  EXPECT_NE(text.find("variable\tMIF\tCIF\tDIF\tRAW\tRRW\tFVF\tDIM\ne\t1\t1\t1\t100\t0\t1\t1\n"),
            std::string::npos)
      << text;
  // A top of probability 0: every quotient by P is 0, never nan or inf.
  static_cast<Expr*>(e->GetProbabilityExpression())->GetValue()->Set(0.0);
  Evaluate(handle, 0);
  text = Written([&](QUILFileStream* s) { printer->PrintImportanceMeasures(e, &events, handle, 0, s); });
  EXPECT_NE(text.find("\ne\t1\t0\t0\t0\t0\t0\t1\n"), std::string::npos) << text;
  e->DeleteHandles();
}

TEST_F(VORTModelPrinterCompute, GroupImportance) {
  VORTHandle* handle = TopHandle(8760);
  SelectImportance({Printer::PR, Printer::CPR1, Printer::CPR0, Printer::MIF, Printer::RAW,
                    Printer::BPF});
  // Failure intensities of the events, as the compute command sets them for BPF.
  a->SetFailureIntensity(1e-5);
  b->SetFailureIntensity(2e-5);
  c->SetFailureIntensity(3e-5);
  QUILList group;
  group.InsertItemLast(a);
  group.InsertItemLast(b);
  std::string text = Written([&](QUILFileStream* s) {
    printer->PrintGroupImportanceMeasures(top, &group, handle, 8760, s);
  });
  const double pb = 1 - std::exp(-0.876);
  const double p = 1 - (1 - 1e-3 * pb) * (1 - 2e-3);
  char expected[512];
  std::snprintf(expected, sizeof expected,
                "variable\ttop\nsource-handle\tbdd\nquantification-method\tPr\n"
                "mission-time\tQ\n8760\t%g\nvariable\tQ\na\t0.001\nb\t%g\n"
                "variable\ttop\nsource-handle\tbdd\nquantification-method\tPr\n"
                "variable\tPr\tCPr1\tCPr0\tMIF\tRAW\tBPF\ngroup\t%g\t1\t0.002\t0.998\t%g\t%g\n",
                p, pb, 1e-3 * pb, 1 / p,
                ((1 - 2e-3) * pb * 1e-5 + (1 - 2e-3) * 1e-3 * 2e-5) /
                    ((1 - 2e-3) * pb * 1e-5 + (1 - 2e-3) * 1e-3 * 2e-5 + (1 - 1e-3 * pb) * 3e-5));
  EXPECT_EQ(text, expected);
  // Every event of the handle together: BPF 1 while W is not 0.
  Evaluate(handle, 8760);
  a->SetFailureIntensity(1e-5);
  b->SetFailureIntensity(2e-5);
  c->SetFailureIntensity(3e-5);
  group.InsertItemLast(c);
  SelectImportance({Printer::BPF});
  text = Written([&](QUILFileStream* s) { printer->PrintGroupImportanceMeasures(top, &group, handle, 0, s); });
  EXPECT_NE(text.find("variable\tBPF\ngroup\t1\n"), std::string::npos) << text;
}

TEST_F(VORTModelPrinterCompute, MeasureHeaderSelections) {
  const struct {
    std::vector<int> columns;
    bool firstCell;
    const char* text;
  } cases[] = {
      {{Printer::ERROR_FACTOR}, true, "error-factor\n"},
      {{Printer::ERROR_FACTOR}, false, "\terror-factor\n"},
      {{Printer::MEAN, Printer::STANDARD_DEVIATION, Printer::CONFIDENCE_RANGE}, false,
       "\tmean\tstandard-deviation\tconfidence-range\t\n"},
      {{Printer::CONFIDENCE_RANGE, Printer::ERROR_FACTOR}, true, "confidence-range\t\terror-factor\n"},
      {{}, true, "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    for (int k = 0; k < Printer::MEASURE_COLUMNS; ++k) printer->SetMeasureColumn(k, false);
    for (int k : c.columns) printer->SetMeasureColumn(k, true);
    EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintMeasureHeader(c.firstCell, s); }), c.text);
  }
}

// Samples 1 to 10: mean 5.5, sd sqrt(55/6), h = 2 sd / sqrt(10) with a factor of 2; quantiles and
// bins of the same samples; the variable's name, a tab, then the titles.
TEST_F(VORTModelPrinterCompute, SensitivityWithQuantilesAndBins) {
  VORTHandle* handle = TopHandle(0);
  interpreter->GetEnvironment()->LookForVariable("confidence-factor")->GetValue()->Set(2.0);
  top->ResetMeasure(5, 2);
  for (int i = 1; i <= 10; ++i) top->GetMeasure()->AddValue(i);
  SelectMeasure({Printer::MEAN, Printer::STANDARD_DEVIATION, Printer::CONFIDENCE_RANGE,
                 Printer::ERROR_FACTOR});
  printer->SetNumberOfQuantiles(5);
  printer->SetNumberOfBins(2);
  unsigned errors = 0;
  std::string text = Written([&](QUILFileStream* s) { printer->PrintSensitivity(&errors, top, handle, 10, s); });
  const double sd = std::sqrt(55.0 / 6);
  const double h = 2 * sd / std::sqrt(10.0);
  char expected[512];
  std::snprintf(expected, sizeof expected,
                "variable\ttop\nsource-handle\tbdd\nquantification-method\tPr\nmission-time\t10\n"
                "top\tmean\tstandard-deviation\tconfidence-range\t\terror-factor\n"
                "5.5\t%g\t%g\t%g\t%g\n"
                "quantile\tvalue\n1\t2\n2\t4\n3\t6\n4\t8\n5\t10\n"
                "bin\tvalue\n1\t3\n2\t8\n",
                sd, 5.5 - h, 5.5 + h, h);
  EXPECT_EQ(text, expected);
  EXPECT_EQ(errors, 0u);
  // The quantilizer goes on after a printing; a sample below the others is sorted in.
  top->GetMeasure()->AddValue(0.5);
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintQuantiles(top->GetMeasure(), s); }),
            "quantile\tvalue\n1\t2\n2\t4\n3\t6\n4\t8\n5\t10\n");
}

TEST_F(VORTModelPrinterCompute, MeasureWithoutSamplesOrFactor) {
  SelectMeasure({Printer::MEAN, Printer::CONFIDENCE_RANGE, Printer::ERROR_FACTOR});
  top->ResetMeasure(0, 0);
  unsigned errors = 0;
  // No sample: every statistic 0, the half-width too (never 0/0).
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintMeasure(&errors, true, top->GetMeasure(), s); }),
            "0\t0\t0\t0");
  EXPECT_EQ(errors, 0u);
  // A factor that is not a number: 11304, a factor of 0, the cells still written.
  interpreter->GetEnvironment()->LookForVariable("confidence-factor")->GetValue()->Set("wide");
  top->GetMeasure()->AddValue(1);
  top->GetMeasure()->AddValue(3);
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintMeasure(&errors, false, top->GetMeasure(), s); }),
            "\t2\t2\t2\t0");
  EXPECT_EQ(errors, 1u);
  // Without the columns that use it, the factor is not read.
  SelectMeasure({Printer::STANDARD_DEVIATION});
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintMeasure(&errors, true, top->GetMeasure(), s); }),
            "1.41421");
  EXPECT_EQ(errors, 1u);
}

TEST_F(VORTModelPrinterCompute, UnavailabilityCurve) {
  VORTHandle* handle = TopHandle(0);
  const std::string header = "variable\ttop\nsource-handle\tbdd\nquantification-method\tPr\n";
  QUILCurve curve;
  curve.SetPoint(0, 0);
  // A single point writes nothing.
  printer->SetCurveColumn(Printer::Q, true);
  printer->SetCurveColumn(Printer::QAVG, true);
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintUnavailability(top, handle, &curve, s); }), "");
  curve.SetPoint(10, 0.1);
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintUnavailability(top, handle, &curve, s); }),
            header + "time\tQ\tQavg\n0\t0\t0\n10\t0.1\t0.05\n");
  curve.SetPoint(20, 0.1);
  printer->SetCurveColumn(Printer::Q, false);
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintUnavailability(top, handle, &curve, s); }),
            header + "time\tQavg\n0\t0\n10\t0.05\n20\t0.075\n");
}

// CFI = w / (1 - Q), 0 where Q is 1; CFIavg = I / time and F = 1 - exp(-I) with I the trapezoid
// integral of CFI from the first point, whose cells are the text "0.0".
TEST_F(VORTModelPrinterCompute, FailureIntensityCurve) {
  VORTHandle* handle = TopHandle(0);
  const std::string header = "variable\ttop\nsource-handle\tbdd\nquantification-method\tPr\n";
  for (int c : {Printer::CFI, Printer::CFIAVG, Printer::F, Printer::PFH}) printer->SetCurveColumn(c, true);
  VORTFailureIntensityCurve curve;
  curve.AddPoint(0, 0, 0);
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintFailureIntensity(top, handle, &curve, s); }), "");
  curve.AddPoint(10, 0.5, 0.1);
  curve.AddPoint(20, 1.0, 0.3);
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintFailureIntensity(top, handle, &curve, s); }),
            header +
                "time\tCFI\tCFIavg\tF\tPFH\n0\t0.0\t0.0\t0.0\t0.0\n"
                "10\t0.2\t0.1\t0.632121\t0.1\n20\t0\t0.1\t0.864665\t0.3\n");
  printer->SetCurveColumn(Printer::CFI, false);
  printer->SetCurveColumn(Printer::F, false);
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintFailureIntensity(top, handle, &curve, s); }),
            header + "time\tCFIavg\tPFH\n0\t0.0\t0.0\n10\t0.1\t0.1\n20\t0.1\t0.3\n");
}

TEST_F(VORTModelPrinterCompute, SafetyIntegrityLevels) {
  VORTHandle* handle = TopHandle(0);
  const std::string header = "variable\ttop\nsource-handle\tbdd\nquantification-method\tPr\n";
  const std::string titles = "SIL\tlower-bound\tupper-bound\tsojourn-time\tratio\n";
  QUILCurve curve;
  curve.SetPoint(0, 0.005);
  // Fewer than two points: no time in any band, ratios 0 (not 0/0) and Qavg 0.
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintSafetyIntegrityLevels(top, handle, &curve, s); }),
            header + "Qavg\t0\n" + titles +
                "0\t0.01\t1\t0\t0\n1\t0.001\t0.01\t0\t0\n2\t0.0001\t0.001\t0\t0\n"
                "3\t1e-05\t0.0001\t0\t0\n4\t0\t1e-05\t0\t0\n");
  curve.SetPoint(10, 0.005);
  EXPECT_EQ(Written([&](QUILFileStream* s) { printer->PrintSafetyIntegrityLevels(top, handle, &curve, s); }),
            header + "Qavg\t0.005\n" + titles +
                "0\t0.01\t1\t0\t0\n1\t0.001\t0.01\t10\t1\n2\t0.0001\t0.001\t0\t0\n"
                "3\t1e-05\t0.0001\t0\t0\n4\t0\t1e-05\t0\t0\n");
}

}  // namespace
