// QUILAttributeList: named typed values attached to engine objects, searched linearly by a key
// of each name.
#include "quil/extensions/QUILAttributeList.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILCursor.h"

namespace {
const int kValueKind = 1;
const int kPointerKind = 2;
}  // namespace

uint64_t QUILAttribute::KeyOf(const char* name, size_t length) {
  // The first and the last eight bytes (overlapping below 16) and the length: reserved names
  // share long prefixes ("__REFERRED_PORT__", "__REFERRED_PORT_PATH__") and differ at the end.
  // Names that agree on all three still differ in the byte comparison that follows a match.
  uint64_t head = 0;
  uint64_t tail = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Every lookup computes a key: one load gives the little-endian value of the loop below.
  if (length >= 8) {
    std::memcpy(&head, name, 8);
  } else {
    for (size_t i = 0; i < length; ++i) head |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
  }
#else
  size_t n = length < 8 ? length : 8;
  for (size_t i = 0; i < n; ++i) head |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
#endif
  if (length > 8) std::memcpy(&tail, name + length - 8, 8);
  uint64_t key = head * 0x9E3779B97F4A7C15u ^ (tail + length) * 0xC2B2AE3D27D4EB4Fu;
  return key ^ (key >> 31);
}

namespace {

// The shared names (QUILAttribute::ShareName) with their lengths and keys; constant-initialized,
// so that a sharing made while a program starts finds them ready.
const char* g_SharedNames[QUILAttribute::kSharedNames];
size_t g_SharedLengths[QUILAttribute::kSharedNames];
uint64_t g_SharedKeys[QUILAttribute::kSharedNames];
int g_NumberOfSharedNames = 0;

}  // namespace

void QUILAttribute::ShareName(const char* name) {
  if (name == nullptr || g_NumberOfSharedNames >= kSharedNames) return;
  size_t length = std::strlen(name);
  uint64_t key = KeyOf(name, length);
  if (_SharedName(name, length, key) != nullptr) return;
  g_SharedNames[g_NumberOfSharedNames] = name;
  g_SharedLengths[g_NumberOfSharedNames] = length;
  g_SharedKeys[g_NumberOfSharedNames] = key;
  ++g_NumberOfSharedNames;
}

const char* QUILAttribute::_SharedName(const char* name, size_t length, uint64_t key) {
  for (int i = 0; i < g_NumberOfSharedNames; ++i) {
    if (g_SharedKeys[i] == key && g_SharedLengths[i] == length && std::memcmp(g_SharedNames[i], name, length) == 0)
      return g_SharedNames[i];
  }
  return nullptr;
}

QUILAttribute* QUILAttribute::New(const char* name, int kind) {
  size_t length = std::strlen(name);
  uint64_t key = KeyOf(name, length);
  const char* shared = _SharedName(name, length, key);
  void* cell = QUILMemoryManager::NewPooledCell(sizeof(QUILAttribute) + (shared != nullptr ? 0 : length + 1));
  char* text = const_cast<char*>(shared);
  if (text == nullptr) {
    text = static_cast<char*>(cell) + sizeof(QUILAttribute);
    std::memcpy(text, name, length + 1);
  }
  // Reported as the separate copy it stands for, before the value and the attribute.
  QUILMemoryManager::TraceNew(text, "QUILRawString");
  return ::new (cell) QUILAttribute(text, length, key, kind);
}

QUILAttribute::QUILAttribute(char* name, size_t length, uint64_t key, int kind)
    : _name(name), _nameLength(length), _nameKey(key), _kind(kind), _mark(1) {
  QUILMemoryManager::TraceNew(this, "QUILAttribute");
}

QUILAttribute::~QUILAttribute() {
  QUILMemoryManager::TraceDelete(this, "QUILAttribute");
  QUILMemoryManager::TraceDelete(_name, "QUILRawString");
}

