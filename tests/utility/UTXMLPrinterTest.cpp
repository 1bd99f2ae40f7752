// Tests of UTXMLPrinter: the exact layout of documents and of each hook, and a read-print-read
// round trip that keeps the text.
#include "utility/UTXMLPrinter.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>

#include "utility/UTFileStream.h"
#include "utility/UTListCursor.h"
#include "utility/UTVariant.h"
#include "utility/UTXMLDocument.h"
#include "utility/UTXMLTerm.h"

namespace {
// A stream on a temporary file whose text can be read back.
struct Capture {
  Capture() : file(std::tmpfile()), stream(false, file) {}
  // Closing here frees the temporary file, since std::tmpfile removes it once it is closed.
  ~Capture() { std::fclose(file); }

  std::string Text() {
    // Text still held by the stream must reach the file before it is read, and the rewind is the
    // repositioning C asks for between writing and reading one FILE.
    stream.Flush();
    std::rewind(file);
    std::string text;
    // The variable is an int so that EOF stays distinct from the byte 0xFF.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
      text.push_back(static_cast<char>(c));
    return text;
  }

  // Declared before the stream because members are initialised in declaration order and the stream
  // is built on this file.
  FILE* file;
  UTFileStream stream;
};

// Each call prints to its own empty temporary file, so two results can be compared without one
// running into the other.
std::string Print(UTXMLDocument& document, int indentation) {
  Capture capture;
  document.Print(capture.stream, indentation);
  return capture.Text();
}
}  // namespace

TEST(UTXMLPrinter, DocumentLayout) {
  UTXMLDocument document;
  document.SetType("open-psa");
  UTXMLTerm* root = new UTXMLTerm(UTXMLTerm::Node, "opsa-mef");
  root->AddAttribute("name", "tree");
  UTXMLTerm* gate = new UTXMLTerm(UTXMLTerm::Node, "define-gate");
  gate->AddAttribute("name", "top");
  // On this path 3.0 prints as "3.0", while the double hook tested in Hooks gives "3" for the same
  // number.
  gate->AddAttribute("p", 3.0);
  gate->AddChild(new UTXMLTerm(UTXMLTerm::Text, "some text"));
  gate->AddChild(nullptr);  // skipped
  gate->AddChild(new UTXMLTerm(UTXMLTerm::CDATA, "a<b"));
  // The dashes belong to the term's text: the printer adds only "<!" and ">" around it.
  gate->AddChild(new UTXMLTerm(UTXMLTerm::Comment, "-- note --"));
  root->AddChild(gate);
  root->AddChild(new UTXMLTerm(UTXMLTerm::Node, "empty"));
  document.AddRoot(root);
  // With two spaces per level, the gate at depth 1 starts at column 2 and its comment at depth 2
  // at column 4, while text and CDATA ignore the depth.
  EXPECT_EQ(Print(document, 2),
            "<?xml version=\"1.0\"?>\n"
            "<!DOCTYPE open-psa>\n"
            "<opsa-mef name=\"tree\" >\n"
            "  <define-gate name=\"top\" p=\"3.0\" >\n"
            "some text\n"
            "<![CDATA[a<b]]>\n"
            "    <!-- note -->\n"
            "  </define-gate>\n"
            "  <empty />\n"
            "</opsa-mef>\n");

  // An empty type leaves out the DOCTYPE line, and after Reset only the newly added root may
  // appear.
  document.SetType("");
  document.Reset();
  document.AddRoot(new UTXMLTerm(UTXMLTerm::Node, "a"));
  EXPECT_EQ(Print(document, 0), "<?xml version=\"1.0\"?>\n<a />\n");
}

TEST(UTXMLPrinter, DocumentPrintsToAnOpenFileAndLeavesItOpen) {
  UTXMLDocument document;
  UTXMLTerm* root = new UTXMLTerm(UTXMLTerm::Node, "a");
  root->AddChild(new UTXMLTerm(UTXMLTerm::Node, "b"));
  document.AddRoot(root);
  FILE* file = std::tmpfile();
  // Were the document's text still buffered when Print returns, "after" would not follow it in the
  // file.
  document.Print(file, 1);
  std::fputs("after\n", file);  // still open
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
    text.push_back(static_cast<char>(c));
  std::fclose(file);
  EXPECT_EQ(text, "<?xml version=\"1.0\"?>\n<a >\n <b />\n</a>\nafter\n");
  // Printing must leave the document intact, so its first root is still the same object; the
  // cursor is deleted by the caller.
  UTListCursor* roots = document.NewCursorOnRoots();
  roots->ResetOnFirstItem();
  EXPECT_EQ(roots->GetItem(), root);
  delete roots;
}

