// UTXMLTerm: element, text, CDATA or comment term of an XML tree, owning its subtree.
#include "utility/UTXMLTerm.h"

#include <cstring>

#include <vector>

#include "utility/UTFixedPool.h"
#include "utility/UTListCell.h"
#include "utility/UTListCursor.h"
#include "utility/UTXMLAttribute.h"

// Builds and queries one XML term that owns its attributes and children in two lists. AddAttribute
// and AddChild append, so both lists keep insertion order, and the lookups and counts scan them
// cell by cell from the front, taking time in proportion to their length. Whatever is appended is
// deleted with the term, the attributes through a callback and the descendants in one loop of the
// destructor. The static functions taking void pointers adapt the members for use as callbacks.
UTXMLTerm::UTXMLTerm(Type type, UTString const& tagOrText)
    : m_Type(type), m_LineNumber(0), m_Tag(tagOrText) {}

UTXMLTerm::~UTXMLTerm() {
  m_Attributes.DeleteItems(UTXMLAttribute::Free);
  // The subtree is released with an explicit stack rather than by recursion, so a tree built
  // in memory as deep as the caller likes cannot exhaust the call stack.
  std::vector<UTXMLTerm*> pending;
  while (!m_Children.IsEmpty())
    pending.push_back(static_cast<UTXMLTerm*>(m_Children.RemoveFirstItem()));
  while (!pending.empty()) {
    UTXMLTerm* term = pending.back();
    pending.pop_back();
    // AddChild stores its pointer unchecked, so a null entry can turn up here and has no child
    // list to empty.
    if (term == nullptr) continue;
    // Emptying the child list before the delete keeps the release flat: the nested destructor
    // finds no children and pushes nothing. For a chain a > b > c, deleting a leads this one loop
    // to delete b, then c.
    while (!term->m_Children.IsEmpty())
      pending.push_back(static_cast<UTXMLTerm*>(term->m_Children.RemoveFirstItem()));
    delete term;
  }
}

UTString UTXMLTerm::GetText() const { return m_Type == Node ? UTString() : m_Tag; }

bool UTXMLTerm::IsNodeOfTag(UTString const& name) const {
  return m_Type == Node && m_Tag.Equals(name);
}

// The order is by bytes and so depends on case: "Item" comes before "item", since 'I' is 73 and
// 'i' is 105 in ASCII.
int UTXMLTerm::CompareTag(UTString const& name) const {
  return std::strcmp(m_Tag.ToCString(), name.ToCString());
}

int UTXMLTerm::CompareTags(UTXMLTerm* other) const {
  if (other == nullptr) return 1;
  return CompareTag(other->m_Tag);
}

UTListCursor* UTXMLTerm::NewCursorOnAttributes() { return new UTListCursor(m_Attributes); }

UTXMLAttribute* UTXMLTerm::FindAttribute(UTString const& name) const {
  for (UTListCell* cell = m_Attributes.GetNthCell(1); cell != nullptr; cell = cell->GetNextCell()) {
    UTXMLAttribute* attribute = static_cast<UTXMLAttribute*>(cell->GetItem());
    if (attribute != nullptr && attribute->GetName().Equals(name)) return attribute;
  }
  return nullptr;
}

// The term takes ownership, because its destructor frees the list's items; an attribute must
// therefore not be added to two terms or deleted by the caller.
void UTXMLTerm::AddAttribute(UTXMLAttribute* attribute) { m_Attributes.InsertItemLast(attribute); }

void UTXMLTerm::AddAttribute(UTString const& name, UTString const& value) {
  m_Attributes.InsertItemLast(new UTXMLAttribute(name, value));
}

void UTXMLTerm::AddAttribute(UTString const& name, int value) {
  m_Attributes.InsertItemLast(new UTXMLAttribute(name, value));
}

void UTXMLTerm::AddAttribute(UTString const& name, double value) {
  m_Attributes.InsertItemLast(new UTXMLAttribute(name, value));
}

