// Tests of the result printers: equation systems in every form with their module sections,
// diagram listings, cutset rows of ZBDDs and BDTs, index lines, handles, modules and model
// statistics.
#include "vort/model/VORTModelPrinter.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/assessment/VORTModuleRecord.h"
#include "vort/assessment/VORTSystem.h"
#include "vort/assessment/VORTSystemEquation.h"
#include "vort/assessment/VORTSystemVariable.h"
#include "vort/assessment/VORTWalkObserver.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTInterpreter.h"

namespace {

using Literals = std::initializer_list<std::pair<int, int>>;

// Defines variable `defined` by equation j: k of the (variable, sign) literals.
void Define(VORTSystem& s, int j, int defined, int k, Literals literals) {
  VORTSystemEquation* e = s.GetEquation(j);
  // The array is sized before the loop writes to it by position. The second number of each pair is
  // the sign: 1 keeps the variable, 0 negates it, so {3, 0} comes out as "-b" in the first test.
  e->ResizeLiterals(static_cast<int>(literals.size()));
  int l = 0;
  for (const auto& literal : literals) {
    e->GetLiterals()[l].variable = s.GetVariable(literal.first);
    e->GetLiterals()[l].sign = static_cast<unsigned char>(literal.second);
    ++l;
  }
  e->SetThreshold(k);
  e->SetDefinedVariable(s.GetVariable(defined));
  // The link is set in both directions, from the equation to the variable it defines and from that
  // variable back to its equation. Setting only one would leave the system half connected.
  s.GetVariable(defined)->SetEquation(e);
}

// The position in the list is the variable's index, the same index that Define takes in its
// literals. The list must not be longer than the system's number of variables.
void Name(VORTSystem& s, std::initializer_list<const char*> names) {
  int i = 0;
  for (const char* n : names) s.GetVariable(i++)->SetName(n);
}

// Each test builds its model, diagrams or systems with the helpers, prints through Capture and
// compares bytes. The model and both managers belong to the fixture, so a test stores a manager in
// bdd or bdt and leaves its deletion to TearDown.
class VORTModelPrinterResults : public ::testing::Test {
protected:
  void SetUp() override {
    // Taken before the first allocation, so that the interpreter, the model and all that a test
    // adds to them are part of the comparison in TearDown.
    balance = QUILMemoryManager::GetAllocationBalance();
    interpreter = new VORTInterpreter();
    printer = interpreter->GetModelPrinter();
    model = new VORTModel(true);
  }
  void TearDown() override {
    // The model goes first, while the managers behind any diagram handles on its variables still
    // exist. The interpreter goes last because the printer was obtained from it. A test without
    // diagrams leaves bdd and bdt null, and deleting null does nothing.
    delete model;
    delete bdd;
    delete bdt;
    delete interpreter;
    // Every test is thereby also a leak check: a document, handle, system or record that is not
    // given back shows up here, even when the printed text was right.
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }

  // Runs the writer on a stream over a temporary file and returns the bytes written. The stream is
  // flushed and deleted before the file is read back; the FILE itself outlives the stream and is
  // closed here.
  template <class Write> static std::string Capture(Write write) {
    FILE* file = std::tmpfile();
    QUILFileStream* stream = new QUILFileStream(false, file);
    write(stream);
    stream->Flush();
    delete stream;
    std::rewind(file);
    std::string text;
    // An int rather than a char, so that EOF stays distinct from a byte of value 255.
    int c;
    while ((c = std::fgetc(file)) != EOF) text += static_cast<char>(c);
    std::fclose(file);
    return text;
  }

  VORTVariable* Event(const char* name) {
    return model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name, true));
  }
  VORTVariable* Gate(const char* name, VORTGate* formula) {
    VORTVariable* g = model->NewVariable(VORT_GATE, new VORTPath(name, true));
    g->SetDefinition(formula);
    return g;
  }
  // Children are added in list order, and an empty list leaves the operator without children,
  // which the test of the empty product uses.
  VORTGate* Op(VORTGate* op, std::initializer_list<VORTVariable*> children) {
    for (VORTVariable* v : children) op->AddChild(VORTGate::NewReference(model, v));
    return op;
  }
  VORTGate* And(std::initializer_list<VORTVariable*> c) { return Op(VORTGate::NewAnd(model), c); }
  VORTGate* Or(std::initializer_list<VORTVariable*> c) { return Op(VORTGate::NewOr(model, nullptr), c); }
  // Hangs a module record with hand-chosen numbers on the variable, so the tests need no module
  // detection to run first. The attribute is given the record's delete function along with the
  // pointer, so the caller keeps no ownership.
  static void Record(VORTVariable* v, int first, int exit, int last, int minimum, int maximum) {
    VORTModuleRecord* r = new VORTModuleRecord();
    r->first = first;
    r->exit = exit;
    r->last = last;
    r->minimum = minimum;
    r->maximum = maximum;
    v->GetAttributes()->SetAttribute("__MODULE_RECORD__", r, VORTModuleRecord::Delete);
  }
  // A system handle of that name on the variable, owning the system.
  static VORTHandle* SystemHandle(VORTVariable* v, const char* name, VORTSystem* system) {
    VORTHandle* h = new VORTHandle(VORTHandle::SYSTEM, v, name);
    h->SetDiagram(system);
    v->GetHandles()->InsertItem(h);
    return h;
  }
  // A BDD manager whose indexes 1 to n stand for the variables.
  void Entries(std::initializer_list<std::pair<VORTVariable*, double>> variables) {
    // Call this at most once per test: it overwrites bdd, and an earlier manager would be lost.
    // Position k in the list becomes index k, counted from 1, which is the index to pass to
    // MakeVariable and MakeZNode.
    bdd = new VORTBDDManager();
    int i = 1;
    for (const auto& v : variables) {
      VORTBDDEntry* entry = bdd->GetEntryTable()->GetEntry(i++);
      entry->SetVariable(v.first);
      entry->SetProbability(v.second);
    }
  }

  long balance = 0;
  VORTInterpreter* interpreter = nullptr;
  VORTModelPrinter* printer = nullptr;
  VORTModel* model = nullptr;
  VORTBDDManager* bdd = nullptr;
  VORTBDTManager* bdt = nullptr;
};

}  // namespace

