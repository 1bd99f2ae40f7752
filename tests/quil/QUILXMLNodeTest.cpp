// Tests of the XML tree: terms, attributes with typed values, child lists and ownership.
#include "quil/src/XML/QUILXMLNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILConstant.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/XML/QUILXMLAttribute.h"
#include "quil/src/XML/QUILXMLDocument.h"

TEST(QUILXMLNode, NewTermsHaveNoLocationNoAttributeAndTheirText) {
  QUILXMLNode* element = QUILXMLNode::NewNode("e");
  QUILXMLNode* text = QUILXMLNode::NewText("t");
  // -1 stands for no line, and a null file name for no file, until something sets them.
  EXPECT_EQ(element->GetLineNumber(), -1);
  EXPECT_EQ(element->GetFileName(), nullptr);
  EXPECT_FALSE(element->HasAttribute());
  EXPECT_EQ(element->GetText(), nullptr);
  EXPECT_STREQ(text->GetText(), "t");
  EXPECT_TRUE(text->IsText());
  // CopyName hands the caller a raw string of its own, which has to be freed apart from the term.
  char* copy = element->CopyName();
  EXPECT_STREQ(copy, "e");
  QUILRawString::Delete(copy);
  QUILXMLNode::Delete(element);
  QUILXMLNode::Delete(text);
  QUILXMLNode::Delete(nullptr);
}

TEST(QUILXMLNode, TypedAttributeValues) {
  QUILXMLNode* node = QUILXMLNode::NewNode("n");
  // The values are chosen to part the two ways of reading: GetAttributeValueAsInt takes the
  // leading digits of "12abc", while LookForIntegerAttribute accepts only a whole integer text.
  node->AddAttribute("i", "12abc");
  node->AddAttribute("j", "007");
  node->AddAttribute("d", ".");
  node->AddAttribute("b", true);
  node->AddAttribute("n", -3);
  node->AddAttribute("r", 0.25);
  node->AddAttribute("i", "second");

  EXPECT_EQ(node->GetAttributeValueAsInt("missing", 7), 7);
  EXPECT_EQ(node->GetAttributeValueAsInt("i", 7), 12);
  // Starts as true, so that the failing lookup below has to write false itself.
  bool found = true;
  EXPECT_EQ(node->LookForIntegerAttribute("i", found), 0);
  EXPECT_FALSE(found);
  // Leading zeros make the strict lookup fail, although QUILString::IsInt accepts "007". Code that
  // moves from one test to the other changes which files it accepts.
  EXPECT_EQ(node->LookForIntegerAttribute("j", found), 0);
  EXPECT_FALSE(found);
  EXPECT_EQ(node->LookForIntegerAttribute("n", found), -3);
  EXPECT_TRUE(found);
  // A lone point counts as a double and reads as 0.0, so only the flag tells a found zero from a
  // failed lookup.
  EXPECT_DOUBLE_EQ(node->LookForDoubleAttribute("d", found), 0.0);
  EXPECT_TRUE(found);
  EXPECT_TRUE(node->LookForBooleanAttribute("b", found));
  EXPECT_TRUE(found);
  EXPECT_FALSE(node->LookForBooleanAttribute("i", found));
  EXPECT_FALSE(found);
  EXPECT_STREQ(node->GetAttributeValue("r"), "0.25");
  EXPECT_DOUBLE_EQ(node->GetAttributeValueAsDouble("r", 1.0), 0.25);
  EXPECT_TRUE(node->GetAttributeValueAsBool("b", false));
  // Two attributes of one name are both kept; lookups find the first.
  EXPECT_STREQ(node->GetAttributeValue("i"), "12abc");
  EXPECT_EQ(node->FindAttribute("i")->CompareName("i"), 0);

  QUILXMLAttribute* attribute = node->FindAttribute("n");
  // An attribute keeps its value as text whatever the setter: each typed setter replaces that
  // text, and the type tests judge the text now stored.
  attribute->SetValueAsDouble(1.5);
  EXPECT_STREQ(attribute->GetValue(), "1.5");
  attribute->SetValueAsBool(false);
  EXPECT_TRUE(attribute->IsBool());
  EXPECT_FALSE(attribute->GetValueAsBool());
  attribute->SetValueAsInt(42);
  EXPECT_TRUE(attribute->IsInt());
  EXPECT_TRUE(attribute->HasValue("42"));
  QUILXMLNode::Delete(node);
}

