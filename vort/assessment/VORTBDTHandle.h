// VORTBDTHandle: a set of minimal cutsets stored as a BDT, with its product leaves also kept in
// a height-balanced tree ordered by decreasing probability, so that a bounded number of the most
// probable products can be kept at a logarithmic cost per insertion.
#pragma once

#include <vector>

#include "vort/assessment/VORTBDTNode.h"

class VORTBDTManager;
class VORTCutoff;
class VORTMinimalCutset;

// In-order, the product tree lists the products by decreasing probability, equal probabilities
// in insertion order; its rightmost leaf is the least probable product. Deleting the handle
// leaves its nodes in the package until a reset. Counted as "VORTBDTHandle".
class VORTBDTHandle {
public:
  enum Method { EXACT = 1, RARE_EVENT = 2, MINCUT_UPPER_BOUND = 3, PIVOTAL_UPPER_BOUND = 4 };

  // Root the shared empty leaf, empty product tree.
  explicit VORTBDTHandle(VORTBDTManager* manager);
  ~VORTBDTHandle();
  VORTBDTHandle(const VORTBDTHandle&) = delete;
  VORTBDTHandle& operator=(const VORTBDTHandle&) = delete;

  VORTBDTManager* GetManager() const { return _manager; }
  VORTBDTNode* GetRoot() const { return _root; }
  void SetRoot(VORTBDTNode* root) { _root = root; }
  VORTBDTNode* GetProductTreeRoot() const { return _productTree; }
  void SetProductTreeRoot(VORTBDTNode* root) { _productTree = root; }
  int GetProductCount() const { return _productCount; }
  void SetProductCount(int count) { _productCount = count; }
  VORTBDTNode* GetLastInsertedLeaf() const { return _lastInserted; }
  // The least probable product, or null.
  VORTBDTNode* GetLeastProbableLeaf() const;

  // Inserts a product (its items are sorted in place) within the cutoff's maximum order, number
  // and minimum probability (null: no bound); raises the minimum probability to the least
  // probable product kept once the maximum number is reached. Returns the new leaf, or null when
  // the product was not kept: beyond the bounds, containing or contained in a stored product, or
  // at once evicted as the least probable. A maximum number below 1 stores nothing.
  VORTBDTNode* InsertProduct(VORTMinimalCutset* cutset, VORTCutoff* cutoff);
  // Replaces every variable whose entry holds a module root by the module's products.
  void SubstituteModules(VORTCutoff* cutoff);
  // Puts the leaves of a detached product tree back into this handle's product tree, in
  // pre-order, counting them.
  void ReinsertProducts(VORTBDTNode* subtree);
  // 2 rare-event approximation, 3 mincut upper bound, 4 pivotal upper bound; others 0.0.
  double ComputeProbability(int method) const;

private:
  void _AddToProductTree(VORTBDTNode* leaf);
  VORTBDTNode* _RemoveLeastProbable();
  VORTBDTNode* _AddProductToBDT(VORTMinimalCutset* cutset);
  VORTBDTNode* _Chain(VORTMinimalCutset* cutset, int from, VORTBDTNode** leaf);

  VORTBDTManager* _manager;
  VORTBDTNode* _root;
  VORTBDTNode* _productTree;
  int _productCount;
  VORTBDTNode* _lastInserted;
  std::vector<VORTBDTNode*> _path;
};
