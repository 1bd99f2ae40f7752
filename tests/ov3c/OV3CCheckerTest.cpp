// Tests of the model checker: class pruning and cycles, init/reset and name checks, symbol
// values, delays, main element and variable use in actions and assertions.
#include "ov3c/compiler/OV3CChecker.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/ov3c/OV3CExpandTestSupport.h"

using namespace ov3cexpand;

namespace {

// Builds small models in memory and checks three things after the model checker has run: its
// result code, the logged messages and the changes it made to the model. Most tests go through
// CheckOV3Model, where these cases give 3 for faulty attributes, names or types and 4 for class
// cycles; the delay, main element and variable use checks are called directly and give 0 or 1. The
// Environment comes first in each test, since it supplies the data memory and gathers the
// messages.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

OV3Attribute* Init(OV3Expression* value) { return Attr("init", value); }

}  // namespace

TEST(OV3CChecker, UnusedClassesArePrunedBeforeTheirErrorsAreSeen) {
  Environment environment;
  OV3Block* main = NewBlock("Main");
  main->GetVariables()->InsertItem(Instance("a", "A"));
  OV3Model* model = NewModel(main);
  OV3Class* used = NewClass("A");
  used->GetVariables()->InsertItem(Var("x", OV3TypedElement::BOOLEAN, {Init(Bool(false))}));
  OV3Class* unused = NewClass("B");
  // A variable with neither init nor reset would make the check fail, but nothing in Main leads to
  // class B, so B is dropped before its contents are looked at.
  unused->GetVariables()->InsertItem(Var("broken", OV3TypedElement::BOOLEAN, {}));
  OV3Class* reachedThroughExtends = NewClass("C");
  // Main reaches A through an instance and C through A's extends, so both links must be followed
  // when deciding which classes to keep.
  used->GetExtendedClasses()->InsertItemLast(Extends("C"));
  model->GetClasses()->InsertItem(used);
  model->GetClasses()->InsertItem(unused);
  model->GetClasses()->InsertItem(reachedThroughExtends);

  EXPECT_EQ(0, OV3CChecker::CheckOV3Model(*model));
  EXPECT_EQ("A,C", Names(model->GetClasses()));
  EXPECT_EQ("", environment.Messages());
  delete model;
}

