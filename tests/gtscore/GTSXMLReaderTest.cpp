// Tests of the GTS XML reader: round trips through the writer, each message with its fixture,
// files that are not models, and the details of what is built.
#include "gtscore/GTSXMLReader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSObserver.h"
#include "tests/gtscore/GTSTestSupport.h"

using namespace gtstest;

namespace {

// Uses EXPECT because the ASSERT macros need a function returning void. A failed load is therefore
// reported here but can still return null, and callers must check the pointer before using it. The
// caller deletes the model.
GTSModel* MustLoad(char const* name, std::string* messages = nullptr) {
  GTSModel* model = nullptr;
  EXPECT_EQ(0, Load(DataPath(name), model, messages)) << name;
  EXPECT_NE(nullptr, model) << name;
  return model;
}

// Loads a model of one block named M holding the text.
int LoadText(std::string const& block, GTSModel*& model, std::string* messages) {
  // One file per process: ctest runs the tests of this file side by side.
  std::string path = testing::TempDir() + "reader_text_" + std::to_string(getpid()) + ".xml";
  {
    // The inner scope ends the stream, which flushes and closes the file before Load opens it.
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<orvane>\n<define-block name=\"M\">\n" << block
        << "</define-block>\n</orvane>\n";
  }
  int result = Load(path, model, messages);
  // Removed before the result is returned, so a refused text leaves no file behind either.
  std::remove(path.c_str());
  return result;
}

// The comparison must be one that sets a name against an item (the CompareToName functions), not
// one that sets two items against each other (CompareByName), since the key is a plain UTString.
// The tree hands back an untyped pointer, so nothing checks that T is the type really stored
// there.
template <typename T>
T* Find(UTAVLTree* tree, char const* name, int (*compare)(void*, void*)) {
  UTString key(name);
  return static_cast<T*>(tree->LookForItem(compare, &key));
}

}  // namespace

TEST(GTSXMLReader, FixturesRoundTripByteForByte) {
  // The flag goes to the writer, which has to be told to write the optimised form for the
  // optimised fixture.
  struct Case {
    char const* file;
    bool optimised;
  } cases[] = {{"pump.xml", false}, {"all_elements.xml", false}, {"optimized.xml", true}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.file);
    std::string messages;
    GTSModel* model = MustLoad(c.file, &messages);
    // Goes on to the next file instead of leaving the test, as MustLoad has already recorded the
    // failure.
    if (!model) continue;
    int result = -1;
    // The fixtures must be kept exactly as the writer lays them out: a change of blanks or
    // attribute order in one of them fails here even if the model is the same.
    EXPECT_EQ(ReadFile(DataPath(c.file)), WriteXml(*model, c.optimised, &result));
    EXPECT_EQ(0, result);
    EXPECT_EQ("", messages);
    delete model;
  }
}

TEST(GTSXMLReader, WriteReadWriteGivesTheSameBytes) {
  // Starts from a model built in memory, so the first text owes nothing to the reader. That model
  // is deleted before reading, and the second text can come only from what the reader built.
  GTSModel* built = BuildPump();
  std::string first = WriteXml(*built);
  delete built;
  // tmpfile gives a file open for both writing and reading that disappears when it is closed.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(nullptr, file);
  std::fwrite(first.data(), 1, first.size(), file);
  // Needed between writing and reading on one stream, and it puts the reader at the first byte.
  std::rewind(file);
  StringWriter messages;
  GTSXMLReaderErrorMessenger messenger(messages);
  GTSXMLReader reader(messenger);
  GTSModel* model = nullptr;
  // LoadGTSFile reads from an open stream and leaves it open, so the caller closes it.
  ASSERT_EQ(0, reader.LoadGTSFile(*file, model));
  std::fclose(file);
  ASSERT_NE(nullptr, model);
  EXPECT_EQ(first, WriteXml(*model));
  delete model;
}

TEST(GTSXMLReader, SymbolObserverReadsBackAsSymbol) {
  GTSModel* model = MustLoad("all_elements.xml");
  ASSERT_NE(nullptr, model);
  // "mood" and "lastEvent" share type number 5, so only the type name keeps a symbol observer
  // apart from an event observer.
  struct Case {
    char const* name;
    unsigned int type;
    char const* typeName;
  } cases[] = {{"mood", 5, "symbol"}, {"lastEvent", 5, "event"}, {"busy", 1, "Boolean"}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    GTSObserver* observer =
        Find<GTSObserver>(model->GetObservers(), c.name, GTSTypedElement::CompareToName);
    ASSERT_NE(nullptr, observer);
    EXPECT_EQ(c.type, observer->GetType());
    EXPECT_STREQ(c.typeName, observer->GetTypeName().ToCString());
  }
  delete model;
}

