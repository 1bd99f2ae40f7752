// QUILXMLNode: XML term and its child list. Invariant: the children form a doubly linked list
// from _firstChild to _lastChild, each pointing back to its parent.
#include "quil/src/XML/QUILXMLNode.h"

#include <cstring>
#include <new>

#include "quil/src/Basics/QUILConstant.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILComparator.h"
#include "quil/src/Containers/QUILContainer.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/XML/QUILXMLAttribute.h"

namespace {

// Smallest multiple of alignment not below size. For size 13 and alignment 8, 20 / 8 gives 2 and
// the result is 16; a size of 16 stays 16.
constexpr std::size_t RoundUp(std::size_t size, std::size_t alignment) {
  return (size + alignment - 1) / alignment * alignment;
}

// Places in a cell made by _New.
constexpr std::size_t kFileNameOffset = RoundUp(sizeof(QUILXMLNode), alignof(QUILString));
// The list follows the string, moved up to its own alignment. Both offsets must match what _New
// allocates and what the destructor compares.
constexpr std::size_t kAttributesOffset =
    RoundUp(kFileNameOffset + sizeof(QUILString), alignof(QUILList));
// Characters need no alignment, so the name starts right after the list.
constexpr std::size_t kNameOffset = kAttributesOffset + sizeof(QUILList);

}  // namespace

// The room flag starts false, so a term built in any other way, such as a document, never writes
// at the cell offsets. Only _New sets it, once it has allocated the longer cell.
QUILXMLNode::QUILXMLNode(type t)
    : _type(t),
      _lineNumber(-1),
      _name(nullptr),
      _value(nullptr),
      _attributes(nullptr),
      _fileName(nullptr),
      _parent(nullptr),
      _previousSibling(nullptr),
      _nextSibling(nullptr),
      _firstChild(nullptr),
      _lastChild(nullptr),
      _hasRoom(false) {
  QUILMemoryManager::TraceNew(this, "QUILXMLNode");
}

QUILXMLNode::~QUILXMLNode() {
  QUILMemoryManager::TraceDelete(this, "QUILXMLNode");
  DeleteDescendants();
  if (_fileName) {
    // A string built in the term's own cell gets only its destructor call, since its memory goes
    // with the term. Releasing it separately would free an address inside the cell.
    if (_fileName == _FileNameRoom()) {
      _fileName->~QUILString();
    } else {
      QUILString::Delete(_fileName);
    }
  }
  _DeleteName();
  if (_value) QUILRawString::Delete(_value);
  if (_attributes) {
    // Same split for the list: the attributes are deleted either way, but the list object itself
    // is freed only when it has a cell of its own.
    if (_attributes == _AttributesRoom()) {
      _attributes->DeleteItems(QUILXMLAttribute::Delete);
      _attributes->~QUILList();
    } else {
      _attributes->DeleteWithItems(QUILXMLAttribute::Delete);
    }
  }
}

QUILXMLNode* QUILXMLNode::_New(type t, const char* name) {
  // One cell for the term and its name: readers make millions of terms, and every cell less
  // is memory that need not be touched. The name is still counted as a raw string of its own.
  // perf: the room for the file-name string and the attribute list is in the cell too: a
  // reader gives every term both, and two cells less per term halved the reader's allocations.
  size_t length = name ? std::strlen(name) : 0;
  // The extra byte is for the terminating zero: the name "ab" takes kNameOffset + 3 bytes. Without
  // a name that byte remains, so the cell is still longer than the object.
  void* cell = ::operator new(kNameOffset + length + 1);
  QUILXMLNode* node = ::new (cell) QUILXMLNode(t);
  node->_hasRoom = true;
  if (name) {
    char* text = static_cast<char*>(cell) + kNameOffset;
    std::memcpy(text, name, length + 1);
    node->_name = text;
    // Balanced by the TraceDelete in _DeleteName, as this text never passes through
    // QUILRawString::Delete.
    QUILMemoryManager::TraceNew(text, "QUILRawString");
  }
  return node;
}

QUILString* QUILXMLNode::_FileNameRoom() {
  return reinterpret_cast<QUILString*>(reinterpret_cast<char*>(this) + kFileNameOffset);
}

QUILList* QUILXMLNode::_AttributesRoom() {
  return reinterpret_cast<QUILList*>(reinterpret_cast<char*>(this) + kAttributesOffset);
}

// The address alone tells where the name lies. After SetName the name is a separate copy, so this
// turns false and _DeleteName frees it the usual way.
bool QUILXMLNode::_IsNameInCell() const {
  return _name != nullptr && _name == reinterpret_cast<const char*>(this) + kNameOffset;
}

