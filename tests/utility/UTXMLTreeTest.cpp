// Tests of the compact XML tree: a parse into it must accept, refuse and report exactly as the
// parse into a document does, and hold the same terms in the same order.
#include "utility/UTXMLTree.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <random>
#include <string>

#include "tests/utility/UTXMLTestSupport.h"
#include "utility/UTFileStream.h"
#include "utility/UTListCell.h"
#include "utility/UTXMLAttribute.h"
#include "utility/UTXMLDocument.h"
#include "utility/UTXMLParser.h"
#include "utility/UTXMLTerm.h"

namespace {
// Parses the text into a document (comments dropped) and into a tree, with the same settings.
struct BothParses {
  BothParses(std::string const& text, bool strict) {
    FILE* input = std::tmpfile();
    // The length is passed explicitly because the random texts can contain zero bytes, at which
    // fputs would stop.
    std::fwrite(text.data(), 1, text.size(), input);
    documentResult = Run(input, strict, false, documentErrors);
    treeResult = Run(input, strict, true, treeErrors);
    std::fclose(input);
  }

  // Each run rewinds the shared input and uses its own parser and error file, so the second parse
  // sees the same bytes and no state from the first.
  int Run(FILE* input, bool strict, bool intoTree, std::string& errors) {
    std::rewind(input);
    FILE* errorFile = std::tmpfile();
    UTFileStream errorStream(false, errorFile);
    UTXMLParser parser(false);
    parser.SetStrict(strict);
    parser.SetErrorStream(&errorStream);
    int code = intoTree ? parser.ParseFileIntoTree(&tree, input) : parser.ParseFile(&document, input);
    errors = ReadAll(errorFile);
    std::fclose(errorFile);
    return code;
  }

  UTXMLDocument document;
  UTXMLTree tree;
  int documentResult = -1;
  int treeResult = -1;
  std::string documentErrors;
  std::string treeErrors;
};

// The term and the node hold the same type, tag or text, attributes and children, recursively.
void ExpectSameTerm(UTXMLTerm& term, UTXMLNode node) {
  // A failed ASSERT returns from this call only, so callers go on and must check for a null node
  // themselves.
  ASSERT_FALSE(node.IsNull());
  EXPECT_EQ(static_cast<int>(node.GetType()), static_cast<int>(term.GetType()));
  EXPECT_STREQ(node.GetTag(), term.GetTag().ToCString());
  EXPECT_STREQ(node.GetTagString().ToCString(), term.GetTag().ToCString());
  EXPECT_EQ(node.HasAttribute(), term.HasAttribute());
  for (UTListCell* cell = term.GetAttributes().GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTXMLAttribute* attribute = static_cast<UTXMLAttribute*>(cell->GetItem());
    // Lookups find the first attribute of a name in both.
    UTXMLAttribute* first = term.FindAttribute(attribute->GetName());
    // The comparison is with the first attribute of that name: for x="1" x="2", a cell holding "2"
    // must still be answered with "1".
    char const* value = node.FindAttribute(attribute->GetName().ToCString());
    ASSERT_NE(value, nullptr) << attribute->GetName().ToCString();
    EXPECT_STREQ(value, first->GetValue().ToCString());
  }
  EXPECT_EQ(node.FindAttribute("no-such-attribute"), nullptr);
  EXPECT_STREQ(node.GetAttributeValue("no-such-attribute").ToCString(), "");
  EXPECT_EQ(node.HasChildren(), term.HasChildren());
  UTXMLNode child = node.GetFirstChild();
  // Two counters are needed because positions start at 1 and text counts only in the first: in
  // "t<b/>", b is child 2 but node child 1.
  int position = 1;
  int nodePosition = 1;
  for (UTListCell* cell = term.GetChildren().GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTXMLTerm* termChild = static_cast<UTXMLTerm*>(cell->GetItem());
    // EXPECT_EQ on two char pointers compares addresses, so access by position and the sibling
    // walk must reach the same stored string.
    EXPECT_EQ(node.GetNthChild(position).GetTag(), child.GetTag());
    if (termChild->IsNode()) {
      EXPECT_EQ(node.GetNthNodeChild(nodePosition).GetTag(), child.GetTag());
      ++nodePosition;
    }
    ExpectSameTerm(*termChild, child);
    child = child.GetNextSibling();
    ++position;
  }
  // After as many steps as the term has children the walk must be over, which catches surplus
  // children in the tree; the counters now stand one past the end and must give null, as position
  // 0 does.
  EXPECT_TRUE(child.IsNull());
  EXPECT_TRUE(node.GetNthChild(position).IsNull());
  EXPECT_TRUE(node.GetNthNodeChild(nodePosition).IsNull());
  EXPECT_TRUE(node.GetNthChild(0).IsNull());
}

// The roots are compared even when both parses fail, so the tree must keep just as much of a
// refused text as the document does.
void ExpectSameOutcome(BothParses& parses) {
  EXPECT_EQ(parses.treeResult, parses.documentResult);
  EXPECT_EQ(parses.treeErrors, parses.documentErrors);
  UTXMLNode node = parses.tree.GetFirstRoot();
  UTList& roots = parses.document.GetRoots();
  for (UTListCell* cell = roots.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTXMLTerm* root = static_cast<UTXMLTerm*>(cell->GetItem());
    ExpectSameTerm(*root, node);
    // The ASSERT in ExpectSameTerm has already reported the missing root, and there is no sibling
    // to move on to.
    if (node.IsNull()) return;
    // When several roots share a tag, only the one that the document's lookup returns can be
    // checked by name.
    if (parses.document.FindRoot(root->GetTag()) == root)
      EXPECT_EQ(parses.tree.FindRoot(root->GetTag().ToCString()).GetTag(), node.GetTag());
    node = node.GetNextSibling();
  }
  // A node left over here would be a root that the document does not have.
  EXPECT_TRUE(node.IsNull());
}
}  // namespace

