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
  // The low bits, which pick the slot, depend only on the low bits of the characters: the high
  // bits are folded in (perf: without it, names that differ in their digits formed long runs).
  hash ^= hash >> 33;
  hash *= static_cast<size_t>(0xff51afd7ed558ccdULL);
  hash ^= hash >> 33;
  return hash;
}

GTSElement* GTSNameIndex::Find(const char* name) const {
  if (name == nullptr || _count == 0) return nullptr;
  size_t hash = _Hash(name);
  size_t mask = _capacity - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = _slots[i];
    if (slot.element == nullptr) return nullptr;
    if (slot.hash == hash && std::strcmp(slot.element->GetName(), name) == 0) return slot.element;
  }
}

void GTSNameIndex::Insert(GTSElement* element) {
  if (!_usable || element->GetName() == nullptr) return;
  if (2 * (_count + 1) > _capacity && !_Grow()) return;
  size_t hash = _Hash(element->GetName());
  size_t mask = _capacity - 1;
  size_t i = hash & mask;
  while (_slots[i].element != nullptr) i = (i + 1) & mask;
  _slots[i] = Slot{hash, element};
  ++_count;
}

bool GTSNameIndex::_Grow() {
  size_t capacity = _capacity == 0 ? 16 : 2 * _capacity;
  Slot* slots = new (std::nothrow) Slot[capacity]();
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
    const Slot& slot = _slots[k];
    if (slot.element == nullptr) continue;
    size_t i = slot.hash & mask;
    while (slots[i].element != nullptr) i = (i + 1) & mask;
    slots[i] = slot;
  }
  delete[] _slots;
  _slots = slots;
  _capacity = capacity;
  return true;
}

}  // namespace guardlint
