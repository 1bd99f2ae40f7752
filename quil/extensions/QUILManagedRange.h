// QUILManagedRange: shared, reference-counted integer range (start, end, step), the aggregate
// behind RANGE values.
#pragma once

#include "quil/extensions/QUILManagedObject.h"

// Counted as "QUILManagedRange".
class QUILManagedRange : public QUILManagedObject {
public:
  QUILManagedRange(int start, int end, int step);
  ~QUILManagedRange() override;

  int GetStart() const { return _start; }
  int GetEnd() const { return _end; }
  int GetStep() const { return _step; }

private:
  int _start;
  int _end;
  int _step;
};
