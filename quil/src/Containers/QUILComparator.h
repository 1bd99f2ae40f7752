// QUILComparator: the object form of a compare function, for orders that need state of their own
// (a mode, an attribute name); the containers only call Compare on it.
#pragma once

// Compare(item, key) answers negative, 0 (equal, or a match) or positive with the stored item
// first, as a QUILCompareFunction does. Derived comparators replace Compare.
#if QUIL_ENGINE_BUILD
// Engine build: an out-of-line class whose objects report to the memory manager, with a default
// Compare that orders by address (1 when item lies below key, -1 above, 0 at the same address).
class QUILComparator {
public:
  QUILComparator();
  virtual ~QUILComparator();
  virtual int Compare(void* item, void* key);
};
#else
class QUILComparator {
public:
  virtual ~QUILComparator() {}
  virtual int Compare(void* item, void* key) = 0;
};
#endif
