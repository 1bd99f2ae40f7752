// TREEGENReachGraphBuilder: explores the reachable states of a machine depth first and records
// them, with every fired transition, in a reachability graph.
#pragma once

class GTSExecutableMachine;
class TREEGENReachGraph;

class TREEGENReachGraphBuilder {
public:
  TREEGENReachGraphBuilder();
  virtual ~TREEGENReachGraphBuilder();

  // Explores from the machine's current state. 0 and a new graph (the caller's) on success; on
  // failure the failure code (2 when a vertex cannot be added) and no graph. The machine ends in
  // the state it started from.
  int BuildReachGraph(GTSExecutableMachine& machine, TREEGENReachGraph*& graph);
};
