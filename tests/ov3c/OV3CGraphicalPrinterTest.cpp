// Tests of the block-diagram printer: ports, boxes, connection boxes and polylines.
#include "ov3c/compiler/OV3CGraphicalPrinter.h"

#include <string>

#include <gtest/gtest.h>

#include "ov3c/frontend/OV3Model.h"
#include "tests/ov3c/OV3CPrinterTestSupport.h"

namespace {

// What one run of the printer gave: result is the value PrintGraphical returned, 0 for a good
// diagram and 1 for the failing one below, and -1 when there was no model to print.
struct Diagram {
  int result;
  std::string text;
};

// Reads the source into a model and prints its diagram into a string. A failed read is only an
// EXPECT, so a model that exists is still printed, with the read log in the failure message; a
// null model returns early with -1 and a marker text, because the lambda dereferences it.
Diagram Graphical(const std::string& source, const char* main = "") {
  ov3cmodeltest::Read read;
  int r = read.Source(source, main);
  EXPECT_EQ(0, r) << read.Log();
  if (read.Model() == nullptr) return {-1, "<no model>"};
  // Starts at -1 so that a printer call that never happens cannot be taken for the success value
  // 0.
  int printed = -1;
  std::string text = ov3cprintertest::Printed([&](UTStreamWriter& writer) {
    OV3CGraphicalPrinter printer(*read.Model(), writer);
    printed = printer.PrintGraphical(UTString("ignored.xml"));
  });
  return {printed, text};
}

// Wraps a body in the fixed head and tail of a diagram. The body is pasted as it is, so it must
// bring its own four-space indentation and end with a line feed, or the closing tag would run on.
std::string Document(const std::string& model, const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE gxo>\n<gxo>\n  <define-model name=\"" + model +
         "\">\n" + body + "  </define-model>\n</gxo>\n";
}

// The quote of the name attribute is left open here, so rest has to begin with the closing quote:
// name "s" with rest "\" type=\"Boolean\" kind=\"init\">" gives name="s" type="Boolean"
// kind="init">.
std::string Port(const std::string& indent, const std::string& name, const std::string& rest) {
  return indent + "<define-port name=\"" + name + rest + "\n" + indent + "</define-port>\n";
}

// Source and target follow the flow of the value, not the order in the text: "x := y" is the line
// from y to x. The target arrow is fixed, and both adds the source arrow that ":=:" needs.
std::string Polyline(const std::string& indent, const std::string& source,
                     const std::string& target, bool both = false) {
  return indent + "<define-polyline source=\"" + source + "\" target=\"" + target +
         (both ? "\" sourceArrow=\"true\"" : "\" sourceArrow=\"false\"") +
         " targetArrow=\"true\">\n" + indent + "</define-polyline>\n";
}

// Stops right after the assertion keyword on purpose: a test appends one instruction and the
// closing "end" to make a whole block.
const char* const kFlows =
    "block M\n  Boolean a, b, c, x, y, z (reset = false);\n  assertion\n";

}  // namespace

TEST(OV3CGraphicalPrinter, SingleStateVariableIsOnePort) {
  Diagram d = Graphical("block M\n  Boolean s (init = true);\nend\n");
  EXPECT_EQ(0, d.result);
  EXPECT_EQ(Document("M", Port("    ", "s", "\" type=\"Boolean\" kind=\"init\">")), d.text);
}

