// VORTNameIndex: the ordered name index of a container with a hash table of the names beside it.
#include "vort/model/VORTNameIndex.h"

#include <algorithm>
#include <cstring>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILCursor.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTDeclaration.h"

namespace {

// Marks the slot of a name that left the table; the probe goes on past it.
VORTDeclaration* const kRemoved = reinterpret_cast<VORTDeclaration*>(uintptr_t{1});

const char* NameOf(void* item) { return static_cast<VORTDeclaration*>(item)->GetName(); }

}  // namespace

// An empty table with zero counted matches an empty tree, so the table can be used from the start.
VORTNameIndex::VORTNameIndex()
    : QUILAVLTree(VORTContainer::CompareDeclarationsByName), _used(0), _counted(0), _valid(true) {
  QUILMemoryManager::TraceNew(this, "VORTNameIndex");
}

VORTNameIndex::~VORTNameIndex() { QUILMemoryManager::TraceDelete(this, "VORTNameIndex"); }

// FNV-1a in 32 bits. The bytes are read as unsigned so that the result does not depend on the sign
// of char, and the multiplication wraps by design.
uint32_t VORTNameIndex::_Hash(const char* name) {
  uint32_t h = 2166136261u;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c != 0; ++c) h = (h ^ *c) * 16777619u;
  return h;
}

VORTNameIndex::Slot* VORTNameIndex::_Find(const char* name, uint32_t hash) {
  if (_slots.empty()) return nullptr;
  // The size is a power of two, so the mask stands in for a modulo: with 64 slots, hash 130 starts
  // at slot 2, and a probe past slot 63 goes on at slot 0.
  size_t mask = _slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = _slots[i];
    if (slot.declaration == nullptr) return nullptr;
    // The test for kRemoved must come first: such a slot keeps its old name pointer, which may no
    // longer be readable.
    if (slot.declaration != kRemoved && slot.hash == hash && std::strcmp(slot.name, name) == 0)
      return &slot;
  }
}

// Makes room for one more slot. _used includes the removed slots, so many removals also lead here,
// and the new table leaves them out. With 64 slots, the 45th makes 450 > 448; if 45 declarations
// are counted by then, the size doubles until it reaches 92 or more, giving 128.
void VORTNameIndex::_Grow() {
  // At most seven tenths of the slots in use, so that probes stay short and one always ends.
  if (10 * (_used + 1) <= 7 * _slots.size()) return;
  std::vector<Slot> old;
  old.swap(_slots);
  size_t size = 64;
  while (size < 2 * (static_cast<size_t>(_counted) + 1)) size *= 2;
  _slots.assign(size, Slot{nullptr, nullptr, 0, 0});
  _used = 0;
  for (const Slot& slot : old)
    if (slot.declaration != nullptr && slot.declaration != kRemoved) _Place(slot);
}

// Takes the first empty slot and does not look for the name. The caller must have ruled out a
// duplicate and made sure that an empty slot exists, or the loop would not end.
void VORTNameIndex::_Place(const Slot& slot) {
  size_t mask = _slots.size() - 1;
  for (size_t i = slot.hash & mask;; i = (i + 1) & mask) {
    if (_slots[i].declaration == nullptr) {
      _slots[i] = slot;
      ++_used;
      return;
    }
  }
}

void VORTNameIndex::_Add(VORTDeclaration* declaration) {
  // Declarations without a name are counted too, though they get no slot, because _Seen compares
  // this count with the number of all items.
  ++_counted;
  const char* name = declaration->GetName();
  if (name == nullptr) return;
  uint32_t hash = _Hash(name);
  Slot* slot = _Find(name, hash);
  if (slot != nullptr) {
    // One slot serves all declarations of a name; it keeps the first one added and only counts the
    // others.
    ++slot->count;
    return;
  }
  _Grow();
  _Place(Slot{declaration, name, hash, 1});
}

