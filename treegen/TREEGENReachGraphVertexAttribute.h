// TREEGENReachGraphVertexAttribute: one reachable state of a reachability graph: its number,
// its execution context, whether it is transient, and the event sets that lead to it.
#pragma once

class GTSExecutionContext;
class UTArray;
class UTAdjacencyListVertex;
class UTAVLTree;
class UTBitSet;
class UTList;
class UTTextWriter;

class TREEGENReachGraphVertexAttribute {
public:
  // Takes the context; the vertex stays the graph's.
  TREEGENReachGraphVertexAttribute(int identifier, UTAdjacencyListVertex* vertex,
                                   GTSExecutionContext* context);
  // Frees the context and every stored event set.
  virtual ~TREEGENReachGraphVertexAttribute();

  GTSExecutionContext* GetExecutionContext() const { return _context; }
  UTAdjacencyListVertex* GetVertex() const { return _vertex; }
  int GetIdentifier() const { return _identifier; }
  bool IsImmidiate() const { return _immediate; }
  void SetIsImmediate(bool immediate) { _immediate = immediate; }
  // The stored event sets in set order (owned by the attribute).
  UTAVLTree* GetBitSets() const { return _bitSets; }

  // Takes the set.
  void AddBitSet(UTBitSet& set);
  // True when some stored set is included in the given one.
  bool ContainsBitSet(UTBitSet& set) const;
  // Appends the stored sets in set order; they stay the attribute's.
  void GetBitSetsAsAList(UTList& list) const;

  // The state line and one line per event set; events[i] names bit i (null slots print none).
  void Dump(UTArray& events, UTTextWriter& writer) const;

  // A null attribute sorts first.
  static int CompareByExecutionContext(void* a, void* b);
  // Attribute against a bare context: null attribute -1, null context 1.
  static int CompareToExecutionContext(void* attribute, void* context);
  static void Free(void* attribute);

private:
  TREEGENReachGraphVertexAttribute(TREEGENReachGraphVertexAttribute const&) = delete;
  TREEGENReachGraphVertexAttribute& operator=(TREEGENReachGraphVertexAttribute const&) = delete;

  int _identifier;
  UTAdjacencyListVertex* _vertex;
  GTSExecutionContext* _context;
  bool _immediate;
  UTAVLTree* _bitSets;
};
