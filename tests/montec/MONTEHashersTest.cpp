// Canonical texts of assertion instructions: the forms of the examples, and instructions that
// differ never sharing a text.
#include "montec/MONTEInstructionHasher.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gtscore/GTSInstructionManager.h"
#include "montec/MONTEConditionHasher.h"
#include "montec/MONTEExpressionHasher.h"
#include "montec/MONTEStringsManipulations.h"
#include "tests/montec/MONTETestSupport.h"

using namespace montectest;

namespace {

// Builds small assertion instructions by hand and compares the text the hashers give them with
// literal strings, or the texts of two instructions with each other. A test records its variables
// through the fixture's elements, which also enters their kind and type in the shared data memory,
// and then asks the manager for an instruction over fresh references. The instruction hasher reads
// that memory, while the renamer is set up over it for the life of the fixture. The later tests
// call the condition hasher, the expression hasher and the string helpers directly, without an
// instruction around them.
class HasherTest : public ::testing::Test {
protected:
  HasherTest() : elements(memory), renamer(memory) {}

  // The hasher is a temporary, but the text it returns belongs to the caller. The unique_ptr frees
  // it after Text has copied it into a std::string, so two results can be compared with no
  // lifetime to watch.
  std::string Hash(GTSInstruction* instruction) {
    std::unique_ptr<UTString> text(MONTEInstructionHasher(memory, 5).HashInstruction(*instruction));
    return Text(text.get());
  }