// Updates the table after the tree has already lost a declaration of this name. The waiting list
// must be empty by then, as the search for another declaration of the name goes to the tree alone.
void VORTNameIndex::_Removed(const char* name) {
  --_counted;
  if (name == nullptr) return;
  Slot* slot = _Find(name, _Hash(name));
  if (slot == nullptr) {
    _valid = false;
    return;
  }
  if (--slot->count == 0) {
    slot->declaration = kRemoved;
    return;
  }
  // The slot's declaration may be the one that went: another of the name stands for it.
  slot->declaration = static_cast<VORTDeclaration*>(
      QUILAVLTree::LookForItem(VORTContainer::CompareDeclarationToName, const_cast<char*>(name)));
  if (slot->declaration == nullptr) {
    _valid = false;
    return;
  }
  // The slot borrows its name from a declaration, so it must switch to the name of the one that
  // stays.
  slot->name = slot->declaration->GetName();
}

// Moves the waiting declarations into the tree in the order they came.
void VORTNameIndex::_Flush() {
  size_t done = 0;
  try {
    for (; done < _waiting.size(); ++done) QUILAVLTree::InsertItem(_waiting[done]);
  } catch (...) {
    // Those already inserted leave the list, or the next flush would insert them twice. If the
    // third of five throws, done is 2 and three go on waiting.
    _waiting.erase(_waiting.begin(), _waiting.begin() + static_cast<std::ptrdiff_t>(done));
    throw;
  }
  _waiting.clear();
}

// Tells whether the table can answer for the items in the tree and the waiting list together. A
// differing count means that items came or went without the table.
bool VORTNameIndex::_Seen() { return _valid && _counted == GetNumberOfItems(); }

int VORTNameIndex::GetNumberOfItems() { return QUILAVLTree::GetNumberOfItems() + static_cast<int>(_waiting.size()); }

void VORTNameIndex::_Rebuild() {
  // The cursor walks only the tree, so the waiting declarations must be in it first.
  _Flush();
  _slots.clear();
  _used = 0;
  _counted = 0;
  _valid = true;
  QUILCursor* cursor = QUILAVLTree::NewCursor();
  try {
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
      _Add(static_cast<VORTDeclaration*>(cursor->GetItem()));
  } catch (...) {
    delete cursor;
    _valid = false;
    throw;
  }
  delete cursor;
}

// A search by name is answered from the table where possible, which leaves the waiting list as it
// is. Other comparisons, a null datum and names held more than once go to the tree.
void* VORTNameIndex::LookForItem(QUILCompareFunction g, void* datum) {
  if (g == VORTContainer::CompareDeclarationToName && datum != nullptr) {
    if (!_Seen()) _Rebuild();
    const char* name = static_cast<const char*>(datum);
    Slot* slot = _Find(name, _Hash(name));
    if (slot == nullptr) return nullptr;
    if (slot->count == 1) return slot->declaration;
    // Several declarations of one name: the tree says which one its descent meets.
  }
  _Flush();
  return QUILAVLTree::LookForItem(g, datum);
}

void* VORTNameIndex::LookForItem(QUILComparator* c, void* datum) {
  _Flush();
  return QUILAVLTree::LookForItem(c, datum);
}

void* VORTNameIndex::GetFirstItem() {
  _Flush();
  return QUILAVLTree::GetFirstItem();
}

void* VORTNameIndex::GetLastItem() {
  _Flush();
  return QUILAVLTree::GetLastItem();
}

void* VORTNameIndex::GetNthItem(int n) {
  _Flush();
  return QUILAVLTree::GetNthItem(n);
}

bool VORTNameIndex::DoesContainItem(void* item) {
  _Flush();
  return QUILAVLTree::DoesContainItem(item);
}

QUILCursor* VORTNameIndex::NewCursor() {
  _Flush();
  return QUILAVLTree::NewCursor();
}

QUILAVLTree* VORTNameIndex::Copy() {
  _Flush();
  return QUILAVLTree::Copy();
}

QUILAVLTree* VORTNameIndex::CopyWithItems(QUILCopyFunction c) {
  _Flush();
  return QUILAVLTree::CopyWithItems(c);
}

