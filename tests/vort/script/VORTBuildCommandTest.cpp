// The build command run in-process on the small models of tests/data/vort/build: the
// message of each bad use and what the stages leave on the target model and its handles.
#include "vort/script/VORTInterpreter.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "tests/vort/script/VORTScriptTestSupport.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTPort.h"
#include "vort/model/VORTVariable.h"

namespace {

namespace fs = std::filesystem;

using vorttest::EvalText;
using vorttest::RunResult;
using vorttest::ScratchFolder;

// A scratch folder holding every build fixture.
class BuildFolder : public ScratchFolder {
public:
  BuildFolder() {
    const fs::path data = fs::path(OVT_TEST_DATA_DIR) / "vort" / "build";
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
      fs::copy_file(entry.path(), GetPath() / entry.path().filename());
  }
};

// The names of a list's declarations, joined by blanks.
std::string Names(QUILList* list) {
  std::string out;
  QUILCursor* cursor = list->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    if (!out.empty()) out += " ";
    out += static_cast<VORTDeclaration*>(cursor->GetItem())->GetName();
  }
  delete cursor;
  return out;
}

std::string Out(const std::string& middle) {
  return "load VORT script s.vs\nexecute VORT script s.vs\n" + middle + "done VORT script s.vs\n";
}

// One catalogue message as printed; a line of -1 leaves the location out.
std::string Message(int code, int line, const std::string& text) {
  std::string head = "ERROR code: " + std::to_string(code);
  if (line >= 0) head += " file: s.vs line: " + std::to_string(line);
  return head + "\n" + text + "\n---\n\n";
}

struct Case {
  const char* name;
  const char* script;
  int status;
  std::string out;  // between the execute and done lines
  std::string err;
};

