// GTSNameIndex: hashed look-up of declarations by name, kept beside the ordered trees of a block,
// which still give every walk its order.
#pragma once

#include <cstddef>

namespace guardlint {

class GTSElement;

// Open addressing with linear probing over the elements' own names; each name is indexed once
// and the elements are not owned. A slot array that cannot be allocated switches the index off
// for good (IsUsable false): the caller then looks in its tree instead.
class GTSNameIndex {
public:
  GTSNameIndex();
  ~GTSNameIndex();
  GTSNameIndex(const GTSNameIndex&) = delete;
  GTSNameIndex& operator=(const GTSNameIndex&) = delete;

  bool IsUsable() const { return _usable; }
  // The element of that name, or null; a null name is never indexed.
  GTSElement* Find(const char* name) const;
  // Indexes an element whose name is not in the index yet; an element without name is skipped.
  void Insert(GTSElement* element);

private:
  // An element with the hash of its name, so that probing and growing seldom read a name.
  struct Slot {
    size_t hash;
    GTSElement* element;
  };

  static size_t _Hash(const char* name);
  bool _Grow();

  Slot* _slots;
  size_t _capacity;
  size_t _count;
  bool _usable;
};

}  // namespace guardlint