TEST(GTSXMLReader, TypeWordsGiveValueTypes) {
  GTSModel* model = MustLoad("all_elements.xml");
  ASSERT_NE(nullptr, model);
  // A type word outside the built-in ones, such as "Color", gets number 4 and is kept as the type
  // name. Number 4 also goes with an empty name, so it does not by itself prove that a type was
  // given.
  struct Case {
    char const* name;
    unsigned int type;
    char const* typeName;
  } cases[] = {{"pColor", 4, "Color"}, {"pSym", 5, "Symbol"}, {"pNone", 4, ""},
               {"pInt", 2, "Integer"}, {"pReal", 3, "Real"}, {"pBool", 1, "Boolean"}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    GTSParameter* parameter =
        Find<GTSParameter>(model->GetParameters(), c.name, GTSTypedElement::CompareToName);
    ASSERT_NE(nullptr, parameter);
    EXPECT_EQ(c.type, parameter->GetType());
    EXPECT_STREQ(c.typeName, parameter->GetTypeName().ToCString());
  }
  delete model;
}

TEST(GTSXMLReader, IdsFollowDocumentOrderAndStateFlagFollowsInit) {
  GTSModel* model = MustLoad("all_elements.xml");
  ASSERT_NE(nullptr, model);
  // The two arrays run in parallel: the entry of state at i belongs to the variable that
  // GetVariable(i) must return. "flow" and "plain" are the two expected not to be state variables.
  char const* variables[] = {"count", "flow", "light", "plain", "tag"};
  bool state[] = {true, false, true, false, true};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(variables[i]);
    GTSVariable* variable = model->GetVariable(i);
    ASSERT_NE(nullptr, variable);
    EXPECT_STREQ(variables[i], variable->GetName().ToCString());
    EXPECT_EQ(state[i], variable->IsStateVariable());
  }
  // Events are numbered from 0 like the transitions, so the id 2 belongs to the third one.
  GTSEvent* e3 = Find<GTSEvent>(model->GetEvents(), "e3", GTSEvent::CompareToName);
  ASSERT_NE(nullptr, e3);
  EXPECT_EQ(2, e3->GetId());
  // Transitions are numbered by their place in the file, from 0; each gets the assertion.
  ASSERT_EQ(3, model->GetTransitionNumber());
  for (int i = 0; i < 3; ++i) {
    GTSTransition* transition = static_cast<GTSTransition*>(model->GetTransitions()->GetCell(i));
    ASSERT_NE(nullptr, transition);
    EXPECT_EQ(i, transition->GetId());
    // The pointers are compared: every transition refers to the model's one assertion and not to a
    // copy of it.
    EXPECT_EQ(model->GetAssertion(), transition->GetAssertion());
  }
  // The last transition fires on "e1", which shows that a transition's id comes from its own place
  // and not from its event's.
  EXPECT_STREQ("e1", static_cast<GTSTransition*>(model->GetTransitions()->GetCell(2))
                         ->GetEvent()->GetName().ToCString());
  ASSERT_NE(nullptr, model->GetAssertion());
  EXPECT_TRUE(model->GetAssertion()->IsFixPoint());
  // The same instruction serves as assertion and as initialisation, so code that releases or
  // replaces one must allow for the other.
  EXPECT_EQ(model->GetAssertion(), model->GetInitialisations());
  delete model;
}

TEST(GTSXMLReader, ConstantsAndConversionOperators) {
  GTSModel* model = MustLoad("all_elements.xml");
  ASSERT_NE(nullptr, model);
  GTSObserver* numbers =
      Find<GTSObserver>(model->GetObservers(), "numbers", GTSTypedElement::CompareToName);
  ASSERT_NE(nullptr, numbers);
  // static_cast does not check that the observer's expression is an operator; the fixture has to
  // keep it one.
  GTSOperator* sum = static_cast<GTSOperator*>(numbers->GetExpression());
  UTList* arguments = sum->GetArguments();
  // The positions used below depend on this count and on the order in the fixture, so adding an
  // argument to the sum means adapting them.
  ASSERT_EQ(19, arguments->GetItemNumber());
  // The list holds untyped pointers, so each item is first cast to GTSExpression and only then
  // down to its real class. The dynamic_cast yields null for another kind of expression, which the
  // next line catches.
  GTSOperator* toReal = dynamic_cast<GTSOperator*>(static_cast<GTSExpression*>(arguments->GetNthItem(17)));
  ASSERT_NE(nullptr, toReal);
  // A conversion to Real is an operator from the table: its identifier is a number and it counts
  // as built-in.
  EXPECT_EQ(GTSOperator::Real, toReal->GetIdentifier().ToInteger());
  EXPECT_TRUE(toReal->IsBuiltin());
  // Reaches the constant under another operator of the sum. It is still the integer 3, so reading
  // has not folded or converted it.
  GTSConstant* integer = dynamic_cast<GTSConstant*>(static_cast<GTSExpression*>(
      static_cast<GTSOperator*>(static_cast<GTSExpression*>(arguments->GetNthItem(3)))
          ->GetArguments()->GetFirstItem()));
  ASSERT_NE(nullptr, integer);
  EXPECT_TRUE(integer->GetConstant().IsInt());
  EXPECT_EQ(3, integer->GetConstant().ToInteger());
  GTSObserver* relations =
      Find<GTSObserver>(model->GetObservers(), "relations", GTSTypedElement::CompareToName);
  GTSOperator* neg = static_cast<GTSOperator*>(static_cast<GTSExpression*>(
      static_cast<GTSOperator*>(relations->GetExpression())->GetArguments()->GetLastItem()));
  // "neg" has no number in the table and is held by its name as a string, not as built-in. Code
  // that calls ToInteger on an identifier must therefore look at its kind first.
  EXPECT_TRUE(neg->GetIdentifier().IsString());
  EXPECT_STREQ("neg", neg->GetIdentifier().ToString().ToCString());
  EXPECT_FALSE(neg->IsBuiltin());
  delete model;
}