void RunCases(const std::vector<Case>& cases) {
  BuildFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult run = EvalText(folder, c.script);
    EXPECT_EQ(run.result, c.status);
    EXPECT_EQ(run.out, Out(c.out));
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace

TEST(VORTBuildCommand, EachBadUseGivesItsMessage) {
  RunCases({
      {"no word", "build;", 1, "", Message(11201, 1, "Too few arguments.")},
      {"word not an identifier", "build 3;", 1, "",
       Message(11205, 1, "The value of argument 1 must be an identifier.")},
      {"wrong number of arguments", "build target-model extra;", 1, "",
       Message(11202, -1, "Wrong number of arguments: 1 expected, 2 given.")},
      {"words are case-sensitive", "build bdd top;", 1, "",
       Message(11210, -1, "Invalid value bdd of argument 1.")},
      {"target handle not an identifier",
       "load model \"build_model.sbe\";\nbuild system top target-handle = 3;", 1, "",
       Message(11305, 2, "The value of option target-handle must be an identifier.")},
      {"no target model", "build BDT-from-ZBDD top;", 1, "",
       Message(11001, 1, "The target model has not been built yet.")},
      {"unknown variable", "load model \"build_model.sbe\";\nbuild system nothere;", 1, "",
       Message(10039, 2, "Variable (event) nothere is not defined")},
      {"a parameter is no variable", "load model \"build_model.sbe\";\nbuild system lambda;", 1,
       "", Message(10061, 2, "Type conflict: lambda is not declared as a variable (event)")},
      {"undeclared class", "load model \"undeclared_class.sbe\";\nbuild target-model;", 4, "",
       Message(12005, -1, "Undeclared element D.") +
           Message(12006, -1, "Unable to complete declaration of x.") +
           Message(12006, -1, "Unable to complete declaration of y.") +
           Message(12006, -1, "Unable to complete declaration of top.")},
      // The queue that stalls counts one error above its messages.
      {"undeclared event", "load model \"undeclared_event.sbe\";\nbuild preprocessed-model top;",
       2, "", Message(12006, -1, "Unable to complete declaration of top.")},
      {"constant false after preprocessing",
       "load model \"contradiction.sbe\";\nbuild system top;\nbuild system top;", 1, "",
       Message(11022, -1, "Gate top reduces to constant false (after pre-processing)")},
      {"constant true after preprocessing", "load model \"tautology.sbe\";\nbuild system top;", 1,
       "", Message(11023, -1, "Gate top reduces to constant true (after pre-processing)")},
  });
}

namespace {

// An interpreter kept after its script ran, so that the handles it built can be read.
class KeptRun {
public:
  KeptRun(const BuildFolder& folder, const std::string& script) {
    folder.Write("s.vs", script);
    QUILMemoryManager::Start();
    _interpreter = new VORTInterpreter();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    _interpreter->EvalScript(&_errors, "s.vs");
    _err = testing::internal::GetCapturedStderr();
    _out = testing::internal::GetCapturedStdout();
  }
  ~KeptRun() { delete _interpreter; }
  KeptRun(const KeptRun&) = delete;
  KeptRun& operator=(const KeptRun&) = delete;

  unsigned GetErrors() const { return _errors; }
  const std::string& GetOut() const { return _out; }
  const std::string& GetErr() const { return _err; }
  VORTVariable* Variable(const char* name) const {
    VORTModel* model = _interpreter->GetTargetModel();
    if (model == nullptr) return nullptr;
    VORTPath path(name, true);
    return static_cast<VORTVariable*>(
        model->LookForDeclaration(&path, VORTDeclaration::IsVariable, nullptr));
  }
  // "type: n1 n2 ..." the handle's type and its numbers of products by order from 0, or
  // "none".
  std::string Products(const char* variable, const char* handle) const {
    VORTVariable* v = Variable(variable);
    VORTHandle* h = v != nullptr ? v->FindHandle(handle) : nullptr;
    if (h == nullptr) return "none";
    int* counts = nullptr;
    int highest = 0;
    double total = 0;
    h->ComputeOrders(&counts, &highest, &total);
    std::string out = std::to_string(h->GetType()) + ":";
    for (int i = 0; counts != nullptr && i <= highest; ++i) out += " " + std::to_string(counts[i]);
    delete[] counts;
    return out;
  }

private:
  VORTInterpreter* _interpreter = nullptr;
  unsigned _errors = 0;
  std::string _out;
  std::string _err;
};

}  // namespace

TEST(VORTBuildCommand, EveryRouteGivesTheSameMinimalCutsets) {
  BuildFolder folder;
  // Shared gates, a 2-out-of-3 vote (a module), a beta-factor group and a histogram.
  KeptRun run(folder,
          "load model \"build_model.sbe\";\n"
          "build BDT top;\nbuild BDD top;\nbuild ZBDD-from-BDD top;\n"
          "build WZBDD-from-BDD top target-handle = WZ;\n"
          "build BDT-from-BDD top target-handle = T2;\n"
          "build BDD-from-BDT top target-handle = B2;\n"
          "build ZBDD-from-BDT top target-handle = Z2;\n"
          "build ZBDD-from-BDD top source-handle = B2 target-handle = Z3;\n"
          "build WBDD top target-handle = W;\n"
          "build ZBDD-from-BDD top source-handle = W target-handle = Z4;\n");
  ASSERT_EQ(run.GetErrors(), 0u) << run.GetErr();
  // pumpA and pumpB become their independent events and one for both; (valve or supply) with
  // each of those three, and two tanks of three: nine pairs.
  const std::string expected = ": 0 0 9";
  EXPECT_EQ(run.Products("top", "BDT"), "2" + expected);
  EXPECT_EQ(run.Products("top", "ZBDD"), "4" + expected);
  EXPECT_EQ(run.Products("top", "WZ"), "4" + expected);
  EXPECT_EQ(run.Products("top", "T2"), "2" + expected);
  EXPECT_EQ(run.Products("top", "Z2"), "4" + expected);
  EXPECT_EQ(run.Products("top", "Z3"), "4" + expected);
  EXPECT_EQ(run.Products("top", "Z4"), "4" + expected);
  // The modules below hold their own systems and cutsets; the vote's system is named "system".
  EXPECT_EQ(run.Products("vote", "BDT"), "2: 0 0 3");
  EXPECT_NE(run.Variable("vote")->FindHandle("system"), nullptr);
}

TEST(VORTBuildCommand, ZBDDFromBDTConvertsThroughABDD) {
  BuildFolder folder;
  KeptRun run(folder,
          "load model \"small_tree.sbe\";\nbuild BDT top;\nbuild ZBDD-from-BDT top;\n"
          "build ZBDD-from-BDT top source-handle = BDT target-handle = BDT;\n");
  ASSERT_EQ(run.GetErrors(), 0u) << run.GetErr();
  EXPECT_EQ(run.Products("top", "ZBDD"), "4: 0 1 1");
  // The source itself may be replaced by its conversion.
  EXPECT_EQ(run.Products("top", "BDT"), "4: 0 1 1");
}

TEST(VORTBuildCommand, ADiagramReplacesItsSourceOnlyOnceBuilt) {
  BuildFolder folder;
  // Each conversion reads the handle that its result replaces: under the sanitizers, a handle
  // deleted before its diagram was read would show.
  KeptRun run(folder,
          "load model \"small_tree.sbe\";\n"
          "build BDD top target-handle = X;\n"
          "build BDT-from-BDD top source-handle = X target-handle = X;\n"
          "build BDD-from-BDT top source-handle = X target-handle = X;\n"
          "build ZBDD-from-BDD top source-handle = X target-handle = X;\n"
          "build BDD top;\nbuild ZBDD-from-BDD top;\nbuild ZBDD-from-BDD top;\n");
  ASSERT_EQ(run.GetErrors(), 0u) << run.GetErr();
  EXPECT_EQ(run.Products("top", "X"), "4: 0 1 1");
  EXPECT_EQ(run.Products("top", "ZBDD"), "4: 0 1 1");
  // Built twice under one name, the ZBDD leaves one handle: X, BDD and ZBDD.
  EXPECT_EQ(run.Variable("top")->GetHandles()->GetNumberOfItems(), 3);
}

TEST(VORTBuildCommand, DiagramWordsStopAtTheirMessage) {
  BuildFolder folder;
  {
    SCOPED_TRACE("equal system and cutset names");
    KeptRun run(folder, "load model \"small_tree.sbe\";\n"
                    "build BDT top source-handle = S target-handle = S;\n");
    EXPECT_EQ(run.GetErrors(), 1u);
    EXPECT_EQ(run.GetErr(), Message(11064, 2, "System and MCS handles cannot be the same"));
    // The system was made before the names were compared; no BDT replaced it.
    EXPECT_EQ(run.Products("top", "S"), "1:");
  }
  {
    SCOPED_TRACE("BDT from ZBDD");
    KeptRun run(folder, "load model \"small_tree.sbe\";\nbuild BDD top;\nbuild ZBDD-from-BDD top;\n"
                    "build BDT-from-ZBDD top;\n");
    EXPECT_EQ(run.GetErrors(), 1u);
    EXPECT_EQ(run.GetErr(), Message(13002, -1, "Command not implemented yet."));
    // The ordering for BDT indexes was done; no BDT handle was made.
    EXPECT_NE(run.Variable("a")->GetBDTIndex(), 0);
    EXPECT_EQ(run.Products("top", "BDT"), "none");
  }
  {
    SCOPED_TRACE("no suitable source");
    KeptRun run(folder, "load model \"small_tree.sbe\";\nbuild BDD top;\nbuild BDD-from-BDT top;\n");
    EXPECT_EQ(run.GetErr(), Message(11060, 3, "No suitable source handle"));
  }
  {
    SCOPED_TRACE("a handle of another type");
    KeptRun run(folder, "load model \"small_tree.sbe\";\nbuild BDD top;\n"
                    "build BDT-from-BDD top source-handle = BDD target-handle = T;\n"
                    "build ZBDD-from-BDD top source-handle = T;\n");
    EXPECT_EQ(run.GetErr(), Message(11066, 4, "Non suitable handle T"));
    EXPECT_EQ(run.Products("top", "ZBDD"), "none");
  }
  {
    SCOPED_TRACE("keep flag not a Boolean");
    KeptRun run(folder, "load model \"small_tree.sbe\";\nkeep-intermediate-BDD-handles == 1;\n"
                    "build BDD top;\n");
    EXPECT_EQ(run.GetErr(),
              Message(11302, -1, "The value of option keep-intermediate-BDD-handles must be a Boolean."));
    EXPECT_EQ(run.Products("top", "BDD"), "none");
  }
}

TEST(VORTBuildCommand, WeightedBuildsDoNotDependOnTheBudgetsBefore) {
  BuildFolder folder;
  // Budgets -ln(minimum probability): 2.2 keeps {a, b} alone; 2.9 keeps {a, b}, {b, c}, {d}.
  const std::string low = "build WBDD top target-handle = L minimum-probability = 0.110803;\n";
  const std::string high = "build WBDD top target-handle = H minimum-probability = 0.0550232;\n";
  const std::string load = "load model \"weights.sbe\";\n";
  std::string freshLow;
  std::string freshHigh;
  {
    KeptRun run(folder, load + low);
    freshLow = run.Products("top", "L");
  }
  {
    KeptRun run(folder, load + high);
    freshHigh = run.Products("top", "H");
  }
  EXPECT_EQ(freshLow, "8: 0 0 1");
  EXPECT_EQ(freshHigh, "8: 0 1 4");  // paths of the BDD, negated literals counted
  for (const std::string& order : {load + low + high, load + high + low}) {
    SCOPED_TRACE(order);
    KeptRun run(folder, order);
    ASSERT_EQ(run.GetErrors(), 0u) << run.GetErr();
    EXPECT_EQ(run.Products("top", "L"), freshLow);
    EXPECT_EQ(run.Products("top", "H"), freshHigh);
  }
}

TEST(VORTBuildCommand, EveryKeptHandleListsWhatIsBelowItsGate) {
  BuildFolder folder;
  // The second build preprocesses the formulas again after the first kept a handle on every
  // gate without reading its lists.
  for (const char* script : {"load model \"build_model.sbe\";\nbuild BDD top;\n",
                             "load model \"build_model.sbe\";\nbuild BDD top;\nbuild ZBDD-from-BDD top;\n"}) {
    SCOPED_TRACE(script);
    KeptRun run(folder, script);
    ASSERT_EQ(run.GetErrors(), 0u) << run.GetErr();
    int handles = 0;
    for (const char* name : {"top", "left", "right", "shared", "vote"}) {
      SCOPED_TRACE(name);
      VORTVariable* v = run.Variable(name);
      ASSERT_NE(v, nullptr);
      VORTHandle* h = v->FindHandle("BDD");
      if (h == nullptr) continue;
      ++handles;
      QUILList parameters;
      QUILList events;
      v->CollectParameters(&parameters);
      v->CollectPorts(VORTPort::IsNotBasicEvent, &events);
      EXPECT_EQ(Names(h->GetParameters()), Names(&parameters));
      EXPECT_EQ(Names(h->GetBasicEvents()), Names(&events));
    }
    EXPECT_GE(handles, 2);
    EXPECT_EQ(Names(run.Variable("top")->FindHandle("BDD")->GetParameters()), "demand lambda");
  }
}
