// Tests of the XML reader: the tree it builds, the syntax messages of malformed files with their
// lines, and bad input (random bytes, truncated and empty files, nesting beyond its stack).
#include "quil/src/XML/QUILXMLParser.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Basics/QUILStringStream.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessenger.h"
#include "quil/src/XML/QUILXMLAttribute.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "quil/src/XML/QUILXMLNode.h"
#include "tests/quil/QUILScratchDirectory.h"

namespace {

// OVT_TEST_DATA_DIR is a macro set by the build and has to be a string literal, without a slash at
// its end.
std::string Fixture(const char* name) { return std::string(OVT_TEST_DATA_DIR) + "/quil/xml/" + name; }

// A temporary file holding the text, positioned at its start; closed by the caller.
FILE* FileWith(const std::string& text) {
  // The system removes a tmpfile once it is closed, so the tests leave nothing behind.
  FILE* file = tmpfile();
  // Writes by size and not up to a terminating zero, which the NUL byte tests rely on.
  fwrite(text.data(), 1, text.size(), file);
  // Writing leaves the position at the end, where the parser would find nothing to read. C also
  // requires a repositioning or a flush between writing and reading on one stream.
  rewind(file);
  return file;
}

// A plain copy of one message, so that tests can compare it without holding on to the parser's
// messenger. A missing file name or text becomes an empty string.
struct Raised {
  int code;
  int line;
  std::string fileName;
  std::string text;
};

// Returns the messages in the order the cursor gives them. They cover all files this parser has
// read, since a new ParseFile does not clear the earlier ones.
std::vector<Raised> Messages(QUILXMLParser& parser) {
  std::vector<Raised> result;
  QUILCursor* cursor = parser.GetMessenger()->NewCursorOnMessages();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    QUILMessage* message = static_cast<QUILMessage*>(cursor->GetItem());
    result.push_back({message->GetCode(), message->GetLineNumber(),
                      message->GetFileName() ? message->GetFileName() : "",
                      message->GetText() ? message->GetText() : ""});
  }
  delete cursor;
  return result;
}

// Returns the result of ParseFile, 0 for a file that was read and 1 for a syntax error. The caller
// looks up the messages in the parser.
int ParseText(QUILXMLParser& parser, QUILXMLDocument& document, const std::string& text) {
  FILE* file = FileWith(text);
  int result = parser.ParseFile(&document, file);
  fclose(file);
  return result;
}

std::string Printed(QUILXMLDocument& document) {
  QUILStringStream output(false, 4096, 4096);
  document.Print(&output, "\t");
  // The return value copies the text before the stream that holds it is destroyed.
  return output.GetAscii();
}

const char* kHeader = "<?xml version=\"1.0\"?>\n";

}  // namespace

