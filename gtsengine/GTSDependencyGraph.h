// GTSDependencyGraph: the variable dependency graph of one instruction: one vertex per
// variable assigned or read, an edge from each assigned variable to each variable it reads.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

class GTSInstruction;
class GTSVariable;
class UTAdjacencyList;
class UTAdjacencyListVertex;
class UTAVLTree;
class UTList;

class GTSDependencyGraph {
public:
  GTSDependencyGraph();
  ~GTSDependencyGraph();

  UTAdjacencyList* GetGraph() const { return m_Graph; }

  // Appends the assignments of the variable in instruction order; nothing when it is absent.
  int GetInstructions(GTSVariable const& variable, UTList& instructions) const;
  int GetInstructions(UTAdjacencyListVertex& vertex, UTList& instructions) const;
  // The vertex is set only when the variable is in the graph; 0 in both cases.
  int GetVertex(GTSVariable const& variable, UTAdjacencyListVertex*& vertex) const;
  // Every variable reachable from the variable along its reads (not the variable itself).
  int GetDependentVariables(GTSVariable const& variable, UTAVLTree& variables) const;

  // Building, used by the builders: the vertex of a variable, created when new.
  UTAdjacencyListVertex* GetOrAddVertex(GTSVariable& variable);
  // One edge per ordered pair at most.
  void AddDependency(UTAdjacencyListVertex& from, UTAdjacencyListVertex& to);
  void AddInstruction(UTAdjacencyListVertex& vertex, GTSInstruction& assignment);

  static void Free(void* graph);

private:
  GTSDependencyGraph(GTSDependencyGraph const&) = delete;
  GTSDependencyGraph& operator=(GTSDependencyGraph const&) = delete;

  UTAdjacencyList* m_Graph;
  std::unordered_map<GTSVariable const*, UTAdjacencyListVertex*> m_Vertices;
  std::unordered_map<UTAdjacencyListVertex*, std::vector<GTSInstruction*>> m_Instructions;
  std::unordered_set<unsigned long long> m_Edges;
};