TEST(UTXMLTree, ParseIntoTreeReadsAndRefusesAsTheDocumentParse) {
  char const* const fixtures[] = {
      "model.xml",
      "unexpected_end_in_tag.xml",
      "truncated.xml",
      "text_after_last_element.xml",
      "unterminated_declaration.xml",
      "end_tag_without_name.xml",
      "attribute_in_apostrophes.xml",
      "missing_declaration.xml",
      "leading_line_feed.xml",
      "empty.xml",
      "comment_with_one_dash.xml",
      "malformed_cdata.xml",
      "attribute_without_equals.xml",
      "malformed_attribute_name.xml",
      "slash_without_greater.xml",
      "end_tag_without_start.xml",
      "mismatched_end_tag.xml",
      "malformed_tag_name.xml",
  };
  for (char const* name : fixtures) {
    // Binary mode keeps the line endings of the fixture as they are on every platform.
    FILE* file = std::fopen(XMLFixture(name).c_str(), "rb");
    ASSERT_NE(file, nullptr) << name;
    std::string text = ReadAll(file);
    std::fclose(file);
    for (bool strict : {false, true}) {
      SCOPED_TRACE(std::string(name) + (strict ? " strict" : ""));
      BothParses parses(text, strict);
      ExpectSameOutcome(parses);
    }
  }
  struct Case {
    char const* name;
    char const* text;
  };
  // An empty value such as y="" must be found as an empty string, since ExpectSameTerm takes a
  // null result for a missing attribute.
  Case const cases[] = {
      {"repeated attribute", "<?xml?>\n<a x=\"1\" x=\"2\" y=\"\"><b x=\"3\"/></a>\n"},
      {"text, CDATA and comments", "<?xml?><a> one  two <!-- c --><![CDATA[ <x> ]]><b/>t</a>"},
      {"second root", "<?xml version=\"1.0\"?>\n<a/>\n<b/>\n"},
      {"text before the root", "<?xml version=\"1.0\"?>\nword\n<a/>\n"},
      {"unclosed", "<?xml?><a><b></b>"},
      {"long text", "<?xml?><a v=\"0123456789012345678901234567890123456789012345678901234567"
                    "8901234567890123456789\">0123456789012345678901234567890123456789012345"
                    "67890123456789012345678901234567890123456789</a>"},
  };
  for (Case const& c : cases) {
    for (bool strict : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (strict ? " strict" : ""));
      BothParses parses(c.text, strict);
      ExpectSameOutcome(parses);
    }
  }
}