TEST(QUILXMLParser, EachMalformedFileGivesItsCodeAndLine) {
  struct Case {
    const char* file;
    // The messages expected, in order. Code 1013 comes second when elements were still open at the
    // error: a wrong attribute inside the root gives 1003 and 1013, but on the root's own start
    // tag only 1003, because that element was not open yet.
    std::vector<std::pair<int, int>> codeAndLine;
  } cases[] = {
      {"empty.xml", {{1004, 1}}},
      {"blank_before_header.xml", {{1004, 1}}},
      {"end_in_header.xml", {{1001, 2}}},
      {"end_in_text.xml", {{1001, 3}, {1013, 3}}},
      {"end_after_tag.xml", {{1013, 4}}},
      {"closing_tag_without_letter.xml", {{1002, 3}, {1013, 3}}},
      {"single_quoted_value.xml", {{1003, 2}}},
      {"single_dash_comment.xml", {{1005, 2}}},
      {"bad_cdata_marker.xml", {{1006, 3}, {1013, 3}}},
      {"missing_equals.xml", {{1007, 2}}},
      {"digit_attribute_name.xml", {{1008, 2}}},
      {"slash_then_blank.xml", {{1009, 2}}},
      {"no_opening_tag.xml", {{1010, 3}}},
      {"mismatched_tags.xml", {{1011, 4}, {1013, 4}}},
      {"bad_tag_name.xml", {{1012, 2}}},
      {"wrong_attribute_inside_root.xml", {{1003, 3}, {1013, 3}}},
      {"wrong_attribute_on_root.xml", {{1003, 2}}},
      {"truncated.xml", {{1001, 6}, {1013, 6}}},
      {"comment_ending_three_dashes.xml", {{1001, 3}, {1013, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = Fixture(c.file);
    FILE* file = fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    QUILXMLParser parser;
    parser.SetInputFileName(c.file);
    QUILXMLDocument document;
    EXPECT_EQ(parser.ParseFile(&document, file), 1);
    fclose(file);
    EXPECT_TRUE(parser.GetParseError());
    // A failed reading leaves no partial tree, even when elements were complete before the error.
    EXPECT_EQ(document.GetFirstRoot(), nullptr);
    std::vector<Raised> raised = Messages(parser);
    // Must stop the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(raised.size(), c.codeAndLine.size());
    for (size_t k = 0; k < raised.size(); ++k) {
      EXPECT_EQ(raised[k].code, c.codeAndLine[k].first);
      EXPECT_EQ(raised[k].line, c.codeAndLine[k].second);
      EXPECT_EQ(raised[k].fileName, c.file);
      EXPECT_TRUE(QUILXMLParser::IsXMLSyntaxError(raised[k].code));
    }
  }
}

TEST(QUILXMLParser, MessagesCarryTheirTextsAndNoFileNameWhenNoneIsSet) {
  QUILXMLParser parser;
  QUILXMLDocument document;
  EXPECT_EQ(ParseText(parser, document, std::string(kHeader) + "<a x='1'/>\n"), 1);
  QUILCursor* cursor = parser.GetMessenger()->NewCursorOnMessages();
  cursor->ResetOnFirstItem();
  // The message belongs to the messenger and not to the cursor, so it may be used after the cursor
  // is deleted.
  QUILMessage* message = static_cast<QUILMessage*>(cursor->GetItem());
  delete cursor;
  EXPECT_STREQ(message->GetText(), "A quote '\"' was expected");
  EXPECT_EQ(message->GetFileName(), nullptr);
  // -1 stands for no column: the parser reports lines only.
  EXPECT_EQ(message->GetColumnNumber(), -1);
}

TEST(QUILXMLParser, BadInputGivesAMessageAndAnEmptyDocument) {
  const char* files[] = {"random_bytes.xml", "random_after_header.xml", "truncated.xml",
                         "empty.xml"};
  for (const char* name : files) {
    SCOPED_TRACE(name);
    std::string path = Fixture(name);
    FILE* file = fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Taken outside the inner block, so parser and document are gone when the balance is compared.
    // What a failed reading had built must be freed too.
    long before = QUILMemoryManager::GetAllocationBalance();
    {
      QUILXMLParser parser;
      QUILXMLDocument document;
      EXPECT_EQ(parser.ParseFile(&document, file), 1);
      // Only a lower bound, because the number of messages depends on where the bytes of each file
      // go wrong.
      EXPECT_GE(parser.GetMessenger()->GetNumberOfMessages(), 1);
      EXPECT_FALSE(document.HasChild());
    }
    fclose(file);
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
  }
}

TEST(QUILXMLParser, NestingBeyondTheOpenElementStackIsASyntaxError) {
  std::string deep = kHeader;
  // Must stay above QUILXMLParser::kMaximumDepth, or the text becomes well formed and the test
  // loses its point.
  const int depth = 5000;
  for (int k = 0; k < depth; ++k) deep += "<e>";
  for (int k = 0; k < depth; ++k) deep += "</e>";
  QUILXMLParser parser;
  QUILXMLDocument document;
  EXPECT_EQ(ParseText(parser, document, deep), 1);
  std::vector<Raised> raised = Messages(parser);
  // The limit is said as such, then the elements left open as after any error.
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].code, 1013);
  EXPECT_EQ(raised[0].text, "Elements nested too deeply");
  EXPECT_EQ(raised[1].code, 1013);
  EXPECT_EQ(raised[1].text, "Unclosed tag(s)");
  EXPECT_FALSE(document.HasChild());

  // The deepest nesting the stack holds reads.
  std::string full = kHeader;
  // Exactly the limit, so an off-by-one in the depth check fails here.
  for (int k = 0; k < QUILXMLParser::kMaximumDepth; ++k) full += "<e>";
  for (int k = 0; k < QUILXMLParser::kMaximumDepth; ++k) full += "</e>";
  // The same parser reads again after its failure, so the stack of open elements must have been
  // cleared.
  EXPECT_EQ(ParseText(parser, document, full), 0);
  int levels = 0;
  // Each element holds just one child, so following the first children counts the levels.
  for (QUILXMLNode* node = document.GetFirstRoot(); node; node = node->GetFirstChild()) ++levels;
  EXPECT_EQ(levels, QUILXMLParser::kMaximumDepth);
}

TEST(QUILXMLParser, ReadsElementsTextsAndAttributesAsWritten) {
  QUILXMLParser parser;
  parser.SetInputFileName("in.xml");
  QUILXMLDocument document;
  std::string text = std::string(kHeader) +
                     "<r a=\"1\"b = \"x\ny\" c=\"&amp;'<\">\n"
                     "  <e></e>\n"
                     "  <f>\n   </f>\n"
                     "  a\n   b\n"
                     "  < /r>";
  // A blank between "<" and "/" is not a closing tag.
  EXPECT_EQ(ParseText(parser, document, text), 1);
  // "< /r>" is taken as an opening tag whose name is bad, hence 1012 and not one of the
  // closing-tag codes.
  EXPECT_EQ(Messages(parser)[0].code, 1012);

  // The same text with a proper ending: blanks after "</" and after the name are allowed. The
  // start tag shows that attributes need no blank between them, that "=" may have blanks around
  // it, and that a value may contain a line feed, "'" and "<".
  text = std::string(kHeader) +
         "<r a=\"1\"b = \"x\ny\" c=\"&amp;'<\">\n"
         "  <e></e>\n"
         "  <f>\n   </f>\n"
         "  a\n   b\n"
         "</ r >\n";
  ASSERT_EQ(ParseText(parser, document, text), 0);
  QUILXMLNode* root = document.GetFirstRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetNextSibling(), nullptr);
  EXPECT_TRUE(root->IsNodeOfName("r"));
  EXPECT_EQ(root->GetLineNumber(), 2);
  ASSERT_NE(root->GetFileName(), nullptr);
  EXPECT_STREQ(root->GetFileName()->GetAscii(), "in.xml");
  EXPECT_STREQ(root->GetAttributeValue("a"), "1");
  EXPECT_STREQ(root->GetAttributeValue("b"), "x\ny");
  // Entities are kept as written. Code that needs the character has to decode it itself.
  EXPECT_STREQ(root->GetAttributeValue("c"), "&amp;'<");
  // Two elements and one text: the white space between tags makes no child of its own.
  ASSERT_EQ(root->GetNumberOfChildren(), 3);
  EXPECT_FALSE(root->GetChild(1)->HasChild());
  EXPECT_FALSE(root->GetChild(2)->HasChild());
  EXPECT_EQ(root->GetChild(2)->GetLineNumber(), 5);
  EXPECT_TRUE(root->GetChild(3)->IsText());
  // Leading white space is dropped, the run between a and b becomes one blank, and the trailing
  // run is kept as one blank.
  EXPECT_STREQ(root->GetChild(3)->GetText(), "a b ");
  // The line of the first visible character, not of the white space before it.
  EXPECT_EQ(root->GetChild(3)->GetLineNumber(), 7);
}

