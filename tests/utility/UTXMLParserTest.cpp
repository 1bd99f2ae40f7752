// Tests of the XML reader and the document tree: the accepted dialect, the numbered syntax
// errors with their lines, and bad input that must end in an empty document, never a crash.
#include "utility/UTXMLParser.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <random>
#include <string>

#include "tests/utility/UTXMLTestSupport.h"
#include "utility/UTFileStream.h"
#include "utility/UTListCell.h"
#include "utility/UTXMLAttribute.h"
#include "utility/UTXMLDocument.h"
#include "utility/UTXMLParserMessenger.h"
#include "utility/UTXMLTerm.h"

namespace {
// One parse of an in-memory text; the error stream is captured.
struct Parse {
  // The constructor runs the whole parse, and the tests then read result, errors and document. The
  // text goes through a temporary file because ParseFile reads from a FILE.
  explicit Parse(std::string const& text, bool keepComments = false, char const* name = "",
                 bool strict = false) {
    FILE* input = std::tmpfile();
    // The length comes from the string and not from a terminator, so texts with NUL bytes reach
    // the parser whole.
    std::fwrite(text.data(), 1, text.size(), input);
    std::rewind(input);
    result = Run(input, keepComments, name, strict);
    std::fclose(input);
  }

  // Kept apart from the constructor so that a test can parse a file it opened itself. The caller
  // closes the input. Errors are stored in the member, but the code is only returned, so the
  // caller has to store it in result.
  int Run(FILE* input, bool keepComments, char const* name, bool strict = false) {
    FILE* errorFile = std::tmpfile();
    UTFileStream errorStream(false, errorFile);
    UTXMLParser parser(keepComments);
    parser.SetStrict(strict);
    parser.SetErrorStream(&errorStream);
    parser.SetInputFileName(name);
    int code = parser.ParseFile(&document, input);
    // The errors must be read before the file is closed, since a temporary file disappears on
    // closing.
    errors = ReadAll(errorFile);
    std::fclose(errorFile);
    return code;
  }

  // Roots are counted from 1. The list holds untyped pointers, hence the cast; the term belongs to
  // the document and must not be used after this object is gone.
  UTXMLTerm* Root(int n = 1) { return static_cast<UTXMLTerm*>(document.GetRoots().GetNthItem(n)); }

  UTXMLDocument document;
  std::string errors;
  // A value that no finished parse gives: the tests expect 0 for success and 1 for failure.
  int result = -1;
};

// Builds the report for input without a file name. The messenger's texts end with their own line
// feed, so a full report ends with two.
std::string Message(int line, char const* text) {
  return "Syntax error [line " + std::to_string(line) + "]:\n" + text + "\n";
}
}  // namespace

