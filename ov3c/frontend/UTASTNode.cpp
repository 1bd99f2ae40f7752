// UTASTNode: syntax-tree node with doubly linked children; links are kept consistent on every move.
#include "ov3c/frontend/UTASTNode.h"

// Maintains a tree in which each parent knows its first and last child and siblings are linked
// both ways. The moving methods first detach the node and then set its new links, so a node has at
// most one parent and place. Moves never touch the factory chain, and destroying a node does not
// unlink it, so the owner must detach it first. Static callbacks order nodes by code or text for
// containers.
UTASTNode::UTASTNode(UTASTFactory* factory, int code, const char* file, int line,
                     const char* text)
    : m_Factory(factory), m_Code(code), m_HasFile(file != nullptr), m_HasText(text != nullptr),
      m_FileDeclaration(file ? file : ""), m_LineDeclaration(line), m_Text(text ? text : ""),
      m_NextInFactory(nullptr), m_NextSibling(nullptr),
      m_PreviousSibling(nullptr), m_FirstChild(nullptr), m_LastChild(nullptr),
      m_Parent(nullptr) {}

// The flags record whether file and text were given, because the stored strings alone cannot tell
// an absent text from an empty one.
UTASTNode::UTASTNode(UTASTFactory* factory, int code, const UTString* file, int line,
                     const UTString* text, const UTString& empty)
    : m_Factory(factory), m_Code(code), m_HasFile(file != nullptr), m_HasText(text != nullptr),
      m_FileDeclaration(file ? *file : empty), m_LineDeclaration(line),
      m_Text(text ? *text : empty),
      m_NextInFactory(nullptr), m_NextSibling(nullptr), m_PreviousSibling(nullptr),
      m_FirstChild(nullptr), m_LastChild(nullptr), m_Parent(nullptr) {}

UTASTNode::~UTASTNode() {}

// A null text also clears m_HasText, so GetText returns null afterwards; flag is set to true in
// that case as well.
void UTASTNode::SetText(const char* text, bool* flag) {
  m_Text = UTString(text ? text : "");
  m_HasText = text != nullptr;
  if (flag) *flag = true;
}

void UTASTNode::SetText(const UTString& text) {
  m_Text = text;
  m_HasText = true;
}

void UTASTNode::Detach() {
  UTASTNode* parent = m_Parent;
  if (!parent) return;
  // Covers an only child too: with no previous sibling, both ends of the parent's list become
  // null.
  if (parent->m_LastChild == this) {
    parent->m_LastChild = m_PreviousSibling;
    if (m_PreviousSibling) m_PreviousSibling->m_NextSibling = nullptr;
    else parent->m_FirstChild = nullptr;
  } else if (parent->m_FirstChild == this) {
    parent->m_FirstChild = m_NextSibling;
    if (m_NextSibling) m_NextSibling->m_PreviousSibling = nullptr;
  } else {
    if (m_PreviousSibling) m_PreviousSibling->m_NextSibling = m_NextSibling;
    if (m_NextSibling) m_NextSibling->m_PreviousSibling = m_PreviousSibling;
  }
  // The node's own links are cleared last because the steps above still read them.
  m_NextSibling = nullptr;
  m_PreviousSibling = nullptr;
  m_Parent = nullptr;
}

UTASTNode* UTASTNode::AppendChild(UTASTNode* node) {
  UTASTNode* former = m_LastChild;
  if (!node) return former;
  node->Detach();
  // Read again because Detach may have changed the end: with children A, B, appending B first
  // leaves A as the last child, so A is returned and B goes back behind it.
  former = m_LastChild;
  node->m_Parent = this;
  node->m_PreviousSibling = m_LastChild;
  if (m_LastChild) m_LastChild->m_NextSibling = node;
  else m_FirstChild = node;
  m_LastChild = node;
  return former;
}

UTASTNode* UTASTNode::PrependChild(UTASTNode* node) {
  UTASTNode* former = m_FirstChild;
  if (!node) return former;
  node->Detach();
  // Read again for the same reason as in AppendChild: prepending the current first child returns
  // the one that followed it.
  former = m_FirstChild;
  node->m_Parent = this;
  node->m_NextSibling = m_FirstChild;
  if (m_FirstChild) m_FirstChild->m_PreviousSibling = node;
  else m_LastChild = node;
  m_FirstChild = node;
  return former;
}

void UTASTNode::InsertChildBefore(UTASTNode* node, UTASTNode* sibling) {
  // Inserting a node before itself must stop here, since detaching it would also take the sibling
  // out of the list.
  if (!node || !sibling || sibling->m_Parent != this || node == sibling) return;
  node->Detach();
  node->m_Parent = this;
  node->m_NextSibling = sibling;
  // Read after Detach, which may have changed it: moving A before C in A, B, C finds B here and
  // gives B, A, C.
  node->m_PreviousSibling = sibling->m_PreviousSibling;
  if (sibling->m_PreviousSibling) sibling->m_PreviousSibling->m_NextSibling = node;
  else m_FirstChild = node;
  sibling->m_PreviousSibling = node;
}

void UTASTNode::InsertChildAfter(UTASTNode* node, UTASTNode* sibling) {
  if (!node || !sibling || sibling->m_Parent != this || node == sibling) return;
  node->Detach();
  node->m_Parent = this;
  node->m_PreviousSibling = sibling;
  // Also read after Detach: moving C after A in A, B, C finds B here and gives A, C, B.
  node->m_NextSibling = sibling->m_NextSibling;
  if (sibling->m_NextSibling) sibling->m_NextSibling->m_PreviousSibling = node;
  else m_LastChild = node;
  sibling->m_NextSibling = node;
}

void UTASTNode::RemoveChild(UTASTNode* node) {
  if (!node || node->m_Parent != this) return;
  node->Detach();
}

int UTASTNode::CompareByCode(void* a, void* b) {
  if (!a) return b ? 1 : 0;
  if (!b) return -1;
  int x = static_cast<UTASTNode*>(a)->m_Code, y = static_cast<UTASTNode*>(b)->m_Code;
  // Compared rather than subtracted, because the difference of two ints can overflow.
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Null is tested on the pointer, so a code of 0 passed by address is an ordinary key.
int UTASTNode::CompareToCode(void* node, void* code) {
  if (!node) return code ? 1 : 0;
  if (!code) return -1;
  int x = static_cast<UTASTNode*>(node)->m_Code, y = *static_cast<int*>(code);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Only nodes whose text is absent count as textless; a node with an empty text is compared by that
// text.
int UTASTNode::CompareByText(void* a, void* b) {
  if (!a) return b ? 1 : 0;
  if (!b) return -1;
  const UTString* x = static_cast<UTASTNode*>(a)->GetText();
  const UTString* y = static_cast<UTASTNode*>(b)->GetText();
  if (!x) return y ? 1 : 0;
  if (!y) return -1;
  return x->Compare(*y);
}

int UTASTNode::CompareToText(void* node, void* text) {
  if (!node) return text ? 1 : 0;
  if (!text) return -1;
  const UTString* x = static_cast<UTASTNode*>(node)->GetText();
  if (!x) return -1;
  return x->Compare(*static_cast<UTString*>(text));
}