TEST(OV3CChecker, InitAndResetAttributesAreReportedAndTheCheckFails) {
  struct Case {
    const char* name;
    // Names of the attributes to give the variable; the same name may occur twice, since the tree
    // keeps both.
    std::initializer_list<const char*> attributes;
    // The end of the expected text, after the variable name; the common start is added in the
    // loop.
    const char* message;
  };
  const Case cases[] = {
      {"both", {"init", "reset"}, "\" has both attributes \"init\" and \"reset\".\n"},
      {"neither", {"other"}, "\" has no attribute \"init\" or \"reset\".\n"},
      {"two inits", {"init", "init"}, "\" has several times the attribute \"init\".\n"},
      {"two resets", {"reset", "reset"}, "\" has several times the attribute \"reset\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment environment;
    OV3Block* main = NewBlock("Main");
    UTAVLTree* attributes = NameTree();
    for (const char* name : c.attributes) attributes->InsertItem(Attr(name, Bool(true)));
    OV3TypedElement::Type type = OV3TypedElement::BOOLEAN;
    OV3Variable::Kind kind = OV3Variable::BASIC;
    main->GetVariables()->InsertItem(
        new OV3Variable(File(), 7, UTString("v"), type, kind, attributes, UTString()));
    OV3Model* model = NewModel(main);
    EXPECT_EQ(3, OV3CChecker::CheckOV3Model(*model));
    EXPECT_EQ(std::string("Error in File \"m.ov\" at line 7:\n\tvariable \"v") + c.message,
              environment.Messages());
    delete model;
  }
}

TEST(OV3CChecker, OnlyAtomicVariablesNeedInitOrReset) {
  Environment environment;
  OV3Block* main = NewBlock("Main");
  main->GetVariables()->InsertItem(
      Var("d", OV3TypedElement::NAMED, {}, "Mode", OV3Variable::DOMAIN, 3));
  main->GetVariables()->InsertItem(
      Var("r", OV3TypedElement::NAMED, {}, "Rec", OV3Variable::RECORD, 4));
  main->GetVariables()->InsertItem(Instance("c", "C"));
  OV3Model* model = NewModel(main);
  model->GetDomains()->InsertItem(Domain("Mode", {"on", "off"}));
  model->GetClasses()->InsertItem(NewClass("C"));
  EXPECT_EQ(3, OV3CChecker::CheckOV3Model(*model));
  EXPECT_EQ("Error in File \"m.ov\" at line 3:\n\tvariable \"d\" has no attribute \"init\" or "
            "\"reset\".\n",
            environment.Messages());
  delete model;
}

TEST(OV3CChecker, ClassCyclesAreReportedInsteadOfWalkedForEver) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing; each adds its classes to
    // a new model whose main block is already in place.
    void (*build)(OV3Model& model, OV3Block& main);
    const char* message;
  };
  const Case cases[] = {
      {"use through another class",
       [](OV3Model& model, OV3Block& main) {
         main.GetVariables()->InsertItem(Instance("x", "A"));
         OV3Class* a = NewClass("A");
         a->GetVariables()->InsertItem(Instance("b", "B", {}, 5));
         OV3Class* b = NewClass("B");
         b->GetVariables()->InsertItem(Instance("a", "A", {}, 9));
         model.GetClasses()->InsertItem(a);
         model.GetClasses()->InsertItem(b);
       },
       "Error in File \"m.ov\" at line 9:\n\tRecursive use of the class \"A\" instantiated as "
       "\"a\".\n"},
      {"extends through another class",
       [](OV3Model& model, OV3Block& main) {
         main.GetExtendedClasses()->InsertItemLast(Extends("A"));
         OV3Class* a = NewClass("A");
         a->GetExtendedClasses()->InsertItemLast(Extends("B", {}, 4));
         OV3Class* b = NewClass("B");
         b->GetExtendedClasses()->InsertItemLast(Extends("A", {}, 8));
         model.GetClasses()->InsertItem(a);
         model.GetClasses()->InsertItem(b);
       },
       "Error in File \"m.ov\" at line 8:\n\tRecursive extends of the class \"A\".\n"},
      {"use from a block nested in the class",
       [](OV3Model& model, OV3Block& main) {
         main.GetVariables()->InsertItem(Instance("x", "A"));
         OV3Class* a = NewClass("A");
         OV3Block* inner = AddBlock(a, NewBlock("inner"));
         // The instance sits in a block inside A, so the walk has to enter nested blocks to see
         // that A contains itself.
         inner->GetVariables()->InsertItem(Instance("again", "A", {}, 6));
         model.GetClasses()->InsertItem(a);
       },
       "Error in File \"m.ov\" at line 6:\n\tRecursive use of the class \"A\" instantiated as "
       "\"again\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment environment;
    OV3Block* main = NewBlock("Main");
    OV3Model* model = NewModel(main);
    c.build(*model, *main);
    // A cycle has its own result code, 4, and one message per case shows that the walk stops
    // there.
    EXPECT_EQ(4, OV3CChecker::CheckOV3Model(*model));
    EXPECT_EQ(c.message, environment.Messages());
    delete model;
  }
}

TEST(OV3CChecker, SharedUseOfAClassIsNoCycle) {
  // A diamond (Main uses A and B, both use C) and a block named like the class it instantiates.
  Environment environment;
  // The main block and a class are both called Pump. Telling cycles by name alone, without regard
  // to block or class, would report the instance p wrongly.
  OV3Block* main = NewBlock("Pump");
  main->GetVariables()->InsertItem(Instance("a", "A"));
  main->GetVariables()->InsertItem(Instance("b", "B"));
  main->GetVariables()->InsertItem(Instance("p", "Pump"));
  OV3Model* model = NewModel(main);
  for (const char* name : {"A", "B"}) {
    OV3Class* aClass = NewClass(name);
    // C is reached twice, once through A and once through B. Only a class met again while it is
    // still being walked is a cycle, not one that was finished earlier.
    aClass->GetVariables()->InsertItem(Instance("c", "C"));
    model->GetClasses()->InsertItem(aClass);
  }
  model->GetClasses()->InsertItem(NewClass("C"));
  model->GetClasses()->InsertItem(NewClass("Pump"));
  EXPECT_EQ(0, OV3CChecker::CheckOV3Model(*model));
  EXPECT_EQ("A,B,C,Pump", Names(model->GetClasses()));
  delete model;
}

