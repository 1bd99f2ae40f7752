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
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<orvane>\n<define-block name=\"M\">\n" << block
        << "</define-block>\n</orvane>\n";
  }
  int result = Load(path, model, messages);
  std::remove(path.c_str());
  return result;
}

template <typename T>
T* Find(UTAVLTree* tree, char const* name, int (*compare)(void*, void*)) {
  UTString key(name);
  return static_cast<T*>(tree->LookForItem(compare, &key));
}

}  // namespace

TEST(GTSXMLReader, FixturesRoundTripByteForByte) {
  struct Case {
    char const* file;
    bool optimised;
  } cases[] = {{"pump.xml", false}, {"all_elements.xml", false}, {"optimized.xml", true}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.file);
    std::string messages;
    GTSModel* model = MustLoad(c.file, &messages);
    if (!model) continue;
    int result = -1;
    EXPECT_EQ(ReadFile(DataPath(c.file)), WriteXml(*model, c.optimised, &result));
    EXPECT_EQ(0, result);
    EXPECT_EQ("", messages);
    delete model;
  }
}

TEST(GTSXMLReader, WriteReadWriteGivesTheSameBytes) {
  GTSModel* built = BuildPump();
  std::string first = WriteXml(*built);
  delete built;
  std::FILE* file = std::tmpfile();
  ASSERT_NE(nullptr, file);
  std::fwrite(first.data(), 1, first.size(), file);
  std::rewind(file);
  StringWriter messages;
  GTSXMLReaderErrorMessenger messenger(messages);
  GTSXMLReader reader(messenger);
  GTSModel* model = nullptr;
  ASSERT_EQ(0, reader.LoadGTSFile(*file, model));
  std::fclose(file);
  ASSERT_NE(nullptr, model);
  EXPECT_EQ(first, WriteXml(*model));
  delete model;
}

TEST(GTSXMLReader, SymbolObserverReadsBackAsSymbol) {
  GTSModel* model = MustLoad("all_elements.xml");
  ASSERT_NE(nullptr, model);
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
  char const* variables[] = {"count", "flow", "light", "plain", "tag"};
  bool state[] = {true, false, true, false, true};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(variables[i]);
    GTSVariable* variable = model->GetVariable(i);
    ASSERT_NE(nullptr, variable);
    EXPECT_STREQ(variables[i], variable->GetName().ToCString());
    EXPECT_EQ(state[i], variable->IsStateVariable());
  }
  GTSEvent* e3 = Find<GTSEvent>(model->GetEvents(), "e3", GTSEvent::CompareToName);
  ASSERT_NE(nullptr, e3);
  EXPECT_EQ(2, e3->GetId());
  // Transitions are numbered by their place in the file, from 0; each gets the assertion.
  ASSERT_EQ(3, model->GetTransitionNumber());
  for (int i = 0; i < 3; ++i) {
    GTSTransition* transition = static_cast<GTSTransition*>(model->GetTransitions()->GetCell(i));
    ASSERT_NE(nullptr, transition);
    EXPECT_EQ(i, transition->GetId());
    EXPECT_EQ(model->GetAssertion(), transition->GetAssertion());
  }
  EXPECT_STREQ("e1", static_cast<GTSTransition*>(model->GetTransitions()->GetCell(2))
                         ->GetEvent()->GetName().ToCString());
  ASSERT_NE(nullptr, model->GetAssertion());
  EXPECT_TRUE(model->GetAssertion()->IsFixPoint());
  EXPECT_EQ(model->GetAssertion(), model->GetInitialisations());
  delete model;
}

TEST(GTSXMLReader, ConstantsAndConversionOperators) {
  GTSModel* model = MustLoad("all_elements.xml");
  ASSERT_NE(nullptr, model);
  GTSObserver* numbers =
      Find<GTSObserver>(model->GetObservers(), "numbers", GTSTypedElement::CompareToName);
  ASSERT_NE(nullptr, numbers);
  GTSOperator* sum = static_cast<GTSOperator*>(numbers->GetExpression());
  UTList* arguments = sum->GetArguments();
  ASSERT_EQ(19, arguments->GetItemNumber());
  GTSOperator* toReal = dynamic_cast<GTSOperator*>(static_cast<GTSExpression*>(arguments->GetNthItem(17)));
  ASSERT_NE(nullptr, toReal);
  EXPECT_EQ(GTSOperator::Real, toReal->GetIdentifier().ToInteger());
  EXPECT_TRUE(toReal->IsBuiltin());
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
  EXPECT_EQ(1, x->GetAttributes()->GetItemNumber());
  GTSDistribution* init = nullptr;
  ASSERT_EQ(0, x->GetAttributeDistribution("init", init));
  EXPECT_EQ(2, static_cast<GTSConstant*>(static_cast<GTSExpression*>(init))->GetConstant().ToInteger());
  delete model;
}

