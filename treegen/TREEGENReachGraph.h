// TREEGENReachGraph: the reachable states of a machine (one vertex each, numbered in order of
// discovery) and the transitions fired between them; Decorate labels every state with the
// event sets of the paths that reach it.
#pragma once

class UTAdjacencyList;
class UTAdjacencyListVertex;
class UTArray;
class UTAVLTree;
class UTTextWriter;

class TREEGENReachGraph {
public:
  // Takes the graph and the tree of vertex attributes (with their attributes).
  TREEGENReachGraph(UTAdjacencyList* graph, UTAdjacencyListVertex* source,
                    UTAVLTree* vertexAttributes, int edgeNumber);
  // Frees every vertex and edge attribute and the graph.
  virtual ~TREEGENReachGraph();

  UTAdjacencyList* GetGraph() const { return _graph; }
  UTAdjacencyListVertex* GetSource() const { return _source; }
  // States in state order (TREEGENReachGraphVertexAttribute, owned by the graph).
  UTAVLTree* GetVertexAttributes() const { return _vertexAttributes; }
  int GetVertexNumber() const;
  int GetEdgeNumber() const { return _edgeNumber; }

  // 1 and no set stored when eventNumber is not positive, else 0. Sets of shorter paths come
  // first; a set is dropped when it includes one already stored at its state.
  int Decorate(int eventNumber);

  void Dump(UTArray& events, UTTextWriter& writer) const;
  void DumpTransitions(UTTextWriter& writer) const;

  static void Free(void* graph);

private:
  TREEGENReachGraph(TREEGENReachGraph const&) = delete;
  TREEGENReachGraph& operator=(TREEGENReachGraph const&) = delete;

  UTAdjacencyList* _graph;
  UTAdjacencyListVertex* _source;
  UTAVLTree* _vertexAttributes;
  int _edgeNumber;
};