// The reader takes its input in blocks of 64 KiB: a run of blanks and line feeds, and a name
// longer than the reader's first buffer, read the same wherever a block boundary falls in them;
// a name cut by the end of the file is an unexpected end.
TEST(QUILXMLParser, NamesAndBlankRunsAcrossInputBlocksKeepTheirTextAndLines) {
  const size_t kBlock = 65536;
  const std::string name = "n" + std::string(3000, 'a') + "-9.z";
  // The name starts 10 bytes after "before". The boundary thus falls 1490 characters into the
  // name, then 20 characters into it, then inside the blank run, and last inside the comment, with
  // run and name whole in the second block.
  for (size_t before : {kBlock - 1500, kBlock - 30, kBlock - 3, kBlock + 10}) {
    SCOPED_TRACE(before);
    // Header (line 1), root start tag (line 2), then a comment (line 3) that fills the text up
    // to "before" bytes; the long name is on line 6, the last element on line 10.
    std::string text = std::string(kHeader) + "<r>\n<!--";
    // The 4 is the length of the comment's ending with its line feed, so the text is exactly
    // "before" bytes long after this line.
    text += std::string(before - text.size() - 4, 'c') + "-->\n";
    text += "  \n\t \n   <" + name + " k=\"v\"/>\n\n\n    \n  <e/>\n</r>\n";
    QUILXMLParser parser;
    QUILXMLDocument document;
    ASSERT_EQ(ParseText(parser, document, text), 0);
    QUILXMLNode* root = document.GetFirstRoot();
    ASSERT_NE(root, nullptr);
    QUILXMLNode* named = root->GetChildNode(1);
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->GetName(), name.c_str());
    EXPECT_EQ(named->GetLineNumber(), 6);
    EXPECT_STREQ(named->GetAttributeValue("k"), "v");
    ASSERT_NE(root->GetChildNode(2), nullptr);
    EXPECT_EQ(root->GetChildNode(2)->GetLineNumber(), 10);

    // Ends right after the last character of the name, so the reader meets the end of the file
    // while it may still expect more of the name.
    std::string cut = text.substr(0, text.find(name) + name.size());
    EXPECT_EQ(ParseText(parser, document, cut), 1);
    ASSERT_FALSE(Messages(parser).empty());
    EXPECT_EQ(Messages(parser).back().code, 1013);
    // The cut name gives 1001, and the root still open then gives 1013. Both carry the line of the
    // cut.
    EXPECT_EQ(Messages(parser)[Messages(parser).size() - 2].code, 1001);
    EXPECT_EQ(Messages(parser).back().line, 6);
  }
}