// Does nothing when the list exists, so callers may call it before every use.
void QUILXMLNode::_MakeAttributeList() {
  if (_attributes) return;
  _attributes = _hasRoom ? ::new (_AttributesRoom()) QUILList() : new QUILList();
}

void QUILXMLNode::_DeleteName() {
  if (!_name) return;
  if (_IsNameInCell()) {
    // Only the count is corrected here; the bytes stay part of the cell until the term is deleted.
    QUILMemoryManager::TraceDelete(_name, "QUILRawString");
  } else {
    QUILRawString::Delete(_name);
  }
  _name = nullptr;
}

QUILXMLNode* QUILXMLNode::NewNode(const char* name) { return _New(NODE, name); }
QUILXMLNode* QUILXMLNode::NewText(const char* text) { return _New(TEXT, text); }
QUILXMLNode* QUILXMLNode::NewCDATA(const char* text) { return _New(CDATA, text); }
QUILXMLNode* QUILXMLNode::NewComment(const char* text) { return _New(COMMENT, text); }

// The destructor is virtual, so a document given here runs its own destructor too.
void QUILXMLNode::Delete(void* node) { delete static_cast<QUILXMLNode*>(node); }

char* QUILXMLNode::CopyName() const { return _name ? QUILRawString::Copy(_name) : nullptr; }

void QUILXMLNode::SetName(const char* name) {
  // Copied before the old name is released, so the argument may be the term's current name or a
  // part of it.
  char* copy = name ? QUILRawString::Copy(name) : nullptr;
  _DeleteName();
  _name = copy;
}

int QUILXMLNode::CompareName(const char* name) const {
  return QUILRawString::Compare(_name, const_cast<char*>(name));
}

// A null term is compared as if it had no name.
int QUILXMLNode::CompareNames(QUILXMLNode* other) const {
  return QUILRawString::Compare(_name, other ? other->_name : nullptr);
}

int QUILXMLNode::CompareName(void* node, void* name) {
  return static_cast<QUILXMLNode*>(node)->CompareName(static_cast<const char*>(name));
}

int QUILXMLNode::CompareNames(void* node, void* other) {
  return static_cast<QUILXMLNode*>(node)->CompareNames(static_cast<QUILXMLNode*>(other));
}

// The type is tested too, so a text term reading "a" does not match the element name "a", whereas
// FindChild would accept it.
bool QUILXMLNode::IsNodeOfName(const char* name) const {
  return _type == NODE && QUILRawString::IsEqual(_name, name);
}

// A null argument keeps the present file name. The string object is built once, in the cell if
// there is room, and later calls only change its contents.
void QUILXMLNode::SetFileName(QUILString* fileName) {
  if (!fileName) return;
  if (_fileName) {
    _fileName->Set(fileName);
  } else if (_hasRoom) {
    _fileName = ::new (_FileNameRoom()) QUILString(fileName);
  } else {
    _fileName = new QUILString(fileName);
  }
}

// The pointer alone is not enough: NewCursorOnAttributes leaves an empty list behind on a term
// without attributes.
bool QUILXMLNode::HasAttribute() { return _attributes && !_attributes->IsEmpty(); }

QUILCursor* QUILXMLNode::NewCursorOnAttributes() {
  // The cursor needs a list to stand on, even when there is no attribute yet.
  _MakeAttributeList();
  return _attributes->NewCursor();
}

QUILXMLAttribute* QUILXMLNode::FindAttribute(const char* name) {
  if (!_attributes) return nullptr;
  return static_cast<QUILXMLAttribute*>(
      _attributes->LookForItem(QUILXMLAttribute::CompareName, const_cast<char*>(name)));
}

void QUILXMLNode::AddAttribute(QUILXMLAttribute* attribute) {
  if (!attribute) return;
  _MakeAttributeList();
  _attributes->InsertItemLast(attribute);
}

void QUILXMLNode::AddAttribute(const char* name, const char* value) {
  // The one-cell form needs both lengths, and strlen cannot take null; with either text missing
  // the ordinary constructor is used.
  if (name && value) {
    AddAttribute(QUILXMLAttribute::_NewInCell(name, std::strlen(name), value, std::strlen(value)));
  } else {
    AddAttribute(new QUILXMLAttribute(name, value));
  }
}

void QUILXMLNode::AddAttribute(const char* name, bool value) {
  AddAttribute(new QUILXMLAttribute(name, value));
}

void QUILXMLNode::AddAttribute(const char* name, int value) {
  AddAttribute(new QUILXMLAttribute(name, value));
}

void QUILXMLNode::AddAttribute(const char* name, double value) {
  AddAttribute(new QUILXMLAttribute(name, value));
}

