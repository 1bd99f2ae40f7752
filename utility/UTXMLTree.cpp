// UTXMLTree: chunked arrays of terms, attributes and texts; terms are numbered in document
// order and linked first child / next sibling, so a tree of millions of terms costs a few
// dozen bytes per term and is released in a few blocks.
#include "utility/UTXMLTree.h"

#include <cstring>
#include <new>

namespace {
// Slots of the tables of shared texts and strings (powers of two).
constexpr std::size_t kStoredSlots = 4096;
constexpr std::size_t kGivenSlots = 4096;
// Longer texts are rarely repeated.
constexpr std::size_t kMaxSharedLength = 64;

unsigned HashOf(char const* text, std::size_t length) {
  unsigned hash = 2166136261u;  // FNV-1a
  for (std::size_t i = 0; i < length; ++i)
    hash = (hash ^ static_cast<unsigned char>(text[i])) * 16777619u;
  return hash;
}
}  // namespace

// The counters and the text pointer get their first values in Clear, which also creates the
// document term, so a new tree and a cleared one start in the same state.
UTXMLTree::UTXMLTree() { Clear(); }

UTXMLTree::~UTXMLTree() = default;

void UTXMLTree::Clear() {
  m_Terms.clear();
  m_Attributes.clear();
  m_Texts.clear();
  m_Open.clear();
  // The slots point into the text chunks just freed, so they have to go as well.
  m_Stored.clear();
  // This table is keyed by text address. A later chunk may reuse an old address, and a slot left
  // behind would then return the string of the previous content.
  m_Given.clear();
  m_TermNumber = 0;
  m_AttributeNumber = 0;
  m_TextFree = nullptr;
  m_TextLeft = 0;
  // The document term, open for the whole build.
  NewTerm(Node, "", 0);
  m_Open.push_back(Open{0, 0});
}

char const* UTXMLTree::Store(char const* text, std::size_t length) {
  // A stored text ends at its first NUL, as the string made from it would.
  void const* nul = std::memchr(text, '\0', length);
  if (nul != nullptr) length = static_cast<std::size_t>(static_cast<char const*>(nul) - text);
  StoredText* slot = nullptr;
  unsigned hash = 0;
  if (length <= kMaxSharedLength) {
    if (m_Stored.empty()) m_Stored.assign(kStoredSlots, StoredText{nullptr, 0, 0});
    hash = HashOf(text, length);
    slot = &m_Stored[hash & (kStoredSlots - 1)];
    // The hash and length tests reject most mismatches cheaply; the byte comparison decides, since
    // different texts can share a hash.
    if (slot->text != nullptr && slot->hash == hash && slot->length == length &&
        std::memcmp(slot->text, text, length) == 0)
      return slot->text;
  }
  // The extra byte is for the closing NUL. When the text does not fit, the rest of the current
  // chunk is abandoned and a new one started. A text of 2,000,000 bytes exceeds the usual
  // 1,048,576 and gets a chunk of exactly 2,000,001, which it fills.
  if (length + 1 > m_TextLeft) {
    std::size_t size = length + 1 > kTextChunk ? length + 1 : kTextChunk;
    m_Texts.emplace_back(new char[size]);
    m_TextFree = m_Texts.back().get();
    m_TextLeft = size;
  }
  char* stored = m_TextFree;
  std::memcpy(stored, text, length);
  stored[length] = '\0';
  m_TextFree += length + 1;
  m_TextLeft -= length + 1;
  if (slot != nullptr) *slot = StoredText{stored, length, hash};
  return stored;
}

std::uint32_t UTXMLTree::NewTerm(Type type, char const* text, std::size_t length) {
  if (m_TermNumber == UINT32_MAX) throw std::bad_alloc();
  // True for numbers 0, 65536, 131072 and so on, just when the next term opens a chunk. Term 65536
  // then lies in chunk 1 at position 0.
  if ((m_TermNumber & (kTermChunk - 1)) == 0) m_Terms.emplace_back(new Term[kTermChunk]);
  std::uint32_t number = m_TermNumber++;
  Term& term = TermAt(number);
  term.text = Store(text, length);
  term.firstChild = 0;
  term.nextSibling = 0;
  // Attributes added from now on fall to this term until another one is created. If none are, the
  // next term gets the same start and this range is empty.
  term.firstAttribute = m_AttributeNumber;
  term.type = type;
  // The document term is created while m_Open is still empty, so it must return before the parent
  // is looked up.
  if (number == 0) return number;
  Open& parent = m_Open.back();
  // Keeping the last child with each open element lets a term be linked without walking its
  // siblings. Zero can mean "no child yet" because number 0 is the document, which is nobody's
  // child.
  if (parent.lastChild == 0)
    TermAt(parent.term).firstChild = number;
  else
    TermAt(parent.lastChild).nextSibling = number;
  parent.lastChild = number;
  return number;
}

