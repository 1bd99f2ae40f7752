// The compute command on handles made directly in a target model: the dispatch, the shared steps
// with each of their reports, the result file (nothing written when a step before its opening
// fails; truncated in mode "write"), the probability at one time, the diagram measures and the
// tables without a handle.
#include "vort/script/VORTInterpreter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "quil/extensions/QUILException.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Messengers/QUILMessenger.h"
#include "tests/vort/script/VORTScriptTestSupport.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTMessenger.h"
#include "vort/script/VORTScriptCommand.h"
#include "vort/script/VORTScriptParser.h"

namespace {

typedef VORTStochasticExpression Expr;

// Binary mode keeps the bytes as they were written, so texts can be compared exactly. A file that
// cannot be opened reads as an empty string, so an empty result does not tell a missing file from
// an empty one.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Target model: top = or(G1, c), G1 = and(a, b); a = 1e-3, b = 2e-3, c = 3e-3 (BDD and BDT
// indexes a 1, b 2, c 3) and a parameter p. Handles on top, made by the tests.
class VORTInterpreterCompute : public ::testing::Test {
protected:
  // The interpreter comes first because its BDD manager serves every diagram of the tests. Events
  // are declared before the gates that refer to them. The model is handed to the interpreter, and
  // the fixture does not delete it itself.
  void SetUp() override {
    interpreter = new VORTInterpreter();
    model = new VORTModel(true);
    a = Event("a", 1, 1e-3);
    b = Event("b", 2, 2e-3);
    c = Event("c", 3, 3e-3);
    g1 = Gate("G1", {a, b}, false);
    top = Gate("top", {g1, c}, true);
    model->NewParameter(new VORTPath("p", true))->SetDefinition(Expr::NewFloat(model, 0.5));
    interpreter->SetTargetModel(model);
    bdd = interpreter->GetBDDManager();
    // The entries know their variables, as a build leaves them.
    for (VORTVariable* v : {a, b, c})
      bdd->GetEntryTable()->GetEntry(v->GetBDDIndex())->SetVariable(v);
  }
  // The messages are reached through the interpreter, so they are reset before it is deleted. The
  // BDT package goes last, since handles on top may have been built on it; it is null in tests
  // that make no BDT, and deleting null does nothing.
  void TearDown() override {
    interpreter->GetMessenger()->GetMessenger()->ResetMessages();
    delete interpreter;
    delete bdt;
  }
  // The same index serves both kinds of diagram, so the numbers given to BDD, ZBDD and BDT below
  // name the same events.
  VORTVariable* Event(const char* name, int index, double p) {
    VORTVariable* v = model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name, false));
    v->SetProbabilityExpression(Expr::NewFloat(model, p));
    v->SetBDDIndex(index);
    v->SetBDTIndex(index);
    return v;
  }
  // Children are passed as variables and wrapped in references, so one event may be used by
  // several gates.
  VORTVariable* Gate(const char* name, std::initializer_list<VORTVariable*> children, bool isOr) {
    VORTGate* formula = isOr ? VORTGate::NewOr(model, nullptr) : VORTGate::NewAnd(model);
    for (VORTVariable* child : children) formula->AddChild(VORTGate::NewReference(model, child));
    VORTVariable* g = model->NewVariable(VORT_GATE, new VORTPath(name, false));
    g->SetDefinition(formula);
    return g;
  }
  // The diagram is put together by hand from the indexes: (1 and 2) or 3 is the formula of top.
  // Nothing here derives it from the gates, so a change to the formula or to an index in SetUp
  // must be repeated here.
  VORTHandle* BDD(const char* name) {
    VORTBDDNode* root =
        bdd->Or(bdd->And(bdd->MakeVariable(1), bdd->MakeVariable(2)), bdd->MakeVariable(3));
    return top->NewBDDHandle(name, new VORTBDDHandle(bdd, root));
  }
  // The ZBDD of the products {a}, {b}, {a, c}.
  VORTHandle* ZBDD(const char* name) {
    // In MakeZNode the second argument holds the products that contain the variable and the third
    // those that do not. The diagram is built from the bottom up: withA stands for {c} and the
    // empty product, withoutA for {b}, and the root adds a to the former, giving {a, c} and {a}.
    VORTBDDNode* one = bdd->GetOne();
    VORTBDDNode* withA = bdd->MakeZNode(3, one, one);
    VORTBDDNode* withoutA = bdd->MakeZNode(2, one, bdd->GetZero());
    VORTBDDNode* root = bdd->MakeZNode(1, withA, withoutA);
    // The two inner nodes are given back only after the root has been built over them.
    VORTBDDManager::Release(withA);
    VORTBDDManager::Release(withoutA);
    return top->NewZBDDHandle(name, new VORTBDDHandle(bdd, root));
  }
  // A BDT of the given products (by index), on a package of the fixture's.
  VORTHandle* BDT(const char* name, std::vector<std::vector<int>> products) {
    // The package is made on the first call and shared by later ones of the same test.
    if (bdt == nullptr) bdt = new VORTBDTManager();
    VORTBDTHandle* h = new VORTBDTHandle(bdt);
    // An empty list of products skips this loop and leaves a handle without any product, which the
    // test of empty diagrams relies on.
    for (const std::vector<int>& product : products) {
      VORTMinimalCutset cutset(static_cast<int>(product.size()) + 1);
      for (int i : product) cutset.Append(i);
      h->InsertProduct(&cutset, nullptr);
    }
    return top->NewBDTHandle(name, h);
  }
  // A handle of type SYSTEM carries no diagram. It lets a test name a handle that exists but that
  // a computation cannot use.
  VORTHandle* System(const char* name) {
    VORTHandle* handle = new VORTHandle(VORTHandle::SYSTEM, top, name);
    top->GetHandles()->InsertItem(handle);
    return handle;
  }
  // Parsing must give no error, so a slip in a test's script is reported here with its text and is
  // not mistaken for an error of the compute command.
  void Parse(const std::string& text, VORTScriptCommand* root) {
    unsigned errors = 0;
    vorttest::TextFile file(text);
    interpreter->GetScriptParser()->ParseFile(&errors, file.Get(), "s.vs", root);
    EXPECT_EQ(errors, 0u) << text;
  }
  // Runs the script in the folder; the messages are collected as "first line | text" lines.
  unsigned Run(const std::string& text) {
    // The command tree lives for this call only, while the interpreter, and with it any script
    // option set with "==", stays for the next call.
    VORTScriptCommand root(VORT_STATEMENT_SCRIPT);
    Parse(text, &root);
    // Counts execution errors alone, as those of parsing were checked in Parse.
    unsigned errors = 0;
    interpreter->ExecuteStatement(&errors, &root);
    // Capturing starts after the execution, so the text holds just what PrintMessages writes.
    testing::internal::CaptureStderr();
    interpreter->PrintMessages();
    std::string printed = testing::internal::GetCapturedStderr();
    messages.clear();
    // Each printed message ends with a line of dashes and a blank line. The loop cuts the text at
    // these ends and joins the first line of each message to the rest with a bar; text after the
    // last end is dropped.
    for (size_t start = 0; start < printed.size();) {
      size_t end = printed.find("\n---\n\n", start);
      if (end == std::string::npos) break;
      std::string block = printed.substr(start, end - start);
      size_t newline = block.find('\n');
      messages += block.substr(0, newline) + " | " + block.substr(newline + 1) + "\n";
      // 6 is the length of the separator searched above: a newline, three dashes and two newlines.
      start = end + 6;
    }
    return errors;
  }
  // The scripts that write a result name no output, so this is the file the command falls back on.
  std::string Results() const { return ReadText((folder.GetPath() / "results.txt").string()); }

  vorttest::ScratchFolder folder;
  VORTInterpreter* interpreter = nullptr;
  VORTModel* model = nullptr;
  VORTBDDManager* bdd = nullptr;
  VORTBDTManager* bdt = nullptr;
  VORTVariable *a = nullptr, *b = nullptr, *c = nullptr, *g1 = nullptr, *top = nullptr;
  std::string messages;
};

