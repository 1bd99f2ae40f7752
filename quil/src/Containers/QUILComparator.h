// QUILComparator: the object form of a compare function, for orders that need state of their own
// (a mode, an attribute name); the containers only call Compare on it.
#pragma once

// Compare(item, key) answers negative, 0 (equal, or a match) or positive with the stored item
// first, as a QUILCompareFunction does. Derived comparators supply Compare.
class QUILComparator {
public:
  virtual ~QUILComparator() {}
  virtual int Compare(void* item, void* key) = 0;
};
