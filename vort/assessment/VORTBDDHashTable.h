// VORTBDDHashTable: the unique table of one variable: an open-addressing array of tagged node
// addresses keyed by the children's addresses, and the bucket count that its statistics report.
#pragma once

#include <cstdint>

class VORTBDDBucketPool;
class VORTBDDEntry;
struct VORTBDDNode;

// Invariant: each (then, else) pair of this variable appears once among the slots, so equal
// functions are equal nodes; the node count is the number of registered nodes.
// A slot holds 0 (empty), 1 (a removed node, passed over by lookups) or a node address with a
// 15-bit fingerprint of its children in the top 15 bits: a lookup reads the nodes of matching
// fingerprints only, so most probes cost no memory access beyond the slot array, which is what
// bounds a large diagram's speed. The probe sequence is linear from the hash's low bits (the
// node's home). The bits that node addresses leave free (the low 5, as nodes are 32 bytes
// within 32-byte aligned pages, and bit 48) keep the node's distance from its home (7 when
// farther) and up to 2 bits of its hash above those of the home, with their count: a growth that
// doubles the slots then places a node from its slot word alone, and reads the node itself
// (scattered over the store, so a memory miss each) only when the word is out of hash bits or
// the node lies far from its home. Each doubling uses one bit; a node placed from its own hash
// gets 2.
// The "current size" is the bucket count of a chained table of the same hash that grows fourfold
// up to the maximum: the statistics (sizes, collision chains) are reported for it, and the
// setting "BDD-hashtable-size" bounds it. The slot array itself starts empty (a shared
// one-slot array) and grows as the count needs, whatever the current size says.
// Counted as "VORTBDDHashTable".
class VORTBDDHashTable {
public:
  explicit VORTBDDHashTable(VORTBDDEntry* entry);
  // Releases the slot array; the nodes belong to the pages.
  ~VORTBDDHashTable();
  VORTBDDHashTable(const VORTBDDHashTable&) = delete;
  VORTBDDHashTable& operator=(const VORTBDDHashTable&) = delete;

  VORTBDDEntry* GetEntry() const { return _entry; }
  int GetInitialSize() const { return _initialSize; }
  int GetMaximumSize() const { return _maximumSize; }
  void SetMaximumSize(int size) { _maximumSize = size; }
  int GetCurrentSize() const { return _currentSize; }
  int GetNodeCount() const { return _nodeCount; }
  // Slots of the array, and the node of slot i (null when empty or removed), for walks over
  // every registered node.
  int GetSlotCount() const { return _capacity; }
  VORTBDDNode* GetSlotNode(int i) const { return _slots[i] > kRemoved ? _NodeOf(_slots[i]) : nullptr; }

  // The node with these children, or null.
  VORTBDDNode* FindNode(VORTBDDNode* thenChild, VORTBDDNode* elseChild) const;
  // The same with the children's Hash, which a caller that may insert next computes once.
  VORTBDDNode* FindNode(VORTBDDNode* thenChild, VORTBDDNode* elseChild, unsigned long long hash) const;
  // Makes room for one more node, so that the next InsertNode takes no memory: a caller makes
  // room before it takes the node's slot, which a failure then never leaves unregistered. Raises
  // when memory is short, leaving the table as it was. At most three quarters of the slots are
  // in use, so that probes stay short.
  void MakeRoom() {
    if (4 * (static_cast<int64_t>(_used) + 1) > 3 * static_cast<int64_t>(_capacity)) _Grow();
  }
  // Registers a node absent from the table (the count reaching the current size times the load
  // factor grows the current size first).
  void InsertNode(VORTBDDNode* node);
  // The same with the Hash of the node's children.
  void InsertNode(VORTBDDNode* node, unsigned long long hash);
  // Takes the node out; nothing when absent.
  void RemoveNode(VORTBDDNode* node);
  // Sets the current size to n, bounded by the initial and maximum sizes: it never shrinks below
  // the initial size nor grows past the maximum.
  void Resize(int n);
  // lengths[b] (b from 0 to current size - 1) receives the number of nodes whose hash falls in
  // bucket b of the current size: the collision chains of the statistics.
  void CountChainLengths(int lengths[]) const;

  // The bucket hash of a pair of children, before the modulo.
  static unsigned long long Hash(VORTBDDNode* thenChild, VORTBDDNode* elseChild);
  // The maximum size given to tables created from now on ("BDD-hashtable-size", 65536 when the
  // library is loaded); kept across calls of the engine.
  static int GetDefaultMaximumSize();
  static void SetDefaultMaximumSize(int size);

private:
  static constexpr uint64_t kRemoved = 1;
  // A node's address: never 0 in a slot of a node, which leaves 0 and 1 free for the empty and
  // removed marks.
  static constexpr uint64_t kAddressMask = ((uint64_t{1} << 48) - 1) & ~uint64_t{31};
  static constexpr uint64_t kFingerprintMask = ~((uint64_t{1} << 49) - 1);
  // Distance from the home: 0 to 6, or kFar.
  static constexpr uint64_t kDistanceMask = 7;
  static constexpr uint64_t kFar = 7;

  static VORTBDDNode* _NodeOf(uint64_t slot) { return reinterpret_cast<VORTBDDNode*>(slot & kAddressMask); }
  // Top 15 bits of a slot for a hash.
  static uint64_t _FingerprintOf(unsigned long long hash) { return (hash >> 48) << 49; }
  // The hash bits above the home and their count, as one code of 3 bits (bits 3-4 and 48 of the
  // slot): 0 for none, 1 + b for one bit b, 3 + b for two bits b (the lower one first).
  static uint64_t _NextField(uint64_t code) { return ((code & 3) << 3) | ((code >> 2) << 48); }
  static uint64_t _NextCodeOf(uint64_t slot) { return ((slot >> 3) & 3) | (((slot >> 48) & 1) << 2); }
  // The slot word of a node at `distance` from its home, with the code of its next hash bits.
  static uint64_t _SlotOf(VORTBDDNode* node, uint64_t fingerprint, uint64_t distance, uint64_t code) {
    return fingerprint | reinterpret_cast<uint64_t>(node) | (distance < kFar ? distance : kFar) | _NextField(code);
  }
  // A slot word a doubling cannot place without reading its node.
  static bool _NeedsNode(uint64_t slot) { return (slot & kDistanceMask) == kFar || _NextCodeOf(slot) == 0; }
  // Rehashes into the next slot array (twice the size, or the same size when removed marks
  // take the room).
  void _Grow();
  // Moves every node into a cleared array of `capacity` slots (a power of two), dropping the
  // removed marks.
  void _Rehash(int capacity);
  // Gives a slot array back to the pool, unless it is the shared array of an empty table.
  void _GiveSlots(uint64_t* slots, int capacity);

  VORTBDDEntry* _entry;
  int _initialSize;
  int _maximumSize;
  float _loadFactor;
  int _growthFactor;
  int _currentSize;
  int _nodeCount;
  // Slot array, its size (a power of two) and log2 of it, and the slots not empty (nodes and
  // removed marks).
  uint64_t* _slots;
  int _capacity;
  int _shift;
  int _used;
  // The entry table's pool (null without entry table), which the arrays go back to.
  VORTBDDBucketPool* _pool;

  static int _defaultMaximumSize;
};