QUILList* VORTNameIndex::CopyAsList() {
  _Flush();
  return QUILAVLTree::CopyAsList();
}

QUILAVLTree* VORTNameIndex::BuildUnion(QUILContainer* other) {
  _Flush();
  return QUILAVLTree::BuildUnion(other);
}

QUILAVLTree* VORTNameIndex::BuildIntersection(QUILContainer* other) {
  _Flush();
  return QUILAVLTree::BuildIntersection(other);
}

QUILAVLTree* VORTNameIndex::BuildDifference(QUILContainer* other) {
  _Flush();
  return QUILAVLTree::BuildDifference(other);
}

void VORTNameIndex::InsertItem(void* item) {
  // Must be asked before the push, which raises the number of items ahead of _counted.
  bool seen = _Seen();
  _waiting.push_back(item);
  if (!seen) {
    // The table is already out of step, so it is left for the next search by name to rebuild.
    _valid = false;
    return;
  }
  try {
    _Add(static_cast<VORTDeclaration*>(item));
  } catch (...) {
    // The item stays in the waiting list, so only the table has to be built again.
    _valid = false;
    throw;
  }
}

// The item serves as a key: what goes is a declaration of its name.
void VORTNameIndex::RemoveItem(void* item) {
  const char* name = NameOf(item);
  if (name != nullptr && _Seen()) {
    Slot* slot = _Find(name, _Hash(name));
    // Nothing of that name: the tree would remove nothing.
    if (slot == nullptr) return;
    if (slot->count == 1) {
      // The one declaration of that name goes, from the waiting list (whose order stays) or from
      // the tree, which need not be built for it.
      auto waiting = std::find(_waiting.begin(), _waiting.end(), slot->declaration);
      if (waiting != _waiting.end()) _waiting.erase(waiting);
      else QUILAVLTree::RemoveItem(item);
      --_counted;
      // _used stays as it is, since the slot still takes up room in the probes.
      slot->declaration = kRemoved;
      return;
    }
  }
  _Flush();
  int before = GetNumberOfItems();
  // Must be read before the removal, after which _counted is one too high until _Taken corrects
  // it.
  bool seen = _Seen();
  QUILAVLTree::RemoveItem(item);
  if (GetNumberOfItems() == before) return;
  // The tree removed a declaration of the item's name, not necessarily the item itself.
  _Taken(item, seen);
}

// Brings the table in line after the tree gave up an item, and passes the item on. Null means
// nothing was removed, so the table stays valid.
void* VORTNameIndex::_Taken(void* item, bool seen) {
  if (item == nullptr) return nullptr;
  if (seen) _Removed(NameOf(item));
  else _valid = false;
  return item;
}

void* VORTNameIndex::RemoveNthItem(int n) {
  _Flush();
  bool seen = _Seen();
  return _Taken(QUILAVLTree::RemoveNthItem(n), seen);
}

void* VORTNameIndex::RemoveFirstItem() {
  _Flush();
  bool seen = _Seen();
  return _Taken(QUILAVLTree::RemoveFirstItem(), seen);
}

void* VORTNameIndex::RemoveLastItem() {
  _Flush();
  bool seen = _Seen();
  return _Taken(QUILAVLTree::RemoveLastItem(), seen);
}

void VORTNameIndex::DeleteItems(QUILDeleteFunction d) {
  _Flush();
  // Slots may point to declarations that d frees, so the table is given up before the deletion
  // starts and stays invalid even if that throws.
  _valid = false;
  QUILAVLTree::DeleteItems(d);
}

void VORTNameIndex::DeleteItems(QUILCompareFunction g, void* datum, QUILDeleteFunction d) {
  _Flush();
  _valid = false;
  QUILAVLTree::DeleteItems(g, datum, d);
}

void VORTNameIndex::DeleteItems(QUILComparator* c, void* datum, QUILDeleteFunction d) {
  _Flush();
  _valid = false;
  QUILAVLTree::DeleteItems(c, datum, d);
}