TEST(GTSXMLReader, RepeatedAttributeReplacesTheEarlierValue) {
  GTSModel* model = MustLoad("repeated_init.xml");
  ASSERT_NE(nullptr, model);
  GTSVariable* x = model->GetVariable(0);
  ASSERT_NE(nullptr, x);
  // One entry is left although the attribute was given twice, and the value read below, 2, is the
  // later one.
  EXPECT_EQ(1, x->GetAttributes()->GetItemNumber());
  GTSDistribution* init = nullptr;
  // Returns 0 when the attribute is found and hands the distribution out through init.
  ASSERT_EQ(0, x->GetAttributeDistribution("init", init));
  // An attribute holds a distribution, and a plain expression counts as one, hence the two casts
  // down to the constant. Neither is checked at run time.
  EXPECT_EQ(2, static_cast<GTSConstant*>(static_cast<GTSExpression*>(init))->GetConstant().ToInteger());
  delete model;
}

TEST(GTSXMLReader, EmptyAssertionIsTheSharedSkip) {
  GTSModel* empty = MustLoad("empty_assertion.xml");
  ASSERT_NE(nullptr, empty);
  // CreateSkip gives the manager's one skip instruction each time, so comparing pointers is enough
  // to recognise it.
  EXPECT_EQ(empty->GetInstructions()->CreateSkip(), empty->GetAssertion());
  delete empty;
  GTSModel* skip = MustLoad("skip_assertion.xml");
  ASSERT_NE(nullptr, skip);
  GTSInstruction* assertion = skip->GetAssertion();
  ASSERT_NE(nullptr, assertion);
  // An assertion with a skip written in it stays a fix point holding that one instruction, whereas
  // the empty one above is the skip itself. Code looking for "nothing to do" meets both forms.
  EXPECT_TRUE(assertion->IsFixPoint());
  ASSERT_EQ(1, assertion->GetInstructions()->GetItemNumber());
  EXPECT_EQ(skip->GetInstructions()->CreateSkip(), assertion->GetInstructions()->GetFirstItem());
  delete skip;
}

TEST(GTSXMLReader, EachMessageHasItsFixture) {
  // An empty messages field means that the load fails with its code alone: the messenger is given
  // nothing, as for "bad_domain.xml" or "truncated.xml".
  struct Case {
    char const* file;
    int result;
    char const* messages;
  } cases[] = {
      {"unknown_tag.xml", 1, "Error: unknown tag \"define-foo\".\n"},
      {"undefined_variable.xml", 1, "Error: reference of undefined variable \"x\".\n"},
      {"undefined_observer.xml", 1, "Error: reference of undefined observer \"y\".\n"},
      {"undefined_parameter.xml", 1, "Error: reference of undefined parameter \"k\".\n"},
      {"undefined_event.xml", 1, "Error: reference of undefined event \"boom\".\n"},
      {"undefined_procedure.xml", 1, "Error: reference of undefined procedure \"p\".\n"},
      {"assignment_to_undefined.xml", 1, "Error: reference of undefined variable \"z\".\n"},
      {"double_procedure_reference.xml", 1,
       "Error: forbidden to reference an instruction in the instructions list \"q\".\n"},
      {"procedure_skip_body.xml", 1, "Error: unknown tag \"skip\".\n"},
      {"not_well_formed.xml", 1, "Error: not well formed GTS model \"M\".\n"},
      {"undefined_operator.xml", 1, "Error: unknown operator \"hypot\" in observer \"o\".\n"},
      {"assertion_and_procedures.xml", 1,
       "Error: not well formed GTS model.\n"
       "\tIt contains both a global assertion and a set of procedures.\n"},
      {"bad_domain.xml", 1, ""},
      {"bad_transition.xml", 1, ""},
      {"bad_instruction.xml", 1, ""},
      {"initialization_without_instruction.xml", 1, ""},
      {"no_block.xml", 1, ""},
      {"wrong_root.xml", 1,
       "Error: the file is not a GTS XML model (its root element is not \"orvane\"); ov3c "
       "compiles .ov (Orvane) sources into GTS XML.\n"},
      {"not_xml.xml", 1,
       "Error: the file is not a GTS XML model (it does not begin with an XML declaration); "
       "ov3c compiles .ov (Orvane) sources into GTS XML.\n"},
      {"truncated.xml", 1, ""},
      {"empty.xml", 1, ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.file);
    // An address that is neither null nor a real model, and is never dereferenced. It tells a
    // pointer left alone from one that was set to null.
    GTSModel* sentinel = reinterpret_cast<GTSModel*>(0x1);
    GTSModel* model = sentinel;
    std::string messages;
    EXPECT_EQ(c.result, Load(DataPath(c.file), model, &messages));
    // The whole text is compared, so a second message following from the first error would fail
    // the case too.
    EXPECT_EQ(c.messages, messages);
    if (c.result == 0) {
      EXPECT_NE(sentinel, model);
      if (model != sentinel) delete model;
    } else {
      // A failed load hands nothing out: the caller's pointer is left as it was.
      EXPECT_EQ(sentinel, model);
    }
  }
}

