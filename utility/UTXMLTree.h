// UTXMLTree: a read-only XML tree held in a few large arrays instead of one heap object per term,
// for readers that walk a large generated file once (GTS models of hundreds of thousands of
// components); UTXMLNode is the light handle those readers hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "utility/UTString.h"

class UTXMLNode;

class UTXMLTree {
 public:
  enum Type : std::uint8_t { Text = 0, CDATA = 1, Node = 2 };

  UTXMLTree();
  ~UTXMLTree();
  UTXMLTree(UTXMLTree const&) = delete;
  UTXMLTree& operator=(UTXMLTree const&) = delete;

  // Forgets every term and text.
  void Clear();

  // Building, in document order. A term joins the element opened last and not yet closed, or
  // the top level. Texts are copied (up to their first NUL, as a UTString made from them would
  // hold); short repeated ones are kept once.
  void AddTerm(Type type, char const* text, std::size_t length);
  void OpenElement(char const* tag, std::size_t length);
  // Belongs to the element opened last (before any child of it is added).
  void AddAttribute(char const* name, std::size_t nameLength, char const* value,
                    std::size_t valueLength);
  // Null at the top level.
  char const* GetOpenTag() const;
  void CloseElement();

  // The top-level terms run from the first one through their next siblings.
  UTXMLNode GetFirstRoot() const;
  // First top-level term whose tag (or text) is the name; a null handle when none.
  UTXMLNode FindRoot(char const* name) const;

  // The stored text as a UTString; repeated requests for a shared text share one body, so a
  // model keeps one copy of each repeated name or value.
  UTString GetString(char const* text) const;

 private:
  friend class UTXMLNode;

  // Number 0 is the document itself, parent of the top-level terms; 0 also ends a chain.
  struct Term {
    char const* text;
    std::uint32_t firstChild;
    std::uint32_t nextSibling;
    // The attributes of a term run from its firstAttribute to the next term's.
    std::uint32_t firstAttribute;
    Type type;
  };
  struct Attribute {
    char const* name;
    char const* value;
  };

  Term const& TermAt(std::uint32_t number) const {
    return m_Terms[number >> kTermChunkBits][number & (kTermChunk - 1)];
  }
  Term& TermAt(std::uint32_t number) {
    return m_Terms[number >> kTermChunkBits][number & (kTermChunk - 1)];
  }
  Attribute const& AttributeAt(std::uint32_t number) const {
    return m_Attributes[number >> kAttributeChunkBits][number & (kAttributeChunk - 1)];
  }
  // End of the attributes of that term.
  std::uint32_t AttributeEnd(std::uint32_t number) const {
    return number + 1 < m_TermNumber ? TermAt(number + 1).firstAttribute : m_AttributeNumber;
  }
  std::uint32_t NewTerm(Type type, char const* text, std::size_t length);
  char const* Store(char const* text, std::size_t length);

  // Arrays grow by chunks, so that nothing already stored moves and no growth copies them.
  static constexpr unsigned kTermChunkBits = 16;
  static constexpr std::uint32_t kTermChunk = std::uint32_t{1} << kTermChunkBits;
  static constexpr unsigned kAttributeChunkBits = 16;
  static constexpr std::uint32_t kAttributeChunk = std::uint32_t{1} << kAttributeChunkBits;
  static constexpr std::size_t kTextChunk = std::size_t{1} << 20;
  std::vector<std::unique_ptr<Term[]>> m_Terms;
  std::uint32_t m_TermNumber;
  std::vector<std::unique_ptr<Attribute[]>> m_Attributes;
  std::uint32_t m_AttributeNumber;
  std::vector<std::unique_ptr<char[]>> m_Texts;
  char* m_TextFree;
  std::size_t m_TextLeft;
  // Elements open while building, each with its last child so far.
  struct Open {
    std::uint32_t term;
    std::uint32_t lastChild;
  };
  std::vector<Open> m_Open;
  // Texts stored lately, by hash: equal short texts share one copy. A slot is overwritten by
  // the next text that falls on it, so the table stays small.
  struct StoredText {
    char const* text;
    std::size_t length;
    unsigned hash;
  };
  std::vector<StoredText> m_Stored;
  // Strings given out lately, by stored text.
  struct GivenString {
    char const* text;
    UTString string;
  };
  mutable std::vector<GivenString> m_Given;
};

// A term of a tree, or null. Valid while its tree is neither cleared nor destroyed.
class UTXMLNode {
 public:
  UTXMLNode() : m_Tree(nullptr), m_Number(0) {}
  UTXMLNode(UTXMLTree const* tree, std::uint32_t number) : m_Tree(tree), m_Number(number) {}

  bool IsNull() const { return m_Tree == nullptr || m_Number == 0; }
  UTXMLTree const& GetTree() const { return *m_Tree; }
  UTXMLTree::Type GetType() const { return Get().type; }
  bool IsNode() const { return Get().type == UTXMLTree::Node; }
  // The tag of an element, the text of the other terms.
  char const* GetTag() const { return Get().text; }
  UTString GetTagString() const { return m_Tree->GetString(Get().text); }
  bool HasTag(char const* tag) const;

  bool HasAttribute() const;
  // The value of the first attribute of that name, or null.
  char const* FindAttribute(char const* name) const;
  // The value as a string, empty when there is no such attribute.
  UTString GetAttributeValue(char const* name) const;

  bool HasChildren() const { return Get().firstChild != 0; }
  UTXMLNode GetFirstChild() const { return UTXMLNode(m_Tree, Get().firstChild); }
  UTXMLNode GetNextSibling() const { return UTXMLNode(m_Tree, Get().nextSibling); }
  // Among all children, counted from 1; null out of range.
  UTXMLNode GetNthChild(int n) const;
  // Among the element children only (text and CDATA skipped), counted from 1.
  UTXMLNode GetNthNodeChild(int n) const;

 private:
  UTXMLTree::Term const& Get() const { return m_Tree->TermAt(m_Number); }

  UTXMLTree const* m_Tree;
  std::uint32_t m_Number;
};
