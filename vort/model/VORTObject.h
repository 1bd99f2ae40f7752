// VORTObject: root of the engine's model classes: a kind code and a list of named, typed
// attributes through which readers and passes annotate declarations and terms.
#pragma once

#include <cstddef>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"

// Declaration kinds; terms use their own code spaces (VORTGate, VORTStochasticExpression).
enum VORTDeclarationKind {
  VORT_MODEL = 101,
  VORT_BLOCK = 102,
  VORT_CLASS = 103,
  VORT_INSTANCE = 104,
  VORT_EXTENSION = 105,
  VORT_CLONE = 106,
  VORT_ALIASING = 107,
  VORT_PARAMETER = 201,
  VORT_EVENT = 301,
  VORT_BASIC_EVENT = 302,
  VORT_GATE = 303,
  VORT_HOUSE_EVENT = 304,
  VORT_BETA_FACTOR = 401,
  VORT_MGL = 402,
  VORT_ALPHA_FACTOR = 403,
  VORT_PHI_FACTOR = 404
};

// The attribute list is created with the object and deleted with it, every attribute included
// (pointer attributes through their release function). Counted as "VORTObject".
class VORTObject {
public:
  explicit VORTObject(int kind);
  virtual ~VORTObject();
  VORTObject(const VORTObject&) = delete;
  VORTObject& operator=(const VORTObject&) = delete;
  // Model objects are many and small: they live in the memory manager's pooled cells.
  static void* operator new(std::size_t size) { return QUILMemoryManager::NewPooledCell(size); }
  static void operator delete(void* cell, std::size_t size) {
    QUILMemoryManager::DeletePooledCell(cell, size);
  }

  int GetKind() const { return _kind; }
  // Only the operations that turn a term into another kind change it.
  void SetKind(int kind) { _kind = kind; }
  // Used directly with the attribute-list operations by every pass.
  QUILAttributeList* GetAttributes() const { return &_attributes; }

private:
  int _kind;
  // Held in the object, not apart: a lookup then reads the object's own memory until it
  // reaches the attribute it finds.
  mutable QUILAttributeList _attributes;
};
