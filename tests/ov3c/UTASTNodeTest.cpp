// Tests of the syntax-tree nodes and their factory: child lists stay consistent on every move.
#include "ov3c/frontend/UTASTNode.h"

#include <gtest/gtest.h>

#include "ov3c/frontend/UTASTFactory.h"
#include "utility/UTString.h"

// Exercises nodes through the factory that makes them: each test builds a few nodes, moves or
// deletes them, and then checks the parent, sibling and child links from both ends. The factory
// owns the nodes and chains them, newest first, so none is freed by hand. Null children handed to
// NewNode are skipped, and a null file or text stays null. Later tests cover the compare
// callbacks, the texts that nodes share, and the emptying of the factory.
TEST(UTASTNode, NewNodeAppendsOnlyTheGivenChildren) {
  UTASTFactory factory;
  UTASTNode* child = factory.NewNode(90, "m.ov", 3, "x");
  UTASTNode* node = factory.NewNode(85, "m.ov", 3, nullptr, nullptr, child, nullptr);
  EXPECT_EQ(child, node->GetFirstChild());
  EXPECT_EQ(child, node->GetLastChild());
  EXPECT_EQ(node, child->GetParent());
  EXPECT_EQ(node, factory.GetFirstNode());
  EXPECT_EQ(child, node->GetNextInFactory());
  EXPECT_STREQ("x", child->GetText()->ToCString());
  EXPECT_STREQ("m.ov", node->GetFileDeclaration()->ToCString());
  EXPECT_EQ(nullptr, node->GetText());
  UTASTNode* bare = factory.NewNode(95, nullptr, -1, nullptr);
  EXPECT_EQ(nullptr, bare->GetFileDeclaration());
}

TEST(UTASTNode, AppendingMovesTheNodeFromItsOldParent) {
  UTASTFactory factory;
  UTASTNode* a = factory.NewNode(1, nullptr, 0, nullptr);
  UTASTNode* b = factory.NewNode(2, nullptr, 0, nullptr);
  UTASTNode* x = factory.NewNode(3, nullptr, 0, nullptr);
  UTASTNode* y = factory.NewNode(4, nullptr, 0, nullptr);
  a->AppendChild(x);
  // AppendChild returns the child that was last before the call, here x.
  EXPECT_EQ(x, a->AppendChild(y));
  // Taking x out of a must leave y as both first and last child, with no link back to x.
  b->AppendChild(x);
  EXPECT_EQ(y, a->GetFirstChild());
  EXPECT_EQ(y, a->GetLastChild());
  EXPECT_EQ(nullptr, y->GetPreviousSibling());
  EXPECT_EQ(b, x->GetParent());
  EXPECT_EQ(nullptr, x->GetNextSibling());
}

TEST(UTASTNode, InsertAndRemoveKeepTheLinks) {
  UTASTFactory factory;
  UTASTNode* parent = factory.NewNode(0, nullptr, 0, nullptr);
  UTASTNode* first = factory.NewNode(1, nullptr, 0, nullptr);
  UTASTNode* last = factory.NewNode(2, nullptr, 0, nullptr);
  UTASTNode* n = factory.NewNode(3, nullptr, 0, nullptr);
  UTASTNode* m = factory.NewNode(4, nullptr, 0, nullptr);
  UTASTNode* stranger = factory.NewNode(5, nullptr, 0, nullptr);
  parent->AppendChild(first);
  parent->AppendChild(last);
  // The order becomes n, first, last; the insertion at the front also has to move the parent's
  // first-child pointer.
  parent->InsertChildBefore(n, first);
  EXPECT_EQ(n, parent->GetFirstChild());
  EXPECT_EQ(n, first->GetPreviousSibling());
  parent->InsertChildAfter(m, last);
  EXPECT_EQ(m, parent->GetLastChild());
  // The reference node is no child of parent, so the call changes nothing and stranger stays
  // without a parent.
  parent->InsertChildAfter(stranger, stranger);
  EXPECT_EQ(nullptr, stranger->GetParent());
  // The list n, first, last, m closes up to n, last, m, and the removed node loses its parent
  // link.
  parent->RemoveChild(first);
  EXPECT_EQ(last, n->GetNextSibling());
  EXPECT_EQ(n, last->GetPreviousSibling());
  EXPECT_EQ(nullptr, first->GetParent());
  // Prepending a node that is already a child moves it: n, last, m becomes last, n, m. The return
  // value is the former first child.
  EXPECT_EQ(n, parent->PrependChild(last));
  EXPECT_EQ(last, parent->GetFirstChild());
  EXPECT_EQ(m, n->GetNextSibling());
  // Deleting a parent doesn't delete its children; they stay usable, and their parent and sibling
  // links are cleared.
  factory.DeleteNode(parent);
  EXPECT_EQ(nullptr, n->GetParent());
  EXPECT_EQ(nullptr, m->GetPreviousSibling());
}