// One model holds several unrelated faults, to show that the check goes on after the first and
// reports them all under the single result 3.
TEST(OV3CChecker, NameChecksReportEveryClash) {
  Environment environment;
  OV3Block* main = NewBlock("Main");
  for (int line : {2, 3, 4})
    main->GetVariables()->InsertItem(
        Var("x", OV3TypedElement::BOOLEAN, {Init(Bool(true))}, "", OV3Variable::BASIC, line));
  main->GetEvents()->InsertItem(Event("x", {}, 5));
  // The parameter's expression is a reference to itself, which could never be given a value.
  main->GetParameters()->InsertItem(Param("p", ParamRef("p"), OV3TypedElement::REAL, "", 6));
  main->GetExtendedClasses()->InsertItemLast(Extends("Missing", {}, 7));
  OV3Model* model = NewModel(main);
  EXPECT_EQ(3, OV3CChecker::CheckOV3Model(*model));
  std::string messages = environment.Messages();
  // Three variables of one name: 3 pairs.
  EXPECT_EQ(3, Count(messages, "several declarations of the variable \"x\""));
  // The event x clashes with each of the three variables x, which makes three messages of this
  // other kind.
  EXPECT_EQ(3, Count(messages, "several elements with the same name \"x\""));
  EXPECT_EQ(1, Count(messages, "expression of the element \"p\" is its name.\n"));
  EXPECT_EQ(1, Count(messages, "Undefined class \"Missing\" included in \"Main\".\n"));
  delete model;
}

TEST(OV3CChecker, ModelParameterTypes) {
  Environment environment;
  OV3Model* model = NewModel(NewBlock("Main"));
  // Distribution is accepted as a type name although the model declares no such type; Nowhere is
  // declared nowhere and is reported.
  model->GetParameters()->InsertItem(
      Param("d", Real(1.0), OV3TypedElement::NAMED, "Distribution"));
  model->GetParameters()->InsertItem(Param("u", Real(1.0), OV3TypedElement::NAMED, "Nowhere", 4));
  EXPECT_EQ(3, OV3CChecker::CheckOV3Model(*model));
  EXPECT_EQ("Error in File \"m.ov\" at line 4:\n\telement \"u\" has an undefined type "
            "\"Nowhere\".\n",
            environment.Messages());
  delete model;
}

// Parameters of blocks, nested blocks and classes are checked as the model's own: an unknown
// type would reach the GTS model, which no reader accepts.
TEST(OV3CChecker, BlockAndClassParameterTypes) {
  Environment environment;
  OV3Block* main = NewBlock("Main");
  main->GetParameters()->InsertItem(
      Param("lambda", Real(1.0), OV3TypedElement::NAMED, "Foo", 5));
  main->GetParameters()->InsertItem(
      Param("d", Real(1.0), OV3TypedElement::NAMED, "Distribution", 6));
  OV3Block* inner = NewBlock("Inner");
  inner->GetParameters()->InsertItem(Param("nu", Real(1.0), OV3TypedElement::NAMED, "Bar", 8));
  main->GetDeclaredBlocks()->InsertItem(inner);
  OV3Model* model = NewModel(main);
  EXPECT_EQ(3, OV3CChecker::CheckOV3Model(*model));
  EXPECT_EQ("Error in File \"m.ov\" at line 5:\n\telement \"lambda\" has an undefined type "
            "\"Foo\".\n"
            "Error in File \"m.ov\" at line 8:\n\telement \"nu\" has an undefined type "
            "\"Bar\".\n",
            environment.Messages());
  delete model;
}

TEST(OV3CChecker, SymbolValuesAreRewrittenOnlyWithASymbolVariable) {
  for (bool flag : {true, false}) {
    SCOPED_TRACE(flag ? "with a Symbol variable" : "without");
    Environment environment;
    // The flag is set by hand because the model is not parsed from a source.
    environment.Memory().SetHasSymbolVariable(flag);
    OV3Block* main = NewBlock("Main");
    // The value has the same name as the parameter nominal of this block, so it is turned into a
    // reference to it, while down matches no parameter and stays a symbol.
    OV3Attribute* init = Init(Symbol("nominal"));
    main->GetVariables()->InsertItem(Var("s", OV3TypedElement::SYMBOL, {init}));
    main->GetVariables()->InsertItem(Var("t", OV3TypedElement::SYMBOL, {Init(Symbol("down"))}));
    main->GetParameters()->InsertItem(Param("nominal", Symbol("up"), OV3TypedElement::SYMBOL));
    main->GetObservers()->InsertItem(Observer("o", Bool(true)));
    // Each comparison tests one side of the rule: up names no element and becomes the symbol 'up,
    // whereas s is a variable, o an observer and sub.x a path, and these must be left alone.
    OV3Expression* guard = Op(OV3Expression::AND, {Op(OV3Expression::EQ, {Ref("s"), Ref("up")}),
                                                   Op(OV3Expression::EQ, {Ref("sub.x"), Ref("o")})});
    // The pointers to guard and action stay usable after the check because the rewrite changes the
    // operands beneath them and leaves the two roots in place.
    OV3Instruction* action = Assign(Ref("t"), Ref("down"));
    main->GetTransitions()->InsertItemLast(Transition("go", {Member(guard, action)}));
    OV3Model* model = NewModel(main);
    EXPECT_EQ(0, OV3CChecker::CheckOV3Model(*model));
    if (flag) {
      EXPECT_EQ("and(eq(s, 'up), eq(sub.x, o))", Text(guard));
      EXPECT_EQ("t := 'down", Text(action));
    } else {
      EXPECT_EQ("and(eq(s, up), eq(sub.x, o))", Text(guard));
      EXPECT_EQ("t := down", Text(action));
    }
    // Init values naming a parameter of the node become parameter references in both cases.
    EXPECT_EQ("$nominal", Text(init->GetExpression()));
    EXPECT_EQ("'down",
              Text(static_cast<OV3Attribute*>(
                       Named<OV3Variable>(main->GetVariables(), "t")->GetAttributes()->GetFirstItem())
                       ->GetExpression()));
    delete model;
  }
}

