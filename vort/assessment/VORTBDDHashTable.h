// VORTBDDHashTable: the unique table of one variable: buckets of node chains keyed by the
// children's addresses, grown fourfold up to the process-wide maximum.
#pragma once

class VORTBDDBucketPool;
class VORTBDDEntry;
struct VORTBDDNode;

// Invariant: each (then, else) pair of this variable appears once among the chains, so equal
// functions are equal nodes; the node count is the number of chained nodes. Counted as
// "VORTBDDHashTable".
class VORTBDDHashTable {
public:
  explicit VORTBDDHashTable(VORTBDDEntry* entry);
  // Releases the bucket array; the nodes belong to the pages.
  ~VORTBDDHashTable();
  VORTBDDHashTable(const VORTBDDHashTable&) = delete;
  VORTBDDHashTable& operator=(const VORTBDDHashTable&) = delete;

  VORTBDDEntry* GetEntry() const { return _entry; }
  int GetInitialSize() const { return _initialSize; }
  int GetMaximumSize() const { return _maximumSize; }
  void SetMaximumSize(int size) { _maximumSize = size; }
  int GetCurrentSize() const { return _currentSize; }
  int GetNodeCount() const { return _nodeCount; }
  // The chain of bucket i (0 to current size - 1).
  VORTBDDNode* GetBucket(int i) const { return _buckets[i]; }

  // The node with these children, or null.
  VORTBDDNode* FindNode(VORTBDDNode* thenChild, VORTBDDNode* elseChild);
  // Grows first when the count reaches the size times the load factor, then chains the node at
  // the head of its bucket.
  void InsertNode(VORTBDDNode* node);
  // Takes the node out of its chain; nothing when absent.
  void RemoveNode(VORTBDDNode* node);
  // Rebuckets every node into n buckets, bounded by the initial and maximum sizes; the table
  // never shrinks below the initial size nor grows past the maximum.
  void Resize(int n);

  // The bucket hash of a pair of children, before the modulo.
  static unsigned long long Hash(VORTBDDNode* thenChild, VORTBDDNode* elseChild);
  // The maximum size given to tables created from now on ("BDD-hashtable-size", 65536 when the
  // library is loaded); kept across calls of the engine.
  static int GetDefaultMaximumSize();
  static void SetDefaultMaximumSize(int size);

private:
  int _BucketOf(VORTBDDNode* thenChild, VORTBDDNode* elseChild) const;

  VORTBDDEntry* _entry;
  int _initialSize;
  int _maximumSize;
  float _loadFactor;
  int _growthFactor;
  int _currentSize;
  VORTBDDNode** _buckets;
  int _nodeCount;
  // The entry table's pool (null without entry table), which the arrays go back to.
  VORTBDDBucketPool* _pool;

  static int _defaultMaximumSize;
};