void UTXMLTree::AddTerm(Type type, char const* text, std::size_t length) {
  NewTerm(type, text, length);
}

void UTXMLTree::OpenElement(char const* tag, std::size_t length) {
  std::uint32_t number = NewTerm(Node, tag, length);
  m_Open.push_back(Open{number, 0});
}

void UTXMLTree::AddAttribute(char const* name, std::size_t nameLength, char const* value,
                             std::size_t valueLength) {
  if (m_AttributeNumber == UINT32_MAX) throw std::bad_alloc();
  if ((m_AttributeNumber & (kAttributeChunk - 1)) == 0)
    m_Attributes.emplace_back(new Attribute[kAttributeChunk]);
  Attribute& attribute =
      m_Attributes[m_AttributeNumber >> kAttributeChunkBits][m_AttributeNumber &
                                                             (kAttributeChunk - 1)];
  attribute.name = Store(name, nameLength);
  attribute.value = Store(value, valueLength);
  ++m_AttributeNumber;
}

char const* UTXMLTree::GetOpenTag() const {
  return m_Open.size() > 1 ? TermAt(m_Open.back().term).text : nullptr;
}

void UTXMLTree::CloseElement() {
  // The document entry at the bottom is never popped, so a surplus close does nothing and NewTerm
  // still finds a parent.
  if (m_Open.size() > 1) m_Open.pop_back();
}

UTXMLNode UTXMLTree::GetFirstRoot() const { return UTXMLNode(this, TermAt(0).firstChild); }

UTXMLNode UTXMLTree::FindRoot(char const* name) const {
  for (UTXMLNode root = GetFirstRoot(); !root.IsNull();
       root = root.GetNextSibling()) {
    if (root.HasTag(name)) return root;
  }
  return UTXMLNode();
}

UTString UTXMLTree::GetString(char const* text) const {
  if (m_Given.empty()) m_Given.assign(kGivenSlots, GivenString{nullptr, UTString()});
  // Shared texts are stored once, so their address identifies them.
  std::size_t key = reinterpret_cast<std::uintptr_t>(text) >> 3;
  // Folding in the higher bits separates addresses 32768 bytes apart, whose keys differ by 4096
  // and would otherwise fall on one slot. Collisions only cost a new string, because the full
  // address is compared next.
  GivenString& slot = m_Given[(key ^ (key >> 12)) & (kGivenSlots - 1)];
  if (slot.text != text) {
    slot.string = UTString(text);
    slot.text = text;
  }
  return slot.string;
}

bool UTXMLNode::HasTag(char const* tag) const { return std::strcmp(Get().text, tag) == 0; }

bool UTXMLNode::HasAttribute() const {
  // The range is half open: if this term starts at 5 and the next one at 7, it owns attributes 5
  // and 6.
  return m_Tree->AttributeEnd(m_Number) > Get().firstAttribute;
}

char const* UTXMLNode::FindAttribute(char const* name) const {
  std::uint32_t end = m_Tree->AttributeEnd(m_Number);
  for (std::uint32_t i = Get().firstAttribute; i < end; ++i) {
    UTXMLTree::Attribute const& attribute = m_Tree->AttributeAt(i);
    if (std::strcmp(attribute.name, name) == 0) return attribute.value;
  }
  return nullptr;
}

UTString UTXMLNode::GetAttributeValue(char const* name) const {
  char const* value = FindAttribute(name);
  return value != nullptr ? m_Tree->GetString(value) : UTString();
}

UTXMLNode UTXMLNode::GetNthChild(int n) const {
  // Without this test, 0 or a negative n would return the first child, since the loop below stops
  // at once.
  if (n < 1) return UTXMLNode();
  UTXMLNode child = GetFirstChild();
  while (!child.IsNull() && --n > 0) child = child.GetNextSibling();
  return child;
}

UTXMLNode UTXMLNode::GetNthNodeChild(int n) const {
  if (n < 1) return UTXMLNode();
  for (UTXMLNode child = GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    if (child.IsNode() && --n == 0) return child;
  }
  return UTXMLNode();
}