// Positions start at 1 and negative ones count from the end, so child -1 of the two children is
// the text. The "node" variants skip texts, which leaves one node child, and asking for the second
// gives null.
TEST(UTXMLParser, ReadsElementsAttributesAndTextInOrder) {
  Parse parse("<?xml version=\"1.0\"?>\n<a x=\"1\"><b/>text</a>\n");
  ASSERT_EQ(parse.result, 0) << parse.errors;
  EXPECT_EQ(parse.errors, "");
  UTXMLTerm* a = parse.document.FindRoot("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(parse.document.GetRoots().GetItemNumber(), 1);
  EXPECT_EQ(a->GetAttributeValue("x"), UTString("1"));
  EXPECT_EQ(a->GetAttributeValueAsInt("x"), 1);
  ASSERT_EQ(a->GetNumberOfChildren(), 2);
  EXPECT_TRUE(a->GetNthChild(1)->IsNodeOfTag("b"));
  EXPECT_TRUE(a->GetNthChild(2)->IsText());
  EXPECT_EQ(a->GetNthChild(-1)->GetText(), UTString("text"));
  EXPECT_EQ(a->GetNumberOfNodeChildren(), 1);
  EXPECT_EQ(a->GetNthNodeChild(1), a->GetFirstChild());
  EXPECT_EQ(a->GetNthNodeChild(2), nullptr);
}

TEST(UTXMLParser, TextAndSectionsKeepTheirCharacters) {
  struct Case {
    char const* name;
    char const* content;
    UTXMLTerm::Type type;
    char const* text;
  };
  // Leading white space in a text is dropped, and any later run, also at the end, becomes one
  // blank. A CDATA section ends only at "]]>": in "a]]b" the double bracket is content, and of the
  // three brackets in "x]]]>" the first is content and the last two close the section.
  Case const cases[] = {
      {"white space runs become one blank", "  hello   world  ", UTXMLTerm::Text, "hello world "},
      {"no entity is decoded", "&lt;", UTXMLTerm::Text, "&lt;"},
      {"greater-than kept in text", "a > b", UTXMLTerm::Text, "a > b"},
      {"cdata kept exactly", "<![CDATA[ x]y ]]>", UTXMLTerm::CDATA, " x]y "},
      {"cdata with a double bracket", "<![CDATA[a]]b]]>", UTXMLTerm::CDATA, "a]]b"},
      {"cdata ending in a bracket", "<![ CDATA [x]]]>", UTXMLTerm::CDATA, "x]"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // The bare declaration "<?xml?>" is enough for the lenient parse, and the content becomes the
    // first child of the single root.
    Parse parse(std::string("<?xml?><a>") + c.content + "</a>");
    ASSERT_EQ(parse.result, 0) << parse.errors;
    UTXMLTerm* child = parse.Root()->GetFirstChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetType(), c.type);
    EXPECT_STREQ(child->GetText().ToCString(), c.text);
  }
}

TEST(UTXMLParser, CommentsAreKeptOnlyOnRequest) {
  std::string text =
      "<?xml version=\"1.0\"?"
      "?>\n<!DOCTYPE a>\n<a><!-- c --><!-- x--y --></a>";
  Parse dropped(text);
  ASSERT_EQ(dropped.result, 0) << dropped.errors;
  EXPECT_EQ(dropped.document.GetRoots().GetItemNumber(), 1);
  EXPECT_FALSE(dropped.Root()->HasChildren());

  // When comments are kept, the DOCTYPE is kept as one too. It becomes the first root, so the
  // element moves to root 2 and the document's type stays empty. Code that takes the first root
  // for the main element must not keep comments.
  Parse kept(text, true);
  ASSERT_EQ(kept.result, 0) << kept.errors;
  ASSERT_EQ(kept.document.GetRoots().GetItemNumber(), 2);
  EXPECT_TRUE(kept.Root(1)->IsComment());
  EXPECT_STREQ(kept.Root(1)->GetText().ToCString(), "DOCTYPE a");
  EXPECT_TRUE(kept.document.GetType().IsEmpty());
  UTXMLTerm* a = kept.Root(2);
  ASSERT_EQ(a->GetNumberOfChildren(), 2);
  EXPECT_STREQ(a->GetNthChild(1)->GetText().ToCString(), "-- c --");
  EXPECT_STREQ(a->GetNthChild(2)->GetText().ToCString(), "-- x--y --");
}

// The value holds a real line feed and also a backslash followed by an n; both come back
// unchanged, with no normalizing and no unescaping.
TEST(UTXMLParser, AttributesAreTakenLiterally) {
  Parse parse("<?xml?><a  v = \"x\ny\\n\"  v=\"second\" e=\"\"\n/><b/>");
  ASSERT_EQ(parse.result, 0) << parse.errors;
  UTXMLTerm* a = parse.Root();
  // With "v" given twice, the lookup by name returns the first value, although the list keeps
  // both.
  EXPECT_STREQ(a->GetAttributeValue("v").ToCString(), "x\ny\\n");
  EXPECT_EQ(a->GetAttributes().GetItemNumber(), 3);  // repeated names are kept side by side
  ASSERT_NE(a->FindAttribute("e"), nullptr);
  EXPECT_TRUE(a->FindAttribute("e")->GetValue().IsEmpty());
  EXPECT_EQ(a->FindAttribute("missing"), nullptr);
  // A missing attribute reads as 0.0, the same as a value of zero. Only FindAttribute, which
  // returns null, tells the two apart.
  EXPECT_EQ(a->GetAttributeValueAsDouble("missing"), 0.0);
  EXPECT_NE(parse.document.FindRoot("b"), nullptr);  // two roots
}

TEST(UTXMLParser, TermsKnowTheirLines) {
  Parse parse("<?xml?>\n<a>\n\n  <b\n  x=\"1\"/>\n  text\n</a>\n");
  ASSERT_EQ(parse.result, 0) << parse.errors;
  UTXMLTerm* a = parse.Root();
  EXPECT_EQ(a->GetLineNumber(), 2);
  EXPECT_EQ(a->GetNthChild(1)->GetLineNumber(), 4);
  EXPECT_EQ(a->GetNthChild(2)->GetLineNumber(), 6);
}

TEST(UTXMLParser, FixtureModelLoads) {
  FILE* file = std::fopen(XMLFixture("model.xml").c_str(), "r");
  ASSERT_NE(file, nullptr);
  UTXMLDocument document;
  document.Load(file, false);
  std::fclose(file);
  UTXMLTerm* root = document.FindRoot("orvane");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetNumberOfNodeChildrenOfTag("component"), 2);
  UTXMLTerm* pump = root->GetNthNodeChild(1);
  EXPECT_EQ(pump->GetAttributeValueAsDouble("rate"), 1e-05);
  EXPECT_STREQ(pump->GetNthChild(2)->GetText().ToCString(), "text with blanks ");
  EXPECT_TRUE(root->GetNthNodeChild(2)->GetFirstChild()->IsCDATA());
}

