// QUILManagedList: shared, reference-counted list of managed values in insertion order, the
// aggregate behind LIST values.
#pragma once

#include "quil/extensions/QUILManagedObject.h"

class QUILList;
class QUILManagedValue;

// Each item holds one reference to its value; items are never null. Counted as
// "QUILManagedList".
class QUILManagedList : public QUILManagedObject {
public:
  QUILManagedList();
  // Releases every item.
  ~QUILManagedList() override;

  // The list itself, for walking; changing it bypasses the counting rule.
  QUILList* GetList() const { return _list; }
  int GetNumberOfValues() const;

  // Appends a present value and takes one reference on it (a null value is ignored).
  void AppendValue(QUILManagedValue* value);

private:
  QUILList* _list;
};
