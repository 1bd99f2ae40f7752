// Tests of the flattener, the synchronisation products and the GTS model generation, through the
// front end: small sources become GTS models, compared as GTS text, with the messages written.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gtscore/GTSModel.h"
#include "ov3c/frontend/OV3FlatModel.h"
#include "ov3c/frontend/OV3FlatNode.h"
#include "ov3c/frontend/OV3NamedElement.h"
#include "tests/ov3c/OV3CGTSModelGeneratorTestSupport.h"
#include "utility/UTAVLTree.h"

using ov3cgeneratetest::Compilation;

namespace {

std::string Names(UTAVLTree* tree) {
  std::string text;
  if (!tree) return "<none>";
  UTAVLTreeCursor cursor(*tree);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    if (!text.empty()) text += " ";
    // The cast is unchecked, so the helper may be used only on trees whose items are
    // OV3NamedElement objects.
    text += static_cast<OV3NamedElement*>(cursor.GetItem())->GetName().ToCString();
  }
  return text;
}

// The lines of the GTS text that contain the given piece.
std::vector<std::string> LinesWith(const std::string& text, const std::string& piece) {
  // Matching is by plain substring and the result keeps text order and duplicates, so comparing it
  // with a vector checks content, order and count at once. The newline is cut off but trailing
  // spaces stay, which is why some expected lines end in "-> ".
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline ends at the end of the text. start then becomes size + 1,
    // which is past the loop's bound, so the loop stops there. Text that does end in a newline
    // gives no extra empty line.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.find(piece) != std::string::npos) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

// The reference example of the GTS text form, written as Orvane source, gives that text exactly.
TEST(OV3CGTSModelGenerator, PumpExampleGivesItsGTSText) {
  Compilation c;
  // A fatal assertion is used because the comparisons below mean nothing without a generated text.
  // The log is streamed so that a failure shows the compiler's own messages.
  ASSERT_TRUE(c.Fixture("pump.ov")) << c.Log();
  EXPECT_EQ(ov3ctest::ReadFile(ov3cgeneratetest::GenerateData("pump.gts")), c.Text());
  // Log joins the messages of reading, flattening and generation, so an empty string means that
  // none of the three stages wrote even a warning.
  EXPECT_EQ("", c.Log());
}

// Two mandatory members naming events with 2 and 3 transitions give the 6 combinations, the
// first member varying slowest; each guard conjoins both guards, each action runs both actions.
TEST(OV3CGTSModelGenerator, SynchronisationOfTwoByThreeGivesSixTransitions) {
  Compilation c;
  ASSERT_TRUE(c.Fixture("two_by_three.ov")) << c.Log();
  // The piece " -> " occurs in the guard line of each transition. These transitions have two
  // instructions, so the actions stand on lines of their own and the guard lines end right after
  // the arrow and its space.
  std::vector<std::string> heads = LinesWith(c.Text(), " -> ");
  std::vector<std::string> expected = {
      "    s : ( a == 0 ) and ( b == 0 ) -> ", "    s : ( a == 0 ) and ( b == 1 ) -> ",
      "    s : ( a == 0 ) and ( b == 2 ) -> ", "    s : ( a == 1 ) and ( b == 0 ) -> ",
      "    s : ( a == 1 ) and ( b == 1 ) -> ", "    s : ( a == 1 ) and ( b == 2 ) -> "};
  EXPECT_EQ(expected, heads) << c.Text();
  // The first combination is checked with its whole body: a := 1 comes from the first member and b
  // := 1 from the second, in member order. The other five combinations are checked by their guard
  // lines only.
  EXPECT_NE(std::string::npos, c.Text().find("    s : ( a == 0 ) and ( b == 0 ) -> \n"
                                             "      {\n"
                                             "        a := 1;\n"
                                             "        b := 1;\n"
                                             "      }\n"))
      << c.Text();
  // The synchronised events are hidden: no event and no transition of their own.
  EXPECT_EQ(std::string::npos, c.Text().find("event ea")) << c.Text();
  EXPECT_EQ("", c.Log());
  // A result of 0 is the generator's success. The field starts at -1, so this also shows that the
  // generator was really run.
  EXPECT_EQ(0, c.GenerateResult());
}

// Guards and actions of optional and mandatory participants.
TEST(OV3CGTSModelGenerator, SynchronisationGuardsAndActions) {
  struct Case {
    const char* name;
    const char* members;
    std::string transition;
  };
  // With "?ea & ?eb" the transition can fire when either guard holds. For a == 0 and b == 1 the
  // guard "( a == 0 ) or ( b == 0 )" is true, and the body sets a to 1 but leaves b alone, because
  // each action repeats its own guard. With "?ea" alone the guard is just true, so s can fire even
  // where a is 1, and then changes nothing.
  const Case cases[] = {
      {"two optional members: or of the guards, each action under its own guard",
       "?ea & ?eb",
       "    s : ( a == 0 ) or ( b == 0 ) -> \n"
       "      {\n"
       "                if a == 0 then a := 1;\n"
       "                if b == 0 then b := 1;\n"
       "      }\n"},
      {"one optional member alone: guard true, its action under its guard", "?ea",
       "    s : true ->     if a == 0 then a := 1;\n"},
      {"mandatory and optional: guard of the mandatory one, optional action after",
       "!ea & ?eb",
       "    s : a == 0 -> \n"
       "      {\n"
       "        a := 1;\n"
       "                if b == 0 then b := 1;\n"
       "      }\n"},
      {"inline guard and action with a named event",
       "!ea & c -> c := false",
       "    s : ( a == 0 ) and c -> \n"
       "      {\n"
       "        a := 1;\n"
       "        c := false;\n"
       "      }\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Compilation c;
    // ea and eb are hidden, so their own transitions drop out of the generated text and s is left
    // as the only one. The member list of the case is spliced in after "s: ".
    std::string source = std::string(
                             "block S\n"
                             "  Integer a (init = 0);\n"
                             "  Integer b (init = 0);\n"
                             "  Boolean c (init = true);\n"
                             "  event ea, eb (hidden = true);\n"
                             "  event s (delay = exponential(0.1));\n"
                             "  transition\n"
                             "    ea: a == 0 -> a := 1;\n"
                             "    eb: b == 0 -> b := 1;\n"
                             "    s: ") +
                         k.members + ";\nend\n";
    // A failure here leaves the whole test, not just this round of the loop, so the cases after it
    // are not run. The trace set above names the case in the failure output.
    ASSERT_TRUE(c.Source(source)) << c.Log();
    // The search text begins with the "  transition" header, so the expected text must follow it
    // directly. A surviving transition of ea or eb in front of s would make the search fail.
    EXPECT_NE(std::string::npos, c.Text().find("  transition\n" + k.transition)) << c.Text();
  }
}

// Synchronisation faults: each gives its message and no GTS model.
TEST(OV3CGTSModelGenerator, SynchronisationFaults) {
  struct Case {
    const char* name;
    const char* transitions;
    const char* message;
  };
  // In the first case s needs t and t needs s, so expanding either comes back to its start. In the
  // second t is declared but has no transition to combine with. In the third the name is not
  // declared as an event at all.
  const Case cases[] = {
      {"a synchronisation that reaches itself", "    s: !t;\n    t: !s;\n",
       "Error: loops in synchronization declaration."},
      {"a member naming an event without transition", "    s: !t;\n",
       "No transitions found for the event t.\n"},
      {"a member naming no event", "    s: !nothing;\n", "undeclared event \"nothing\"."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Compilation c;
    std::string source = std::string(
                             "block S\n"
                             "  Boolean a (init = false);\n"
                             "  event s, t;\n"
                             "  transition\n") +
                         k.transitions + "end\n";
    EXPECT_FALSE(c.Source(source));
    EXPECT_EQ(nullptr, c.Model());
    // The generator runs only when there is a flat model, and its result is -1 until then. A value
    // of 1 therefore shows that reading and flattening accepted the source and that the generator
    // refused it.
    EXPECT_EQ(1, c.GenerateResult());
    EXPECT_NE(std::string::npos, c.Log().find(k.message)) << c.Log();
  }
}

// An event used by two synchronisations is expanded once; both products share its members and
// the event keeps its own transition.
TEST(OV3CGTSModelGenerator, SharedParticipantKeepsItsOwnTransition) {
  // Unlike the events in the tests above, e is not hidden. It must therefore appear three times
  // over: as its own transition and as the single member of s1 and of s2.
  Compilation c;
  ASSERT_TRUE(c.Source("block S\n"
                       "  Integer a (init = 0);\n"
                       "  event e, s1, s2;\n"
                       "  transition\n"
                       "    e: a == 0 -> a := 1;\n"
                       "    s1: !e;\n"
                       "    s2: !e;\n"
                       "end\n"))
      << c.Log();
  // A transition with a single instruction is printed on one line, so matching on the arrow
  // returns guard and action together here, not just the guard line.
  std::vector<std::string> expected = {"    e : a == 0 -> a := 1;", "    s1 : a == 0 -> a := 1;",
                                       "    s2 : a == 0 -> a := 1;"};
  EXPECT_EQ(expected, LinesWith(c.Text(), " -> ")) << c.Text();
}

// Nested blocks, class instances with overrides, records and references across levels, each
// compared with the GTS lines it must give.
TEST(OV3CModelFlattener, NamesAndOverridesAcrossLevels) {
  struct Case {
    const char* name;
    const char* source;
    std::vector<std::string> lines;
  };
  // Elements of the main block keep their bare names, and each block or instance below it adds one
  // piece and a dot. In the instance cases, "C c2 (p = 3, v.init = 2)" gives c2.p the value 3 and
  // c2.v the init value 2, while c1 keeps 1 and 0. The names in the class's transition follow the
  // instance too: v < p becomes c2.v < c2.p.
  const Case cases[] = {
      {"nested blocks give dotted names",
       "block M\n"
       "  block b\n"
       "    Boolean x (reset = false);\n"
       "    block c\n"
       "      Boolean y (reset = false);\n"
       "    end\n"
       "  end\n"
       "end\n",
       {"  Boolean b.c.y (reset = false);", "  Boolean b.x (reset = false);"}},
      {"instances of one class, one with overrides of a parameter and an init",
       "class C\n"
       "  parameter Integer p = 1;\n"
       "  Integer v (init = 0);\n"
       "  event e (delay = exponential(0.5));\n"
       "  transition\n"
       "    e: v < p -> v := v + 1;\n"
       "end\n"
       "block M\n"
       "  C c1;\n"
       "  C c2 (p = 3, v.init = 2);\n"
       "end\n",
       {"  parameter Integer c1.p = 1;", "  parameter Integer c2.p = 3;",
        "  Integer c1.v (init = 0);", "  Integer c2.v (init = 2);",
        "    c1.e : c1.v < c1.p -> c1.v := c1.v + 1;",
        "    c2.e : c2.v < c2.p -> c2.v := c2.v + 1;"}},
      {"an override on an earlier instance leaves the later ones the class values",
       "class C\n"
       "  parameter Real q = 0.5;\n"
       "  Boolean u (init = true);\n"
       "end\n"
       "block M\n"
       "  C a (q = 0.25, u.init = false);\n"
       "  C b;\n"
       "  C d (u.init = false);\n"
       "end\n",
       {"  parameter Real a.q = 0.25;", "  parameter Real b.q = 0.5;",
        "  parameter Real d.q = 0.5;", "  Boolean a.u (init = false);",
        "  Boolean b.u (init = true);", "  Boolean d.u (init = false);"}},
      {"record fields with an override of one field",
       "record R\n"
       "  Boolean f (reset = false);\n"
       "  Boolean g (reset = false);\n"
       "end\n"
       "block M\n"
       "  R r (f.reset = true);\n"
       "end\n",
       {"  Boolean r.f (reset = true);", "  Boolean r.g (reset = false);"}},
      {"owner. reaches the enclosing block, main. the main element",
       "block M\n"
       "  Boolean y (init = false);\n"
       "  block a\n"
       "    Boolean z (init = false);\n"
       "    block b\n"
       "      Boolean x (init = false);\n"
       "      event e (delay = exponential(1.0));\n"
       "      transition\n"
       "        e: owner.z and main.y -> x := true;\n"
       "    end\n"
       "  end\n"
       "end\n",
       {"    a.b.e : a.z and y -> a.b.x := true;"}},
      {"a class that declares blocks: main. names the instance's own scope",
       "class C\n"
       "  Boolean y (init = false);\n"
       "  block b\n"
       "    Boolean x (init = false);\n"
       "    event e (delay = exponential(1.0));\n"
       "    transition\n"
       "      e: main.y -> x := true;\n"
       "  end\n"
       "end\n"
       "block M\n"
       "  C c;\n"
       "end\n",
       {"    c.b.e : c.y -> c.b.x := true;"}},
      {"inheritance copies the class into the block's own scope",
       "class K\n"
       "  Boolean k (init = false);\n"
       "end\n"
       "block M\n"
       "  extends K (k.init = true);\n"
       "end\n",
       {"  Boolean k (init = true);"}},
      {"a domain used only by a nested parameter and observer enters the model once",
       "domain Level {LOW, HIGH}\n"
       "domain Unused {U}\n"
       "block M\n"
       "  block b\n"
       "    parameter Level start = LOW;\n"
       "    observer Level now = start;\n"
       "  end\n"
       "end\n",
       {"domain Level {LOW, HIGH}", "  parameter Level b.start = LOW;",
        "  observer Level b.now = b.start;"}},
      {"a model parameter used in a nested block appears once under its own name",
       "parameter Real lambda = 0.25;\n"
       "block M\n"
       "  block b\n"
       "    event e (delay = exponential(lambda));\n"
       "  end\n"
       "  block c\n"
       "    event e (delay = exponential(lambda));\n"
       "  end\n"
       "end\n",
       {"  parameter Real lambda = 0.25;"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Compilation c;
    ASSERT_TRUE(c.Source(k.source)) << c.Log();
    // Each listed line must occur exactly once, so a missing element and a duplicated one both
    // fail. That matters for lambda, which two blocks use but which may be declared only once.
    // Lines of the output that a case does not list are not checked.
    for (const std::string& line : k.lines)
      EXPECT_EQ(1u, LinesWith(c.Text(), line).size()) << line << "\n" << c.Text();
    // Only the domains that flat elements use are generated.
    EXPECT_EQ(std::string::npos, c.Text().find("Unused")) << c.Text();
    // Only errors are excluded here. A case may still write warnings.
    EXPECT_EQ(std::string::npos, c.Log().find("Error")) << c.Log();
  }
}

// The flat node takes the main element's name with "Flattened" in front, while its variables carry
// no prefix for the main element: x stays x and does not become Top.x.
TEST(OV3CModelFlattener, FlatNodeIsNamedAfterTheMainElement) {
  Compilation c;
  ASSERT_TRUE(c.Source("block Top\n  Boolean x (reset = false);\nend\n")) << c.Log();
  // The lines below dereference the flat model, so the test has to stop here if there is none.
  ASSERT_NE(nullptr, c.FlatModel());
  EXPECT_EQ(std::string("FlattenedTop"), c.FlatModel()->GetFlatNode()->GetName().ToCString());
  EXPECT_EQ("x", Names(c.FlatModel()->GetFlatNode()->GetVariables()));
}

// Faults found while flattening: each gives its message and no flat model.
TEST(OV3CModelFlattener, FaultsGiveTheirMessageAndNoFlatModel) {
  struct Case {
    const char* name;
    const char* source;
    const char* message;
  };
  // These sources are all well formed for the reader, and the fault shows only once names and
  // classes are resolved. In the case of two variables with one name, M declares a variable
  // literally called b.x, and its block b declares x, which flattens to b.x as well.
  const Case cases[] = {
      {"a class that contains itself",
       "class C\n  C inner;\nend\nblock M\n  C c;\nend\n",
       "Error: loops in class declaration.    class : \"C\".\n"},
      {"a record variable overridden without field name",
       "record R\n  Boolean f (reset = false);\nend\nblock M\n  R r (reset = true);\nend\n",
       "undeclared element \"r.\"."},
      {"an instance override naming nothing",
       "class C\n  Boolean v (init = false);\nend\nblock M\n  C c (w.init = true);\nend\n",
       "undeclared element \"init\"."},
      {"a transition labelled with no event",
       "block M\n  Boolean x (init = false);\n  transition\n    nothing: true -> x := true;\nend\n",
       "undeclared event \"nothing\"."},
      {"two variables that flatten to one name",
       "block M\n  Boolean b.x (reset = false);\n  block b\n    Boolean x (reset = false);\n"
       "  end\nend\n",
       "Error: variable \"b.x\" has been already declared.\n"},
      {"a record that extends itself",
       "record R\n  extends R;\n  Boolean f (reset = false);\nend\nblock M\n  R r;\nend\n",
       "Error: loops in record declaration.    record : \"R\".\n"},
      {"a main-level parameter named like a model parameter it shadows",
       "parameter Real p = 1.0;\nblock M\n  parameter Real p = 2.0;\n"
       "  event e (delay = exponential(p));\nend\n",
       "Error: parameter \"p\" has been already declared.\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Compilation c;
    EXPECT_FALSE(c.Source(k.source));
    // Reading must have succeeded, otherwise the flattener was never started and the checks below
    // would say nothing about it.
    ASSERT_EQ(0, c.ReadResult()) << c.Log();
    EXPECT_EQ(nullptr, c.FlatModel());
    // The value 1 is the flattener's failure. It differs from the initial -1, which would mean
    // that flattening was not reached.
    EXPECT_EQ(1, c.FlattenResult());
    // Several expected messages include the closing newline, so nothing may follow them on the
    // line. The others match a piece from inside the message.
    EXPECT_NE(std::string::npos, c.Log().find(k.message)) << c.Log();
  }
}

// A model parameter that only another model parameter uses is generated too.
TEST(OV3CModelFlattener, ModelParameterUsedOnlyByAnotherIsKept) {
  Compilation c;
  ASSERT_TRUE(c.Source("parameter Real base = 0.5;\n"
                       "parameter Real rate = base * 2.0;\n"
                       "parameter Real unused = 3.0;\n"
                       "block M\n"
                       "  event e (delay = exponential(rate));\n"
                       "end\n"))
      << c.Log();
  // The event uses rate and rate uses base, so both are kept. Nothing reaches the parameter named
  // unused, and the exact comparison proves that it is left out.
  EXPECT_EQ(std::vector<std::string>({"  parameter Real base = 0.5;",
                                      "  parameter Real rate = base * 2.0;"}),
            LinesWith(c.Text(), "parameter"))
      << c.Text();
  // Dropping an unused model parameter is silent: no warning is expected for it.
  EXPECT_EQ(std::string::npos, c.Log().find("Warning")) << c.Log();
}

// The assertion: nothing gives the skip, one instruction stands alone, several form a fixpoint
// whose instructions the text form lists one per line.
TEST(OV3CGTSModelGenerator, AssertionForms) {
  struct Case {
    const char* name;
    const char* assertion;
    const char* text;
  };
  const Case cases[] = {
      {"none", "", "  assertion\n    skip;\nend\n"},
      {"one", "  assertion\n    x := y;\n", "  assertion\n    x := y;\nend\n"},
      {"two", "  assertion\n    x := y;\n    z := not y;\n",
       "  assertion\n    x := y;\n    z := not y;\nend\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Compilation c;
    // The variables assigned in the assertion, x and z, are declared with reset, while y, which is
    // only read, has an init value.
    std::string source = std::string(
                             "block M\n"
                             "  Boolean x, z (reset = false);\n"
                             "  Boolean y (init = false);\n") +
                         k.assertion + "end\n";
    ASSERT_TRUE(c.Source(source)) << c.Log();
    std::string text = c.Text();
    // The sizes are unsigned, so with a text shorter than the expected ending the subtraction
    // below would wrap round and substr would throw. This check turns that into an ordinary test
    // failure.
    ASSERT_GE(text.size(), std::string(k.text).size());
    // The assertion is the last section of the text, so comparing the tail up to the closing "end"
    // also shows that no further instruction follows the expected ones.
    EXPECT_EQ(k.text, text.substr(text.size() - std::string(k.text).size())) << text;
  }
}

// Instructions and expressions of actions and their GTS forms.
TEST(OV3CGTSModelGenerator, ActionForms) {
  struct Case {
    const char* name;
    const char* transition;
    const char* line;
  };
  // The source below declares n with init = 4, so in the n.init case both uses are replaced by the
  // number: "n < n.init -> n := n.init" gives "n < 4 -> n := 4". The forms with branches become
  // separate conditional assignments: the else branch gets the condition "not a", and an if inside
  // an if gives "a and b".
  const Case cases[] = {
      {"a bidirectional assignment gives both assignments", "e: true -> a :=: b;",
       "    e : true -> \n      {\n        a := b;\n        b := a;\n      }\n"},
      {"an if-then gives a conditional assignment", "e: a -> if b then a := false;",
       "    e : a ->     if b then a := false;\n"},
      {"nested if-thens conjoin their conditions", "e: true -> if a then if b then n := 1;",
       "    e : true ->     if a and b then n := 1;\n"},
      {"x.init names the init value of x", "e: n < n.init -> n := n.init;",
       "    e : n < 4 -> n := 4;\n"},
      {"operators of the table and calls", "e: true -> n := min(n, 3) + abs(n);",
       "    e : true -> n := min( n , 3 ) + abs( n );\n"},
      {"an action that yields no instruction keeps its transition with a skip",
       "e: a -> if b then skip;", "    e : a ->  skip;\n"},
      {"an if-then-else gives two conditional assignments",
       "e: true -> if a then n := 1; else n := 2;",
       "    e : true -> \n      {\n                if a then n := 1;\n"
       "                if not a then n := 2;\n      }\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Compilation c;
    std::string source = std::string(
                             "block M\n"
                             "  Boolean a, b (init = false);\n"
                             "  Integer n (init = 4);\n"
                             "  event e (delay = exponential(1.0));\n"
                             "  transition\n    ") +
                         k.transition + "\nend\n";
    ASSERT_TRUE(c.Source(source)) << c.Log();
    // Putting the "  transition" header in front ties the expected text to the first transition of
    // the model, which is the only one the source declares.
    EXPECT_NE(std::string::npos, c.Text().find(std::string("  transition\n") + k.line))
        << c.Text();
  }
}

// Events hidden by attribute, by hide declaration or by both disappear, with their transitions,
// but still take part in synchronisations; the attribute "hidden" itself is never copied.
TEST(OV3CGTSModelGenerator, HiddenEventsDisappearButSynchronise) {
  struct Case {
    const char* name;
    const char* declaration;
    const char* hide;
  };
  const Case cases[] = {
      {"hidden by attribute", "  event h (hidden = true);\n", ""},
      {"hidden by hide declaration", "  event h (delay = exponential(1.0));\n", "    hide h\n"},
      {"hidden both ways", "  event h (hidden = true);\n", "    hide h\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Compilation c;
    // The hide text goes in after the transitions, just before "end", while the hidden attribute
    // is part of the event's declaration. Each case fills in one of the two places or both.
    std::string source = std::string(
                             "block M\n"
                             "  Boolean x (init = false);\n"
                             "  event s (delay = exponential(2.0));\n") +
                         k.declaration +
                         "  transition\n"
                         "    h: not x -> x := true;\n"
                         "    s: !h;\n" +
                         k.hide + "end\n";
    ASSERT_TRUE(c.Source(source)) << c.Log();
    EXPECT_EQ(0, c.GenerateResult());
    // The one transition left is that of s, and it carries the guard and action of h. So h was
    // removed only after its part in the synchronisation had been worked out.
    EXPECT_EQ(std::vector<std::string>({"    s : not x -> x := true;"}),
              LinesWith(c.Text(), " -> "))
        << c.Text();
    EXPECT_EQ(std::string::npos, c.Text().find("hidden")) << c.Text();
    // The piece "event " with its space picks out the event declarations. Only s may be left, with
    // its delay unchanged.
    EXPECT_EQ(std::vector<std::string>({"  event s (delay = exponential(2.0));"}),
              LinesWith(c.Text(), "event "))
        << c.Text();
  }
}

// Names that resolve to nothing: a symbol constant (with a warning outside an assignment to a
// Symbol variable), or an error for a dotted name.
TEST(OV3CGTSModelGenerator, UnresolvedNames) {
  struct Case {
    const char* name;
    const char* transition;
    bool generated;
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"an undeclared name assigned to a Symbol variable is a silent symbol",
       "e: true -> s := Alarm;", true, "    e : true -> s := Alarm;", ""},
      {"an undeclared name elsewhere is a symbol with a warning",
       "e: true -> x := Alarm;", true, "    e : true -> x := Alarm;",
       "at line 6:\n\tUndeclared element \"Alarm\" set to a constant symbol value"},
      {"an undeclared dotted name is an error", "e: a.b -> x := true;", false, "",
       "undeclared element \"a.b\"."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Compilation c;
    std::string source = std::string(
                             "block M\n"
                             "  Boolean x (init = false);\n"
                             "  Symbol s (init = Idle);\n"
                             "  event e (delay = exponential(1.0));\n"
                             "  transition\n"
                             "    ") +
                         k.transition + "\nend\n";
    // generated says whether a model and its text are expected. The log is shown on a mismatch in
    // either direction.
    EXPECT_EQ(k.generated, c.Source(source)) << c.Log();
    if (k.generated) {
      EXPECT_EQ(std::vector<std::string>({k.line}), LinesWith(c.Text(), " -> ")) << c.Text();
    } else {
      EXPECT_EQ(nullptr, c.Model());
      // The dotted name passes reading and flattening and is refused by the generator; a failure
      // in an earlier stage would have left -1 here.
      EXPECT_EQ(1, c.GenerateResult());
    }
    // An empty message stands for silence: the test then checks that the log holds no "Undeclared
    // element" warning instead of looking for a text.
    if (*k.message) {
      EXPECT_NE(std::string::npos, c.Log().find(k.message)) << c.Log();
    } else {
      EXPECT_EQ(std::string::npos, c.Log().find("Undeclared element")) << c.Log();
    }
  }
}

// Parameters are generated in passes: one defined from a later one waits for it; one defined
// from itself is left out.
TEST(OV3CGTSModelGenerator, ParametersResolveInPasses) {
  Compilation c;
  // The definitions run against the order of declaration: a needs b and b needs c, so only c can
  // be settled at first, then b, then a. The parameter d needs itself and can never be settled,
  // yet the compilation still succeeds because nothing else uses it.
  ASSERT_TRUE(c.Source("block M\n"
                       "  parameter Real a = b * 2.0;\n"
                       "  parameter Real b = c + 1.0;\n"
                       "  parameter Real c = 0.5;\n"
                       "  parameter Real d = d + 1.0;\n"
                       "  event e (delay = exponential(a));\n"
                       "end\n"))
      << c.Log();
  // The output lists a, b and c in that order, whatever order they were settled in, and a still
  // refers to b by name instead of holding its value.
  EXPECT_EQ(std::vector<std::string>({"  parameter Real a = b * 2.0;",
                                      "  parameter Real b = c + 1.0;",
                                      "  parameter Real c = 0.5;"}),
            LinesWith(c.Text(), "parameter"))
      << c.Text();
}

// Definitions inlined by name that refer to each other in a cycle stop with an error.
TEST(OV3CGTSModelGenerator, CycleOfDefinitionsIsAnError) {
  struct Case {
    const char* name;
    const char* declarations;
  };
  // In the last case d is a parameter defined from itself, which on its own would just be left
  // out. The observer o uses it, so its definition has to be inlined, and that leads back to d
  // without end.
  const Case cases[] = {
      {"observers", "  observer Boolean o1 = o2;\n  observer Boolean o2 = o1;\n"},
      {"an observer on itself", "  observer Boolean o = not o;\n"},
      {"a parameter left out used elsewhere",
       "  parameter Boolean d = d or x;\n  observer Boolean o = d;\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Compilation c;
    std::string source = std::string("block M\n  Boolean x (init = false);\n") +
                         k.declarations + "end\n";
    EXPECT_FALSE(c.Source(source));
    EXPECT_EQ(1, c.GenerateResult());
    EXPECT_NE(std::string::npos, c.Log().find("circular definition of")) << c.Log();
  }
}

// Each observer inlines the next one of a chain: a chain longer than the generation's stack
// budget ends with an error instead of overflowing the stack; a chain of a few hundred compiles.
TEST(OV3CGTSModelGenerator, LongChainOfInlinedObserversEndsWithAnError) {
  // Builds length + 1 observers in which each negates the next and the last one is x. Chain(2)
  // gives o000000 = not o000001, o000001 = not o000002 and o000002 = x. The zero padding keeps
  // name order equal to chain order, so each observer refers to a later one and must inline it.
  auto Chain = [](int length) {
    std::string source = "block M\n  Boolean x (init = false);\n";
    char line[96];
    for (int i = 0; i < length; ++i) {
      std::snprintf(line, sizeof line, "  observer Boolean o%06d = not o%06d;\n", i, i + 1);
      source += line;
    }
    std::snprintf(line, sizeof line, "  observer Boolean o%06d = x;\nend\n", length);
    return source + line;
  };
  {
    Compilation c;
    EXPECT_TRUE(c.Source(Chain(300))) << c.Log();
  }
  // The inlined chain is also an expression deeper than the GTS readers accept: that limit,
  // reported at the expression, comes first.
  Compilation c;
  // Fully inlined, the first observer would hold 60000 nested "not" operators, far above the limit
  // of 1000.
  EXPECT_FALSE(c.Source(Chain(60000)));
  EXPECT_EQ(1, c.GenerateResult());
  EXPECT_NE(std::string::npos,
            c.Log().find("expression nested too deeply (more than 1000 operator levels).\n"))
      << c.Log();
}

// An expression nested deeper than the GTS readers accept is refused where it stands; one just
// below the limit compiles.
TEST(OV3CGTSModelGenerator, ExpressionsNestedTooDeeplyAreRefused) {
  // Wraps the variable a in the given number of negations: Nested(2) assigns "not (not (a))" to b.
  // Each negation counts as one operator level, while the parentheses and the name itself add
  // none.
  auto Nested = [](int depth) {
    std::string expression = "a";
    for (int i = 0; i < depth; ++i) expression = "not (" + expression + ")";
    return "block M\n  Boolean a (reset = true);\n  Boolean b (reset = false);\n"
           "  assertion\n    b := " + expression + ";\nend\n";
  };
  {
    Compilation c;
    // Exactly 1000 levels are still accepted and 1001 are refused below, which pins the limit from
    // both sides.
    EXPECT_TRUE(c.Source(Nested(1000))) << c.Log();
  }
  Compilation c;
  EXPECT_FALSE(c.Source(Nested(1001)));
  EXPECT_EQ(1, c.GenerateResult());
  EXPECT_NE(std::string::npos,
            c.Log().find("at line 5:\n\texpression nested too deeply (more than 1000 operator "
                         "levels).\n"))
      << c.Log();
}

// Observers refer to earlier observers and inline later ones; ids follow name order.
TEST(OV3CGTSModelGenerator, ObserversReferToEarlierAndInlineLaterOnes) {
  Compilation c;
  ASSERT_TRUE(c.Source("block M\n"
                       "  Boolean x (init = false);\n"
                       "  observer Boolean a = not b;\n"
                       "  observer Boolean b = x;\n"
                       "  observer Boolean c = a and b;\n"
                       "end\n"))
      << c.Log();
  // When a is generated, b is still to come, so its definition x takes its place and "not b"
  // becomes "not x". By the time c is generated, a and b both exist and are kept as names.
  EXPECT_EQ(std::vector<std::string>({"  observer Boolean a = not x;",
                                      "  observer Boolean b = x;",
                                      "  observer Boolean c = a and b;"}),
            LinesWith(c.Text(), "observer"))
      << c.Text();
}

// Blocks nested 1,000 deep flatten to names of 1,000 pieces; owner. climbs one level.
TEST(OV3CModelFlattener, DeepNestingFlattens) {
  const int depth = 1000;
  std::string source = "block M\n";
  for (int i = 0; i < depth; ++i) source += "block b" + std::to_string(i) + "\n";
  source +=
      "Boolean x (init = false);\n"
      "event e (delay = exponential(1.0));\n"
      "transition\n"
      "  e: not owner.y -> x := true;\n";
  // This closes the innermost block, b999, so the variable y on the next line belongs to b998, the
  // block that "owner." has to reach from b999.
  source += "end\n";
  source += "Boolean y (init = false);\n";
  // The count starts at 1 because b999 is already closed. These 999 lines close b998 up to b0, and
  // the "end" after the loop closes M.
  for (int i = 1; i < depth; ++i) source += "end\n";
  source += "end\n";
  Compilation c;
  ASSERT_TRUE(c.Source(source)) << c.Log();
  std::string path;
  for (int i = 0; i < depth; ++i) path += "b" + std::to_string(i) + ".";
  // Cuts the last piece off the path to get the prefix of b998. The literal "b999." fits a depth
  // of 1000, so it has to change together with depth.
  std::string parent = path.substr(0, path.size() - std::string("b999.").size());
  EXPECT_EQ(std::vector<std::string>(
                {"    " + path + "e : not " + parent + "y -> " + path + "x := true;"}),
            LinesWith(c.Text(), " -> "));
}

// A hidden event that an expression names cannot be removed: the generation fails rather than
// leave the reference dangling.
TEST(OV3CGTSModelGenerator, HiddenEventNamedByAnExpressionIsAnError) {
  Compilation c;
  // The member "!h" alone would be fine, since a hidden event may take part in a synchronisation.
  // What makes the removal impossible is the observer fired, whose expression names h itself.
  EXPECT_FALSE(c.Source("block M\n"
                        "  Boolean x (init = false);\n"
                        "  event h (hidden = true);\n"
                        "  event s (delay = exponential(1.0));\n"
                        "  observer Boolean fired = h;\n"
                        "  transition\n"
                        "    h: not x -> x := true;\n"
                        "    s: !h;\n"
                        "end\n"))
      << c.Text();
  // The value 1 shows that the refusal comes from the generator; the flattener accepts the
  // reference to h.
  EXPECT_EQ(1, c.GenerateResult());
  EXPECT_NE(std::string::npos,
            c.Log().find("hidden event \"h\" is referred to by an expression.\n"))
      << c.Log();
}
