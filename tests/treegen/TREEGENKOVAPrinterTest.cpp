// Tests of the Open-PSA document of the default route and of the "block FaultTree" text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gtscore/GTSModel.h"
#include "tests/treegen/TREEGENWriterTestSupport.h"
#include "treegen/KOVAPrinter.h"
#include "treegen/TREEGENKOVAPrinter.h"
#include "treegen/TREEGENKOVAPrinterAtNewOpenPSAFormat.h"
#include "treegen/TREEGENOPSACreator.h"
#include "treegen/TREEGENOPSANames.h"
#include "treegen/kova/KOVAEvent.h"
#include "treegen/kova/KOVAFaultTree.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVAList.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTPair.h"
#include "utility/UTRawString.h"
#include "utility/UTXMLPrinter.h"
#include "utility/UTXMLTerm.h"

using treegentest::Diagrams;
using treegentest::OutputPath;
using treegentest::ReadFile;
using treegentest::StringWriter;

// Checks the mapping of names to identifiers and the clashes it can cause. Dots, hyphens and
// spaces turn into underscores, a leading digit gets an underscore in front, and an empty name
// becomes a single one. Since a.b and a_b therefore end up alike, Register has to remember the
// name and kind behind each identifier.
TEST(TREEGENOPSANames, IdentifiersAndEscapes) {
  struct Case {
    const char* name;
    const char* identifier;
  };
  const Case cases[] = {
      {"A.failed_true", "A_failed_true"}, {"plain", "plain"}, {"3way", "_3way"},
      {"a-b c", "a_b_c"},                 {"", "_"},          {"x_1.5", "x_1_5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.identifier, TREEGENOPSANames::ToIdentifier(UTString(c.name)).ToCString());
  }
  // The input ends with a backslash and the letter n, two characters and not a line break, and
  // both pass through unchanged.
  EXPECT_STREQ("a&amp;b&lt;&gt;&quot;&apos;\\n",
               UTXMLPrinter::Escape(UTString("a&b<>\"'\\n")).ToCString());
  TREEGENOPSANames names;
  EXPECT_TRUE(names.Register(UTString("a.b"), TREEGENOPSANames::EVENT));
  // Registering the same name with the same kind again is accepted, so an event may be met many
  // times.
  EXPECT_TRUE(names.Register(UTString("a.b"), TREEGENOPSANames::EVENT));
  // Here the original names differ, so the message quotes both names. The kind is not mentioned,
  // unlike in the clash below where the names are equal.
  EXPECT_FALSE(names.Register(UTString("a_b"), TREEGENOPSANames::GATE));
  EXPECT_EQ("Error: the names \"a.b\" and \"a_b\" are both written \"a_b\".\n",
            names.GetClashMessage());
  // A basic event and a gate share the name space of a file.
  EXPECT_FALSE(names.Register(UTString("a.b"), TREEGENOPSANames::GATE));
  EXPECT_EQ("Error: the event \"a.b\" and the gate \"a.b\" are both written \"a_b\".\n",
            names.GetClashMessage());
}

TEST(TREEGENKOVAPrinter, DocumentOfTheDefaultRoute) {
  GTSModel* model = treegentest::Load("delays.xml");
  ASSERT_NE(nullptr, model);
  Diagrams d(model->GetEvents());
  KOVAVariable* a = d.Event("A.fail");
  KOVAVariable* b = d.Event("B.fail");
  KOVAVariable* c = d.Event("c");
  KOVAVariable* dirac = d.Event("d");
  KOVAVariable* x = d.factory.NewVariable("x", d.boolean);
  KOVAFactory& f = d.factory;
  UTList handles;
  // (A.fail and not B.fail) or c; the inner and-gate is fresh.
  KOVANode* sum = f.ComputeUnion(d.Literal(a, true, d.Literal(b, false)), d.Literal(c, true));
  handles.InsertItemLast(f.NewHandle(sum, "top_true"));
  // The empty product is true without any event, and the empty set on the next line is never true,
  // so these two handles cover both constants.
  handles.InsertItemLast(f.NewHandle(f.GetEmptyProductLeaf(), "y_false"));
  handles.InsertItemLast(f.NewHandle(f.GetEmptySetLeaf(), "y_true"));
  handles.InsertItemLast(f.NewHandle(d.Literal(dirac, false), "w.v_true"));
  // A literal of a variable value refers to that value's gate.
  handles.InsertItemLast(f.NewHandle(f.ComputeUnion(d.Literal(x, true), d.Literal(c, false)),
                                     "z_true"));
  // A null entry among the handles must be passed over without a message or a failure.
  handles.InsertItemLast(nullptr);
  // Gives the gate x_true that the formula of z_true refers to. It stands after its use, so
  // handles need not be ordered by their references.
  handles.InsertItemLast(f.NewHandle(d.Literal(dirac, true), "x_true"));

  TREEGENKOVAPrinter printer;
  StringWriter messages;
  printer.SetMessageWriter(&messages);
  printer.SetModelName(model->GetName());
  std::string path = OutputPath("default_route.xml");
  // Removes the result of an earlier run, which could otherwise satisfy the comparison if nothing
  // were written.
  std::remove(path.c_str());
  // The probability quoted below follows from the model's delays. With mu = 0.001 * 2.5, P(A.fail)
  // at 1000 is 1 - exp(-2.5) = 0.917915, and P(B.fail) is 1 - exp(-1) = 0.632121. The product
  // A.fail and not B.fail gives 0.917915 * 0.367879 = 0.337682, and 1 - 0.662318 * 0.9 = 0.403914.
  EXPECT_EQ(0, printer.PrintSums(*model->GetEvents(), handles, f, UTString(path.c_str())));
  // A.fail and A2.fail share mu, written once and followed by lambda, which it uses.
  // Checked with an Open-PSA engine: the document validates, and at t = 1000 top_true has the
  // probability 1 - (1 - P(A.fail) (1 - P(B.fail))) (1 - 0.1) = 0.403914.
  EXPECT_EQ(ReadFile(treegentest::DataPath("default_route_expected.xml")), ReadFile(path));
  // cy's delay reads two parameters defined by each other: no form either.
  EXPECT_EQ(
      "Warning: no Open-PSA form for the delay of event \"cy\".\n"
      "Warning: no Open-PSA form for the delay of event \"emp\".\n"
      "Warning: no Open-PSA form for the delay of event \"p\".\n"
      "Warning: no Open-PSA form for the delay of event \"v\".\n",
      messages.text);
  // Compilation leaves no root event behind and clears every mark.
  EXPECT_EQ(nullptr, static_cast<KOVAHandle*>(handles.GetFirstItem())->GetRootEvent());
  // Handles share nodes through the factory's tables, so a mark or entry left by one compilation
  // could disturb the next.
  EXPECT_TRUE(f.CheckTables());
  delete model;
}

TEST(TREEGENKOVAPrinter, FreshGatesSkipTheNamesOfTheFile) {
  GTSModel* model = treegentest::Load("gate_names.xml");
  ASSERT_NE(nullptr, model);
  Diagrams d(model->GetEvents());
  KOVAVariable* a = d.Event("Gate1");
  KOVAVariable* b = d.Event("b");
  KOVAVariable* c = d.Event("c");
  KOVAFactory& f = d.factory;
  UTList handles;
  KOVANode* sum = f.ComputeUnion(d.Literal(a, true, d.Literal(b, true)), d.Literal(c, true));
  // Both handles have the same root node, yet each is compiled into its own tree with its own
  // gates. The handle's name Gate2 is taken by choice, to collide with the pattern of the fresh
  // names.
  handles.InsertItemLast(f.NewHandle(sum, "Gate2"));
  handles.InsertItemLast(f.NewHandle(sum, "s_true"));
  TREEGENKOVAPrinter printer;
  std::string path = OutputPath("fresh_gates.xml");
  EXPECT_EQ(0, printer.PrintSums(*model->GetEvents(), handles, f, UTString(path.c_str())));
  std::string text = ReadFile(path);
  // Gate1 is an event and Gate2 a value's gate: the first tree's and-gate is Gate3 (its
  // or-gate, Gate4, takes the name Gate2); the next tree goes on with Gate5.
  EXPECT_NE(std::string::npos, text.find("<define-gate name=\"Gate3\" >"));
  EXPECT_NE(std::string::npos, text.find("<define-gate name=\"Gate5\" >"));
  // The number 4 is used up although its gate is written under the handle's name, so numbers in a
  // document may have gaps.
  EXPECT_EQ(std::string::npos, text.find("Gate4"));
  EXPECT_EQ(std::string::npos, text.find("<define-gate name=\"Gate1\""));
  // Without SetModelName the fault tree gets a default name. This printer writes a space before
  // the closing bracket, which the searched texts must contain.
  EXPECT_NE(std::string::npos, text.find("<define-fault-tree name=\"FaultTree\" >"));
  delete model;
}

// A negative event literal becomes a "not" around the basic event, whereas a value literal becomes
// a reference to the gate of that value. The choice must rest on the decision variable, because
// the event a and the variable a have equal names.
TEST(TREEGENKOVAPrinter, LiteralsAreWrittenAfterTheirDecisionVariable) {
  // Events a and a_, and a variable a: names alone would mix them up (a_false, a__true).
  // The event Gate1 makes the inner gate Gate2.
  GTSModel* model = treegentest::Load("gate_names.xml");
  ASSERT_NE(nullptr, model);
  Diagrams d(model->GetEvents());
  KOVAVariable* a = d.Event("a");
  KOVAVariable* aBis = d.Event("a_");
  // This variable does not come from an event of the model. No handle defines its gate a_false,
  // and PrintSums still returns 0: references are not checked against the gates written.
  KOVAVariable* value = d.factory.NewVariable("a", d.boolean);
  KOVAFactory& f = d.factory;
  KOVANode* sum = f.ComputeUnion(d.Literal(a, false, d.Literal(aBis, true)),
                                 d.Literal(value, false));
  UTList handles;
  handles.InsertItemLast(f.NewHandle(sum, "s_true"));
  TREEGENKOVAPrinter printer;
  std::string path = OutputPath("literals.xml");
  EXPECT_EQ(0, printer.PrintSums(*model->GetEvents(), handles, f, UTString(path.c_str())));
  std::string text = ReadFile(path);
  std::string expected =
      "    <define-gate name=\"Gate2\" >\n"
      "      <and >\n"
      "        <not >\n"
      "          <basic-event name=\"a\" />\n"
      "        </not>\n"
      "        <basic-event name=\"a_\" />\n"
      "      </and>\n"
      "    </define-gate>\n"
      "    <define-gate name=\"s_true\" >\n"
      "      <or >\n"
      "        <gate name=\"Gate2\" />\n"
      "        <gate name=\"a_false\" />\n"
      "      </or>\n"
      "    </define-gate>\n";
  // On failure the whole document is shown, as the position of the difference is otherwise
  // unknown.
  EXPECT_NE(std::string::npos, text.find(expected)) << text;
  delete model;
}

// Each failing case must return 1, give exactly one message and leave no file behind. A null
// message in the table stands for the one that contains the output path, which is put together at
// run time.
TEST(TREEGENKOVAPrinter, FailuresGiveAMessageAndResultOne) {
  GTSModel* model = treegentest::Load("gate_names.xml");
  ASSERT_NE(nullptr, model);
  Diagrams d(model->GetEvents());
  KOVAFactory& f = d.factory;
  struct Case {
    const char* name;
    const char* handle;
    std::string file;
    int result;
    const char* message;
  };
  // Events come before gates in these messages, so the clash names b_x first; the equation route
  // reports the same pair the other way round. An empty file name counts as success and gives no
  // message.
  const Case cases[] = {
      {"clash with an event", "b.x", OutputPath("clash.xml"), 1,
       "Error: the names \"b_x\" and \"b.x\" are both written \"b_x\".\n"},
      {"missing folder", "s_true", OutputPath("no/such/folder/out.xml"), 1,
       nullptr},
      {"no file name", "s_true", "", 0, ""},
      {"gate named like an event", "c", OutputPath("same.xml"), 1,
       "Error: the event \"c\" and the gate \"c\" are both written \"c\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UTList handles;
    // The formula is the constant true, so the outcome depends only on the handle's name and the
    // path.
    handles.InsertItemLast(f.NewHandle(f.GetEmptyProductLeaf(), c.handle));
    TREEGENKOVAPrinter printer;
    StringWriter messages;
    printer.SetMessageWriter(&messages);
    std::remove(c.file.c_str());
    EXPECT_EQ(c.result, printer.PrintSums(*model->GetEvents(), handles, f,
                                          UTString(c.file.c_str())));
    if (c.message != nullptr) {
      EXPECT_EQ(c.message, messages.text);
    } else {
      EXPECT_EQ("Error: cannot open file \"" + c.file + "\": No such file or directory.\n",
                messages.text);
    }
    // Opening for reading is the check that no file exists, whether the failure came before or at
    // the opening of the output.
    if (c.result != 0) {
      FILE* file = std::fopen(c.file.c_str(), "r");
      EXPECT_EQ(nullptr, file);
      if (file) std::fclose(file);
    }
  }
  delete model;
}

// Checks the textual format, which keeps names as they are: A.fail stays A.fail and is not turned
// into A_fail. All events of the model are listed, including those that no flow uses, and a delay
// is written as text even where the Open-PSA document has no form for it.
TEST(TREEGENKOVAPrinterAtNewOpenPSAFormat, BlockFaultTreeText) {
  GTSModel* model = treegentest::Load("delays.xml");
  ASSERT_NE(nullptr, model);
  Diagrams d(model->GetEvents());
  KOVAVariable* a = d.Event("A.fail");
  KOVAVariable* b = d.Event("B.fail");
  KOVAVariable* c = d.Event("c");
  KOVAVariable* x = d.factory.NewVariable("x", d.boolean);
  KOVAFactory& f = d.factory;
  KOVANode* sum = f.ComputeUnion(d.Literal(a, true, d.Literal(b, false)), d.Literal(c, true));
  UTString topName("top_true"), constantName("y_false"), noneName("y_true"),
      valueName("z_true");
  // This printer takes pairs of a name and a handle where the other takes bare handles. The pairs
  // and their names live on the stack and must outlast the list that points to them.
  UTPair top(&topName, f.NewHandle(sum, "top_true"));
  UTPair constant(&constantName, f.NewHandle(f.GetEmptyProductLeaf(), "y_false"));
  // A null handle is not skipped in this format: its flow is written with an empty right side.
  UTPair none(&noneName, nullptr);
  // The union is given x first but printed as "not c or x_true": the order of the variables in the
  // diagram decides, not the order of the arguments.
  UTPair value(&valueName, f.NewHandle(f.ComputeUnion(d.Literal(x, true), d.Literal(c, false)),
                                       "z_true"));
  UTList flows;
  flows.InsertItemLast(&top);
  flows.InsertItemLast(&constant);
  flows.InsertItemLast(&none);
  flows.InsertItemLast(&value);
  TREEGENKOVAPrinterAtNewOpenPSAFormat printer;
  std::string path = OutputPath("block.txt");
  EXPECT_EQ(0, printer.PrintSums(*model->GetEvents(), flows, f, UTString(path.c_str())));
  EXPECT_EQ(
      "block FaultTree\n"
      "state A.fail = exponential(mu) ;\n"
      " state A2.fail = exponential(mu) ;\n"
      " state B.fail = Weibull(1000.0,1.5) ;\n"
      " state c = constant(0.1) ;\n"
      " state cy = exponential(cycle1) ;\n"
      " state d = Dirac( if true then 10.0 else 0.333333333333) ;\n"
      " state emp = [ 0.0:0.1 ] ;\n"
      " state p = exponential(badp) ;\n"
      " state q =  ;\n"
      " state u = uniform(1,3.0) ;\n"
      " state v = x ;\n"
      " parameter badp = x ;\n"
      "parameter cycle1 = cycle2 ;\n"
      "parameter cycle2 = cycle1 + 1.0 ;\n"
      "parameter mu = lambda * 2.5 ;\n"
      "parameter lambda = 0.001 ;\n"
      "flow top_true = (A.fail and not B.fail) or c;\n"
      "flow y_false = true;\n"
      "flow y_true = ;\n"
      "flow z_true = not c or x_true;\n"
      "end\n",
      ReadFile(path));
  delete model;
}

namespace {

// The threshold sum "at least k of the variables from i on", built as shared nodes (one per i
// and k): its compiled tree reaches each inner gate along many paths.
KOVANode* AtLeast(Diagrams& d, std::vector<KOVAVariable*>& x, size_t i, size_t k,
                  std::map<std::pair<size_t, size_t>, KOVANode*>& made) {
  // Asking for none is already met, so the remaining variables do not matter and the product ends
  // here.
  if (k == 0) return d.factory.GetEmptyProductLeaf();
  // The subtraction is unsigned and needs i <= x.size(). This holds because the recursion goes to
  // i + 1 only when at least k >= 1 variables are left.
  if (x.size() - i < k) return d.factory.GetEmptySetLeaf();
  // Without this table the calls would grow like the number of paths; with it there is at most one
  // node for each i and k. The table may only be used with one Diagrams object, as its nodes
  // belong to that factory.
  auto found = made.find({i, k});
  if (found != made.end()) return found->second;
  // The then-son takes x[i] and needs k - 1 more; the else-son leaves x[i] out of the product and
  // still needs k. For 2 of 3 this gives x1 with (x2 or x3), or else x2 with x3.
  KOVANode* node = d.factory.NewNode(x[i], d.yes, AtLeast(d, x, i + 1, k - 1, made),
                                     AtLeast(d, x, i + 1, k, made));
  made[{i, k}] = node;
  return node;
}

// The variables are created in the order of their positions, which is the order from root to
// leaves in which AtLeast places them.
std::vector<KOVAVariable*> Variables(Diagrams& d, int n) {
  std::vector<KOVAVariable*> x;
  for (int i = 1; i <= n; ++i) {
    x.push_back(d.factory.NewVariable(("x" + std::to_string(i)).c_str(), d.boolean));
  }
  return x;
}

// The formula text as each gate's text made once from its children's: the layout the streamed
// walk must repeat.
std::string ReferenceFormula(KOVAEvent* root) {
  KOVAList order;
  // Children have to come before their parents in this list. The loop reads the text of each child
  // from the map, and a child not yet visited would silently give an empty string.
  root->CollectDescendants(&order);
  std::map<KOVAEvent*, std::string> texts;
  KOVAListCursor cursor(&order);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    KOVAEvent* event = static_cast<KOVAEvent*>(cursor.GetItem());
    std::string text;
    if (event->GetType() == KOVAEvent::BASIC) {
      // The text returned by ToString belongs to the caller and must be released with
      // UTRawString::Free once copied.
      char* value = event->GetConstant()->ToString();
      text = std::string(event->GetVariable()->GetName()) + "_" + value;
      UTRawString::Free(value);
    } else if (event->GetType() == KOVAEvent::CONSTANT) {
      text = event->GetValue() ? "true" : "false";
    } else {
      KOVAListCursor children(&event->GetChildren());
      for (children.ResetOnFirstItem(); !children.IsAfterLastItem(); children.Increment()) {
        if (!children.IsOnFirstItem()) {
          text += event->GetType() == KOVAEvent::OR ? " or " : " and ";
        }
        text += texts[static_cast<KOVAEvent*>(children.GetItem())];
      }
      if (event->GetType() == KOVAEvent::NOT) text = "not " + text;
      // An "and" or "or" with a single child adds no parentheses, while a "not" gets them whatever
      // its child is. The root is left bare, so x1 and (x2 or x3) has them around the inner gate
      // only.
      bool wrapped = event->GetNumberOfChildren() > 1 || event->GetType() == KOVAEvent::NOT;
      if (wrapped && event != root) text = "(" + text + ")";
    }
    // The text of a shared gate is made once here and copied into each parent, so the reference
    // stays quick while the result still repeats the gate at every use.
    texts[event] = text;
  }
  return texts[root];
}

}  // namespace

// Compares two ways to write the definition of an event: building XML terms and printing them, and
// appending the text directly. The terms serve as the reference, so the streamed text must match
// them byte for byte, with and without remembered reference lines.
TEST(KOVAPrinter, StreamedDefinitionsEqualThePrintedTerms) {
  GTSModel* model = treegentest::Load("gate_names.xml");
  ASSERT_NE(nullptr, model);
  Diagrams d(model->GetEvents());
  KOVAVariable* a = d.Event("a");
  KOVAVariable* gate = d.Event("Gate1");
  // Names the identifiers change: a leading digit, dots, escapable and non-ASCII characters.
  KOVAVariable* digit = d.factory.NewVariable("3way.x", d.boolean);
  // The escaped bytes are one accented letter in UTF-8, so a conversion that works byte by byte
  // meets two values outside ASCII.
  KOVAVariable* odd = d.factory.NewVariable("a&b<c>\"d'\xc3\xa9", d.boolean);
  KOVAVariable* empty = d.factory.NewVariable("", d.boolean);
  std::vector<KOVAEvent*> events;
  // Every event goes through this helper and so stands in the vector once, which makes the vector
  // both the list of cases and the owner.
  auto add = [&](const char* name, KOVAEvent::Type type) {
    events.push_back(new KOVAEvent(nullptr, name, type));
    return events.back();
  };
  auto literal = [&](KOVAVariable* x, KOVAConstant* c) {
    KOVAEvent* event = add(x->GetName(), KOVAEvent::BASIC);
    event->SetLiteral(x, c);
    return event;
  };
  // A basic event without a literal has no variable or constant, so its own name is all there is
  // to write.
  KOVAEvent* basic = add("free-standing.event", KOVAEvent::BASIC);
  KOVAEvent* inner = add("1st&<inner>", KOVAEvent::AND);
  // The list contains inner itself, so the next loop makes it its own child. Writing a definition
  // must therefore refer to a child gate by name and not descend into it.
  std::vector<KOVAEvent*> children = {
      basic, inner, literal(a, d.yes), literal(a, d.no), literal(gate, d.no),
      literal(digit, d.yes), literal(odd, d.no), literal(empty, d.yes)};
  for (KOVAEvent* child : children) inner->AppendChild(child);
  KOVAEvent* yes = add("", KOVAEvent::CONSTANT);
  yes->SetValue(true);
  // The next three events are bare on purpose: a constant whose value was never set, and a gate
  // and an "or" without children.
  add("9", KOVAEvent::CONSTANT);
  add("bare gate", KOVAEvent::GATE);
  add("no operands", KOVAEvent::OR);
  KOVAEvent* negation = add("n\xc3\xa9g", KOVAEvent::NOT);
  negation->AppendChild(literal(a, d.yes));
  // The first letter of the name selects the type: "gate" becomes a GATE and "and.gate" an AND,
  // both with the same children.
  for (const char* name : {"gate", "and.gate"}) {
    KOVAEvent* parent = add(name, name[0] == 'g' ? KOVAEvent::GATE : KOVAEvent::AND);
    for (KOVAEvent* child : children) parent->AppendChild(child);
    parent->AppendChild(negation);
    parent->AppendChild(yes);
  }
  KOVAPrinter printer;
  int status = 0;
  // Shared by every event and depth: a line kept for a child comes back at another depth.
  KOVAPrinter::ReferenceLines references;
  for (KOVAEvent* event : events) {
    SCOPED_TRACE(event->GetName());
    // Two depths are needed because the indentation is part of the text, and a remembered line
    // must be indented again for the depth at which it is reused.
    for (int depth : {0, 2}) {
      UTXMLTerm parent(UTXMLTerm::Node, UTString("parent"));
      printer.UploadEventAtOpenPSAFormat(status, event, &parent, *model->GetEvents());
      std::string printed;
      UTListCursor terms(parent.GetChildren());
      for (terms.ResetOnFirstItem(); !terms.IsAfterLastItem(); terms.Increment()) {
        TREEGENOPSACreator::PrintTerm(printed, static_cast<UTXMLTerm*>(terms.GetItem()), depth,
                                      true);
      }
      // The text already present shows that the printer appends to its output and does not
      // overwrite it.
      std::string streamed = "kept ";
      KOVAPrinter::PrintEventAtOpenPSAFormat(event, depth, streamed);
      EXPECT_EQ("kept " + printed, streamed);
      std::string remembered = "kept ";
      KOVAPrinter::PrintEventAtOpenPSAFormat(event, depth, remembered, &references);
      EXPECT_EQ("kept " + printed, remembered);
    }
  }
  // Children are shared between parents and are deleted here one by one, so deleting an event must
  // not delete its children.
  for (KOVAEvent* event : events) delete event;
  delete model;
}

// With no gate to hold, the fault tree must be written as one self-closing element. The basic
// events are defined although nothing refers to them.
TEST(TREEGENKOVAPrinter, DocumentWithoutGatesClosesTheFaultTree) {
  GTSModel* model = treegentest::Load("gate_names.xml");
  ASSERT_NE(nullptr, model);
  Diagrams d(model->GetEvents());
  UTList handles;
  handles.InsertItemLast(nullptr);
  TREEGENKOVAPrinter printer;
  // The model name passes through the same identifier rules: spaces become underscores, and the
  // leading digit gets one in front.
  printer.SetModelName(UTString("2 of 3"));
  std::string path = OutputPath("no_gates.xml");
  EXPECT_EQ(0, printer.PrintSums(*model->GetEvents(), handles, d.factory,
                                 UTString(path.c_str())));
  EXPECT_EQ(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE opsa-mef>\n<opsa-mef >\n"
      "  <define-fault-tree name=\"_2_of_3\" />\n"
      "  <model-data >\n"
      "    <define-basic-event name=\"Gate1\" />\n"
      "    <define-basic-event name=\"a\" />\n"
      "    <define-basic-event name=\"a_\" />\n"
      "    <define-basic-event name=\"b\" />\n"
      "    <define-basic-event name=\"b_x\" />\n"
      "    <define-basic-event name=\"c\" />\n"
      "  </model-data>\n"
      "</opsa-mef>\n",
      ReadFile(path));
  delete model;
}

// Checks that a gate with several parents is written out in full at each of them. The expected
// text comes from the slower but simpler ReferenceFormula, applied to the same sum under another
// handle.
TEST(TREEGENKOVAPrinterAtNewOpenPSAFormat, SharedGatesAreWrittenAtEachUse) {
  GTSModel* model = treegentest::Load("gate_names.xml");
  ASSERT_NE(nullptr, model);
  for (int k : {1, 2, 3, 5}) {
    SCOPED_TRACE(k);
    Diagrams d(model->GetEvents());
    std::vector<KOVAVariable*> x = Variables(d, 7);
    // Declared inside the loop because the nodes belong to the factory of d, which is new for each
    // k.
    std::map<std::pair<size_t, size_t>, KOVANode*> made;
    KOVANode* sum = AtLeast(d, x, 0, k, made);
    KOVAFaultTree tree;
    KOVAHandle* reference = d.factory.NewHandle(sum, "reference");
    d.factory.CompileSumOfProductsIntoFaultTree(reference, &tree);
    ASSERT_NE(nullptr, reference->GetRootEvent());
    std::string expected = ReferenceFormula(reference->GetRootEvent());
    // The handle belongs to the factory, which outlives the tree declared after it. Without this
    // reset it would keep pointing to an event compiled into that tree.
    reference->SetRootEvent(nullptr);
    int gateIndex = 0;
    EXPECT_EQ(expected, TREEGENKOVAPrinterAtNewOpenPSAFormat::CompileFormula(
                            d.factory, d.factory.NewHandle(sum, "top_true"), gateIndex));
  }
  delete model;
}

// A write that fails gives the message of the file and leaves the file as it was before.
TEST(TREEGENKOVAPrinter, FailedWritesLeaveNoPartialFile) {
  // Two kinds of failure follow: a text far too large for the disk, and a device on which opening
  // works but writing does not.
  GTSModel* model = treegentest::Load("gate_names.xml");
  ASSERT_NE(nullptr, model);
  Diagrams d(model->GetEvents());
  std::vector<KOVAVariable*> x = Variables(d, 60);
  std::map<std::pair<size_t, size_t>, KOVANode*> made;
  // 20 of 60 written out as a tree: about 10^17 bytes, more than any disk holds.
  KOVANode* huge = AtLeast(d, x, 0, 20, made);
  UTString name("down_true");
  UTPair flow(&name, d.factory.NewHandle(huge, "down_true"));
  UTList flows;
  flows.InsertItemLast(&flow);
  std::string path = OutputPath("huge.txt");
  {
    // Puts known content in the place of the output, so that a truncated or replaced file would be
    // noticed after the failure.
    std::FILE* earlier = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, earlier);
    std::fputs("earlier run\n", earlier);
    std::fclose(earlier);
  }
  TREEGENKOVAPrinterAtNewOpenPSAFormat text;
  StringWriter messages;
  text.SetMessageWriter(&messages);
  EXPECT_EQ(1, text.PrintSums(*model->GetEvents(), flows, d.factory, UTString(path.c_str())));
  EXPECT_EQ("Error: cannot write file \"" + path + "\": No space left on device.\n",
            messages.text);
  EXPECT_EQ("earlier run\n", ReadFile(path));

  // A device that takes nothing: both documents report the write, as a whole document did.
  std::FILE* full = std::fopen("/dev/full", "w");
  // On Linux this device can be opened, but writes to it fail for lack of space. Other platforms
  // may not have it, and the rest of the test is then skipped.
  if (full == nullptr) {
    // GTEST_SKIP returns from the test at once, so the model has to be deleted before it.
    delete model;
    GTEST_SKIP() << "no /dev/full";
  }
  std::fclose(full);
  // The list still points to this pair, so replacing its second part changes what the printer
  // gets. The new sum is 2 of the last 10 variables, small enough that only the device can make
  // the write fail.
  flow.SetSecond(d.factory.NewHandle(AtLeast(d, x, 50, 2, made), "down_true"));
  UTList handles;
  handles.InsertItemLast(d.factory.NewHandle(AtLeast(d, x, 40, 3, made), "down_true"));
  TREEGENKOVAPrinter document;
  StringWriter documentMessages;
  document.SetMessageWriter(&documentMessages);
  // The same writer stays attached to the printer, and the message of the first failure must not
  // be counted below.
  messages.text.clear();
  EXPECT_EQ(1, text.PrintSums(*model->GetEvents(), flows, d.factory, UTString("/dev/full")));
  EXPECT_EQ(1, document.PrintSums(*model->GetEvents(), handles, d.factory,
                                  UTString("/dev/full")));
  for (const std::string& message : {messages.text, documentMessages.text}) {
    // Only the start of the message is fixed; the system's reason after the colon is left open.
    EXPECT_EQ(0u, message.find("Error: cannot write file \"/dev/full\": ")) << message;
    // One line break means one message: a failure seen at several writes or at closing must be
    // reported once.
    EXPECT_EQ(1, std::count(message.begin(), message.end(), '\n')) << message;
  }
  delete model;
}
