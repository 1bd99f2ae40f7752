// Tests of the clones expansion: block copies with their changes, class-instance copies, path
// resolution and the errors of unresolved paths and attributes.
#include "ov3c/compiler/OV3CBlocksCloner.h"

#include <string>

#include <gtest/gtest.h>

#include "ov3c/compiler/OV3CSearchElementFromPath.h"
#include "tests/ov3c/OV3CExpandTestSupport.h"

using namespace ov3cexpand;

namespace {

// Builds block models in memory, runs CloneClones on them and checks the copies, the untouched
// sources and the logged errors. A clones entry names a source path, an alias and a list of
// attribute changes; the path is resolved from the node that holds the entry, and the copy is
// added to that same node. The path search is also called directly, with the owner and root given
// by hand. The Environment stands first in each test, and its Messages return what was logged.
OV3Expression* AttributeValue(UTAVLTree* attributes, const char* name) {
  OV3Attribute* attribute = Named<OV3Attribute>(attributes, name);
  return attribute ? attribute->GetExpression() : nullptr;
}

// Block b: parameter p, observer o, variable x (init false), event e (delay), event f (no
// delay), nested block sub with variable y.
OV3Block* SourceBlock() {
  OV3Block* b = NewBlock("b", 10);
  b->GetParameters()->InsertItem(Param("p", Int(1)));
  b->GetObservers()->InsertItem(Observer("o", Ref("x")));
  b->GetVariables()->InsertItem(Var("x", OV3TypedElement::BOOLEAN, {Attr("init", Bool(false))}));
  b->GetEvents()->InsertItem(Event("e", {Attr("delay", Call("exponential", {Real(0.1)}))}));
  b->GetEvents()->InsertItem(Event("f", {}));
  b->GetTransitions()->InsertItemLast(
      Transition("t", {Member("e"), Member(Ref("x"), Assign(Ref("x"), Bool(true)))}));
  // The name q is declared nowhere in the block; the copy must carry the assertion over as it is,
  // without resolving names.
  b->GetAssertion()->InsertItemLast(Assign(Ref("q"), Ref("x")));
  // The line numbers 10 and 12 let the test see that copies keep the declaration lines of their
  // sources.
  OV3Block* sub = AddBlock(b, NewBlock("sub", 12));
  sub->GetVariables()->InsertItem(Var("y", OV3TypedElement::BOOLEAN, {Attr("init", Bool(false))}));
  return b;
}

}  // namespace

TEST(OV3CBlocksCloner, BlockCopiesTakeTheAliasAndTheChanges) {
  Environment environment;
  OV3Block* main = NewBlock("m");
  OV3Block* b = AddBlock(main, SourceBlock());
  // Changes are addressed by path inside the copy: p alone is a parameter, x.init an attribute of
  // a variable, sub.y.init one in a nested block. The change nothing.here matches no element and
  // is passed over without a message, so the result stays 0.
  main->GetClones()->InsertItemLast(Clones(
      "b", "c",
      {Attr("p", Int(3)), Attr("x.init", Bool(true)), Attr("e.delay", Call("Dirac", {Real(2.0)})),
       Attr("f.delay", Real(1.0)), Attr("sub.y.init", Bool(true)), Attr("nothing.here", Int(0)),
       Attr("x.reset", Bool(false))}));
  OV3Model* model = NewModel(main);
  ASSERT_EQ(0, OV3CBlocksCloner(*model).CloneClones());
  EXPECT_EQ("b,c", Names(main->GetDeclaredBlocks()));
  // Entries are removed once expanded, so a second run would find nothing left to clone.
  EXPECT_TRUE(main->GetClones()->IsEmpty());
  OV3Block* c = Named<OV3Block>(main->GetDeclaredBlocks(), "c");
  EXPECT_EQ(main, c->GetParent());
  // The copy reports the line of its source block, not that of the clones entry.
  EXPECT_EQ(10, c->GetLineDeclaration());
  EXPECT_EQ("x", Names(c->GetVariables()));
  EXPECT_EQ("3", Text(Named<OV3Parameter>(c->GetParameters(), "p")->GetExpression()));
  // The source keeps 1 while the copy has 3, so the copy must own its expressions instead of
  // sharing them.
  EXPECT_EQ("1", Text(Named<OV3Parameter>(b->GetParameters(), "p")->GetExpression()));
  UTAVLTree* x = Named<OV3Variable>(c->GetVariables(), "x")->GetAttributes();
  EXPECT_EQ("true", Text(AttributeValue(x, "init")));
  // A variable gains an attribute it did not have, unlike the event f further down.
  EXPECT_EQ("false", Text(AttributeValue(x, "reset")));
  EXPECT_EQ("false",
            Text(AttributeValue(Named<OV3Variable>(b->GetVariables(), "x")->GetAttributes(), "init")));
  EXPECT_EQ("Dirac(2.0)",
            Text(AttributeValue(Named<OV3Event>(c->GetEvents(), "e")->GetAttributes(), "delay")));
  // An event without that attribute gets none.
  EXPECT_EQ(nullptr, AttributeValue(Named<OV3Event>(c->GetEvents(), "f")->GetAttributes(), "delay"));
  OV3Block* sub = Named<OV3Block>(c->GetDeclaredBlocks(), "sub");
  ASSERT_NE(nullptr, sub);
  // Parents have to be set again inside the copy; a nested block still pointing to b would make
  // paths through owner climb into the source.
  EXPECT_EQ(c, sub->GetParent());
  EXPECT_EQ(12, sub->GetLineDeclaration());
  EXPECT_EQ("true",
            Text(AttributeValue(Named<OV3Variable>(sub->GetVariables(), "y")->GetAttributes(), "init")));
  OV3Transition* t = static_cast<OV3Transition*>(c->GetTransitions()->GetFirstItem());
  EXPECT_EQ("t", std::string(t->GetName().ToCString()));
  EXPECT_EQ(2, t->GetSynchronizedEvents()->GetItemNumber());
  EXPECT_EQ("q := x", Text(static_cast<OV3Instruction*>(c->GetAssertion()->GetFirstItem())));
  EXPECT_EQ("", environment.Messages());
  delete model;
}