// The callbacks order a null node after a real one, and a node without text after one with text;
// two nulls count as equal. The ByCode and ByText forms take two nodes, the ToCode and ToText
// forms a node and a pointer to a key.
TEST(UTASTNode, CompareCallbacksPutNullLast) {
  UTASTFactory factory;
  UTASTNode* a = factory.NewNode(10, nullptr, 0, "a");
  UTASTNode* b = factory.NewNode(20, nullptr, 0, "b");
  UTASTNode* bare = factory.NewNode(30, nullptr, 0, nullptr);
  EXPECT_EQ(0, UTASTNode::CompareByCode(nullptr, nullptr));
  EXPECT_EQ(1, UTASTNode::CompareByCode(nullptr, a));
  EXPECT_EQ(-1, UTASTNode::CompareByCode(a, nullptr));
  EXPECT_LT(UTASTNode::CompareByCode(a, b), 0);
  int code = 20;
  EXPECT_EQ(0, UTASTNode::CompareToCode(b, &code));
  EXPECT_EQ(1, UTASTNode::CompareByText(bare, a));
  EXPECT_EQ(0, UTASTNode::CompareByText(bare, bare));
  EXPECT_LT(UTASTNode::CompareByText(a, b), 0);
  UTString key("b");
  EXPECT_EQ(0, UTASTNode::CompareToText(b, &key));
  EXPECT_EQ(-1, UTASTNode::CompareToText(bare, &key));
}

TEST(UTASTNode, SetTextReplacesAndSignals) {
  UTASTFactory factory;
  UTASTNode* node = factory.NewNode(90, nullptr, 0, "old");
  bool changed = false;
  node->SetText("new", &changed);
  EXPECT_TRUE(changed);
  EXPECT_STREQ("new", node->GetText()->ToCString());
  // The flag is optional: with a null pointer the text is replaced all the same.
  node->SetText("again", nullptr);
  EXPECT_STREQ("again", node->GetText()->ToCString());
}

// Nodes made with equal texts share one buffer, so a change through one node has to detach its
// copy first.
TEST(UTASTFactory, ChangingOneNodesTextLeavesEqualTextsOfOthersAlone) {
  UTASTFactory factory;
  UTASTNode* first = factory.NewNode(78, "m.ov", 1, "div");
  UTASTNode* second = factory.NewNode(78, "m.ov", 2, "div");
  first->GetText()->Insert(0, "int");
  EXPECT_STREQ("intdiv", first->GetText()->ToCString());
  EXPECT_STREQ("div", second->GetText()->ToCString());
  // Made after the change, this node shows that the text the factory keeps for sharing wasn't
  // altered either.
  UTASTNode* third = factory.NewNode(78, "m.ov", 3, "div");
  EXPECT_STREQ("div", third->GetText()->ToCString());
  second->GetFileDeclaration()->Append(".bak");
  EXPECT_STREQ("m.ov", third->GetFileDeclaration()->ToCString());
}

TEST(UTASTFactory, ManyNodesSpanSeveralBlocks) {
  UTASTFactory factory;
  UTASTNode* root = factory.NewNode(0, "m.ov", 1, nullptr);
  // The line number doubles as the node's identity: children carry 0 to 9999 in order, so after
  // the first is deleted the new first child must report 1.
  for (int i = 0; i < 10000; ++i) root->AppendChild(factory.NewNode(90, "m.ov", i, "x"));
  int count = 0;
  for (UTASTNode* node = root->GetFirstChild(); node; node = node->GetNextSibling()) ++count;
  EXPECT_EQ(10000, count);
  EXPECT_EQ(9999, root->GetLastChild()->GetLineDeclaration());
  factory.DeleteNode(root->GetFirstChild());
  EXPECT_EQ(1, root->GetFirstChild()->GetLineDeclaration());
}

TEST(UTASTFactory, DeleteNodesEmptiesChainAndRoot) {
  UTASTFactory factory;
  UTASTNode* root = factory.NewNode(0, nullptr, 0, nullptr);
  factory.SetRootNode(root);
  // The new node takes root as its child, so the chain holds two linked nodes when it is emptied.
  factory.NewNode(1, nullptr, 0, nullptr, root);
  UTASTFactory other;
  UTASTNode* foreign = other.NewNode(2, nullptr, 0, nullptr);
  // A factory ignores a node that belongs to another one; otherwise foreign would vanish from the
  // chain of other.
  factory.DeleteNode(foreign);
  EXPECT_EQ(foreign, other.GetFirstNode());
  factory.DeleteNodes();
  EXPECT_EQ(nullptr, factory.GetFirstNode());
  EXPECT_EQ(nullptr, factory.GetRootNode());
}

// Dropping the shared texts leaves every string taken from them, and later nodes share anew.
TEST(UTASTFactory, ClearedTextsStayWithTheirCopies) {
  UTASTFactory factory;
  UTASTNode* node = factory.NewNode(78, "m.ov", 1, "div");
  // The copies are taken before the nodes go, since node can't be used after DeleteNodes.
  UTString kept(*node->GetText());
  UTString file(*node->GetFileDeclaration());
  factory.DeleteNodes();
  factory.ClearTexts();
  EXPECT_STREQ("div", kept.ToCString());
  EXPECT_STREQ("m.ov", file.ToCString());
  UTASTNode* first = factory.NewNode(78, "m.ov", 2, "div");
  UTASTNode* second = factory.NewNode(78, "m.ov", 3, "div");
  // This compares addresses, not characters: both nodes must point at one shared buffer.
  EXPECT_EQ(first->GetText()->ToCString(), second->GetText()->ToCString());
  EXPECT_STREQ("div", first->GetText()->ToCString());
}