// Each report of the dispatch and the shared steps, with its location or none, and the result
// file left as it was.
TEST_F(VORTInterpreterCompute, ReportsBeforeTheResultFile) {
  // Hb is a handle that the probability computation accepts and Hs one that it refuses. Neither
  // serves lowest-order, which is why that word finds no source on top.
  BDD("Hb");
  System("Hs");
  // lone has a system handle and nothing else, so the search for a source without source-handle
  // ends empty.
  VORTVariable* lone = Gate("lone", {a}, true);
  lone->GetHandles()->InsertItem(new VORTHandle(VORTHandle::SYSTEM, lone, "only"));
  struct Case {
    const char* script;
    const char* message;
  };
  // Whether a message has a location depends on the step that reports it. A wrong number of
  // arguments has none, while a bad argument value has one. A bad option has one when given on the
  // command with "=", and none when it comes from the script options set with "==". Note also that
  // 1 is refused as the target probability, where other scripts write 1.0.
  const Case cases[] = {
      {"compute;", "ERROR code: 11201 file: s.vs line: 1 | Too few arguments.\n"},
      {"compute 3 top;",
       "ERROR code: 11205 file: s.vs line: 1 | The value of argument 1 must be an identifier.\n"},
      {"compute Probability top;",
       "ERROR code: 11210 file: s.vs line: 1 | Invalid value Probability of argument 1.\n"},
      {"\ncompute probability;",
       "ERROR code: 11202 | Wrong number of arguments: 2 expected, 1 given.\n"},
      {"compute group-importance-measures top;",
       "ERROR code: 11202 | Wrong number of arguments: 3 expected, 2 given.\n"},
      {"compute orders top a;",
       "ERROR code: 11202 | Wrong number of arguments: 2 expected, 3 given.\n"},
      {"compute probability 1.5;",
       "ERROR code: 11205 file: s.vs line: 1 | The value of argument 2 must be an identifier.\n"},
      {"compute probability nothere;",
       "ERROR code: 10039 file: s.vs line: 1 | Variable (event) nothere is not defined\n"},
      {"compute probability p;",
       "ERROR code: 10061 file: s.vs line: 1 | Type conflict: p is not declared as a variable "
       "(event)\n"},
      {"compute probability top source-handle = Hs;",
       "ERROR code: 11066 file: s.vs line: 1 | Non suitable handle Hs\n"},
      {"compute probability top source-handle = Hx;",
       "ERROR code: 11067 file: s.vs line: 1 | No handle Hx\n"},
      {"compute probability lone;",
       "ERROR code: 11060 file: s.vs line: 1 | No suitable source handle\n"},
      {"compute lowest-order top;",
       "ERROR code: 11060 file: s.vs line: 1 | No suitable source handle\n"},
      {"compute probability top quantification-method = exact;",
       "ERROR code: 11068 file: s.vs line: 1 | Undefined quantification method exact\n"},
      {"compute probability top mission-time = range(0, 10, 0);",
       "ERROR code: 11304 file: s.vs line: 1 | The value of option mission-time must be a floating "
       "point number.\n"},
      {"compute probability top mission-time = [1, 2] print-unavailability = 1;",
       "ERROR code: 11302 file: s.vs line: 1 | The value of option print-unavailability must be a "
       "Boolean.\n"},
      {"print-mean-unavailability == 2; compute probability top mission-time = [1, 2];",
       "ERROR code: 11302 | The value of option print-mean-unavailability must be a Boolean.\n"},
      {"compute time-to-probability top 1;",
       "ERROR code: 11204 file: s.vs line: 1 | The value of argument 3 must be a floating point "
       "number.\n"},
      {"compute time-to-probability top 1.0 time-grain = \"x\";",
       "ERROR code: 11304 file: s.vs line: 1 | The value of option time-grain must be a floating "
       "point number.\n"},
      {"compute group-importance-measures top [a, 1];",
       "ERROR code: 11207 file: s.vs line: 1 | The value of argument 3 must be a list of "
       "identifiers.\n"},
      {"compute group-importance-measures top G1;",
       "ERROR code: 10061 file: s.vs line: 1 | Type conflict: G1 is not declared as a variable "
       "(event)\n"},
      {"compute sensitivity top number-of-tries = 1.5;",
       "ERROR code: 11303 file: s.vs line: 1 | The value of option number-of-tries must be an "
       "integer.\n"},
      {"mission-time == [1, 2]; compute values-of-parameters top;",
       "ERROR code: 11304 | The value of option mission-time must be a floating point number.\n"},
      {"compute probability top output = \"no/such/folder/r.txt\";",
       "ERROR code: 10003 file: s.vs line: 1 | Unable to open file no/such/folder/r.txt (No such file or directory)\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.script);
    // The file starts with known text: a command that opened it in mode "write" before failing
    // would leave it empty.
    folder.Write("results.txt", "kept\n");
    // One interpreter runs all the cases. Without this call, an option set with "==" in one case,
    // such as print-mean-unavailability, would still hold in the next.
    interpreter->SetDefaultOptions();
    EXPECT_EQ(Run(k.script), 1u);
    EXPECT_EQ(messages, k.message);
    EXPECT_EQ(Results(), "kept\n");
  }
}

TEST_F(VORTInterpreterCompute, ProbabilityAtOneTime) {
  // Two handles of different types hang on top, so the tests below can tell a named source from
  // the default one.
  BDD("Hb");
  ZBDD("Ha");
  // The probability of (a and b) or c with independent events: 1 - 0.999998 * 0.997 = 0.003001994.
  const double p = 1 - (1 - 1e-3 * 2e-3) * (1 - 3e-3);
  char expected[256];
  // %g keeps six significant digits, so the file shows 0.00300199.
  std::snprintf(expected, sizeof expected,
                "variable\ttop\nsource-handle\tHb\nquantification-method\tPr\nmission-time\tQ\n"
                "8760\t%g\n",
                p);
  // A BDD handle keeps its exact method whatever the option says.
  EXPECT_EQ(Run("compute probability top source-handle = Hb mission-time = 8760.0 "
                "quantification-method = REA;"),
            0u)
      << messages;
  // The method line says Pr although the command asked for REA.
  EXPECT_EQ(Results(), expected);
  // The value kept on the variable is compared at nearly full precision, which the six printed
  // digits would not allow.
  EXPECT_NEAR(top->GetProbability(), p, 1e-12 * p);
  // Without source-handle, Ha comes first by name; a ZBDD handle takes the option's method. An
  // empty set of times prints the time 0.
  EXPECT_EQ(Run("compute probability top mission-time = [] quantification-method = MCUB;"), 0u);
  // The searched text ends right after the time, so the MCUB value itself is left open.
  EXPECT_NE(Results().find("source-handle\tHa\nquantification-method\tMCUB\nmission-time\tQ\n0\t"),
            std::string::npos)
      << Results();
  // Mode "append" adds; mode "write" empties the file at each command.
  EXPECT_EQ(Run("compute probability top source-handle = Hb mission-time = 1.0 mode = append;"),
            0u);
  // The word "variable" opens each table. Finding it at position 0 and once more further on means
  // that the earlier table was kept and a second one follows.
  EXPECT_EQ(Results().find("variable"), 0u);
  EXPECT_NE(Results().find("variable", 1), std::string::npos);
  EXPECT_EQ(Run("compute probability top source-handle = Hb mission-time = 1.0;"), 0u);
  // One heading is left, so the two tables of the previous commands are gone. Here no mode is
  // given: "write" is the default.
  EXPECT_EQ(Results().find("variable", 1), std::string::npos);
  // A curve with every print option false writes nothing.
  EXPECT_EQ(Run("compute probability top mission-time = [0, 10] print-unavailability = false;"),
            0u);
  // The table of the command before has gone too: the file is emptied even when nothing is
  // printed.
  EXPECT_EQ(Results(), "");
}

TEST_F(VORTInterpreterCompute, DiagramMeasures) {
  // The ZBDD is named A so that it comes first by name: the commands without source-handle below
  // read it, and the BDD has to be asked for.
  ZBDD("A");
  BDD("B");
  struct Case {
    const char* script;
    const char* text;
  };
  // The expected numbers follow from the products {a}, {b} and {a, c}. Two have order 1 and one
  // has order 2, three in all. a occurs twice, b and c once each, and the sum of 4 occurrences is
  // also the size of the sum of products.
  const Case cases[] = {
      {"compute orders top;",
       "variable\ttop\nsource-handle\tA\norder\t#MCS\n1\t2\n2\t1\ntotal\t3\n"},
      {"compute numbers-of-occurrences top;",
       "Variables\t#Occurrences\na\t2\nb\t1\nc\t1\n#Occurrences\t4\n#Variables\t3\n"},
      {"compute lowest-order top;", "variable\ttop\nsource-handle\tA\nlowest-order\t1\n"},
      {"compute highest-order top;", "variable\ttop\nsource-handle\tA\nhighest-order\t2\n"},
      {"compute number-of-products top;",
       "variable\ttop\nsource-handle\tA\nnumber-of-products\t3\n"},
      {"compute size-of-sum-of-products top;",
       "variable\ttop\nsource-handle\tA\nsize-of-sum-of-products\t4\n"},
      // The BDD of or(and(a, b), c): three nodes and both terminals.
      {"compute size-of-diagram top source-handle = B;",
       "variable\ttop\nsource-handle\tB\nsize-of-diagram\t5\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.script);
    EXPECT_EQ(Run(k.script), 0u) << messages;
    EXPECT_EQ(Results(), k.text);
  }
}

TEST_F(VORTInterpreterCompute, DiagramMeasuresOfEmptyDiagrams) {
  // Two kinds of empty diagram are compared: a BDT into which no product was inserted, and a ZBDD
  // that is the zero terminal.
  BDT("T", {});
  VORTVariable* other = Gate("other", {a}, true);
  VORTBDDNode* zero = bdd->GetZero();
  other->NewZBDDHandle("Z", new VORTBDDHandle(bdd, zero));
  struct Case {
    const char* script;
    const char* text;
  };
  // The two kinds do not answer alike. The lowest order is 2147483647, the largest 32-bit integer,
  // for the empty BDT but -1 for the empty ZBDD; the highest order is -1 for both. Code that reads
  // these results cannot test for a single value to recognise an empty diagram.
  const Case cases[] = {
      {"compute lowest-order top;", "variable\ttop\nsource-handle\tT\nlowest-order\t2147483647\n"},
      {"compute highest-order top;", "variable\ttop\nsource-handle\tT\nhighest-order\t-1\n"},
      {"compute size-of-diagram top;", "variable\ttop\nsource-handle\tT\nsize-of-diagram\t0\n"},
      {"compute orders top;", "variable\ttop\nsource-handle\tT\norder\t#MCS\ntotal\t0\n"},
      {"compute lowest-order other;", "variable\tother\nsource-handle\tZ\nlowest-order\t-1\n"},
      {"compute highest-order other;", "variable\tother\nsource-handle\tZ\nhighest-order\t-1\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.script);
    EXPECT_EQ(Run(k.script), 0u) << messages;
    EXPECT_EQ(Results(), k.text);
  }
}

TEST_F(VORTInterpreterCompute, TablesWithoutHandle) {
  // No handle was made on top, and the command still succeeds: this table needs the events below
  // the variable and their expressions, not a diagram.
  EXPECT_EQ(Run("compute probabilities-of-basic-events top mission-time = 10;"), 0u) << messages;
  EXPECT_EQ(Results(), "variable\ttop\ntime\t10\nvariable\tQ\na\t0.001\nb\t0.002\nc\t0.003\n");
  // A list as script option is not read when the command gives its own time.
  EXPECT_EQ(Run("mission-time == [1, 2]; compute values-of-parameters G1 mission-time = 5.0;"), 0u)
      << messages;
  // The model does have a parameter p, but a and b have constant probabilities, so nothing below
  // G1 uses it and the table stops at its titles.
  EXPECT_EQ(Results(), "variable\tG1\ntime\t5\nparameter\tvalue\n");
}

// Events of their own, each the top of a BDD handle "H": e = exponential(1e-3), f =
// failure-on-demand(0.01, 5e-7), u = uniform-deviate(0.001, 0.003).
class VORTInterpreterComputeOverTime : public VORTInterpreterCompute {
protected:
  // Operation codes handed to NewOperation; they must agree with those the model library uses.
  enum { EXPONENTIAL = 47, FAILURE_ON_DEMAND = 55, UNIFORM_DEVIATE = 57 };
  void SetUp() override {
    // The base goes first, since the events below need its model and its BDD manager. Their
    // indexes continue from 4 because 1 to 3 belong to a, b and c in the same entry table.
    VORTInterpreterCompute::SetUp();
    // The exponential takes one operand here, the rate, and the second is left null.
    e = Timed("e", 4, Expr::NewOperation(model, EXPONENTIAL, Expr::NewFloat(model, 1e-3), nullptr));
    f = Timed("f", 5,
              Expr::NewOperation(model, FAILURE_ON_DEMAND, Expr::NewFloat(model, 0.01),
                                 Expr::NewFloat(model, 5e-7)));
    u = Timed("u", 6,
              Expr::NewOperation(model, UNIFORM_DEVIATE, Expr::NewFloat(model, 0.001),
                                 Expr::NewFloat(model, 0.003)));
  }
  // The event carries the handle itself, and its diagram is the single variable. The probability
  // computed from the handle is thus that of the event's own expression, which makes the expected
  // values easy to work out by hand. The entry must know the variable, as in the base fixture.
  VORTVariable* Timed(const char* name, int index, VORTTerm* probability) {
    VORTVariable* v = model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name, false));
    v->SetProbabilityExpression(probability);
    v->SetBDDIndex(index);
    v->NewBDDHandle("H", new VORTBDDHandle(bdd, bdd->MakeVariable(index)));
    bdd->GetEntryTable()->GetEntry(index)->SetVariable(v);
    return v;
  }
  // The three lines that open a table read from a handle "H" by the exact method; the tests
  // compare or skip them as one piece.
  static std::string Header(const char* top) {
    return std::string("variable\t") + top + "\nsource-handle\tH\nquantification-method\tPr\n";
  }
  VORTVariable *e = nullptr, *f = nullptr, *u = nullptr;
};

TEST_F(VORTInterpreterComputeOverTime, TimeToProbability) {
  struct Case {
    const char* script;
    const char* lines;
  };
  // With a lower bound of 10 the probability there is 1 - exp(-0.01) = 0.00995017, already above
  // 1e-9, so the bound itself is printed. At 8760, the upper end when none is given, 1 -
  // exp(-8.76) = 0.999843 is still below 0.9999, and that end is printed.
  const Case cases[] = {
      // 1 - exp(-t / 1000) = 0.5 at t = 1000 ln 2; a margin and a grain of 0 still end.
      {"compute time-to-probability e 0.5 probability-margin = 0.0 time-grain = 0.0;",
       "time\tQ\n693.147\t0.5\n"},
      {"compute time-to-probability e 0.5 time-grain = -1.0;", "time\tQ\n"},
      // Reached at the lower bound, or not passed at the upper one: no search.
      {"compute time-to-probability e 1.0e-9 time-lower-bound = 10.0;",
       "time\tQ\n10\t0.00995017\n"},
      {"compute time-to-probability e 0.9999;", "time\tQ\n8760\t0.999843\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.script);
    EXPECT_EQ(Run(k.script), 0u) << messages;
    std::string text = Results();
    ASSERT_EQ(text.find(Header("e")), 0u) << text;
    // For the negative grain only the heading is compared; whatever comes after it is left open.
    if (std::string(k.lines) != "time\tQ\n") EXPECT_EQ(text.substr(Header("e").size()), k.lines);
  }
  // The search with a margin: a time whose probability lies within 10 % of the target.
  EXPECT_EQ(Run("compute time-to-probability e 0.5;"), 0u) << messages;
  // Starts at 0, so that a text that does not match the pattern below fails the comparison with
  // 0.5.
  double probability = 0;
  // The time is read and skipped by %*g, since its exact value depends on where the search stops.
  // The probability beside it is what gets checked.
  std::sscanf(Results().c_str() + Header("e").size(), "time\tQ\n%*g\t%lg", &probability);
  // 0.05 is 10 % of the target 0.5.
  EXPECT_NEAR(probability, 0.5, 0.05);
}

TEST_F(VORTInterpreterComputeOverTime, ImportanceOverTimes) {
  BDD("B");
  // No mission time: nothing at all, not even a header.
  EXPECT_EQ(Run("compute importance-measures top mission-time = [];"), 0u) << messages;
  EXPECT_EQ(Results(), "");
  // The group table neither reads nor resets the Fussell-Vesely column that an earlier command set.
  EXPECT_EQ(
      Run("compute importance-measures top print-Fussel-Vesely-importance-factor = true "
          "print-probability = false print-marginal-importance-factor = false "
          "print-critical-importance-factor = false print-diagnostic-importance-factor = false "
          "print-risk-achievement-worth = false print-risk-reduction-worth = false;\n"
          "print-Fussel-Vesely-importance-factor == false;\n"
          "compute group-importance-measures top [a, b] mode = append "
          "print-Fussel-Vesely-importance-factor = false;"),
      0u)
      << messages;
  // The file holds the tables of both commands, the second having been added by mode "append".
  const std::string text = Results();
  // The column follows the variable directly, because the first command turned the other measures
  // off.
  EXPECT_NE(text.find("variable\tFVF\na\t"), std::string::npos) << text;
  // The column is still in the group table although the script option and the option of that very
  // command both say false.
  EXPECT_NE(text.find("\tFVF\ngroup\t"), std::string::npos) << text;
}

TEST_F(VORTInterpreterComputeOverTime, FailureIntensityAndSIL) {
  // The title row of the SIL table, shared by the two results below. Each row then gives a level,
  // the two bounds of its band, the time spent in it and that time divided by the total.
  const std::string titles = "SIL\tlower-bound\tupper-bound\tsojourn-time\tratio\n";
  // 5e-7 per hour all the time: SIL 1 (the band from 1e-7 to 1e-6) for the whole curve.
  EXPECT_EQ(
      Run("compute failure-intensity f mission-time = [0, 100, 1000] "
          "print-probability-of-failure-per-hour = true print-safety-integrity-level = true;"),
      0u)
      << messages;
  // The point at time 0 prints as 0.0 and the later ones as 5e-07. In the SIL table the whole span
  // from 0 to 1000 goes to level 1, with the ratio 1000 / 1000 = 1; the 0.0 at the start adds no
  // time to level 4.
  EXPECT_EQ(Results(), Header("f") + "time\tPFH\n0\t0.0\n100\t5e-07\n1000\t5e-07\n" + Header("f") +
                           titles +
                           "0\t1e-06\t1\t0\t0\n1\t1e-07\t1e-06\t1000\t1\n2\t1e-08\t1e-07\t0\t0\n"
                           "3\t1e-09\t1e-08\t0\t0\n4\t0\t1e-09\t0\t0\n");
  // No mission time: no point, and a SIL table whose ratios are 0 rather than 0/0.
  EXPECT_EQ(
      Run("compute failure-intensity f mission-time = [] print-safety-integrity-level = true;"),
      0u);
  // The five levels are listed even without any time to share out, so the table keeps its shape.
  EXPECT_EQ(Results(), Header("f") + titles +
                           "0\t1e-06\t1\t0\t0\n1\t1e-07\t1e-06\t0\t0\n2\t1e-08\t1e-07\t0\t0\n"
                           "3\t1e-09\t1e-08\t0\t0\n4\t0\t1e-09\t0\t0\n");
}

TEST_F(VORTInterpreterComputeOverTime, Sensitivity) {
  // No try: the statistics are 0, never nan.
  EXPECT_EQ(Run("compute sensitivity u number-of-tries = 0;"), 0u) << messages;
  EXPECT_EQ(Results(), Header("u") +
                           "mission-time\t0\n"
                           "u\tmean\tstandard-deviation\tconfidence-range\t\n0\t0\t0\t0\n");
  // The basic-event block, then the variable's with quantiles.
  EXPECT_EQ(Run("compute sensitivity u number-of-tries = 200 print-basic-event-sensitivity = true "
                "print-standard-deviation = false print-confidence-range = false "
                "number-of-quantiles = 2;"),
            0u)
      << messages;
  // The text has two parts, first the table of basic events and then the one of the variable, and
  // each is read with its own pattern.
  const std::string text = Results();
  double mean = 0, top = 0;
  // A result of 1 from sscanf also proves the titles: the number is converted only if all the text
  // before it has matched.
  ASSERT_EQ(std::sscanf(text.c_str(), "variable\tmean\nu\t%lg\n", &mean), 1) << text;
  // The tries draw from the range 0.001 to 0.003, so their mean must lie inside it. No exact mean
  // is expected, since the value depends on the draws.
  EXPECT_GT(mean, 0.001);
  EXPECT_LT(mean, 0.003);
  // The heading marks where the second part begins; the first has none.
  const size_t block = text.find(Header("u"));
  ASSERT_NE(block, std::string::npos) << text;
  // The row below the titles has no label, so its first number is already the mean.
  ASSERT_EQ(
      std::sscanf(text.c_str() + block + Header("u").size(), "mission-time\t0\nu\tmean\n%lg", &top),
      1)
      << text;
  // The diagram of u is the event alone, so both means must come from the same draws. If each
  // table sampled for itself, they would differ.
  EXPECT_DOUBLE_EQ(top, mean);
  EXPECT_NE(text.find("quantile\tvalue\n1\t"), std::string::npos) << text;
  EXPECT_NE(text.find("\n2\t"), std::string::npos) << text;
}

// Every allocation of the curve, SIL and importance tables fails in turn: the exception leaves
// the sub-command with its result file closed.
TEST_F(VORTInterpreterComputeOverTime, AllocationFailuresCloseTheResultFile) {
  BDD("B");
  // Counts the entries of /proc/self/fd, which ties the test to Linux. The descriptor used to read
  // the folder is counted too, but it is in every count alike and cancels out in the comparison.
  auto openFiles = [] {
    int n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd");
         it != std::filesystem::directory_iterator(); ++it)
      ++n;
    return n;
  };
  // The script is parsed once, before any failure is armed, so the allocations that fail are those
  // of the execution. The same tree is then executed again in each round.
  VORTScriptCommand root(VORT_STATEMENT_SCRIPT);
  Parse(
      "compute probability top mission-time = [0, 10, 20] print-mean-unavailability = true "
      "print-safety-integrity-level = true;\n"
      "compute importance-measures top mission-time = [1, 2] mode = append;\n"
      "compute failure-intensity f mission-time = [0, 1] mode = append "
      "print-unreliability = true;\n",
      &root);
  // The reference count, taken after parsing and before the first round.
  const int before = openFiles();
  int failures = 0;
  // n is the allocation made to fail. It advances by 1 up to 200 and by 7 from there (207, 214 and
  // so on) to keep the run short. The loop normally ends at the break below, and 2000 bounds it.
  for (long n = 1; n < 2000; n += n < 200 ? 1 : 7) {
    SCOPED_TRACE(n);
    unsigned errors = 0;
    bool thrown = false;
    QUILMemoryManager::FailAllocationAfter(n);
    try {
      // Only a QUILException is expected from here; an exception of another type would leave the
      // loop and fail the test.
      interpreter->ExecuteStatement(&errors, &root);
    } catch (const QUILException&) {
      thrown = true;
    }
    // 0 disarms the counter. When the execution ended before its n-th allocation the failure is
    // still pending, and would otherwise strike code outside the commands.
    QUILMemoryManager::FailAllocationAfter(0);
    // Checked after each round, whether it threw or not: as many descriptors must be open as
    // before.
    EXPECT_EQ(openFiles(), before);
    // A round without an exception means that n has passed the last allocation, so larger values
    // would add nothing.
    if (!thrown) break;
    ++failures;
  }
  // Guards against a loop that proves nothing: if the commands made hardly any counted allocation,
  // the rounds above would end at once and still look fine.
  EXPECT_GT(failures, 20);
}

}  // namespace