// g1 = @(2, [a, -b]), g2 = @(1, [g1, c]).
TEST_F(VORTModelPrinterResults, SystemOfTwoEquationsInEveryForm) {
  VORTSystem s(5, 2);
  Name(s, {"g1", "g2", "a", "b", "c"});
  Define(s, 0, 0, 2, {{2, 1}, {3, 0}});
  Define(s, 1, 1, 1, {{0, 1}, {4, 1}});
  // Occurrences are collected from the equations, so this must follow both calls of Define. The
  // "occurrences" case depends on it: b is listed as used once, negated, in g1.
  s.BuildOccurrences();
  // Only a gets a presence, which is why the "values" case expects 1 for a and 0 for b and c.
  s.GetVariable(2)->SetPresence(1);
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  // The texts are captured while the array is being initialised, all from the same system, so no
  // printer may change what a later one reads. In the TSV rows the name is followed by the
  // threshold, the number of literals and the literals: "g2 1 2 g1 c" is 1 out of 2.
  const Case cases[] = {
      {"tansel", Capture([&](QUILFileStream* o) { printer->PrintSystemAsTansel(&s, o); }),
       "g1 := @(2, [a, -b]);\ng2 := @(1, [g1, c]);\n"},
      {"tsv", Capture([&](QUILFileStream* o) { printer->PrintSystemAsTSV(&s, o); }),
       "system\tg2\ngates\t2\nbasic-events\t3\nmodules\t0\ng1\t2\t2\ta\t-b\ng2\t1\t2\tg1\tc\n"},
      {"native", Capture([&](QUILFileStream* o) { printer->PrintSystem(&s, o); }),
       "flow g1 = atleast 2 (a, not b);\nflow g2 = atleast 1 (g1, c);\n"},
      {"statistics", Capture([&](QUILFileStream* o) { printer->PrintSystemStatistics(&s, o); }),
       "#gates\t2\n#basic-events\t3\n"},
      {"occurrences", Capture([&](QUILFileStream* o) {
         for (int i = 0; i < 5; ++i) printer->PrintOccurrences(s.GetVariable(i), o);
       }),
       "g1\t1\tg2\ng2\t0\na\t1\tg1\nb\t1\t-g1\nc\t1\tg2\n"},
      {"values", Capture([&](QUILFileStream* o) {
         for (int i = 2; i < 5; ++i) printer->PrintValue(s.GetVariable(i), o);
       }),
       "a\t1\nb\t0\nc\t0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text, c.expected);
  }
}

// g1 = @(2, [a, -b, c]), g2 = @(1, [-g1, c]), g3 = @(2, [g2, a]): the thresholds become
// atleast, or and and; leaves are declared once each; scram (when installed) reads the document.
TEST_F(VORTModelPrinterResults, SystemAsOpenPSAInTheStandardVocabulary) {
  VORTSystem s(6, 3);
  Name(s, {"g1", "g2", "g3", "a", "b", "c"});
  // The three equations cover the three cases of the threshold k over n literals: 2 of 3 is a true
  // atleast, 1 of 2 is an or, and 2 of 2 is an and. The negated literals, b in g1 and g1 in g2,
  // check that "not" wraps events and gates alike.
  Define(s, 0, 0, 2, {{3, 1}, {4, 0}, {5, 1}});
  Define(s, 1, 1, 1, {{0, 0}, {5, 1}});
  Define(s, 2, 2, 2, {{1, 1}, {3, 1}});
  unsigned errors = 0;
  QUILXMLDocument* document = nullptr;
  // The document comes back through the last argument and is then the caller's to delete, which
  // happens once its text has been captured.
  printer->BuildOpenPSADocument(&errors, &s, &document);
  ASSERT_NE(document, nullptr);
  std::string text = Capture([&](QUILFileStream* o) {
    printer->SetDepth(0);
    printer->PrintDocument(document, o);
  });
  delete document;
  EXPECT_EQ(errors, 0u);
  // Tabs and line ends are dropped so that the comparison does not depend on the indentation.
  // Spaces stay, so the expected parts must keep them as printed, as in "<not >".
  std::string compact;
  for (char c : text)
    if (c != '\t' && c != '\n') compact += c;
  // Each part is searched for separately. Text in front of the root element is therefore not
  // compared, and neither is the order of the parts among themselves.
  for (const char* part :
       {"<opsa-mef ><attributes ><attribute name=\"gates\" value=\"3\" />"
        "<attribute name=\"basic-events\" value=\"3\" /><attribute name=\"modules\" value=\"0\" />"
        "</attributes><define-fault-tree name=\"model\" >",
        "<define-gate name=\"g1\" ><atleast min=\"2\" ><basic-event name=\"a\" /><not >"
        "<basic-event name=\"b\" /></not><basic-event name=\"c\" /></atleast></define-gate>",
        "<define-gate name=\"g2\" ><or ><not ><gate name=\"g1\" /></not><basic-event name=\"c\" />"
        "</or></define-gate>",
        "<define-gate name=\"g3\" ><and ><gate name=\"g2\" /><basic-event name=\"a\" /></and>"
        "</define-gate><define-basic-event name=\"a\" /><define-basic-event name=\"b\" />"
        "<define-basic-event name=\"c\" /></define-fault-tree></opsa-mef>"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(compact.find(part), std::string::npos) << text;
  }
  // The shell returns a non-zero status when the command is not found. The skip comes after the
  // checks of the text, so those count on every machine.
  if (std::system("command -v scram > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "scram is not installed: the system document is not checked against it";
  std::string path = (std::filesystem::temp_directory_path() / "vort-system-XXXXXX").string();
  // mkstemp replaces the X characters in place, so it needs a writable buffer, and path holds the
  // real file name only after this call.
  const int descriptor = mkstemp(&path[0]);
  ASSERT_GE(descriptor, 0);
  FILE* file = fdopen(descriptor, "w");
  std::fputs(text.c_str(), file);
  // Closing flushes the text and also closes the descriptor from mkstemp. It must happen before
  // scram opens the file by name.
  std::fclose(file);
  const int status = std::system(("scram --validate " + path + " > /dev/null 2>&1").c_str());
  // The file is removed before the status is checked, so a failed validation leaves nothing
  // behind; the text is shown in the failure message instead.
  std::remove(path.c_str());
  EXPECT_EQ(status, 0) << text;
}

TEST_F(VORTModelPrinterResults, ModuleSectionsFollowInNameOrderAndNest) {
  // top = @(1, [m2, m1]); m1 and m2 are module gates with systems named "sys"; m1's system has a
  // module leaf m3 of its own; m2's handle has another name and prints nothing.
  VORTVariable* x = Event("x");
  VORTVariable* m3 = Gate("m3", And({x}));
  VORTVariable* m1 = Gate("m1", Or({m3}));
  VORTVariable* m2 = Gate("m2", Or({x}));
  // With minimum 2 and maximum 4 inside the span from 1 to 5, all three gates count as modules.
  // What tells m2 apart below is only the name of its handle.
  for (VORTVariable* m : {m1, m2, m3}) Record(m, 1, 5, 1, 2, 4);
  VORTSystem* s3 = new VORTSystem(2, 1);
  s3->SetName("sys");
  Name(*s3, {"m3", "x"});
  Define(*s3, 0, 0, 1, {{1, 1}});
  SystemHandle(m3, "sys", s3);
  VORTSystem* s1 = new VORTSystem(2, 1);
  s1->SetName("sys");
  Name(*s1, {"m1", "m3"});
  Define(*s1, 0, 0, 1, {{1, 1}});
  // This ties the system's variable to the model's gate. The printer needs it to get from the
  // literal m3 to the handles of m3, since the name alone is just text.
  s1->GetVariable(1)->SetVariable(m3);
  SystemHandle(m1, "sys", s1);
  VORTSystem* s2 = new VORTSystem(2, 1);
  Name(*s2, {"m2", "x"});
  Define(*s2, 0, 0, 1, {{1, 1}});
  SystemHandle(m2, "other", s2);
  // This system lives on the stack and belongs to no handle, unlike s1, s2 and s3, which go with
  // the handles of their gates. It bears the name "sys" that the handles of m1 and m3 also have.
  VORTSystem top(3, 1);
  top.SetName("sys");
  Name(top, {"top", "m2", "m1"});
  Define(top, 0, 0, 1, {{1, 1}, {2, 1}});
  top.GetVariable(1)->SetVariable(m2);
  top.GetVariable(2)->SetVariable(m1);
  // The system's own equation comes first without a heading. The section of m3 follows that of m1,
  // whose equation uses it, although top never mentions m3.
  EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintSystemAsTansel(&top, o); }),
            "top := @(1, [m2, m1]);\n/* Module m1 */\nm1 := @(1, [m3]);\n/* Module m3 */\n"
            "m3 := @(1, [x]);\n");
  EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintSystem(&top, o); }),
            "flow top = atleast 1 (m2, m1);\n/* Module m1 */\nflow m1 = atleast 1 (m3);\n"
            "/* Module m3 */\nflow m3 = atleast 1 (x);\n");
}

