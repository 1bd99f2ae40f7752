// Tests of the print command: argument and word checks, the reports of the BDD package, the
// listings of a target model, systems, handles, minimal cutsets and diagrams, and the result
// file (never opened when a check fails, closed on every path).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "tests/vort/script/VORTScriptTestSupport.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDHashTable.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTSystem.h"
#include "vort/assessment/VORTSystemEquation.h"
#include "vort/assessment/VORTSystemVariable.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTEntry.h"
#include "vort/script/VORTInterpreter.h"

namespace {

using vorttest::EvalText;
using vorttest::RunResult;
using vorttest::ScratchFolder;

// A file that cannot be opened reads as "<missing>", not as an empty text, so a listing expected
// to be empty, such as that of house-events, still shows that the result file exists.
std::string Read(const ScratchFolder& folder, const char* name) {
  std::ifstream in(folder.GetPath() / name, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An interpreter whose target model is the source model, built here:
// top = or(G1, c), G1 = and(a, b), d a basic event no one refers to; a = 0.1, b = 0.2, c = 0.3.
class VORTPrintCommand : public ::testing::Test {
protected:
  void SetUp() override {
    // The baseline is taken before the fixture's first allocation, so that the interpreter, the
    // model and what a test adds to them are counted against it in TearDown.
    balance = QUILMemoryManager::GetAllocationBalance();
    interpreter = new VORTInterpreter();
    VORTModel* model = new VORTModel(true);
    interpreter->SetSourceModel(model);
    interpreter->SetTargetModel(model);
    a = Event(model, "a", 0.1);
    b = Event(model, "b", 0.2);
    c = Event(model, "c", 0.3);
    d = Event(model, "d", 0.4);
    g1 = Gate(model, "G1", VORTGate::NewAnd(model), {a, b});
    top = Gate(model, "top", VORTGate::NewOr(model, nullptr), {g1, c});
  }
  void TearDown() override {
    // Only the interpreter is deleted here. The balance comes back to the baseline only if the
    // model, its variables and their handles go with it, so a test has to hand over or release
    // whatever it allocates.
    delete interpreter;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }

  static VORTVariable* Event(VORTModel* model, const char* name, double p) {
    VORTVariable* v = model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name, true));
    v->SetProbabilityExpression(VORTStochasticExpression::NewFloat(model, p));
    return v;
  }
  static VORTVariable* Gate(VORTModel* model, const char* name, VORTGate* op,
                            std::initializer_list<VORTVariable*> children) {
    // Each child is wrapped in a reference node instead of being attached directly. These
    // references decide which variables are top events and how many parents one has: G1, used once
    // under top, has 1 parent.
    for (VORTVariable* v : children) op->AddChild(VORTGate::NewReference(model, v));
    VORTVariable* g = model->NewVariable(VORT_GATE, new VORTPath(name, true));
    g->SetDefinition(op);
    return g;
  }

  // Runs the script in the interpreter; the number of errors, stderr kept in err.
  unsigned Run(const std::string& text) {
    // The script file is rewritten on each call while the interpreter stays the same, so indices
    // and handles carry over from one Run to the next. The error counter restarts at 0 and err
    // keeps the last run's reports only.
    folder.Write("s.vs", text);
    unsigned errors = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    interpreter->EvalScript(&errors, "s.vs");
    err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    return errors;
  }
  std::string Result() { return Read(folder, "results.txt"); }

  // BDD indexes a 1, b 2, c 3 in the interpreter's package, with their variables.
  VORTBDDManager* Indexes() {
    VORTBDDManager* m = interpreter->GetBDDManager();
    int i = 1;
    for (VORTVariable* v : {a, b, c}) {
      // The link is made in both directions: the variable knows its index and the entry at that
      // index knows its variable. Both must use the same i, so it is advanced only in the next
      // statement; d gets no index.
      v->SetBDDIndex(i);
      m->GetEntryTable()->GetEntry(i++)->SetVariable(v);
    }
    return m;
  }

  ScratchFolder folder;
  long balance = 0;
  VORTInterpreter* interpreter = nullptr;
  VORTVariable *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *g1 = nullptr, *top = nullptr;
  std::string err;
};

}  // namespace