// Every fixture must fail with exactly one report, and the document must end up empty even when
// elements were read before the error, as in the truncated file.
TEST(UTXMLParser, EachMalformedFileGivesItsMessageAndAnEmptyDocument) {
  struct Case {
    char const* file;
    int code;
    int line;
  };
  Case const cases[] = {
      {"unexpected_end_in_tag.xml", 1001, 2},
      {"truncated.xml", 1001, 5},
      {"text_after_last_element.xml", 1001, 4},
      {"unterminated_declaration.xml", 1001, 1},
      {"end_tag_without_name.xml", 1002, 3},
      {"attribute_in_apostrophes.xml", 1003, 2},
      {"missing_declaration.xml", 1004, 1},
      {"leading_line_feed.xml", 1004, 2},
      {"empty.xml", 1004, 1},
      {"comment_with_one_dash.xml", 1005, 2},
      {"malformed_cdata.xml", 1006, 2},
      {"attribute_without_equals.xml", 1007, 2},
      {"malformed_attribute_name.xml", 1008, 2},
      {"slash_without_greater.xml", 1009, 2},
      {"end_tag_without_start.xml", 1010, 2},
      {"mismatched_end_tag.xml", 1011, 4},
      {"malformed_tag_name.xml", 1012, 2},
  };
  // The table lists only codes; the expected wording is looked up here, so the test checks which
  // message is raised and not how it is phrased.
  UTXMLParserMessenger messenger;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.file);
    FILE* input = std::fopen(XMLFixture(c.file).c_str(), "r");
    ASSERT_NE(input, nullptr);
    // The constructor first parses an empty text; the run on the fixture then replaces the errors,
    // and the result is assigned by hand.
    Parse parse("");
    parse.result = parse.Run(input, true, "");
    std::fclose(input);
    EXPECT_EQ(parse.result, 1);
    EXPECT_TRUE(parse.document.GetRoots().IsEmpty());
    EXPECT_EQ(parse.errors, Message(c.line, messenger.GetMessageText(c.code)));
  }
}

