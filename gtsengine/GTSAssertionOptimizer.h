// GTSAssertionOptimizer: replaces a model's assertion by instructions that compute only what
// is needed, in dependency order: one initial block over every strongly connected component,
// and per transition the components that read what its action changes.
#pragma once

#include <map>
#include <unordered_map>
#include <vector>

class GTSDependencyGraph;
class GTSInstruction;
class GTSInstructionManager;
class GTSModel;
class UTAdjacencyList;
class UTAdjacencyListVertex;
class UTList;

class GTSAssertionOptimizer {
public:
  GTSAssertionOptimizer();
  // Frees the cached graphs, not the procedures (the model's instruction manager owns them).
  ~GTSAssertionOptimizer();

  int Optimize(GTSModel& model);

  // Both structures belong to the caller.
  int CreateOptimizationStructures(GTSInstruction& instruction, GTSDependencyGraph*& graph,
                                   UTAdjacencyList*& components);
  // The instruction of one component: null (code 0) when it has no assignment, the plain
  // assignment itself when it is alone, else a ".FixPoint_" procedure.
  int GetSCComponentInstructions(int& counter, GTSInstructionManager& manager,
                                 UTAdjacencyListVertex& component, GTSDependencyGraph& graph,
                                 UTAdjacencyList& components, GTSInstruction*& instruction);
  // The components to recompute when the given dependency-graph vertices change (null: all),
  // each after the components it reads.
  int FindSCComponentsToBeComputed(UTList* changed, UTAdjacencyList& components, UTList& result);
  // One instruction computing the listed components in order: the skip, a single instruction,
  // or a ".Assert_" procedure.
  int FindOptimizedInstructions(int& counter, GTSInstructionManager& manager,
                                GTSDependencyGraph& graph, UTAdjacencyList& components,
                                UTList& list, GTSInstruction*& instruction);

  // Frees a component graph with its vertex lists.
  static void FreeComponents(void* components);

private:
  GTSInstruction* FindProcedure(std::vector<unsigned int> const& indices) const;
  void RecordProcedure(GTSInstruction* procedure, std::vector<unsigned int> const& indices);

  std::unordered_map<UTAdjacencyListVertex*, GTSInstruction*> m_ComponentCache;
  std::unordered_map<GTSInstruction*, GTSDependencyGraph*> m_Graphs;
  std::unordered_map<GTSInstruction*, UTAdjacencyList*> m_Components;
  // The procedures made, by the indices of their items in order.
  std::map<std::vector<unsigned int>, GTSInstruction*> m_Registry;
  UTList* m_Deletion;
};