TEST(QUILXMLParser, CommentsDeclarationsAndCDataKeepTheirSourceText) {
  // A comment or declaration keeps everything between "<!" and ">", so a comment's own dashes are
  // part of its text. A CDATA section keeps only what stands between its markers. An ending with
  // one dash or bracket too many, as in "--->" or "]]]>", does not end the term but becomes part
  // of it.
  struct Case {
    const char* name;
    const char* body;
    QUILXMLNode::type type;
    const char* text;
  } cases[] = {
      {"comment", "<!--x-->", QUILXMLNode::COMMENT, "--x--"},
      {"comment with dashes", "<!-- a-b - c -->", QUILXMLNode::COMMENT, "-- a-b - c --"},
      {"three dashes go on", "<!--x--->y-->", QUILXMLNode::COMMENT, "--x--->y--"},
      {"declaration", "<!DOCTYPE orvane>", QUILXMLNode::COMMENT, "DOCTYPE orvane"},
      {"cdata", "<![CDATA[a]b]]>", QUILXMLNode::CDATA, "a]b"},
      {"cdata with blanks in the marker", "<![ CDATA [<x>&]]>", QUILXMLNode::CDATA, "<x>&"},
      {"cdata three brackets go on", "<![CDATA[a]]]>b]]>", QUILXMLNode::CDATA, "a]]]>b"},
      {"text", "plain  text\n", QUILXMLNode::TEXT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QUILXMLParser parser;
    QUILXMLDocument document;
    // The element after the body proves that reading goes on at the right place behind the term.
    int result = ParseText(parser, document, std::string(kHeader) + c.body + "\n<a/>\n");
    if (c.type == QUILXMLNode::TEXT) {
      // Text before a tag is read; at the end of the file it is unfinished.
      EXPECT_EQ(result, 0);
      // Unlike the other kinds, a text has its white space reduced: the two blanks become one, and
      // so do the line feeds before the tag.
      EXPECT_STREQ(document.GetFirstRoot()->GetText(), "plain text ");
      continue;
    }
    ASSERT_EQ(result, 0);
    QUILXMLNode* term = document.GetFirstRoot();
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->GetType(), c.type);
    EXPECT_STREQ(term->GetText(), c.text);
    EXPECT_TRUE(document.GetLastRoot()->IsNodeOfName("a"));
    // A DOCTYPE declaration is kept as a comment term and does not set the document type.
    EXPECT_EQ(document.GetDocumentType(), nullptr);
  }
}

