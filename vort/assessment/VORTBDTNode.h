// VORTBDTNode: the 32-byte node record of the BDT package: an internal test of a variable, a
// product leaf (which is also a node of its handle's product tree) or the shared empty leaf.
#pragma once

#include <cstdint>

// Plain memory: slots live in page arrays and are recycled through the free list (linked through
// the parent field).
struct VORTBDTNode {
  enum Kind { FREE = 0, EMPTY_LEAF = 1, PRODUCT_LEAF = 2, INTERNAL = 4 };

  uint32_t header;  // bits 0-23 BDT index (internal) or product-tree height (leaf), 24-31 kind
  float probability;  // product leaf: the probability of its product
  VORTBDTNode* parent;  // free node: the next free node
  VORTBDTNode* thenChild;  // product leaf: left child in the product tree (more probable)
  VORTBDTNode* elseChild;  // product leaf: right child in the product tree

  int GetIndex() const { return static_cast<int>(header & 0xffffff); }
  void SetIndex(int index) { header = (header & 0xff000000u) | (static_cast<uint32_t>(index) & 0xffffff); }
  int GetHeight() const { return GetIndex(); }
  void SetHeight(int height) { SetIndex(height); }
  int GetKind() const { return static_cast<int>(header >> 24); }
  void SetKind(int kind) { header = (header & 0xffffff) | (static_cast<uint32_t>(kind) << 24); }
  bool IsEmptyLeaf() const { return GetKind() == EMPTY_LEAF; }
  bool IsProductLeaf() const { return GetKind() == PRODUCT_LEAF; }
  bool IsInternal() const { return GetKind() == INTERNAL; }
  VORTBDTNode* GetThen() const { return thenChild; }
  VORTBDTNode* GetElse() const { return elseChild; }
  VORTBDTNode* GetParent() const { return parent; }
};

static_assert(sizeof(VORTBDTNode) == 32, "a BDT node is 32 bytes");
