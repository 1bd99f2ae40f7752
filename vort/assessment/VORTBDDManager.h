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

#include <cstddef>
#include <cstdint>

class VORTBDDCache;
class VORTBDDEntryTable;
class VORTBDDUniqueTable;
class VORTMinimalCutset;
class VORTVariable;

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
  static void Reference(VORTBDDNode* node) {
    if (node != nullptr) node->AddReference();
  }
  static void Release(VORTBDDNode* node) {
    if (node != nullptr) node->ReleaseReference();
  }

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
  // Walks the whole store and checks its invariants: every registered node sits in the table of its
  // index and in the right bucket, once; no two nodes of a table share their children; children
  // are terminals or nodes of greater index; every node of an index with an entry is registered and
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

  // An array of at least n node addresses for the measures' walks, of unspecified contents: kept
  // from one walk to the next (until Reset or a larger n), since fresh memory is slow to touch and
  // a curve of probabilities walks the diagram once per point. Raises when memory is short.
  VORTBDDNode** GetWalkArray(size_t n);

  // Measures of the diagram below a node. Those that visit each node once keep their double (or
  // 64-bit) memos in the nodes' link words, which only free slots use, and a side array of the
  // nodes visited whose slot each node's scratch word holds; they leave the marks as those slots
  // and the link words as the memos. Products
  // are the paths to the 1 terminal, their order the number of then-edges taken.
  // Nodes reachable from the node, terminals included.
  int ComputeSize(VORTBDDNode* node);
  double ComputeNumberOfProducts(VORTBDDNode* node);
  // The sum of the orders of the products, each counted from depth; walks every path.
  double ComputeSizeOfSumOfProducts(VORTBDDNode* node, double depth);
  // -1 when the diagram has no product.
  int ComputeLowestOrder(VORTBDDNode* node);
  int ComputeHighestOrder(VORTBDDNode* node);
  // counts[depth + order] += the products of that order (saturating at INT_MAX); counts must
  // reach past the highest order. One pass over the nodes.
  void CountProductsByOrder(VORTBDDNode* node, int depth, int counts[]);
  // Allocates variables[0..n] (the model variable of each entry, or null) and counters[0..n] (how
  // many products hold each index), n the highest index in use; the caller frees both with
  // delete[]. Returns the number of products. Counts saturate at INT64_MAX.
  int64_t ComputeNumbersOfOccurrences(VORTBDDNode* node, VORTVariable*** variables, int64_t** counters, int* n);
  double ComputeMaximumProductProbability(VORTBDDNode* node);
  // The probability of the top by Shannon decomposition, honouring the entries' states.
  double ComputeExactProbability(VORTBDDNode* node);
  // The exact probability of the top with each index in turn forced true (ifTrue[i]) and false
  // (ifFalse[i]), for the indexes 0 to n, in two passes over the diagram rather than two per
  // index. An index without node gets the top's probability in both. Returns false, leaving the
  // arrays unspecified, when a variable of the diagram is not free (the caller forces it instead).
  bool ComputeConditionalProbabilities(VORTBDDNode* node, int n, double ifTrue[], double ifFalse[]);
  // Clamped to [0, 1].
  double ComputeRareEventApproximation(VORTBDDNode* node);
  // Not clamped; walks every path.
  double ComputeMincutUpperBound(VORTBDDNode* node);
  // Clamped to [0, 1].
  double ComputePivotalUpperBound(VORTBDDNode* node);
  // The product of the entry probabilities of the indexes (1.0 when empty, 0 for an index without
  // entry).
  double ComputeProductProbability(VORTMinimalCutset* cutset);
  // The sum over the indexes of the failure intensity times the other probabilities.
  double ComputeProductFailureIntensity(VORTMinimalCutset* cutset);
  // Probability and state as the measures read them: 0 and free without entry.
  double GetEntryProbability(int index) const;
  int GetEntryState(int index) const;

private:
  // Starts loading the cache slot of an unweighted operation on (f, g), in canonical order, and
  // the two operands; changes nothing.
  void _Prefetch(int code, VORTBDDNode* f, VORTBDDNode* g) const;
  // Runs one operation (code of the cache) on an explicit stack.
  VORTBDDNode* _Apply(int code, VORTBDDNode* f, VORTBDDNode* g, double budget);
  // The weight of a variable index, 0 without entry.
  double _GetWeight(int index) const;
  // A cached result (with a reference for the caller) and the range of budgets it holds for.
  VORTBDDNode* _LookUp(int code, double budget, VORTBDDNode* f, VORTBDDNode* g, double* low = nullptr,
                       double* high = nullptr);

  VORTBDDUniqueTable* _uniqueTable;
  VORTBDDEntryTable* _entryTable;
  int _overflow;
  VORTBDDCache* _cache;
  // GetWalkArray's array (VORTBDDMemory) and its size.
  VORTBDDNode** _walkArray;
  size_t _walkSize;
#if VORT_BDD_STATISTICS
  Statistics _statistics;
#endif
};