TEST(QUILXMLParser, HeaderOnlyGivesNoRootsAndSeveralRootsAreAccepted) {
  QUILXMLParser parser;
  QUILXMLDocument document;
  std::string path = Fixture("header_only.xml");
  FILE* file = fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(parser.ParseFile(&document, file), 0);
  fclose(file);
  EXPECT_FALSE(document.HasChild());
  EXPECT_EQ(ParseText(parser, document, "<?" "?x?" "?><a/><b/>"), 0);
  // More than one root is accepted, although the XML standard allows a single one.
  EXPECT_EQ(document.GetNumberOfChildren(), 2);
  EXPECT_EQ(parser.GetMessenger()->GetNumberOfMessages(), 0);
}

TEST(QUILXMLParser, AParserReadsSeveralFilesAndAccumulatesMessages) {
  QUILXMLParser parser;
  QUILXMLDocument document;
  EXPECT_EQ(ParseText(parser, document, "bad"), 1);
  EXPECT_EQ(ParseText(parser, document, std::string(kHeader) + "<a>"), 1);
  EXPECT_EQ(ParseText(parser, document, std::string(kHeader) + "<a/>"), 0);
  // The error flag tells about the last file only, while the messages of the two failed readings
  // stay in the messenger.
  EXPECT_FALSE(parser.GetParseError());
  EXPECT_EQ(document.GetNumberOfChildren(), 1);
  std::vector<Raised> raised = Messages(parser);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].code, 1004);
  EXPECT_EQ(raised[1].code, 1013);
}

TEST(QUILXMLParser, NullFileReadsAsAnEmptyFile) {
  QUILXMLParser parser;
  QUILXMLDocument document;
  // A null file is reported like a file without a header, with code 1004, and not by a crash.
  EXPECT_EQ(parser.ParseFile(&document, nullptr), 1);
  EXPECT_EQ(Messages(parser)[0].code, 1004);
}

TEST(QUILXMLParser, ReadPrintReadAgainPrintsTheSame) {
  std::string path = Fixture("sample.xml");
  FILE* file = fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  QUILXMLDocument first;
  QUILXMLParser parser;
  ASSERT_EQ(parser.ParseFile(&first, file), 0);
  fclose(file);
  // The printed form is compared with its own second printing and not with the file, since reading
  // already reduces the white space of texts.
  std::string printed = Printed(first);
  // The blanks inside CDATA and comments must survive, while a text is printed on a line of its
  // own with its closing blank.
  EXPECT_NE(printed.find("<![CDATA[a]b <raw> ]]>\n"), std::string::npos);
  EXPECT_NE(printed.find("<!-- model x -->\n"), std::string::npos);
  EXPECT_NE(printed.find("\nProbability of failure \n"), std::string::npos);

  QUILXMLDocument second;
  ASSERT_EQ(ParseText(parser, second, printed), 0);
  EXPECT_EQ(Printed(second), printed);
}

