// VORTOrderingManager: gives the basic events and module gates below a top their index in the
// entry table of the package that will build the diagram (BDT or BDD), by one of five heuristics,
// and for four of them reorders the children of the gate formulas to follow the same order.
#pragma once

#include <vector>

class QUILList;
class VORTBDDManager;
class VORTBDTManager;
class VORTInterpreter;
class VORTModel;
class VORTVariable;
class VORTVariableComparator;

// Walks along the tree keep their own stacks. Indexes never take slot 0 (the free-slot mark):
// when the entry table has no free slot left, the index past its end is given and the table
// grows. "_RANK", "_PARENT" and "_CHILDREN" live only during one ordering. Counted as
// "VORTOrderingManager".
class VORTOrderingManager {
public:
  enum Target { BDT_TARGET = 1, BDD_TARGET = 2 };
  enum Heuristic { PURE_DFLM = 1, DFLM = 2, CPFLM = 3, SCG_OAF = 4, SCG_DPN = 5 };

  explicit VORTOrderingManager(VORTInterpreter* interpreter);
  ~VORTOrderingManager();
  VORTOrderingManager(const VORTOrderingManager&) = delete;
  VORTOrderingManager& operator=(const VORTOrderingManager&) = delete;

  VORTInterpreter* GetInterpreter() const { return _interpreter; }
  // The packages whose entry tables receive the indexes (not owned).
  void SetManagers(VORTBDTManager* bdtManager, VORTBDDManager* bddManager);
  VORTBDTManager* GetBDTManager() const { return _bdtManager; }
  VORTBDDManager* GetBDDManager() const { return _bddManager; }

  // Runs the heuristic (1 to 5; any other code does nothing) for the target (1 BDT, 2 BDD; any
  // other target ranks and reorders but gives no index).
  void OrderVariables(VORTVariable* top, int target, int heuristic);
  // Gives the variable the index of the target and resets the slot's entry to it; a variable
  // that held the slot loses its index.
  void AssignIndex(VORTVariable* variable, int target, int index);
  // "_PARENT" and "_CHILDREN" lists on every variable below the top, one entry per reference;
  // the caller removes them.
  void BuildParentsAndChildren(VORTVariable* top);
  void RemoveAttribute(QUILList* variables, const char* name);
  // Sorts the children of the and, or, nand, nor, atleast, atmost and cardinality terms of the
  // listed gates' formulas by the "_RANK" of the variables below them.
  void SortFormulas(QUILList* variables);
  // Puts the list in the order that the pivot partition of the list quick sort (first item as
  // pivot, an item before it when Compare(pivot, item) > 0, parts sorted alike) gives with the
  // comparator of the mode. Computed from the categories directly, in n log n.
  static void SortChildren(QUILList* children, int mode);

private:
  void _OrderByPureDFLM(VORTVariable* top, int target);
  void _OrderByDFLM(VORTVariable* top, int target);
  void _OrderByCPFLM(VORTVariable* top, int target);
  void _OrderBySCG(VORTVariable* top, int target, int heuristic);
  void _AddParentsAndChildren(VORTVariable* gate);
  // 0 outside both targets; else the next slot above the last index given that holds no entry.
  int _NextFreeIndex(int target);
  bool _NeedsIndex(VORTVariable* v, int target) const;
  // A basic event, or a module gate other than the top.
  bool _IsIndexed(VORTVariable* v, VORTVariable* top) const;
  void _GiveIndexIfNeeded(VORTVariable* v, VORTVariable* top, int target);
  void _RemoveOrderingAttributes(QUILList* variables);

  VORTInterpreter* _interpreter;
  void* _rewriter;
  VORTBDTManager* _bdtManager;
  VORTBDDManager* _bddManager;
  VORTModel* _targetModel;
  int _lastIndex;
  int _rankCounter;
  int _target;
  VORTVariableComparator* _comparator;
  VORTVariable* _top;
};