TEST(OV3CBlocksCloner, ClassInstancesAreCopiedWithTheirAttributes) {
  Environment environment;
  OV3Block* main = NewBlock("m");
  main->GetVariables()->InsertItem(Instance("v", "C", {Attr("lambda", Real(0.1))}));
  main->GetClones()->InsertItemLast(Clones("v", "w", {Attr("lambda", Real(0.2))}));
  main->GetClones()->InsertItemLast(Clones("v", "z", {Attr("mu", Real(0.2), 7)}));
  OV3Model* model = NewModel(main);
  model->GetClasses()->InsertItem(NewClass("C"));
  EXPECT_EQ(1, OV3CBlocksCloner(*model).CloneClones());
  EXPECT_EQ("v,w,z", Names(main->GetVariables()));
  OV3Variable* w = Named<OV3Variable>(main->GetVariables(), "w");
  EXPECT_EQ(OV3Variable::CLASS, w->GetKind());
  EXPECT_EQ("C", std::string(w->GetTypeName().ToCString()));
  EXPECT_EQ("0.2", Text(AttributeValue(w->GetAttributes(), "lambda")));
  // The source instance keeps its own value after w has been changed.
  EXPECT_EQ("0.1", Text(AttributeValue(
                       Named<OV3Variable>(main->GetVariables(), "v")->GetAttributes(), "lambda")));
  EXPECT_EQ("Error in File \"m.ov\" at line 7:\n\tundeclared attribute to clone \"mu\".\n",
            environment.Messages());
  delete model;
}

TEST(OV3CBlocksCloner, PathsResolveFromOwnerAndRoot) {
  Environment environment;
  OV3Block* main = NewBlock("main");
  OV3Block* a = AddBlock(main, NewBlock("a"));
  OV3Block* b = AddBlock(a, NewBlock("b"));
  OV3Block* inner = AddBlock(b, NewBlock("inner"));
  OV3Model* model = NewModel(main);
  UTAVLTree* attributes = nullptr;
  struct Case {
    const char* path;
    OV3StructuralNode* owner;
    OV3StructuralNode* found;
  };
  // The prefix owner climbs to the parent: owner.b asked from b goes up to a and down to b again.
  // At the top block there is no parent, so owner.a gives null, as does a path whose last step
  // does not exist.
  const Case cases[] = {
      {"main.a.b", inner, b}, {"owner.b", b, b},   {"b", a, b},
      {"a.b.inner", main, inner}, {"owner.a", main, nullptr}, {"a.x", main, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.found, OV3CSearchElementFromPath::SearchStructuralElement(
                           UTString(c.path), c.owner, main, *model, attributes));
  }
  delete model;
}

TEST(OV3CBlocksCloner, UnresolvedPathIsReported) {
  Environment environment;
  OV3Block* main = NewBlock("m");
  main->GetClones()->InsertItemLast(Clones("owner.b", "c", {}, 4));
  OV3Model* model = NewModel(main);
  EXPECT_EQ(1, OV3CBlocksCloner(*model).CloneClones());
  EXPECT_EQ("Error in File \"m.ov\" at line 4:\n\tcannot clone element \"owner.b\".\n",
            environment.Messages());
  delete model;
}

TEST(OV3CBlocksCloner, ClonesInsideAClassResolveFromTheClass) {
  Environment environment;
  OV3Block* main = NewBlock("m");
  OV3Model* model = NewModel(main);
  OV3Class* aClass = NewClass("C");
  AddBlock(aClass, NewBlock("part"));
  OV3Block* holder = AddBlock(aClass, NewBlock("holder"));
  // Inside a class the prefix main stands for the class itself: part lies in C and not in the
  // model's block m. The copy goes into holder, where the entry was written, not beside its
  // source.
  holder->GetClones()->InsertItemLast(Clones("main.part", "copy"));
  model->GetClasses()->InsertItem(aClass);
  EXPECT_EQ(0, OV3CBlocksCloner(*model).CloneClones());
  EXPECT_EQ("copy", Names(holder->GetDeclaredBlocks()));
  delete model;
}
