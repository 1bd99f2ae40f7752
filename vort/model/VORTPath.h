// VORTPath: the name of a declaration relative to a container: a dotted text and its list of
// component names, with the reserved components "main" (the model) and "owner" (one level up).
#pragma once

#include <cstddef>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"

// Invariant: the text is null exactly when there is no component; otherwise the components,
// joined by dots, give the text, except that a component may itself contain dots (single-
// component paths of flat models, prepended names). Components are owned raw strings, except
// that the only component of a path may be the text itself (never deleted twice).
// Counted as "VORTPath".
class VORTPath {
public:
  // The text set as by SetText.
  VORTPath(const char* text, bool single);
  // A path built from the text of other, split at dots; an empty path for a null other.
  explicit VORTPath(VORTPath* other);
  ~VORTPath();
  VORTPath(const VORTPath&) = delete;
  VORTPath& operator=(const VORTPath&) = delete;
  // Every declaration and every reference holds a path, and large models hold millions: they
  // live in the memory manager's pooled cells.
  static void* operator new(std::size_t size) { return QUILMemoryManager::NewPooledCell(size); }
  static void operator delete(void* cell, std::size_t size) { QUILMemoryManager::DeletePooledCell(cell, size); }

  // Null for the empty path.
  const char* GetText() const { return _text; }
  // The owned list of owned raw strings, in order.
  QUILList* GetComponents() const { return _components; }
  int GetNumberOfComponents() const;
  // The n-th component from 1, or null.
  const char* GetComponent(int n) const;

  // Replaces text and components: a null text gives the empty path; with single the whole text
  // is one component; otherwise every dot splits (empty pieces kept: "a..b" has three).
  void SetText(const char* text, bool single);
  // A new path from this text, split at dots; the caller owns it.
  VORTPath* Copy();
  // The name (copied, not split) becomes the last (first) component; the text gains "." and
  // the name, or is the name alone when the path was empty.
  void AppendComponent(const char* name);
  void PrependComponent(const char* name);
  // Two components or more become one component equal to the whole text.
  void MakeSingleComponent();
  // Whether a component other than the last is "main".
  bool HasMainComponent();

  // Null-safe release function of attributes and alias records.
  static void Delete(void* path);
  // strcmp order on unsigned bytes; null equals null and sorts below any text.
  static int CompareNames(const char* a, const char* b);

private:
  void _Clear();
  // Adds a component (owned raw string, or the text) first or last; frees it when it cannot be
  // added, unless it is the text.
  void _Insert(char* component, bool first);
  // Gives a component that is the text a copy of its own, before the text changes.
  void _Unshare();

  // Points into _componentsRoom: the list is made and deleted with the path, in the path's own
  // cell rather than one of its own.
  QUILList* _components;
  char* _text;
  alignas(QUILList) unsigned char _componentsRoom[sizeof(QUILList)];
};
