// QUILAttributeList: named typed values attached to engine objects, searched linearly.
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

QUILAttribute* QUILAttribute::New(const char* name, int kind) {
  size_t length = std::strlen(name);
  void* cell = ::operator new(sizeof(QUILAttribute) + length + 1);
  char* text = static_cast<char*>(cell) + sizeof(QUILAttribute);
  std::memcpy(text, name, length + 1);
  // Reported as the separate copy it stands for, before the value and the attribute.
  QUILMemoryManager::TraceNew(text, "QUILRawString");
  return ::new (cell) QUILAttribute(text, kind);
}

QUILAttribute::QUILAttribute(char* name, int kind) : _name(name), _kind(kind), _mark(1) {
  QUILMemoryManager::TraceNew(this, "QUILAttribute");
}

QUILAttribute::~QUILAttribute() {
  QUILMemoryManager::TraceDelete(this, "QUILAttribute");
  QUILMemoryManager::TraceDelete(_name, "QUILRawString");
}

void QUILAttribute::Delete(void* attribute) {
  if (attribute == nullptr) return;
  QUILAttribute* a = static_cast<QUILAttribute*>(attribute);
  a->~QUILAttribute();
  ::operator delete(static_cast<void*>(a));
}

QUILAttributeList::QUILAttributeList() { QUILMemoryManager::TraceNew(this, "QUILAttributeList"); }

QUILAttributeList::~QUILAttributeList() {
  QUILMemoryManager::TraceDelete(this, "QUILAttributeList");
  DeleteItems(QUILFunction::Return0, nullptr, QUILAttribute::Delete);
}

QUILAttribute* QUILAttributeList::GetAttribute(const char* name) {
  if (name == nullptr) return nullptr;
  // Walks the cells directly: attribute lookups are the engine's most frequent operation and a
  // cursor would cost an allocation each.
  return static_cast<QUILAttribute*>(LookForItem(_CompareToName, const_cast<char*>(name)));
}

int QUILAttributeList::_CompareToName(void* attribute, void* name) {
  return std::strcmp(static_cast<QUILAttribute*>(attribute)->GetName(), static_cast<const char*>(name));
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
  }
  return attribute;
}

void QUILAttributeList::_RemoveAttribute(const char* name) {
  QUILAttribute* attribute = GetAttribute(name);
  if (attribute == nullptr) return;
  RemoveItem(attribute);
  QUILAttribute::Delete(attribute);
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
}
