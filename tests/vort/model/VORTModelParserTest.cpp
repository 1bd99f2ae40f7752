// Tests of VORTModelParser on the native text format: declarations, formulas and expressions,
// their reports, and the text written back by VORTModelPrinter.
#include "vort/model/VORTModelParser.h"

#include <gtest/gtest.h>

#include <string>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Containers/QUILList.h"
#include "tests/vort/model/VORTFormatsTestHelpers.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTDeclaration.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"

using vorttest::Engine;

namespace {

// After an error the declaration in hand still checks its closing token, which may add a 10093
// (or 10091) to the first report.
struct Case {
  const char* name;
  const char* text;
  // Reports as code@line:column, empty when the text reads without error.
  const char* reports;
  // The model written back (after an error: what the model kept).
  const char* written;
};

void RunCases(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    Engine engine;
    unsigned errors = engine.ReadText(c.text);
    std::string reports = engine.Reports(true);
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(errors != 0, !reports.empty());
    EXPECT_EQ(engine.Native(), c.written);
  }
}

}  // namespace

TEST(VORTModelParser, Declarations) {
  const Case cases[] = {
      {"pure model", "#pure-model\ngate g = a;", "", "#pure-model\ngate g = a;\n"},
      {"pure directive after a declaration", "gate g = a;\n#pure-model", "12101@2:1",
       "gate g = a;\n"},
      {"pure directive in a block", "block B #pure-model end", "12101@1:9 10093@1:20", "block B\nend\n"},
      {"other word after #", "#pure", "10090@1:1", ""},
      {"dotted names in a pure model", "#pure-model\ngate a.b = c.d;", "",
       "#pure-model\ngate a.b = c.d;\n"},
      {"block in a pure model", "#pure-model\nblock B end", "12101@2:6", "#pure-model\n"},
      {"class at the top", "class C basic-event e = 0.1; end", "",
       "class C\n\tbasic-event e = 0.1;\nend\n"},
      {"class in a block", "block B class C end end", "12101@1:14 10093@1:14", "block B\nend\n"},
      {"instance without body", "C c1;", "", "C c1;\n"},
      {"instance with body", "C c1 gate g = e; end", "", "C c1\n\tgate g = e;\nend\n"},
      {"instance at the end of input", "C c1", "10091@-1:-1", "C c1;\n"},
      {"embeds", "embeds a.b as x;", "", "embeds a.b as x;\n"},
      {"embeds without semicolon", "embeds a.b as x end", "10093@1:20", "embeds a.b as x;\n"},
      {"extends and clones", "extends A.B; clones B as C gate g = a; end", "",
       "extends A.B ;\nclones B as C\n\tgate g = a;\nend\n"},
      {"labels", "block B \"\"\"Main\"\"\" basic-event e \"\"\"E\"\"\" = 0.5; end", "",
       "block B \"\"\"Main\"\"\"\n\tbasic-event e \"\"\"E\"\"\" = 0.5;\nend\n"},
      {"end at the top stops reading", "gate a = b; end gate c = d;", "", "gate a = b;\n"},
      {"missing final semicolon keeps the formula", "gate g = a", "10091@-1:-1", "gate g = a;\n"},
      {"missing equal sign", "gate g a;", "10093@1:9", "gate g;\n"},
      {"not a declaration", "= a;", "10090@1:2", ""},
      {"house event and parameter", "house-event h = true; parameter p = 2;", "",
       "house-event h = true;\nparameter p = 2;\n"},
      {"synonyms", "state s = 0.5; flow f = s; source x = false;", "",
       "basic-event s = 0.5;\ngate f = s;\nhouse-event x = false;\n"},
      {"beta factor", "CCF-group G = beta-factor [a, b, c] [0.1] 1e-3;", "",
       "CCF-group G = beta-factor [a, b, c] [0.1] 0.001;\n"},
      {"MGL", "CCF-group G = MGL [a, b, c] [0.1, 0.2] 1e-3;", "",
       "CCF-group G = MGL [a, b, c] [0.1, 0.2] 0.001;\n"},
      {"MGL with too many factors", "CCF-group G = MGL [a, b, c] [0.1, 0.2, 0.3] 1e-3;",
       "12103@1:10", "CCF-group G = MGL [a, b, c] [0.3] 0.001;\n"},
      {"alpha factor", "CCF-group G = alpha-factor [a, b] [0.9, 0.1] 1e-3;", "",
       "CCF-group G = alpha-factor [a, b] [0.9, 0.1] 0.001;\n"},
      {"unknown CCF model", "CCF-group G = delta [a] [1] 1;", "10082@1:20", ""},
      {"CCF group with a label", "CCF-group G = phi-factor \"\"\"L\"\"\" [a, b] [1, 0] 0.5;", "",
       "CCF-group G = phi-factor  \"\"\"L\"\"\"[a, b] [1, 0] 0.5;\n"},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(VORTModelParser, Formulas) {
  const Case cases[] = {
      {"precedence", "gate g = a or b and not c;", "", "gate g = a or b and not c;\n"},
      {"one and of three", "gate g = a and b and c;", "", "gate g = a and b and c;\n"},
      {"call form", "gate g = and(a, b, c);", "", "gate g = a and b and c;\n"},
      {"parentheses", "gate g = (a or b) and c;", "", "gate g = (a or b) and c;\n"},
      {"double negation", "gate g = not not a;", "", "gate g = not (not a);\n"},
      {"atleast", "gate g = atleast 2 (a, b, c);", "", "gate g = atleast 2 (a, b, c);\n"},
      {"atmost", "gate g = atmost 1 (a, b);", "", "gate g = atmost 1 (a, b);\n"},
      {"cardinality", "gate g = cardinality 1, 2 (a, b);", "",
       "gate g = cardinality 1, 2 (a, b);\n"},
      {"nand and nor", "gate g = nand(a, nor(b, c));", "", "gate g = nand(a, nor(b, c));\n"},
      {"atleast without count", "gate g = atleast (a, b);", "10093@1:18 10093@1:18", "gate g;\n"},
      {"count beyond 32 bits", "gate g = atleast 99999999999 (a);", "10072@1:29 10093@1:30", "gate g;\n"},
      {"empty argument list", "gate g = or();", "10090@1:13", "gate g;\n"},
      {"event keywords", "gate g = basic-event e or gate h or house-event x;", "",
       "gate g = e or h or x;\n"},
      {"constants", "gate g = true and false;", "", "gate g = true and false;\n"},
      {"missing closing parenthesis", "gate g = (a or b;", "10093@1:17", "gate g;\n"},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(VORTModelParser, Expressions) {
  const Case cases[] = {
      {"chained minus stops", "basic-event e = 1 - 2 - 3;", "10093@1:23", "basic-event e = 1 - 2;\n"},
      {"grouped minus", "basic-event e = (1 - 2) - 3;", "", "basic-event e = (1 - 2) - 3;\n"},
      {"sum of a difference", "basic-event e = a + b - c;", "", "basic-event e = a + b - c;\n"},
      {"difference of a sum", "basic-event e = (a + b) - c;", "",
       "basic-event e = (a + b) - c;\n"},
      {"product of a quotient", "basic-event e = 2 * 3 / 4;", "", "basic-event e = 2 * 3 / 4;\n"},
      {"quotient then product", "basic-event e = 2 / 3 * 4;", "", "basic-event e = 2 / 3 * 4;\n"},
      {"negations", "basic-event e = 1 - -x;", "", "basic-event e = 1 - -x;\n"},
      {"negated sum", "basic-event e = -(a + b);", "", "basic-event e = -(a + b);\n"},
      {"function with one argument", "basic-event e = exponential(0.001);", "",
       "basic-event e = exponential(0.001);\n"},
      {"function with two arguments", "basic-event e = exponential(0.001, 0.5);", "",
       "basic-event e = exponential(0.001, 0.5);\n"},
      {"function without argument", "basic-event e = exponential();", "10090@1:29 10093@1:29",
       "basic-event e;\n"},
      {"function with too many arguments", "basic-event e = exponential(1, 2, 3);", "10094@1:28",
       "basic-event e;\n"},
      {"conditional", "basic-event e = if p > 0.5 then 1 else 0;", "",
       "basic-event e = if p > 0.5 then 1 else 0;\n"},
      {"conditional as an operand is parenthesised", "basic-event e = (if c then 1 else 0) + 2;",
       "", "basic-event e = (if c then 1 else 0) + 2;\n"},
      {"bare conditional operand", "basic-event e = 2 * if c then 1 else 0;", "10090@1:23 10093@1:23",
       "basic-event e;\n"},
      {"switch", "basic-event e = switch { case x == 1 : 0.1, case x == 2 : 0.2, else 0.3 };", "",
       "basic-event e = switch {case x == 1: 0.1, case x == 2: 0.2,  else 0.3};\n"},
      {"switch inside a sum", "basic-event e = 1 + (switch { case x : 0.1, else 0.3 });", "",
       "basic-event e = 1 + (switch {case x: 0.1,  else 0.3});\n"},
      {"case without comma", "basic-event e = switch { case x == 1 : 0.1 else 0.3 };",
       "10093@1:48 10093@1:48", "basic-event e;\n"},
      {"string in place of a number", "basic-event e = \"x\";", "10090@1:19 10093@1:19",
       "basic-event e;\n"},
      {"integer beyond 32 bits", "parameter p = 4294967296;", "10072@1:25", "parameter p;\n"},
      {"reals keep their digits, and a point", "parameter p = 1.23456789e-05 + 0.1 + 2.0 + 3;", "",
       "parameter p = 1.23456789e-05 + 0.1 + 2.0 + 3;\n"},
      {"constants and keywords", "parameter p = pi * mission-time + parameter q;", "",
       "parameter p = pi * mission-time + q;\n"},
      {"logic and comparison", "parameter p = not a and b or c <= 2;", "",
       "parameter p = not a and b or c <= 2;\n"},
      {"comparison of comparisons", "parameter p = (a == b) != c;", "",
       "parameter p = (a == b) != c;\n"},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(VORTModelParser, PureNamesAreSingleComponents) {
  Engine engine;
  ASSERT_EQ(engine.ReadText("#pure-model\ngate a.b = c.d;"), 0u);
  VORTVariable* gate = static_cast<VORTVariable*>(engine.model->GetDeclarations()->GetFirstItem());
  EXPECT_EQ(gate->GetPath()->GetNumberOfComponents(), 1);
  EXPECT_EQ(gate->GetDefinition()->GetReferredPortPath()->GetNumberOfComponents(), 1);
  engine.Reset();
  ASSERT_EQ(engine.ReadText("gate g = a.b;"), 0u);
  gate = static_cast<VORTVariable*>(engine.model->GetDeclarations()->GetFirstItem());
  EXPECT_EQ(gate->GetDefinition()->GetReferredPortPath()->GetNumberOfComponents(), 2);
}

TEST(VORTModelParser, ReferenceKindsFollowTheKeyword) {
  Engine engine;
  ASSERT_EQ(engine.ReadText("gate g = basic-event e or f;"), 0u);
  VORTVariable* gate = static_cast<VORTVariable*>(engine.model->GetDeclarations()->GetFirstItem());
  QUILList* children = gate->GetDefinition()->GetChildren();
  auto type = [](void* term) {
    return static_cast<VORTTerm*>(term)->GetAttributes()->GetAttributeValueAsInt(
        "__REFERRED_PORT_TYPE__", 0);
  };
  EXPECT_EQ(type(children->GetFirstItem()), 302);
  EXPECT_EQ(type(children->GetLastItem()), 301);
}

TEST(VORTModelParser, DeepNestingIsASyntaxError) {
  for (const char* open : {"(", "not ", "-"}) {
    SCOPED_TRACE(open);
    std::string text = "gate g = ";
    std::string expression = "basic-event e = ";
    for (int k = 0; k < 5000; ++k) {
      text += std::string(open) == "-" ? "(" : open;
      expression += open;
    }
    Engine engine;
    EXPECT_NE(engine.ReadText(text + "a"), 0u);
    EXPECT_EQ(engine.Reports().substr(0, 5), "10090");
    EXPECT_NE(engine.ReadText(expression + "1"), 0u);
    EXPECT_EQ(engine.Reports().substr(0, 5), "10090");
  }
}

// Blocks count with parentheses: one level is left for the expression of the innermost event
// (at 1000 blocks the expression is the one too deep, and its declaration misses its ';').
TEST(VORTModelParser, DeepBlocksAreASyntaxErrorReportedOnce) {
  struct Case {
    int depth;
    const char* reports;
    unsigned errors;
  };
  for (const Case& c : {Case{999, "", 0}, Case{1000, "10090 10093", 2}, Case{1001, "10090", 1}, Case{300000, "10090", 1}}) {
    SCOPED_TRACE(c.depth);
    std::string text;
    for (int k = 0; k < c.depth; ++k) text += "block b\n";
    text += "basic-event e = 0.1;\n";
    for (int k = 0; k < c.depth; ++k) text += "end\n";
    Engine engine;
    EXPECT_EQ(engine.ReadText(text), c.errors);
    EXPECT_EQ(engine.Reports(), c.reports);
  }
}

// A model deeper than the reader reads (an inflated one, say) is written down to that depth
// with 1013, in both formats, rather than overflowing the stack.
TEST(VORTModelParser, WritersStopAtTheReadersDepth) {
  struct Case {
    int depth;
    const char* reports;
  };
  for (const Case& c : {Case{998, ""}, Case{5000, "1013"}}) {
    SCOPED_TRACE(c.depth);
    Engine engine;
    VORTContainer* block = engine.model;
    for (int k = 0; k < c.depth; ++k) block = block->NewBlock(new VORTPath("b", false));
    block->NewVariable(302, new VORTPath("e", false));
    const std::string native = engine.Native();
    EXPECT_EQ(engine.Reports(), c.reports);
    if (std::string(c.reports).empty()) {
      Engine again;
      EXPECT_EQ(again.ReadText(native), 0u) << again.ReportTexts();
    }
    engine.OpenPSA();
    EXPECT_EQ(engine.Reports(), c.reports);
  }
}

TEST(VORTModelParser, WrittenModelsReadBackTheSame) {
  const char* text =
      "#pure-model\n"
      "gate top \"\"\"Top \\t event & <more>\"\"\" = a or b and not (c or d) or atleast 2 (a, b, c);\n"
      "basic-event a = 0.001;\n"
      "basic-event b = exponential(1.23456789e-05, mission-time);\n"
      "basic-event c = (if p > 0.5 then 1 else 0) * 2;\n"
      "basic-event d = Weibull(0.5, 2, 0, mission-time) / (1 + p);\n"
      "parameter p = switch {case q == 1: 0.1,  else 0.3};\n"
      "parameter q = 1;\n"
      "parameter r = 2147483648.0 + 1e+20 + 0.0;\n"
      "house-event h = true;\n"
      "CCF-group G = MGL [x, y, z] [0.1, 0.2] 0.001;\n";
  Engine first;
  ASSERT_EQ(first.ReadText(text), 0u) << first.ReportTexts();
  const std::string written = first.Native();
  EXPECT_EQ(written, text);
  Engine second;
  ASSERT_EQ(second.ReadText(written), 0u) << second.ReportTexts();
  EXPECT_EQ(second.Native(), written);
}

// A NUL byte is one syntax error at its place, whatever the parser expected there; a file that
// starts with '<' is told to look like XML. Other errors keep their plain text.
TEST(VORTModelParser, BinaryAndXMLInputGiveOneSyntaxErrorThatSaysWhy) {
  struct Case {
    const char* name;
    std::string text;
    const char* report;
    const char* message;
  };
  const std::string nul(1, '\0');
  const char* kNul = "Syntax error (a NUL byte: the file is not text)\n";
  const Case cases[] = {
      {"NUL first", nul + nul + nul, "10090@1:1", kNul},
      {"NUL where an operand is expected", "gate g = a or\n" + nul + " b;", "10090@2:1", kNul},
      {"NUL where a ';' is expected", "gate g = a" + nul, "10090@1:11", kNul},
      {"NUL inside parentheses", "gate g = (a or (b" + nul, "10090@1:18", kNul},
      {"NUL inside an expression call", "basic-event e = exponential(1" + nul, "10090@1:30", kNul},
      {"NUL in a comment", "gate g = a;\n// note" + nul, "10090@2:8", kNul},
      {"Open-PSA file", "<?xml version=\"1.0\"?>\n<opsa-mef/>\n", "10090@1:2",
       "Syntax error (the file looks like XML: an Open-PSA model loads with format = open-psa)\n"},
      {"'<' later in the file", "gate g = a;\n< b", "10090@2:2", "Syntax error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    EXPECT_EQ(engine.ReadText(c.text), 1u);
    // Texts first: Reports empties the list.
    Engine again;
    again.ReadText(c.text);
    EXPECT_EQ(again.ReportTexts(), c.message);
    EXPECT_EQ(engine.Reports(true), c.report);
  }
}

// The native format has no quoting: every name that would not read back as itself is found, in
// declarations, formulas, expressions and common-cause groups, and so is a label that would not.
TEST(VORTModelParser, NamesTheNativeFormatCannotHoldAreFound) {
  struct Case {
    const char* name;
    const char* body;
    const char* found;
    const char* what = "name";
  };
  const Case cases[] = {
      {"plain names", "<define-gate name=\"g\"><or><basic-event name=\"a\"/><gate name=\"h\"/></or>"
                      "</define-gate><define-parameter name=\"p\"><float value=\"1\"/></define-parameter>",
       nullptr},
      {"gate", "<define-gate name=\"or\"><basic-event name=\"a\"/></define-gate>", "or"},
      {"referred basic event",
       "<define-gate name=\"g\"><and><basic-event name=\"a\"/><basic-event name=\"exponential\"/>"
       "</and></define-gate>",
       "exponential"},
      {"basic event", "<define-basic-event name=\"true\"><float value=\"0.1\"/></define-basic-event>",
       "true"},
      {"parameter referred in an expression",
       "<define-basic-event name=\"e\"><mul><float value=\"2\"/><parameter name=\"mission-time\"/>"
       "</mul></define-basic-event>",
       "mission-time"},
      {"house event", "<define-house-event name=\"end\"><constant value=\"true\"/></define-house-event>",
       "end"},
      {"CCF member",
       "<define-CCF-group name=\"G\" model=\"beta-factor\"><members><basic-event name=\"a\"/>"
       "<basic-event name=\"block\"/></members><factors><float value=\"0.1\"/></factors>"
       "<float value=\"0.001\"/></define-CCF-group>",
       "block"},
      {"CCF group", "<define-CCF-group name=\"atleast\" model=\"beta-factor\"><members>"
                    "<basic-event name=\"a\"/><basic-event name=\"b\"/></members><factors>"
                    "<float value=\"0.1\"/></factors><float value=\"0.001\"/></define-CCF-group>",
       "atleast"},
      {"not an identifier", "<define-gate name=\"g\"><basic-event name=\"1st\"/></define-gate>", "1st"},
      {"first in declaration order",
       "<define-gate name=\"g\"><basic-event name=\"not\"/></define-gate>"
       "<define-basic-event name=\"gate\"><float value=\"0.1\"/></define-basic-event>",
       "not"},
      {"label ending with a quote",
       "<define-gate name=\"g\"><label>pumps A and B, \"both\"</label><basic-event name=\"a\"/>"
       "</define-gate>",
       "pumps A and B, \"both\"", "label"},
      {"label with three quotes", "<define-basic-event name=\"e\"><label>a \"\"\" b</label>"
                                  "<float value=\"0.1\"/></define-basic-event>",
       "a \"\"\" b", "label"},
      {"parameter label", "<define-parameter name=\"p\"><label>x\"</label><float value=\"1\"/>"
                          "</define-parameter>",
       "x\"", "label"},
      {"labels that read back", "<define-gate name=\"g\"><label>\"a\" and \"\"b\"\" c</label>"
                                "<basic-event name=\"a\"/></define-gate>",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    const std::string path = testing::TempDir() + "vort-names.xml";
    ASSERT_EQ(engine.ReadOpenPSA("<?xml version=\"1.0\"?>\n<opsa-mef>\n" + std::string(c.body) +
                                     "\n</opsa-mef>\n",
                                 path),
              0u)
        << engine.ReportTexts();
    std::remove(path.c_str());
    const char* what = nullptr;
    const char* found = VORTModelPrinter::FindUnwritableName(engine.model, &what);
    if (c.found == nullptr) {
      EXPECT_EQ(found, nullptr) << found;
    } else {
      EXPECT_STREQ(found, c.found);
      EXPECT_STREQ(what, c.what);
    }
  }
  // Blocks, classes, instances and aliases of the native format: their names and the paths they
  // refer to.
  Engine engine;
  ASSERT_EQ(engine.ReadText("class C basic-event e = 0.1; end\nblock B C c1; embeds c1.e as x; end\n"),
            0u);
  EXPECT_EQ(VORTModelPrinter::FindUnwritableName(engine.model), nullptr);
  VORTContainer* block = engine.model->NewBlock(new VORTPath("b", false));
  block->NewBlock(new VORTPath("b", false))->NewVariable(302, new VORTPath("if", false));
  EXPECT_STREQ(VORTModelPrinter::FindUnwritableName(engine.model), "if");
}