TEST_F(VORTModelPrinterResults, BDDListingWritesEachNodeOnceInPreOrder) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* c = Event("c");
  Entries({{a, 0}, {b, 0}, {c, 0}});
  // Pages of two nodes: the listing numbers run on over several pages.
  bdd->SetPageSize(2);
  // (a and c) or (b and c): the node of c hangs below a and below b.
  VORTBDDNode* va = bdd->MakeVariable(1);
  VORTBDDNode* vb = bdd->MakeVariable(2);
  VORTBDDNode* vc = bdd->MakeVariable(3);
  VORTBDDNode* ac = bdd->And(va, vc);
  VORTBDDNode* bc = bdd->And(vb, vc);
  VORTBDDNode* f = bdd->Or(ac, bc);
  // Node numbers depend on where the manager places the nodes, so the expected text asks for them
  // instead of fixing them.
  auto number = [this](VORTBDDNode* n) { return std::to_string(bdd->GetNodeNumber(n)); };
  VORTBDDNode* bNode = f->GetElse();
  // A row holds the node's number, variable@index, then-child and else-child, with 1 and 0 for the
  // terminals. If a is true, f reduces to c, so the then-child is the node of c; if a is false, b
  // decides. The node of c is reached twice but has one row, after a and before b.
  std::string expected = number(f) + "\ta@1\t" + number(vc) + "\t" + number(bNode) + "\n" +
                         number(vc) + "\tc@3\t1\t0\n" + number(bNode) + "\tb@2\t" + number(vc) +
                         "\t0\n";
  EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintBDD(bdd, f, o); }), expected);
  // The marks stay set after the listing. That is how a shared node is written once, and also why
  // the second call below prints nothing.
  EXPECT_EQ(f->GetMark(), 1);
  // Marked nodes and terminals write nothing.
  EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintBDD(bdd, f, o); }), "");
  EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintBDD(bdd, bdd->GetOne(), o); }), "");
  // Each result of MakeVariable, And and Or is released once. The b node came from GetElse and was
  // only borrowed, so it is not in the list.
  for (VORTBDDNode* n : {va, vb, vc, ac, bc, f}) VORTBDDManager::Release(n);
}

