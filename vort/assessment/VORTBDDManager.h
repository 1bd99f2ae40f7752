// VORTBDDManager: the engine's package of binary and zero-suppressed decision diagrams: one shared
// node store with hash-consing, saturating reference counts, an operation cache and garbage
// collection, and the operations that build diagrams from diagrams.
#pragma once

#include "vort/assessment/VORTBDDNode.h"

// Statistics of the package (cache lookups and hits, nodes allocated, collections) are compiled
// in only with this switch on.
#ifndef VORT_BDD_STATISTICS
#define VORT_BDD_STATISTICS 0
#endif

class VORTBDDCache;
class VORTBDDEntryTable;
class VORTBDDUniqueTable;

// Every operation takes nodes that the caller keeps and returns a node carrying one reference
// for the caller, who releases it when done. Reduction: MakeNode merges equal children (BDD),
// MakeZNode drops a then-child 0 (ZBDD). Each recursive operation runs on an explicit stack with
// the same skeleton: terminal cases, canonical operand order, cache lookup, top variable and
// cofactors, sub-results, reduce and find-or-add, cache insert. Counted as "VORTBDDManager".
class VORTBDDManager {
public:
#if VORT_BDD_STATISTICS
  struct Statistics {
    long cacheLookups;
    long cacheHits;
    long allocatedNodes;
    long collections;
  };
  Statistics& GetStatistics() { return _statistics; }
#endif

  // Default unique table, 8192 entry slots, 131072 cache records, overflow flag clear.
  VORTBDDManager();
  // The cache, then the entries, then the pages.
  ~VORTBDDManager();
  VORTBDDManager(const VORTBDDManager&) = delete;
  VORTBDDManager& operator=(const VORTBDDManager&) = delete;

  VORTBDDUniqueTable* GetUniqueTable() const { return _uniqueTable; }
  VORTBDDEntryTable* GetEntryTable() const { return _entryTable; }
  VORTBDDCache* GetCache() const { return _cache; }
  int GetOverflow() const { return _overflow; }
  VORTBDDNode* GetZero();
  VORTBDDNode* GetOne();
  bool IsTerminal(const VORTBDDNode* node) const;
  // Listing number of a node: the terminals 0 and 1, the others from 2 in allocation order of
  // their slots.
  int GetNodeNumber(const VORTBDDNode* node) const;

  // Take and release one reference (terminals and saturated nodes are unchanged). A node that
  // falls to 0 stays registered until a collection.
  static void Reference(VORTBDDNode* node);
  static void Release(VORTBDDNode* node);

  // The node (index, then, else) with one reference for the caller; null for an index outside 1
  // to 0xfffffd. The entry of the index is created when absent.
  VORTBDDNode* MakeNode(int index, VORTBDDNode* thenChild, VORTBDDNode* elseChild);
  VORTBDDNode* MakeZNode(int index, VORTBDDNode* thenChild, VORTBDDNode* elseChild);

  // Writes the mark (value) into every node reachable from the node, terminals included, not
  // entering a node that already holds it.
  void SetMarks(VORTBDDNode* node, int mark);
  void SetValues(VORTBDDNode* node, float value);
  // Weight of every entry: -ln(probability) / ln(scale) (infinite for probability 0).
  void SetWeights(double scale);
  // Empties the package: cache, entries, pages; sizes and maxima keep their values.
  void Reset();
  // Walks the whole store and checks its invariants: every chained node sits in the table of its
  // index and in the right bucket, once; no two nodes of a table share their children; children
  // are terminals or nodes of greater index; every node of an index with an entry is chained and
  // the counts agree; the free list holds exactly the cleared slots. Returns the number of
  // violations (0 for a sound store); for tests, it costs a pass over every slot.
  int CheckTables();
  // The set parameters of the package.
  void SetPageSize(int size);
  void SetTableSize(int size);
  void SetCacheSize(int size);
  void SetHashTableMaximumSize(int size);

  // BDD of one variable.
  VORTBDDNode* MakeVariable(int index);
  VORTBDDNode* And(VORTBDDNode* f, VORTBDDNode* g);
  VORTBDDNode* Or(VORTBDDNode* f, VORTBDDNode* g);
  VORTBDDNode* Not(VORTBDDNode* f);
  // Or(And(k, t), And(Not(k), e)).
  VORTBDDNode* IfThenElse(VORTBDDNode* k, VORTBDDNode* t, VORTBDDNode* e);
  // The ZBDD of the minimal solutions of a BDD.
  VORTBDDNode* BuildZBDDFromBDD(VORTBDDNode* f);
  // On ZBDDs: the products of f that contain no product of g.
  VORTBDDNode* Without(VORTBDDNode* f, VORTBDDNode* g);
  // The paths to 1 whose then-edges weigh at most the budget; a negative budget gives 0.
  VORTBDDNode* WeightedRestrict(VORTBDDNode* f, double budget);
  VORTBDDNode* WeightedAnd(VORTBDDNode* f, VORTBDDNode* g, double budget);
  VORTBDDNode* WeightedNot(VORTBDDNode* f, double budget);
  VORTBDDNode* WeightedIfThenElse(VORTBDDNode* k, VORTBDDNode* t, VORTBDDNode* e, double budget);
  // The ZBDD of the minimal solutions of a BDD that weigh at most the budget.
  VORTBDDNode* BuildWZBDDFromBDD(VORTBDDNode* f, double budget);

private:
  // Runs one operation (code of the cache) on an explicit stack.
  VORTBDDNode* _Apply(int code, VORTBDDNode* f, VORTBDDNode* g, double budget);
  // The weight of a variable index, 0 without entry.
  double _GetWeight(int index) const;
  VORTBDDNode* _LookUp(int code, double budget, VORTBDDNode* f, VORTBDDNode* g);

  VORTBDDUniqueTable* _uniqueTable;
  VORTBDDEntryTable* _entryTable;
  int _overflow;
  VORTBDDCache* _cache;
#if VORT_BDD_STATISTICS
  Statistics _statistics;
#endif
};