TEST(OV3CGraphicalPrinter, AssertionsBecomeConnectionsAndPolylines) {
  std::string ports;
  for (const char* v : {"a", "b", "c", "x", "y", "z"})
    ports += Port("    ", v, "\" type=\"Boolean\" kind=\"reset\">");
  const std::string in = "    ";
  // Pairs one instruction with the text expected after the six ports, which are the same for each
  // case. Connection names are the operator followed by a running number, given to the outer
  // operator first: in "(a or b) and c" the conjunction is and0 and the nested disjunction or1.
  // The line from or1 to and0 is expected twice, once with each of the two boxes.
  struct Case {
    const char* assertion;
    std::string body;
  } cases[] = {
      {"x := y;", Polyline(in, "y", "x")},
      {"x :=: y;", Polyline(in, "y", "x", true)},
      {"z := a and b;",
       in + "<define-connection name=\"and0\" type=\"and\">\n" + in + "  <input name=\"a\"/>\n" +
           in + "  <input name=\"b\"/>\n" + in + "  <output name=\"z\"/>\n" + in +
           "</define-connection>\n" + Polyline(in, "and0", "z") + Polyline(in, "a", "and0") +
           Polyline(in, "b", "and0")},
      {"z := (a or b) and c;",
       in + "<define-connection name=\"and0\" type=\"and\">\n" + in +
           "  <input name=\"or1\"/>\n" + in + "  <input name=\"c\"/>\n" + in +
           "  <output name=\"z\"/>\n" + in + "</define-connection>\n" +
           Polyline(in, "and0", "z") + Polyline(in, "c", "and0") + Polyline(in, "or1", "and0") +
           in + "<define-connection name=\"or1\" type=\"or\">\n" + in +
           "  <input name=\"a\"/>\n" + in + "  <input name=\"b\"/>\n" + in +
           "  <output name=\"and0\"/>\n" + in + "</define-connection>\n" +
           Polyline(in, "or1", "and0") + Polyline(in, "a", "or1") + Polyline(in, "b", "or1")},
      // A constant set on a flow variable of the main element itself is drawn in its box.
      {"x := true;",
       in + "<define-connection name=\"true0\" type=\"true\">\n" + in +
           "  <output name=\"x\"/>\n" + in + "</define-connection>\n" +
           Polyline(in, "true0", "x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assertion);
    Diagram d = Graphical(std::string(kFlows) + "    " + c.assertion + "\nend\n");
    EXPECT_EQ(0, d.result);
    EXPECT_EQ(Document("M", ports + c.body), d.text);
  }
}

TEST(OV3CGraphicalPrinter, ConstantAimedAtASubBlockIsDrawnInsideIt) {
  // The running number goes on from the sub-block to the enclosing block and follows the name
  // directly, so constants read oddly: 1 with number 0 is "10", the addition is "add1", 2 with
  // number 2 is "22" and 3 with number 3 is "33". Inside the box of S the target is plain "v", not
  // "S.v", and port w comes before the box although S is declared first.
  Diagram d = Graphical(
      "block M\n  block S\n    Integer v (reset = 0);\n  end\n  Integer w (reset = 0);\n"
      "  assertion\n    S.v := 1;\n    w := 2 + 3;\nend\n");
  EXPECT_EQ(0, d.result);
  const std::string box = "    ";
  const std::string inner = "      ";
  EXPECT_EQ(Document("M",
                     Port(box, "w", "\" type=\"Integer\" kind=\"reset\">") + box +
                         "<define-box name=\"S\" type=\"block\">\n" + inner +
                         "<define-connection name=\"10\" type=\"1\">\n" + inner +
                         "  <output name=\"v\"/>\n" + inner + "</define-connection>\n" +
                         Polyline(inner, "10", "v") +
                         Port(inner, "v", "\" type=\"Integer\" kind=\"reset\">") + box +
                         "</define-box>\n" + box +
                         "<define-connection name=\"add1\" type=\"add\">\n" + box +
                         "  <input name=\"22\"/>\n" + box + "  <input name=\"33\"/>\n" + box +
                         "  <output name=\"w\"/>\n" + box + "</define-connection>\n" +
                         Polyline(box, "add1", "w") + box +
                         "<define-connection name=\"22\" type=\"2\">\n" + box +
                         "  <output name=\"add1\"/>\n" + box + "</define-connection>\n" +
                         Polyline(box, "22", "add1") + box +
                         "<define-connection name=\"33\" type=\"3\">\n" + box +
                         "  <output name=\"add1\"/>\n" + box + "</define-connection>\n" +
                         Polyline(box, "33", "add1")),
            d.text);
}

TEST(OV3CGraphicalPrinter, ClassInstancesAreBoxesAndDomainsArePorts) {
  Diagram d = Graphical(
      "domain Mode {ON, OFF}\nclass C\n  Boolean s (init = true);\nend\n"
      "block M\n  C u, v;\n  Mode m (init = ON);\nend\n");
  EXPECT_EQ(0, d.result);
  const std::string box = "    ";
  const std::string inner = "      ";
  // The lambda is called on the spot with "u", so instance is the finished text of that one box
  // and not a function; the box of v is spelled out below.
  std::string instance = [&](const char* name) {
    return box + "<define-box name=\"" + name + "\" type=\"C\">\n" +
           Port(inner, "s", "\" type=\"Boolean\" kind=\"init\">") + box + "</define-box>\n";
  }("u");
  std::string second = box + "<define-box name=\"v\" type=\"C\">\n" +
                       Port(inner, "s", "\" type=\"Boolean\" kind=\"init\">") + box +
                       "</define-box>\n";
  // Variables in name order: m, then u and v.
  EXPECT_EQ(Document("M", Port(box, "m", "\" type=\"Mode\" kind=\"init\">") + instance +
                              second),
            d.text);
}

TEST(OV3CGraphicalPrinter, ConstantsOfAClassReachEveryInstance) {
  // The constant is written once in the class but drawn once for each instance: 7 with number 0 is
  // "70" and 7 with number 1 is "71". Only these fragments are searched for, so their place in the
  // document is not checked.
  Diagram d = Graphical(
      "class C\n  block S\n    Integer v (reset = 0);\n  end\n  assertion\n    S.v := 7;\nend\n"
      "block M\n  C u, w;\nend\n");
  EXPECT_EQ(0, d.result);
  EXPECT_NE(std::string::npos, d.text.find("<define-connection name=\"70\" type=\"7\">"))
      << d.text;
  EXPECT_NE(std::string::npos, d.text.find("<define-connection name=\"71\" type=\"7\">"))
      << d.text;
}

TEST(OV3CGraphicalPrinter, ExtendsOfAnUnknownClassFails) {
  Diagram d = Graphical("block M\n  extends Nowhere;\n  Boolean s (init = true);\nend\n");
  EXPECT_EQ(1, d.result);
  // The closing tags are expected even on failure, so the printer may not leave the document cut
  // off when it returns 1.
  EXPECT_NE(std::string::npos, d.text.find("  </define-model>\n</gxo>\n")) << d.text;
}
