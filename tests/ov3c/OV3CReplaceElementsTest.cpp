// Tests of the expansion of operator and function calls: simultaneous substitution, paths
// through formals, nested and recursive operators, functions, warnings and errors.
#include "ov3c/compiler/OV3CReplaceElements.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/ov3c/OV3CExpandTestSupport.h"

using namespace ov3cexpand;

namespace {

// A model whose main block has one observer "o" holding the expression, with the operators.
struct OperatorModel {
  OV3Model* model;
  // Points into the main block of the model, so it must not be used once the model is deleted.
  OV3Observer* observer;
};

// The tests delete only the model, never the observer or the operators inserted here.
OperatorModel WithObserver(OV3Expression* expression,
                           std::initializer_list<OV3Operator*> operators) {
  OV3Block* main = NewBlock("Main");
  OV3Observer* observer = Observer("o", expression);
  main->GetObservers()->InsertItem(observer);
  OV3Model* model = NewModel(main);
  for (OV3Operator* op : operators) model->GetOperators()->InsertItem(op);
  return {model, observer};
}

}  // namespace

// The call of max stays as it is and gives no message, although no operator of that name is
// declared: it is a known name in an observer.
TEST(OV3CReplaceElements, NothingToExpandChangesNothing) {
  Environment environment;
  OperatorModel m = WithObserver(Call("max", {Ref("x"), Ref("y")}), {});
  EXPECT_EQ(0, OV3CReplaceElements(*m.model).ReplaceElements());
  EXPECT_EQ("max(x, y)", Text(m.observer->GetExpression()));
  EXPECT_EQ("", environment.Messages());
  delete m.model;
}

// A call that no context knows would be written as an element no GTS reader accepts: an error
// at its line, whether or not the model declares operators.
TEST(OV3CReplaceElements, CallOfAnOperatorDeclaredNowhereIsAnError) {
  // Both runs expect the same error, so the check must not depend on there being an operator to
  // expand.
  for (bool withOperator : {false, true}) {
    SCOPED_TRACE(withOperator ? "some operator declared" : "no operator declared");
    Environment environment;
    OperatorModel m =
        withOperator ? WithObserver(Call("nosuch", {Ref("x"), Ref("x")}, 6),
                                    {Operator("f", {"x"}, Ref("x"))})
                     : WithObserver(Call("nosuch", {Ref("x"), Ref("x")}, 6), {});
    EXPECT_EQ(1, OV3CReplaceElements(*m.model).ReplaceElements());
    EXPECT_EQ("Error in File \"m.ov\" at line 6:\n\tundefined OperatorCall \"nosuch\".\n",
              environment.Messages());
    delete m.model;
  }
}