TEST(QUILXMLParser, DocumentLoadDropsMessages) {
  QUILXMLDocument document;
  FILE* good = FileWith(std::string(kHeader) + "<a/>");
  // Load gives the caller no messages. A failure can be seen only from the document being empty.
  document.Load(good, "g.xml");
  fclose(good);
  ASSERT_NE(document.GetFirstRoot(), nullptr);
  EXPECT_STREQ(document.GetFirstRoot()->GetFileName()->GetAscii(), "g.xml");
  // Fails for want of a header. The root from the first load must be gone as well, so a failed
  // load never leaves the earlier tree in place.
  FILE* bad = FileWith("<a/>");
  document.Load(bad, "b.xml");
  fclose(bad);
  EXPECT_FALSE(document.HasChild());
}

TEST(QUILXMLParser, SettersKeepTheirOwnership) {
  long before = QUILMemoryManager::GetAllocationBalance();
  {
    QUILXMLParser parser;
    QUILString name("shared.xml");
    parser.SetInputFileName(&name);
    EXPECT_STREQ(parser.GetInputFileName()->GetAscii(), "shared.xml");
    // The setter takes a char pointer or a QUILString pointer, so a bare nullptr would be
    // ambiguous. Null clears the name.
    parser.SetInputFileName(static_cast<const char*>(nullptr));
    EXPECT_EQ(parser.GetInputFileName(), nullptr);
    QUILMessenger* messenger = new QUILMessenger();
    messenger->NewMessagePattern(1004, 0, "Own header text");
    // The parser takes over the messenger and deletes it: the test never does, yet the balance
    // must return to its start.
    parser.SetMessenger(messenger);
    QUILXMLDocument document;
    EXPECT_EQ(ParseText(parser, document, "x"), 1);
    EXPECT_EQ(parser.GetMessenger(), messenger);
    // The message goes to the new messenger, so setting one has to take effect for the next
    // reading.
    EXPECT_EQ(messenger->GetNumberOfMessages(), 1);
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(QUILXMLParser, TextRunsOfWhiteSpaceBecomeOneBlank) {
  struct Case {
    const char* body;
    const char* text;
  } cases[] = {
      {"<x>a\n   b</x>", "a b"},
      {"<x>\n  a\tb  \n</x>", "a b "},
      {"<x>a&amp;b</x>", "a&amp;b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    QUILXMLParser parser;
    QUILXMLDocument document;
    ASSERT_EQ(ParseText(parser, document, std::string(kHeader) + c.body), 0);
    QUILXMLNode* root = document.GetFirstRoot();
    ASSERT_EQ(root->GetNumberOfChildren(), 1);
    EXPECT_STREQ(root->GetFirstChild()->GetText(), c.text);
  }
}

// Names, attribute names and values of a read tree are raw strings of their own in the balance
// and in the trace, whatever the reader does to make them; changing them keeps the balance.
TEST(QUILXMLParser, ReadTermsAreCountedByClassName) {
  // The allocation trace is read back from this directory, so the test cannot go on unless it is
  // ready.
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  QUILXMLParser parser;
  QUILXMLDocument document;
  // Taken after parser and document exist, so only what the reading adds to the document is
  // counted.
  long before = QUILMemoryManager::GetAllocationBalance();
  ASSERT_EQ(ParseText(parser, document,
                      std::string(kHeader) + "<r a=\"1\" bb=\"\"><c/>t<!--k--></r>\n"), 0);
  // 4 terms, 4 names or texts, 2 attributes with 2 names and 2 values, the list and its cells.
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance() - before, 4 + 4 + 2 + 4 + 1 + 2);

  // Tracing is on only during Reset, so the trace holds nothing but the deletions of the tree.
  QUILMemoryManager::SetTraceAllocations(true);
  document.Reset();
  QUILMemoryManager::SetTraceAllocations(false);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
  std::map<std::string, int> deleted;
  std::istringstream lines(scratch.Read("quil-allocations.txt"));
  for (std::string line; std::getline(lines, line);) {
    ASSERT_EQ(line.rfind("QUILMemoryManager::Delete ", 0), 0u) << line;
    // The class name stands between the first "/" of the line and the blank that follows it.
    ++deleted[line.substr(line.find('/') + 1, line.find(' ', line.find('/')) - line.find('/') - 1)];
  }
  // The counts add up to 17, the balance found above. The 8 raw strings are 4 names or texts, 2
  // attribute names and 2 values, the empty value included.
  const std::map<std::string, int> expected = {{"QUILXMLNode", 4},  {"QUILRawString", 8},
                                               {"QUILXMLAttribute", 2}, {"QUILList", 1},
                                               {"QUILListCell", 2}};
  EXPECT_EQ(deleted, expected);

  ASSERT_EQ(ParseText(parser, document, std::string(kHeader) + "<r a=\"1\" b=\"2\">t</r>"), 0);
  QUILXMLNode* root = document.GetFirstRoot();
  // Longer than the value that was read, so the reader's storage for it cannot be reused in place.
  root->FindAttribute("a")->SetValue("a much longer value than the one read");
  // Replaced twice, first by a typed value and then by a text, to show that the string made by the
  // first setter is freed as well.
  root->FindAttribute("b")->SetValueAsInt(7);
  root->FindAttribute("b")->SetValue("8");
  root->SetName("renamed");
  // A text term keeps its text as its name, so this changes what is printed between the tags.
  root->GetFirstChild()->SetName("text");
  EXPECT_STREQ(root->GetName(), "renamed");
  EXPECT_STREQ(root->GetAttributeValue("a"), "a much longer value than the one read");
  EXPECT_STREQ(root->GetAttributeValue("b"), "8");
  EXPECT_STREQ(root->FindAttribute("b")->GetName(), "b");
  EXPECT_EQ(Printed(document), std::string(kHeader) +
                                   "<renamed a=\"a much longer value than the one read\" "
                                   "b=\"8\" >\ntext\n</renamed>\n");
  document.Reset();
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

namespace {

// Notes each call as "+name@depth" or "-name@depth"; drops the complete elements below the
// roots when asked to.
class Recorder : public QUILXMLParser::Observer {
public:
  explicit Recorder(bool drop) : _drop(drop) {}
  // Copies the name into the record, because with dropping on the element may be deleted long
  // before the calls are compared.
  void Opened(QUILXMLNode* element, int depth) override {
    calls.push_back("+" + std::string(element->GetName()) + "@" + std::to_string(depth));
  }
  void Closed(QUILXMLNode* element, int depth) override {
    calls.push_back("-" + std::string(element->GetName()) + "@" + std::to_string(depth));
    // Linked already: last child of its parent, the document for a root.
    ASSERT_NE(element->GetParent(), nullptr);
    EXPECT_EQ(element->GetParent()->GetLastChild(), element);
    // Deletes the element just closed along with the earlier children of its parent, so neither
    // may be used afterwards. The parent is still open and must be able to take further children.
    // Roots, at depth 1, are kept.
    if (_drop && depth >= 2) element->GetParent()->DeleteDescendants();
  }
  std::vector<std::string> calls;

private:
  bool _drop;
};

}  // namespace

TEST(QUILXMLParser, ObserverSeesElementsOpenAndCloseWithTheirDepth) {
  const std::string text = std::string(kHeader) +
                           "<a><b x=\"1\"><c/>text<d></d></b><!-- note --><e/></a><f/>";
  // A self-closing element gives both calls at the same depth. Texts and comments give none.
  const std::vector<std::string> expected = {"+a@1", "+b@2", "+c@3", "-c@3", "+d@3", "-d@3",
                                             "-b@2", "+e@2", "-e@2", "-a@1", "+f@1", "-f@1"};
  // Both runs must record the same calls: deleting closed elements from inside the callback must
  // not disturb the reading or the depth.
  for (bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "dropping" : "keeping");
    long before = QUILMemoryManager::GetAllocationBalance();
    {
      QUILXMLParser parser;
      QUILXMLDocument document;
      Recorder recorder(drop);
      // The parser only borrows the observer, which lives on the stack here and has to stay alive
      // for as long as it is set.
      parser.SetObserver(&recorder);
      EXPECT_EQ(ParseText(parser, document, text), 0);
      EXPECT_EQ(recorder.calls, expected);
      // Dropping leaves the roots without children: the text and the comment between the
      // elements go with the next drop.
      ASSERT_EQ(document.GetNumberOfChildren(), 2);
      EXPECT_EQ(document.GetFirstRoot()->HasChild(), !drop);
      EXPECT_EQ(Printed(document).find("<d") != std::string::npos, !drop);
      // Null turns the calls off, so the record keeps its size over the second reading.
      parser.SetObserver(nullptr);
      EXPECT_EQ(ParseText(parser, document, text), 0);
      EXPECT_EQ(recorder.calls.size(), expected.size());
    }
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
  }
}

TEST(QUILXMLParser, ObserverSeesNoElementOfAFailedStartTag) {
  QUILXMLParser parser;
  QUILXMLDocument document;
  Recorder recorder(true);
  parser.SetObserver(&recorder);
  EXPECT_EQ(ParseText(parser, document, std::string(kHeader) + "<a><b/><c x=1/></a>"), 1);
  // c is never opened, because its start tag fails at the unquoted value. a was opened but gets no
  // closing call, so an observer must not count on each opening being matched when the file is
  // bad.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"+a@1", "+b@2", "-b@2"}));
  EXPECT_FALSE(document.HasChild());
}

// A NUL byte ends the reading with one message at its line, wherever it stands; nothing after it
// is read, so an endless input costs one block.
TEST(QUILXMLParser, ANulByteEndsTheReadingWithOneMessage) {
  struct Case {
    const char* name;
    // A std::string and not a char pointer, because the text goes on after its NUL byte.
    std::string text;
    int line;
  };
  // Built by count, since a string made from the literal "\0" would be empty.
  const std::string nul(1, '\0');
  const Case cases[] = {
      {"first byte", nul + kHeader, 1},
      {"in the header", "<?xml" + nul + "?>", 1},
      {"in a text", std::string(kHeader) + "<a>\nx" + nul + "y</a>\n", 3},
      {"in a tag name", std::string(kHeader) + "<a>\n\n<b" + nul + "/></a>\n", 4},
      {"in an attribute value", std::string(kHeader) + "<a v=\"1" + nul + "\"/>\n", 2},
      {"after the root", std::string(kHeader) + "<a/>\n" + nul, 3},
      {"beyond the first block", std::string(kHeader) + "<a>" + std::string(70000, ' ') + "\n" + nul + "</a>", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QUILXMLParser parser;
    QUILXMLDocument document;
    // The long tail makes reading on visible: without an early end the file position would pass
    // 200000.
    const std::string text = c.text + std::string(200000, 'x');
    FILE* file = FileWith(text);
    EXPECT_EQ(parser.ParseFile(&document, file), 1);
    // Allows one block of 65536 bytes past the NUL byte, with a little to spare.
    EXPECT_LE(std::ftell(file), static_cast<long>(c.text.find('\0') + 70000));
    fclose(file);
    std::vector<Raised> raised = Messages(parser);
    // Just one message, even when elements are open: the 1013 that follows other errors is left
    // out here.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].code, 1001);
    EXPECT_EQ(raised[0].line, c.line);
    // The code is the same as for an unexpected end of the file, so only the text tells the two
    // apart.
    EXPECT_EQ(raised[0].text, "Unexpected NUL byte: the file is not text");
    EXPECT_EQ(document.GetFirstRoot(), nullptr);
  }
}
