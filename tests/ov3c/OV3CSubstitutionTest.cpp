// Tests of the embeds substitution: existence of targets, rewriting of names in every part of a
// block, nested blocks and their own embeds.
#include "ov3c/compiler/OV3CSubstitution.h"

#include <string>

#include <gtest/gtest.h>

#include "ov3c/compiler/OV3CReplaceElements.h"
#include "tests/ov3c/OV3CExpandTestSupport.h"

using namespace ov3cexpand;

namespace {

// Main declares block b (variable v, event e, block inner) and variable inst of class C, and
// the block c that holds the embeds under test.
struct Hierarchy {
  // The tests delete only this pointer; main and c are nodes inside the model and must not be used
  // after that.
  OV3Model* model;
  OV3Block* main;
  OV3Block* c;
};

// Each call gives a fresh tree, which the caller deletes through model. c is placed directly in
// main, so for an embed written in c the prefix owner means main.
Hierarchy Build() {
  OV3Block* main = NewBlock("Main");
  OV3Block* b = AddBlock(main, NewBlock("b"));
  b->GetVariables()->InsertItem(Var("v", OV3TypedElement::BOOLEAN, {}));
  b->GetEvents()->InsertItem(Event("e", {}));
  AddBlock(b, NewBlock("inner"));
  main->GetVariables()->InsertItem(Instance("inst", "C"));
  // This variable has kind DOMAIN and a named type. It is declared in main, yet the lookup test
  // expects owner.mode not to be found.
  main->GetVariables()->InsertItem(
      Var("mode", OV3TypedElement::NAMED, {}, "Mode", OV3Variable::DOMAIN));
  // The clone makes b2 a second name for b. The lookup must follow it back: v is declared only in
  // b, but owner.b2.v is expected to be a basic variable.
  main->GetClones()->InsertItemLast(Clones("b", "b2"));
  OV3Block* c = AddBlock(main, NewBlock("c"));
  OV3Model* model = NewModel(main);
  // The class is registered in the model and not under main, so owner.inst.w can be found only by
  // going from the instance to its class C and then to w.
  OV3Class* aClass = NewClass("C");
  aClass->GetVariables()->InsertItem(Var("w", OV3TypedElement::BOOLEAN, {}));
  model->GetClasses()->InsertItem(aClass);
  return {model, main, c};
}

}  // namespace

