// QUILManagedObject: the reference-counted base of the engine's managed values and of the
// aggregates (lists, tuples, maps, arrays, matrices, ranges) they share.
#pragma once

// Counting rule: a new object has count 1, owned by its creator; whoever stores a pointer to it
// calls AddReference, whoever drops one calls Release, and the last release destroys it.
// Counted as "QUILManagedObject" (each derived class reports its own name as well).
class QUILManagedObject {
public:
  QUILManagedObject();
  QUILManagedObject(const QUILManagedObject&) = delete;
  QUILManagedObject& operator=(const QUILManagedObject&) = delete;
  virtual ~QUILManagedObject();

  int GetReferenceCount() const { return _referenceCount; }
  void AddReference() { ++_referenceCount; }

  // Count minus 1, destruction at 0: the delete callback of containers of managed objects.
  // A null object raises QUILException code 1.
  static void Release(void* object);

private:
  int _referenceCount;
};