void QUILXMLNode::AddAttribute(const char* name, QUILConstant* value) {
  AddAttribute(new QUILXMLAttribute(name, value));
}

char* QUILXMLNode::GetAttributeValue(const char* name) {
  QUILXMLAttribute* attribute = FindAttribute(name);
  return attribute ? attribute->GetValue() : nullptr;
}

// The default covers only a missing attribute. With a default of true, the text "yes" still gives
// false, because only "true" converts to true.
bool QUILXMLNode::GetAttributeValueAsBool(const char* name, bool defaultValue) {
  QUILXMLAttribute* attribute = FindAttribute(name);
  return attribute ? attribute->GetValueAsBool() : defaultValue;
}

// Lenient, as the text goes through atoi: "12px" gives 12. LookForIntegerAttribute reports the
// same text as not found.
int QUILXMLNode::GetAttributeValueAsInt(const char* name, int defaultValue) {
  QUILXMLAttribute* attribute = FindAttribute(name);
  return attribute ? attribute->GetValueAsInt() : defaultValue;
}

double QUILXMLNode::GetAttributeValueAsDouble(const char* name, double defaultValue) {
  QUILXMLAttribute* attribute = FindAttribute(name);
  return attribute ? attribute->GetValueAsDouble() : defaultValue;
}

bool QUILXMLNode::LookForBooleanAttribute(const char* name, bool& found) {
  QUILXMLAttribute* attribute = FindAttribute(name);
  // Written on every path, so the caller need not set found beforehand. The null test must come
  // first, before the attribute is used.
  found = attribute && attribute->IsBool();
  return found ? attribute->GetValueAsBool() : false;
}

int QUILXMLNode::LookForIntegerAttribute(const char* name, bool& found) {
  QUILXMLAttribute* attribute = FindAttribute(name);
  found = attribute && attribute->IsInt();
  return found ? attribute->GetValueAsInt() : 0;
}

double QUILXMLNode::LookForDoubleAttribute(const char* name, bool& found) {
  QUILXMLAttribute* attribute = FindAttribute(name);
  found = attribute && attribute->IsDouble();
  return found ? attribute->GetValueAsDouble() : 0.0;
}

bool QUILXMLNode::HasChild(const char* name) { return FindChild(name) != nullptr; }

QUILXMLNode* QUILXMLNode::GetNextSiblingNode() const {
  QUILXMLNode* sibling = _nextSibling;
  while (sibling && sibling->_type != NODE) sibling = sibling->_nextSibling;
  return sibling;
}

QUILXMLNode* QUILXMLNode::GetPreviousSiblingNode() const {
  QUILXMLNode* sibling = _previousSibling;
  while (sibling && sibling->_type != NODE) sibling = sibling->_previousSibling;
  return sibling;
}

// Links child between previous and next (either may be null at an end of the list).
void QUILXMLNode::_Link(QUILXMLNode* child, QUILXMLNode* previous, QUILXMLNode* next) {
  // The child's former neighbours are not updated, so it must not be linked anywhere when it gets
  // here.
  child->_parent = this;
  child->_previousSibling = previous;
  child->_nextSibling = next;
  // A missing neighbour means the child becomes that end of the list. In an empty list both are
  // missing, and the child becomes first and last at once.
  if (previous) {
    previous->_nextSibling = child;
  } else {
    _firstChild = child;
  }
  if (next) {
    next->_previousSibling = child;
  } else {
    _lastChild = child;
  }
}

void QUILXMLNode::AddChild(QUILXMLNode* child) { InsertChildLast(child); }

void QUILXMLNode::InsertChildLast(QUILXMLNode* child) {
  if (child) _Link(child, _lastChild, nullptr);
}

void QUILXMLNode::InsertChildFirst(QUILXMLNode* child) {
  if (child) _Link(child, nullptr, _firstChild);
}

void QUILXMLNode::InsertChildInPosition(QUILXMLNode* child, int n) {
  if (!child) return;
  QUILXMLNode* at = _firstChild;
  // With children A, B, C and n = 3, two steps reach C and the child goes between B and C. With n
  // = 5 the walk runs off the end and the child is appended; with n = 0 it stays at A.
  for (int k = 1; k < n && at; ++k) at = at->_nextSibling;
  if (at) {
    _Link(child, at->_previousSibling, at);
  } else {
    InsertChildLast(child);
  }
}

void QUILXMLNode::InsertChildBefore(QUILXMLNode* child, QUILXMLNode* other) {
  // Without the parent test, a term from another list could change this term's first or last
  // child. When the test fails, the child stays unlinked and still belongs to the caller.
  if (!child || !other || other->_parent != this) return;
  _Link(child, other->_previousSibling, other);
}

