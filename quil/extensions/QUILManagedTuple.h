// QUILManagedTuple: shared, reference-counted fixed-length sequence of managed values, the
// aggregate behind TUPLE values and the entries of maps.
#pragma once

#include "quil/extensions/QUILManagedObject.h"

class QUILManagedValue;

// Each present element holds one reference to its value; a new tuple has null elements, which
// print and compare as nil. Counted as "QUILManagedTuple".
class QUILManagedTuple : public QUILManagedObject {
public:
  // A tuple of count elements (0 for a negative count).
  explicit QUILManagedTuple(int count);
  ~QUILManagedTuple() override;

  int GetNumberOfElements() const { return _count; }
  // Null outside 0..count-1 or for an element not set.
  QUILManagedValue* GetElement(int i) const;
  // Takes one reference on the value and releases the former one; nothing outside the tuple.
  void SetElement(int i, QUILManagedValue* value);

private:
  int _count;
  QUILManagedValue** _elements;
};
