// QUILManagedArray: shared, reference-counted array of managed-value slots, the aggregate behind
// ARRAY values.
#pragma once

#include "quil/extensions/QUILManagedObject.h"

class QUILManagedValue;

// A slot is null (missing) or holds one reference to its value. Counted as "QUILManagedArray".
class QUILManagedArray : public QUILManagedObject {
public:
  // count empty slots (0 for a negative count).
  explicit QUILManagedArray(int count);
  ~QUILManagedArray() override;

  int GetNumberOfSlots() const { return _count; }
  // Null outside the slots or for an empty slot.
  QUILManagedValue* GetSlot(int i) const;
  // Takes one reference on the value (null empties the slot) and releases the former one;
  // nothing outside the slots.
  void SetSlot(int i, QUILManagedValue* value);

private:
  QUILManagedValue** _slots;
  int _count;
};