TEST(GTSXMLReader, EmptyAssertionIsTheSharedSkip) {
  GTSModel* empty = MustLoad("empty_assertion.xml");
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(empty->GetInstructions()->CreateSkip(), empty->GetAssertion());
  delete empty;
  GTSModel* skip = MustLoad("skip_assertion.xml");
  ASSERT_NE(nullptr, skip);
  GTSInstruction* assertion = skip->GetAssertion();
  ASSERT_NE(nullptr, assertion);
  EXPECT_TRUE(assertion->IsFixPoint());
  ASSERT_EQ(1, assertion->GetInstructions()->GetItemNumber());
  EXPECT_EQ(skip->GetInstructions()->CreateSkip(), assertion->GetInstructions()->GetFirstItem());
  delete skip;
}

TEST(GTSXMLReader, EachMessageHasItsFixture) {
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
      {"undefined_operator.xml", 0,
       "Warning: reference of undefined expression operator \"hypot\".\n"},
      {"assertion_and_procedures.xml", 1,
       "Error: not well formed GTS model.\n"
       "\tIt contains both a global assertion and a set of procedures.\n"},
      {"bad_domain.xml", 1, ""},
      {"bad_transition.xml", 1, ""},
      {"bad_instruction.xml", 1, ""},
      {"initialization_without_instruction.xml", 1, ""},
      {"no_block.xml", 1, ""},
      {"wrong_root.xml", 1, ""},
      {"not_xml.xml", 1, ""},
      {"truncated.xml", 1, ""},
      {"empty.xml", 1, ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.file);
    GTSModel* sentinel = reinterpret_cast<GTSModel*>(0x1);
    GTSModel* model = sentinel;
    std::string messages;
    EXPECT_EQ(c.result, Load(DataPath(c.file), model, &messages));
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
    auto real = [&](char const* place) {
      return std::string("<Real value=\"") + (std::string(place) == c.place ? c.value : "1.0") +
             "\"/>";
    };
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

TEST(GTSXMLReader, WarningLeavesAnOperatorHeldByName) {
  GTSModel* model = MustLoad("undefined_operator.xml");
  ASSERT_NE(nullptr, model);
  GTSObserver* o = static_cast<GTSObserver*>(model->GetObservers()->GetFirstItem());
  GTSOperator* hypot = static_cast<GTSOperator*>(o->GetExpression());
  EXPECT_STREQ("hypot", hypot->GetIdentifier().ToString().ToCString());
  EXPECT_TRUE(hypot->IsBuiltin());
  EXPECT_EQ(2, hypot->GetArguments()->GetItemNumber());
  delete model;
}

// A transition given its own post-instruction keeps it beside an assertion; the error said
// about it fails the block, so the mixture never reaches a program.
TEST(GTSXMLReader, TransitionKeepsItsOwnPostInstructionBesideAnAssertion) {
  GTSModel* model = nullptr;
  std::string messages;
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
  GTSInstruction* own = first->GetAssertion();
  ASSERT_NE(nullptr, own);
  EXPECT_EQ(nullptr, second->GetAssertion());
  GTSInstruction* assertion = model->GetInstructions()->CreateSkip();
  StringWriter writer;
  GTSXMLReaderErrorMessenger messenger(writer);
  GTSXMLReader reader(messenger);
  EXPECT_EQ(1, reader.AssignAssertionToTransitions(*assertion, *model->GetTransitions()));
  EXPECT_EQ(own, first->GetAssertion());
  EXPECT_EQ(assertion, second->GetAssertion());
  EXPECT_EQ("Error: not well formed GTS model.\n"
            "\tIt contains both a global assertion and a set of procedures.\n",
            writer.text);
  EXPECT_EQ(1, messenger.GetErrorNumber());
  delete model;
}

// An operator with fewer arguments than it is computed from is refused wherever it stands,
// naming the operator and the element whose definition holds it; the operators that have a
// value without argument, extra arguments and names no program knows are no such error.
TEST(GTSXMLReader, OperatorsShortOfArgumentsAreRefusedWithTheirElement) {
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
      {"observer", "<or/>", nullptr},
      {"observer", "<count/>", nullptr},
      {"init", "<add><Integer value=\"1\"/></add>", nullptr},
      {"init", "<minus><Integer value=\"1\"/></minus>", nullptr},
      {"guard", "<eq><Integer value=\"1\"/><Integer value=\"1\"/><Integer value=\"2\"/></eq>",
       nullptr},
      {"parameter", "<neg/>", nullptr},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + c.expression);
    auto at = [&](char const* place, char const* otherwise) {
      return std::string(std::string(place) == c.place ? c.expression : otherwise);
    };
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
    GTSModel* sentinel = reinterpret_cast<GTSModel*>(0x1);
    GTSModel* model = sentinel;
    std::string messages;
    int result = LoadText(block, model, &messages);
    if (!c.message) {
      EXPECT_EQ(0, result) << messages;
      EXPECT_EQ(std::string::npos, messages.find("Error")) << messages;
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
  EXPECT_STREQ("Second", model->GetName().ToCString());
  ASSERT_NE(nullptr, model->GetDomains());
  EXPECT_EQ(1, model->GetDomains()->GetItemNumber());
  EXPECT_STREQ("b", static_cast<GTSEvent*>(model->GetEvents()->GetFirstItem())->GetName().ToCString());
  delete model;
}
