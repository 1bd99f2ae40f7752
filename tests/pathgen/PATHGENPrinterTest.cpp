// Tests of the results printer: the four formats byte for byte on a two-transition sequence,
// on no sequence and on the empty sequence; filtering; escaping of names in XML only.
#include "pathgen/PATHGENPrinter.h"

#include <gtest/gtest.h>

#include "tests/pathgen/PathgenTestSupport.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"

using namespace pathgentest;
using PATHGENResultsType::CSV;
using PATHGENResultsType::SIMU;
using PATHGENResultsType::TXT;
using PATHGENResultsType::XML;

namespace {

// Builds a trie from lists of transition indices, prints it into a scratch file in one format and
// compares the file with the exact text expected. Print() does the whole round: model, sequence
// factory, optional set of names, printer, then clean-up and reading back. The factory is a shared
// object, so its SetUp must come before the insertions and its TearDown after the printer has
// gone.
const std::string kHeader = "<?xml version=\"1.0\"?>\n<!DOCTYPE ov3seq>\n<ov3sequences>\n";
const std::string kFooter = "</ov3sequences>\n\n";
const std::string kSeparator = "===============================\n";

// names.xml: transitions 0 .. 5 with events e0, e1, a, x&<y, e4, b.
std::string Print(Sequences const& sequences, PATHGENResultsType::ResultsType type,
                  bool filter = false, std::vector<char const*> filtered = {}) {
  ModelPtr model = LoadModel("names.xml");
  EXPECT_TRUE(model);
  // EXPECT_TRUE does not stop the function, so without this return the null model would be
  // dereferenced below.
  if (!model) return "";
  GTSSequenceNodeFactory::SetUp();
  for (auto const& s : sequences) Insert(*GTSSequenceNodeFactory::Get(), s);
  UTAVLTree* names = nullptr;
  // With no names given the pointer stays null, which is how the tests ask for the filter flag
  // without a set.
  if (!filtered.empty()) {
    names = new UTAVLTree(UTString::CompareLexicographical);
    for (char const* name : filtered) names->InsertItem(new UTString(name));
  }
  std::string path = Scratch() + "/results";
  int code = -1;
  {
    // The inner block destroys the printer and then the stream before the file is read, so that
    // output still held by the stream is not missed.
    UTFileStream stream(false, UTString(path.c_str()));
    PATHGENPrinter printer(*model, *GTSSequenceNodeFactory::Get(), stream, type, filter, names);
    code = printer.PrintSequences();
  }
  EXPECT_EQ(0, code);
  if (names) names->DeleteWithItems(UTString::Free);
  GTSSequenceNodeFactory::TearDown();
  return ReadFile(path);
}

}  // namespace

// In TXT and CSV each sequence closes with its own newline and the whole output with one more, so
// {2, 5} ends in two and no sequence at all gives one. The trie order case comes out as inserted,
// with 5 before 0 and 2 before 1, not sorted by index.
TEST(PATHGENPrinter, FourFormatsByteForByte) {
  struct Case {
    char const* name;
    Sequences sequences;
    PATHGENResultsType::ResultsType type;
    std::string expected;
  } cases[] = {
      {"txt", {{2, 5}}, TXT, "a (2) b (5) \n\n"},
      {"csv", {{2, 5}}, CSV, "a (2);b (5);\n\n"},
      {"simu", {{2, 5}}, SIMU, kSeparator + "fire 2\nfire 5\n\n\n"},
      {"xml", {{2, 5}}, XML,
       kHeader +
           "  <ov3sequence>\n"
           "    <ov3event name=\"a\" transition-index=\"2\"/>\n"
           "    <ov3event name=\"b\" transition-index=\"5\"/>\n"
           "  </ov3sequence>\n" +
           kFooter},
      {"txt, no sequence", {}, TXT, "\n"},
      {"csv, no sequence", {}, CSV, "\n"},
      {"simu, no sequence", {}, SIMU, "\n"},
      {"xml, no sequence", {}, XML, kHeader + kFooter},
      {"txt, empty sequence", {{}}, TXT, "\n\n"},
      {"simu, empty sequence", {{}}, SIMU, kSeparator + "\n\n"},
      {"xml, empty sequence", {{}}, XML, kHeader + "  <ov3sequence>\n  </ov3sequence>\n" + kFooter},
      {"txt, trie order", {{2, 5}, {2, 0}, {1}}, TXT, "a (2) b (5) \na (2) e0 (0) \ne1 (1) \n\n"},
      {"simu, two blocks", {{0}, {1}}, SIMU, kSeparator + "fire 0\n\n" + kSeparator + "fire 1\n\n\n"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, Print(c.sequences, c.type));
  }
}

TEST(PATHGENPrinter, FilteredEventsAreLeftOut) {
  EXPECT_EQ("b (5) \n\n", Print({{2, 5}}, TXT, true, {"a"}));
  // A sequence whose events are all filtered out still prints its line end, just like the empty
  // sequence above.
  EXPECT_EQ("\n\n", Print({{2, 5}}, TXT, true, {"a", "b"}));
  EXPECT_EQ("\n\n", Print({{2, 5}}, CSV, true, {"a", "b"}));
  EXPECT_EQ(kSeparator + "\n\n", Print({{2, 5}}, SIMU, true, {"a", "b"}));
  // The flag on without a set, or a set without the flag: nothing is left out.
  EXPECT_EQ("a (2) b (5) \n\n", Print({{2, 5}}, TXT, true, {}));
  EXPECT_EQ("a (2) b (5) \n\n", Print({{2, 5}}, TXT, false, {"a"}));
}

TEST(PATHGENPrinter, NamesAreEscapedInXMLOnly) {
  EXPECT_EQ(kHeader +
                "  <ov3sequence>\n"
                "    <ov3event name=\"x&amp;&lt;y\" transition-index=\"3\"/>\n"
                "  </ov3sequence>\n" +
                kFooter,
            Print({{3}}, XML));
  EXPECT_EQ("x&<y (3) \n\n", Print({{3}}, TXT));
}

TEST(PATHGENPrinter, LongSequence) {
  std::vector<int> sequence(100000, 0);
  sequence.back() = 5;
  std::string text = Print({sequence}, SIMU);
  // The 99999 "fire 0" lines and the one "fire 5" line take 7 characters each, 700000 together;
  // the separator stands before them and two closing newlines after.
  EXPECT_EQ(kSeparator.size() + 99999 * 7 + 7 + 2, text.size());
  EXPECT_EQ("fire 5\n\n\n", text.substr(text.size() - 9));
}