// The formals of f are x and y, and the call f(y, 1) tells simultaneous substitution from
// stepwise: replacing x by y and then y by 1 would give add(1, 1) instead of add(y, 1). In g the
// formal is the head of a path, so x.w.v with b1 for x becomes b1.w.v.
TEST(OV3CReplaceElements, OperatorCallsAreInlined) {
  struct Case {
    const char* name;
    // A function and not a ready expression, so that each case builds its own tree inside the
    // loop, after its Environment exists.
    OV3Expression* (*expression)();
    const char* expanded;
  };
  const Case cases[] = {
      {"arguments substituted simultaneously", [] { return Call("f", {Ref("y"), Int(1)}); },
       "add(y, 1)"},
      {"formal as the head of a path", [] { return Call("g", {Ref("b1")}); },
       "mul(b1.v, b1.w.v)"},
      {"nested operator calls", [] { return Call("h", {Ref("a")}); }, "mul(add(a, 1), 2)"},
      {"call as an argument", [] { return Call("f", {Call("f", {Ref("a"), Int(2)}), Int(3)}); },
       "add(add(a, 2), 3)"},
      {"call inside an argument", [] {
         return Call("twice", {Op(OV3Expression::ADD, {Int(1), Call("f", {Ref("a"), Int(2)})})});
       },
       "mul(add(1, add(a, 2)), 2)"},
      {"operator without formals calling another", [] { return Call("k", {}); },
       "add(5, 1)"},
      // A parameter actual must not turn the untouched references into parameter references.
      {"name containing a formal without being it", [] { return Call("m", {ParamRef("q")}); },
       "add(xv, xx.v)"},
      {"formal inside a longer path", [] { return Call("g", {ParamRef("p")}); },
       "mul($p.v, $p.w.v)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment environment;
    // All operators are declared for every case, and those a case does not call must give no
    // message.
    OperatorModel m = WithObserver(
        c.expression(),
        {Operator("f", {"x", "y"}, Op(OV3Expression::ADD, {Ref("x"), Ref("y")})),
         Operator("g", {"x"}, Op(OV3Expression::MUL, {Ref("x.v"), Ref("x.w.v")})),
         Operator("h", {"x"}, Op(OV3Expression::MUL, {Call("f", {Ref("x"), Int(1)}), Int(2)})),
         Operator("twice", {"x"}, Op(OV3Expression::MUL, {Ref("x"), Int(2)})),
         Operator("k", {}, Call("f", {Int(5), Int(1)})),
         Operator("m", {"x"}, Op(OV3Expression::ADD, {Ref("xv"), Ref("xx.v")}))});
    EXPECT_EQ(0, OV3CReplaceElements(*m.model).ReplaceElements());
    EXPECT_EQ(c.expanded, Text(m.observer->GetExpression()));
    EXPECT_EQ("", environment.Messages());
    delete m.model;
  }
}

// The test keeps its pointer to the call and reads the result through it, so the expansion has to
// rewrite that node in place. The line stays 42, that of the call. The body has a plain x.v, but
// the argument is a parameter reference, so the path built from both is one too, shown by the
// dollar sign.
TEST(OV3CReplaceElements, InlinedCallKeepsItsLocationAndPathsTheArgumentKind) {
  Environment environment;
  OV3Expression* call = Call("g", {ParamRef("b1")}, 42);
  OperatorModel m = WithObserver(call, {Operator("g", {"x"}, Ref("x.v"))});
  EXPECT_EQ(0, OV3CReplaceElements(*m.model).ReplaceElements());
  EXPECT_EQ("$b1.v", Text(call));
  EXPECT_EQ(42, call->GetLineDeclaration());
  delete m.model;
}

TEST(OV3CReplaceElements, OperatorErrors) {
  struct Case {
    const char* name;
    OV3Expression* (*expression)();
    const char* message;
  };
  // A constant may replace a formal that stands alone, as f(y, 1) shows above, but g uses x as the
  // head of x.v, and no path can start with 1. The message for that case has the line of the call,
  // 8.
  const Case cases[] = {
      {"self recursion", [] { return Call("r", {Int(1)}); },
       "Error in File \"m.ov\" at line 1:\n\tThe operator \"r\" calls itself, directly or "
       "through other operators.\n"},
      {"wrong argument count", [] { return Call("f", {Int(1)}, 9); },
       "Error in File \"m.ov\" at line 9:\n\tArguments number of the OperatorCall \"f\".\n"},
      {"constant standing for a path", [] { return Call("g", {Int(1)}, 8); },
       "Error in File \"m.ov\" at line 8:\n\tThe argument given for \"x\" in the call of \"g\" "
       "is not an element, so the path \"x.v\" cannot be built.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment environment;
    bool recursive = std::string(c.name) == "self recursion";
    OperatorModel m = WithObserver(
        c.expression(),
        {Operator("f", {"x", "y"}, Op(OV3Expression::ADD, {Ref("x"), Ref("y")})),
         Operator("g", {"x"}, Ref("x.v"))});
    // The cycle is added for its own case only, so the other two cases meet just the error they
    // are about.
    if (recursive) {
      // r calls s, which calls r back.
      m.model->GetOperators()->InsertItem(Operator("r", {"x"}, Call("s", {Ref("x")})));
      m.model->GetOperators()->InsertItem(Operator("s", {"x"}, Call("r", {Ref("x")})));
    }
    // The cycle can be entered through r or through s, yet exactly one message is expected, and it
    // names r.
    EXPECT_EQ(1, OV3CReplaceElements(*m.model).ReplaceElements());
    EXPECT_EQ(c.message, environment.Messages());
    delete m.model;
  }
}

// Whether a name is known depends on where the call stands: exponential passes in a delay and max
// in an observer, but min in the delay and Weibull in the observer are each warned about. These
// are warnings, so the result stays 0, unlike the name nosuch above, which is an error.
TEST(OV3CReplaceElements, UndefinedCallsAreWarnedByContext) {
  Environment environment;
  OV3Block* main = NewBlock("Main");
  main->GetEvents()->InsertItem(Event(
      "e", {Attr("delay", Call("exponential", {Call("min", {Real(1.0), Real(2.0)}, 3)}))}));
  main->GetObservers()->InsertItem(
      Observer("o", Op(OV3Expression::ADD, {Call("Weibull", {Real(1.0)}, 4),
                                           Call("max", {Int(1), Int(2)}), Call("f", {Int(1)})})));
  OV3Model* model = NewModel(main);
  model->GetOperators()->InsertItem(Operator("f", {"x"}, Ref("x")));
  EXPECT_EQ(0, OV3CReplaceElements(*model).ReplaceElements());
  // Inlining f brings in no named call, so nothing is walked again: one warning each.
  EXPECT_EQ("Warning in File \"m.ov\" at line 3:\n\tundefined OperatorCall \"min\".\n"
            "Warning in File \"m.ov\" at line 4:\n\tundefined OperatorCall \"Weibull\".\n",
            environment.Messages());
  delete model;
}

// As with operators, the instruction that held the call is rewritten in place and keeps its line.
// The call set(y, 1) has an actual named like the second formal; replacing one formal after the
// other would turn x := y into 1 := 1 instead of y := 1.
TEST(OV3CReplaceElements, FunctionCallsAreInlined) {
  Environment environment;
  OV3Block* main = NewBlock("Main");
  OV3Instruction* one = FunctionCall("set", {Ref("y"), Int(1)}, 20);
  OV3Instruction* three = FunctionCall("swap3", {Ref("a"), Ref("b.c")}, 21);
  // The call is below an if inside a transition, and its argument is an operator call, so both
  // kinds of expansion have to reach it: f(2) becomes mul(2, 3).
  OV3Instruction* guarded = IfThen(Ref("go"), FunctionCall("set", {Ref("p"), Call("f", {Int(2)})}));
  main->GetAssertion()->InsertItemLast(one);
  main->GetAssertion()->InsertItemLast(three);
  main->GetTransitions()->InsertItemLast(Transition("t", {Member(Bool(true), guarded)}));
  OV3Model* model = NewModel(main);
  model->GetOperators()->InsertItem(Operator("f", {"x"}, Op(OV3Expression::MUL, {Ref("x"), Int(3)})));
  model->GetFunctions()->InsertItem(Function("set", {"x", "y"}, {Assign(Ref("x"), Ref("y"))}));
  model->GetFunctions()->InsertItem(
      Function("swap3", {"u", "v"},
               {Assign(Ref("u"), Ref("v")), Assign(Ref("v.w"), Ref("u")), Assign(Ref("u"), Int(0))}));
  EXPECT_EQ(0, OV3CReplaceElements(*model).ReplaceElements());
  EXPECT_EQ("y := 1", Text(one));
  EXPECT_EQ(20, one->GetLineDeclaration());
  // A body of several instructions becomes a block, while the single instruction of set takes the
  // place of the call without braces. The path v.w with b.c for v gives b.c.w.
  EXPECT_EQ("{ a := b.c; b.c.w := a; a := 0 }", Text(three));
  EXPECT_EQ(21, three->GetLineDeclaration());
  EXPECT_EQ("if go then p := mul(2, 3)", Text(guarded));
  EXPECT_EQ("", environment.Messages());
  delete model;
}

// With no function declared at all, a call is still reported where it stands.
TEST(OV3CReplaceElements, CallWithoutAnyFunctionDeclaredIsReported) {
  Environment environment;
  OV3Block* main = NewBlock("Main");
  main->GetAssertion()->InsertItemLast(FunctionCall("nowhere", {Ref("a")}, 7));
  OV3Model* model = NewModel(main);
  EXPECT_EQ(1, OV3CReplaceElements(*model).ReplaceElements());
  EXPECT_EQ("Error in File \"m.ov\" at line 7:\n\tUndefined FunctionCall \"nowhere\".\n",
            environment.Messages());
  delete model;
}

TEST(OV3CReplaceElements, FunctionErrors) {
  struct Case {
    const char* name;
    const char* callee;
    int arguments;
    const char* message;
  };
  const Case cases[] = {
      {"undefined", "nowhere", 0,
       "Error in File \"m.ov\" at line 5:\n\tUndefined FunctionCall \"nowhere\".\n"},
      {"argument count", "set", 1,
       "Error in File \"m.ov\" at line 5:\n\tArguments number of the FunctionCall \"set\".\n"},
      {"nested call", "outer", 1,
       "Error in File \"m.ov\" at line 30:\n\tFunctionCall \"set\" cannot call another "
       "FunctionCall.\n"},
      {"nested call without formals", "bare", 0,
       "Error in File \"m.ov\" at line 31:\n\tFunctionCall \"set\" cannot call another "
       "FunctionCall.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment environment;
    OV3Block* main = NewBlock("Main");
    // Only none or one argument can be built here: any count other than 0 gives the single
    // argument a. One is too few for set, which has two formals.
    OV3Instruction* call = c.arguments ? FunctionCall(c.callee, {Ref("a")}, 5)
                                       : FunctionCall(c.callee, {}, 5);
    main->GetAssertion()->InsertItemLast(call);
    OV3Model* model = NewModel(main);
    model->GetFunctions()->InsertItem(Function("set", {"x", "y"}, {Assign(Ref("x"), Ref("y"))}));
    model->GetFunctions()->InsertItem(
        Function("outer", {"x"}, {FunctionCall("set", {Ref("x"), Int(1)}, 30)}));
    model->GetFunctions()->InsertItem(
        Function("bare", {}, {FunctionCall("set", {Ref("z"), Int(1)}, 31)}));
    EXPECT_EQ(1, OV3CReplaceElements(*model).ReplaceElements());
    EXPECT_EQ(c.message, environment.Messages());
    delete model;
  }
}