TEST_F(VORTModelPrinterResults, ZBDDRowsFollowTheSelectedColumns) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* c = Event("c");
  Entries({{a, 0.1}, {b, 0.2}, {c, 0.5}});
  // Products {a} and {b, c}.
  VORTBDDNode* zbc = bdd->MakeZNode(2, bdd->MakeZNode(3, bdd->GetOne(), bdd->GetZero()), bdd->GetZero());
  // The then-branch holds the products with a, here just {a}, and the else-branch those without
  // it, here {b, c}.
  VORTBDDNode* z = bdd->MakeZNode(1, bdd->GetOne(), zbc);
  struct Case {
    const char* name;
    bool columns[5];
    double total;
    const char* expected;
  };
  // Both products have probability 0.1, as 0.2 * 0.5 = 0.1 for {b, c}, and over a total of 0.2
  // each contributes 0.5. With a total of zero the contribution is written as 0 instead of being
  // divided.
  const Case cases[] = {
      {"no column", {false, false, false, false, false}, 0.2, "a\nb\tc\n"},
      {"rank and order", {true, true, false, false, false}, 0.2, "1\t1\ta\n2\t2\tb\tc\n"},
      {"probability and contribution", {false, false, true, true, false}, 0.2,
       "0.1\t0.5\ta\n0.1\t0.5\tb\tc\n"},
      {"contribution over a zero total", {false, false, false, true, false}, 0.0, "0\ta\n0\tb\tc\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printer->SetMinimalCutsetColumns(c.columns[0], c.columns[1], c.columns[2], c.columns[3], c.columns[4]);
    printer->SetTotalProbability(c.total);
    printer->SetBDDManager(bdd);
    // Ranks continue from this counter, so it is reset for each case to make the first row rank 1
    // again.
    printer->SetRowCounter(0);
    VORTMinimalCutset cutset(1);
    EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintProducts(z, &cutset, o); }), c.expected);
    // The printer uses the cutset as its working stack along the current path and must hand it
    // back as it was, here empty.
    EXPECT_EQ(cutset.GetCount(), 0);
  }
  VORTBDDManager::Release(z);
}

