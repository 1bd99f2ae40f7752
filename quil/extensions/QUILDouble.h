// QUILDouble: doubles boxed on their own so that untyped containers can hold them (the mission
// times of the engine, ordered by value).
#pragma once

// A boxed double is a plain double* counted as "QUILDouble".
class QUILDouble {
public:
  // A new boxed double holding x; released with Delete.
  static double* New(double x);
  // Delete callback; the item must be present (null raises QUILException code 1).
  static void Delete(void* item);
  // -1 when the first is smaller, 1 when greater, 0 otherwise (a NaN compares equal).
  static int CompareValues(void* a, void* b);
};
