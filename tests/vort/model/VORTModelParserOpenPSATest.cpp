// Tests of VORTModelParser on Open-PSA files: roots, declarations, formulas, expressions and
// common-cause groups, the forms of other tools, entities, and their reports.
#include "vort/model/VORTModelParser.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "quil/src/Containers/QUILList.h"
#include "tests/vort/model/VORTFormatsTestHelpers.h"
#include "vort/model/VORTModel.h"

using vorttest::Engine;

namespace {

namespace fs = std::filesystem;

// A temporary folder for the files the reader opens by name.
class Folder {
public:
  // mkdtemp overwrites the six X in place to make a unique name, so it needs a writable buffer and
  // not a literal. When it fails, path stays empty and File gives bare names, relative to the
  // working directory.
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "vort-opsa-XXXXXX").string();
    if (mkdtemp(&pattern[0]) != nullptr) path = pattern;
  }
  // The overload with an error code does not throw when the removal fails, which matters in a
  // destructor: an exception leaving it would end the whole test program.
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  // Returns a string by value, so a c_str() taken from the result is valid only within the same
  // full expression, as in the calls that pass it straight to the reader.
  std::string File(const char* name) const { return (path / name).string(); }
  fs::path path;
};

struct Case {
  const char* name;
  // The elements under the root; the first of them is on line 3.
  const char* body;
  // Reports as code@line, empty when the file reads without error.
  const char* reports;
  // The model written back in the native format.
  const char* written;
};

std::string Document(const char* body, const char* root = "opsa-mef",
                     const char* attributes = "") {
  return std::string("<?xml version=\"1.0\"?>\n<") + root + attributes + ">\n" + body + "\n</" +
         root + ">\n";
}

// Each case gets a new Engine, so no declaration carries over to the next one, while the folder
// and the file name m.xml are shared by all of them.
void RunCases(const Case* cases, size_t count) {
  Folder folder;
  for (size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.interpreter.GetMessenger();
    unsigned errors = engine.ReadOpenPSA(Document(c.body), folder.File("m.xml"));
    // The reader prints its messages when it fails: what is left are those it does not print.
    std::string reports = engine.Reports(true);
    EXPECT_EQ(reports, "");
    // Only whether the read fails is compared here: a row with "10094@3" asks for some error.
    // Codes and lines are compared in the tests that go through ReportsOf.
    EXPECT_EQ(errors != 0, std::string(c.reports) != "");
    // Checked after a failed read too, so a row also fixes what a refused element leaves behind:
    // the gate with an empty "and" stays as "gate g;".
    EXPECT_EQ(engine.Native(), c.written);
  }
}

// The reports of a failing read, taken before they are printed.
std::string ReportsOf(const char* body, const char* root = "opsa-mef",
                      const char* attributes = "") {
  // Takes the reader's two steps one by one, parsing the XML and then reading the document into
  // the model, because the messages are still held by the messenger at that point. The body, root
  // and attributes go through Document, so the usual line numbers apply.
  Folder folder;
  Engine engine;
  std::string path = folder.File("m.xml");
  FILE* file = std::fopen(path.c_str(), "w");
  std::string text = Document(body, root, attributes);
  std::fwrite(text.data(), 1, text.size(), file);
  // The file must be closed before it is opened again for reading, otherwise buffered text might
  // not have reached it yet.
  std::fclose(file);
  QUILXMLDocument* document = new QUILXMLDocument();
  VORTModelParser* parser = engine.interpreter.GetModelParser();
  file = std::fopen(path.c_str(), "r");
  parser->SetInputFileName(path.c_str());
  // The result is used as an error count: anything but 0 means there is no usable document, and
  // the second step is skipped.
  unsigned errors = static_cast<unsigned>(parser->ParseFile(document, file));
  std::fclose(file);
  if (errors == 0) parser->ReadOpenPSADocument(&errors, document, engine.model);
  // The document is this function's to delete, on both paths. The messages are read afterwards,
  // from the messenger.
  delete document;
  std::string reports;
  QUILCursor* cursor = engine.Messenger()->NewCursorOnMessages();
  // The cursor comes from the messenger but is deleted by the caller.
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    QUILMessage* message = static_cast<QUILMessage*>(cursor->GetItem());
    if (!reports.empty()) reports += " ";
    // The entries are joined by blanks in the order of the messages, so two of them read "10099@3
    // 10094@3".
    reports += std::to_string(message->GetCode()) + "@" + std::to_string(message->GetLineNumber());
  }
  delete cursor;
  return reports;
}

}  // namespace

