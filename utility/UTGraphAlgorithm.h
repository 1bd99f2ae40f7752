// UTGraphAlgorithm: depth-first search, reachability components, transposition and strongly
// connected components (Kosaraju) on UTAdjacencyList graphs.
#pragma once

class UTAdjacencyList;
class UTAdjacencyListVertex;
class UTAVLTree;
class UTList;

// Stateless; every operation is also callable without an instance. A null order list means that
// order is not wanted. The searches keep an explicit stack, so a path of any length is fine.
class UTGraphAlgorithm {
public:
  // Searches from every vertex in vertex-list order with one fresh visited tree; returns 0.
  static int DepthFirstSearch(UTAdjacencyList& graph, UTList* preorder, UTList* postorder);
  // Searches along out-edges (newest edge first) from the vertex unless the visited tree
  // (ordered by UTAdjacencyListVertex::CompareUId) holds it; returns 0.
  static int DepthFirstSearch(UTAdjacencyList& graph, UTAdjacencyListVertex* vertex,
                              UTAVLTree& visited, UTList* preorder, UTList* postorder);
  // Appends one new heap UTList per vertex not reached yet, holding the vertices newly reached
  // from it in preorder; the caller frees the lists (UTList::Free). Returns 0.
  static int FindConnectedComponents(UTAdjacencyList& graph, UTList& components);
  // Adds to transposed one vertex per vertex (same attribute) and the reversed edges (same
  // attribute); forward gets UTPair(v, v') and backward UTPair(v', v), both trees ordered by
  // UTPair::CompareFirstAsPointer. The caller frees the pairs (UTPair::Free).
  static void TransposeGraph(UTAdjacencyList& graph, UTAVLTree& forward, UTAVLTree& backward,
                             UTAdjacencyList& transposed);
  // Adds one vertex per strongly connected component, in topological order, each with a new heap
  // UTList of its vertices as attribute (the caller frees them), then the edges between
  // components, each with the input graph's UTAdjacencyListEdge* as attribute.
  static void FindStronglyConnectedComponents(UTAdjacencyList& graph,
                                              UTAdjacencyList& components);
  // For every edge of the graph between two different components, an edge between their
  // component vertices whose attribute is the input edge.
  static void FindEdgesOfSCCGraph(UTAdjacencyList& graph, UTAdjacencyList& components);
  // The first component vertex (in vertex-list order) whose list holds the vertex.
  static bool SearchVertexInSCCGraph(UTAdjacencyList& components, UTAdjacencyListVertex* vertex,
                                     UTAdjacencyListVertex*& found);
  // Appends to result the second member of the map's pair for each vertex, in list order.
  static void FindCorrespondingVertices(UTList& vertices, UTAVLTree& map, UTList& result);

  // Deletes a heap instance; null ignored.
  static void Free(void* algorithm);
};