// A model file is one document: what the XML reader's own dialect lets through is refused with
// its syntax error, and no model comes out.
TEST(GTSXMLReader, DamagedDocumentsAreSyntaxErrors) {
  // These errors are written to stderr and not to the messenger, so the expected text is that of
  // the captured stream, with the line at fault and a closing blank line.
  struct Case {
    char const* file;
    char const* errors;
  } cases[] = {
      {"second_root.xml", "Syntax error [line 11]:\nContent outside the root element\n\n"},
      {"garbled_declaration.xml", "Syntax error [line 1]:\nInvalid formed header\n\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.file);
    GTSModel* sentinel = reinterpret_cast<GTSModel*>(0x1);
    GTSModel* model = sentinel;
    std::string messages;
    // Capturing starts just before the load and ends just after it, ahead of the checks, so that
    // it holds the output of this load alone.
    testing::internal::CaptureStderr();
    int result = Load(DataPath(c.file), model, &messages);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, result);
    EXPECT_EQ(sentinel, model);
    EXPECT_EQ("", messages);
    EXPECT_EQ(c.errors, errors);
  }
}

// A real that is NaN or infinite, written so or out of range, is refused wherever it stands,
// with the element whose definition holds it.
TEST(GTSXMLReader, NonFiniteRealsAreRefusedWithTheirElement) {
  // place selects where the value goes in the model text. The message quotes the value as written,
  // "1e999" and not "inf", and names the enclosing definition: a bad point of the curve is
  // reported for event "wear". The last two cases lie near the limits of a double, and very large
  // or very small finite values still load.
  struct Case {
    char const* place;
    char const* value;
    char const* message;  // null: the model loads
  } cases[] = {
      {"event", "nan", "Error: non-finite real \"nan\" in event \"fail\".\n"},
      {"variable", "inf", "Error: non-finite real \"inf\" in variable \"level\".\n"},
      {"parameter", "-inf", "Error: non-finite real \"-inf\" in parameter \"rate\".\n"},
      {"observer", "1e999", "Error: non-finite real \"1e999\" in observer \"high\".\n"},
      {"curve", "-1e400", "Error: non-finite real \"-1e400\" in event \"wear\".\n"},
      {"transition", "NAN",
       "Error: non-finite real \"NAN\" in transition of event \"fail\".\n"},
      {"assertion", "Infinity",
       "Error: non-finite real \"Infinity\" in assertion of block \"Tank\".\n"},
      {"procedure", "nan", "Error: non-finite real \"nan\" in procedure \"fill\".\n"},
      {"event", "1.7e308", nullptr},
      {"variable", "-4.9e-324", nullptr},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + c.value);
    // Gives the case's value at its own place and 1.0 everywhere else, so each text holds at most
    // one refused real. For the case "observer" with "1e999", real("observer") yields the Real
    // element with "1e999" and real("event") the one with "1.0".
    auto real = [&](char const* place) {
      return std::string("<Real value=\"") + (std::string(place) == c.place ? c.value : "1.0") +
             "\"/>";
    };
    // A block with both an assertion and procedures is refused with a message of its own, which
    // would hide the one wanted here. The text therefore holds one or the other.
    bool procedure = std::string(c.place) == "procedure";
    std::string text =
        "<?xml version=\"1.0\"?>\n<orvane>\n<define-block name=\"Tank\">\n"
        "<define-parameter name=\"rate\" type=\"Real\">" + real("parameter") +
        "</define-parameter>\n"
        "<define-variable name=\"level\" type=\"Real\"><attribute name=\"init\">" +
        real("variable") + "</attribute></define-variable>\n"
        "<define-variable name=\"flow\" type=\"Real\"><attribute name=\"reset\">"
        "<Real value=\"0.0\"/></attribute></define-variable>\n"
        "<define-event name=\"fail\"><attribute name=\"delay\"><exponential>" + real("event") +
        "</exponential></attribute></define-event>\n"
        "<define-event name=\"wear\"><attribute name=\"delay\"><curve><point>" + real("curve") +
        "<Real value=\"0.5\"/></point></curve></attribute></define-event>\n"
        "<define-observer name=\"high\" type=\"Boolean\"><gt><variable name=\"level\"/>" +
        real("observer") + "</gt></define-observer>\n" +
        (procedure ? "<define-procedure name=\"fill\"><assignment><variable name=\"flow\"/>" +
                         real("procedure") + "</assignment></define-procedure>\n"
                   : "<assertion><assignment><variable name=\"flow\"/>" + real("assertion") +
                         "</assignment></assertion>\n") +
        "<transition><event name=\"fail\"/><lt><variable name=\"level\"/>" +
        real("transition") + "</lt><skip/></transition>\n"
        "</define-block>\n</orvane>\n";
    std::string path = testing::TempDir() + "non_finite.xml";
    {
      std::ofstream out(path, std::ios::binary);
      out << text;
    }
    GTSModel* model = nullptr;
    std::string messages;
    int result = Load(path, model, &messages);
    std::remove(path.c_str());
    // For the values that load, the messenger must also stay silent; the model then belongs to the
    // test.
    if (!c.message) {
      EXPECT_EQ(0, result) << messages;
      EXPECT_EQ("", messages);
      delete model;
      continue;
    }
    EXPECT_EQ(1, result);
    EXPECT_EQ(nullptr, model);
    EXPECT_EQ(c.message, messages);
  }
}

