// VORTVariableComparator: the two orders of the SCG variable orderings on the children of a gate:
// basic events and module gates against plain gates, and the number of parents.
#pragma once

#include "quil/src/Containers/QUILComparator.h"

class VORTOrderingManager;
class VORTVariable;

// Neither order is transitive (two basic events compare 1 both ways), so the result of a sort
// depends on the algorithm: VORTOrderingManager::SortChildren gives the order of the pivot
// partition. Counted by QUILComparator.
class VORTVariableComparator : public QUILComparator {
public:
  enum Mode { KIND_FIRST = 0, PARENTS_FIRST = 1 };

  VORTVariableComparator(VORTOrderingManager* manager, int mode);
  ~VORTVariableComparator() override;

  VORTOrderingManager* GetManager() const { return _manager; }
  int GetMode() const { return _mode; }

  // 0 for a mode without compare function.
  int Compare(void* a, void* b) override;

  // Positive puts a after b.
  static int CompareByKindFirst(VORTVariable* a, VORTVariable* b);
  static int CompareByParentsFirst(VORTVariable* a, VORTVariable* b);
  // The entries of "_PARENT", 0 without it.
  static int GetNumberOfParents(VORTVariable* v);
  // A basic event: kind 302, or an event of unstated kind without definition.
  static bool IsBasicEvent(VORTVariable* v);
  static bool IsModuleGate(VORTVariable* v);

private:
  VORTOrderingManager* _manager;
  int _mode;
  int (*_compare)(VORTVariable*, VORTVariable*);
};
