// VORTPTNode: one entry of a parent set (a parent gate, its connective, the polarity of the
// reference) and the set made of it and the entries after it; sets share their tails.
#pragma once

class VORTVariable;

// The manager's tree never holds two equal sets, so equal sets are one node and compare by
// identity. references counts the holders: the tree, each variable whose set it is and each node
// whose rest it is; at 0 the node is freed and its rest released. Counted as "VORTPTNode".
class VORTPTNode {
public:
  // The node takes one reference on next (null accepted); its own count starts at 0.
  VORTPTNode(VORTVariable* gate, int connective, bool polarity, VORTPTNode* next);
  ~VORTPTNode();
  VORTPTNode(const VORTPTNode&) = delete;
  VORTPTNode& operator=(const VORTPTNode&) = delete;

  VORTVariable* GetGate() const { return _gate; }
  int GetConnective() const { return _connective; }
  bool GetPolarity() const { return _polarity; }
  VORTPTNode* GetNext() const { return _next; }
  int GetReferences() const { return _references; }
  int GetLength() const { return _length; }

  void Retain() { ++_references; }

  // Parent-set comparison of (gate, polarity, rest) against another such set: at the first
  // entries whose gates differ, the first "PTINDEX" minus the second; at the first whose
  // polarities differ, +1 when the first is true; a set ending first sorts after the longer one.
  static int Compare(VORTVariable* gate1, bool polarity1, const VORTPTNode* rest1, VORTVariable* gate2,
                     bool polarity2, const VORTPTNode* rest2);
  // Compare of two nodes (null accepted: the empty set).
  static int CompareNodes(const VORTPTNode* a, const VORTPTNode* b);
  // Drops one reference (null accepted), freeing the chain of nodes that falls to 0, without
  // recursion. Also the release function of "_PT_PARENT_SET".
  static void Release(void* node);

private:
  VORTVariable* _gate;
  int _connective;
  bool _polarity;
  VORTPTNode* _next;
  int _references;
  int _length;
};