// A plain file stream takes the rows in chunks; a stream that echoes takes them cell by cell.
// Both must write the same bytes, whatever the columns, the digits and the working cutset's
// starting items (kept in front of every row and restored after).
TEST_F(VORTModelPrinterResults, ZBDDRowsAreTheSameThroughAnEchoingStream) {
  VORTVariable* a = Event("a");
  // The name holds a backslash and the letter n, not a line end. It must be printed unchanged, and
  // the count of line ends further down relies on that.
  VORTVariable* b = Event("b\\n");
  VORTVariable* c = Event("c");
  VORTVariable* d = Event("d");
  Entries({{a, 0.1}, {b, 1.0 / 3.0}, {c, 0.7}, {d, 2e-7}});
  for (int i = 1; i <= 4; ++i) bdd->GetEntryTable()->GetEntry(i)->SetFailureIntensity(0.01 * i);
  // Products {b, c}, {b, d}, {c, d}, {d}: the node on d is shared.
  VORTBDDNode* zd = bdd->MakeZNode(4, bdd->GetOne(), bdd->GetZero());
  VORTBDDNode* zc = bdd->MakeZNode(3, zd, zd);
  // Below b the products go on with c or with d; without b, the node zc gives {c, d} and {d}. The
  // node zd is thus reached along three paths and has to be written on each of them, unlike in a
  // BDD listing.
  VORTBDDNode* zcd = bdd->MakeZNode(3, bdd->GetOne(), zd);
  VORTBDDNode* z = bdd->MakeZNode(2, zcd, zc);
  // Prints the same products with the given settings and returns the text of the main stream. What
  // reaches the echo stream is thrown away; it is there only to force the cell by cell route.
  auto rows = [&](bool echo, int digits, const bool* columns, int start) {
    printer->SetMinimalCutsetColumns(columns[0], columns[1], columns[2], columns[3], columns[4]);
    printer->SetTotalProbability(0.3);
    printer->SetBDDManager(bdd);
    printer->SetRowCounter(start);
    VORTMinimalCutset cutset(1);
    // Index 1 is a, so every row starts with a, and a also counts in the order and the
    // probability.
    cutset.Append(1);
    FILE* echoFile = std::tmpfile();
    QUILFileStream echoStream(false, echoFile);
    std::string text = Capture([&](QUILFileStream* o) {
      o->SetSignificantDigitNumber(digits);
      if (echo) o->SetTraceStream(&echoStream);
      printer->PrintProducts(z, &cutset, o);
      // Detached while both streams still exist, before Capture flushes and deletes the main one.
      o->ResetTraceStream();
    });
    std::fclose(echoFile);
    EXPECT_EQ(cutset.GetCount(), 1);
    EXPECT_EQ(cutset.GetItem(0), 1);
    return text;
  };
  const bool columnSets[][5] = {{false, false, false, false, false},
                                {true, true, true, true, true},
                                {false, false, true, false, true},
                                {false, true, false, true, false}};
  // The digit settings run from -1 to 60, well past the 17 significant digits that are enough to
  // tell two doubles apart, so long cells are compared as well.
  for (int digits : {-1, 3, 6, 17, 60}) {
    for (const bool* columns : columnSets) {
      SCOPED_TRACE("digits " + std::to_string(digits) + " columns " + std::to_string(columns[0]) +
                   std::to_string(columns[1]) + std::to_string(columns[2]) + std::to_string(columns[3]) +
                   std::to_string(columns[4]));
      const std::string fast = rows(false, digits, columns, 41);
      EXPECT_EQ(fast, rows(true, digits, columns, 41));
      // Equal texts could both be empty, so the number of rows, one for each of the four products,
      // and one known row are checked too.
      EXPECT_EQ(std::count(fast.begin(), fast.end(), '\n'), 4);
      EXPECT_NE(fast.find("a\tb\\n\tc\n"), std::string::npos) << fast;
    }
  }
  // For the first row, 0.1 * 1/3 * 0.7 = 0.0233333, and divided by the total of 0.3 it gives
  // 0.0777778. The order 3 includes the starting item a.
  const bool all[5] = {true, true, true, true, false};
  EXPECT_EQ(rows(false, 6, all, 0),
            "1\t3\t0.0233333\t0.0777778\ta\tb\\n\tc\n"
            "2\t3\t6.66667e-09\t2.22222e-08\ta\tb\\n\td\n"
            "3\t3\t1.4e-08\t4.66667e-08\ta\tc\td\n"
            "4\t2\t2e-08\t6.66667e-08\ta\td\n");
  VORTBDDManager::Release(z);
  VORTBDDManager::Release(zcd);
  VORTBDDManager::Release(zc);
  VORTBDDManager::Release(zd);
}

TEST_F(VORTModelPrinterResults, MinimalCutsetsOfAZBDDHandleWithHeaderLines) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* top = Gate("top", Or({a, b}));
  Entries({{a, 0.1}, {b, 0.3}});
  VORTBDDNode* z = bdd->MakeZNode(1, bdd->GetOne(), bdd->MakeZNode(2, bdd->GetOne(), bdd->GetZero()));
  VORTHandle* h = top->NewZBDDHandle("Z", new VORTBDDHandle(bdd, z));
  top->SetProbability(0.4);
  printer->SetMinimalCutsetColumns(false, false, false, false, false);
  EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintMinimalCutsets(top, h, 10.0, o); }),
            "variable\ttop\nsource-handle\tZ\nminimal-cutsets\na\nb\n");
  // Contributions are taken over the total of 0.4: 0.1 / 0.4 = 0.25 for a and 0.3 / 0.4 = 0.75 for
  // b. With these columns chosen, the lines for time and rare-event approximation appear, which
  // the call without columns left out.
  printer->SetMinimalCutsetColumns(true, false, false, true, false);
  printer->SetTotalProbability(0.4);
  EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintMinimalCutsets(top, h, 10.0, o); }),
            "variable\ttop\nsource-handle\tZ\ntime\t10\nrare-event-approximation\t0.4\n"
            "rank\tcontribution\tminimal-cutsets\n1\t0.25\ta\n2\t0.75\tb\n");
  top->DeleteHandles();
}