// The check both verifies the delay of an event and fills in a missing one, so each case compares
// the attribute afterwards as well as the result. Defaults give a warning and result 0; a wrong
// distribution or number of arguments gives an error and 1, and the delay is left as it was.
TEST(OV3CChecker, DelayCompletion) {
  struct Case {
    const char* name;
    // A function instead of a ready expression, so that the tree is built inside the loop, for the
    // event that takes it.
    OV3Expression* (*delay)();  // null: no delay attribute
    // A hidden event may go without a delay: nothing is added and nothing is logged.
    bool hidden;
    int result;
    // Text of the delay after the check. The integer 2 becomes Dirac(2.0), so a constant is both
    // wrapped and turned into a real, while a reference to a parameter stays as it is.
    const char* delayAfter;
    const char* message;
  };
  const Case cases[] = {
      {"no delay", nullptr, false, 0, "constant(1.0)",
       "Warning:\n\tThe event \"e\" has no delay. Set by default to the stochastic constant delay "
       "with probability 1.\n"},
      {"hidden without delay", nullptr, true, 0, "<none>", ""},
      {"integer constant", [] { return Int(2); }, false, 0, "Dirac(2.0)",
       "Warning:\n\tThe event \"e\" has a constant expression value for its delay. Set by default "
       "to a deterministic Dirac delay.\n"},
      {"parameter named like a delay", [] { return ParamRef("repair_delay"); }, false, 0,
       "$repair_delay", ""},
      {"good exponential", [] { return Call("exponential", {Real(0.1)}); }, false, 0,
       "exponential(0.1)", ""},
      {"Weibull with one argument", [] { return Call("Weibull", {Real(1.0)}); }, false, 1,
       "Weibull(1.0)",
       "Error in File \"m.ov\" at line 3:\n\tThe event \"e\" has a wrong number of arguments for "
       "its delay function \"Weibull\".\n"},
      {"unknown distribution", [] { return Call("gamma", {Real(1.0)}); }, false, 1, "gamma(1.0)",
       "Error in File \"m.ov\" at line 3:\n\tThe event \"e\" has an undefined delay function "
       "\"gamma\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment environment;
    OV3Event* event = Event("e", {}, 3);
    if (c.delay) event->GetAttributes()->InsertItem(Attr("delay", c.delay()));
    if (c.hidden) event->GetAttributes()->InsertItem(Attr("hidden", Bool(true)));
    EXPECT_EQ(c.result, OV3CChecker::CheckDelayConsistency(*event));
    OV3Attribute* delay = Named<OV3Attribute>(event->GetAttributes(), "delay");
    // The marker stands for an absent attribute, which keeps that case apart from an expression
    // with empty text.
    EXPECT_EQ(c.delayAfter, delay ? Text(delay->GetExpression()) : std::string("<none>"));
    EXPECT_EQ(c.message, environment.Messages());
    // The event was never put into a model, so the test frees it.
    delete event;
  }
}

TEST(OV3CChecker, DelayFunctionNames) {
  Environment environment;
  // Only the name is judged here: uniform passes without arguments, which CheckDelayConsistency
  // examines separately for the functions it knows.
  EXPECT_EQ(0, OV3CChecker::CheckDelayFunctionName(Attr("delay", Call("uniform", {}))));
  // An attribute is looked at only if it is called exactly delay, so the unknown gamma passes
  // under delay_x and fails in the next call.
  EXPECT_EQ(0, OV3CChecker::CheckDelayFunctionName(Attr("delay_x", Call("gamma", {}))));
  EXPECT_EQ(1, OV3CChecker::CheckDelayFunctionName(Attr("delay", Call("gamma", {}, 5))));
  EXPECT_EQ("Error in File \"m.ov\" at line 5:\n\tUnknown delay named \"gamma\".\n",
            environment.Messages());
}

TEST(OV3CChecker, MainElement) {
  Environment environment;
  OV3CDataMemory& memory = environment.Memory();
  // No main element given is acceptable and causes no message.
  EXPECT_EQ(0, OV3CChecker::CheckMainElement(&memory, UTString("")));
  memory.GetClassNames()->InsertItem(new UTString("C"));
  EXPECT_EQ(0, OV3CChecker::CheckMainElement(&memory, UTString("C")));
  EXPECT_EQ("", environment.Messages());
  // Adding a block changes the answer for C. While the model had only classes, naming one as main
  // was silent; with a block present it draws a warning, though the result is still 0.
  memory.GetBlockNames()->InsertItem(new UTString("B"));
  EXPECT_EQ(0, OV3CChecker::CheckMainElement(&memory, UTString("B")));
  EXPECT_EQ(0, OV3CChecker::CheckMainElement(&memory, UTString("C")));
  // A name that is neither a block nor a class is the one case that fails.
  EXPECT_EQ(1, OV3CChecker::CheckMainElement(&memory, UTString("X")));
  // The text covers the whole test, so it also shows that naming the block B logged nothing.
  EXPECT_EQ("Warning:\n\tThe declared main element \"C\" is for a class but there exists at least "
            "one block in the model.\nError:\n\tThe declared main element \"X\" does not match a "
            "defined block or class.\n",
            environment.Messages());
}

TEST(OV3CChecker, VariableUseInActionsAndAssertions) {
  Environment environment;
  UTAVLTree* variables = NameTree();
  // The attribute decides the kind: init makes s a state variable, to be set in actions, and reset
  // makes f a flow variable, to be set in assertions.
  variables->InsertItem(Var("s", OV3TypedElement::BOOLEAN, {Init(Bool(true))}));
  variables->InsertItem(Var("f", OV3TypedElement::BOOLEAN, {Attr("reset", Bool(true))}));
  struct Case {
    const char* name;
    const char* target;
    // Tells whether the instruction is checked as part of an action or of an assertion; the same
    // assignment is right in one and wrong in the other.
    bool inAction;
    int result;
    const char* message;
  };
  const Case cases[] = {
      {"state in action", "s", true, 0, ""},
      {"flow in assertion", "f", false, 0, ""},
      {"flow in action", "f", true, 1,
       "Error in File \"m.ov\" at line 4:\n\tFlow variable \"f\" updated in an action.\n"},
      {"state in assertion", "s", false, 1,
       "Error in File \"m.ov\" at line 4:\n\tState variable \"s\" updated in an assertion.\n"},
      {"unknown", "u", true, 1, "Error in File \"m.ov\" at line 4:\n\tUndefined variable \"u\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One Environment serves all cases and its log keeps growing, so the text so far is noted and
    // cut off before the comparison.
    std::string before = environment.Messages();
    // The assignment is wrapped in a sequence inside an if, so the check has to go down through
    // both to find it.
    OV3Instruction* instruction =
        IfThen(Bool(true), Sequence({Assign(Ref(c.target, 4), Bool(false))}));
    EXPECT_EQ(c.result,
              OV3CChecker::CheckVariablesInstructionConsistency(instruction, variables, c.inAction));
    EXPECT_EQ(c.message, environment.Messages().substr(before.size()));
  }
  // No model takes this tree, so the test frees it together with its variables.
  variables->DeleteWithItems(OV3Variable::Free);
}

TEST(OV3CChecker, ClassesPrunedAwayAreNotUndefinedForOtherTopLevelBlocks) {
  Environment environment;
  OV3Model* model = NewModel(NewBlock("Main"));
  OV3Block* library = NewBlock("Library");
  // Library is a top-level block but not the main one, so its extends does not keep Base in the
  // model. Base is pruned, yet it was declared, and only Ghost, which never existed, may be called
  // undefined.
  library->GetExtendedClasses()->InsertItemLast(Extends("Base", {}, 3));
  library->GetExtendedClasses()->InsertItemLast(Extends("Ghost", {}, 4));
  model->GetBlocks()->InsertItem(library);
  model->GetClasses()->InsertItem(NewClass("Base"));
  EXPECT_EQ(3, OV3CChecker::CheckOV3Model(*model));
  // Main uses no class, so the tree ends up empty.
  EXPECT_EQ("", Names(model->GetClasses()));
  EXPECT_EQ("Error in File \"m.ov\" at line 4:\n\tUndefined class \"Ghost\" included in "
            "\"Library\".\n",
            environment.Messages());
  delete model;
}
