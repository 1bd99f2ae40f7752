// Tests of the element cloner: name qualification level by level, model parameters, copies of
// declarations, transitions and instructions, duplicates.
#include "ov3c/compiler/OV3CModelCloner.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/ov3c/OV3CExpandTestSupport.h"

using namespace ov3cexpand;

namespace {

// A copy of the expression with the prefix, as text, and its resolved-path mark.
std::string Cloned(OV3CModelCloner& cloner, const char* prefix, OV3Expression* source,
                   bool* resolved = nullptr, OV3Expression** out = nullptr) {
  // The copy starts as null, so a clone that delivers nothing reads as unresolved and reaches Text
  // as null.
  OV3Expression* copy = nullptr;
  EXPECT_EQ(0, cloner.CloneExpression(UTString(prefix), *source, copy));
  if (resolved) *resolved = copy && copy->GetIsResolvedPath();
  if (out) *out = copy;
  return Text(copy);
}

}  // namespace

TEST(OV3CModelCloner, ReferencesClimbOneLevelPerCopy) {
  Environment environment;
  OV3CModelCloner cloner(nullptr, nullptr);
  struct Case {
    const char* source;
    const char* copy;
    bool resolved;
  };
  // A plain path takes the prefix. A leading "owner." uses up one level instead, so owner.y under
  // "b1." becomes y, and owner.owner.y keeps one "owner." for the next copy further up. A leading
  // "main." is dropped and the copy is marked as resolved, which lets later copies know that the
  // path is already absolute.
  const Case cases[] = {
      {"x", "b1.x", false},
      {"owner.y", "y", false},
      {"owner.owner.y", "owner.y", false},
      {"main.z", "z", true},
      {"sub.v", "b1.sub.v", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    bool resolved = false;
    EXPECT_EQ(c.copy, Cloned(cloner, "b1.", Ref(c.source), &resolved));
    EXPECT_EQ(c.resolved, resolved);
  }
}

// A subtree that names nothing is the same for every instance: the copy is the source itself.
// A subtree that names something is copied per instance, sharing only its name-free parts, and
// a later copy leaves an earlier one as it was. A marked constant is copied as before.
TEST(OV3CModelCloner, NameFreeSubtreesAreSharedAndNamedOnesCopied) {
  Environment environment;
  OV3CModelCloner cloner(nullptr, nullptr);
  // The mark alone decides here: the constant 7 names nothing, as 5 does, but it must still be
  // copied.
  OV3Expression* marked = Int(7);
  marked->SetIsTemplate();
  struct Case {
    const char* name;
    OV3Expression* source;
    const char* copy;
    bool shared;
  };
  const Case cases[] = {
      {"constant", Int(5), "5", true},
      {"symbol", Symbol("WORKING"), "'WORKING", true},
      {"call on constants", Call("exponential", {Real(1.0e-4)}), "exponential(0.0001)", true},
      {"operator on constants", Op(OV3Expression::NOT, {Bool(false)}), "not(false)", true},
      {"marked constant", marked, "7", false},
      {"call on a name", Call("exponential", {Ref("lambda")}), "exponential(b1.lambda)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OV3Expression* copy = nullptr;
    EXPECT_EQ(c.copy, Cloned(cloner, "b1.", c.source, nullptr, &copy));
    // Identity tells sharing from copying, since text cannot: the copy of the marked 7 also prints
    // as 7 but has to be another object.
    EXPECT_EQ(c.shared, copy == c.source);
  }

  OV3Expression* two = Int(2);
  // x names something and 2 does not, so each copy gets its own sum and its own x, while the
  // constant 2 is one object in the source and in both copies. A change made to that constant
  // through one copy would show in the others.
  OV3Expression* sum = Op(OV3Expression::ADD, {Ref("x"), two});
  OV3Expression* first = nullptr;
  OV3Expression* second = nullptr;
  EXPECT_EQ("add(b1.x, 2)", Cloned(cloner, "b1.", sum, nullptr, &first));
  EXPECT_EQ("add(b2.x, 2)", Cloned(cloner, "b2.", sum, nullptr, &second));
  ASSERT_NE(first, second);
  // The first copy is printed again after the second was made, which would reveal a cloner that
  // rewrites nodes it has already handed out.
  EXPECT_EQ("add(b1.x, 2)", Text(first));
  EXPECT_EQ("add(x, 2)", Text(sum));
  EXPECT_EQ(two, first->GetElements()->GetNthItem(2));
  EXPECT_EQ(two, second->GetElements()->GetNthItem(2));
  EXPECT_NE(first->GetElements()->GetNthItem(1), second->GetElements()->GetNthItem(1));
}

TEST(OV3CModelCloner, ResolvedPathsStayAbsoluteExceptInClassesWithBlocks) {
  Environment environment;
  OV3CModelCloner cloner(nullptr, nullptr);
  OV3Expression* once = nullptr;
  Cloned(cloner, "b1.", Ref("main.z"), nullptr, &once);
  // The first copy turned main.z into a resolved z, so a second copy under "top." leaves it as z
  // and does not make it top.z.
  EXPECT_EQ("z", Cloned(cloner, "top.", once));

  // The class-with-blocks mark comes from the node being copied.
  OV3Block* node = NewBlock("instance");
  node->SetIsClassWithBlock();
  // The observer holds the resolved z from above. The same expression that stayed z now has to
  // become top.z, because its node carries the mark.
  node->GetObservers()->InsertItem(Observer("o", once));
  UTAVLTree* variables = NameTree();
  UTAVLTree* events = NameTree();
  UTAVLTree* parameters = NameTree();
  UTAVLTree* observers = NameTree();
  UTList transitions, hidden, assertion;
  EXPECT_EQ(0, cloner.CloneFlatNode(UTString("top."), *node, *variables, *events, *parameters,
                                    *observers, transitions, hidden, assertion));
  EXPECT_EQ("top.z", Text(Named<OV3Observer>(observers, "top.o")->GetExpression()));
  delete node;
  for (UTAVLTree* tree : {variables, events, parameters, observers})
    tree->DeleteWithItems(OV3NamedElement::Free);
}

TEST(OV3CModelCloner, ModelParametersStayUnqualifiedAndAreCollectedOnce) {
  Environment environment;
  UTAVLTree* modelParameters = NameTree();
  modelParameters->InsertItem(Param("lambda", Real(1e-3)));
  UTAVLTree* used = NameTree();
  OV3CModelCloner cloner(modelParameters, used);
  // Text shows a parameter reference with a dollar sign. A plain reference to lambda turns into
  // one because the name is in modelParameters, while lambda_x merely begins with the same letters
  // and is qualified as usual, so the match must be on the full name.
  EXPECT_EQ("add($lambda, mul(b1.lambda_x, $lambda))",
            Cloned(cloner, "b1.",
                   Op(OV3Expression::ADD,
                      {Ref("lambda"), Op(OV3Expression::MUL, {Ref("lambda_x"), ParamRef("lambda")})})));
  // lambda is used twice, once as a reference and once as a parameter reference, but is collected
  // once.
  EXPECT_EQ("lambda", Names(used));
  // The parameter is released through modelParameters alone; used is deleted without a call to
  // free its items.
  delete used;
  modelParameters->DeleteWithItems(OV3Parameter::Free);
}

TEST(OV3CModelCloner, DeclarationsAndTransitions) {
  Environment environment;
  OV3CModelCloner cloner(nullptr, nullptr);
  OV3Block* node = NewBlock("b");
  // The attribute's expression climbs like any other reference, so owner.start under "b." becomes
  // start, while the attribute's own name stays plain init.
  node->GetVariables()->InsertItem(
      Var("x", OV3TypedElement::BOOLEAN, {Attr("init", Ref("owner.start"))}));
  node->GetEvents()->InsertItem(Event("fail", {Attr("delay", Call("exponential", {Ref("rate")}))}));
  node->GetParameters()->InsertItem(Param("rate", Real(0.5)));
  // The first member is an event given by name. The second has a guard and an action, with a
  // sequence and a conditional inside, so that the prefix has to reach nested instructions.
  node->GetTransitions()->InsertItemLast(Transition(
      "go", {Member("fail"), Member(Ref("x"), Sequence({Assign(Ref("x"), Bool(false)),
                                                        IfThen(Ref("y"), Assign(Ref("z"), Int(1)))}))}));
  node->GetHiddenEvents()->InsertItemLast(new UTString("fail"));
  node->GetAssertion()->InsertItemLast(Assign(Ref("f"), Ref("main.g")));

  UTAVLTree* variables = NameTree();
  UTAVLTree* events = NameTree();
  UTAVLTree* parameters = NameTree();
  UTAVLTree* observers = NameTree();
  UTList* transitions = new UTList();
  UTList* hidden = new UTList();
  UTList assertion;
  // The prefix is passed in with its dot and is put before names as it stands; the name of the
  // node adds nothing to it.
  ASSERT_EQ(0, cloner.CloneFlatNode(UTString("b."), *node, *variables, *events, *parameters,
                                    *observers, *transitions, *hidden, assertion));
  EXPECT_EQ("b.x", Names(variables));
  OV3Variable* x = Named<OV3Variable>(variables, "b.x");
  OV3Attribute* init = static_cast<OV3Attribute*>(x->GetAttributes()->GetFirstItem());
  EXPECT_EQ("init", std::string(init->GetName().ToCString()));
  EXPECT_EQ("start", Text(init->GetExpression()));
  OV3Event* fail = Named<OV3Event>(events, "b.fail");
  ASSERT_NE(nullptr, fail);
  EXPECT_EQ("exponential(b.rate)",
            Text(static_cast<OV3Attribute*>(fail->GetAttributes()->GetFirstItem())->GetExpression()));
  EXPECT_EQ("b.rate", Names(parameters));
  OV3Transition* go = static_cast<OV3Transition*>(transitions->GetFirstItem());
  EXPECT_EQ("b.go", std::string(go->GetName().ToCString()));
  OV3SynchronizedEvent* named = static_cast<OV3SynchronizedEvent*>(go->GetSynchronizedEvents()->GetNthItem(1));
  OV3SynchronizedEvent* guarded = static_cast<OV3SynchronizedEvent*>(go->GetSynchronizedEvents()->GetNthItem(2));
  // The member is qualified in the same way as the declaration, so that it still names the copied
  // event b.fail.
  EXPECT_EQ("b.fail", std::string(named->GetName().ToCString()));
  EXPECT_EQ("b.x", Text(guarded->GetGuard()));
  // Both assigned names, the condition and the guard receive the prefix, including those two
  // levels down in the conditional.
  EXPECT_EQ("{ b.x := false; if b.y then b.z := 1 }", Text(guarded->GetAction()));
  EXPECT_EQ("b.fail", std::string(static_cast<UTString*>(hidden->GetFirstItem())->ToCString()));
  // The two sides follow different rules: f takes the prefix, whereas main.g only loses its head.
  EXPECT_EQ("b.f := g", Text(static_cast<OV3Instruction*>(assertion.GetFirstItem())));
  delete node;
  for (UTAVLTree* tree : {variables, events, parameters, observers})
    tree->DeleteWithItems(OV3NamedElement::Free);
  transitions->DeleteWithItems(OV3Transition::Free);
  hidden->DeleteWithItems(UTString::Free);
}

TEST(OV3CModelCloner, DuplicatesAndFunctionCallsFail) {
  Environment environment;
  OV3CModelCloner cloner(nullptr, nullptr);
  UTAVLTree* source = NameTree();
  source->InsertItem(Var("x", OV3TypedElement::BOOLEAN, {}));
  UTAVLTree* target = NameTree();
  EXPECT_EQ(0, cloner.CloneVariables(UTString("a."), *source, *target));
  // The first call put a.x into target, so the second meets its own name. It returns 1, tells the
  // duplicate and leaves the single a.x in place.
  EXPECT_EQ(1, cloner.CloneVariables(UTString("a."), *source, *target));
  EXPECT_EQ("Error: variable \"a.x\" has been already declared.\n", environment.Messages());
  EXPECT_EQ(1, target->GetItemNumber());

  OV3Instruction* copy = nullptr;
  EXPECT_EQ(1, cloner.CloneInstruction(UTString(""), *FunctionCall("f", {}), copy));
  EXPECT_EQ(nullptr, copy);
  // The log still holds just the duplicate message, so a function call is refused by the code 1
  // and a null copy, without a message.
  EXPECT_EQ("Error: variable \"a.x\" has been already declared.\n", environment.Messages());
  source->DeleteWithItems(OV3Variable::Free);
  target->DeleteWithItems(OV3Variable::Free);
}

// The copies of one element share the text of its qualified name (declaration, guard,
// assignment, synchronised member); each instance still gets its own names, and a name changed
// later on one copy changes no other.
TEST(OV3CModelCloner, CopiesOfOneElementShareTheirNameTextPerInstance) {
  Environment environment;
  OV3CModelCloner cloner(nullptr, nullptr);
  OV3Block* node = NewBlock("b");
  node->GetVariables()->InsertItem(Var("x", OV3TypedElement::BOOLEAN, {Attr("init", Bool(true))}));
  node->GetEvents()->InsertItem(Event("fail", {}));
  node->GetTransitions()->InsertItemLast(Transition(
      "fail", {Member("fail"), Member(Ref("x"), Sequence({Assign(Ref("x"), Bool(false))}))}));
  UTAVLTree* variables = NameTree();
  UTAVLTree* events = NameTree();
  UTAVLTree* parameters = NameTree();
  UTAVLTree* observers = NameTree();
  UTList* transitions = new UTList();
  UTList* hidden = new UTList();
  UTList assertion;
  // Both instances go into the same trees and lists. The transition of "b1." therefore stands at
  // position 1 and that of "b2." at position 2, which the loop below relies on; positions count
  // from 1.
  for (const char* prefix : {"b1.", "b2."})
    ASSERT_EQ(0, cloner.CloneFlatNode(UTString(prefix), *node, *variables, *events, *parameters,
                                      *observers, *transitions, *hidden, assertion));
  EXPECT_EQ("b1.x,b2.x", Names(variables));
  for (int i = 1; i <= 2; ++i) {
    const std::string instance = "b" + std::to_string(i) + ".";
    SCOPED_TRACE(instance);
    OV3Variable* x = Named<OV3Variable>(variables, (instance + "x").c_str());
    OV3Event* fail = Named<OV3Event>(events, (instance + "fail").c_str());
    ASSERT_NE(nullptr, x);
    ASSERT_NE(nullptr, fail);
    OV3Transition* go = static_cast<OV3Transition*>(transitions->GetNthItem(i));
    OV3SynchronizedEvent* named =
        static_cast<OV3SynchronizedEvent*>(go->GetSynchronizedEvents()->GetNthItem(1));
    OV3SynchronizedEvent* guarded =
        static_cast<OV3SynchronizedEvent*>(go->GetSynchronizedEvents()->GetNthItem(2));
    OV3Instruction* assign = static_cast<OV3Instruction*>(
        guarded->GetAction()->GetBlockOfInstructions()->GetFirstItem());
    EXPECT_EQ(instance + "x", Text(guarded->GetGuard()));
    // EXPECT_EQ on two C strings compares their addresses and not their characters. These four
    // checks therefore ask for one shared text and would fail on equal but separate ones.
    EXPECT_EQ(x->GetName().ToCString(), guarded->GetGuard()->GetName().ToCString());
    EXPECT_EQ(x->GetName().ToCString(), assign->GetLeftHandSide()->GetName().ToCString());
    EXPECT_EQ(fail->GetName().ToCString(), go->GetName().ToCString());
    EXPECT_EQ(fail->GetName().ToCString(), named->GetName().ToCString());
  }
  OV3Transition* first = static_cast<OV3Transition*>(transitions->GetNthItem(1));
  // The transition shares its text with the event b1.fail until this call, so SetName has to give
  // it another text and must not write into the shared one.
  first->SetName(UTString("renamed"));
  EXPECT_EQ("b1.fail,b2.fail", Names(events));
  EXPECT_EQ("renamed", std::string(first->GetName().ToCString()));
  delete node;
  for (UTAVLTree* tree : {variables, events, parameters, observers})
    tree->DeleteWithItems(OV3NamedElement::Free);
  transitions->DeleteWithItems(OV3Transition::Free);
  hidden->DeleteWithItems(UTString::Free);
}