  // Declared before elements and renamer because both take a reference to it in the constructor.
  // Members are destroyed in reverse order, so the memory also outlives them.
  MONTEDataMemory memory;
  Elements elements;
  Renamer renamer;
  // Declared last and so destroyed first, while the variables its instructions refer to still
  // exist; the destructor of elements deletes those.
  GTSInstructionManager manager;
};

TEST_F(HasherTest, FlowAssignmentOfTheExample) {
  GTSVariable* out = elements.Variable("p.out", 1, 1);
  GTSVariable* in = elements.Variable("p.in", 1, 1);
  GTSVariable* q = elements.Variable("q", 0, 1);
  GTSInstruction* assignment = manager.CreateAssignment(
      Ref(out), Op(GTSOperator::And, {Ref(in), Op(GTSOperator::Not, {Ref(q)})}));
  // The target was recorded as flow (kind 1), which gives the g_f_ prefix and a braced pair that
  // stores the value and raises the set flag. Variables on the right-hand side keep their plain
  // names, p.in and q, whatever their kind.
  EXPECT_EQ(Hash(assignment),
            "{g_f_p.out_value = ( p.in && !( q ) );\ng_f_p.out_set = true;}\n");
}

TEST_F(HasherTest, StateTargetsAndConditionalAssignments) {
  GTSVariable* target = elements.Variable("x.y-z", 0, 2);
  GTSVariable* v = elements.Variable("v", 0, 1);
  GTSVariable* f = elements.Variable("f", 1, 1);
  // A state target (kind 0) gets the g_s_ prefix and a single statement, with no braces and no set
  // flag. The point and the dash of the name stay as they are.
  EXPECT_EQ(Hash(manager.CreateAssignment(Ref(target), Int(1))), "g_s_x.y-z_value = 1;\n");
  // Inside the condition a variable is written as its stored value, g_s_v_value, unlike on the
  // right-hand side of an assignment. A condition that is a lone variable has its own parentheses
  // inside those of the if.
  EXPECT_EQ(Hash(manager.CreateConditionalAssignment(Ref(target), Ref(v), Int(1))),
            "if( ( g_s_v_value ) )\ng_s_x.y-z_value = 1 ;\n");
  // Here f is both tested and assigned. The prefix follows the kind of each variable, so the state
  // v and the flow f differ within one condition, and the braces keep the value and the set flag
  // under the same if.
  EXPECT_EQ(Hash(manager.CreateConditionalAssignment(
                Ref(f), Op(GTSOperator::And, {Ref(v), Ref(f)}), Bool(true))),
            "if( ( g_s_v_value && g_f_f_value ) )\n{g_f_f_value = true ;\ng_f_f_set = true;}\n");
  // A skip gives an empty text and not a null one, which Text would show as "<null>".
  EXPECT_EQ(Hash(manager.CreateSkip()), "");
}

TEST_F(HasherTest, NamesThatAreNoPlainIdentifierAreQuoted) {
  struct Case {
    char const* name;
    // Quotes are kept for names that could be read as something else: a blank, a leading digit, an
    // empty name, or the word true, which is also how a Boolean constant is written. Within the
    // quotes a quote and a backslash are escaped, and a newline becomes the octal \012.
    char const* expected;
  } const cases[] = {{"P1.status", "P1.status"}, {"a b", "\"a b\""}, {"true", "\"true\""},
                     {"1x", "\"1x\""},           {"q\"\\", "\"q\\\"\\\\\""}, {"", "\"\""},
                     {"l\n", "\"l\\012\""}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    UTString name = MONTEExpressionHasher::Name(UTString(c.name));
    EXPECT_EQ(Text(&name), c.expected);
  }
}

// Each pair once shared one text (and so one generated function) under the lossy renderings.
TEST_F(HasherTest, DifferentInstructionsGetDifferentTexts) {
  // The names come in pairs that differ only in a point or an underscore. Replacing points by
  // underscores would turn a.b into a_b and s.x into s_x, and both assignments of the first case
  // would read alike.
  GTSVariable* ab = elements.Variable("a.b", 1, 2);
  GTSVariable* a_b = elements.Variable("a_b", 1, 2);
  GTSVariable* sx = elements.Variable("s.x", 1, 2);
  GTSVariable* s_x = elements.Variable("s_x", 1, 2);
  GTSVariable* y = elements.Variable("y", 1, 2);
  GTSVariable* a = elements.Variable("a", 0, 2);
  GTSVariable* b = elements.Variable("b", 0, 2);
  GTSVariable* c = elements.Variable("c", 0, 2);
  GTSVariable* d = elements.Variable("d", 0, 2);
  GTSVariable* low = elements.Variable("mode", 0, 5);
  // Each pair differs in one detail that a looser text would drop. Six significant digits would
  // print both 0.1234567 and 0.1234568 as 0.123457, and a real 2.0 without its mark would read as
  // the integer 2. The two nested ite trees would both flatten to a, b, c, d, 0 if the grouping
  // were left out.
  struct Case {
    char const* name;
    GTSInstruction* first;
    GTSInstruction* second;
  } const cases[] = {
      {"points and underscores", manager.CreateAssignment(Ref(ab), Ref(sx)),
       manager.CreateAssignment(Ref(a_b), Ref(s_x))},
      {"arguments of min", manager.CreateAssignment(Ref(y), Op(GTSOperator::Min, {Ref(a), Ref(b)})),
       manager.CreateAssignment(Ref(y), Op(GTSOperator::Min, {Ref(c), Ref(d)}))},
      {"min and max", manager.CreateAssignment(Ref(y), Op(GTSOperator::Min, {Ref(a), Ref(b)})),
       manager.CreateAssignment(Ref(y), Op(GTSOperator::Max, {Ref(a), Ref(b)}))},
      {"operators kept by name", manager.CreateAssignment(Ref(y), NamedOp("neg", {Ref(a)})),
       manager.CreateAssignment(Ref(y), NamedOp("neg", {Ref(b)}))},
      {"constants differing in the seventh digit",
       manager.CreateAssignment(Ref(y), Real(0.1234567)),
       manager.CreateAssignment(Ref(y), Real(0.1234568))},
      {"integer and real", manager.CreateAssignment(Ref(y), Int(2)),
       manager.CreateAssignment(Ref(y), Real(2.0))},
      {"symbols differing in case",
       manager.CreateConditionalAssignment(Ref(y), Op(GTSOperator::Eq, {Ref(low), Symbol("on")}), Int(1)),
       manager.CreateConditionalAssignment(Ref(y), Op(GTSOperator::Eq, {Ref(low), Symbol("ON")}), Int(1))},
      {"nested ite", manager.CreateAssignment(Ref(y), Op(GTSOperator::Ite, {Op(GTSOperator::Ite, {Ref(a), Ref(b), Ref(c)}), Ref(d), Int(0)})),
       manager.CreateAssignment(Ref(y), Op(GTSOperator::Ite, {Ref(a), Ref(b), Op(GTSOperator::Ite, {Ref(c), Ref(d), Int(0)})}))},
      {"symbol and string", manager.CreateAssignment(Ref(y), Symbol("k")),
       manager.CreateAssignment(Ref(y), String("k"))},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(Hash(c.first), Hash(c.second));
  }
}

TEST_F(HasherTest, EqualInstructionsShareTheirText) {
  GTSVariable* y = elements.Variable("y", 1, 2);
  GTSVariable* a = elements.Variable("a", 0, 2);
  GTSInstruction* one = manager.CreateAssignment(Ref(y), Op(GTSOperator::Min, {Ref(a), Int(3)}));
  // Built as a second tree of new objects, so equal texts show that the hash depends on content
  // and not on addresses.
  GTSInstruction* two = manager.CreateAssignment(Ref(y), Op(GTSOperator::Min, {Ref(a), Int(3)}));
  EXPECT_EQ(Hash(one), Hash(two));
  EXPECT_EQ(Hash(one), "{g_f_y_value = min( a , 3 );\ng_f_y_set = true;}\n");
}

TEST_F(HasherTest, ConditionAndExpressionHashersAlone) {
  GTSVariable* v = elements.Variable("v", 0, 1);
  std::unique_ptr<GTSExpression> lone(Ref(v));
  std::unique_ptr<UTString> condition(MONTEConditionHasher(memory, 0).HashExpression(*lone));
  // At the root a lone variable gets its own parentheses. Under a Not, as in the next check, the
  // operator's parentheses serve and no second pair appears.
  EXPECT_EQ(Text(condition.get()), "( g_s_v_value )");
  std::unique_ptr<GTSExpression> inside(Op(GTSOperator::Not, {Ref(v)}));
  condition.reset(MONTEConditionHasher(memory, 0).HashExpression(*inside));
  EXPECT_EQ(Text(condition.get()), "!( g_s_v_value )");
  // A named object, so it is still alive when its text is read. Unlike the condition hasher's
  // results, this text is not taken over by a unique_ptr here.
  MONTEExpressionHasher hasher(5);
  EXPECT_EQ(Text(hasher.HashExpression(*inside)), "!( v )");
}

TEST(MONTEStringsManipulations, RewritesCharactersOneByOne) {
  UTString name("a.b-c:d");
  std::unique_ptr<UTString> points(MONTEStringsManipulations::changeCaracteresToUTString(name));
  EXPECT_EQ(Text(points.get()), "a_b-c_d");
  // Works on the result of the first step: points and colons are already underscores there, and
  // this step replaces the dash that the first one leaves alone.
  std::unique_ptr<UTString> cpp(MONTEStringsManipulations::changeStringToCPP(*points));
  EXPECT_EQ(Text(cpp.get()), "a_b_c_d");
  std::unique_ptr<UTString> upper(MONTEStringsManipulations::changeStringToUpper(name));
  EXPECT_EQ(Text(upper.get()), "A.B-C:D");
  // The helpers return new strings and leave their argument unchanged.
  EXPECT_EQ(Text(&name), "a.b-c:d");
}

}  // namespace