TEST(VORTPrint, WordAndArgumentChecks) {
  struct Case {
    const char* name;
    const char* text;
    const char* err;
  };
  // The word after print counts as an argument itself: "print gates x" has 2 where 1 is expected,
  // and "print modules" has 1 where 2 are expected. Reports on the number of arguments carry no
  // file and line; the others do.
  const Case cases[] = {
      {"a listing with one argument too many", "print gates x;",
       "ERROR code: 11202\nWrong number of arguments: 1 expected, 2 given.\n---\n\n"},
      {"modules without variable", "print modules;",
       "ERROR code: 11202\nWrong number of arguments: 2 expected, 1 given.\n---\n\n"},
      {"a word in the wrong case", "print Gates;",
       "ERROR code: 11210 file: s.vs line: 1\nInvalid value Gates of argument 1.\n---\n\n"},
      {"no target model", "print target-model;",
       "ERROR code: 11001 file: s.vs line: 1\nThe target model has not been built yet.\n---\n\n"},
      {"a listing without target model", "print gates;",
       "ERROR code: 11001 file: s.vs line: 1\nThe target model has not been built yet.\n---\n\n"},
      {"statistics with a second argument", "print BDD-statistics x;",
       "ERROR code: 11202\nWrong number of arguments: 1 expected, 2 given.\n---\n\n"},
      {"cutset justification accepts anything", "print cutset-justification a b 3;", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a folder of its own, so the check for results.txt below cannot be misled by
    // an earlier case.
    ScratchFolder folder;
    RunResult run = EvalText(folder, c.text);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.result, c.err[0] == '\0' ? 0 : 1);
    // No check passed, or nothing to write: the result file was never opened.
    EXPECT_FALSE(std::filesystem::exists(folder.GetPath() / "results.txt"));
  }
}

TEST(VORTPrint, BDDPackageSettingsAndCountsAtStart) {
  ScratchFolder folder;
  // Without append mode each print would replace the result file, and only the last of the seven
  // answers would be left to compare.
  RunResult run = EvalText(folder,
                           "mode == append;\nprint BDD-table-size;\nprint BDD-page-size;\n"
                           "print BDD-cache-size;\nprint BDD-hashtable-size;\nprint BDD-number-of-nodes;\n"
                           "print BDD-number-of-pages;\nprint BDD-number-of-active-nodes;\n");
  EXPECT_EQ(run.err, "");
  const std::string settings =
      "set BDD-table-size 16777216;\nset BDD-page-size 32768;\nset BDD-cache-size 131072;\n"
      "set BDD-hashtable-size 65536;\n";
  EXPECT_EQ(Read(folder, "results.txt"),
            settings + "BDD-number-of-nodes 0;\nBDD-number-of-pages 0;\nBDD-number-of-active-nodes 2;\n");
}

TEST(VORTPrint, BDDStatisticsOfAnEmptyPackage) {
  ScratchFolder folder;
  RunResult run = EvalText(folder, "print BDD-statistics;");
  EXPECT_EQ(run.err, "");
  const std::string text = Read(folder, "results.txt");
  // The text is searched in fragments because the lines between them are not compared. The cache
  // size follows from its records: 131072 x 32 + 24 = 4194328 bytes. The 8 and 16 bytes of the two
  // empty tables are the fixed parts of the sizes computed in
  // BDDStatisticsCountPagesEntriesAndChains.
  for (const char* line :
       {"Unique table\nNumber of pages in unique table\t0\nNumber of nodes in unique table\t0\n"
        "Number of nodes in a page\t32768\nSize of a BDD node (in bytes)\t32\n"
        "Size of the unique table (in bytes)\t8\n\nEntry table\n"
        "Number of active entries in entry table\t0\nSize of the entry table (in bytes)\t16\n\n"
        "Hashtables\nMinimum number of nodes in hashtables\t0\n",
        "Mean number of nodes in hashtables\t0\nDistribution of number of nodes in hashtables\n"
        "bin\tvalue\n1\t0\n",
        "Mean size of collision chain in hashtables\t0\n",
        "\nCache\nSize of the cache (in number of records)\t131072\n"
        "Number of operations recorded in cache\t0\nSize of a BDD record (in bytes)\t32\n"
        "Size of the cache (in bytes)\t4194328\n"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(text.find(line), std::string::npos) << text;
  }
}

TEST(VORTPrint, OutputThatCannotBeOpened) {
  ScratchFolder folder;
  RunResult run = EvalText(folder, "output == \"no-such-folder/r.txt\";\nprint BDD-table-size;");
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.err, "ERROR code: 10003 file: s.vs line: 2\nUnable to open file no-such-folder/r.txt (No such file or directory)\n---\n\n");
}