TEST(UTXMLTree, RandomBytesGiveTheSameOutcomeAsTheDocumentParse) {
  // Drawing mostly from characters that mean something in XML takes the random texts further into
  // the parser than arbitrary bytes would.
  std::string const markup = "<>/=\"'!-[]?CDATa_b1 \n\t&";
  // The fixed seed gives the same texts on each run, but a failing round can be repeated only by
  // drawing all the rounds before it.
  std::mt19937 random(20261217);
  for (int round = 0; round < 400; ++round) {
    // Even rounds are wrapped in a declaration and a root. With raw bytes in every third round and
    // strict mode in two of every four, all eight combinations occur within 12 rounds.
    std::string text = round % 2 == 0 ? "<?xml?><a>" : "";
    int length = static_cast<int>(random() % 120);
    for (int i = 0; i < length; ++i)
      text.push_back(round % 3 == 0 ? static_cast<char>(random() % 256)
                                    : markup[random() % markup.size()]);
    if (round % 2 == 0) text += "</a>";
    SCOPED_TRACE(round);
    BothParses parses(text, round % 4 < 2);
    ExpectSameOutcome(parses);
  }
}

TEST(UTXMLTree, LargeTreesKeepEveryTermAcrossChunks) {
  // More terms, attributes and text than one chunk of each holds.
  constexpr int kElements = 70000;
  // This makes 140001 elements and 210000 attributes, and the numbered names make a lost or
  // misplaced term visible.
  std::string text = "<?xml?>\n<root>";
  for (int i = 0; i < kElements; ++i) {
    std::string n = std::to_string(i);
    text += "<e name=\"e" + n + "\" value=\"WORKING\"><v name=\"v" + n + "\"/></e>";
  }
  text += "</root>";
  BothParses parses(text, true);
  // The later checks need a complete tree, so a failed parse ends the test here and shows the
  // parser's messages.
  ASSERT_EQ(parses.treeResult, 0) << parses.treeErrors;
  UTXMLNode root = parses.tree.FindRoot("root");
  ASSERT_FALSE(root.IsNull());
  int i = 0;
  // ASSERT is used inside the loop so that one broken link stops the test instead of reporting
  // thousands of failures.
  for (UTXMLNode e = root.GetFirstChild(); !e.IsNull(); e = e.GetNextSibling(), ++i) {
    std::string n = std::to_string(i);
    ASSERT_STREQ(e.FindAttribute("name"), ("e" + n).c_str());
    ASSERT_STREQ(e.GetNthNodeChild(1).FindAttribute("name"), ("v" + n).c_str());
    ASSERT_TRUE(e.GetNthNodeChild(2).IsNull());
  }
  // A sibling chain cut short would pass every check in the loop, so the count is tested as well.
  EXPECT_EQ(i, kElements);
  // A value repeated close by is one string; far apart it may be two, but equal ones.
  UTString first = root.GetNthChild(1).GetAttributeValue("value");
  UTString second = root.GetNthChild(2).GetAttributeValue("value");
  UTString last = root.GetNthChild(kElements).GetAttributeValue("value");
  // This compares addresses, showing that neighbouring elements share one stored string; for the
  // last element only the characters are compared.
  EXPECT_EQ(first.ToCString(), second.ToCString());
  EXPECT_STREQ(last.ToCString(), "WORKING");
}

TEST(UTXMLTree, NullArgumentsFailAndLeaveTheTreeEmpty) {
  UTXMLParser parser(false);
  parser.SetErrorFile(nullptr);
  FILE* input = std::tmpfile();
  std::fputs("<?xml?><a/>", input);
  std::rewind(input);
  // The next parse reads the same input without a rewind and succeeds, so this call must fail
  // before it consumes anything.
  EXPECT_EQ(parser.ParseFileIntoTree(nullptr, input), 1);
  UTXMLTree tree;
  ASSERT_EQ(parser.ParseFileIntoTree(&tree, input), 0);
  EXPECT_FALSE(tree.FindRoot("a").IsNull());
  // The tree still holds the root of the previous parse, and a failure on a null input must clear
  // it too.
  EXPECT_EQ(parser.ParseFileIntoTree(&tree, nullptr), 1);
  EXPECT_TRUE(tree.FindRoot("a").IsNull());
  std::fclose(input);
}
