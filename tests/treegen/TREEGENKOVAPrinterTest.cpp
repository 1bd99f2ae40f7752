// Tests of the Open-PSA document of the default route and of the "block FaultTree" text.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gtscore/GTSModel.h"
#include "tests/treegen/TREEGENWriterTestSupport.h"
#include "treegen/TREEGENKOVAPrinter.h"
#include "treegen/TREEGENKOVAPrinterAtNewOpenPSAFormat.h"
#include "treegen/TREEGENOPSANames.h"
#include "treegen/kova/KOVAHandle.h"
#include "utility/UTList.h"
#include "utility/UTPair.h"
#include "utility/UTXMLPrinter.h"

using treegentest::Diagrams;
using treegentest::OutputPath;
using treegentest::ReadFile;
using treegentest::StringWriter;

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
  EXPECT_STREQ("a&amp;b&lt;&gt;&quot;&apos;\\n",
               UTXMLPrinter::Escape(UTString("a&b<>\"'\\n")).ToCString());
  TREEGENOPSANames names;
  EXPECT_TRUE(names.Register(UTString("a.b"), TREEGENOPSANames::EVENT));
  EXPECT_TRUE(names.Register(UTString("a.b"), TREEGENOPSANames::EVENT));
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
  handles.InsertItemLast(f.NewHandle(f.GetEmptyProductLeaf(), "y_false"));
  handles.InsertItemLast(f.NewHandle(f.GetEmptySetLeaf(), "y_true"));
  handles.InsertItemLast(f.NewHandle(d.Literal(dirac, false), "w.v_true"));
  // A literal of a variable value refers to that value's gate.
  handles.InsertItemLast(f.NewHandle(f.ComputeUnion(d.Literal(x, true), d.Literal(c, false)),
                                     "z_true"));
  handles.InsertItemLast(nullptr);
  handles.InsertItemLast(f.NewHandle(d.Literal(dirac, true), "x_true"));

  TREEGENKOVAPrinter printer;
  StringWriter messages;
  printer.SetMessageWriter(&messages);
  printer.SetModelName(model->GetName());
  std::string path = OutputPath("default_route.xml");
  std::remove(path.c_str());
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
  EXPECT_EQ(std::string::npos, text.find("Gate4"));
  EXPECT_EQ(std::string::npos, text.find("<define-gate name=\"Gate1\""));
  EXPECT_NE(std::string::npos, text.find("<define-fault-tree name=\"FaultTree\" >"));
  delete model;
}

TEST(TREEGENKOVAPrinter, LiteralsAreWrittenAfterTheirDecisionVariable) {
  // Events a and a_, and a variable a: names alone would mix them up (a_false, a__true).
  // The event Gate1 makes the inner gate Gate2.
  GTSModel* model = treegentest::Load("gate_names.xml");
  ASSERT_NE(nullptr, model);
  Diagrams d(model->GetEvents());
  KOVAVariable* a = d.Event("a");
  KOVAVariable* aBis = d.Event("a_");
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
  EXPECT_NE(std::string::npos, text.find(expected)) << text;
  delete model;
}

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
    if (c.result != 0) {
      FILE* file = std::fopen(c.file.c_str(), "r");
      EXPECT_EQ(nullptr, file);
      if (file) std::fclose(file);
    }
  }
  delete model;
}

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
  UTPair top(&topName, f.NewHandle(sum, "top_true"));
  UTPair constant(&constantName, f.NewHandle(f.GetEmptyProductLeaf(), "y_false"));
  UTPair none(&noneName, nullptr);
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