TEST_F(VORTPrintCommand, ListingsOfTheTargetModel) {
  struct Case {
    const char* word;
    const char* expected;
  };
  // A top event is a variable that no gate refers to: top, and also d, which is a basic event
  // outside the tree. Each run replaces the result file, so the text compared is that of one
  // listing.
  const Case cases[] = {
      {"gates", "G1\ntop\n"},
      {"basic-events", "a\nb\nc\nd\n"},
      {"house-events", ""},
      {"parameters", ""},
      {"top-events", "d\ntop\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Run(std::string("print ") + c.word + ";"), 0u) << err;
    EXPECT_EQ(Result(), c.expected);
  }
  // The references are counted afresh: once top refers to d, d is no top event any more.
  top->GetDefinition()->AddChild(VORTGate::NewReference(interpreter->GetTargetModel(), d));
  // The word targets gives the same listing as top-events.
  EXPECT_EQ(Run("print targets;"), 0u) << err;
  EXPECT_EQ(Result(), "top\n");
}

TEST_F(VORTPrintCommand, ModelStatisticsModulesIndexesAndParents) {
  // BDT and BDD indices are separate numbers: a carries 4 as the one and 9 as the other. b is left
  // without a BDT index, and the listing for top is expected to skip it.
  a->SetBDTIndex(4);
  c->SetBDTIndex(5);
  a->SetBDDIndex(9);
  EXPECT_EQ(Run("print BDT-indices top;"), 0u) << err;
  EXPECT_EQ(Result(), "set BDT-index a 4;\nset BDT-index c 5;\n");
  EXPECT_EQ(Run("print BDD-index a;"), 0u) << err;
  EXPECT_EQ(Result(), "set BDD-index a 9;\n");
  // Only what lies below the named variable is counted: a, b and c make 3 basic events, with G1
  // and top as the 2 gates; d is not reached.
  EXPECT_EQ(Run("print modules top;"), 0u) << err;
  EXPECT_EQ(Result(), "basic-events\t3\ngates\t2\nmodules\t0\n");
  EXPECT_EQ(Run("print model-statistics G1;"), 0u) << err;
  // Calling rfind with position 0 tests for a prefix, so the rest of the statistics is left open.
  // G1 alone gives 2 states, a and b, and 1 flow, itself.
  EXPECT_EQ(Result().rfind("#states\t2\n#flows\t1\n#sources\t0\n", 0), 0u) << Result();
  EXPECT_EQ(Run("print numbers-of-parents top;"), 0u) << err;
  EXPECT_NE(Result().find("G1\t1\n"), std::string::npos) << Result();
  EXPECT_EQ(Run("print modules nothing;"), 1u);
  EXPECT_NE(err.find("code: 10039"), std::string::npos) << err;
}

TEST_F(VORTPrintCommand, SystemInEachFormatAndItsTables) {
  // The system has 5 variables and 2 equations, both numbered from 0. The variables take the order
  // of names, so the literals below are positions in it: 2 is a, 3 is b, 4 is c.
  VORTSystem* s = new VORTSystem(5, 2);
  const char* names[] = {"G1", "top", "a", "b", "c"};
  for (int i = 0; i < 5; ++i) s->GetVariable(i)->SetName(names[i]);
  // Makes equation j define variable v as true when at least k of the literals are. The literal
  // array has to be resized before it is filled, and the variable and its equation must point to
  // each other.
  auto define = [s](int j, int v, int k, std::initializer_list<int> literals) {
    VORTSystemEquation* e = s->GetEquation(j);
    e->ResizeLiterals(static_cast<int>(literals.size()));
    int l = 0;
    for (int x : literals) {
      e->GetLiterals()[l].variable = s->GetVariable(x);
      e->GetLiterals()[l++].sign = 1;
    }
    e->SetThreshold(k);
    e->SetDefinedVariable(s->GetVariable(v));
    s->GetVariable(v)->SetEquation(e);
  };
  // An and of two inputs is a threshold of 2, an or is a threshold of 1. So G1 is "atleast 2 (a,
  // b)" and top is "atleast 1 (G1, c)".
  define(0, 0, 2, {2, 3});
  define(1, 1, 1, {0, 4});
  // Occurrences are derived from the literals, so both equations must be complete before this
  // call; the occurrences-of-variables listing below depends on it.
  s->BuildOccurrences();
  // Neither s nor h is deleted by the test. They belong to top's handles from here on, and the
  // balance check in TearDown requires that they go with the interpreter.
  VORTHandle* h = new VORTHandle(VORTHandle::SYSTEM, top, "S");
  h->SetDiagram(s);
  top->GetHandles()->InsertItem(h);
  struct Case {
    const char* command;
    const char* expected;
  };
  // In the tsv rows the numbers after the gate's name are the threshold and the count of literals,
  // as in "top 1 2 G1 c". In the occurrences rows the number is how many equations use the
  // variable, followed by the gates they define.
  const Case cases[] = {
      {"print system top format = tsv;",
       "system\ttop\ngates\t2\nbasic-events\t3\nmodules\t0\nG1\t2\t2\ta\tb\ntop\t1\t2\tG1\tc\n"},
      {"print system top format = tansel;", "G1 := @(2, [a, b]);\ntop := @(1, [G1, c]);\n"},
      {"print system top;", "flow G1 = atleast 2 (a, b);\nflow top = atleast 1 (G1, c);\n"},
      {"print system-statistics top;", "#gates\t2\n#basic-events\t3\n"},
      {"print occurrences-of-variables top;", "occurrences\nG1\t1\ttop\ntop\t0\na\t1\tG1\nb\t1\tG1\nc\t1\ttop\n"},
      {"print values-of-variables top;", "values-of-variables\nG1\t0\ntop\t0\na\t0\nb\t0\nc\t0\n"},
      {"print handles;", "handle\nvariable\ttop\nname\tS\ntype\tsystem\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Run(c.command), 0u) << err;
    EXPECT_EQ(Result(), c.expected);
  }
  EXPECT_EQ(Run("print system top format = open-psa;"), 0u) << err;
  EXPECT_NE(Result().find("<define-gate name=\"top\""), std::string::npos) << Result();
}

TEST_F(VORTPrintCommand, ChecksBeforeTheResultFileLeaveItUntouched) {
  // The marker text reveals an early opening: outside append mode a print replaces the file, so
  // "kept" survives only if the check fails first.
  folder.Write("results.txt", "kept\n");
  struct Case {
    const char* command;
    const char* code;
  };
  // Code 11060 covers a variable that has no handle of the kind needed: G1 has none at all, and
  // top has only a BDD. Asking for a handle by a name that top does not have gives 11067 instead.
  const Case cases[] = {
      {"print system top;", "code: 11060"},
      {"print minimal-cutsets top;", "code: 11060"},
      {"print BDD G1;", "code: 11060"},
      {"print target-model format = tansel;", "code: 11058"},
      {"print target-model format = tsv;", "code: 11058"},
      {"print system top source-handle = none;", "code: 11067"},
  };
  // A BDD handle alone: no system, no cutset listing.
  VORTBDDManager* m = Indexes();
  top->NewBDDHandle("B", new VORTBDDHandle(m, m->MakeVariable(3)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Run(c.command), 1u);
    EXPECT_NE(err.find(c.code), std::string::npos) << err;
    EXPECT_EQ(Result(), "kept\n");
  }
}

TEST_F(VORTPrintCommand, MinimalCutsetsOfAZBDDWithContributions) {
  VORTBDDManager* m = Indexes();
  // {a, b} and {c}.
  VORTBDDNode* ab = m->MakeZNode(1, m->MakeZNode(2, m->GetOne(), m->GetZero()), m->GetZero());
  // The arguments are the index, the then branch and the else branch. Taking a leads to b and then
  // to One, which is the set {a, b}; leaving a out leads to c, which is the set {c}.
  VORTBDDNode* z = m->MakeZNode(1, m->MakeZNode(2, m->GetOne(), m->GetZero()),
                                m->MakeZNode(3, m->GetOne(), m->GetZero()));
  VORTBDDManager::Release(ab);
  top->NewZBDDHandle("Z", new VORTBDDHandle(m, z));
  EXPECT_EQ(Run("print minimal-cutsets top print-minimal-cutset-rank = true "
                "print-minimal-cutset-order = true print-minimal-cutset-probability = true "
                "print-minimal-cutset-contribution = true mission-time = 10;"),
            0u)
      << err;
  // The products are 0.1 x 0.2 = 0.02 for {a, b} and 0.3 for {c}, and their sum 0.32 is the
  // rare-event approximation. The contributions are the shares 0.02 / 0.32 = 0.0625 and 0.3 / 0.32
  // = 0.9375. The rank follows the order of listing, not the probability, and the mission time
  // changes nothing because the probabilities are constants.
  EXPECT_EQ(Result(),
            "variable\ttop\nsource-handle\tZ\ntime\t10\nrare-event-approximation\t0.32\n"
            "rank\torder\tprobability\tcontribution\tminimal-cutsets\n"
            "1\t2\t0.02\t0.0625\ta\tb\n2\t1\t0.3\t0.9375\tc\n");
  // The option takes true or false; the number 1 is refused and not read as true.
  EXPECT_EQ(Run("print minimal-cutsets top print-minimal-cutset-rank = 1;"), 1u);
  EXPECT_NE(err.find("code: 11302"), std::string::npos) << err;
}

TEST_F(VORTPrintCommand, BDDListingAfterAMeasureAndWithMarksCleared) {
  VORTBDDManager* m = Indexes();
  VORTBDDNode* va = m->MakeVariable(1);
  VORTBDDNode* vc = m->MakeVariable(3);
  VORTBDDNode* f = m->Or(va, vc);
  // The operands can be released once the disjunction exists, since f holds what it needs of them.
  // f itself is not released here: it is passed to the handle.
  VORTBDDManager::Release(va);
  VORTBDDManager::Release(vc);
  top->NewBDDHandle("B", new VORTBDDHandle(m, f));
  // The handle listing measures the diagram first, which leaves its marks set.
  EXPECT_EQ(Run("print handles;"), 0u) << err;
  EXPECT_EQ(Result(), "handle\nvariable\ttop\nname\tB\ntype\tBDD\nsize\t4\n");
  EXPECT_EQ(Run("print BDD top;"), 0u) << err;
  // Node numbers depend on where the package placed the nodes, so they are asked for and not
  // written as constants. In a row the variable and its index, as in a@1, come first, then the
  // then branch and the else branch.
  const std::string fn = std::to_string(m->GetNodeNumber(f));
  const std::string cn = std::to_string(m->GetNodeNumber(f->GetElse()));
  EXPECT_EQ(Result(), fn + "\ta@1\t1\t" + cn + "\n" + cn + "\tc@3\t1\t0\n");
  // The marks must be back at 0 after the listing, or a later walk could take these nodes for
  // visited.
  EXPECT_EQ(f->GetMark(), 0);
  EXPECT_EQ(f->GetElse()->GetMark(), 0);
}

namespace {

// The descriptor that the directory iterator itself opens is counted too. It is there on each
// call, so the difference between two counts is right although a single count is not.
int CountOpenFiles() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++n;
  }
  return n;
}

// The folder's modification time, set back to 0 before a run: a run that made (and removed) a
// file in it shows another time afterwards, whatever the clock's resolution.
void ClearModificationTime(const std::filesystem::path& folder) {
  // The first element is the access time and the second the modification time.
  const struct timespec zero[2] = {{0, 0}, {0, 0}};
  utimensat(AT_FDCWD, folder.c_str(), zero, 0);
}

bool WasModified(const std::filesystem::path& folder) {
  struct stat status;
  // Comparing the seconds with 0 is enough because the time was set to exactly 0 before. A failing
  // stat counts as not modified.
  return stat(folder.c_str(), &status) == 0 && status.st_mtim.tv_sec != 0;
}

// A directory is read in no particular order, so the names pass through a set to be sorted. Each
// name is followed by a blank, the last one too, which the expected text has to include.
std::string Entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  std::string text;
  for (const std::string& name : names) text += name + " ";
  return text;
}

}  // namespace

