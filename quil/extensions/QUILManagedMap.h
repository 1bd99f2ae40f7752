// QUILManagedMap: shared, reference-counted association of managed keys with managed values,
// kept as a list of (key, value) tuples in insertion order; the aggregate behind MAP values.
#pragma once

#include "quil/extensions/QUILManagedObject.h"

class QUILList;
class QUILManagedTuple;
class QUILManagedValue;

// Counted as "QUILManagedMap".
class QUILManagedMap : public QUILManagedObject {
public:
  QUILManagedMap();
  // Releases every entry.
  ~QUILManagedMap() override;

  // The entries (QUILManagedTuple of two elements), for walking.
  QUILList* GetEntries() const { return _entries; }
  int GetNumberOfEntries() const;
  // The value of the first entry whose key compares equal, or null.
  QUILManagedValue* GetValue(QUILManagedValue* key) const;
  // Replaces the value of an equal key, or appends a new entry; key and value gain a reference.
  void SetValue(QUILManagedValue* key, QUILManagedValue* value);

private:
  QUILManagedTuple* _LookForEntry(QUILManagedValue* key) const;

  QUILList* _entries;
};
