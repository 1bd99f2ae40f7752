// Tests of the Orvane model classes: name-order callbacks and their nulls, ownership on
// deletion (containers owned, attributes and expressions left to their factories), classes and
// blocks, events and the model's main element.
#include "ov3c/frontend/OV3Model.h"

#include <gtest/gtest.h>

#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3AttributeFactory.h"
#include "ov3c/frontend/OV3Block.h"
#include "ov3c/frontend/OV3Class.h"
#include "ov3c/frontend/OV3CloneElement.h"
#include "ov3c/frontend/OV3EmbeddedElement.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3FlatModel.h"
#include "ov3c/frontend/OV3Transition.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"

namespace {

// The comparison callback fixes the order by name, so what goes into these trees must be a named
// element.
UTAVLTree* Tree() { return new UTAVLTree(OV3NamedElement::CompareByName); }

OV3Block* EmptyBlock(const char* name) {
  // Every container is newly made, because the block deletes its containers and a shared one would
  // be deleted twice.
  return new OV3Block("m.ov", 1, name, Tree(), Tree(), Tree(), Tree(), new UTList(), new UTList(),
                      new UTList(), new UTList(), Tree(), new UTList(), new UTList());
}

// The virtual embeds are the one list that the caller supplies. The class takes it over, so the
// caller must not delete it.
OV3Class* EmptyClass(const char* name, UTList* virtualEmbeds) {
  return new OV3Class("m.ov", 1, name, Tree(), Tree(), Tree(), Tree(), new UTList(), new UTList(),
                      new UTList(), new UTList(), Tree(), new UTList(), virtualEmbeds,
                      new UTList(), new UTList(), new UTList());
}

}  // namespace

TEST(OV3Model, CompareCallbacksPutNullLast) {
  OV3NamedElement a("m.ov", 1, "a");
  OV3NamedElement b("m.ov", 2, "b");
  UTString key("b");
  EXPECT_LT(OV3NamedElement::CompareByName(&a, &b), 0);
  // The second argument of the CompareTo callbacks is a plain string and not an element, so the
  // two kinds of callback cannot be exchanged.
  EXPECT_EQ(0, OV3NamedElement::CompareToName(&b, &key));
  EXPECT_EQ(0, OV3NamedElement::CompareByName(nullptr, nullptr));
  // Null counts as greater than anything else: 1 with null on the left, -1 with null on the right,
  // and 0 only when both are null, which keeps the order consistent.
  EXPECT_EQ(1, OV3NamedElement::CompareToName(nullptr, &key));
  EXPECT_EQ(-1, OV3NamedElement::CompareToName(&a, nullptr));
  EXPECT_EQ(1, OV3NamedElement::CompareByName(nullptr, &a));

  OV3TypedElement t1("m.ov", 1, "x", OV3TypedElement::NAMED, "Alpha");
  OV3TypedElement t2("m.ov", 1, "y", OV3TypedElement::NAMED, "Beta");
  EXPECT_LT(OV3TypedElement::CompareByTypeName(&t1, &t2), 0);
  EXPECT_EQ(1, OV3TypedElement::CompareToTypeName(nullptr, &key));
  OV3CloneElement clone("m.ov", 1, "E", "F", nullptr, false);
  UTString alias("F");
  // The clone is of E under the alias F, so a match with "F" shows that the alias is compared and
  // not the cloned name.
  EXPECT_EQ(0, OV3CloneElement::CompareToAlias(&clone, &alias));
  EXPECT_EQ(-1, OV3CloneElement::CompareByAlias(&clone, nullptr));
}

TEST(OV3Model, BlocksAndClassesTellTheirKindAndVirtuality) {
  OV3Block* block = EmptyBlock("B");
  EXPECT_TRUE(block->IsBlock());
  EXPECT_EQ(OV3StructuralNode::BLOCK, block->GetType());
  OV3Class* plain = EmptyClass("C", new UTList());
  EXPECT_FALSE(plain->IsBlock());
  EXPECT_EQ(OV3StructuralNode::CLASS, plain->GetType());
  EXPECT_FALSE(plain->GetIsVirtual());
  plain->SetIsVirtual();
  EXPECT_TRUE(plain->GetIsVirtual());
  UTList* embeds = new UTList();
  // One virtual embed in the list is enough to make the class virtual; SetIsVirtual is not called
  // for it. The list is filled before the class is built.
  embeds->InsertItemLast(new OV3EmbeddedElement("m.ov", 1, "E.x", "y", true));
  OV3Class* withVirtual = EmptyClass("V", embeds);
  EXPECT_TRUE(withVirtual->GetIsVirtual());
  OV3Block::Free(block);
  OV3Class::Free(plain);
  OV3Class::Free(withVirtual);
  OV3Block::Free(nullptr);
}

