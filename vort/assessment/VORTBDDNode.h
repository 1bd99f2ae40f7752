// VORTBDDNode: the 32-byte node record shared by every BDD and ZBDD of the engine: variable
// index and saturating reference count in one word, a scratch word for traversals, the two
// children and the link of the free list.
#pragma once

#include <cstdint>
#include <cstring>

// Index of the 0 terminal and of the 1 terminal; 0 marks a free slot; internal nodes use 1 and up,
// a smaller index nearer the root.
const uint32_t VORT_BDD_ZERO_INDEX = 0xffffff;
const uint32_t VORT_BDD_ONE_INDEX = 0xfffffe;
// A reference count that reaches this value stays there, and the node is never reclaimed.
const uint32_t VORT_BDD_SATURATED_COUNT = 255;

// Plain memory: slots live in page arrays and are recycled through the free list.
struct VORTBDDNode {
  uint32_t header;  // bits 0-23 variable index, bits 24-31 reference count
  int32_t scratch;  // an int mark or a float value, never both in one traversal
  VORTBDDNode* thenChild;
  VORTBDDNode* elseChild;
  VORTBDDNode* next;  // the free list's link; a live node's memo word for the measures' walks

  int GetIndex() const { return static_cast<int>(header & 0xffffff); }
  void SetIndex(int index) { header = (header & 0xff000000u) | (static_cast<uint32_t>(index) & 0xffffff); }
  int GetReferenceCount() const { return static_cast<int>(header >> 24); }
  void SetReferenceCount(int count) { header = (header & 0xffffff) | (static_cast<uint32_t>(count) << 24); }
  // Adds 1 unless saturated.
  void AddReference() {
    if ((header >> 24) != VORT_BDD_SATURATED_COUNT) header += 1u << 24;
  }
  // Subtracts 1 unless saturated or already 0; returns the count.
  int ReleaseReference() {
    uint32_t count = header >> 24;
    if (count != VORT_BDD_SATURATED_COUNT && count != 0) header -= 1u << 24;
    return static_cast<int>(header >> 24);
  }
  int GetMark() const { return scratch; }
  void SetMark(int mark) { scratch = mark; }
  float GetValue() const {
    float value;
    std::memcpy(&value, &scratch, sizeof value);
    return value;
  }
  void SetValue(float value) { std::memcpy(&scratch, &value, sizeof value); }
  VORTBDDNode* GetThen() const { return thenChild; }
  VORTBDDNode* GetElse() const { return elseChild; }
};

static_assert(sizeof(VORTBDDNode) == 32, "a BDD node is 32 bytes");