void QUILXMLNode::InsertChildAfter(QUILXMLNode* child, QUILXMLNode* other) {
  if (!child || !other || other->_parent != this) return;
  _Link(child, other, other->_nextSibling);
}

QUILXMLNode* QUILXMLNode::FindChild(const char* name) {
  for (QUILXMLNode* child = _firstChild; child; child = child->_nextSibling)
    if (QUILRawString::IsEqual(child->_name, name)) return child;
  return nullptr;
}

QUILXMLNode* QUILXMLNode::GetChild(int n) {
  if (n <= 0) return nullptr;
  QUILXMLNode* child = _firstChild;
  for (int k = 1; k < n && child; ++k) child = child->_nextSibling;
  return child;
}

// No count is stored, so each call walks the whole list.
int QUILXMLNode::GetNumberOfChildren() {
  int count = 0;
  for (QUILXMLNode* child = _firstChild; child; child = child->_nextSibling) ++count;
  return count;
}

int QUILXMLNode::GetNumberOfChildren(type t) {
  int count = 0;
  for (QUILXMLNode* child = _firstChild; child; child = child->_nextSibling)
    if (child->_type == t) ++count;
  return count;
}

// Position among the children of type t only: for text, element, text, element, GetChild(2, NODE)
// returns the fourth child. The type test comes first, so other types do not raise the count.
QUILXMLNode* QUILXMLNode::GetChild(int n, type t) {
  if (n <= 0) return nullptr;
  int count = 0;
  for (QUILXMLNode* child = _firstChild; child; child = child->_nextSibling)
    if (child->_type == t && ++count == n) return child;
  return nullptr;
}

int QUILXMLNode::GetNumberOfChildNodes() { return GetNumberOfChildren(NODE); }

QUILXMLNode* QUILXMLNode::GetChildNode(int n) { return GetChild(n, NODE); }

int QUILXMLNode::GetNumberOfChildNodesOfName(const char* name) {
  int count = 0;
  for (QUILXMLNode* child = _firstChild; child; child = child->_nextSibling)
    if (child->IsNodeOfName(name)) ++count;
  return count;
}

void QUILXMLNode::DeleteDescendants() {
  // Iterative, so that deleting a deep tree needs no deep recursion: a child's own children are
  // moved up in front of it before it is deleted, so every term deleted here has no child left
  // (their parent links are not needed any more).
  while (_firstChild) {
    QUILXMLNode* child = _firstChild;
    // For children A (holding A1 and A2) and B, the list becomes A1, A2, A, B. A comes up again
    // once A1 and A2 are gone, and is then deleted as a term without children.
    if (child->_firstChild) {
      QUILXMLNode* first = child->_firstChild;
      QUILXMLNode* last = child->_lastChild;
      last->_nextSibling = child;
      child->_previousSibling = last;
      first->_previousSibling = nullptr;
      _firstChild = first;
      // The moved children now belong to this list. If child kept its links to them, it would
      // reach terms already deleted when its turn comes.
      child->_firstChild = nullptr;
      child->_lastChild = nullptr;
      continue;
    }
    // The next sibling has to be read before child is deleted.
    _firstChild = child->_nextSibling;
    if (_firstChild) _firstChild->_previousSibling = nullptr;
    delete child;
  }
  // Otherwise it would still point to a deleted term, and the next AddChild would link to that.
  _lastChild = nullptr;
}

// The next link is read after f returns, so f must not delete or move the child it is given.
int QUILXMLNode::CountChildren(QUILCompareFunction f, void* datum) {
  int count = 0;
  for (QUILXMLNode* child = _firstChild; child; child = child->_nextSibling)
    if (f(child, datum) == 0) ++count;
  return count;
}

int QUILXMLNode::CountChildren(QUILComparator* c, void* datum) {
  int count = 0;
  for (QUILXMLNode* child = _firstChild; child; child = child->_nextSibling)
    if (c->Compare(child, datum) == 0) ++count;
  return count;
}

// The children stay linked here, so the container's items are valid only until those children are
// deleted.
void QUILXMLNode::CollectChildren(QUILCompareFunction f, void* datum, QUILContainer* into) {
  for (QUILXMLNode* child = _firstChild; child; child = child->_nextSibling)
    if (f(child, datum) == 0) into->InsertItem(child);
}

void QUILXMLNode::CollectChildren(QUILComparator* c, void* datum, QUILContainer* into) {
  for (QUILXMLNode* child = _firstChild; child; child = child->_nextSibling)
    if (c->Compare(child, datum) == 0) into->InsertItem(child);
}
