// QUILAttributeList: the small list of named, typed values that every engine model object
// carries, so that components attach marks and results without changing the object's class.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quil/src/Basics/QUILConstant.h"
#include "quil/src/Basics/QUILEnv.h"
#include "quil/src/Containers/QUILList.h"

// One named value of an attribute list. The name is an owned copy, never null, held in the
// attribute's own cell. The kind is 1 for an attribute made with a Boolean, integer, real or
// text value and 2 for one made with a pointer; it stays when the value is replaced. Counted as
// "QUILAttribute" (its name as "QUILRawString", its value as "QUILConstant").
class QUILAttribute {
public:
  // The attribute and its name in one cell (every model object carries a few attributes: one
  // allocation less each, and the name beside the attribute that lookups compare). Released by
  // Delete only. An attribute of a shared name points to the shared text and holds no copy.
  static QUILAttribute* New(const char* name, int kind);
  // Makes a name shared (a text that lives as long as the program, such as a literal): the
  // names that nearly every object of a program carries, whose copies were some 6% of a large
  // model's memory. Up to kSharedNames; a name beyond them, or already shared, is ignored.
  // Call before any attribute of that name is made.
  static void ShareName(const char* name);
  static constexpr int kSharedNames = 16;
  QUILAttribute(const QUILAttribute&) = delete;
  QUILAttribute& operator=(const QUILAttribute&) = delete;

  const char* GetName() const { return _name; }
  // The length of the name and a digest of its bytes; equal names have equal keys.
  size_t GetNameLength() const { return _nameLength; }
  uint64_t GetNameKey() const { return _nameKey; }
  // The key of a name of that length (the same for every list).
  static uint64_t KeyOf(const char* name, size_t length);
  QUILConstant* GetValue() { return &_value; }
  int GetKind() const { return _kind; }
  int GetMark() const { return _mark; }

  // Null-safe delete callback: releases the name, then lets go of the value (a pointer value's
  // delete function is called).
  static void Delete(void* attribute);

private:
  QUILAttribute(char* name, size_t length, uint64_t key, int kind);
  ~QUILAttribute();
  // The shared text equal to the name, or null.
  static const char* _SharedName(const char* name, size_t length, uint64_t key);

  char* _name;
  size_t _nameLength;
  uint64_t _nameKey;
  QUILConstant _value;
  int _kind;
  int _mark;
};

// Items are QUILAttribute pointers in creation order; names are unique as long as the list is
// filled through SetAttribute. Lookups find the first item of an equal name (byte for byte, as
// strcmp finds equal); a null name finds nothing. Counted as "QUILAttributeList".
// Invariant: the first min(n, kIndexed) of the n items, in list order, are in _slots, each with
// 16 bits of its name's key beside its address, so that a lookup reads the slots in the list
// and only the attribute it finds (items beyond are walked). The list is changed through its
// own operations only: an item count other than the one indexed rebuilds the index, other
// changes made through the QUILList operations are not seen. An address beyond 48 bits (never
// made by the platforms built for) leaves the index off and every lookup walks the cells.
class QUILAttributeList : public QUILList {
public:
  QUILAttributeList();
  // Deletes every attribute.
  ~QUILAttributeList() override;

  // The attribute of that name, or null; it stays in the list.
  QUILAttribute* GetAttribute(const char* name);
  // The default when absent; else BOOL 0 or 1, INT its value, DOUBLE its floor (the least int
  // when beyond the int range or NaN), STRING atoi of the text, NIL and POINTER 0.
  int GetAttributeValueAsInt(const char* name, int defaultValue);
  // The default when absent; else BOOL 0 or 1, INT and DOUBLE their value, STRING atof of the
  // text, NIL and POINTER 0.
  double GetAttributeValueAsDouble(const char* name, double defaultValue);
  // Null when absent; else the location of a BOOL, INT or DOUBLE value inside the attribute
  // (valid while it lives and keeps its type), the text of a STRING, the address of a POINTER.
  void* GetAttributeValue(const char* name);

  // Each replaces the value of the attribute of that name, letting go of the old value, or
  // appends a new attribute; returns it. A null name sets nothing and gives null.
  QUILAttribute* SetAttribute(const char* name, bool value);
  QUILAttribute* SetAttribute(const char* name, int value);
  QUILAttribute* SetAttribute(const char* name, double value);
  // A copy of the text; a null text removes the attribute (whatever its type) and gives null.
  QUILAttribute* SetAttribute(const char* name, const char* text);
  // An address with the function that releases it (QUILFunction::DoNothing for an object owned
  // elsewhere; null is taken as that); a null address removes the attribute and gives null.
  QUILAttribute* SetAttribute(const char* name, void* address, void (*deleteFunction)(void*));
  // Removes and deletes every attribute.
  void DeleteAttributes();

  // Attributes whose names the index holds: six cover a reference term's attributes and keep
  // every engine object small.
  static constexpr int kIndexed = 6;

private:
  // The attribute of that name, made (empty, of that kind) and appended when absent.
  QUILAttribute* _GetOrAddAttribute(const char* name, int kind);
  void _RemoveAttribute(const char* name);
  // The attribute of that name and its place in the index (-1 beyond it), or null.
  QUILAttribute* _Find(const char* name, int* slot);
  // Rebuilds the index from the cells.
  void _Reindex();
  // A slot: the attribute's address in the low 48 bits, 16 bits of its key above.
  static uint64_t _Slot(QUILAttribute* attribute);
  static uint64_t _SlotKey(uint64_t key) { return key & ~kAddressBits; }
  static QUILAttribute* _SlotAttribute(uint64_t slot) {
    return reinterpret_cast<QUILAttribute*>(slot & kAddressBits);
  }
  // Appends one slot; false (index turned off) for an address that does not fit.
  bool _Index(QUILAttribute* attribute);

  static constexpr uint64_t kAddressBits = (uint64_t{1} << 48) - 1;
  // Whether an attribute was made through SetAttribute (its kind and mark).
  static int _IsSetAttribute(void* attribute, void* datum);

  // The number of items when the index was last brought up to date.
  int _numberSeen;
  // Slots in use, or -1 while the index is off.
  int _numberIndexed;
  uint64_t _slots[kIndexed];
};