// With a file name set, the name goes before the line number in the brackets; the rest of the
// report is unchanged.
TEST(UTXMLParser, SyntaxErrorShowsTheFileName) {
  Parse parse("<?xml?>\n\n<a x='1'/>", false, "in.xml");
  EXPECT_EQ(parse.result, 1);
  EXPECT_EQ(parse.errors, "Syntax error [in.xml, line 3]:\nA '\"' was expected\n\n");
}

// Strict mode checks the declaration pair by pair and allows a single root element. Comments and a
// DOCTYPE may still stand outside it, but another element, text or CDATA gives 1014.
TEST(UTXMLParser, StrictParseRefusesBadDeclarationsAndContentOutsideTheRoot) {
  struct Case {
    char const* name;
    char const* text;
    int code;  // 0: read
    int line;
  };
  Case const cases[] = {
      {"plain", "<?xml version=\"1.0\"?>\n<a/>\n", 0, 0},
      {"apostrophes, blanks, comment and doctype",
       "<?xml version='1.0' encoding=\"UTF-8\" ?>\n<!DOCTYPE a>\n<a/>\n<!-- end -->\n", 0, 0},
      {"value without name", "<?xml version=type=\"Real\"\"1.0\"?>\n<a/>\n", 1004, 1},
      {"pairs not apart", "<?xml version=\"1.0\"encoding=\"x\"?>\n<a/>\n", 1004, 1},
      {"value without quotes", "<?xml version=1.0?>\n<a/>\n", 1004, 1},
      {"name without value", "<?xml version?>\n<a/>\n", 1004, 1},
      {"other target", "<?xml-stylesheet href=\"s\"?>\n<a/>\n", 1004, 1},
      {"target glued to a pair", "<?xmlversion=\"1.0\"?>\n<a/>\n", 1004, 1},
      {"unterminated value", "<?xml version=\"1.0?>\n", 1001, 2},
      {"second root", "<?xml version=\"1.0\"?>\n<a/>\n<b/>\n", 1014, 3},
      {"second root of the same tag", "<?xml version=\"1.0\"?>\n<a></a>\n\n<a></a>\n", 1014, 4},
      {"text before the root", "<?xml version=\"1.0\"?>\nword\n<a/>\n", 1014, 2},
      {"CDATA before the root", "<?xml version=\"1.0\"?>\n<![CDATA[x]]><a/>\n", 1014, 2},
  };
  UTXMLParserMessenger messenger;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // Comments are dropped here, so the comment and the DOCTYPE in the second row add no roots and
    // the count of 1 below holds.
    Parse parse(c.text, false, "", true);
    if (c.code == 0) {
      EXPECT_EQ(parse.result, 0) << parse.errors;
      EXPECT_EQ(parse.document.GetRoots().GetItemNumber(), 1);
      continue;
    }
    EXPECT_EQ(parse.result, 1);
    EXPECT_TRUE(parse.document.GetRoots().IsEmpty());
    EXPECT_EQ(parse.errors, Message(c.line, messenger.GetMessageText(c.code)));
  }
  // Without the switch, both stay as they were: the declaration is skipped, every root kept.
  Parse lenient("<?xml version=type=\"Real\"\"1.0\"?>\n<a/>\n<b/>\n");
  EXPECT_EQ(lenient.result, 0) << lenient.errors;
  EXPECT_EQ(lenient.document.GetRoots().GetItemNumber(), 2);
}