TEST_F(VORTModelPrinterResults, BDTRowsComeByDecreasingProbabilityAfterAnUpdate) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* c = Event("c");
  VORTVariable* top = Gate("top", Or({a, b, c}));
  bdt = new VORTBDTManager();
  VORTBDTHandle* h = new VORTBDTHandle(bdt);
  // By these stored probabilities {c} would come first. The entries filled in afterwards reverse
  // that, so the expected order holds only if printing recomputes the products from the entries.
  const std::pair<std::vector<int>, double> products[] = {{{3}, 0.5}, {{1, 2}, 0.01}};
  for (const auto& product : products) {
    VORTMinimalCutset cutset(4);
    for (int i : product.first) cutset.Append(i);
    cutset.SetProbability(product.second);
    h->InsertProduct(&cutset, nullptr);
  }
  int i = 1;
  // New probabilities turn the order round: {a, b} 0.72, {c} 0.1.
  for (const auto& v : {std::make_pair(a, 0.9), std::make_pair(b, 0.8), std::make_pair(c, 0.1)}) {
    VORTBDTEntry* entry = bdt->GetEntryTable()->GetEntry(i++);
    entry->SetVariable(v.first);
    entry->SetProbability(v.second);
    entry->SetFailureIntensity(1.0);
  }
  VORTHandle* handle = top->NewBDTHandle("T", h);
  printer->SetMinimalCutsetColumns(true, true, true, false, true);
  // For {a, b} the probability is 0.9 * 0.8 = 0.72 and the failure intensity is 1.0 * 0.8 + 1.0 *
  // 0.9 = 1.7, each event's intensity times the probability of the other.
  EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintMinimalCutsets(top, handle, 1.0, o); }),
            "variable\ttop\nsource-handle\tT\ntime\t1\n"
            "rank\torder\tprobability\tfailure-intensity\tminimal-cutsets\n"
            "1\t2\t0.72\t1.7\ta\tb\n2\t1\t0.1\t1\tc\n");
  // A stream that echoes takes the rows cell by cell: the same bytes, with every column.
  printer->SetMinimalCutsetColumns(true, true, true, true, true);
  // The total is deliberately unrelated to the products: 0.72 / 0.3 = 2.4 shows that a
  // contribution is not capped at 1.
  printer->SetTotalProbability(0.3);
  const std::string fast =
      Capture([&](QUILFileStream* o) { printer->PrintMinimalCutsets(top, handle, 1.0, o); });
  FILE* echoFile = std::tmpfile();
  QUILFileStream echo(false, echoFile);
  EXPECT_EQ(Capture([&](QUILFileStream* o) {
              o->SetTraceStream(&echo);
              printer->PrintMinimalCutsets(top, handle, 1.0, o);
              o->ResetTraceStream();
            }),
            fast);
  std::fclose(echoFile);
  EXPECT_NE(fast.find("\n1\t2\t0.72\t2.4\t1.7\ta\tb\n2\t1\t0.1\t0.333333\t1\tc\n"), std::string::npos) << fast;
  EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintHandle(handle, o); }),
            "handle\nvariable\ttop\nname\tT\ntype\tBDT\nsize\t3\n");
  top->DeleteHandles();
}

TEST_F(VORTModelPrinterResults, ProductLeafAtTheRootIsARowOfOrderZero) {
  VORTVariable* top = Gate("top", Or({}));
  bdt = new VORTBDTManager();
  VORTBDTHandle* h = new VORTBDTHandle(bdt);
  VORTMinimalCutset empty(1);
  // Inserting the empty product makes the whole tree a single product leaf. Its row has rank 1 and
  // order 0, with no tab after the order since no event follows.
  h->InsertProduct(&empty, nullptr);
  VORTHandle* handle = top->NewBDTHandle("T", h);
  printer->SetMinimalCutsetColumns(true, true, false, false, false);
  EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintMinimalCutsets(top, handle, 0.0, o); }),
            "variable\ttop\nsource-handle\tT\nrank\torder\tminimal-cutsets\n1\t0\n");
  // A tree without products prints its header lines and no row, which keeps "no product" distinct
  // from the empty product above.
  VORTBDTHandle* none = new VORTBDTHandle(bdt);
  VORTHandle* other = top->NewBDTHandle("U", none);
  EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintMinimalCutsets(top, other, 0.0, o); }),
            "variable\ttop\nsource-handle\tU\nrank\torder\tminimal-cutsets\n");
  top->DeleteHandles();
}

