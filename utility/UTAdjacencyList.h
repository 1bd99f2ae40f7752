// UTAdjacencyList: directed graph with an untyped attribute on every vertex and edge, with its
// vertex, edge and iterator classes; the dependency and reachability graphs of the chain.
#pragma once

class UTAdjacencyListEdge;
class UTList;

// Invariant: every edge from u to v is two objects, an out-edge in u's out-list whose other end
// is v and its twin in-edge in v's in-list whose other end is u, carrying the same attribute.
// Lists run newest first. An edge object's twin is null once the twin has been deleted.
class UTAdjacencyListVertex {
public:
  UTAdjacencyListVertex();
  UTAdjacencyListVertex(unsigned long long uid);
  // Deletes the vertex's own edge objects.
  ~UTAdjacencyListVertex();

  unsigned long long GetUId() const { return _uid; }
  int GetMark() const { return _mark; }
  void SetMark(int mark) { _mark = mark; }
  void* GetAttribute() const { return _attribute; }
  void SetAttribute(void* attribute) { _attribute = attribute; }
  UTAdjacencyListEdge* GetFirstOutEdge() const { return _outEdges; }
  UTAdjacencyListEdge* GetFirstInEdge() const { return _inEdges; }
  UTAdjacencyListVertex* GetNextVertex() const { return _next; }
  bool HasSuccessors() const { return _outEdges != nullptr; }
  bool HasPredecessors() const { return _inEdges != nullptr; }

  // Append the other ends of the out-edges / in-edges, newest edge first.
  void GetSuccessors(UTList& list) const;
  void GetPredecessors(UTList& list) const;
  // Put an existing edge object at the front of the list.
  void AddOutEdge(UTAdjacencyListEdge* edge);
  void AddInEdge(UTAdjacencyListEdge* edge);
  // Deletes this vertex's own out- and in-edge objects; their twins stay with a null twin.
  void RemoveAllEdges();
  // Deletes this vertex's edge objects whose other end carries the mark (all of them when this
  // vertex carries it); free (when not null) runs on the attribute of each deleted out-edge.
  void DeleteEdgesToMarkedVertices(int mark, void (*free)(void*));
  // Replaces each out-edge to a vertex carrying the mark by a new edge to the target with the
  // same attribute; the old out-edge is deleted, its twin left for the marked vertex.
  void RedirectEdgesToMarkedVertices(int mark, UTAdjacencyListVertex& target);

  // Orders vertices by uid (creation order); a null vertex sorts after any other.
  static int CompareUId(void* a, void* b);

private:
  friend class UTAdjacencyList;

  unsigned long long _uid;
  UTAdjacencyListEdge* _outEdges;
  UTAdjacencyListEdge* _inEdges;
  int _mark;
  void* _attribute;
  UTAdjacencyListVertex* _next;
};

class UTAdjacencyListEdge {
public:
  UTAdjacencyListEdge(UTAdjacencyListVertex* otherEnd);
  // Clears the twin's link to this object.
  ~UTAdjacencyListEdge();

  // The target of an out-edge, the source of an in-edge.
  UTAdjacencyListVertex* GetSecondVertex() const { return _otherEnd; }
  UTAdjacencyListEdge* GetNextEdge() const { return _next; }
  void SetTwin(UTAdjacencyListEdge* twin) { _twin = twin; }
  UTAdjacencyListEdge* GetTwin() const { return _twin; }
  // Sets the attribute on this edge and on its twin.
  void SetAttribute(void* attribute);
  void* GetAttribute() { return _attribute; }
  void const* GetAttribute() const { return _attribute; }

private:
  friend class UTAdjacencyListVertex;
  friend class UTAdjacencyList;

  UTAdjacencyListVertex* _otherEnd;
  UTAdjacencyListEdge* _next;
  UTAdjacencyListEdge* _twin;
  void* _attribute;
};

// Walks vertices in vertex-list order (newest first).
class UTAdjacencyListVertexIterator {
public:
  UTAdjacencyListVertexIterator();
  UTAdjacencyListVertexIterator(UTAdjacencyListVertex* first);

  bool End() const { return _vertex == nullptr; }
  void Increment();
  UTAdjacencyListVertex* GetVertex() const { return _vertex; }
  void* GetVertexAttribute() const;

private:
  UTAdjacencyListVertex* _vertex;
};

// Walks one vertex's out- or in-edges, or, in whole-graph mode, the out-edges of that vertex and
// of every later vertex of the vertex list. GetFirstVertex is always the source and
// GetSecondVertex the target of the current edge.
class UTAdjacencyListEdgeIterator {
public:
  UTAdjacencyListEdgeIterator();
  UTAdjacencyListEdgeIterator(UTAdjacencyListVertex* vertex, UTAdjacencyListEdge* edge,
                              bool outMode, bool wholeGraph);
  UTAdjacencyListEdgeIterator(UTAdjacencyListEdgeIterator const& other);
  UTAdjacencyListEdgeIterator& operator=(UTAdjacencyListEdgeIterator const& other);

