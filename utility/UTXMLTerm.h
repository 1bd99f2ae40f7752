// UTXMLTerm: one term of an XML tree (element, text, CDATA section or comment); an element
// owns its attributes and children, so deleting a term deletes its whole subtree.
#pragma once

#include <cstddef>

#include "utility/UTList.h"
#include "utility/UTString.h"

class UTListCursor;
class UTXMLAttribute;

class UTXMLTerm {
 public:
  enum Type { Text = 0, CDATA = 1, Node = 2, Comment = 3 };

  // The tag of an element, or the text of the other types; no attributes or children, line 0.
  UTXMLTerm(Type type, UTString const& tagOrText);
  ~UTXMLTerm();
  // Made by the million when large models are read: they come from a pool of equal blocks
  // (UTFixedPool), zero-filled as any allocation.
  static void* operator new(std::size_t size);
  static void operator delete(void* term, std::size_t size);

  UTXMLTerm(UTXMLTerm const&) = delete;
  UTXMLTerm& operator=(UTXMLTerm const&) = delete;

  Type GetType() const { return m_Type; }
  bool IsNode() const { return m_Type == Node; }
  bool IsText() const { return m_Type == Text; }
  bool IsCDATA() const { return m_Type == CDATA; }
  bool IsComment() const { return m_Type == Comment; }

  UTString const& GetTag() const { return m_Tag; }
  // A copy of the text for text, CDATA and comment terms; empty for an element.
  UTString GetText() const;
  int GetLineNumber() const { return m_LineNumber; }
  void SetLineNumber(int line) { m_LineNumber = line; }

  bool IsNodeOfTag(UTString const& name) const;
  // strcmp order of the tag against the name; a null other term gives 1.
  int CompareTag(UTString const& name) const;
  int CompareTags(UTXMLTerm* other) const;

  // Attributes, in document order; adding never replaces one of the same name and lookups
  // find the first. Cursors are new heap objects deleted by the caller.
  bool HasAttribute() const { return !m_Attributes.IsEmpty(); }
  UTListCursor* NewCursorOnAttributes();
  UTXMLAttribute* FindAttribute(UTString const& name) const;
  void AddAttribute(UTXMLAttribute* attribute);
  void AddAttribute(UTString const& name, UTString const& value);
  void AddAttribute(UTString const& name, int value);
  void AddAttribute(UTString const& name, double value);
  // Empty string, 0 or 0.0 when there is no such attribute.
  UTString GetAttributeValue(UTString const& name) const;
  int GetAttributeValueAsInt(UTString const& name) const;
  double GetAttributeValueAsDouble(UTString const& name) const;

  // Children of every type, in document order.
  bool HasChildren() const { return !m_Children.IsEmpty(); }
  UTListCursor* NewCursorOnChildren();
  void AddChild(UTXMLTerm* child);
  // First child of any type whose tag (or text) equals the name, or null.
  UTXMLTerm* FindChild(UTString const& name) const;
  // 1-based among all children, negative from the end; null out of range.
  UTXMLTerm* GetNthChild(int n) const;
  UTXMLTerm* GetFirstChild() const;
  int GetNumberOfChildren() const { return m_Children.GetItemNumber(); }

  // Element children only (text, CDATA and comments skipped); n counts from 1.
  int GetNumberOfNodeChildren() const;
  int GetNumberOfNodeChildrenOfTag(UTString const& name) const;
  UTXMLTerm* GetNthNodeChild(int n) const;

  // The lists themselves, for walking without a heap cursor.
  UTList& GetAttributes() { return m_Attributes; }
  UTList& GetChildren() { return m_Children; }

  // Null-safe free callback.
  static void Free(void* term);
  // Callbacks (term, name) and (term, term): a null first argument gives -1, else a null
  // second argument 1, else strcmp order of the tags.
  static int CompareTag(void* term, void* name);
  static int CompareTags(void* term, void* other);

 private:
  // The two ints side by side keep a term at 72 bytes: trees of millions of terms.
  Type m_Type;
  int m_LineNumber;
  UTString m_Tag;
  UTList m_Attributes;
  UTList m_Children;
};