TEST(OV3CSubstitution, TargetsAreLookedUp) {
  struct Case {
    const char* path;
    int kind;  // -1: not found
  };
  // Paths are resolved as seen from c. A bare b is refused because it begins with neither main nor
  // owner, and owner.owner.b because the second owner would climb above main.
  const Case cases[] = {
      {"owner.b", OV3EmbeddedElement::DECLARED_BLOCK},
      {"main.b.v", OV3EmbeddedElement::BASIC_VARIABLE},
      {"owner.b.e", OV3EmbeddedElement::EVENT},
      {"owner.b.inner", OV3EmbeddedElement::DECLARED_BLOCK},
      {"owner.inst", OV3EmbeddedElement::INSTANCE},
      {"owner.inst.w", OV3EmbeddedElement::BASIC_VARIABLE},
      {"owner.b2", OV3EmbeddedElement::CLONE_ALIAS},
      {"owner.b2.v", OV3EmbeddedElement::BASIC_VARIABLE},
      {"owner.mode", -1},
      {"owner.b.missing", -1},
      {"b", -1},
      {"owner.owner.b", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Environment environment;
    Hierarchy h = Build();
    // This declaration is not inserted in c's embeds, so deleting the model does not reach it and
    // the test deletes it separately.
    OV3EmbeddedElement* declaration = Embeds(c.path, "x");
    OV3CSubstitution substitution(*h.model);
    EXPECT_EQ(c.kind >= 0, substitution.CheckExistEmbeddedElement(*declaration, *h.c));
    if (c.kind >= 0) {
      // The declaration was built from a path and an alias alone; after a successful check it must
      // report the kind of its target, so the kind is read only when a target is expected.
      EXPECT_EQ(c.kind, declaration->GetEmbeddedKind());
    }
    delete declaration;
    delete h.model;
  }
}

TEST(OV3CSubstitution, AliasesAreRewrittenEverywhereInTheBlock) {
  Environment environment;
  Hierarchy h = Build();
  OV3Block* c = h.c;
  static_cast<OV3Block*>(c)->GetEmbeds()->InsertItemLast(Embeds("owner.b", "x"));
  OV3Attribute* init = Attr("init", Ref("x.v"));
  c->GetVariables()->InsertItem(Var("y", OV3TypedElement::BOOLEAN, {init}));
  // Block b has no q, and still x.q must become owner.b.q: the alias is replaced without asking
  // whether the rest of the path exists.
  OV3Parameter* parameter = Param("p", Ref("x.q"));
  c->GetParameters()->InsertItem(parameter);
  // The three operands mark the limits of the match: x.v has the alias as its first part, x is the
  // whole name, and xx.v only starts with the same letter and must stay as it is.
  OV3Observer* observer = Observer("o", Op(OV3Expression::AND, {Ref("x.v"), Ref("xx.v"), Ref("x")}));
  c->GetObservers()->InsertItem(observer);
  OV3SynchronizedEvent* named = Member("x.e");
  // The text is read again through this pointer after the substitution, so the rewrite must leave
  // this instruction alive and change its operands.
  OV3Instruction* action = Assign(Ref("x.v"), Bool(false));
  c->GetTransitions()->InsertItemLast(Transition("t", {named, Member(Ref("x.v"), action)}));
  // Hidden events are plain strings and not expression nodes, so they have to be rewritten in
  // their own way.
  c->GetHiddenEvents()->InsertItemLast(new UTString("x.e"));
  // A block nested in c sees the alias one level further down, and has embeds of its own.
  OV3Block* d = AddBlock(c, NewBlock("d"));
  d->GetEmbeds()->InsertItemLast(Embeds("owner.y", "z"));
  OV3Observer* nested = Observer("n", Op(OV3Expression::OR, {Ref("x.v"), Ref("z")}));
  d->GetObservers()->InsertItem(nested);

  OV3CSubstitution substitution(*h.model);
  // Zero here, with the empty message text checked at the end, means that no embed in c or d was
  // reported as undeclared.
  EXPECT_EQ(0, substitution.SubstituteElements());
  EXPECT_EQ("owner.b.v", Text(init->GetExpression()));
  EXPECT_EQ("owner.b.q", Text(parameter->GetExpression()));
  EXPECT_EQ("and(owner.b.v, xx.v, owner.b)", Text(observer->GetExpression()));
  EXPECT_EQ("owner.b.e", std::string(named->GetName().ToCString()));
  EXPECT_EQ("owner.b.v := false", Text(action));
  EXPECT_EQ("owner.b.e",
            std::string(static_cast<UTString*>(c->GetHiddenEvents()->GetFirstItem())->ToCString()));
  // In c, x stands for owner.b. Seen from d, one block deeper, the same target needs one more
  // owner, so x.v becomes owner.owner.b.v. The alias z is d's own and becomes owner.y with nothing
  // added.
  EXPECT_EQ("or(owner.owner.b.v, owner.y)", Text(nested->GetExpression()));
  EXPECT_EQ("", environment.Messages());
  delete h.model;
}

TEST(OV3CSubstitution, UndeclaredEmbedsStopTheExpansion) {
  struct Case {
    const char* path;
    bool topLevel;
  };
  // The first path lacks a main or owner prefix, the second is valid inside c but not in a block
  // without an owner, and the third has a good prefix and an unknown name.
  const Case cases[] = {{"b.v", false}, {"owner.b", true}, {"main.nothing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Environment environment;
    // The flag is set because this test goes through ReplaceElements; the tests that call
    // OV3CSubstitution directly leave it alone.
    environment.Memory().SetHasEmbeds(true);
    Hierarchy h = Build();
    OV3Block* holder = h.c;
    if (c.topLevel) {
      holder = NewBlock("top");
      // Placed among the model's blocks and not under main, the holder has no enclosing block for
      // owner to mean.
      h.model->GetBlocks()->InsertItem(holder);
    }
    // The line number 12 is passed only so that the message can be checked to give the place of
    // the embed itself.
    holder->GetEmbeds()->InsertItemLast(Embeds(c.path, "x", 12));
    EXPECT_EQ(1, OV3CReplaceElements(*h.model).ReplaceElements());
    EXPECT_EQ(std::string("Error in File \"m.ov\" at line 12:\n\tundeclared embeds \"") + c.path +
                  "\".\n",
              environment.Messages());
    delete h.model;
  }
}
