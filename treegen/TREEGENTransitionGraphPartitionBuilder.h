// TREEGENTransitionGraphPartitionBuilder: groups the transitions of a model into connected
// components of the relation "share a variable", the variables of a transition being those of
// its guard, its action and its engine-evaluated delay, with their assertion dependencies.
#pragma once

class GTSDependencyGraph;
class GTSTransition;
class UTAdjacencyList;
class UTArray;
class UTAVLTree;
class UTList;

class TREEGENTransitionGraphPartitionBuilder {
public:
  TREEGENTransitionGraphPartitionBuilder();
  virtual ~TREEGENTransitionGraphPartitionBuilder();

  // Creates the transition graph (one vertex per transition, attribute a UTIdentifier holding
  // its index; the caller frees both), stores at each transition index a new tree of its
  // variables (ordered by name, the caller's) and appends the components to the list: each a new
  // tree of vertices ordered by transition index, the component of the last transition first.
  // A transition without guard or action gives 1; the graph is then still created.
  int BuildAndPartitionTransitionGraph(UTArray& transitions, GTSDependencyGraph& dependencies,
                                       UTAdjacencyList*& graph, UTArray& variableSets,
                                       UTList& components);

  // The variables of one transition into a new tree (the caller's); 1 and no tree without
  // guard or action.
  int FindTransitionVariables(GTSTransition& transition, GTSDependencyGraph& dependencies,
                              UTAVLTree*& variables);
};