TEST(UTXMLParser, NestingBeyondTheTermStackIsASyntaxError) {
  auto nested = [](int depth) {
    std::string text = "<?xml?>";
    for (int i = 0; i < depth; ++i) text += "<e>";
    for (int i = 0; i < depth; ++i) text += "</e>";
    return text;
  };
  // The limit itself must still be read; one level more must fail and leave no half-built tree.
  // The two parses pin down both sides of the boundary.
  Parse deepest(nested(UTXMLParser::kTermStackSize));
  EXPECT_EQ(deepest.result, 0) << deepest.errors;
  EXPECT_NE(deepest.document.FindRoot("e"), nullptr);

  Parse tooDeep(nested(UTXMLParser::kTermStackSize + 1));
  EXPECT_EQ(tooDeep.result, 1);
  EXPECT_EQ(tooDeep.errors, Message(1, "Elements nested too deeply\n"));
  EXPECT_TRUE(tooDeep.document.GetRoots().IsEmpty());
}

TEST(UTXMLParser, RandomBytesNeverCrashOrKeepAHalfDocument) {
  // Bytes drawn from the markup characters reach deep into the scanners; raw bytes test the
  // rest. Every outcome is either a clean success or a failure with an empty document.
  std::string const markup = "<>/=\"'!-[]?CDATa_b1 \n\t&";
  // The seed is fixed and the C++ standard defines this generator's output, so a failing round
  // number leads to the same bytes on every run.
  std::mt19937 random(20261216);
  // Even rounds start with a declaration to get past the header check, every third round uses raw
  // bytes, and every fourth keeps comments. The mix repeats after 12 rounds, so 400 rounds cover
  // each combination many times.
  for (int round = 0; round < 400; ++round) {
    std::string text = round % 2 == 0 ? "<?xml?>" : "";
    int length = static_cast<int>(random() % 120);
    for (int i = 0; i < length; ++i)
      text.push_back(round % 3 == 0 ? static_cast<char>(random() % 256)
                                    : markup[random() % markup.size()]);
    SCOPED_TRACE(round);
    Parse parse(text, round % 4 == 0);
    // A random text may happen to be valid, so success is accepted without further checks; only a
    // failure has a fixed form.
    if (parse.result != 0) {
      EXPECT_EQ(parse.result, 1);
      EXPECT_TRUE(parse.document.GetRoots().IsEmpty());
      // Searching backwards from position 0 can only match at the very start, so this tests that
      // the report begins with the prefix.
      EXPECT_EQ(parse.errors.rfind("Syntax error [line ", 0), 0u) << parse.errors;
    }
  }
}

TEST(UTXMLParser, NullArgumentsFail) {
  UTXMLParser parser(false);
  EXPECT_EQ(parser.ParseFile(nullptr, nullptr), 1);
  UTXMLDocument document;
  // The old root shows that ParseFile empties the document even when there is no input to read.
  document.AddRoot(new UTXMLTerm(UTXMLTerm::Node, "old"));
  EXPECT_EQ(parser.ParseFile(&document, nullptr), 1);
  EXPECT_TRUE(document.GetRoots().IsEmpty());
}

TEST(UTXMLParser, AlertsShowTheTermAndTheText) {
  FILE* errorFile = std::tmpfile();
  UTFileStream errorStream(false, errorFile);
  UTXMLParser parser(false);
  parser.SetErrorStream(&errorStream);
  UTXMLTerm term(UTXMLTerm::Node, "gate");
  term.SetLineNumber(7);
  term.AddAttribute("name", "g1");
  // The code is turned into its message, and the term supplies both the line and the tag shown
  // above it. The warning is joined from two strings and has no term, so its heading has no line.
  // Neither counts as a parse error, so GetParseError stays 0.
  parser.RaiseError(1011, &term);
  parser.RaiseWarning("unused ", "gate", nullptr);
  EXPECT_EQ(parser.GetParseError(), 0);
  EXPECT_EQ(ReadAll(errorFile),
            "Error [line 7]:\n<gate name=\"g1\" />\n\nOpen and Close tags do not correspond\n\n"
            "Warning :\nunused gate\n");
  std::fclose(errorFile);
}