// An absent attribute and one with an empty value look the same here; FindAttribute tells them
// apart. The numeric getters are alike, as 0 may also be a real value.
UTString UTXMLTerm::GetAttributeValue(UTString const& name) const {
  UTXMLAttribute* attribute = FindAttribute(name);
  return attribute == nullptr ? UTString() : attribute->GetValue();
}

int UTXMLTerm::GetAttributeValueAsInt(UTString const& name) const {
  UTXMLAttribute* attribute = FindAttribute(name);
  return attribute == nullptr ? 0 : attribute->GetValue().ToInt();
}

double UTXMLTerm::GetAttributeValueAsDouble(UTString const& name) const {
  UTXMLAttribute* attribute = FindAttribute(name);
  return attribute == nullptr ? 0.0 : attribute->GetValue().ToDouble();
}

UTListCursor* UTXMLTerm::NewCursorOnChildren() { return new UTListCursor(m_Children); }

// The child now belongs to this term and is deleted with it. It must have no other parent and must
// not be an ancestor of this term, or it would be deleted twice.
void UTXMLTerm::AddChild(UTXMLTerm* child) { m_Children.InsertItemLast(child); }

UTXMLTerm* UTXMLTerm::FindChild(UTString const& name) const {
  for (UTListCell* cell = m_Children.GetNthCell(1); cell != nullptr; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (child != nullptr && child->m_Tag.Equals(name)) return child;
  }
  return nullptr;
}

UTXMLTerm* UTXMLTerm::GetNthChild(int n) const {
  return static_cast<UTXMLTerm*>(m_Children.GetNthItem(n));
}

UTXMLTerm* UTXMLTerm::GetFirstChild() const {
  return static_cast<UTXMLTerm*>(m_Children.GetFirstItem());
}

int UTXMLTerm::GetNumberOfNodeChildren() const {
  int count = 0;
  for (UTListCell* cell = m_Children.GetNthCell(1); cell != nullptr; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (child != nullptr && child->IsNode()) ++count;
  }
  return count;
}

int UTXMLTerm::GetNumberOfNodeChildrenOfTag(UTString const& name) const {
  int count = 0;
  for (UTListCell* cell = m_Children.GetNthCell(1); cell != nullptr; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (child != nullptr && child->IsNodeOfTag(name)) ++count;
  }
  return count;
}

UTXMLTerm* UTXMLTerm::GetNthNodeChild(int n) const {
  if (n < 1) return nullptr;
  for (UTListCell* cell = m_Children.GetNthCell(1); cell != nullptr; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    // The countdown runs only for elements, because && stops before --n for other types. With
    // children text, a, comment, b and n = 2, a brings n to 1 and b brings it to 0, so b is
    // returned.
    if (child != nullptr && child->IsNode() && --n == 0) return child;
  }
  return nullptr;
}

void UTXMLTerm::Free(void* term) { delete static_cast<UTXMLTerm*>(term); }

int UTXMLTerm::CompareTag(void* term, void* name) {
  if (term == nullptr) return -1;
  if (name == nullptr) return 1;
  return static_cast<UTXMLTerm*>(term)->CompareTag(*static_cast<UTString*>(name));
}

int UTXMLTerm::CompareTags(void* term, void* other) {
  if (term == nullptr) return -1;
  if (other == nullptr) return 1;
  return static_cast<UTXMLTerm*>(term)->CompareTag(static_cast<UTXMLTerm*>(other)->m_Tag);
}

void* UTXMLTerm::operator new(std::size_t size) {
  return UTFixedPool<sizeof(UTXMLTerm)>::AllocateFor(size);
}

// Must stay paired with operator new above: both pass the object size on, so that a block returns
// to where it was taken from.
void UTXMLTerm::operator delete(void* term, std::size_t size) {
  UTFixedPool<sizeof(UTXMLTerm)>::ReleaseFor(term, size);
}
