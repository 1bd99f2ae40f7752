// The generated files of small models: declarations, fixpoint functions of both layouts, the
// completion loop, every delay form, mappings, initialisation and reset; the refusals of what
// the generated code could not express.
#include "montec/MONTEGenerator.h"

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gtscore/GTSModel.h"
#include "montec/MONTECodeText.h"
#include "montec/MONTEConfiguration.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEStoreDataMemory.h"
#include "tests/montec/MONTETestSupport.h"
#include "utility/UTFileStream.h"

using namespace montectest;

namespace {

// Returns everything written to the file so far. The flush and rewind are needed because C
// requires a flush or a repositioning between writing and reading one stream, and because reading
// must start at the beginning. The loop takes blocks of up to 4096 bytes until fread returns 0.
// The file stays open; the caller closes it.
std::string ReadBack(FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    text.append(buffer, n);
  return text;
}

// Generates both files of a model (GTS XML text) with the default configuration, or with the
// configuration text given.
struct Generated {
  // Runs the whole path in one go: load the model, fill the data memory, load a configuration,
  // generate, read both files back. Each step after loading runs only while result is 0, so the
  // first failure decides the final value. A model that does not load gives -1 and leaves all
  // texts empty, including out, so -1 is told apart from a generator failure.
  explicit Generated(std::string const& xml, std::string const& configurationText = "") {
    // Created before loading so that reports from every step end up in out.
    Messages messages;
    std::unique_ptr<GTSModel> model(LoadText(xml));
    if (!model) {
      result = -1;
      return;
    }
    FILE* headerFile = std::tmpfile();
    FILE* sourceFile = std::tmpfile();
    {
      // The streams, the data memory and the generator live in this inner scope, so they are gone
      // before the files are read and closed below. The first argument is false for writing; the
      // configuration stream further down passes true for reading.
      UTFileStream headerStream(false, headerFile);
      UTFileStream sourceStream(false, sourceFile);
      MONTEDataMemory memory;
      // Built while the data memory is still empty. storeData must fill it, and SetConfiguration
      // must be called, before CreateAllFiles.
      MONTEGenerator generator(headerStream, sourceStream, memory, model.get());
      result = MONTEStoreDataMemory::storeData(memory, model.get());
      MONTEConfiguration* configuration = nullptr;
      if (result == 0 && configurationText.empty()) {
        result = MONTEConfiguration::LoadDefaultConfiguration(configuration, model.get());
      } else if (result == 0) {
        // The loader reads from a stream, so the text goes through a temporary file, rewound so
        // that reading starts at its first character.
        FILE* configurationFile = std::tmpfile();
        std::fputs(configurationText.c_str(), configurationFile);
        std::rewind(configurationFile);
        UTFileStream configurationStream(true, configurationFile);
        result = MONTEConfiguration::LoadConfiguration(configuration, model.get(),
                                                       configurationStream);
        std::fclose(configurationFile);
      }
      if (result == 0) {
        configuration->SetFileName(UTString("model.xml"));
        generator.SetConfiguration(configuration);
        result = generator.CreateAllFiles();
      }
      // Deleted only after CreateAllFiles has finished with it. If storeData failed, the pointer
      // is still null, which delete accepts.
      delete configuration;
      headerStream.Flush();
      sourceStream.Flush();
    }
    // Read back after a failure too, so that tests can check what a refused model leaves in the
    // header.
    header = ReadBack(headerFile);
    source = ReadBack(sourceFile);
    std::fclose(headerFile);
    std::fclose(sourceFile);
    out = messages.Text();
  }
  int result = 0;
  std::string header;
  std::string source;
  std::string out;
};

// Wraps the body in a complete document with a single block, named T unless told otherwise.
// Anything that must stand outside the block, such as a domain, has to be inserted into the
// returned text.
std::string Block(std::string const& body, std::string const& name = "T") {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE orvane>\n<orvane>\n<define-block name=\"" + name +
         "\">\n" + body + "</define-block>\n</orvane>\n";
}

// Two state and three flow variables, parameters, an assertion with a conditional assignment.
std::string const kFlows = Block(R"(
    <define-parameter name="p" type="Real"><Real value="2.0"/></define-parameter>
    <define-parameter name="q" type="Integer"><Integer value="3"/></define-parameter>
    <define-variable name="s" type="Boolean">
      <attribute name="init"><Boolean value="true"/></attribute>
    </define-variable>
    <define-variable name="n" type="Integer">
      <attribute name="init"><Integer value="0"/></attribute>
    </define-variable>
    <define-variable name="k" type="Integer">
      <attribute name="reset"><Integer value="0"/></attribute>
    </define-variable>
    <define-variable name="f" type="Boolean">
      <attribute name="reset"><Boolean value="false"/></attribute>
    </define-variable>
    <define-variable name="g" type="Boolean">
      <attribute name="reset"><Boolean value="false"/></attribute>
    </define-variable>
    <define-event name="e">
      <attribute name="delay"><exponential><parameter name="p"/></exponential></attribute>
    </define-event>
    <define-observer name="o" type="Boolean"><variable name="f"/></define-observer>
    <assertion>
      <assignment><variable name="g"/><variable name="s"/></assignment>
      <assignment><variable name="f"/><and><variable name="g"/><variable name="s"/></and></assignment>
      <conditional-assignment>
        <variable name="s"/>
        <variable name="k"/>
        <add><variable name="n"/><parameter name="q"/></add>
      </conditional-assignment>
    </assertion>
    <transition>
      <event name="e"/>
      <variable name="s"/>
      <assignment><variable name="s"/><Boolean value="false"/></assignment>
    </transition>
)");

// The numbers at the end of the names follow neither declaration order nor identifiers. Parameters
// come first (p 0, q 1), then the flows f, g, k as 2, 3, 4, then the states n and s as 5 and 6.
// The other tests on this model rely on the same numbers: PV7OCX6QZ84 is k and DK3I5U2J56 is s.
TEST(MONTEGenerator, DeclarationsAndCreationStatements) {
  Generated g(kFlows);
  ASSERT_EQ(0, g.result) << g.out;
  EXPECT_NE(std::string::npos,
            g.source.find("#include \"OTEOVOYBVJL/M2T8CK4KGH/NY4BUIFZ.hpp\"\n"
                          "#include \"OTEOVOYBVJL/M2T8CK4KGH/P917EOJZ6UJE.hpp\"\n"
                          "P917EOJZ6UJE * ZRBB5Y8W0( nullptr );\n"
                          "#include \"OTEOVOYBVJL/M2T8CK4KGH/EHVAUJVEFXNQ.hpp\"\n"
                          "EHVAUJVEFXNQ * U66M1R0CB091( nullptr );\n\n"));
  // A flow integer takes one blank before the star, a state integer two.
  EXPECT_NE(std::string::npos, g.source.find("VU3EJOHJZ38 * PV7OCX6QZ84( nullptr );\n"));
  EXPECT_NE(std::string::npos, g.source.find("WS4NB3L2UU1  * DK3I5U2J55( nullptr );\n"));
  // The creation function checks each new object and returns 1 at the first null pointer.
  EXPECT_NE(std::string::npos,
            g.source.find("int IWZSG4SH2JW( void )\n{\n"
                          "\tZRBB5Y8W0 = new P917EOJZ6UJE( \"p\" );\n\tif ( !ZRBB5Y8W0 )\n"
                          "\t\treturn 1;\n"));
  EXPECT_NE(std::string::npos, g.source.find("\tDK3I5U2J55 = new WS4NB3L2UU1( 0 );\n"));
  EXPECT_NE(std::string::npos, g.source.find("UMDVIUR54V * WKATLGJQTGTI6IJEVMCB58( nullptr );\n"));
}

TEST(MONTEGenerator, FixpointFunctionsOfBothLayouts) {
  Generated g(kFlows);
  ASSERT_EQ(0, g.result) << g.out;
  // The function for f := g and s. Its result tells what happened: 0, f has no value and g has
  // none yet; 1, f was assigned now; 2, f has a value but g has none; 3, both have values and they
  // agree; 4, they disagree. Only the flow g is tested for having a value, since the state s
  // carries no such flag here.
  EXPECT_NE(std::string::npos, g.source.find(R"(
int MQ70U8153MQ70U815311( void )
{
    if ( !PV7OCX6QZ82->IQ9YKPH7K5P )
    {
        if ( PV7OCX6QZ83->IQ9YKPH7K5P )
        {
            PV7OCX6QZ82->N79IV8YMTG( ( PV7OCX6QZ83->HJJJLEGR  && DK3I5U2J56->HJJJLEGR  ));
            return 1;
        }
        else
        {
            return 0;
        }
    }
    else
    {
        if ( PV7OCX6QZ83->IQ9YKPH7K5P )
        {
            if ( ( PV7OCX6QZ82->HJJJLEGR == ( ( PV7OCX6QZ83->HJJJLEGR  && DK3I5U2J56->HJJJLEGR  ) ) ) )
            {
                return 3;
            }
            else
            {
                return 4;
            }
        }
        else
        {
            return 2;
        }
    }
}
)")) << g.source;
  // The conditional layout, for k := n + q if s. It reads no flow, so the test for assigned
  // sources becomes the constant true. A false condition is no failure: the function returns 0
  // while k has no value and 3 once it has one. The condition reads s through JJ7M5WJJ, the
  // right-hand side reads n through HJJJLEGR.
  EXPECT_NE(std::string::npos, g.source.find(R"(
int MQ70U8153MQ70U815312( void )
{
    if ( !PV7OCX6QZ84->IQ9YKPH7K5P)
    {
        if ( true )
        {
            if ( DK3I5U2J56->JJ7M5WJJ  )
            {
                PV7OCX6QZ84->N79IV8YMTG ( ( DK3I5U2J55->HJJJLEGR  + U66M1R0CB091->I3Q0CEJ2 ) );
                return 1;
            }
            return 0;
        }
        else
        {
            return 0;
        }
    }
    else
    {
        if ( true )
        {
            if ( DK3I5U2J56->JJ7M5WJJ  )
            {
                if ( ( PV7OCX6QZ84->HJJJLEGR == ( ( DK3I5U2J55->HJJJLEGR  + U66M1R0CB091->I3Q0CEJ2 ) ) ) )
                {
                    return 3;
                }
                else
                {

                    return 4;
                }
            }
            else
            {
                return 3;
            }
        }
        else
        {
            return 2;
        }
    }
}
)")) << g.source;
  EXPECT_NE(std::string::npos, g.header.find("int MQ70U8153MQ70U815310( void );\n"
                                             "int MQ70U8153MQ70U815311( void );\n"
                                             "int MQ70U8153MQ70U815312( void );\n"));
}

// The completion function runs the family's functions until a pass assigns nothing, then gives
// the flows still unassigned their reset values; variables come by identifier.
TEST(MONTEGenerator, FlagResetAndCompletionWithItsLoop) {
  // With s false, g and f become false, but the conditional function returns 0 and leaves k
  // unassigned; k then takes its reset value 0 after the loop. Only the result 1 asks for another
  // pass, so agreement (3) or a waiting source (0) cannot keep the loop going. The flags are
  // cleared in the order k, f, g, which is the order of declaration and not that of the generated
  // numbers.
  Generated g(kFlows);
  ASSERT_EQ(0, g.result) << g.out;
  EXPECT_NE(std::string::npos, g.source.find(R"(void RRKQCRFV0ARULQX7HK5MRRKQCRFV0AR9( void )
{
    PV7OCX6QZ84->IQ9YKPH7K5P = false;
    PV7OCX6QZ82->IQ9YKPH7K5P = false;
    PV7OCX6QZ83->IQ9YKPH7K5P = false;
}

void RRKQCRFV0ARTE0SCQABKVLZRRKQCRFV0AR9( void )
{
    for ( int assigned = 1; assigned; )
    {
        assigned = 0;
        if ( MQ70U8153MQ70U815310() == 1 )
            assigned = 1;
        if ( MQ70U8153MQ70U815311() == 1 )
            assigned = 1;
        if ( MQ70U8153MQ70U815312() == 1 )
            assigned = 1;
    }
    if ( !PV7OCX6QZ84->IQ9YKPH7K5P )
    {
        PV7OCX6QZ84->IGB1TUMV0I( PV7OCX6QZ84->NQNHKI281LCT );
        PV7OCX6QZ84->IQ9YKPH7K5P = true;
    }
)")) << g.source;
  // The firing function: action, commit, flag reset, the readers of the assigned variable,
  // completion, and the transition's own scheduling twice (its guard reads what it assigns).
  EXPECT_NE(std::string::npos, g.source.find(R"(void TVWXHB0XL4OYTGTI6IJEVMCB58( void )
{

	DK3I5U2J56->HJJJLEGR = false;
	DK3I5U2J56->JJ7M5WJJ = DK3I5U2J56->HJJJLEGR;
	RRKQCRFV0ARULQX7HK5MRRKQCRFV0AR9();
	DK3I5U2J56->YFJP7N2UA();
	RRKQCRFV0ARTE0SCQABKVLZRRKQCRFV0AR9();
	C7DI3IQFTWI7->N79IV8YMTG( ); 
)") == std::string::npos);
  // The event pointer is cleared before the scheduling call because the scheduling function
  // enables an event only where that pointer is null.
  EXPECT_NE(std::string::npos, g.source.find("\tWKATLGJQTGTI6IJEVMCB58 = nullptr;\n"
                                             "\tS9MC8M382TGTI6IJEVMCB58();\n"
                                             "\tS9MC8M382TGTI6IJEVMCB58();\n\n}\n"));
}

// A chain of flows f1 := a, f2 := f1, f3 := f2, a flow u := b that nothing reads, and an observer
// of f2: a firing reschedules the transitions whose guard reads a variable it changes directly or
// through any length of flows, and calls the indicators of the observers reading one.
std::string const kFlowChain = Block(R"(
    <define-parameter name="p" type="Real"><Real value="1.0"/></define-parameter>
    <define-variable name="a" type="Boolean"><attribute name="init"><Boolean value="false"/></attribute></define-variable>
    <define-variable name="b" type="Boolean"><attribute name="init"><Boolean value="false"/></attribute></define-variable>
    <define-variable name="c" type="Boolean"><attribute name="init"><Boolean value="false"/></attribute></define-variable>
    <define-variable name="f1" type="Boolean"><attribute name="reset"><Boolean value="false"/></attribute></define-variable>
    <define-variable name="f2" type="Boolean"><attribute name="reset"><Boolean value="false"/></attribute></define-variable>
    <define-variable name="f3" type="Boolean"><attribute name="reset"><Boolean value="false"/></attribute></define-variable>
    <define-variable name="u" type="Boolean"><attribute name="reset"><Boolean value="false"/></attribute></define-variable>
    <define-event name="ea"><attribute name="delay"><exponential><parameter name="p"/></exponential></attribute></define-event>
    <define-event name="eb"><attribute name="delay"><exponential><parameter name="p"/></exponential></attribute></define-event>
    <define-event name="ec"><attribute name="delay"><exponential><parameter name="p"/></exponential></attribute></define-event>
    <define-event name="ed"><attribute name="delay"><exponential><parameter name="p"/></exponential></attribute></define-event>
    <define-observer name="o" type="Boolean"><variable name="f2"/></define-observer>
    <assertion>
      <assignment><variable name="f3"/><variable name="f2"/></assignment>
      <assignment><variable name="u"/><variable name="b"/></assignment>
      <assignment><variable name="f2"/><variable name="f1"/></assignment>
      <assignment><variable name="f1"/><variable name="a"/></assignment>
    </assertion>
    <transition>
      <event name="ea"/>
      <not><variable name="a"/></not>
      <assignment><variable name="a"/><Boolean value="true"/></assignment>
    </transition>
    <transition>
      <event name="eb"/>
      <variable name="f3"/>
      <assignment><variable name="b"/><Boolean value="true"/></assignment>
    </transition>
    <transition>
      <event name="ec"/>
      <variable name="b"/>
      <assignment><variable name="c"/><Boolean value="true"/></assignment>
    </transition>
    <transition>
      <event name="ed"/>
      <and><variable name="c"/><variable name="u"/></and>
      <assignment><variable name="a"/><Boolean value="false"/></assignment>
    </transition>
)");

TEST(MONTEGenerator, FiringReachesTheReadersThroughFlowChains) {
  // The assertion lists f3 before f2 and f2 before f1, so dependencies have to be followed through
  // the variables and not through the order of the instructions. The configuration names one
  // indicator, on observer o, which makes a firing function that calls an indicator easy to
  // recognise.
  Generated g(kFlowChain, R"(<?xml version="1.0"?>
<ov3ccp>
  <calculation observer="o">
    <indicator type="sojourn-time" value="true" name="t"><mean/></indicator>
  </calculation>
</ov3ccp>
)");
  ASSERT_EQ(0, g.result) << g.out;
  // Each firing function by its transition, in transition order, with its rescheduling calls
  // (after its own closing call) and whether it calls an indicator after the assertion.
  std::regex function(R"(void TVWXHB0XL4OY(\w+)\( void \)\n\{\n([^}]*)\n\}\n)");
  std::vector<std::string> names;
  std::vector<std::string> bodies;
  for (std::sregex_iterator it(g.source.begin(), g.source.end(), function), end; it != end;
       ++it) {
    // The part of the name that identifies the transition. The scheduling function of the same
    // transition ends in the same text, which is how the expected calls are built below.
    names.push_back((*it)[1]);
    bodies.push_back((*it)[2]);
  }
  // One match per transition. The pattern takes a body up to the first closing brace, so a firing
  // function with an indented inner block would not match and would show up here as a wrong count.
  ASSERT_EQ(4u, names.size()) << g.source;
  struct Case {
    char const* name;
    std::size_t firing;
    // Indices of the transitions in model order, exactly as the calls must follow one another.
    std::vector<std::size_t> rescheduled;
    bool observed;
  };
  // Firing 0 sets a: guard 0 reads a itself, guard 1 reads f3, which follows a through f1 and f2,
  // and the observer reads f2 on the way. Firing 1 sets b: guard 2 reads b, and guard 3 reads u,
  // which is assigned from b. Firing 2 sets c, read by guard 3 alone. Firing 3 sets a again and so
  // gives the same result as firing 0.
  Case const cases[] = {
      {"a reaches f3 three flows down and the observer of f2", 0, {0, 1}, true},
      {"b reaches a guard directly and an unread flow", 1, {2, 3}, false},
      {"c is read by one guard", 2, {3}, false},
      {"a again from another transition", 3, {0, 1}, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::string const& body = bodies[c.firing];
    // The first call of the transition's own scheduling function. What comes after it must be the
    // expected calls and nothing else, so a missing, extra or reordered call fails. A transition
    // whose guard reads what it assigns appears once more in that remainder.
    std::string closing = "\tS9MC8M382" + names[c.firing] + "();\n";
    std::size_t after = body.find(closing);
    ASSERT_NE(std::string::npos, after) << body;
    std::string expected;
    for (std::size_t k : c.rescheduled)
      expected += "\tS9MC8M382" + names[k] + "();\n";
    EXPECT_EQ(expected, body.substr(after + closing.size())) << body;
    // Fixpoint functions use this member name as well, but a firing function calls them instead of
    // containing their text, so a match in its body means an indicator call.
    EXPECT_EQ(c.observed, body.find("->N79IV8YMTG(") != std::string::npos) << body;
  }
}

TEST(MONTEGenerator, InitialisationAndReset) {
  // Each variable is linked to the functions that read it: g to the one for f, n to the one for k,
  // and s to all three, once as a condition. f and k are read by no function and get no link. The
  // initial values come from running the assertion: s is true and n is 0, so g and f are true and
  // k is 0 + 3 = 3, although the resets are false, false and 0. The event is scheduled after these
  // values are in place.
  Generated g(kFlows);
  ASSERT_EQ(0, g.result) << g.out;
  EXPECT_NE(std::string::npos, g.source.find(R"(	HA5W6VFET1 = static_cast< X16IF6C9PG * >( A );
	HA5W6VFET1->VSKTR7H9( ZRBB5Y8W0 , 2.0 );
	HA5W6VFET1->VSKTR7H9( U66M1R0CB091 , 3 );

	PV7OCX6QZ82->NQNHKI281LCT = false;
	PV7OCX6QZ83->NQNHKI281LCT = false;
	PV7OCX6QZ83->W3J1Q8MLE( MQ70U8153MQ70U815311 );
	PV7OCX6QZ84->NQNHKI281LCT = 0;
	DK3I5U2J55->W3J1Q8MLE( MQ70U8153MQ70U815312 );
	DK3I5U2J56->W3J1Q8MLE( MQ70U8153MQ70U815310 );
	DK3I5U2J56->W3J1Q8MLE( MQ70U8153MQ70U815311 );
	DK3I5U2J56->W3J1Q8MLE( MQ70U8153MQ70U815312 );

	C7DI3IQFTWI7 = new I9AFUTUCFMEWGHBWBL( "has-value-true" , true );
	C7DI3IQFTWI7->JSA1RQ879U = true;
)")) << g.source;
  // Initial values computed by the engine: the flows from the assertion, not their resets.
  EXPECT_NE(std::string::npos, g.source.find(R"(
void RH6TFG8SDP( void )
{
	PV7OCX6QZ82->HJJJLEGR = true;
	PV7OCX6QZ82->IQ9YKPH7K5P = true;
	PV7OCX6QZ83->HJJJLEGR = true;
	PV7OCX6QZ83->IQ9YKPH7K5P = true;
	PV7OCX6QZ84->HJJJLEGR = 3;
	PV7OCX6QZ84->IQ9YKPH7K5P = true;
	DK3I5U2J55->HJJJLEGR = 0;
	DK3I5U2J55->JJ7M5WJJ= DK3I5U2J55->HJJJLEGR;
	DK3I5U2J56->HJJJLEGR = true;
	DK3I5U2J56->JJ7M5WJJ= DK3I5U2J56->HJJJLEGR;

	WKATLGJQTGTI6IJEVMCB58 = nullptr;
	S9MC8M382TGTI6IJEVMCB58();

	C7DI3IQFTWI7->SA0IJ58C6UOL3();

}
)")) << g.source;
  EXPECT_NE(std::string::npos, g.header.find("\nint DPW42LW110XGF( void * A );\n"));
  EXPECT_NE(std::string::npos, g.header.find("void RK2ZAGAGVN( void );\nvoid RH6TFG8SDP( void );\n"));
}

// A transition of event e and guard true, the event with the attributes given.
std::string EventModel(std::string const& attributes, std::string const& extra = "") {
  // The guard is constant, so the scheduling text varies with the event's attributes. These go
  // inside the event, while extra is added at the end of the block, after the transition. The
  // parameter a is there for delays that refer to a parameter.
  return Block(R"(
    <define-parameter name="a" type="Real"><Real value="2.0"/></define-parameter>
    <define-variable name="s" type="Boolean">
      <attribute name="init"><Boolean value="true"/></attribute>
    </define-variable>
    <define-event name="e">)" + attributes + R"(</define-event>
    <transition>
      <event name="e"/>
      <Boolean value="true"/>
      <assignment><variable name="s"/><Boolean value="false"/></assignment>
    </transition>
)" + extra);
}

// The enabling branch of the scheduling function, with generated numbers replaced by "N".
std::string Enabling(std::string const& source) {
  std::size_t from = source.find("== nullptr) {\n");
  std::size_t to = source.find("\tif ( !AM50ZKJ1Y2NQ");
  // A missing marker gives a readable mismatch in the comparison instead of an exception from
  // substr.
  if (from == std::string::npos || to == std::string::npos)
    return "<none>";
  // The opening marker is 14 characters long including its line feed, so the text starts on the
  // first line inside the branch and ends just before the following test.
  std::string text = source.substr(from + 14, to - from - 14);
  // Every digit after the prefix is replaced, including any that belong to the fixed part of the
  // name: TGTI6IJEVMCB58 becomes TGTI6IJEVMCBN.
  return std::regex_replace(text, std::regex("(TGTI6IJEVMCB|ZRBB5Y8W)[0-9]+"), "$1N");
}

TEST(MONTEGenerator, EveryDelayForm) {
  // Write u for the random draw divided by its maximum. Uniform gives 1.0 + (3.0 - 1.0) * u, so u
  // = 0.25 yields 1.5. Constant schedules with delay 0 if 1 - u is at most 0.25. The curve
  // interpolates between points, starting from time 0 and step 0: with the point (2.0, 0.5), u =
  // 0.25 gives 0.25 / 0.5 * 2.0 = 1.0, while u = 0.75 lies beyond the last point and leaves -1.0,
  // which selects the call without a delay.
  struct Case {
    char const* name;
    // An expectation replaces the 1.0 passed as the last argument of the scheduling call; the row
    // with 4.0 and no delay shows this.
    std::string attributes;
    // Compared in full, blanks and line feeds included, so a change of layout in the generator has
    // to be repeated here.
    std::string enabling;
  } const cases[] = {
      {"no attribute", "",
       "\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( 0.0 , &WKATLGJQTGTI6IJEVMCBN , "
       "TVWXHB0XL4OYTGTI6IJEVMCBN ,  1.0  );\n\t}\n"},
      {"no delay", R"(<attribute name="expectation"><Real value="4.0"/></attribute>)",
       "//::NO DELAY ??::\n\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( 0.0 , "
       "&WKATLGJQTGTI6IJEVMCBN , TVWXHB0XL4OYTGTI6IJEVMCBN , 4.0 );\n\t}\n"},
      {"exponential",
       R"(<attribute name="delay"><exponential><parameter name="a"/></exponential></attribute>)",
       "\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( ( - ( 1.0 / double(ZRBB5Y8WN->I3Q0CEJ2)) * "
       "std::log( 1 - double( XLV5OHYY3->operator()() ) / double( XLV5OHYY3->max() ) ) ), "
       "&WKATLGJQTGTI6IJEVMCBN, TVWXHB0XL4OYTGTI6IJEVMCBN,  1.0  );\n\t}\n"},
      {"Dirac", R"(<attribute name="delay"><Dirac><Real value="5.0"/></Dirac></attribute>)",
       "\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( double(5.0), &WKATLGJQTGTI6IJEVMCBN, "
       "TVWXHB0XL4OYTGTI6IJEVMCBN,  1.0  );\n\t}\n"},
      {"plain expression", R"(<attribute name="delay"><Integer value="7"/></attribute>)",
       "\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( double(7), &WKATLGJQTGTI6IJEVMCBN, "
       "TVWXHB0XL4OYTGTI6IJEVMCBN,  1.0  );\n\t}\n"},
      // An integer shape must not make the exponent an integer division.
      {"Weibull",
       R"(<attribute name="delay"><Weibull><Real value="100.0"/><Integer value="2"/></Weibull></attribute>)",
       "\t\tdouble theDelay = 100.0 * std::pow( -std::log( double( XLV5OHYY3->operator()() ) / "
       "double( XLV5OHYY3->max() ) ) , 1.0 / double( 2 ) );\n"
       "\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( theDelay , &WKATLGJQTGTI6IJEVMCBN , "
       "TVWXHB0XL4OYTGTI6IJEVMCBN ,  1.0  );\n\t}\n"},
      {"constant",
       R"(<attribute name="delay"><constant><Real value="0.25"/></constant></attribute>)",
       "\t\tif ( ( 1 - double( XLV5OHYY3->operator()() ) / double( XLV5OHYY3->max() ) ) <= "
       "0.25 )\n\t\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( double( 0 ) , "
       "&WKATLGJQTGTI6IJEVMCBN , TVWXHB0XL4OYTGTI6IJEVMCBN ,  1.0  );\n\t\telse\n"
       "\t\t\tHA5W6VFET1->SFXGG5P7CBF->SSNS9ZELYHG7( &WKATLGJQTGTI6IJEVMCBN, "
       "TVWXHB0XL4OYTGTI6IJEVMCBN);\n\t}\n"},
      {"uniform",
       R"(<attribute name="delay"><uniform><Real value="1.0"/><Real value="3.0"/></uniform></attribute>)",
       "\t\tdouble theDelay = 1.0 + ( 3.0 - 1.0 ) * ( double( XLV5OHYY3->operator()() ) / "
       "double( XLV5OHYY3->max() ) );\n\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( theDelay , "
       "&WKATLGJQTGTI6IJEVMCBN , TVWXHB0XL4OYTGTI6IJEVMCBN ,  1.0  );\n\t}\n"},
      // Coordinates are printed as C++ expressions.
      {"empirical",
       R"(<attribute name="delay"><curve><point><Real value="2.0"/><Real value="0.5"/></point></curve></attribute>)",
       "\t\tdouble theDelay = -1.0;\n \t\tdouble previous_time = 0.0;\n \t\tdouble "
       "previous_step = 0.0;\n \t\tdouble aRandomValue = double( XLV5OHYY3->operator()() ) / "
       "double( XLV5OHYY3->max() );\n \tif (theDelay < 0 && aRandomValue < 0.5) {\n"
       "\t\ttheDelay = ((aRandomValue - previous_step) / (0.5 - previous_step )) * ( "
       "2.0 - previous_time) + previous_time;\n\t} else {\n"
       "\t\tprevious_time = 2.0;\n\t\tprevious_step = 0.5;\n \t}\n "
       "\tif (theDelay < 0) {\n\t\tHA5W6VFET1->SFXGG5P7CBF->SSNS9ZELYHG7( "
       "&WKATLGJQTGTI6IJEVMCBN, TVWXHB0XL4OYTGTI6IJEVMCBN);\n\t} else {\n"
       "\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( theDelay, &WKATLGJQTGTI6IJEVMCBN, "
       "TVWXHB0XL4OYTGTI6IJEVMCBN,  1.0  );\n\t}\n\t}\n"},
      {"memory policy",
       R"(<attribute name="delay"><Dirac><Real value="5.0"/></Dirac></attribute>
          <attribute name="policy"><String value="MEMORY"/></attribute>)",
       "\t\tif (Y4ZZNF0R515YJTGTI6IJEVMCBN >= 0.0) { \n\t\tHA5W6VFET1->SFXGG5P7CBF->"
       "V2ORMGW5RW(Y4ZZNF0R515YJTGTI6IJEVMCBN, &WKATLGJQTGTI6IJEVMCBN, "
       "TVWXHB0XL4OYTGTI6IJEVMCBN,  1.0  );\n\n\t\t} else {\n\t\tHA5W6VFET1->SFXGG5P7CBF->"
       "V2ORMGW5RW( double(5.0), &WKATLGJQTGTI6IJEVMCBN, TVWXHB0XL4OYTGTI6IJEVMCBN,  1.0  "
       ");\n\t\t}\n\t}\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Generated g(EventModel(c.attributes));
    // Stops the test at the first model that fails, since its source would hold no complete branch
    // to compare.
    ASSERT_EQ(0, g.result) << g.out;
    EXPECT_EQ(c.enabling, Enabling(g.source));
  }
}

TEST(MONTEGenerator, MemoryPolicyKeepsTheTimeLeft) {
  Generated g(EventModel(R"(<attribute name="delay"><Dirac><Real value="5.0"/></Dirac></attribute>
          <attribute name="policy"><String value="MEMORY"/></attribute>)"));
  ASSERT_EQ(0, g.result) << g.out;
  // Shortens the event's generated name to T, so the expected texts do not depend on its number.
  std::string source = std::regex_replace(g.source, std::regex("TGTI6IJEVMCB[0-9]+"), "T");
  // The time left is the event's date minus the current time: a Dirac delay of 5.0 interrupted
  // after 2.0 keeps 3.0. It is computed before the next call, which is handed the address of the
  // event pointer that the subtraction reads through.
  EXPECT_NE(std::string::npos,
            source.find("\t\tY4ZZNF0R515YJT = WKATLGJQT->U7DMQLUSYCS - "
                        "HA5W6VFET1->SFXGG5P7CBF->IM54Q6ZI5RLAN;\n"
                        "\t\tWKATLGJQT->Y5G49WVGAPO5T(&WKATLGJQT);\n"));
  // The value -1.0 stands for no time kept. The enabling branch reuses a stored time only if it is
  // at least 0.0, so an event that was never interrupted gets its full delay.
  EXPECT_NE(std::string::npos, source.find("UMDVIUR54V * WKATLGJQT( nullptr );\n"
                                           "\tdouble Y4ZZNF0R515YJT = -1.0;\n"));
  EXPECT_NE(std::string::npos, source.find("\tWKATLGJQT = nullptr;\n\tS9MC8M382T();\n"
                                           "\tY4ZZNF0R515YJT = -1.0;\n"));
}

TEST(MONTEGenerator, SymbolMappings) {
  // Without symbols both mapping functions are still generated, and they answer every request with
  // "ERROR" or -1.
  Generated none(EventModel(""));
  ASSERT_EQ(0, none.result) << none.out;
  EXPECT_NE(std::string::npos,
            none.source.find("OUY6DWYY9I::HGY0E9N7M DR659Z4QLO8X( int i )\n{\n"
                             "\treturn OUY6DWYY9I::HGY0E9N7M(\"ERROR\");\n}\n"
                             "int JJ3EE4Z09( OUY6DWYY9I::HGY0E9N7M & s )\n{\n\treturn -1;\n}\n"));
  std::string xml = Block(R"(
    <define-variable name="m" type="Mode">
      <attribute name="init"><Symbol value="UP"/></attribute>
    </define-variable>
    <define-event name="e"/>
    <transition>
      <event name="e"/>
      <eq><variable name="m"/><Symbol value="UP"/></eq>
      <assignment><variable name="m"/><Symbol value="DOWN\"/></assignment>
    </transition>
)");
  // The domain has to stand outside the block, so it is inserted in front of it. Its second symbol
  // ends in a backslash, which the generated literals must double; a single one would escape the
  // closing quote and the string would not end there.
  xml.insert(xml.find("<define-block"),
             "<define-domain name=\"Mode\"><Symbol value=\"UP\"/><Symbol value=\"DOWN\\\"/>"
             "</define-domain>\n");
  Generated g(xml);
  ASSERT_EQ(0, g.result) << g.out;
  // Both macros become S, so the check on the header pins the values 0 and 1 and their order, not
  // which macro has which value.
  std::string source = std::regex_replace(g.source, std::regex("LCVGGHTTXLA[0-9]+"), "S");
  std::string header = std::regex_replace(g.header, std::regex("LCVGGHTTXLA[0-9]+"), "S");
  EXPECT_NE(std::string::npos, header.find("#define S 0\n#define S 1\n"));
  // The two functions are inverse to each other and number the symbols in domain order: 0 is UP
  // and 1 is the symbol with the backslash. Unknown numbers give "ERROR" and unknown texts -1.
  EXPECT_NE(std::string::npos,
            source.find("\tif (i == 0) return OUY6DWYY9I::HGY0E9N7M( \"UP\" );\n"
                        "\tif (i == 1) return OUY6DWYY9I::HGY0E9N7M( \"DOWN\\\\\" );\n"
                        "\treturn OUY6DWYY9I::HGY0E9N7M( \"ERROR\" );\n}\n"
                        "int JJ3EE4Z09( OUY6DWYY9I::HGY0E9N7M & s )\n{\n"
                        "\tif ( s.VDI9MACZ9( \"UP\" ) ) return 0;\n"
                        "\tif ( s.VDI9MACZ9( \"DOWN\\\\\" ) ) return 1;\n\treturn -1;\n}\n"));
  // The reset writes a symbol by its macro.
  EXPECT_NE(std::string::npos, source.find("->HJJJLEGR = S;\n"));
}

TEST(MONTEGenerator, RefusesWhatTheCodeCouldNotExpress) {
  // In the first row neg is no delay form, so the delay is treated as an ordinary expression and
  // the report is the one for an unknown operator. In the second the observer is of type event,
  // but its expression is a Boolean constant and contains no event to watch.
  struct Case {
    char const* name;
    std::string xml;
    char const* message;
  } const cases[] = {
      {"a delay of no known form",
       EventModel(R"(<attribute name="delay"><neg><Real value="1.0"/></neg></attribute>)"),
       "Error: unknown operator \"neg\".\n"},
      {"an event observer without event",
       EventModel("", R"(<define-observer name="watch" type="event"><Boolean value="true"/></define-observer>)"),
       "Error: no event reference in the event observer \"watch\".\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // The closing text of the header is 29 characters long, so finding its last occurrence at the
    // size minus 29 proves that nothing follows it.
    Generated g(c.xml);
    EXPECT_EQ(1, g.result);
    EXPECT_EQ(c.message, g.out);
    // A failed generation still closes the header.
    EXPECT_EQ(g.header.size() - 29, g.header.rfind("\n#endif // !HF_STOMODEL_HPP\n\n"));
  }
}

TEST(MONTECodeText, LiteralsAndComments) {
  struct Case {
    char const* text;
    // Quotes, backslashes and bytes outside printable ASCII are escaped, the latter as three octal
    // digits. An octal escape takes at most three digits, so the 1 after \251 stays a character of
    // its own; a hexadecimal escape would swallow it, which is why the inputs with \xa9 are split
    // into two literals.
    char const* literal;
    // Inside a comment only what could end or nest it is changed: a blank separates the two
    // characters of a comment sign, and line breaks become blanks so that the text stays on one
    // line. Quotes, tabs and other bytes pass unchanged.
    char const* comment;
  } const cases[] = {
      {"plain", "plain", "plain"},
      {"a\"b\\", "a\\\"b\\\\", "a\"b\\"},
      {"m */ x /* y", "m */ x /* y", "m * / x / * y"},
      {"line\nfeed\r", "line\\012feed\\015", "line feed "},
      {"\xc3\xa9" "1", "\\303\\2511", "\xc3\xa9" "1"},
      {"tab\tdel\x7f", "tab\\011del\\177", "tab\tdel\x7f"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(c.literal, MONTECodeText::Literal(UTString(c.text)).ToCString());
    EXPECT_STREQ(c.comment, MONTECodeText::Comment(UTString(c.text)).ToCString());
  }
}

}  // namespace