TEST_F(VORTModelPrinterResults, IndexLinesOnlyForNonZeroIndexes) {
  VORTVariable* x = Event("x");
  // A new variable has index 0 for both kinds of diagram, and 0 means that it has none, so nothing
  // is written.
  EXPECT_EQ(Capture([&](QUILFileStream* o) {
              printer->PrintBDDIndex(x, o);
              printer->PrintBDTIndex(x, o);
            }),
            "");
  x->SetBDDIndex(7);
  x->SetBDTIndex(12);
  EXPECT_EQ(Capture([&](QUILFileStream* o) {
              printer->PrintBDDIndex(x, o);
              printer->PrintBDTIndex(x, o);
            }),
            "set BDD-index x 7;\nset BDT-index x 12;\n");
}

TEST_F(VORTModelPrinterResults, HandlesOfEveryKind) {
  VORTVariable* a = Event("a");
  VORTVariable* top = Gate("top", Or({a}));
  VORTHandle* system = SystemHandle(top, "S", new VORTSystem(1, 0));
  Entries({{a, 0.1}});
  VORTHandle* diagram = top->NewBDDHandle("B", new VORTBDDHandle(bdd, bdd->MakeVariable(1)));
  // The diagram handle has a size line and the system handle does not.
  EXPECT_EQ(Capture([&](QUILFileStream* o) {
              printer->PrintHandle(system, o);
              printer->PrintHandle(diagram, o);
            }),
            "handle\nvariable\ttop\nname\tS\ntype\tsystem\n"
            "handle\nvariable\ttop\nname\tB\ntype\tBDD\nsize\t3\n");
  top->DeleteHandles();
}

TEST_F(VORTModelPrinterResults, ModuleAndParentLinesWithTotals) {
  // top = or(P, x); P = or(M1, M2, x) is no module; M1 and M2 are modules within P's window.
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* c = Event("c");
  VORTVariable* d = Event("d");
  VORTVariable* x = Event("x");
  VORTVariable* m1 = Gate("M1", And({a, b}));
  VORTVariable* m2 = Gate("M2", And({c, d}));
  VORTVariable* p = Gate("P", Or({m1, m2, x}));
  VORTVariable* top = Gate("top", Or({p, x}));
  // P has minimum 1, before its own first number 2, because x is also used outside P; that rules
  // it out as a module. M1 has 4 and 5 within 3 to 5, and M2 has 7 and 8 within 6 to 8.
  Record(p, 2, 9, 10, 1, 9);
  Record(m1, 3, 5, 3, 4, 5);
  Record(m2, 6, 8, 6, 7, 8);
  Record(top, 1, 12, 1, 2, 11);
  // After the name, a module line repeats the record: first, exit, last, minimum and maximum. The
  // record of top would pass as a module too, yet top gets no line and the total stays at 2. The
  // event x is used twice but counted once among the 5 basic events.
  EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintModules(top, o); }),
            "module\tM1\t3\t5\t3\t4\t5\t3\nmodule\tM2\t6\t8\t6\t7\t8\t3\n"
            "parent\tP\t2\t3\n--\tM1\tM2\n"
            "basic-events\t5\ngates\t4\nmodules\t2\n");
  // Unlike the BDD listing, this walk clears its marks, so another walk over the same gates can
  // start at once.
  EXPECT_EQ(p->GetMark(), 0);
  EXPECT_EQ(m1->GetMark(), 0);
}

TEST_F(VORTModelPrinterResults, ModelStatisticsOfOneGateAndOfABasicEventTop) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* c = Event("c");
  VORTVariable* g = Gate("g", And({a, b, c}));
  std::string text = Capture([&](QUILFileStream* o) { printer->PrintModelStatistics(g, o); });
  // The expected depth comes from the calculator, so the test does not fix how depth is counted.
  // The depth attribute is then removed, because the loop below wants it gone from every variable.
  const int depth = VORTCalculator::ComputeDepth(g);
  g->RemoveAttributeFromPorts("__DEPTH__");
  // The mean number of parents is 3 references over 4 variables, 0.75, as g has no parent. The
  // mean number of children is taken over gates only, 3 / 1 = 3.
  EXPECT_EQ(text, "#states\t3\n#flows\t1\n#sources\t0\nmean #parents\t0.75\nmean #children\t3\n"
                  "depth\t" + std::to_string(depth) +
                  "\n#variable-references\t3\n#constants\t0\n#and\t1\n#or\t0\n#nand\t0\n#nor\t0\n"
                  "#atleast\t0\n#atmost\t0\n#cardinality\t0\n#not\t0\n");
  for (VORTVariable* v : {a, b, c, g}) {
    EXPECT_EQ(v->GetAttributes()->GetAttribute("_PARENT"), nullptr);
    EXPECT_EQ(v->GetAttributes()->GetAttribute("_CHILDREN"), nullptr);
    EXPECT_EQ(v->GetAttributes()->GetAttribute("__DEPTH__"), nullptr);
  }
  // No gate: the mean number of children is 0, not a NaN.
  text = Capture([&](QUILFileStream* o) { printer->PrintModelStatistics(a, o); });
  EXPECT_EQ(text.substr(0, text.find("depth")),
            "#states\t1\n#flows\t0\n#sources\t0\nmean #parents\t0\nmean #children\t0\n");
}