// A name outside the operator table is refused unless the program computes it; then it is
// held by name with all its arguments, without message.
TEST(GTSXMLReader, ComputedOperatorIsHeldByName) {
  // Opens the file itself because the reader has to be prepared before it loads; the same fixture
  // is refused elsewhere as an unknown operator.
  FILE* file = std::fopen(DataPath("undefined_operator.xml").c_str(), "r");
  ASSERT_NE(nullptr, file);
  StringWriter writer;
  GTSXMLReaderErrorMessenger messenger(writer);
  GTSXMLReader reader(messenger);
  // Must come before LoadGTSFile, since names are checked while the model is being read.
  reader.AddComputedOperator(UTString("hypot"));
  GTSModel* model = nullptr;
  EXPECT_EQ(0, reader.LoadGTSFile(*file, model));
  std::fclose(file);
  EXPECT_EQ("", writer.text);
  ASSERT_NE(nullptr, model);
  // The tree returns an untyped pointer, and the cast relies on its items being observers.
  GTSObserver* o = static_cast<GTSObserver*>(model->GetObservers()->GetFirstItem());
  GTSOperator* hypot = static_cast<GTSOperator*>(o->GetExpression());
  EXPECT_STREQ("hypot", hypot->GetIdentifier().ToString().ToCString());
  // A computed operator counts as built-in, unlike "neg", which is also held by name but is not.
  EXPECT_TRUE(hypot->IsBuiltin());
  EXPECT_EQ(2, hypot->GetArguments()->GetItemNumber());
  delete model;
}

// A transition given its own post-instruction keeps it beside an assertion; the error said
// about it fails the block, so the mixture never reaches a program.
TEST(GTSXMLReader, TransitionKeepsItsOwnPostInstructionBesideAnAssertion) {
  GTSModel* model = nullptr;
  std::string messages;
  // The text has a procedure and no assertion, so it loads without error. The first transition
  // names "p" after its action and thereby has its own post-instruction; the second names none.
  ASSERT_EQ(0, LoadText("<define-variable name=\"a\" type=\"Boolean\"/>\n"
                        "<define-event name=\"go\"/>\n"
                        "<define-procedure name=\"p\"><assignment><variable name=\"a\"/>"
                        "<Boolean value=\"true\"/></assignment></define-procedure>\n"
                        "<transition><event name=\"go\"/><Boolean value=\"true\"/><skip/>"
                        "<procedure name=\"p\"/></transition>\n"
                        "<transition><event name=\"go\"/><Boolean value=\"true\"/><skip/>"
                        "</transition>\n",
                        model, &messages))
      << messages;
  ASSERT_NE(nullptr, model);
  GTSTransition* first = static_cast<GTSTransition*>(model->GetTransitions()->GetCell(0));
  GTSTransition* second = static_cast<GTSTransition*>(model->GetTransitions()->GetCell(1));
  // Remembered before the call below, so that keeping it can be checked by pointer.
  GTSInstruction* own = first->GetAssertion();
  ASSERT_NE(nullptr, own);
  // Without an assertion in the block, nothing fills the missing post-instruction.
  EXPECT_EQ(nullptr, second->GetAssertion());
  GTSInstruction* assertion = model->GetInstructions()->CreateSkip();
  StringWriter writer;
  // A new messenger and reader, so the text and the error count below come from this one call.
  GTSXMLReaderErrorMessenger messenger(writer);
  GTSXMLReader reader(messenger);
  // Calls the step directly, as loading such a mixture would hand out no model to look at. It
  // reports 1 but still goes through the transitions: the one without an instruction gets the
  // assertion, the other is left alone.
  EXPECT_EQ(1, reader.AssignAssertionToTransitions(*assertion, *model->GetTransitions()));
  EXPECT_EQ(own, first->GetAssertion());
  EXPECT_EQ(assertion, second->GetAssertion());
  EXPECT_EQ("Error: not well formed GTS model.\n"
            "\tIt contains both a global assertion and a set of procedures.\n",
            writer.text);
  // The message spans two lines but counts as one error.
  EXPECT_EQ(1, messenger.GetErrorNumber());
  delete model;
}

