// Tests of the structure XML printer: nesting of blocks and classes only.
#include "ov3c/compiler/OV3StructurePrinter.h"

#include <string>

#include <gtest/gtest.h>

#include "ov3c/frontend/OV3Model.h"
#include "tests/ov3c/OV3CPrinterTestSupport.h"

namespace {

// Feeds small model sources to the reader and compares the printer's XML with the expected text,
// character for character. Structure reads a source held in memory, with an optional main name,
// and prints the resulting model into a string. A failed read is reported with its log but doesn't
// end the test, so a missing model gives a marker text that matches no expectation instead of a
// null dereference.
std::string Structure(const char* source, const char* main = "") {
  ov3cmodeltest::Read read;
  int r = read.Source(source, main);
  EXPECT_EQ(0, r) << read.Log();
  if (read.Model() == nullptr) return "<no model>";
  return ov3cprintertest::Printed([&](UTStreamWriter& writer) {
    OV3StructurePrinter printer;
    printer.PrintStructure(*read.Model(), writer);
  });
}

}  // namespace

// The variable b leaves no trace in the output, and a block without sub-blocks still gets its
// closing tag on a line of its own.
TEST(OV3StructurePrinter, MainBlockAloneGivesFourLines) {
  EXPECT_EQ(
      "<?xml version=\"1.0\"?>\n<ov3model>\n  <ov3block name=\"B\">\n  </ov3block>\n"
      "</ov3model>\n",
      Structure("block B\n  Boolean b (reset = false);\nend\n"));
}

// Sub-blocks in name order, not declaration order; each level two blanks deeper; every class
// listed, used or not; other top-level blocks after the classes.
TEST(OV3StructurePrinter, NestingOrderAndIndentation) {
  EXPECT_EQ(
      "<?xml version=\"1.0\"?>\n"
      "<ov3model>\n"
      "  <ov3block name=\"Main\">\n"
      "    <ov3block name=\"A\">\n"
      "      <ov3block name=\"Deep\">\n"
      "      </ov3block>\n"
      "    </ov3block>\n"
      "    <ov3block name=\"Z\">\n"
      "    </ov3block>\n"
      "  </ov3block>\n"
      "  <ov3class name=\"Unused\">\n"
      "  </ov3class>\n"
      "  <ov3block name=\"Other\">\n"
      "  </ov3block>\n"
      "</ov3model>\n",
      Structure("class Unused\n  Boolean u (reset = false);\nend\n"
                "block Other\n  Boolean o (reset = false);\nend\n"
                "block Main\n  block Z\n  end\n  block A\n    block Deep\n    end\n  end\nend\n",
                "Main"));
}

// Because the whole text is compared, a second element for C among the listed classes would fail
// here.
TEST(OV3StructurePrinter, MainClassComesFirstAndOnce) {
  EXPECT_EQ(
      "<?xml version=\"1.0\"?>\n<ov3model>\n  <ov3class name=\"C\">\n  </ov3class>\n"
      "  <ov3class name=\"D\">\n  </ov3class>\n</ov3model>\n",
      Structure("class C\n  Boolean c (reset = false);\nend\n"
                "class D\n  Boolean d (reset = false);\nend\n",
                "C"));
}