TEST(QUILXMLNode, AttributesFromConstantsByType) {
  // One constant of each type: a nil constant is written as the word "nil", while a pointer
  // constant gives an empty value and not an address.
  QUILConstant nil;
  QUILConstant pointer(static_cast<void*>(&nil), QUILFunction::DoNothing, 1);
  QUILConstant flag(true);
  QUILConstant number(5);
  QUILConstant text("s");
  QUILXMLAttribute a("a", &nil), b("b", &pointer), c("c", &flag), d("d", &number), e("e", &text);
  EXPECT_STREQ(a.GetValue(), "nil");
  EXPECT_STREQ(b.GetValue(), "");
  EXPECT_STREQ(c.GetValue(), "true");
  EXPECT_STREQ(d.GetValue(), "5");
  EXPECT_STREQ(e.GetValue(), "s");
  EXPECT_LT(QUILXMLAttribute::CompareNames(&a, &b), 0);
  // The values compared are "nil" and "", so the order is the reverse of that of the names.
  EXPECT_GT(QUILXMLAttribute::CompareValues(&a, &b), 0);
}

TEST(QUILXMLNode, ChildrenByPositionTypeAndName) {
  QUILXMLNode* parent = QUILXMLNode::NewNode("p");
  QUILXMLNode* x = QUILXMLNode::NewText("x");
  QUILXMLNode* xNode = QUILXMLNode::NewNode("x");
  QUILXMLNode* c = QUILXMLNode::NewComment("c");
  parent->AddChild(x);
  parent->AddChild(xNode);
  parent->InsertChildFirst(c);  // c x x

  // A text's name is its text, so FindChild by name returns the text "x", which stands before the
  // element of the same name.
  EXPECT_EQ(parent->FindChild("x"), x);
  // Positions count from 1. With three children, 0, -1 and 4 are all out of range and give null.
  EXPECT_EQ(parent->GetChild(0), nullptr);
  EXPECT_EQ(parent->GetChild(-1), nullptr);
  EXPECT_EQ(parent->GetChild(4), nullptr);
  EXPECT_EQ(parent->GetChild(1), c);
  // The child-node methods count elements only: xNode is the third child but the first child node.
  // The sibling-node methods skip texts and comments in the same way.
  EXPECT_EQ(parent->GetChildNode(1), xNode);
  EXPECT_EQ(parent->GetChild(1, QUILXMLNode::TEXT), x);
  EXPECT_EQ(parent->GetNumberOfChildren(), 3);
  EXPECT_EQ(parent->GetNumberOfChildNodes(), 1);
  EXPECT_EQ(parent->GetNumberOfChildNodesOfName("x"), 1);
  EXPECT_EQ(c->GetNextSiblingNode(), xNode);
  EXPECT_EQ(xNode->GetPreviousSiblingNode(), nullptr);

  QUILXMLNode* first = QUILXMLNode::NewNode("first");
  QUILXMLNode* last = QUILXMLNode::NewNode("last");
  QUILXMLNode* third = QUILXMLNode::NewNode("third");
  // A position of 0 puts the child first and one past the end puts it last. Position 3 makes the
  // new child the third one, so "first c x x last" becomes "first c third x x last".
  parent->InsertChildInPosition(first, 0);
  parent->InsertChildInPosition(last, 99);
  parent->InsertChildInPosition(third, 3);  // first c third x x last
  EXPECT_EQ(parent->GetChild(1), first);
  EXPECT_EQ(parent->GetChild(3), third);
  EXPECT_EQ(parent->GetLastChild(), last);
  EXPECT_EQ(last->GetPreviousSibling(), xNode);
  EXPECT_EQ(third->GetParent(), parent);

  QUILXMLNode* stranger = QUILXMLNode::NewNode("stranger");
  QUILXMLNode* other = QUILXMLNode::NewNode("other");
  QUILXMLNode* otherChild = QUILXMLNode::NewNode("oc");
  other->AddChild(otherChild);
  // The reference term has to be a child of this very parent. With a child of another parent, or
  // with null, nothing is inserted and the caller still owns the stranger.
  parent->InsertChildBefore(stranger, otherChild);
  parent->InsertChildAfter(stranger, nullptr);
  EXPECT_EQ(stranger->GetParent(), nullptr);
  EXPECT_EQ(parent->GetNumberOfChildren(), 6);
  EXPECT_EQ(other->GetNumberOfChildren(), 1);
  parent->InsertChildAfter(stranger, last);
  EXPECT_EQ(parent->GetLastChild(), stranger);

  // Matching by name alone takes the text and the element called "x" both. The list outlives the
  // terms it points at, so it must not be read after DeleteDescendants.
  QUILList collected;
  // The filter's argument is a non-const pointer, hence the cast on a literal.
  parent->CollectChildren(QUILXMLNode::CompareName, const_cast<char*>("x"), &collected);
  EXPECT_EQ(collected.GetNumberOfItems(), 2);
  EXPECT_EQ(parent->CountChildren(QUILXMLNode::CompareName, const_cast<char*>("x")), 2);

  // The parent itself stays usable, and its last-child pointer has to be cleared along with the
  // children.
  parent->DeleteDescendants();
  EXPECT_FALSE(parent->HasChild());
  EXPECT_EQ(parent->GetLastChild(), nullptr);
  QUILXMLNode::Delete(parent);
  // This tree was never joined to the first one, so it needs a deletion of its own, which takes
  // otherChild with it.
  QUILXMLNode::Delete(other);
}

