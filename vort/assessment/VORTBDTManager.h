// VORTBDTManager: the BDT package: node store, entry table, leaf removal and the measures of a
// tree of minimal cutsets.
#pragma once

#include <cstdint>

#include "vort/assessment/VORTBDTNode.h"

class VORTBDTEntryTable;
class VORTBDTUniqueTable;

// One per interpreter. Every walk keeps its own stack, as a tree is as deep as its longest
// product. A variable without entry counts with probability 0 and state free. Counted as
// "VORTBDTManager".
class VORTBDTManager {
public:
  VORTBDTManager();
  // Entries and entry table, then the pages and the unique table.
  ~VORTBDTManager();
  VORTBDTManager(const VORTBDTManager&) = delete;
  VORTBDTManager& operator=(const VORTBDTManager&) = delete;

  VORTBDTUniqueTable* GetUniqueTable() const { return _uniqueTable; }
  VORTBDTEntryTable* GetEntryTable() const { return _entryTable; }
  VORTBDTNode* GetEmptyLeaf() const;
  int GetFlag() const { return _flag; }
  void SetFlag(int flag) { _flag = flag; }

  // Deletes every entry and node; returns the new shared empty leaf. Handles must be gone.
  VORTBDTNode* Reset();
  // Removes a product leaf from the tree of root, with the internal nodes left without products;
  // returns the new root (the empty leaf when the tree is left empty).
  VORTBDTNode* RemoveLeaf(VORTBDTNode* leaf, VORTBDTNode* root);

  // Probability and state of an index as the measures read them.
  double GetProbability(int index) const;
  int GetState(int index) const;

  // Measures of the tree below node; the empty leaf holds no product, a product leaf one of
  // order 0.
  int ComputeSize(VORTBDTNode* node) const;
  double ComputeNumberOfProducts(VORTBDTNode* node) const;
  // The sum of the orders of the products, each counted from depth.
  double ComputeSizeOfSumOfProducts(VORTBDTNode* node, double depth) const;
  // 2147483647 for a tree without product.
  int ComputeLowestOrder(VORTBDTNode* node) const;
  // -1 for a tree without product.
  int ComputeHighestOrder(VORTBDTNode* node) const;
  // counts[depth + order] += 1 for each product; counts must reach past the highest order.
  void CountProductsByOrder(VORTBDTNode* node, int depth, int counts[]) const;
  // counters[index] += the number of products holding index, for the indexes up to highestIndex
  // (counters has highestIndex + 1 slots; the others are not counted). numberOfProducts receives
  // the number of products.
  void ComputeNumbersOfOccurrences(VORTBDTNode* node, int64_t counters[], int* numberOfProducts,
                                   int highestIndex) const;
  double ComputeMaximumProductProbability(VORTBDTNode* node) const;
  // Sets every product leaf to its product's probability times x; true when a stored value
  // changed, or single precision cannot hold the new one exactly.
  bool UpdateProductProbabilities(VORTBDTNode* node, double x);

  // The probability methods on a tree, in double precision.
  double ComputeRareEventApproximation(VORTBDTNode* node) const;
  double ComputeMincutUpperBound(VORTBDTNode* node) const;
  double ComputePivotalUpperBound(VORTBDTNode* node) const;

private:
  VORTBDTUniqueTable* _uniqueTable;
  VORTBDTEntryTable* _entryTable;
  int _flag;
};
