// Tests of the XML printer: layout of documents and pieces, indentation, typed attributes and the
// stream's escapes.
#include "quil/src/XML/QUILXMLPrinter.h"

#include <string>

#include <gtest/gtest.h>

#include "quil/src/Basics/QUILConstant.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILStringStream.h"
#include "quil/src/XML/QUILXMLAttribute.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "quil/src/XML/QUILXMLNode.h"

namespace {

// The stream is destroyed when this returns, so its text leaves as a std::string copy that callers
// can compare by value.
std::string Print(QUILXMLDocument& document, QUILXMLPrinter& printer) {
  QUILStringStream output(false, 1024, 1024);
  printer.PrintDocument(&document, &output);
  return output.GetAscii();
}

}  // namespace

TEST(QUILXMLPrinter, DocumentLayout) {
  QUILXMLDocument empty;
  QUILXMLPrinter printer;
  // With neither a type nor a root set, the declaration line is all that comes out.
  EXPECT_EQ(Print(empty, printer), "<?xml version=\"1.0\"?>\n");

  QUILXMLDocument document;
  document.SetDocumentType("t");
  QUILXMLNode* r = QUILXMLNode::NewNode("r");
  r->AddAttribute("n", 1);
  r->AddChild(QUILXMLNode::NewNode("c"));
  r->AddChild(QUILXMLNode::NewText("t"));
  r->AddChild(QUILXMLNode::NewCDATA("d<"));
  document.AddRoot(r);
  // Of the three children just the element is indented: c gets one tab, while text and CDATA start
  // at column zero. A childless node closes itself, as in "<c />".
  EXPECT_EQ(Print(document, printer),
            "<?xml version=\"1.0\"?>\n<!DOCTYPE t>\n<r n=\"1\" >\n\t<c />\nt\n<![CDATA[d<]]>\n</r>\n");
}

TEST(QUILXMLPrinter, CommentsAreIndentedAndIndentationCanBeBlanks) {
  QUILXMLDocument document;
  QUILXMLNode* r = QUILXMLNode::NewNode("r");
  QUILXMLNode* c = QUILXMLNode::NewNode("c");
  QUILXMLNode* g = QUILXMLNode::NewNode("g");
  c->AddChild(g);
  r->AddChild(c);
  // The dashes belong to the text handed in, since the printer itself adds just "<!" and ">":
  // "--x--" becomes "<!--x-->".
  r->AddChild(QUILXMLNode::NewComment("--x--"));
  document.AddRoot(r);
  QUILXMLPrinter printer;
  // A number means that many blanks per level, so g at depth 2 starts after four.
  printer.SetIndentation(2);
  EXPECT_EQ(Print(document, printer),
            "<?xml version=\"1.0\"?>\n<r >\n  <c >\n    <g />\n  </c>\n  <!--x-->\n</r>\n");
  // The same tree is printed again, so printing must leave it intact, and the new indentation must
  // replace the old one.
  printer.SetIndentation("");
  EXPECT_EQ(Print(document, printer),
            "<?xml version=\"1.0\"?>\n<r >\n<c >\n<g />\n</c>\n<!--x-->\n</r>\n");
}

TEST(QUILXMLPrinter, ValuesGoOutAsTheyAreExceptForStreamEscapes) {
  QUILXMLDocument document;
  QUILXMLNode* r = QUILXMLNode::NewNode("r");
  r->AddAttribute("v", "<&>");
  // The literal holds four characters: a, backslash, n, b. The pair in the middle leaves the
  // stream as a real line break.
  r->AddChild(QUILXMLNode::NewText("a\\nb"));
  document.AddRoot(r);
  QUILXMLPrinter printer;
  EXPECT_EQ(Print(document, printer),
            "<?xml version=\"1.0\"?>\n<r v=\"<&>\" >\na\nb\n</r>\n");
}

TEST(QUILXMLPrinter, PiecesAndTypedAttributes) {
  QUILStringStream output(false, 1024, 1024);
  QUILXMLPrinter printer;
  QUILConstant nil;
  // The address is that of a local, so the function passed along with it must not free anything.
  QUILConstant pointer(static_cast<void*>(&nil), QUILFunction::DoNothing, 1);
  QUILConstant flag(false);
  QUILConstant real(0.5);
  printer.PrintDocumentHeader("d", &output);
  printer.PrintOpenTagOpening("a", &output);
  printer.PrintAttribute("b", true, &output);
  printer.PrintAttribute("i", 3, &output);
  // Reals come out with six significant digits and no trailing zeros: 1.0 / 3.0 gives 0.333333,
  // and 0.5 below stays 0.5.
  printer.PrintAttribute("x", 1.0 / 3.0, &output);
  printer.PrintAttribute("s", "v", &output);
  printer.PrintAttribute("n", &nil, &output);
  printer.PrintAttribute("p", &pointer, &output);
  printer.PrintAttribute("f", &flag, &output);
  printer.PrintAttribute("r", &real, &output);
  printer.PrintOpenTagClosing(&output);
  printer.PrintTag("t", &output);
  printer.PrintOpenTag("o", &output);
  printer.PrintComment("c", &output);
  printer.PrintCloseTag("o", &output);
  printer.PrintCloseTag("a", &output);
  EXPECT_EQ(std::string(output.GetAscii()),
            "<?xml version=\"1.0\"?>\n<!DOCTYPE d>\n"
            "<a b=\"true\" i=\"3\" x=\"0.333333\" s=\"v\" n=\"nil\" p=\"nil\" f=\"false\" "
            "r=\"0.5\" >\n\t<t />\n\t<o >\n\t\t<!c>\n\t</o>\n</a>\n");
  // Each opened tag needs its closing call: a and o raise the depth to 2, the two closings bring
  // it back, and the self-closing t leaves it unchanged.
  EXPECT_EQ(printer.GetDepth(), 0);

  // A pointer constant: the attribute made from it holds the empty text.
  QUILXMLAttribute fromPointer("p", &pointer);
  QUILStringStream piece(false, 64, 64);
  printer.PrintAttribute(&fromPointer, &piece);
  EXPECT_STREQ(piece.GetAscii(), " p=\"\"");
}

TEST(QUILXMLPrinter, DocumentPrintUsesTheGivenIndentation) {
  QUILXMLDocument document;
  QUILXMLNode* r = QUILXMLNode::NewNode("r");
  r->AddChild(QUILXMLNode::NewNode("c"));
  document.AddRoot(r);
  QUILStringStream output(false, 1024, 1024);
  document.Print(&output, "--");
  EXPECT_STREQ(output.GetAscii(), "<?xml version=\"1.0\"?>\n<r >\n--<c />\n</r>\n");
  FILE* file = tmpfile();
  document.Print(file, " ");
  // The position is read through the same handle, so Print must leave the file open for its
  // caller.
  EXPECT_GT(ftell(file), 0L);
  fclose(file);
}