// Memory runs out at each allocation of the command in turn, also while the result file is
// open: every run ends with 1, leaves no file open, and leaves the earlier result whole with no
// temporary file beside it.
TEST(VORTPrint, ResultFileClosedWhenMemoryRunsOutWhileWriting) {
  ScratchFolder folder;
  folder.Write("s.vs", "print BDD-statistics;");
  // Measures how many allocations a whole run makes. The countdown starts at a budget too large to
  // be used up, and what is gone from it is the number: with 999400 left, 600 were made. It has to
  // be read before the call with 0, which ends the counting.
  auto allocations = [](const char* path) {
    const long budget = 1000000;
    testing::internal::CaptureStdout();
    QUILMemoryManager::FailAllocationAfter(budget);
    VORTEntry::EvalScript(path);
    const long used = budget - QUILMemoryManager::GetFailingAllocationCountdown();
    QUILMemoryManager::FailAllocationAfter(0);
    testing::internal::GetCapturedStdout();
    return used;
  };
  // The command's own allocations are the last ones of a run (taking the interpreter apart
  // allocates nothing): the last few are enough.
  const long end = allocations("s.vs");
  const long start = end - 12;
  // The measuring run above wrote a result of its own, so the marker must be put in place after
  // it.
  folder.Write("results.txt", "earlier\n");
  int failures = 0;
  bool opened = false;
  // The limit moves up by one allocation per turn, so the failure comes one step later each time.
  // With 600 allocations measured, n would go from 588 to 601, and the loop leaves at the first
  // run that completes.
  for (long n = start; n <= end + 1; ++n) {
    const int files = CountOpenFiles();
    ClearModificationTime(folder.GetPath());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The limit is armed right before the run and lifted right after it, so the test's own work is
    // not hit by it.
    QUILMemoryManager::FailAllocationAfter(n);
    const int result = VORTEntry::EvalScript("s.vs");
    QUILMemoryManager::FailAllocationAfter(0);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(CountOpenFiles(), files) << n;
    if (err.find("VORT ran out of memory\n") == std::string::npos) {
      EXPECT_EQ(result, 0) << err;
      EXPECT_NE(Read(folder, "results.txt"), "earlier\n");
      break;
    }
    EXPECT_EQ(result, 1);
    ++failures;
    EXPECT_EQ(Read(folder, "results.txt"), "earlier\n") << n;
    EXPECT_EQ(Entries(folder.GetPath()), "results.txt s.vs ") << n;
    // Made and removed again: the temporary file of the result was open when memory ran out.
    opened = opened || WasModified(folder.GetPath());
  }
  // These two keep the loop from passing without having tested anything: at least one run must
  // have failed, and at least one failure must have come after the temporary file was made.
  EXPECT_GT(failures, 0);
  EXPECT_TRUE(opened);
}