TEST(UTXMLParser, ErrorFileCanBeReplacedOrSilenced) {
  FILE* errorFile = std::tmpfile();
  UTXMLDocument document;
  FILE* input = std::tmpfile();
  std::fputs("junk", input);
  std::rewind(input);
  UTXMLParser parser(false);
  parser.SetErrorFile(errorFile);
  EXPECT_EQ(parser.ParseFile(&document, input), 1);
  EXPECT_EQ(ReadAll(errorFile), Message(1, "Invalid formed header\n"));
  // A null file removes the error stream altogether, so the parser has to work without one.
  parser.SetErrorFile(nullptr);
  EXPECT_EQ(parser.GetErrorStream(), nullptr);
  // The first parse consumed the input, so it has to be wound back before the second.
  std::rewind(input);
  EXPECT_EQ(parser.ParseFile(&document, input), 1);  // reported nowhere, still refused
  std::fclose(input);
  std::fclose(errorFile);
}

TEST(UTXMLTerm, TypedAttributesAndCallbacks) {
  UTXMLTerm term(UTXMLTerm::Node, "n");
  term.AddAttribute("i", 3);
  term.AddAttribute("d", 3.0);
  term.AddAttribute(new UTXMLAttribute("b", UTString("true")));
  // An attribute stores text and its type is judged from that text: 3.0 is written "3.0" and so is
  // a double but not an int, while the int 3 stays an int. Setting a bool later changes the type
  // as well.
  UTXMLAttribute* d = term.FindAttribute("d");
  EXPECT_STREQ(d->GetValue().ToCString(), "3.0");
  EXPECT_TRUE(d->IsDouble());
  EXPECT_FALSE(d->IsInt());
  EXPECT_TRUE(term.FindAttribute("i")->IsInt());
  EXPECT_TRUE(term.FindAttribute("b")->GetValueAsBool());
  d->SetValueAsBool(false);
  EXPECT_TRUE(d->IsBool());
  EXPECT_FALSE(d->GetValueAsBool());

  UTString name("n");
  UTXMLTerm other(UTXMLTerm::Text, "m");
  // The callbacks sort null before any term: -1 when the first argument is null, 1 when the second
  // is. CompareTag sets a term against a string, while CompareTags sets two terms against each
  // other.
  EXPECT_EQ(UTXMLTerm::CompareTag(nullptr, &name), -1);
  EXPECT_EQ(UTXMLTerm::CompareTag(&term, nullptr), 1);
  EXPECT_EQ(UTXMLTerm::CompareTag(&term, &name), 0);
  EXPECT_GT(UTXMLTerm::CompareTags(&term, &other), 0);
  EXPECT_EQ(term.CompareTags(nullptr), 1);
  EXPECT_EQ(UTXMLAttribute::CompareNames(nullptr, d), -1);
  EXPECT_EQ(UTXMLAttribute::CompareName(d, nullptr), 1);
  // The tag matches, but the term is a text, and IsNodeOfTag requires both.
  EXPECT_FALSE(other.IsNodeOfTag("m"));
  EXPECT_TRUE(term.GetText().IsEmpty());
}

// Builds a chain 200000 levels deep by hand, since the parser refuses such nesting. Deleting it
// with one nested call per level could exhaust the call stack, so Free must walk the tree in a
// loop. Freeing the root releases every term below it.
TEST(UTXMLTerm, DeepTreesAreDeletedWithoutRecursion) {
  UTXMLTerm* root = new UTXMLTerm(UTXMLTerm::Node, "r");
  UTXMLTerm* last = root;
  for (int i = 0; i < 200000; ++i) {
    UTXMLTerm* child = new UTXMLTerm(UTXMLTerm::Node, "c");
    last->AddChild(child);
    last = child;
  }
  UTXMLTerm::Free(root);
  UTXMLTerm::Free(nullptr);
}