// A product of 5,000 events and a BDD chain of as many nodes are written by loops, not deep
// recursion.
TEST_F(VORTModelPrinterResults, LongChainsKeepTheCallStackFlat) {
  const int n = 5000;
  bdd = new VORTBDDManager();
  VORTBDDNode* z = bdd->GetOne();
  VORTBDDNode* f = bdd->GetOne();
  // Built from the last index up to the first, because a node's children must exist before it and
  // have greater indexes. Each else-branch is zero, so z holds one product of all 5,000 events and
  // f is their conjunction.
  for (int i = n; i >= 1; --i) {
    z = bdd->MakeZNode(i, z, bdd->GetZero());
    f = bdd->MakeNode(i, f, bdd->GetZero());
  }
  printer->SetMinimalCutsetColumns(false, true, false, false, false);
  printer->SetBDDManager(bdd);
  VORTMinimalCutset cutset(1);
  std::string row = Capture([&](QUILFileStream* o) { printer->PrintProducts(z, &cutset, o); });
  EXPECT_EQ(row.substr(0, 5), "5000\t");
  // One tab follows the order and 4,999 separate the 5,000 names, which makes exactly n.
  EXPECT_EQ(static_cast<int>(std::count(row.begin(), row.end(), '\t')), n);
  std::string listing = Capture([&](QUILFileStream* o) { printer->PrintBDD(bdd, f, o); });
  EXPECT_EQ(static_cast<int>(std::count(listing.begin(), listing.end(), '\n')), n);
}

TEST_F(VORTModelPrinterResults, NestedModuleSystemsKeepTheCallStackFlat) {
  const int m = 200;
  std::vector<VORTSystem*> systems;
  VORTVariable* below = Event("x");
  for (int i = 0; i < m; ++i) {
    std::string name = "m" + std::to_string(i);
    VORTVariable* g = Gate(name.c_str(), Or({below}));
    Record(g, 1, 5, 1, 2, 4);
    VORTSystem* s = new VORTSystem(2, 1);
    s->SetName("sys");
    s->GetVariable(0)->SetName(name.c_str());
    s->GetVariable(1)->SetName(below->GetName());
    // For i = 0 this is the event x, which has no handle, so the nesting ends there. In later
    // rounds it is the previous gate, whose handle leads to the next section.
    s->GetVariable(1)->SetVariable(below);
    Define(*s, 0, 0, 1, {{1, 1}});
    SystemHandle(g, "sys", s);
    systems.push_back(s);
    below = g;
  }
  std::string text = Capture([&](QUILFileStream* o) { printer->PrintSystemAsTansel(systems.back(), o); });
  // The outermost system prints its equation without a heading, and each of the other 199 prints a
  // heading and an equation: 1 + 2 * 199 = 399.
  EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), 2 * m - 1);
  EXPECT_NE(text.find("/* Module m0 */\nm0 := @(1, [x]);\n"), std::string::npos);
}

TEST_F(VORTModelPrinterResults, WalkStatisticsWithDefaultsAndAssignments) {
  VORTWalkObserver observer;
  VORTSystem s(2, 1);
  Name(s, {"g", "a"});
  Define(s, 0, 0, 1, {{1, 1}});
  s.BuildOccurrences();
  s.GetVariable(1)->SetBound(0.5);
  s.GetVariable(1)->SetGreatestProductProbability(0.25);
  s.GetVariable(1)->SetActivity(3);
  observer.SetSystem(&s);
  observer.SetMaximumOrder(4);
  observer.SetMinimumProbability(1e-9);
  observer.CountMinimalCutset();
  // The row of g shows the defaults of a variable that was never set: bound 0, greatest product
  // probability 1, no assignments. The counts under Model stay 0 although a system with one gate
  // is attached, so attaching a system does not fill them.
  EXPECT_EQ(Capture([&](QUILFileStream* o) { printer->PrintWalkStatistics(&observer, o); }),
            "Model\ntop-event\t?\n#gates\t0\n#basic-events\t0\n#modules\t0\n\n"
            "Cutoff\nmaximum-order\t4\nminimum-probability\t1e-09\n\n"
            "Choices\n#unit\t0\n#cutoff\t0\n#branching\t0\n\n"
            "Branches\n#dead-ends\t0\n#cutoffs\t0\n#non-minimal-cutsets\t0\n#minimal-cutsets\t1\n\n"
            "Assignments\n#assignments\t0\nname\t#occurrences\tmin-evt-pr\tmax-mcs-pr\t#assignments\n"
            "g\t0\t0\t1\t0\na\t1\t0.5\t0.25\t3\n\n"
            "Running Times\nseconds\t0.0\n");
  EXPECT_STREQ(observer.GetTopEventName(), "?");
  EXPECT_STREQ(observer.GetRunningTime(), "0.0");
  // Locals are destroyed in reverse order, so s goes before the observer. Detaching it keeps the
  // observer from holding a pointer to a destroyed system.
  observer.SetSystem(nullptr);
}
