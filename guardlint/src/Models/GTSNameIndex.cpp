// GTSNameIndex: hashed look-up of declarations by name. Invariant: the capacity is zero or a
// power of two at least twice the count, so that every probe meets an empty slot.
#include "guardlint/src/Models/GTSNameIndex.h"

#include <cstring>
#include <new>

#include "guardlint/src/Models/GTSElement.h"

namespace guardlint {

GTSNameIndex::GTSNameIndex() : _slots(nullptr), _capacity(0), _count(0), _usable(true) {}

GTSNameIndex::~GTSNameIndex() { delete[] _slots; }

size_t GTSNameIndex::_Hash(const char* name) {
  // FNV-1a: names of a flattened model differ in a few characters anywhere in the text.
  size_t hash = static_cast<size_t>(14695981039346656037ULL);
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c != '\0'; ++c) {
    hash ^= *c;
    hash *= static_cast<size_t>(1099511628211ULL);
  }
  return hash;
}

GTSElement* GTSNameIndex::Find(const char* name) const {
  if (name == nullptr || _count == 0) return nullptr;
  size_t mask = _capacity - 1;
  for (size_t i = _Hash(name) & mask;; i = (i + 1) & mask) {
    GTSElement* element = _slots[i];
    if (element == nullptr) return nullptr;
    if (std::strcmp(element->GetName(), name) == 0) return element;
  }
}

void GTSNameIndex::Insert(GTSElement* element) {
  if (!_usable || element->GetName() == nullptr) return;
  if (2 * (_count + 1) > _capacity && !_Grow()) return;
  size_t mask = _capacity - 1;
  size_t i = _Hash(element->GetName()) & mask;
  while (_slots[i] != nullptr) i = (i + 1) & mask;
  _slots[i] = element;
  ++_count;
}

bool GTSNameIndex::_Grow() {
  size_t capacity = _capacity == 0 ? 16 : 2 * _capacity;
  GTSElement** slots = new (std::nothrow) GTSElement*[capacity]();
  if (slots == nullptr) {
    delete[] _slots;
    _slots = nullptr;
    _capacity = 0;
    _count = 0;
    _usable = false;
    return false;
  }
  size_t mask = capacity - 1;
  for (size_t k = 0; k < _capacity; ++k) {
    GTSElement* element = _slots[k];
    if (element == nullptr) continue;
    size_t i = _Hash(element->GetName()) & mask;
    while (slots[i] != nullptr) i = (i + 1) & mask;
    slots[i] = element;
  }
  delete[] _slots;
  _slots = slots;
  _capacity = capacity;
  return true;
}

}  // namespace guardlint