void QUILAttribute::Delete(void* attribute) {
  if (attribute == nullptr) return;
  QUILAttribute* a = static_cast<QUILAttribute*>(attribute);
  // The name is in the cell unless it is shared.
  bool inCell = a->_name == reinterpret_cast<char*>(a) + sizeof(QUILAttribute);
  size_t size = sizeof(QUILAttribute) + (inCell ? a->GetNameLength() + 1 : 0);
  a->~QUILAttribute();
  QUILMemoryManager::DeletePooledCell(a, size);
}

QUILAttributeList::QUILAttributeList() : _numberSeen(0), _numberIndexed(0), _slots() {
  static_assert(sizeof(void*) == 8, "slots hold 48-bit addresses");
  QUILMemoryManager::TraceNew(this, "QUILAttributeList");
}

QUILAttributeList::~QUILAttributeList() {
  QUILMemoryManager::TraceDelete(this, "QUILAttributeList");
  DeleteItems(QUILFunction::Return0, nullptr, QUILAttribute::Delete);
}

uint64_t QUILAttributeList::_Slot(QUILAttribute* attribute) {
  return _SlotKey(attribute->GetNameKey()) | reinterpret_cast<uintptr_t>(attribute);
}

bool QUILAttributeList::_Index(QUILAttribute* attribute) {
  if ((reinterpret_cast<uintptr_t>(attribute) & ~kAddressBits) != 0) {
    _numberIndexed = -1;
    return false;
  }
  _slots[_numberIndexed++] = _Slot(attribute);
  return true;
}

void QUILAttributeList::_Reindex() {
  _numberSeen = GetNumberOfItems();
  _numberIndexed = 0;
  for (QUILListCell* cell = _GetFirstCell(); cell != nullptr && _numberIndexed < kIndexed;
       cell = cell->_nextCell) {
    if (!_Index(static_cast<QUILAttribute*>(cell->_item))) return;
  }
}

namespace {

bool HasName(QUILAttribute* attribute, uint64_t key, const char* name, size_t length) {
  return attribute->GetNameKey() == key && attribute->GetNameLength() == length &&
         std::memcmp(attribute->GetName(), name, length) == 0;
}

}  // namespace

QUILAttribute* QUILAttributeList::_Find(const char* name, int* slot) {
  *slot = -1;
  if (name == nullptr) return nullptr;
  if (GetNumberOfItems() != _numberSeen) _Reindex();
  // Attribute lookups are the engine's most frequent operation and each cell and attribute of
  // a list lies elsewhere in memory: the keys are compared in the list's own slots, and only
  // an attribute whose key matches is read.
  size_t length = std::strlen(name);
  uint64_t key = QUILAttribute::KeyOf(name, length);
  uint64_t slotKey = _SlotKey(key);
  int skipped = 0;
  if (_numberIndexed >= 0) {
    for (int i = 0; i < _numberIndexed; ++i) {
      if ((_slots[i] & ~kAddressBits) != slotKey) continue;
      QUILAttribute* attribute = _SlotAttribute(_slots[i]);
      if (HasName(attribute, key, name, length)) {
        *slot = i;
        return attribute;
      }
    }
    if (_numberSeen <= kIndexed) return nullptr;
    skipped = kIndexed;
  }
  int position = 0;
  for (QUILListCell* cell = _GetFirstCell(); cell != nullptr; cell = cell->_nextCell) {
    if (++position <= skipped) continue;
    QUILAttribute* attribute = static_cast<QUILAttribute*>(cell->_item);
    if (HasName(attribute, key, name, length)) return attribute;
  }
  return nullptr;
}

QUILAttribute* QUILAttributeList::GetAttribute(const char* name) {
  int slot;
  return _Find(name, &slot);
}

int QUILAttributeList::GetAttributeValueAsInt(const char* name, int defaultValue) {
  QUILAttribute* attribute = GetAttribute(name);
  if (attribute == nullptr) return defaultValue;
  QUILConstant* value = attribute->GetValue();
  if (value->IsDouble()) {
    // The machine's conversion: a real beyond the int range (the greatest real marks an
    // unranked term) reads as the least int, so it sorts first.
    double x = std::floor(value->ToDouble());
    if (std::isnan(x) || x < static_cast<double>(INT_MIN) || x > static_cast<double>(INT_MAX)) {
      return INT_MIN;
    }
    return static_cast<int>(x);
  }
  return value->ToInt();
}

