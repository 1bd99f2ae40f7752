// Tests of guardlint's GTS XML reader: what each construct builds and the message each fault
// gives.
#include "guardlint/src/Shell/GTSXMLParser.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guardlint/src/Models/GTSBlock.h"
#include "guardlint/src/Models/GTSDomain.h"
#include "guardlint/src/Models/GTSEvent.h"
#include "guardlint/src/Models/GTSExpression.h"
#include "guardlint/src/Models/GTSInstruction.h"
#include "guardlint/src/Models/GTSObserver.h"
#include "guardlint/src/Models/GTSParameter.h"
#include "guardlint/src/Models/GTSSymbolSet.h"
#include "guardlint/src/Models/GTSTransition.h"
#include "guardlint/src/Models/GTSVariable.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "tests/guardlint/GuardlintTestSupport.h"

namespace guardlint {
namespace {

// GTS XML texts are put together from small pieces, read through LintFixture, and the resulting
// model and messages are compared with what is expected. Block, Transition and Observer wrap a
// fragment in the elements around it, and LoadBody adds the header and the root. Messages pile up
// in the fixture's shell over several loads, so tests that load more than one file count from an
// earlier size or rely on the order of loading. Several tests compare a file read into an empty
// model with the same file read after another one.
const char kEvent[] = "<define-event name=\"e\"/>\n";

std::string Block(const std::string& content, const std::string& name = "B") {
  return "<define-block name=\"" + name + "\">\n" + content + "</define-block>\n";
}

// Builds the three children a transition needs: event, guard, action. The event "e" must be
// declared earlier in the same block, which is why callers put kEvent in front.
std::string Transition(const std::string& guard, const std::string& action = "<skip/>") {
  return "<transition><event name=\"e\"/>" + guard + action + "</transition>\n";
}

// Gives an expression a place to stand in a block without needing an event or a transition. Tests
// find it again under the name "o".
std::string Observer(const std::string& definition) {
  return "<define-observer name=\"o\" type=\"Real\">" + definition + "</define-observer>\n";
}

// Each faulty construct gives its message (code and text) and leaves its element out.
TEST(GTSXMLParser, EachFaultGivesItsMessage) {
  struct Case {
    const char* name;
    std::string body;
    int code;
    const char* text;
  };
  // Each body holds one fault among otherwise acceptable elements, so exactly one message is
  // expected. Two entries depend on order: an event declared after its transition and a domain
  // declared after the variable using it both count as undeclared. The child counts are tried on
  // both sides where a range exists: a conditional with one child and one with four both give
  // 11007.
  const Case cases[] = {
      {"transition with two children",
       Block(std::string(kEvent) + "<transition><event name=\"e\"/><skip/></transition>"), 11007,
       "Wrong number of children of element \"transition\""},
      {"transition with four children",
       Block(std::string(kEvent) +
             "<transition><event name=\"e\"/><Boolean value=\"true\"/><skip/><skip/>"
             "</transition>"),
       11007, "Wrong number of children of element \"transition\""},
      {"event declared after its transition",
       Block(Transition("<Boolean value=\"true\"/>") + kEvent), 11003, "Undeclared event \"e\""},
      {"first child of a transition is no event",
       Block(std::string(kEvent) +
             "<transition><skip/><Boolean value=\"true\"/><skip/></transition>"),
       11001, "Missing element \"event\""},
      {"integer guard", Block(kEvent + Transition("<Integer value=\"1\"/>")), 11001,
       "Missing element \"Boolean expression\""},
      {"integer of value 1.5", Block(Observer("<Integer value=\"1.5\"/>")), 11006,
       "Wrong value \"1.5\" of attribute \"value\""},
      {"Boolean of value yes", Block(Observer("<Boolean value=\"yes\"/>")), 11006,
       "Wrong value \"yes\" of attribute \"value\""},
      {"unknown operator", Block(Observer("<frobnicate/>")), 11002, "Incorrect element"},
      {"variable without name", Block(Observer("<variable/>")), 11004,
       "Missing attribute \"name\""},
      {"type naming a later domain",
       Block("<define-variable name=\"v\" type=\"D\"/>") +
           "<define-domain name=\"D\"><Symbol value=\"a\"/></define-domain>",
       11003, "Undeclared domain \"D\""},
      {"conditional with one child",
       Block(kEvent + Transition("<Boolean value=\"true\"/>",
                                 "<conditional><Boolean value=\"true\"/></conditional>")),
       11007, "Wrong number of children of element \"conditional\""},
      {"conditional with four children",
       Block(kEvent + Transition("<Boolean value=\"true\"/>",
                                 "<conditional><Boolean value=\"true\"/><skip/><skip/><skip/>"
                                 "</conditional>")),
       11007, "Wrong number of children of element \"conditional\""},
      {"assignment with one child",
       Block(kEvent + Transition("<Boolean value=\"true\"/>",
                                 "<assignment><variable name=\"v\"/></assignment>")),
       11007, "Wrong number of children of element \"assignment\""},
      {"conditional assignment without children",
       Block(kEvent + Transition("<Boolean value=\"true\"/>", "<conditional-assignment/>")),
       11001, "Missing element \"condition\""},
      {"conditional assignment without value",
       Block(kEvent + Transition("<Boolean value=\"true\"/>",
                                 "<conditional-assignment><Boolean value=\"true\"/>"
                                 "<variable name=\"v\"/></conditional-assignment>")),
       11001, "Missing element \"value\""},
      {"attribute without expression",
       Block("<define-variable name=\"v\" type=\"Real\"><attribute name=\"init\"/>"
             "</define-variable>"),
       11001, "Missing element \"expression\""},
      {"parameter without definition", Block("<define-parameter name=\"p\" type=\"Real\"/>"),
       11001, "Missing element \"expression\""},
      {"integer without value or operand", Block(Observer("<Integer/>")), 11004,
       "Missing attribute \"value\""},
      {"point with one coordinate",
       Block(Observer("<curve><point><Real value=\"1\"/></point></curve>")), 11007,
       "Wrong number of children of element \"point\""},
      {"point of an integer",
       Block(Observer("<curve><point><Integer value=\"1\"/><Real value=\"1\"/></point></curve>")),
       11001, "Missing element \"Real\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LintFixture fixture;
    // A faulty construct does not make the load fail: the result is still 0 and the fault shows up
    // as a message.
    EXPECT_EQ(fixture.LoadBody(c.body), 0);
    std::vector<LintMessage> messages = fixture.Messages();
    // This has to stop the test when the count is wrong, because the lines below index
    // messages[0].
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].code, c.code);
    EXPECT_EQ(messages[0].text, c.text);
    EXPECT_EQ(messages[0].file, fixture.GetFolder() + "/model.xml");
    EXPECT_GT(messages[0].line, 1);
    GTSBlock* block = fixture.GetModel()->LookForBlock("B");
    if (block != nullptr) {
      // A fault deep in an action removes the whole transition. For the conditional with one
      // child, for instance, the transition around it is dropped too and the block holds none.
      EXPECT_EQ(block->GetNumberOfTransitions(), 0);
    }
  }
}

TEST(GTSXMLParser, WrongRootAndUnreadableFiles) {
  LintFixture fixture;
  // This text is well-formed XML, so the fault is the root's name and the message carries the line
  // -1.
  EXPECT_EQ(fixture.Load("<?xml version=\"1.0\"?>\n<model/>\n", "wrong.xml"), 0);
  EXPECT_EQ(fixture.Load("not XML at all\n", "text.xml"), 0);
  // The parser is called directly because the fixture's Load would create the file first. A file
  // that cannot be opened gives the result 1, unlike the two faulty files above, which give 0.
  EXPECT_EQ(fixture.GetShell()->GetParser()->LoadModel("/no/such/file.xml"), 1);
  std::vector<LintMessage> messages = fixture.Messages();
  // The three loads share one messenger, so the messages stand in loading order: wrong root, text
  // that is not XML, missing file.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].code, 11001);
  EXPECT_EQ(messages[0].text, "Missing element \"orvane\"");
  EXPECT_EQ(messages[0].line, -1);
  EXPECT_EQ(messages[1].code, 1004);
  EXPECT_EQ(messages[1].file, fixture.GetFolder() + "/text.xml");
  EXPECT_EQ(messages[2].code, 10001);
  EXPECT_EQ(messages[2].text,
            "Unable to open file \"/no/such/file.xml\" (No such file or directory)");
  // The fixture turns a null file name into an empty string. The path of a file that could not be
  // opened is found in the message text instead.
  EXPECT_EQ(messages[2].file, "");
  EXPECT_TRUE(GTSShell::IsExecutionErrorCode(10001));
  EXPECT_TRUE(GTSShell::IsParseErrorCode(1004));
  EXPECT_TRUE(GTSShell::IsParseErrorCode(11007));
  EXPECT_FALSE(GTSShell::IsParseErrorCode(20001));
}

TEST(GTSXMLParser, ReadsDeclarationsTransitionsAndAssertion) {
  LintFixture fixture;
  // The two domains list the same symbols in opposite order, and an XML comment stands between the
  // event and the guard of the transition. Neither may cause a message, so the comment must not
  // count as a fourth child.
  fixture.LoadBody(
      "<define-domain name=\"D\"><Symbol value=\"b\"/><Symbol value=\"a\"/></define-domain>\n"
      "<define-domain name=\"E\"><Symbol value=\"a\"/><Symbol value=\"b\"/></define-domain>\n" +
      Block("<define-variable name=\"s\" type=\"D\">"
            "<attribute name=\"init\"><Symbol value=\"a\"/></attribute></define-variable>\n"
            "<define-variable name=\"f\" type=\"Boolean\">"
            "<attribute name=\"reset\"><Boolean value=\"false\"/></attribute></define-variable>\n"
            "<define-parameter name=\"p\" type=\"Integer\">"
            "<Integer><Real value=\"2.5\"/></Integer></define-parameter>\n" +
            std::string(kEvent) +
            "<transition><event name=\"e\"/><!-- why --><variable name=\"f\"/>"
            "<conditional><variable name=\"f\"/><skip/><skip/></conditional></transition>\n"
            "<assertion><assignment><variable name=\"f\"/><Boolean value=\"true\"/>"
            "</assignment><skip/></assertion>\n"));
  EXPECT_TRUE(fixture.Messages().empty());
  GTSModel* model = fixture.GetModel();
  // The pointers are compared: domains with equal symbols share one symbol set, whatever order the
  // symbols were written in.
  EXPECT_EQ(model->LookForDomain("D")->GetSymbolSet(), model->LookForDomain("E")->GetSymbolSet());
  GTSBlock* block = model->LookForBlock("B");
  ASSERT_NE(block, nullptr);
  // The attribute decides the kind of variable: s has "init" and becomes a state variable, f has
  // "reset" and becomes a flow variable.
  EXPECT_TRUE(block->LookForVariable("s")->IsState());
  EXPECT_TRUE(block->LookForVariable("f")->IsFlow());
  GTSExpression* definition = block->LookForParameter("p")->GetDefinition();
  ASSERT_NE(definition, nullptr);
  // An Integer element with an operand in place of a value attribute is read as a cast, here of
  // the Real 2.5, and not as a constant.
  EXPECT_EQ(definition->GetType(), GTSExpression::INTEGER_CAST);
  EXPECT_EQ(definition->GetChild(1)->GetType(), GTSExpression::REAL);
  ASSERT_EQ(block->GetNumberOfTransitions(), 1);
  // Transitions are numbered from 1, as are the children of expressions and instructions.
  GTSTransition* transition = block->GetNthTransition(1);
  // The transition must point at the block's own event object, not at another one of the same
  // name.
  EXPECT_EQ(transition->GetEvent(), block->LookForEvent("e"));
  // The conditional has three children, condition and two instructions, so the last one must
  // arrive as the else branch.
  EXPECT_NE(transition->GetAction()->GetElseInstruction(), nullptr);
  ASSERT_NE(block->GetAssertion(), nullptr);
  EXPECT_EQ(block->GetAssertion()->GetNumberOfChildren(), 2);
}

TEST(GTSXMLParser, CommentInsideAnOperatorIsReportedAndTheOtherOperandsStay) {
  LintFixture fixture;
  // Two comments are placed on purpose: the one between the operands of add gives 11002, the one
  // directly in the block gives nothing, so a single code is expected.
  fixture.LoadBody(Block(Observer("<add><Integer value=\"1\"/><!-- c --><Integer value=\"2\"/>"
                                  "</add>") +
                         "<!-- a comment in a block is ignored -->"));
  EXPECT_EQ(fixture.Codes(), std::vector<int>{11002});
  GTSExpression* definition =
      fixture.GetModel()->LookForBlock("B")->LookForObserver("o")->GetDefinition();
  ASSERT_NE(definition, nullptr);
  // Only the comment is dropped, so the sum keeps both integers and is not left out as a whole.
  EXPECT_EQ(definition->GetNumberOfChildren(), 2);
}

TEST(GTSXMLParser, FilesOfOneRunFallIntoOneModel) {
  long before = QUILMemoryManager::GetAllocationBalance();
  {
    LintFixture fixture;
    fixture.LoadBody(Block("<define-variable name=\"a\" type=\"Real\"/>"), "one.xml");
    fixture.LoadBody(Block("<define-variable name=\"b\" type=\"Real\"/>") +
                         "<define-block name=\"C\"/>",
                     "two.xml");
    // Both files define a block "B". The second definition extends the first, so this one block
    // must hold a from one.xml and b from two.xml, and with C the model has two blocks.
    GTSBlock* block = fixture.GetModel()->LookForBlock("B");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(fixture.GetModel()->GetNumberOfBlocks(), 2);
    EXPECT_NE(block->LookForVariable("a"), nullptr);
    EXPECT_NE(block->LookForVariable("b"), nullptr);
  }
  // The fixture is destroyed by now, so whatever the two loads allocated must have been released
  // with it.
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(GTSXMLParser, AFileWithASyntaxErrorAddsNothing) {
  LintFixture fixture;
  // The oops element is not closed before the root's end tag. The block ahead of it is complete
  // and correct, yet it must not stay in the model.
  fixture.Load("<?xml version=\"1.0\"?>\n<orvane>\n" + Block("<define-event name=\"e\"/>") +
               "\n<oops>\n</orvane>\n");
  EXPECT_EQ(fixture.GetModel()->GetNumberOfBlocks(), 0);
  std::vector<int> codes = fixture.Codes();
  ASSERT_FALSE(codes.empty());
  EXPECT_TRUE(GTSXMLParser::IsParseErrorCode(codes[0]));
}

// A file read into an empty model is loaded in one reading and undone at a syntax error; into a
// model that already holds a file, it is checked first. Both routes must leave the same model
// and the same messages, with the loader's messages in file order and nothing from a file that
// fails.
TEST(GTSXMLParser, BothReadingRoutesGiveTheSameResult) {
  // Holds two loader faults, the unknown type "Nope" and the unknown operator, around a sound
  // variable s. That shows whether sound elements are kept in a good file and withdrawn in a
  // failing one.
  const std::string faulty =
      "<define-domain name=\"D\"><Symbol value=\"a\"/></define-domain>\n" +
      Block("<define-variable name=\"v\" type=\"Nope\"/>\n"
            "<define-variable name=\"s\" type=\"D\">"
            "<attribute name=\"init\"><Symbol value=\"a\"/></attribute></define-variable>\n"
            "<define-observer name=\"o\" type=\"Real\"><frobnicate/></define-observer>\n");
  const std::string first = Block("<define-variable name=\"w\" type=\"Real\"/>", "A");
  struct Case {
    const char* name;
    std::string tail;  // what follows the faulty block inside the root
    std::vector<int> codes;
  };
  // With an empty tail the loader's own codes are expected. With the unclosed element they must
  // disappear, leaving the two syntax codes alone, although the loader's faults come earlier in
  // the file.
  const Case cases[] = {
      {"no syntax error", "", {11003, 11002}},
      {"syntax error after the loader's messages", "<oops>\n", {1011, 1013}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LintFixture alone;
    alone.LoadBody(faulty + c.tail);
    LintFixture after;
    // This file defines block A, so the model is no longer empty when the faulty text follows and
    // the other reading route is taken.
    after.LoadBody(Block("<define-event name=\"e\"/>", "A"), "first.xml");
    // Marks where the messages of the second load begin: message i of the lone fixture corresponds
    // to message before + i here.
    size_t before = after.Messages().size();
    int blocksBefore = after.GetModel()->GetNumberOfBlocks();
    int typesBefore = after.GetModel()->GetNumberOfTypes();
    after.LoadBody(faulty + c.tail);
    std::vector<LintMessage> one = alone.Messages();
    std::vector<LintMessage> two = after.Messages();
    // Both sizes are settled before the loop, which indexes both message lists and the expected
    // codes with the same i.
    ASSERT_EQ(two.size(), before + one.size());
    ASSERT_EQ(one.size(), c.codes.size());
    for (size_t i = 0; i < one.size(); ++i) {
      EXPECT_EQ(one[i].code, c.codes[i]);
      EXPECT_EQ(two[before + i].code, one[i].code);
      EXPECT_EQ(two[before + i].text, one[i].text);
      // Each fixture has its own temporary folder, so the file names are checked against their own
      // fixture and not against each other.
      EXPECT_EQ(two[before + i].file, after.GetFolder() + "/model.xml");
      EXPECT_EQ(two[before + i].line, one[i].line);
      EXPECT_EQ(one[i].file, alone.GetFolder() + "/model.xml");
    }
    GTSModel* model = alone.GetModel();
    if (c.tail.empty()) {
      EXPECT_EQ(one[0].line, 5);
      EXPECT_EQ(one[1].line, 7);
      ASSERT_NE(model->LookForBlock("B"), nullptr);
      EXPECT_NE(model->LookForBlock("B")->LookForVariable("s"), nullptr);
      EXPECT_EQ(after.GetModel()->GetNumberOfBlocks(), blocksBefore + 1);
    } else {
      // Nothing of the failing file stays: no block, domain, symbol or type.
      EXPECT_EQ(model->GetNumberOfBlocks(), 0);
      EXPECT_EQ(model->GetNumberOfDomains(), 0);
      EXPECT_EQ(model->GetNumberOfSymbols(), 0);
      EXPECT_EQ(model->GetNumberOfTypes(), 0);
      EXPECT_EQ(after.GetModel()->GetNumberOfBlocks(), blocksBefore);
      // Types are counted as well as blocks, since the types created for the failing file must go
      // while those of first.xml stay.
      EXPECT_EQ(after.GetModel()->GetNumberOfTypes(), typesBefore);
      EXPECT_EQ(after.GetModel()->LookForDomain("D"), nullptr);
      // The model emptied again takes the next file whole.
      alone.LoadBody(first, "next.xml");
      ASSERT_NE(model->LookForBlock("A"), nullptr);
      EXPECT_NE(model->LookForBlock("A")->LookForVariable("w"), nullptr);
      // The next file is sound, so the message count must not move; an increase would mean that
      // something of the failed load was left behind.
      EXPECT_EQ(alone.Messages().size(), one.size());
    }
  }
}

// An assertion is loaded child by child as the file is read: texts and comments among its
// children still give their message in file order, and a later assertion of the block still
// replaces an earlier one.
TEST(GTSXMLParser, AssertionChildrenKeepTheirOrderAndMessages) {
  LintFixture fixture;
  // The first assertion has one child and the second mixes valid instructions with stray text, a
  // comment and an unknown element. The nameless block at the end has a faulty assertion of its
  // own, which must add no further 11002.
  fixture.LoadBody(Block("<define-variable name=\"f\" type=\"Boolean\"/>\n"
                         "<assertion><skip/></assertion>\n"
                         "<assertion>stray\n"
                         "<skip/><!-- c -->\n"
                         "<assignment><variable name=\"f\"/><Boolean value=\"true\"/>"
                         "</assignment>\n"
                         "<frobnicate><skip/></frobnicate>\n"
                         "<block><skip/><skip/></block>tail\n"
                         "</assertion>\n") +
                   "<define-block><assertion><frobnicate/></assertion></define-block>\n");
  std::vector<LintMessage> messages = fixture.Messages();
  // The text, the comment, the unknown element and the trailing text, then the nameless block
  // whose assertion is left out unread.
  const int codes[] = {11002, 11002, 11002, 11002, 11004};
  const int lines[] = {6, 7, 9, 10, 13};
  ASSERT_EQ(messages.size(), 5u);
  for (size_t i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(messages[i].code, codes[i]);
    EXPECT_EQ(messages[i].line, lines[i]);
  }
  GTSInstruction* assertion = fixture.GetModel()->LookForBlock("B")->GetAssertion();
  ASSERT_NE(assertion, nullptr);
  // The unknown element goes together with the skip inside it, so three instructions remain: skip,
  // assignment, block. A count of one would mean that the first assertion had been kept.
  ASSERT_EQ(assertion->GetNumberOfChildren(), 3);
  EXPECT_EQ(assertion->GetChild(1)->GetType(), GTSInstruction::SKIP);
  EXPECT_EQ(assertion->GetChild(2)->GetType(), GTSInstruction::ASSIGNMENT);
  EXPECT_EQ(assertion->GetChild(3)->GetType(), GTSInstruction::BLOCK);
  // The nested block stays one child with its two skips inside; they are not merged into the
  // assertion.
  EXPECT_EQ(assertion->GetChild(3)->GetNumberOfChildren(), 2);
}

// Every reader fixture gives the same messages read first, into an empty model (one reading),
// as read after another file (a syntax check, then the loading reading).
TEST(GTSXMLParser, FixturesReadAloneOrAfterAnotherFileGiveTheSameMessages) {
  // Returns the whole file as one string. A file that cannot be opened gives an empty string and
  // no error, which the check for empty text in the loop catches for the listed fixtures.
  auto read = [](const std::string& name) {
    std::ifstream in(std::string(OVT_TEST_DATA_DIR) + "/guardlint/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const std::string clean = read("clean.xml");
  for (const char* name :
       {"roots_and_left_out_elements.xml", "late_syntax_error.xml", "parse_errors.xml",
        "type_errors.xml", "wrong_root.xml", "unknown_element.xml", "not_xml.xml",
        "undeclared.xml", "transition_two_children.xml"}) {
    SCOPED_TRACE(name);
    const std::string text = read(name);
    ASSERT_FALSE(text.empty());
    LintFixture alone;
    // Both fixtures store the text under the default name model.xml, so the two loads differ in
    // what the model held before.
    alone.Load(text);
    LintFixture after;
    after.Load(clean, "clean.xml");
    // Any messages from clean.xml are counted here and skipped below, so the comparison does not
    // depend on how many that file gives.
    size_t before = after.Messages().size();
    after.Load(text);
    std::vector<LintMessage> one = alone.Messages();
    std::vector<LintMessage> two = after.Messages();
    // Sizes must agree first, because the loop indexes the longer list from before up to its end.
    // File names are not compared, as the two temporary folders differ.
    ASSERT_EQ(two.size(), before + one.size());
    for (size_t i = 0; i < one.size(); ++i) {
      EXPECT_EQ(two[before + i].code, one[i].code);
      EXPECT_EQ(two[before + i].text, one[i].text);
      EXPECT_EQ(two[before + i].line, one[i].line);
    }
  }
}

}  // namespace
}  // namespace guardlint