// An operator with fewer or more arguments than it is computed from, or a name no program
// computes, is refused wherever it stands, naming the operator and the element whose
// definition holds it; the operators of any number of arguments take what they are given.
TEST(GTSXMLReader, OperatorsOutsideTheirArgumentsAreRefusedWithTheirElement) {
  // place selects where the expression goes. In the first case the inner df has its two arguments
  // and the outer one has a single argument, the inner df, so the outer one is refused. A Real
  // element without a value is read as the conversion operator, hence the missing argument. "or",
  // "count" and "neg" load with no arguments at all.
  struct Case {
    char const* place;
    char const* expression;
    char const* message;  // null: the model loads
  } cases[] = {
      {"observer",
       "<df><df><Boolean value=\"true\"/><Integer value=\"1\"/></df></df>",
       "Error: missing argument of the operator \"df\" in observer \"o\".\n"},
      {"guard", "<not/>", "Error: missing argument of the operator \"not\" in transition of "
                          "event \"go\".\n"},
      {"init", "<ite><Boolean value=\"true\"/><Integer value=\"1\"/></ite>",
       "Error: missing argument of the operator \"ite\" in variable \"v\".\n"},
      {"parameter", "<sub><Integer value=\"1\"/></sub>",
       "Error: missing argument of the operator \"sub\" in parameter \"k\".\n"},
      {"delay", "<Real/>",
       "Error: missing argument of the operator \"Real\" in event \"go\".\n"},
      {"assertion", "<max/>",
       "Error: missing argument of the operator \"max\" in assertion of block \"M\".\n"},
      {"procedure", "<pow><Integer value=\"2\"/></pow>",
       "Error: missing argument of the operator \"pow\" in procedure \"p\".\n"},
      {"parameter", "<sub><Integer value=\"10\"/><Integer value=\"1\"/><Integer value=\"1\"/>"
                    "</sub>",
       "Error: too many arguments of the operator \"sub\" in parameter \"k\".\n"},
      {"observer", "<df><Boolean value=\"false\"/><Boolean value=\"false\"/>"
                   "<Boolean value=\"true\"/></df>",
       "Error: too many arguments of the operator \"df\" in observer \"o\".\n"},
      {"guard", "<not><Boolean value=\"false\"/><Boolean value=\"true\"/></not>",
       "Error: too many arguments of the operator \"not\" in transition of event \"go\".\n"},
      {"guard", "<eq><Integer value=\"1\"/><Integer value=\"1\"/><Integer value=\"2\"/></eq>",
       "Error: too many arguments of the operator \"eq\" in transition of event \"go\".\n"},
      {"init", "<ite><Boolean value=\"true\"/><Integer value=\"1\"/><Integer value=\"2\"/>"
               "<Integer value=\"3\"/></ite>",
       "Error: too many arguments of the operator \"ite\" in variable \"v\".\n"},
      {"delay", "<Real><Integer value=\"1\"/><Integer value=\"2\"/></Real>",
       "Error: too many arguments of the operator \"Real\" in event \"go\".\n"},
      {"procedure", "<minus><Integer value=\"1\"/><Integer value=\"2\"/></minus>",
       "Error: too many arguments of the operator \"minus\" in procedure \"p\".\n"},
      {"observer", "<hypot><Real value=\"3.0\"/></hypot>",
       "Error: unknown operator \"hypot\" in observer \"o\".\n"},
      {"init", "<time/>", "Error: unknown operator \"time\" in variable \"v\".\n"},
      {"assertion", "<add><uniform/></add>",
       "Error: unknown operator \"uniform\" in assertion of block \"M\".\n"},
      {"observer", "<or/>", nullptr},
      {"observer", "<and><Boolean value=\"true\"/><Boolean value=\"true\"/>"
                   "<Boolean value=\"true\"/></and>", nullptr},
      {"init", "<min><Integer value=\"1\"/><Integer value=\"2\"/><Integer value=\"3\"/></min>",
       nullptr},
      {"observer", "<count/>", nullptr},
      {"init", "<add><Integer value=\"1\"/></add>", nullptr},
      {"init", "<minus><Integer value=\"1\"/></minus>", nullptr},
      {"parameter", "<neg/>", nullptr},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + c.expression);
    // Puts the case's expression at its own place and a valid filler at the others, so the error
    // can come only from the expression under test. For the place "guard", at("guard", ...) gives
    // the expression and at("init", ...) the Integer 0.
    auto at = [&](char const* place, char const* otherwise) {
      return std::string(std::string(place) == c.place ? c.expression : otherwise);
    };
    // Only one of procedure and assertion is written, because a block with both is refused for
    // that reason before anything else could be shown.
    bool procedure = std::string(c.place) == "procedure";
    std::string block =
        "<define-parameter name=\"k\" type=\"Integer\">" +
        at("parameter", "<Integer value=\"1\"/>") + "</define-parameter>\n"
        "<define-variable name=\"v\" type=\"Integer\"><attribute name=\"init\">" +
        at("init", "<Integer value=\"0\"/>") + "</attribute></define-variable>\n"
        "<define-event name=\"go\"><attribute name=\"delay\"><exponential>" +
        at("delay", "<Real value=\"1.0\"/>") + "</exponential></attribute></define-event>\n"
        "<define-observer name=\"o\" type=\"Boolean\">" +
        at("observer", "<Boolean value=\"true\"/>") + "</define-observer>\n" +
        (procedure ? "<define-procedure name=\"p\"><assignment><variable name=\"v\"/>" +
                         std::string(c.expression) + "</assignment></define-procedure>\n"
                   : "<assertion><assignment><variable name=\"v\"/>" +
                         at("assertion", "<Integer value=\"1\"/>") +
                         "</assignment></assertion>\n") +
        "<transition><event name=\"go\"/>" + at("guard", "<Boolean value=\"true\"/>") +
        "<skip/></transition>\n";
    // A marker address that is never dereferenced; a refused load must leave it in place.
    GTSModel* sentinel = reinterpret_cast<GTSModel*>(0x1);
    GTSModel* model = sentinel;
    std::string messages;
    int result = LoadText(block, model, &messages);
    if (!c.message) {
      EXPECT_EQ(0, result) << messages;
      // Looks only for "Error", so other messages are allowed in a text that loads.
      EXPECT_EQ(std::string::npos, messages.find("Error")) << messages;
      // The marker must not reach delete if the load failed after all.
      if (model != sentinel) delete model;
      continue;
    }
    EXPECT_EQ(1, result);
    EXPECT_EQ(sentinel, model);
    EXPECT_EQ(c.message, messages);
  }
}

