// VORTObjectComparator: the comparator that sorts model objects by an integer attribute (the
// children of gates by "_RANK" for the variable ordering).
#pragma once

#include "quil/src/Containers/QUILComparator.h"

class VORTObjectComparator;

typedef int (*VORTObjectCompareFunction)(VORTObjectComparator* comparator, void* first,
                                         void* second, const char* attributeName);

// Counted as "VORTObjectComparator".
class VORTObjectComparator : public QUILComparator {
public:
  // Mode 2, the integer comparison of the attribute (the name is copied).
  explicit VORTObjectComparator(const char* attributeName);
  ~VORTObjectComparator() override;

  int GetMode() const { return _mode; }
  const char* GetAttributeName() const { return _attributeName; }

  // The comparison function called with (this, item, key, attribute name).
  int Compare(void* item, void* key) override;

  // Both objects' attribute read as an integer (default 0): +1 when the first is greater, -1
  // when smaller, 0 otherwise.
  static int CompareIntegerAttributes(VORTObjectComparator* comparator, void* first, void* second,
                                      const char* attributeName);

private:
  int _mode;
  char* _attributeName;
  VORTObjectCompareFunction _function;
};