TEST(OV3Model, EventTransitionsAreAppendedAfterWhatTheListHeld) {
  // The transitions are locals declared after the event, so they are destroyed before it. The
  // event therefore must not own or touch them in its destructor.
  OV3Event event("m.ov", 1, "e", Tree());
  OV3Transition t1("m.ov", 2, "e", new UTList());
  OV3Transition t2("m.ov", 3, "e", new UTList());
  event.AddTransition(t1);
  event.AddTransition(t2);
  int marker = 0;
  UTList out;
  // The list takes untyped pointers, so the address of an int can serve as an item already
  // present. It must stay first, which shows that GetTransitions does not clear the list it is
  // given.
  out.InsertItemLast(&marker);
  event.GetTransitions(out);
  ASSERT_EQ(3, out.GetItemNumber());
  EXPECT_EQ(&marker, out.GetNthItem(1));
  EXPECT_EQ(&t1, out.GetNthItem(2));
  EXPECT_EQ(&t2, out.GetNthItem(3));
}

TEST(OV3Model, DeletingElementsLeavesAttributesToTheirFactory) {
  OV3AttributeFactory::SetUp();
  OV3ExpressionFactory::SetUp();
  OV3Expression* value = OV3ExpressionFactory::Get()->CreateExpression("m.ov", 1, UTVariant(true));
  OV3Attribute* init = OV3AttributeFactory::Get()->NewAttribute("m.ov", 1, "init", value, false);
  UTAVLTree* first = Tree();
  UTAVLTree* second = Tree();
  first->InsertItem(init);
  // The same attribute is put in both trees on purpose, as happens when one attribute list serves
  // several variables. Each variable deletes its own tree, but not the attribute inside.
  second->InsertItem(init);
  OV3Variable* x = new OV3Variable("m.ov", 1, "x", OV3TypedElement::BOOLEAN, OV3Variable::BASIC,
                                   first, UTString());
  OV3Variable* y = new OV3Variable("m.ov", 1, "y", OV3TypedElement::BOOLEAN, OV3Variable::BASIC,
                                   second, UTString());
  OV3Variable::Free(x);
  // The attribute outlives the first variable and is still read through the second.
  EXPECT_EQ(value, static_cast<OV3Attribute*>(y->GetAttributes()->GetFirstItem())->GetExpression());
  // The second variable's tree goes too, and init must still not be freed here; the factories
  // release value and init once each below.
  OV3Variable::Free(y);
  OV3ExpressionFactory::TearDown();
  OV3AttributeFactory::TearDown();
}

TEST(OV3Model, ModelDeletesItsTreesAndTheMainElementOnce) {
  UTAVLTree* blocks = Tree();
  blocks->InsertItem(EmptyBlock("A"));
  UTAVLTree* classes = Tree();
  classes->InsertItem(EmptyClass("C", new UTList()));
  // The main block is not inserted in the blocks tree. The model holds it by a separate pointer
  // and has to delete it apart from that tree.
  OV3Block* main = EmptyBlock("");
  OV3Model* model = new OV3Model(Tree(), Tree(), Tree(), Tree(), Tree(), classes, blocks, main);
  EXPECT_EQ(main, model->GetMainElement());

  // SetClasses replaces the pointer only: the old tree stays the caller's.
  UTAVLTree* replacement = Tree();
  replacement->InsertItem(EmptyClass("D", new UTList()));
  model->SetClasses(replacement);
  // This deletes the blocks tree with A, the replacement tree with D and the main block, but not
  // the tree that SetClasses put aside.
  OV3Model::Free(model);
  OV3Model::Free(nullptr);
  // The old tree must still hold C after the model is gone; had the model deleted it, this line
  // would read freed memory.
  EXPECT_EQ(1, classes->GetItemNumber());
  classes->DeleteWithItems(OV3Class::Free);
}

TEST(OV3Model, FlatModelOwnsDomainsAndItsNode) {
  OV3FlatNode* node = new OV3FlatNode("", -1, "FlattenedB", Tree(), Tree(), Tree(), Tree(),
                                      new UTList(), new UTList(), new UTList());
  EXPECT_FALSE(node->GetIsClassWithBlock());
  node->SetIsClassWithBlock();
  EXPECT_TRUE(node->GetIsClassWithBlock());
  // The string is not deleted by the test: the node owns the texts of its hidden events.
  node->GetHiddenEvents()->InsertItemLast(new UTString("e"));
  // The flat model is a local, so its destructor deletes the domain tree and the node at the end
  // of the test. Freeing node here as well would delete it twice.
  OV3FlatModel flat(Tree(), node);
  EXPECT_EQ(node, flat.GetFlatNode());
  // Null containers are skipped by the destructor.
  OV3FlatNode::Free(new OV3FlatNode("", -1, "n", nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr));
}