TEST_F(VORTPrintCommand, BDDStatisticsCountPagesEntriesAndChains) {
  VORTBDDManager* m = Indexes();
  VORTBDDNode* va = m->MakeVariable(1);
  VORTBDDNode* vc = m->MakeVariable(3);
  const long long buckets = m->GetEntryTable()->GetEntry(1)->GetHashTable()->GetCurrentSize();
  ASSERT_EQ(Run("print BDD-statistics;"), 0u) << err;
  const std::string text = Result();
  // A page counts with its full 32768 nodes, though only two are in use, which gives 8 + 32 + 32 x
  // 32768 = 1048616 bytes. Entries 1 and 3 hold one node each and entry 2 none, so the minimum is
  // 0 and the mean 2 / 3.
  const std::string lines[] = {
      "Number of pages in unique table\t1\n",
      "Number of nodes in unique table\t32768\n",
      "Size of the unique table (in bytes)\t" + std::to_string(8 + 32 + 32LL * 32768) + "\n",
      "Number of active entries in entry table\t3\n",
      "Size of the entry table (in bytes)\t" + std::to_string(16 + 3 * (120 + 8 * buckets)) + "\n",
      "Minimum number of nodes in hashtables\t0\nMaximum number of nodes in hashtables\t1\n"
      "Mean number of nodes in hashtables\t0.666667\n",
      "Maximum size of collision chain in hashtables\t1\n",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    EXPECT_NE(text.find(line), std::string::npos) << text;
  }
  // No handle holds these two nodes, so the test releases them itself, after the statistics have
  // been printed.
  VORTBDDManager::Release(va);
  VORTBDDManager::Release(vc);
}

TEST(VORTPrint, SettingsWrittenBackAsSetLines) {
  ScratchFolder folder;
  RunResult run = EvalText(folder, "mode == append;\nprint randomizer-seed;\nprint option verbose;\n"
                                   "print walk-statistics;\n");
  EXPECT_EQ(run.err, "");
  const std::string text = Read(folder, "results.txt");
  EXPECT_EQ(text.rfind("set randomizer-seed 0;\nset option verbose false;\nModel\ntop-event\t?\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("\nRunning Times\nseconds\t0.0\n"), std::string::npos) << text;
  run = EvalText(folder, "print randomizer-seed 7;");
  EXPECT_EQ(run.err, "ERROR code: 11202\nWrong number of arguments: 1 expected, 2 given.\n---\n\n");
}