TEST(QUILXMLNode, DocumentResetKeepsTypeAndDeletionFreesEverything) {
  QUILString fileName("f.xml");
  // Taken after the file name is made, since that string outlives the document and must not count
  // as a leak.
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILXMLDocument* document = new QUILXMLDocument();
  document->SetDocumentType("t");
  QUILXMLNode* root = QUILXMLNode::NewNode("r");
  root->SetFileName(&fileName);
  root->AddAttribute("a", 1);
  document->AddRoot(root);
  // A deep chain is deleted without deep recursion.
  QUILXMLNode* node = root;
  // Each level holds an element and a text, 400000 terms in all. Deleting them with one call frame
  // per level could exhaust the stack.
  for (int k = 0; k < 200000; ++k) {
    QUILXMLNode* child = QUILXMLNode::NewNode("c");
    node->AddChild(child);
    // The text follows the child that carries the next level, so the deletion has to come back for
    // a sibling at each level.
    node->AddChild(QUILXMLNode::NewText("t"));
    node = child;
  }
  EXPECT_EQ(document->FindRoot("r"), root);
  // Reset frees the roots but keeps the document type, and the document can take new roots
  // afterwards.
  document->Reset();
  EXPECT_FALSE(document->HasChild());
  EXPECT_STREQ(document->GetDocumentType(), "t");
  document->AddRoot(QUILXMLNode::NewComment("c"));
  delete document;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

// Names and values are raw strings of their own in the balance however the attribute was made,
// and keep it when the value is replaced, once or twice, by a text or a typed value.
TEST(QUILXMLNode, AttributesKeepTheBalanceWhenValuesAreReplaced) {
  struct Case {
    const char* name;
    // Puts one attribute "k" on the term and returns it. The term owns it in each case, also the
    // one made with new, so deleting the term must free it.
    std::function<QUILXMLAttribute*(QUILXMLNode*)> make;
  };
  const std::vector<Case> cases = {
      {"added text",
       [](QUILXMLNode* n) {
         n->AddAttribute("k", "v");
         return n->FindAttribute("k");
       }},
      {"made text",
       [](QUILXMLNode* n) {
         n->AddAttribute(new QUILXMLAttribute("k", "v"));
         return n->FindAttribute("k");
       }},
      {"added int", [](QUILXMLNode* n) { n->AddAttribute("k", 5); return n->FindAttribute("k"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    long before = QUILMemoryManager::GetAllocationBalance();
    QUILXMLNode* node = QUILXMLNode::NewNode("n");
    QUILXMLAttribute* attribute = c.make(node);
    // The term, its name, the list and its cell, the attribute, its name and its value.
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance() - before, 7);
    // Longer than the value it replaces, so the old storage cannot simply be written over. The old
    // string must be freed, or the balance would rise above 7.
    attribute->SetValue("a longer value");
    EXPECT_STREQ(attribute->GetValue(), "a longer value");
    EXPECT_STREQ(attribute->GetName(), "k");
    attribute->SetValueAsInt(9);
    EXPECT_STREQ(node->GetAttributeValue("k"), "9");
    // Still 7 after two replacements, the first by a text and the second by a typed value.
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance() - before, 7);
    node->SetName("renamed");
    EXPECT_STREQ(node->GetName(), "renamed");
    QUILXMLNode::Delete(node);
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
  }
}

// Terms made by NewNode keep their file-name string and attribute list inside their own cell,
// a document keeps them apart: each term's string and list stay its own when another term of
// the same file changes, cursors walk the attributes in order, and deleting frees everything.
TEST(QUILXMLNode, FileNamesAndAttributeListsStayWithTheirTerm) {
  QUILString fileName("f.xml");
  QUILString otherName("g.xml");
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILXMLDocument* document = new QUILXMLDocument();
  QUILXMLNode* first = QUILXMLNode::NewNode("a-rather-long-element-name");
  // A null name is allowed and stays null.
  QUILXMLNode* second = QUILXMLNode::NewNode(nullptr);
  // The document comes from its constructor and the other two from NewNode, so both ways of
  // storing the file name and the attribute list go through the same changes.
  for (QUILXMLNode* term : {static_cast<QUILXMLNode*>(document), first, second}) {
    term->SetFileName(&fileName);
    term->AddAttribute("x", "1");
    term->AddAttribute("y", 2);
  }
  // The three terms were given the same file name. Changing it on one must not reach the others.
  second->SetFileName(&otherName);
  first->SetName("renamed");
  EXPECT_STREQ(first->GetFileName()->GetAscii(), "f.xml");
  EXPECT_STREQ(second->GetFileName()->GetAscii(), "g.xml");
  EXPECT_STREQ(document->GetFileName()->GetAscii(), "f.xml");
  EXPECT_STREQ(first->GetName(), "renamed");
  EXPECT_EQ(second->GetName(), nullptr);
  second->AddAttribute("z", "3");
  EXPECT_STREQ(first->GetAttributeValue("y"), "2");
  EXPECT_EQ(first->FindAttribute("z"), nullptr);
  std::vector<std::string> names;
  // The cursor belongs to the caller and counts in the balance until it is deleted.
  QUILCursor* cursor = second->NewCursorOnAttributes();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    names.push_back(static_cast<QUILXMLAttribute*>(cursor->GetItem())->GetName());
  }
  delete cursor;
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "z"}));
  // A term whose list was made by a cursor, before any attribute.
  QUILXMLNode* empty = QUILXMLNode::NewText("t");
  // Asking for a cursor creates the list, so HasAttribute must look for attributes and not merely
  // for a list.
  delete empty->NewCursorOnAttributes();
  EXPECT_FALSE(empty->HasAttribute());
  document->AddRoot(first);
  first->AddChild(second);
  first->AddChild(empty);
  // By now each term hangs below the document, so this one deletion frees them all. The caller's
  // file-name string must survive it, as the next check shows.
  delete document;
  EXPECT_STREQ(fileName.GetAscii(), "f.xml");
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}