TEST(GTSXMLReader, LastBlockGetsTheDomains) {
  GTSModel* model = MustLoad("two_blocks.xml");
  ASSERT_NE(nullptr, model);
  // Of several blocks in one file, the last is the model handed out.
  EXPECT_STREQ("Second", model->GetName().ToCString());
  ASSERT_NE(nullptr, model->GetDomains());
  // The domain is available in the returned block.
  EXPECT_EQ(1, model->GetDomains()->GetItemNumber());
  // The events are the second block's own; the cast relies on the tree holding events.
  EXPECT_STREQ("b", static_cast<GTSEvent*>(model->GetEvents()->GetFirstItem())->GetName().ToCString());
  delete model;
}

// A delay short of the parameters its distribution is read from is refused, naming the
// element, the distribution and how many it takes; extra parameters and the value of a plain
// expression are no such error.
TEST(GTSXMLReader, DistributionsOutsideTheirParametersAreRefusedWithTheirElement) {
  // The count is exact in these cases: "exponential" takes 1, so it is refused both empty and with
  // two reals, and "Weibull" takes 2, so one or three are refused. The last case puts a plain Real
  // where a distribution could stand; it names no distribution and so has no count to meet.
  struct Case {
    char const* distribution;
    char const* message;  // null: the model loads
  } cases[] = {
      {"<exponential/>",
       "Error: missing parameter of the distribution \"exponential\" in event \"go\": it takes "
       "1.\n"},
      {"<Dirac/>", "Error: missing parameter of the distribution \"Dirac\" in event \"go\": it "
                   "takes 1.\n"},
      {"<constant/>", "Error: missing parameter of the distribution \"constant\" in event "
                      "\"go\": it takes 1.\n"},
      {"<Weibull><Real value=\"2.0\"/></Weibull>",
       "Error: missing parameter of the distribution \"Weibull\" in event \"go\": it takes 2.\n"},
      {"<uniform><Real value=\"1.0\"/></uniform>",
       "Error: missing parameter of the distribution \"uniform\" in event \"go\": it takes 2.\n"},
      {"<exponential><Real value=\"0.5\"/><Real value=\"2.0\"/></exponential>",
       "Error: too many parameters of the distribution \"exponential\" in event \"go\": it "
       "takes 1.\n"},
      {"<Weibull><Real value=\"2.0\"/><Real value=\"1.5\"/><Real value=\"1.0\"/></Weibull>",
       "Error: too many parameters of the distribution \"Weibull\" in event \"go\": it takes "
       "2.\n"},
      {"<exponential><Real value=\"0.5\"/></exponential>", nullptr},
      {"<Weibull><Real value=\"2.0\"/><Real value=\"1.5\"/></Weibull>", nullptr},
      {"<uniform><Real value=\"1.0\"/><Real value=\"2.0\"/></uniform>", nullptr},
      {"<Real value=\"3.0\"/>", nullptr},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.distribution);
    // A marker that is never dereferenced, to show that a refused load does not touch the caller's
    // pointer.
    GTSModel* sentinel = reinterpret_cast<GTSModel*>(0x1);
    GTSModel* model = sentinel;
    std::string messages;
    // The event stands alone in the block, so no other element can be the source of a message.
    int result = LoadText(std::string("<define-event name=\"go\"><attribute name=\"delay\">") +
                              c.distribution + "</attribute></define-event>\n",
                          model, &messages);
    if (!c.message) {
      EXPECT_EQ(0, result) << messages;
      EXPECT_EQ("", messages);
      if (model != sentinel) delete model;
      continue;
    }
    // Reached only by the cases with a message; those that load have gone on to the next one
    // above.
    EXPECT_EQ(1, result);
    EXPECT_EQ(sentinel, model);
    EXPECT_EQ(c.message, messages);
  }
}