TEST(VORTModelParserOpenPSA, ReadsAndWritesBack) {
  // Many rows show a rewriting and not a copy. A xor becomes "cardinality 1, 1", iff its negation,
  // and imply "(not a or b)". The mission time that ends a periodic test is dropped, so 4, 5 and
  // 11 arguments become 3, 4 and 10, while a test of 3 stays as it is. Factors are sorted by
  // level: 0.1 at level 2 and 0.9 at level 1 give [0.9, 0.1]. A public component dissolves into
  // the model; a private one becomes a block, in which names from outside get the prefix "owner."
  // and its own names do not.
  const Case cases[] = {
      {"gate over basic events",
       "<define-gate name=\"top\"><or><basic-event name=\"a\"/><basic-event name=\"b\"/></or>"
       "</define-gate><define-basic-event name=\"a\"><float value=\"0.1\"/></define-basic-event>",
       "", "gate top = a or b;\nbasic-event a = 0.1;\n"},
      {"gate without formula", "<define-gate name=\"g\"/>", "", "gate g;\n"},
      {"and without argument", "<define-gate name=\"g\"><and/></define-gate>", "10094@3", "gate g;\n"},
      {"labels, the second wins",
       "<define-gate name=\"g\"><label>one</label><label>two</label><gate name=\"h\"/></define-gate>",
       "", "gate g \"\"\"two\"\"\" = h;\n"},
      {"empty label and comment label",
       "<define-gate name=\"g\"><label></label><label><!-- c --></label><gate name=\"h\"/></define-gate>",
       "", "gate g = h;\n"},
      {"entities and numeric references decoded",
       "<define-gate name=\"g\"><label>p &lt; 1e-3 &amp; q &#x3e; &#65;</label><gate name=\"h\"/>"
       "</define-gate>",
       "", "gate g \"\"\"p < 1e-3 & q > A\"\"\" = h;\n"},
      {"wrappers of the standard and of the engine",
       "<define-fault-tree name=\"FT\"><label>ignored</label><fault-tree><define-gate name=\"g\">"
       "<gate name=\"h\"/></define-gate></fault-tree></define-fault-tree>"
       "<model-data><define-house-event name=\"h\"><constant value=\"true\"/></define-house-event>"
       "</model-data>",
       "", "gate g = h;\nhouse-event h = true;\n"},
      {"true and false are expressions everywhere",
       "<define-basic-event name=\"e\"><true/></define-basic-event>"
       "<define-parameter name=\"p\"><bool value=\"false\"/></define-parameter>",
       "", "basic-event e = true;\nparameter p = false;\n"},
      {"a basic event without expression",
       "<define-basic-event name=\"e\"><label>later</label></define-basic-event>", "",
       "basic-event e \"\"\"later\"\"\";\n"},
      {"xor, iff and imply",
       "<define-gate name=\"g\"><or><xor><event name=\"a\"/><event name=\"b\"/></xor>"
       "<iff><event name=\"a\"/><event name=\"b\"/></iff>"
       "<imply><event name=\"a\"/><event name=\"b\"/></imply></or></define-gate>",
       "", "gate g = cardinality 1, 1 (a, b) or not cardinality 1, 1 (a, b) or (not a or b);\n"},
      {"bounded connectives",
       "<define-gate name=\"g\"><atleast min=\"2\"><event name=\"a\"/><event name=\"b\"/>"
       "<event name=\"c\"/></atleast></define-gate>"
       "<define-gate name=\"h\"><cardinality min=\"1\" max=\"2\"><event name=\"a\"/></cardinality>"
       "</define-gate>",
       "", "gate g = atleast 2 (a, b, c);\ngate h = cardinality 1, 2 (a);\n"},
      {"standard's mission time, strings and attributes",
       "<define-parameter name=\"p\" unit=\"hours\"><attributes><attribute name=\"x\" value=\"y\"/>"
       "</attributes><mul><system-mission-time/><int value=\"2\"/></mul></define-parameter>"
       "<define-parameter name=\"s\"><string value=\"fast\"/></define-parameter>",
       "", "parameter p = mission-time * 2;\nparameter s = \"fast\";\n"},
      {"treegen's operators",
       "<define-parameter name=\"p\"><ifThenElse><bool value=\"true\"/><pos><int value=\"5\"/></pos>"
       "<Real><float value=\"2.5\"/></Real></ifThenElse></define-parameter>"
       "<define-parameter name=\"m\"><symbol value=\"fast\"/></define-parameter>",
       "", "parameter p = if true then 5 else 2.5;\nparameter m = \"fast\";\n"},
      {"treegen's uniform delay",
       "<define-basic-event name=\"e\"><uniform><float value=\"1\"/><float value=\"3\"/>"
       "<mission-time/></uniform></define-basic-event>",
       "",
       "basic-event e = if mission-time < 1.0 then 0 else (if mission-time >= 3.0 then 1 else "
       "(mission-time - 1.0) / (3.0 - 1.0));\n"},
      {"integral reals beyond 32 bits stay reals",
       "<define-basic-event name=\"e\"><mul><float value=\"2147483648\"/><float value=\"12345678901\"/>"
       "</mul></define-basic-event>",
       "", "basic-event e = 2147483648.0 * 12345678901.0;\n"},
      {"the standard's periodic tests end with the time",
       "<define-parameter name=\"a\"><periodic-test><float value=\"1e-4\"/><float value=\"720\"/>"
       "<float value=\"360\"/><system-mission-time/></periodic-test></define-parameter>"
       "<define-parameter name=\"b\"><periodic-test><float value=\"1e-4\"/><float value=\"0.1\"/>"
       "<float value=\"720\"/><float value=\"100\"/><mission-time/></periodic-test></define-parameter>"
       "<define-parameter name=\"c\"><periodic-test><float value=\"1\"/><float value=\"2\"/>"
       "<float value=\"3\"/><float value=\"4\"/><float value=\"5\"/><float value=\"6\"/>"
       "<float value=\"7\"/><bool value=\"true\"/><float value=\"9\"/><float value=\"10\"/>"
       "<system-mission-time/></periodic-test></define-parameter>"
       "<define-parameter name=\"d\"><periodic-test><float value=\"1e-4\"/><float value=\"720\"/>"
       "<float value=\"360\"/></periodic-test></define-parameter>",
       "",
       "parameter a = periodic-test(0.0001, 7.2e+02, 3.6e+02);\n"
       "parameter b = periodic-test(0.0001, 0.1, 7.2e+02, 1e+02);\n"
       "parameter c = periodic-test(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, true, 9.0, 1e+01);\n"
       "parameter d = periodic-test(0.0001, 7.2e+02, 3.6e+02);\n"},
      {"MGL group in the engine's layout",
       "<define-CCF-group name=\"G\" model=\"MGL\"><members><basic-event name=\"a\"/>"
       "<basic-event name=\"b\"/><basic-event name=\"c\"/></members><factors><float value=\"0.1\"/>"
       "<float value=\"0.2\"/></factors><float value=\"0.001\"/></define-CCF-group>",
       "", "CCF-group G = MGL [a, b, c] [0.1, 0.2] 0.001;\n"},
      {"beta-factor group of four",
       "<define-CCF-group name=\"G\" model=\"beta-factor\"><members><basic-event name=\"a\"/>"
       "<basic-event name=\"b\"/><basic-event name=\"c\"/><basic-event name=\"d\"/></members>"
       "<factors><float value=\"0.1\"/></factors><float value=\"0.001\"/></define-CCF-group>",
       "", "CCF-group G = beta-factor [a, b, c, d] [0.1] 0.001;\n"},
      {"standard layout with levels",
       "<define-CCF-group name=\"G\" model=\"alpha-factor\"><members><basic-event name=\"a\"/>"
       "<basic-event name=\"b\"/></members><distribution><float value=\"0.001\"/></distribution>"
       "<factors><factor level=\"2\"><float value=\"0.1\"/></factor><factor level=\"1\">"
       "<float value=\"0.9\"/></factor></factors></define-CCF-group>",
       "", "CCF-group G = alpha-factor [a, b] [0.9, 0.1] 0.001;\n"},
      {"standard layout with one factor",
       "<define-CCF-group name=\"G\" model=\"beta-factor\"><members><basic-event name=\"a\"/>"
       "<basic-event name=\"b\"/><basic-event name=\"c\"/></members><distribution>"
       "<float value=\"0.001\"/></distribution><factor><float value=\"0.1\"/></factor>"
       "</define-CCF-group>",
       "", "CCF-group G = beta-factor [a, b, c] [0.1] 0.001;\n"},
      {"engine structure",
       "<block name=\"B\"><label>Main</label><define-gate name=\"g\"><gate name=\"h\"/></define-gate>"
       "</block><class name=\"C\"/><instance name=\"i\" class=\"C\"/><clones name=\"k\" block=\"B\"/>"
       "<embeds name=\"x\" embedded=\"B.g\"/><extends extended=\"B\"/>",
       "",
       "block B \"\"\"Main\"\"\"\n\tgate g = h;\nend\nclass C\nend\nC i;\nclones B as k;\n"
       "embeds B.g as x;\nextends B ;\n"},
      {"public and private components",
       "<define-gate name=\"top\"><gate name=\"k.out\"/></define-gate>"
       "<define-component name=\"p\"><define-gate name=\"shared\"><event name=\"r\"/></define-gate>"
       "</define-component><define-component name=\"k\" role=\"private\"><define-gate name=\"out\">"
       "<or><event name=\"r\"/><event name=\"shared\"/><event name=\"own\"/></or></define-gate>"
       "<define-basic-event name=\"own\"><float value=\"0.5\"/></define-basic-event>"
       "</define-component><define-basic-event name=\"r\"><float value=\"0.1\"/></define-basic-event>",
       "",
       "gate top = k.out;\ngate shared = r;\nblock k\n\tgate out = owner.r or owner.shared or own;\n"
       "\tbasic-event own = 0.5;\nend\nbasic-event r = 0.1;\n"},
  };
  // The count comes from the array itself, so rows can be added without touching this line.
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(VORTModelParserOpenPSA, ErrorsAndWhereTheyStop) {
  // No written model here, in contrast to Case: reports is the complete list of messages, so an
  // additional message or another order fails the row.
  struct ErrorCase {
    const char* name;
    const char* body;
    const char* reports;
  };
  const ErrorCase cases[] = {
      {"gate with two formulas", "<define-gate name=\"g\">\n<gate name=\"a\"/>\n<gate name=\"b\"/>"
                                 "</define-gate>",
       "10012@5"},
      {"not with two arguments",
       "<define-gate name=\"g\"><not><event name=\"a\"/><event name=\"b\"/></not></define-gate>",
       "10094@3"},
      {"xor of three", "<define-gate name=\"g\"><xor><event name=\"a\"/><event name=\"b\"/>"
                       "<event name=\"c\"/></xor></define-gate>",
       "10094@3"},
      {"atleast without min", "<define-gate name=\"g\"><atleast/></define-gate>", "10070@3"},
      {"min not an integer", "<define-gate name=\"g\"><atleast min=\"two\"/></define-gate>",
       "10072@3"},
      {"min beyond 32 bits", "<define-gate name=\"g\"><atmost max=\"4294967296\"/></define-gate>",
       "10072@3"},
      {"constant not a Boolean",
       "<define-house-event name=\"h\"><constant value=\"yes\"/></define-house-event>", "10071@3"},
      {"bool not a Boolean", "<define-parameter name=\"p\"><bool value=\"1\"/></define-parameter>",
       "10071@3"},
      {"int not an integer", "<define-parameter name=\"p\"><int value=\"1.5\"/></define-parameter>",
       "10072@3"},
      {"float not a real", "<define-parameter name=\"p\"><float value=\"x\"/></define-parameter>",
       "10073@3"},
      {"two expressions in a parameter",
       "<define-parameter name=\"p\"><int value=\"1\"/>\n<int value=\"2\"/></define-parameter>",
       "10012@4"},
      {"basic event with two expressions",
       "<define-basic-event name=\"e\"><int value=\"1\"/><int value=\"2\"/></define-basic-event>",
       "10094@3"},
      {"unknown riskspectrum model",
       "<define-basic-event name=\"e\" riskspectrum:model=\"rate\"><float value=\"1\"/>"
       "</define-basic-event>",
       "10099@3 10094@3"},
      {"arity", "<define-parameter name=\"p\"><exponential><int value=\"1\"/><int value=\"1\"/>"
                "<int value=\"1\"/></exponential></define-parameter>",
       "10094@3"},
      {"treegen's integer division", "<define-parameter name=\"p\"><intdiv/></define-parameter>",
       "10090@3"},
      {"first error stops", "<define-gate/>\n<define-gate/>", "10070@3"},
      {"text among declarations", "some text", "10090@3"},
      {"block in a pure model", "<block name=\"B\"/>", "10090@3"},
      {"factors before members",
       "<define-CCF-group name=\"G\" model=\"MGL\"><factors/><members/><float value=\"1\"/>"
       "</define-CCF-group>",
       "10081@3"},
      {"one member",
       "<define-CCF-group name=\"G\" model=\"MGL\">\n<members><basic-event name=\"a\"/></members>"
       "<factors/><float value=\"1\"/></define-CCF-group>",
       "10086@4"},
      {"ill-formed member",
       "<define-CCF-group name=\"G\" model=\"MGL\"><members>\n<gate name=\"a\"/></members>"
       "</define-CCF-group>",
       "10087@4"},
      {"unknown CCF model", "<define-CCF-group name=\"G\" model=\"delta\"/>", "10083@3"},
      {"wrong number of factors",
       "<define-CCF-group name=\"G\" model=\"beta-factor\"><members><basic-event name=\"a\"/>"
       "<basic-event name=\"b\"/></members><factors><float value=\"0.1\"/><float value=\"0.2\"/>"
       "</factors><float value=\"1\"/></define-CCF-group>",
       "12103@3"},
      {"event tree", "<define-event-tree name=\"T\"/>", "10095@3"},
      {"initiating event", "<define-initiating-event name=\"I\" event-tree=\"T\"/>", "10095@3"},
      {"alignment", "<model-data/>\n<define-alignment name=\"A\"/>", "10095@4"},
      {"substitution", "<define-substitution name=\"S\"/>", "10095@3"},
      {"external function",
       "<define-parameter name=\"p\"><mul><float value=\"2\"/>\n<extern-function name=\"f\"/></mul>"
       "</define-parameter>",
       "10095@4"},
      {"periodic test at another time than the mission time",
       "<define-parameter name=\"p\"><periodic-test><float value=\"1e-4\"/><float value=\"720\"/>"
       "<float value=\"360\"/><float value=\"500\"/></periodic-test></define-parameter>",
       "10095@3"},
      {"periodic test of six", "<define-parameter name=\"p\"><periodic-test><float value=\"1\"/>"
       "<float value=\"1\"/><float value=\"1\"/><float value=\"1\"/><float value=\"1\"/>"
       "<system-mission-time/></periodic-test></define-parameter>",
       "10094@3"},
      {"class already defined", "<class name=\"C\"/>\n<class name=\"C\"/>", "10020@4"},
      {"class named like a block", "<block name=\"C\"/>\n<class name=\"C\"/>", "10021@4"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool pure = std::string(c.name) == "block in a pure model";
    std::string body = pure ? std::string("<attributes><attribute name=\"pure\" value=\"true\"/>"
                                          "</attributes>") + c.body
                            : c.body;
    // body outlives the call, so handing over its c_str() is enough.
    EXPECT_EQ(ReportsOf(body.c_str()), c.reports);
  }
}

// No connective goes without arguments: written natively as "()" it would not read back.
TEST(VORTModelParserOpenPSA, AConnectiveWithoutArgumentsIsRefusedNamingItsGate) {
  // formula is placed inside gate g; detail is the part of the message between the parentheses,
  // which has to name both the gate and the connective.
  struct EmptyCase {
    const char* formula;
    const char* detail;
  };
  // The last two rows are the less obvious ones. A connective that holds only a comment counts as
  // empty. In the nested row the outer "or" has arguments and the inner "and" has none, so the
  // detail names the inner connective but still the gate around both.
  const EmptyCase cases[] = {
      {"<and/>", "gate g: <and> without arguments"},
      {"<or></or>", "gate g: <or> without arguments"},
      {"<nand/>", "gate g: <nand> without arguments"},
      {"<nor/>", "gate g: <nor> without arguments"},
      {"<atleast min=\"1\"/>", "gate g: <atleast> without arguments"},
      {"<atmost max=\"1\"/>", "gate g: <atmost> without arguments"},
      {"<cardinality min=\"0\" max=\"1\"/>", "gate g: <cardinality> without arguments"},
      {"<not/>", "gate g: <not> without arguments"},
      {"<xor/>", "gate g: <xor> without arguments"},
      {"<iff/>", "gate g: <iff> without arguments"},
      {"<imply/>", "gate g: <imply> without arguments"},
      {"<and><!-- only a comment --></and>", "gate g: <and> without arguments"},
      {"<or><event name=\"a\"/>\n<and/></or>", "gate g: <and> without arguments"},
  };
  Folder folder;
  for (const EmptyCase& c : cases) {
    SCOPED_TRACE(c.formula);
    // A new engine for each formula: a gate g left from the row before would disturb both the
    // error count and the written model.
    Engine engine;
    const std::string body = std::string("<define-gate name=\"g\">") + c.formula + "</define-gate>";
    // The reader prints its messages: they are read on standard error.
    testing::internal::CaptureStderr();
    const unsigned errors = engine.ReadOpenPSA(Document(body.c_str()), folder.File("m.xml"));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, 1u);
    const int line = std::string(c.formula).find('\n') != std::string::npos ? 4 : 3;
    // The whole output is compared, so a second message, or one without the file name, would fail
    // as well.
    EXPECT_EQ(printed, "ERROR code: 10094 file: " + folder.File("m.xml") + " line: " +
                           std::to_string(line) + "\nUnexpected number of children (" + c.detail +
                           ")\n---\n\n");
    // The gate itself stays declared; the refused formula is not attached to it.
    EXPECT_EQ(engine.Native(), "gate g;\n");
  }
  // A connective with an argument stays as it was.
  Engine engine;
  // One argument is enough for a connective, and this read must give no error.
  EXPECT_EQ(engine.ReadOpenPSA(Document("<define-gate name=\"g\"><and><event name=\"a\"/></and>"
                                        "</define-gate>"),
                               folder.File("m.xml")),
            0u);
  // With a single argument there is nothing to join, so the native text shows just the argument
  // and no "and".
  EXPECT_EQ(engine.Native(), "gate g = a;\n");
}

TEST(VORTModelParserOpenPSA, RootsAndPurity) {
  // The blocks below each create their own Engine, since purity and root name are kept in the
  // model and would otherwise reach the next check. The folder and the name r.xml are shared.
  Folder folder;
  {
    // open-psa wins over an earlier opsa-mef.
    Engine engine;
    // The text has two root elements, which XML proper does not allow, but the reader accepts it.
    // Gate x belongs to the root that loses and must not appear in the model.
    std::string text =
        "<?xml version=\"1.0\"?>\n<opsa-mef><define-gate name=\"x\"/></opsa-mef>\n"
        "<open-psa><define-gate name=\"y\"/></open-psa>\n";
    EXPECT_EQ(engine.ReadOpenPSA(text, folder.File("r.xml")), 0u);
    EXPECT_EQ(engine.Native(), "gate y;\n");
  }
  {
    Engine engine;
    EXPECT_EQ(engine.ReadOpenPSA(Document("<define-basic-event name=\"e\" riskspectrum:model="
                                          "\"probability\"><float value=\"1e-3\"/>"
                                          "</define-basic-event>",
                                          "riskspectrum:opsa-mef"),
                                 folder.File("r.xml")),
              0u);
    // The model remembers under which root it was read, and the writer uses that name again in the
    // document type below.
    EXPECT_STREQ(engine.model->GetOpenPSARootName(), "riskspectrum:opsa-mef");
    const std::string xml = engine.OpenPSA();
    EXPECT_NE(xml.find("<!DOCTYPE riskspectrum:opsa-mef>"), std::string::npos);
    // The model attribute of the event must survive the way through the model and back into XML.
    EXPECT_NE(xml.find("riskspectrum:model=\"probability\""), std::string::npos);
  }
  {
    // pure="false" clears the purity asked for; names are then split at dots.
    Engine engine;
    // Purity is set on the model before the read, so the check after it can tell a cleared flag
    // from one that was never set.
    engine.model->SetPure(true);
    std::string text = "<?xml version=\"1.0\"?>\n<opsa-mef pure=\"false\"><define-gate name=\"a.b\"/>"
                       "</opsa-mef>\n";
    EXPECT_EQ(engine.ReadOpenPSA(text, folder.File("r.xml")), 0u);
    EXPECT_FALSE(engine.model->IsPure());
  }
  {
    // The standard's attribute entry sets the purity, and a pure model is written with it.
    Engine engine;
    // The attribute entry comes before the gate. In a pure model the dot is part of the name, so
    // "a.b" stays one gate instead of being split.
    EXPECT_EQ(engine.ReadOpenPSA(Document("<attributes><attribute name=\"pure\" value=\"true\"/>"
                                          "</attributes><define-gate name=\"a.b\"/>"),
                                 folder.File("r.xml")),
              0u);
    EXPECT_TRUE(engine.model->IsPure());
    // The native text carries the purity as its first line, so it is not lost when that text is
    // read again.
    EXPECT_EQ(engine.Native(), "#pure-model\ngate a.b;\n");
    EXPECT_NE(engine.OpenPSA().find("<attribute name=\"pure\" value=\"true\" />"), std::string::npos);
  }
  EXPECT_EQ(ReportsOf("", "opsa-mef", " pure=\"yes\""), "10071@2");
  // A root of another name leaves no element to point at, and the report has -1 in place of a
  // line.
  EXPECT_EQ(ReportsOf("", "model"), "10004@-1");
}

TEST(VORTModelParserOpenPSA, ASecondFileAddsToTheModel) {
  Folder folder;
  Engine engine;
  EXPECT_EQ(engine.ReadOpenPSA(Document("<define-gate name=\"g\"/>"), folder.File("a.xml")), 0u);
  // The same engine reads a second file. The declarations of the first stay, and those of the
  // second follow in reading order.
  EXPECT_EQ(engine.ReadOpenPSA(Document("<define-gate name=\"h\"/>"), folder.File("b.xml")), 0u);
  EXPECT_EQ(engine.Native(), "gate g;\ngate h;\n");
}

TEST(VORTModelParserOpenPSA, MissingFilesAndFoldersAreReportedAndKept) {
  Folder folder;
  Engine engine;
  // One counter for all three calls: each failure adds one to it and none resets it, which gives 3
  // at the end.
  unsigned errors = 0;
  // A null file name is a case of its own, reported as 10001; a missing file and a folder both
  // give 10003.
  engine.interpreter.GetModelParser()->ParseOpenPSAFile(&errors, nullptr, engine.model);
  engine.interpreter.GetModelParser()->ParseOpenPSAFile(&errors, folder.File("none.xml").c_str(),
                                                        engine.model);
  engine.interpreter.GetModelParser()->ParseOpenPSAFile(&errors, folder.path.c_str(), engine.model);
  EXPECT_EQ(errors, 3u);
  // The messages are still held after the calls, one for each call and in the same order.
  EXPECT_EQ(engine.Reports(), "10001 10003 10003");
}

TEST(VORTModelParserOpenPSA, WrittenDocumentsReadBackTheSame) {
  // This text must be exactly in the writer's own form, blanks and number formats included,
  // because it is compared below with what the second engine writes. The label holds quotes, an
  // ampersand and angle brackets, which need escaping in XML. 4294967296.0 is beyond 32 bits and
  // has to come back as a real.
  const char* text =
      "#pure-model\n"
      "gate top \"\"\"say \"x\" & <y>\"\"\" = a.b or cardinality 1, 1 (a.b, c) or not h;\n"
      "basic-event a.b = true;\n"
      "basic-event c = 1.23456789e-05 * mission-time;\n"
      "basic-event d = 4294967296.0;\n"
      "house-event h = false;\n"
      "CCF-group G = MGL [x, y, z] [0.1, 0.2] 0.001;\n";
  Folder folder;
  Engine first;
  // Nothing after this makes sense without the first model, so a failed read stops the test and
  // prints its reports.
  ASSERT_EQ(first.ReadText(text), 0u) << first.ReportTexts();
  const std::string xml = first.OpenPSA();
  // The pieces show where the two formats differ. "cardinality 1, 1" goes out as a xor and
  // mission-time as system-mission-time. The value true of a basic event is a bool element, while
  // the value of a house event is a constant. The two MGL factors of three members reach level 3,
  // not 2.
  for (const char* piece :
       {"<!DOCTYPE opsa-mef>", "<attribute name=\"pure\" value=\"true\" />",
        "say &quot;x&quot; &amp; &lt;y&gt;", "<bool value=\"true\" />", "<xor >",
        "<system-mission-time />", "<float value=\"1.23456789e-05\" />",
        "<constant value=\"false\" />", "<factor level=\"3\" >"}) {
    SCOPED_TRACE(piece);
    EXPECT_NE(xml.find(piece), std::string::npos) << xml;
  }
  Engine second;
  ASSERT_EQ(second.ReadOpenPSA(xml, folder.File("w.xml")), 0u);
  // Equal native text shows that nothing was lost on the way out to XML and back in.
  EXPECT_EQ(second.Native(), text);
  // Writing the second model gives the same XML again, so another round trip would change nothing
  // more.
  EXPECT_EQ(second.OpenPSA(), xml);
}