TEST(UTXMLPrinter, Hooks) {
  struct Case {
    char const* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*print)(UTXMLPrinter&, UTFileStream&);
    char const* text;
    int depth;
  };
  // Each hook starts at depth 1: an open tag is written there and then raises the depth to 2,
  // while a close tag lowers it to 0 first and so has no indentation.
  Case const cases[] = {
      {"empty tag", [](UTXMLPrinter& p, UTFileStream& s) { p.PrintTag("t", s); }, "  <t />\n", 1},
      {"open tag", [](UTXMLPrinter& p, UTFileStream& s) { p.PrintOpenTag("t", s); }, "  <t >\n", 2},
      {"close tag", [](UTXMLPrinter& p, UTFileStream& s) { p.PrintCloseTag("t", s); }, "</t>\n", 0},
      {"double", [](UTXMLPrinter& p, UTFileStream& s) { p.PrintAttribute("v", 3.0, s); },
       " v=\"3\"", 1},
      {"int", [](UTXMLPrinter& p, UTFileStream& s) { p.PrintAttribute("v", -4, s); }, " v=\"-4\"",
       1},
      {"bool", [](UTXMLPrinter& p, UTFileStream& s) { p.PrintAttribute("v", true, s); },
       " v=\"true\"", 1},
      {"nil variant",
       [](UTXMLPrinter& p, UTFileStream& s) {
         UTVariant v;
         p.PrintAttribute("v", v, s);
       },
       " v=\"nil\"", 1},
      {"pointer variant",
       [](UTXMLPrinter& p, UTFileStream& s) {
         int x = 0;
         // The pointer prints as a fixed word, not as an address, so the expected text does not
         // change between runs.
         UTVariant v(&x, nullptr);
         p.PrintAttribute("v", v, s);
       },
       " v=\"(pointer)\"", 1},
      {"real variant",
       [](UTXMLPrinter& p, UTFileStream& s) {
         UTVariant v(0.5);
         p.PrintAttribute("v", v, s);
       },
       " v=\"0.5\"", 1},
      {"backslash-n becomes a line feed",
       [](UTXMLPrinter& p, UTFileStream& s) { p.PrintAttribute("v", UTString("a\\nb"), s); },
       " v=\"a\nb\"", 1},
      {"text at column 0", [](UTXMLPrinter& p, UTFileStream& s) { p.PrintText("x", s); }, "x\n", 1},
      {"comment indented", [](UTXMLPrinter& p, UTFileStream& s) { p.PrintComment("c", s); },
       "  <!c>\n", 1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Capture capture;
    // A new printer for each case keeps a depth changed by one hook from reaching the next.
    UTXMLPrinter printer;
    printer.SetIndentation(2);
    printer.SetDepth(1);
    c.print(printer, capture.stream);
    EXPECT_EQ(capture.Text(), c.text);
    EXPECT_EQ(printer.GetDepth(), c.depth);
  }
}

TEST(UTXMLPrinter, HeaderResetsTheDepthAndIndentationCanBeAnyText) {
  Capture capture;
  UTXMLPrinter printer;
  EXPECT_STREQ(printer.GetIndentation().ToCString(), " ");
  printer.SetDepth(3);
  printer.PrintDocumentHeader("", capture.stream);
  EXPECT_EQ(printer.GetDepth(), 0);
  printer.SetIndentation(UTString("\t"));
  // The header left the depth at 0, so this step brings exactly one tab before x.
  printer.IncrementDepth();
  printer.PrintTag("x", capture.stream);
  // A negative width means no indentation: the depth is still 1, yet y starts at column 0.
  printer.SetIndentation(-1);
  printer.PrintTag("y", capture.stream);
  EXPECT_EQ(capture.Text(), "<?xml version=\"1.0\"?>\n\t<x />\n<y />\n");
}

TEST(UTXMLPrinter, PrintedDocumentReadsBackToTheSameText) {
  FILE* input = std::fopen(OVT_TEST_DATA_DIR "/utility/xml/model.xml", "r");
  ASSERT_NE(input, nullptr);
  UTXMLDocument document;
  document.Load(input, true);
  std::fclose(input);
  // Without this check, two empty documents would also print alike and the test would pass.
  ASSERT_NE(document.FindRoot("orvane"), nullptr);
  // The second print is compared with this one and not with the input file, whose layout need not
  // be the printer's.
  std::string first = Print(document, 2);

  FILE* again = std::tmpfile();
  std::fputs(first.c_str(), again);
  std::rewind(again);
  UTXMLDocument reread;
  reread.Load(again, true);
  std::fclose(again);
  EXPECT_EQ(Print(reread, 2), first);
}