// A NUL byte, wherever it stands, is the syntax error of its line: it is never read as an
// element named "" that the programs would then leave out. An endless device of NULs ends at
// its first byte.
TEST(GTSXMLReader, NulByteIsASyntaxErrorOnItsLine) {
  std::string const text =
      "<?xml version=\"1.0\"?>\n<orvane>\n<define-block name=\"M\">\n"
      "<define-observer name=\"o\" type=\"Boolean\"><Boolean value=\"true\"/>"
      "</define-observer>\n</define-block>\n</orvane>\n";
  // The byte goes right in front of the text in before, and an empty before means the end of the
  // file. "Boolean value" matches the element and not the type attribute, where a quote follows
  // the word, so the byte lands just after the opening bracket.
  struct Case {
    char const* name;
    std::size_t at;  // the NUL is put before this text
    char const* before;
    int line;
  } cases[] = {
      {"element name", 0, "Boolean value", 4},
      {"attribute value", 0, "\" type=\"Boolean\"", 4},
      {"between elements", 0, "</define-block>", 5},
      {"after the root", 0, "", 7},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t at = *c.before ? text.find(c.before) : text.size();
    // Stops the test if the text was changed and the search string no longer occurs in it; substr
    // would otherwise throw.
    ASSERT_NE(std::string::npos, at);
    std::string path =
        testing::TempDir() + "reader_nul_" + std::to_string(getpid()) + ".xml";
    {
      std::ofstream out(path, std::ios::binary);
      // The byte is written as a single char, because a C string would end at the NUL and write
      // nothing.
      out << text.substr(0, at) << '\0' << text.substr(at);
    }
    GTSModel* model = nullptr;
    std::string messages;
    testing::internal::CaptureStderr();
    int result = Load(path, model, &messages);
    std::string errors = testing::internal::GetCapturedStderr();
    std::remove(path.c_str());
    EXPECT_EQ(1, result);
    EXPECT_EQ(nullptr, model);
    // The error appears on stderr only; the messenger gets no second report of it.
    EXPECT_EQ("", messages);
    EXPECT_EQ("Syntax error [line " + std::to_string(c.line) +
                  "]:\nUnexpected NUL byte: the file is not text\n\n",
              errors);
  }
  GTSModel* model = nullptr;
  std::string messages;
  testing::internal::CaptureStderr();
  // /dev/zero never comes to an end, so this call returns only if the reader gives up at the first
  // byte instead of looking for the end of the file.
  EXPECT_EQ(1, Load("/dev/zero", model, &messages));
  EXPECT_EQ("Syntax error [line 1]:\nUnexpected NUL byte: the file is not text\n\n",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ("", messages);
  EXPECT_EQ(nullptr, model);
}

// A file that is no GTS XML model is named with what it lacks and with where the models come
// from; the XML reader's syntax error is not shown for it.
TEST(GTSXMLReader, OtherKindsOfFileAreNamed) {
  // reason is the part in parentheses; the rest of the message is the same for both files.
  struct Case {
    char const* file;
    char const* reason;
  } cases[] = {
      {"not_xml.xml", "it does not begin with an XML declaration"},
      {"wrong_root.xml", "its root element is not \"orvane\""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.file);
    // Opens the file itself in order to pass LoadGTSFile the third argument, the name to show.
    FILE* file = std::fopen(DataPath(c.file).c_str(), "r");
    ASSERT_NE(nullptr, file);
    StringWriter writer;
    GTSXMLReaderErrorMessenger messenger(writer);
    GTSXMLReader reader(messenger);
    GTSModel* model = nullptr;
    testing::internal::CaptureStderr();
    // The given name is used for the message and need not be the file that is read: the text
    // quotes "in/pump.ov" while the stream is a fixture. Without it the message speaks of "the
    // file".
    EXPECT_EQ(1, reader.LoadGTSFile(*file, model, UTString("in/pump.ov")));
    // The XML reader finds a fault in such a file as well, but the user is to see only the message
    // that says which kind of file is needed.
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    std::fclose(file);
    EXPECT_EQ(nullptr, model);
    EXPECT_EQ(std::string("Error: \"in/pump.ov\" is not a GTS XML model (") + c.reason +
                  "); ov3c compiles .ov (Orvane) sources into GTS XML.\n",
              writer.text);
    // The refusal is counted once by the messenger, in agreement with the single message above.
    EXPECT_EQ(1, messenger.GetErrorNumber());
  }
}