// Names and values read again and again share their text; sharing must never mix up two
// different texts, whatever their number, length or order of appearance.
TEST(UTXMLParser, RepeatedAndDistinctValuesReadBackExactly) {
  std::string text = "<?xml version=\"1.0\"?>\n<list>\n";
  // Gives the value for an item, once to write the text and again to check it. Values repeat:
  // items 1 and 7002 both get "v1". Multiples of 5 get 70 more characters, and multiples of 11 are
  // empty, which wins when both apply, as for 55.
  auto value = [](int i) {
    std::string v = "v" + std::to_string(i % 7001);
    if (i % 5 == 0) v += std::string(70, 'x');  // too long to be shared
    if (i % 11 == 0) v = "";
    return v;
  };
  int const count = 30000;
  for (int i = 0; i < count; ++i) {
    // The first attribute's name cycles through n0, n1 and n2, while "k" is different for each
    // item, so repeated and unique texts stand side by side.
    text += "<item n" + std::to_string(i % 3) + "=\"" + value(i) + "\" k=\"" +
            std::to_string(i) + "\"/>\n";
  }
  text += "</list>\n";
  Parse parse(text);
  ASSERT_EQ(parse.result, 0);
  UTXMLTerm* root = parse.Root();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->GetNumberOfChildren(), count);
  int i = 0;
  // Walking the cells in step with i also checks that the children keep the order of the file.
  for (UTListCell* cell = root->GetChildren().GetNthCell(1); cell != nullptr;
       cell = cell->GetNextCell(), ++i) {
    UTXMLTerm* item = static_cast<UTXMLTerm*>(cell->GetItem());
    std::string name = "n" + std::to_string(i % 3);
    EXPECT_EQ(std::string(item->GetAttributeValue(UTString(name.c_str())).ToCString()), value(i));
    EXPECT_EQ(item->GetAttributeValueAsInt("k"), i);
    EXPECT_STREQ(item->GetTag().ToCString(), "item");
  }
}

// A NUL byte is no character of a text file: wherever it stands it ends the parse with a
// syntax error on its own line, and an endless device of NULs ends at once.
TEST(UTXMLParser, NulByteIsASyntaxErrorOnItsLine) {
  struct Case {
    char const* name;
    std::string text;
    int line;
  };
  // Built by count, because a literal "\0" would become an empty string.
  std::string const nul(1, '\0');
  std::string const long_text(100000, 'x');  // beyond one block of the reader
  Case const cases[] = {
      {"first byte", nul + "<?xml?>\n<a/>\n", 1},
      {"in the declaration", "<?xml" + nul + "?>\n<a/>\n", 1},
      {"in a tag name", "<?xml?>\n<a" + nul + "b/>\n", 2},
      {"in an attribute value", "<?xml?>\n<a\nx=\"1" + nul + "\"/>\n", 3},
      {"in a text", "<?xml?>\n<a>\n\nte" + nul + "xt</a>\n", 4},
      {"in a comment", "<?xml?>\n<!-- c" + nul + " -->\n<a/>\n", 2},
      {"after the root", "<?xml?>\n<a/>\n" + nul, 3},
      {"after a text longer than a block", "<?xml?>\n<a>" + long_text + "\n" + nul + "</a>", 3},
  };
  // The NUL must be refused in the same way in both modes, so strict checks must not report
  // another error first.
  for (bool strict : {false, true}) {
    for (Case const& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (strict ? " strict" : ""));
      Parse parse(c.text, true, "", strict);
      EXPECT_EQ(parse.result, 1);
      EXPECT_TRUE(parse.document.GetRoots().IsEmpty());
      EXPECT_EQ(parse.errors, Message(c.line, "Unexpected NUL byte: the file is not text\n"));
    }
  }
  FILE* zeros = std::fopen("/dev/zero", "r");
  ASSERT_NE(zeros, nullptr);
  Parse device("");
  device.result = device.Run(zeros, false, "/dev/zero", true);
  std::fclose(zeros);
  EXPECT_EQ(device.result, 1);
  EXPECT_EQ(device.errors,
            "Syntax error [/dev/zero, line 1]:\nUnexpected NUL byte: the file is not text\n\n");
}
