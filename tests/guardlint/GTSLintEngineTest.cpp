// Tests of guardlint's type checker: the message of each typing fault, its context lines, and
// the walking order of messages.
#include "guardlint/src/Shell/GTSLintEngine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guardlint/src/Models/GTSBlock.h"
#include "guardlint/src/Models/GTSExpression.h"
#include "guardlint/src/Models/GTSObserver.h"
#include "guardlint/src/Models/GTSSymbolSet.h"
#include "guardlint/src/Models/GTSType.h"
#include "tests/guardlint/GuardlintTestSupport.h"

namespace guardlint {
namespace {

// Declarations shared by the cases: an Integer k, a Real r, a Boolean c, a variable d of
// domain D = {on, off} and a Symbol-typed variable y.
const char kDeclarations[] =
    "<define-domain name=\"D\"><Symbol value=\"on\"/><Symbol value=\"off\"/></define-domain>\n"
    "<define-block name=\"Main\">\n"
    "<define-variable name=\"k\" type=\"Integer\"><attribute name=\"init\">"
    "<Integer value=\"0\"/></attribute></define-variable>\n"
    "<define-variable name=\"r\" type=\"Real\"><attribute name=\"init\">"
    "<Real value=\"0\"/></attribute></define-variable>\n"
    "<define-variable name=\"c\" type=\"Boolean\"><attribute name=\"reset\">"
    "<Boolean value=\"false\"/></attribute></define-variable>\n"
    "<define-variable name=\"d\" type=\"D\"><attribute name=\"init\">"
    "<Symbol value=\"on\"/></attribute></define-variable>\n"
    "<define-variable name=\"y\" type=\"Symbol\"><attribute name=\"init\">"
    "<Symbol value=\"on\"/></attribute></define-variable>\n"
    "<define-event name=\"failure\"/>\n";

// The shared declarations leave block Main open; the content goes inside it and the closing tag is
// added here. A case can therefore declare a shared name again, such as k or c, and add to the
// variable that already exists.
std::string Model(const std::string& content) {
  return kDeclarations + content + "</define-block>\n";
}

// Wraps an assignment in a transition on the declared event with the constant guard true. Neither
// the event nor the guard can raise a message, so the codes of a case come from the assignment
// alone. The value is a whole XML element, not a bare literal.
std::string Assign(const std::string& variable, const std::string& value) {
  return "<transition><event name=\"failure\"/><Boolean value=\"true\"/><assignment>"
         "<variable name=\"" +
         variable + "\"/>" + value + "</assignment></transition>\n";
}

// The observer's type is the type its definition is held against. A case whose definition is
// faulty inside can thus get a second code, 20022, when the resulting type does not fit either.
std::string Observe(const std::string& type, const std::string& definition) {
  return "<define-observer name=\"o\" type=\"" + type + "\">" + definition +
         "</define-observer>\n";
}

struct Case {
  const char* name;
  std::string content;
  // The codes are compared in message order, so both the number and the sequence count; an empty
  // list means that the check must stay silent.
  std::vector<int> codes;
  // The text of the last message, when given.
  const char* lastText;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case loads its own model, so declarations and messages of one case cannot reach the
    // next.
    LintFixture fixture;
    fixture.LoadBody(Model(c.content));
    // Loading must be silent, or the codes below would mix loader messages with those of the
    // checker. A failure here ends the whole table, not just this case. The first message is read
    // only when the assertion fails, that is, when there is one.
    ASSERT_TRUE(fixture.Messages().empty()) << fixture.Messages()[0].text;
    fixture.Check();
    EXPECT_EQ(fixture.Codes(), c.codes);
    std::vector<LintMessage> messages = fixture.Messages();
    if (c.lastText != nullptr && !messages.empty()) {
      EXPECT_EQ(messages.back().text, c.lastText);
      // Messages of the type check carry no place in a source file: the file is empty and the line
      // is -1. The context lines within the text tell where the fault is.
      EXPECT_EQ(messages.back().file, "");
      EXPECT_EQ(messages.back().line, -1);
    }
  }
}

TEST(GTSLintEngine, AssignmentsAndDeclarations) {
  // Containment decides these cases. D holds {on, off}, so the symbol off fits and broken does
  // not; a Symbol variable may hold other symbols, so it does not fit D, while d fits y. An
  // undeclared target gives 11003 alone, but an unknown parameter in a definition gives 11003 and
  // then 20022. In "init examined before reset" k already has a valid init from the shared
  // declarations, so the Boolean reset raises nothing. The event's two attributes are examined
  // separately, hence 20021 twice.
  RunCases({
      {"Integer assigned a real", Assign("k", "<Real value=\"2.5\"/>"), {20022},
       "In block Main:\nIn transition:\nfailure: ...\nIn instruction:\nk := 2.5;\n"
       "Right hand side not of the expected type."},
      {"Real assigned an integer", Assign("r", "<Integer value=\"2\"/>"), {}, nullptr},
      {"domain assigned its symbol", Assign("d", "<Symbol value=\"off\"/>"), {}, nullptr},
      {"domain assigned another symbol", Assign("d", "<Symbol value=\"broken\"/>"), {20022},
       nullptr},
      {"domain assigned a Symbol variable", Assign("d", "<variable name=\"y\"/>"), {20022},
       nullptr},
      {"Symbol assigned a domain variable", Assign("y", "<variable name=\"d\"/>"), {}, nullptr},
      {"undeclared assigned variable", Assign("ghost", "<Integer value=\"1\"/>"), {11003},
       "In block Main:\nIn transition:\nfailure: ...\nUndeclared variable \"ghost\""},
      {"Boolean init of 1",
       "<define-variable name=\"c\" type=\"Boolean\"><attribute name=\"init\">"
       "<Integer value=\"1\"/></attribute></define-variable>",
       {20021},
       "In block Main:\nIn declaration of variable c:\nAttribute \"init\" not of the expected "
       "type."},
      {"init examined before reset",
       "<define-variable name=\"k\" type=\"Integer\"><attribute name=\"reset\">"
       "<Boolean value=\"true\"/></attribute></define-variable>",
       {},
       nullptr},
      {"event delay of a Boolean",
       "<define-event name=\"failure\"><attribute name=\"delay\"><Boolean value=\"true\"/>"
       "</attribute><attribute name=\"expectation\"><Symbol value=\"on\"/></attribute>"
       "</define-event>",
       {20021, 20021},
       "In block Main:\nIn declaration of event failure:\nAttribute \"expectation\" not of the "
       "expected type."},
      {"parameter definition", "<define-parameter name=\"p\" type=\"Integer\"><Real value=\"1\"/>"
                               "</define-parameter>",
       {20022}, "In block Main:\nIn declaration of parameter p:\nDefinition not of the expected type."},
      {"unknown parameter", Observe("Real", "<parameter name=\"q\"/>"), {11003, 20022},
       "In block Main:\nIn declaration of observer o:\nDefinition not of the expected type."},
  });
}

TEST(GTSLintEngine, GuardsConditionsAndOperators) {
  // Equality only warns, with 21011: k against 2.5 does, while the constants 1 and 2.5 pass, and
  // true against 1 warns even though both are constants. An ite of 1 and true gives 20012 for its
  // branches and then 20022 against Real. An ite with a bad condition gives one 20022 only,
  // because its branches 1 and 2 still yield a Real. A sum with a Boolean operand gives 20011
  // without a second code, whereas time with an operand gives both. A ceil is a Real even for an
  // Integer operand, so an Integer observer refuses it.
  RunCases({
      {"guard of an Integer variable",
       "<transition><event name=\"failure\"/><variable name=\"k\"/><skip/></transition>",
       {20022},
       "In block Main:\nIn transition:\nfailure: ...\nGuard not of the expected type."},
      {"guard of an undeclared variable",
       "<transition><event name=\"failure\"/><variable name=\"ghost\"/><skip/></transition>",
       {11003, 20022},
       nullptr},
      {"condition of an Integer variable",
       "<assertion><conditional><variable name=\"k\"/><skip/></conditional></assertion>",
       {20022},
       "In block Main:\nIn (global) assertion:\nCondition not of the expected type."},
      {"Integer compared with a real", Observe("Boolean", "<eq><variable name=\"k\"/>"
                                                          "<Real value=\"2.5\"/></eq>"),
       {21011},
       "In block Main:\nIn declaration of observer o:\nPossible type mismatch in operands of "
       "\"==\"."},
      {"constants 1 and 2.5", Observe("Boolean", "<eq><Integer value=\"1\"/><Real value=\"2.5\"/>"
                                                 "</eq>"),
       {}, nullptr},
      {"constants true and 1", Observe("Boolean", "<df><Boolean value=\"true\"/>"
                                                  "<Integer value=\"1\"/></df>"),
       {21011}, nullptr},
      {"real compared with a reference", Observe("Boolean", "<eq><Real value=\"2.5\"/>"
                                                            "<variable name=\"k\"/></eq>"),
       {21011}, nullptr},
      {"ite of 1 and true",
       Observe("Real", "<ite><variable name=\"c\"/><Integer value=\"1\"/><Boolean value=\"true\"/>"
                       "</ite>"),
       {20012, 20022}, nullptr},
      {"ite with an Integer condition",
       Observe("Real", "<ite><variable name=\"k\"/><Integer value=\"1\"/><Real value=\"2\"/></ite>"),
       {20022}, nullptr},
      {"time without operand", Observe("Real", "<time/>"), {}, nullptr},
      {"time with an operand", Observe("Real", "<time><Real value=\"1\"/></time>"),
       {20011, 20022},
       nullptr},
      {"sum of a Boolean", Observe("Real", "<add><variable name=\"k\"/><variable name=\"c\"/></add>"),
       {20011},
       "In block Main:\nIn declaration of observer o:\nChild expression of operator \"+\" not of "
       "the expected type."},
      {"sum of integers is an Integer",
       Observe("Integer", "<add><variable name=\"k\"/><Integer value=\"2\"/></add>"), {}, nullptr},
      {"ceil of an integer is a Real", Observe("Integer", "<ceil><variable name=\"k\"/></ceil>"),
       {20022}, nullptr},
      {"count of Booleans", Observe("Integer", "<count><variable name=\"c\"/></count>"), {},
       nullptr},
      {"comparison of a symbol", Observe("Boolean", "<gt><variable name=\"d\"/><Integer value=\"1\"/>"
                                                    "</gt>"),
       {20011}, "In block Main:\nIn declaration of observer o:\nChild expression of operator \">\" "
                "not of the expected type."},
  });
}

// Operators read from a file with too few operands are reported, never a crash.
TEST(GTSLintEngine, TooFewOperandsAreTypeErrors) {
  // An ite short of operands gets 20013 and then 20022, because what it yields does not fit the
  // Integer observer. The other operators here raise 20013 alone: their result still fits the
  // declared type, so a change to the result type of a faulty node would show up as an extra code.
  RunCases({
      {"equality with one operand", Observe("Boolean", "<eq><variable name=\"k\"/></eq>"),
       {20013},
       "In block Main:\nIn declaration of observer o:\nWrong number of operands of \"==\"."},
      {"difference without operand", Observe("Boolean", "<df/>"), {20013}, nullptr},
      {"ite with two operands",
       Observe("Integer", "<ite><Boolean value=\"true\"/><Integer value=\"1\"/></ite>"),
       {20013, 20022},
       nullptr},
      {"ite without operand", Observe("Integer", "<ite/>"), {20013, 20022}, nullptr},
      {"subtraction with one operand", Observe("Integer", "<sub><Integer value=\"10\"/></sub>"),
       {20013},
       "In block Main:\nIn declaration of observer o:\nWrong number of operands of \"-\"."},
      {"power with one operand", Observe("Real", "<pow><Real value=\"2\"/></pow>"), {20013},
       nullptr},
      {"division with one operand", Observe("Real", "<div><Real value=\"2\"/></div>"), {20013},
       nullptr},
      {"not without operand", Observe("Boolean", "<not/>"), {20013}, nullptr},
      {"min without operand", Observe("Integer", "<min/>"), {20013}, nullptr},
  });
}

// One operand too many is an error as well; the operators that fold a list take any number.
TEST(GTSLintEngine, TooManyOperandsAreTypeErrors) {
  // Here 20014 stands alone in each faulty case, also for ite, whose surplus operand does not
  // spoil its type. The last four cases must stay silent. Note that add and count accept an empty
  // list, while min without operand is an error in the table above.
  RunCases({
      {"subtraction with three operands",
       Observe("Integer", "<sub><Integer value=\"10\"/><Integer value=\"1\"/>"
                          "<Integer value=\"1\"/></sub>"),
       {20014},
       "In block Main:\nIn declaration of observer o:\nToo many operands of \"-\"."},
      {"difference with three operands",
       Observe("Boolean", "<df><variable name=\"c\"/><variable name=\"c\"/>"
                          "<Boolean value=\"true\"/></df>"),
       {20014}, nullptr},
      {"equality with three operands",
       Observe("Boolean", "<eq><Boolean value=\"false\"/><Boolean value=\"false\"/>"
                          "<variable name=\"c\"/></eq>"),
       {20014}, nullptr},
      {"not with two operands",
       Observe("Boolean", "<not><variable name=\"c\"/><Boolean value=\"true\"/></not>"),
       {20014}, "In block Main:\nIn declaration of observer o:\nToo many operands of \"not\"."},
      {"ite with four operands",
       Observe("Integer", "<ite><variable name=\"c\"/><Integer value=\"1\"/>"
                          "<Integer value=\"2\"/><Integer value=\"3\"/></ite>"),
       {20014}, nullptr},
      {"abs with two operands",
       Observe("Integer", "<abs><variable name=\"k\"/><variable name=\"k\"/></abs>"), {20014},
       nullptr},
      {"and of three", Observe("Boolean", "<and><variable name=\"c\"/><variable name=\"c\"/>"
                                          "<variable name=\"c\"/></and>"),
       {}, nullptr},
      {"min of three", Observe("Integer", "<min><variable name=\"k\"/><Integer value=\"1\"/>"
                                          "<Integer value=\"2\"/></min>"),
       {}, nullptr},
      {"sum without operand", Observe("Integer", "<add/>"), {}, nullptr},
      {"count without operand", Observe("Integer", "<count/>"), {}, nullptr},
  });
}

TEST(GTSLintEngine, MessagesFollowTheWalkingOrder) {
  LintFixture fixture;
  // The source order is the reverse of what the walk must give: Z is loaded before A, and inside A
  // the event comes before the parameter and the parameter before the variable. Messages in
  // loading order would therefore fail the test.
  fixture.LoadBody(
      "<define-block name=\"Z\"><define-variable name=\"a\" type=\"Real\"/></define-block>\n"
      "<define-block name=\"A\">\n"
      "<define-event name=\"e\"><attribute name=\"delay\"><Boolean value=\"true\"/></attribute>"
      "</define-event>\n"
      "<define-parameter name=\"p\" type=\"Boolean\"><Integer value=\"1\"/></define-parameter>\n"
      "<define-variable name=\"v\" type=\"Boolean\"/>\n"
      "<transition><event name=\"e\"/><variable name=\"x\"/><skip/></transition>\n"
      "<assertion><assignment><variable name=\"v\"/><not><Integer value=\"1\"/></not>"
      "</assignment></assertion>\n"
      "</define-block>\n");
  ASSERT_TRUE(fixture.Messages().empty());
  fixture.Check();
  // Block A first: variable, parameter, event, transition, assertion (inner before outer);
  // then block Z.
  EXPECT_EQ(fixture.Codes(),
            (std::vector<int>{11004, 20022, 20021, 11003, 20022, 20011, 11004}));
  std::vector<LintMessage> messages = fixture.Messages();
  // The checked access matters, because a wrong list of codes above does not stop the test. With
  // too few messages at() throws, where a plain index would read beyond the end.
  EXPECT_EQ(messages.at(5).text,
            "In block A:\nIn (global) assertion:\nIn instruction:\nv := not 1;\n"
            "Child expression of operator \"not\" not of the expected type.");
  EXPECT_EQ(messages.at(6).text, "In block Z:\nIn declaration of variable a:\nMissing attribute "
                              "\"init/reset\"");
}

TEST(GTSLintEngine, SynthesisedTypesStayOnTheNodes) {
  LintFixture fixture;
  fixture.LoadBody(Model(Observe("Real", "<add><variable name=\"k\"/><Real value=\"1\"/></add>")));
  fixture.Check();
  GTSExpression* definition =
      fixture.GetModel()->LookForBlock("Main")->LookForObserver("o")->GetDefinition();
  ASSERT_NE(definition->GetSynthesizedType(), nullptr);
  // Comparing pointers is enough, since the model gives out one shared object per type. The sum of
  // Integer k and Real 1 is a Real, while its first operand keeps its own Integer type.
  EXPECT_EQ(definition->GetSynthesizedType(), fixture.GetModel()->NewRealType());
  EXPECT_EQ(definition->GetChild(1)->GetSynthesizedType(), fixture.GetModel()->NewIntegerType());
  EXPECT_TRUE(GTSLintEngine::IsTypeErrorCode(20013));
  EXPECT_TRUE(GTSLintEngine::IsTypeErrorCode(20014));
  EXPECT_TRUE(GTSLintEngine::IsTypeWarningCode(21011));
  // The two families of codes are disjoint for 21011: it is a warning and must not also count as
  // an error.
  EXPECT_FALSE(GTSLintEngine::IsTypeErrorCode(21011));
}

// A symbol's type is the model's type of the set of that symbol alone: the same on every use of
// the symbol, another for another symbol, and each model's own when two models are checked.
TEST(GTSLintEngine, EachUseOfASymbolHasItsModelsSingletonType) {
  // The definition uses "on" three times and "off" once, across two operators. That lets the test
  // compare uses under the same operator and under different ones.
  const std::string body = Model(
      Observe("Boolean", "<and><eq><Symbol value=\"on\"/><Symbol value=\"on\"/></eq>"
                         "<df><Symbol value=\"on\"/><Symbol value=\"off\"/></df></and>"));
  GTSType* firstOn = nullptr;
  // Both models stay alive, so that their types cannot share an address.
  LintFixture fixtures[2];
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    LintFixture& fixture = fixtures[run];
    fixture.LoadBody(body);
    fixture.Check();
    // The second check runs over nodes that already carry types. It must add no message, and the
    // types read below must still be the model's shared ones.
    fixture.Check();
    EXPECT_TRUE(fixture.Messages().empty());
    GTSModel* model = fixture.GetModel();
    GTSExpression* definition = model->LookForBlock("Main")->LookForObserver("o")->GetDefinition();
    // Positions start at 1, so this is the first operand of the equality; the line below takes the
    // second operand of the difference, which is "off".
    GTSType* on = definition->GetChild(1)->GetChild(1)->GetSynthesizedType();
    GTSType* off = definition->GetChild(2)->GetChild(2)->GetSynthesizedType();
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(definition->GetChild(1)->GetChild(2)->GetSynthesizedType(), on);
    EXPECT_EQ(definition->GetChild(2)->GetChild(1)->GetSynthesizedType(), on);
    EXPECT_NE(on, off);
    // A set built by hand with the same single symbol must lead to the type that the checker gave
    // to the node. This ties the checker's types to the model's registry and not merely to each
    // other.
    GTSSymbolSet* set = new GTSSymbolSet();
    set->AddSymbol(model->LookForSymbol("on"));
    EXPECT_EQ(model->NewSymbolSetType(set), on);
    // The model keeps a set only when it registers it. Since an equal set is already known, this
    // one is expected to remain unregistered and is still the test's to delete; deleting a
    // registered set would leave the model with a dangling pointer.
    if (!set->IsRegistered()) delete set;
    // The first run remembers its type and the second compares with it. The same symbol text in
    // another model must give another type object.
    if (run == 0) {
      firstOn = on;
    } else {
      EXPECT_NE(on, firstOn);
    }
  }
}

}  // namespace
}  // namespace guardlint