  // In whole-graph mode without a current edge: moves on to the next vertex with out-edges.
  void StartUp();
  bool End() const { return _vertex == nullptr || _edge == nullptr; }
  void Increment();
  UTAdjacencyListEdge* GetEdge() const { return _edge; }
  // Null once the walk has ended whenever the answer would be read from the edge.
  UTAdjacencyListVertex* GetFirstVertex() const;
  UTAdjacencyListVertex* GetSecondVertex() const;
  void* GetEdgeAttribute() const;

private:
  UTAdjacencyListVertex* _vertex;
  UTAdjacencyListEdge* _edge;
  bool _outMode;
  bool _wholeGraph;
};

// The graph owns its vertices and edges, never the attributes. Uids are never reused.
class UTAdjacencyList {
public:
  UTAdjacencyList();
  ~UTAdjacencyList();

  int GetVertexNumber() const { return _vertexNumber; }
  UTAdjacencyListVertex* GetFirstVertex() const { return _firstVertex; }
  void SetVertexAttribute(UTAdjacencyListVertex& vertex, void* attribute);
  void* GetVertexAttribute(UTAdjacencyListVertex& vertex);
  void const* GetVertexAttribute(UTAdjacencyListVertex const& vertex) const;
  void SetVertexMark(UTAdjacencyListVertex& vertex, int mark);
  void SetVerticesMarks(int mark);
  void SetEdgeAttribute(UTAdjacencyListEdge& edge, void* attribute);
  void* GetEdgeAttribute(UTAdjacencyListEdge& edge);
  void const* GetEdgeAttribute(UTAdjacencyListEdge const& edge) const;

  // A new vertex with the next uid, first in the vertex list.
  UTAdjacencyListVertex* AddVertex();
  // A new edge (parallel edges and self-loops allowed); returns the out-edge.
  UTAdjacencyListEdge* AddEdge(UTAdjacencyListVertex& from, UTAdjacencyListVertex& to);
  // The newest out-edge of from whose other end is to, or null.
  UTAdjacencyListEdge* FindEdge(UTAdjacencyListVertex& from, UTAdjacencyListVertex& to) const;
  bool HasEdge(UTAdjacencyListVertex& from, UTAdjacencyListVertex& to) const;
  // Deletes every edge; vertices and attributes stay.
  void RemoveAllEdges();
  int CountEdges() const;

  void GetSuccessors(UTAdjacencyListVertex& vertex, UTList& list) const;
  void GetPredecessors(UTAdjacencyListVertex& vertex, UTList& list) const;
  // Empties the list, then fills it with a's successors that are also successors of b.
  void GetCommonSuccessors(UTAdjacencyListVertex& a, UTAdjacencyListVertex& b,
                           UTList& list) const;

  UTAdjacencyListVertexIterator GetVertexIterator() const;
  // Out-edges of all vertices (vertices newest first, edges newest first).
  UTAdjacencyListEdgeIterator GetEdgeIterator() const;
  UTAdjacencyListEdgeIterator GetVertexOutEdgeIterator(UTAdjacencyListVertex& vertex) const;
  UTAdjacencyListEdgeIterator GetVertexInEdgeIterator(UTAdjacencyListVertex& vertex) const;

  // Calls free on every vertex attribute (null ones included); the attributes stay set.
  void DeleteVertexAttributes(void (*free)(void*));
  // Calls free once on the attribute of every edge (null ones included).
  void DeleteEdgeAttributes(void (*free)(void*));

  // Empties the list and appends every vertex after the vertices it reaches along out-edges (or
  // in-edges). Every mark must be 0 on entry and is 0 on return. Returns 1 when a cycle was
  // met (the visit that met it stops there), else 0.
  int DoTopologicalSort(UTList& list, bool inEdges);
  // Removes every edge with a marked end (freeEdgeAttribute once per edge), then every marked
  // vertex (freeVertexAttribute on its attribute when not null); callbacks may be null.
  void DeleteMarkedVertices(int mark, void (*freeVertexAttribute)(void*),
                            void (*freeEdgeAttribute)(void*));
  // Out-edges from unmarked vertices to marked ones go to the target instead (target must not
  // carry the mark); other edges with a marked end are removed, attributes kept; then marked
  // vertices are deleted as above.
  void RedirectEdgesAndDeleteMarkedVertices(int mark, UTAdjacencyListVertex& target,
                                            void (*freeVertexAttribute)(void*));

  // Deletes a heap graph; null ignored.
  static void Free(void* graph);

private:
  UTAdjacencyList(UTAdjacencyList const&) = delete;
  UTAdjacencyList& operator=(UTAdjacencyList const&) = delete;
  void DeleteMarkedVerticesOnly(int mark, void (*freeVertexAttribute)(void*));

  UTAdjacencyListVertex* _firstVertex;
  int _vertexNumber;
  unsigned long long _uidCounter;
};