double QUILAttributeList::GetAttributeValueAsDouble(const char* name, double defaultValue) {
  QUILAttribute* attribute = GetAttribute(name);
  return attribute != nullptr ? attribute->GetValue()->ToDouble() : defaultValue;
}

void* QUILAttributeList::GetAttributeValue(const char* name) {
  QUILAttribute* attribute = GetAttribute(name);
  return attribute != nullptr ? attribute->GetValue()->ToPointer() : nullptr;
}

QUILAttribute* QUILAttributeList::_GetOrAddAttribute(const char* name, int kind) {
  QUILAttribute* attribute = GetAttribute(name);
  if (attribute == nullptr) {
    attribute = QUILAttribute::New(name, kind);
    try {
      InsertItemLast(attribute);
    } catch (...) {
      QUILAttribute::Delete(attribute);
      throw;
    }
    // GetAttribute brought the index up to date before the insertion.
    if (_numberIndexed >= 0 && _numberIndexed < kIndexed) _Index(attribute);
    _numberSeen = GetNumberOfItems();
  }
  return attribute;
}

void QUILAttributeList::_RemoveAttribute(const char* name) {
  int slot;
  QUILAttribute* attribute = _Find(name, &slot);
  if (attribute == nullptr) return;
  RemoveItem(attribute);
  QUILAttribute::Delete(attribute);
  _numberSeen = GetNumberOfItems();
  if (slot < 0) return;
  // The index closes up; an item beyond it moves into its last place from the cells.
  if (_numberSeen >= kIndexed) {
    _Reindex();
    return;
  }
  for (int i = slot + 1; i < _numberIndexed; ++i) _slots[i - 1] = _slots[i];
  --_numberIndexed;
}

QUILAttribute* QUILAttributeList::SetAttribute(const char* name, bool value) {
  if (name == nullptr) return nullptr;
  QUILAttribute* attribute = _GetOrAddAttribute(name, kValueKind);
  attribute->GetValue()->Set(value);
  return attribute;
}

QUILAttribute* QUILAttributeList::SetAttribute(const char* name, int value) {
  if (name == nullptr) return nullptr;
  QUILAttribute* attribute = _GetOrAddAttribute(name, kValueKind);
  attribute->GetValue()->Set(value);
  return attribute;
}

QUILAttribute* QUILAttributeList::SetAttribute(const char* name, double value) {
  if (name == nullptr) return nullptr;
  QUILAttribute* attribute = _GetOrAddAttribute(name, kValueKind);
  attribute->GetValue()->Set(value);
  return attribute;
}

QUILAttribute* QUILAttributeList::SetAttribute(const char* name, const char* text) {
  if (name == nullptr) return nullptr;
  if (text == nullptr) {
    _RemoveAttribute(name);
    return nullptr;
  }
  QUILAttribute* attribute = _GetOrAddAttribute(name, kValueKind);
  attribute->GetValue()->Set(text);
  return attribute;
}

QUILAttribute* QUILAttributeList::SetAttribute(const char* name, void* address,
                                               void (*deleteFunction)(void*)) {
  if (name == nullptr) return nullptr;
  if (address == nullptr) {
    _RemoveAttribute(name);
    return nullptr;
  }
  QUILAttribute* attribute = _GetOrAddAttribute(name, kPointerKind);
  // A missing release function would be called when the value goes.
  attribute->GetValue()->Set(address,
                             deleteFunction != nullptr ? deleteFunction : QUILFunction::DoNothing,
                             0);
  return attribute;
}

int QUILAttributeList::_IsSetAttribute(void* attribute, void*) {
  QUILAttribute* a = static_cast<QUILAttribute*>(attribute);
  return (a->GetKind() & 3) != 0 && (a->GetMark() & 7) != 0 ? 0 : 1;
}

void QUILAttributeList::DeleteAttributes() {
  DeleteItems(_IsSetAttribute, nullptr, QUILAttribute::Delete);
  _Reindex();
}
