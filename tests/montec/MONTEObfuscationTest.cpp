// Generated identifiers: prefixes, one shared counter, keys; the generator's name operations and
// memory-policy test.
#include "montec/MONTEObfuscation.h"

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gtscore/GTSStandardDistribution.h"
#include "gtscore/GTSTransition.h"
#include "montec/MONTEGenerator.h"
#include "montec/MONTEIndicator.h"
#include "montec/MONTEObserver.h"
#include "tests/montec/MONTETestSupport.h"
#include "utility/UTArray.h"

using namespace montectest;

namespace {

// Checks that each generated identifier is a prefix for its category followed by the next value of
// one counter, and that asking again for the same key returns the first name. The renamer is a
// global object, set up over a data memory by the Renamer helper or by a MONTEGenerator and torn
// down with it, so numbering starts again at 0 in each test. Because the numbers follow the order
// of first requests, moving or adding a request changes the expected names after it. The last
// tests check which policy attribute counts as memory, and the texts of the messenger, another
// global object.
TEST(MONTEObfuscation, OneCounterForEveryCategory) {
  MONTEDataMemory memory;
  Elements elements(memory);
  GTSParameter* p = elements.Parameter("p", 1);
  GTSVariable* flow = elements.Variable("f", 1, 1);
  GTSVariable* state = elements.Variable("s", 0, 3);
  GTSEvent* event = elements.Event("fail");
  GTSTransition transition(event, nullptr, nullptr, nullptr);
  Renamer renamer(memory);
  UTString* name = nullptr;
  EXPECT_EQ(renamer->GetParameterName(*p, name), 0);
  EXPECT_EQ(Text(name), "IUQQSY6B0");
  EXPECT_EQ(Text(renamer->GetVariableName(*flow)), "PV7OCX6QZ81");
  // Compares pointers, not texts: a repeated request returns the very same string object.
  EXPECT_EQ(renamer->GetVariableName(*flow), renamer->GetVariableName(*flow));
  // Only p and flow have used a number so far, 0 and 1. The repeated requests for flow did not
  // advance the counter.
  EXPECT_EQ(renamer->GetCounter(), 2);
  EXPECT_EQ(Text(renamer->GetVariableName(*state)), "DK3I5U2J52");
  EXPECT_EQ(Text(renamer->GetEventName(event)), "TGTI6IJEVMCB53");
  // The index is part of the key, so one transition has a separate name for 0 and for 1. Both
  // share the prefix of the event's name and differ from it by the number alone.
  EXPECT_EQ(Text(renamer->GetTransitionName(&transition, 0)), "TGTI6IJEVMCB54");
  EXPECT_EQ(Text(renamer->GetTransitionName(&transition, 1)), "TGTI6IJEVMCB55");
  EXPECT_EQ(Text(renamer->GetAssertionName()), "RRKQCRFV0AR6");
  EXPECT_EQ(renamer->GetAssertionName(), renamer->GetAssertionName());
  UTString text("key");
  // With a text the name is keyed by that text and has another prefix, apart from the single name
  // that the call without argument keeps returning.
  EXPECT_EQ(Text(renamer->GetAssertionName(&text)), "MQ70U81537");
  UTString symbol("ON");
  UTVariant value(UTString("ON"), 0);
  // A string and a symbol variant with the same text lead to one entry. The suffix 8 in the next
  // check shows that the two lookups used up one number.
  EXPECT_EQ(renamer->GetSymbolName(&symbol), renamer->GetSymbolName(&value));
  EXPECT_EQ(Text(renamer->GetSymbolName(&symbol)), "LCVGGHTTXLA8");
}

TEST(MONTEObfuscation, ParameterPrefixesFollowTheirTypes) {
  MONTEDataMemory memory;
  Elements elements(memory);
  GTSParameter* integer = elements.Parameter("i", 2);
  GTSParameter* real = elements.Parameter("r", 3);
  GTSParameter* symbol = elements.Parameter("s", 5);
  // Not recorded in the data memory, unlike the three built through elements.
  GTSParameter unknown(UTString("u"), 3, nullptr, UTString());
  Renamer renamer(memory);
  UTString* name = nullptr;
  std::string names;
  for (GTSParameter* parameter : {integer, real, symbol, &unknown}) {
    renamer->GetParameterName(*parameter, name);
    names += Text(name) + ";";
  }
  // The unrecorded parameter has GTS type 3 like r, yet it gets the prefix that the Boolean
  // parameter has in the test above. The prefix therefore comes from the data memory's record and
  // not from the parameter object.
  EXPECT_EQ(names, "U66M1R0CB090;ZRBB5Y8W1;P7294LBWNT1E2;IUQQSY6B3;");
}

// Observer a_b with indicator c and observer a with indicator b_c once met under "a_b_c".
TEST(MONTEObfuscation, IndicatorsAreKeyedByTheirPair) {
  MONTEDataMemory memory;
  Renamer renamer(memory);
  MONTEObserver first(UTString("a_b"));
  MONTEObserver second(UTString("a"));
  // GetObserverName is given only the indicator, so the indicator must already be inserted into
  // its observer for the pair to be known.
  MONTEIndicator* c = first.InsertIndicator(new MONTEIndicator(new UTString("c"), nullptr, UTString("value")));
  MONTEIndicator* bc = second.InsertIndicator(new MONTEIndicator(new UTString("b_c"), nullptr, UTString("value")));
  MONTEIndicator* same = second.InsertIndicator(new MONTEIndicator(new UTString("c"), nullptr, UTString("value")));
  std::string const firstName = Text(renamer->GetObserverName(c));
  std::string const secondName = Text(renamer->GetObserverName(bc));
  std::string const thirdName = Text(renamer->GetObserverName(same));
  // The suffixes 0, 1 and 2 show three separate keys, although two of the indicators are both
  // called c and the other two pairs would give the same joined text.
  EXPECT_EQ(firstName + secondName + thirdName, "C7DI3IQFTWI0C7DI3IQFTWI1C7DI3IQFTWI2");
  EXPECT_EQ(Text(renamer->GetObserverName(c)), firstName);
}

class GeneratorTest : public ::testing::Test {
protected:
  // The cast gives the null pointer the type FILE*, so that the constructor taking a file is
  // chosen. The generator needs two streams, but these tests only look at what its calls return.
  GeneratorTest() : header(false, static_cast<FILE*>(nullptr)), source(false, static_cast<FILE*>(nullptr)) {}
  UTFileStream header;
  UTFileStream source;
  MONTEDataMemory memory;
};

TEST_F(GeneratorTest, NameOperationsForwardToTheRenamer) {
  GTSModel* model = Load("pumps.xml");
  ASSERT_NE(model, nullptr);
  {
    // The inner block ends the generator's life before the model it was given is deleted. The
    // renamer exists exactly as long: Get is not null inside the block and null after it.
    MONTEGenerator generator(header, source, memory, model);
    ASSERT_NE(MONTEObfuscation::Get(), nullptr);
    GTSTransition* second = static_cast<GTSTransition*>(model->GetTransitions()->GetCell(1));
    UTString* name = generator.GetTransitionCPPName(second);
    // The transition in cell 1 gets number 0, because numbers follow the order of requests and not
    // the position in the model.
    EXPECT_EQ(Text(name), "TGTI6IJEVMCB50");
    EXPECT_EQ(generator.GetTransitionCPPName(second), name);
    // Shares its event with the transition above but is another object, and it gets a new name:
    // the key is the transition, not its event.
    GTSTransition stranger(second->GetEvent(), nullptr, nullptr, nullptr);
    EXPECT_EQ(Text(generator.GetTransitionCPPName(&stranger)), "TGTI6IJEVMCB51");
  }
  EXPECT_EQ(MONTEObfuscation::Get(), nullptr);
  delete model;
}

TEST_F(GeneratorTest, MemoryPolicyIsTheStringMemoryOnly) {
  MONTEGenerator generator(header, source, memory, nullptr);
  struct Case {
    char const* name;
    // Typed as a distribution, so constants, operators and standard distributions all fit. Only a
    // constant holding the string MEMORY counts; the same text as a symbol, or wrapped in an
    // operator, does not.
    GTSDistribution* policy;
    bool memory;
  } const cases[] = {
      {"the string MEMORY", String("MEMORY"), true},
      {"another string", String("RESTART"), false},
      {"a symbol", Symbol("MEMORY"), false},
      {"an expression", Op(GTSOperator::Plus, {String("MEMORY")}), false},
      {"a distribution", new GTSStandardDistribution(UTString("Dirac"), nullptr), false},
      {"no policy", nullptr, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    UTAVLTree* attributes = new UTAVLTree(GTSAttribute::CompareByName);
    // With no policy the tree stays empty, which is a different path from the event below that has
    // no attribute tree at all.
    if (c.policy) attributes->InsertItem(new GTSAttribute(UTString("policy"), c.policy));
    GTSEvent event(UTString("e"), attributes);
    GTSTransition transition(&event, nullptr, nullptr, nullptr);
    EXPECT_EQ(generator.IsTransitionPolicyMemory(&transition), c.memory);
  }
  GTSEvent bare(UTString("e"), nullptr);
  GTSTransition transition(&bare, nullptr, nullptr, nullptr);
  EXPECT_FALSE(generator.IsTransitionPolicyMemory(&transition));
  // A null transition is accepted and answered with false.
  EXPECT_FALSE(generator.IsTransitionPolicyMemory(nullptr));
}

}  // namespace

namespace {

TEST(MONTECMessenger, ReportTexts) {
  Messages messages;
  // The messenger exists only while messages lives, so messages must be declared first.
  MONTECMessenger& messenger = *MONTECMessenger::Get();
  messenger.ReportErrorToCreateFile(UTString("out"), UTString("Permission denied"));
  messenger.ReportErrorConfigurationFileUnknownTag(UTString("x"));
  messenger.ReportErrorNotfoundObserverFromConfiguration(UTString("o"));
  messenger.ReportErrorNotfoundObserverInConfiguration();
  EXPECT_EQ(messages.Text(),
            "Error: files cannot be created into the folder \"out\": Permission denied.\n"
            "Error: unknown tag \"x\" in configuration file.\n"
            "Error: observer \"o\" from configuration file cannot be found.\n"
            "Error: not found observer declaration in configuration file.\n");
  // A second set-up keeps the first writer.
  StringWriter other;
  // Returns 0 although a messenger is already set up, so the return value does not tell whether
  // the new writer was taken. The address check that follows does.
  EXPECT_EQ(MONTECMessenger::SetUp(other), 0);
  EXPECT_EQ(&MONTECMessenger::Get()->GetWriter(), &messages.writer);
}

}  // namespace
