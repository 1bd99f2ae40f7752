// UTASTNode: one node of an Orvane syntax tree: kind code, optional text, declaration place and
// links to parent, children and siblings. Nodes are created and owned by their UTASTFactory.
#pragma once

#include "utility/UTString.h"

class UTASTFactory;

class UTASTNode {
public:
  // Copies file and text; a null file or text stays null. All links start null.
  UTASTNode(UTASTFactory* factory, int code, const char* file, int line, const char* text);
  // Shares the texts of file and text (copy-on-write copies; null stays null); empty is the
  // text shared in place of an absent one. The factory builds its nodes this way.
  UTASTNode(UTASTFactory* factory, int code, const UTString* file, int line,
            const UTString* text, const UTString& empty);
  // Frees the file and text copies only; children and siblings are untouched.
  ~UTASTNode();
  UTASTNode(const UTASTNode&) = delete;
  UTASTNode& operator=(const UTASTNode&) = delete;

  UTASTFactory* GetFactory() const { return m_Factory; }
  UTASTNode* GetNextInFactory() const { return m_NextInFactory; }
  void SetNextInFactory(UTASTNode* node) { m_NextInFactory = node; }
  UTASTNode* GetNextSibling() const { return m_NextSibling; }
  UTASTNode* GetPreviousSibling() const { return m_PreviousSibling; }
  UTASTNode* GetFirstChild() const { return m_FirstChild; }
  UTASTNode* GetLastChild() const { return m_LastChild; }
  UTASTNode* GetParent() const { return m_Parent; }
  int GetCode() const { return m_Code; }
  void SetCode(int code) { m_Code = code; }
  // The owned text, or null.
  UTString* GetText() { return m_HasText ? &m_Text : nullptr; }
  const UTString* GetText() const { return m_HasText ? &m_Text : nullptr; }
  // The owned file name, or null.
  UTString* GetFileDeclaration() { return m_HasFile ? &m_FileDeclaration : nullptr; }
  const UTString* GetFileDeclaration() const { return m_HasFile ? &m_FileDeclaration : nullptr; }
  int GetLineDeclaration() const { return m_LineDeclaration; }

  // Replaces the text by a copy of text (null clears it); sets *flag to true when flag is given.
  void SetText(const char* text, bool* flag);
  // The text becomes a copy-on-write copy of text.
  void SetText(const UTString& text);
  // Detaches node from its parent, then makes it the last child; returns the former last child.
  UTASTNode* AppendChild(UTASTNode* node);
  // As AppendChild, making node the first child; returns the former first child.
  UTASTNode* PrependChild(UTASTNode* node);
  // Nothing unless sibling is a child of this node.
  void InsertChildBefore(UTASTNode* node, UTASTNode* sibling);
  void InsertChildAfter(UTASTNode* node, UTASTNode* sibling);
  // Nothing unless node's parent is this node; node stays on its factory's chain.
  void RemoveChild(UTASTNode* node);
  // Unlinks this node from its parent, if any.
  void Detach();

  // Compare callbacks, the stored node first; a null node sorts after any node.
  static int CompareByCode(void* a, void* b);
  // key points to an int.
  static int CompareToCode(void* node, void* code);
  // Nodes without text sort after nodes with text.
  static int CompareByText(void* a, void* b);
  // key points to a UTString; a node without text gives -1.
  static int CompareToText(void* node, void* text);

private:
  UTASTFactory* m_Factory;
  int m_Code;
  // The two flags sit in the padding after the code: a tree holds millions of nodes.
  bool m_HasFile;
  bool m_HasText;
  // Held by value: a node shares the bodies of equal texts instead of allocating its own.
  UTString m_FileDeclaration;
  int m_LineDeclaration;
  UTString m_Text;
  UTASTNode* m_NextInFactory;
  UTASTNode* m_NextSibling;
  UTASTNode* m_PreviousSibling;
  UTASTNode* m_FirstChild;
  UTASTNode* m_LastChild;
  UTASTNode* m_Parent;
};
