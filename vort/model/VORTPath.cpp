// VORTPath: dotted declaration names split into components.
#include "vort/model/VORTPath.h"

#include <cstring>
#include <new>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILList.h"

// Keeps a dotted name in two forms, the whole text and a list of components, and changes both
// together. SetText does the splitting for the constructors and Copy, while AppendComponent and
// PrependComponent add one name to each form. A path of one component may hold the same pointer in
// the list and in _text, so code that frees components or replaces the text must first allow for
// that sharing.
VORTPath::VORTPath(const char* text, bool single) : _components(::new (_componentsRoom) QUILList()), _text(nullptr) {
  try {
    SetText(text, single);
  } catch (...) {
    // A constructor that throws never reaches its destructor, so the strings and the list built in
    // place are released by hand.
    _Clear();
    _components->~QUILList();
    throw;
  }
  QUILMemoryManager::TraceNew(this, "VORTPath");
}

VORTPath::VORTPath(VORTPath* other) : _components(::new (_componentsRoom) QUILList()), _text(nullptr) {
  try {
    if (other != nullptr) SetText(other->_text, false);
  } catch (...) {
    _Clear();
    _components->~QUILList();
    throw;
  }
  QUILMemoryManager::TraceNew(this, "VORTPath");
}

void VORTPath::_Insert(char* component, bool first) {
  try {
    if (first)
      _components->InsertItemFirst(component);
    else
      _components->InsertItemLast(component);
  } catch (...) {
    if (component != _text) QUILRawString::Delete(component);
    throw;
  }
}

void VORTPath::_Unshare() {
  // Sharing occurs only while the path has a single component, so testing the first one is enough.
  if (_text == nullptr || _components->GetFirstItem() != _text) return;
  // The copy goes in before the shared text leaves, so that a failure changes nothing.
  _Insert(QUILRawString::New(_text), true);
  // The list now holds just the copy and the shared text, in that order, so the last item is the
  // shared one.
  _components->RemoveLastItem();
}

VORTPath::~VORTPath() {
  _Clear();
  _components->~QUILList();
  QUILMemoryManager::TraceDelete(this, "VORTPath");
}

int VORTPath::GetNumberOfComponents() const { return _components->GetNumberOfItems(); }

const char* VORTPath::GetComponent(int n) const {
  return n >= 1 ? static_cast<const char*>(_components->GetNthItem(n)) : nullptr;
}

void VORTPath::_Clear() {
  char* component;
  // A component that is the text is skipped here and freed once, after the loop.
  while ((component = static_cast<char*>(_components->RemoveFirstItem())) != nullptr)
    if (component != _text) QUILRawString::Delete(component);
  if (_text != nullptr) QUILRawString::Delete(_text);
  _text = nullptr;
}

void VORTPath::SetText(const char* text, bool single) {
  // The old text may be the argument itself (a path reset from its own text).
  char* copy = QUILRawString::New(text);
  _Clear();
  if (copy == nullptr) return;
  _text = copy;
  // A path of one component, the usual name of a declaration or a reference, keeps its text as
  // that component: one string less for each.
  if (single || strchr(copy, '.') == nullptr) {
    _Insert(copy, false);
    return;
  }
  const char* start = copy;
  for (;;) {
    const char* dot = strchr(start, '.');
    int length = dot != nullptr ? static_cast<int>(dot - start) : static_cast<int>(strlen(start));
    // The extra byte is for the terminator. For "a..b" the lengths are 1, 0 and 1, so the middle
    // piece is an empty string.
    char* piece = QUILRawString::New(length + 1);
    memcpy(piece, start, length);
    piece[length] = '\0';
    _Insert(piece, false);
    if (dot == nullptr) break;
    start = dot + 1;
  }
}

VORTPath* VORTPath::Copy() { return new VORTPath(_text, false); }

void VORTPath::AppendComponent(const char* name) {
  // Appending null to "a" therefore gives the text "a." and an empty last component.
  if (name == nullptr) name = "";
  // This must come before the text is replaced, since a component sharing it would be left
  // pointing at freed memory.
  _Unshare();
  char* component = QUILRawString::New(name);
  _Insert(component, false);
  char* text;
  try {
    // The old text is freed only once the new one exists, so on failure it is enough to take the
    // component out again.
    text = _text != nullptr ? QUILRawString::Append(_text, ".", name) : QUILRawString::New(name);
  } catch (...) {
    _components->RemoveItem(component);
    QUILRawString::Delete(component);
    throw;
  }
  if (_text != nullptr) QUILRawString::Delete(_text);
  _text = text;
}

void VORTPath::PrependComponent(const char* name) {
  if (name == nullptr) name = "";
  _Unshare();
  char* component = QUILRawString::New(name);
  _Insert(component, true);
  char* text;
  try {
    text = _text != nullptr ? QUILRawString::Append(name, ".", _text) : QUILRawString::New(name);
  } catch (...) {
    _components->RemoveItem(component);
    QUILRawString::Delete(component);
    throw;
  }
  if (_text != nullptr) QUILRawString::Delete(_text);
  _text = text;
}

void VORTPath::MakeSingleComponent() {
  // Besides having nothing to join, a path of one component may share its text, which the loop
  // below would free.
  if (_components->GetNumberOfItems() < 2) return;
  char* whole = QUILRawString::New(_text);
  char* component;
  while ((component = static_cast<char*>(_components->RemoveFirstItem())) != nullptr)
    QUILRawString::Delete(component);
  _Insert(whole, false);
}

bool VORTPath::HasMainComponent() {
  int n = _components->GetNumberOfItems();
  // Positions run from 1 to n - 1, so "main.x" matches and "x.main" does not.
  for (int i = 1; i < n; i++)
    if (strcmp(static_cast<const char*>(_components->GetNthItem(i)), "main") == 0) return true;
  return false;
}

void VORTPath::Delete(void* path) { delete static_cast<VORTPath*>(path); }

int VORTPath::CompareNames(const char* a, const char* b) {
  if (a == nullptr) return b == nullptr ? 0 : -1;
  if (b == nullptr) return 1;
  return strcmp(a, b);
}
