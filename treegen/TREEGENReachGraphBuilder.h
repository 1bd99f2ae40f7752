// TREEGENReachGraphBuilder: explores the reachable states of a machine depth first and records
// them, with every fired transition, in a reachability graph.
#pragma once

class GTSAbstractModel;
class GTSExecutableMachine;
class TREEGENReachGraph;
class UTArray;

class TREEGENReachGraphBuilder {
public:
  TREEGENReachGraphBuilder();
  virtual ~TREEGENReachGraphBuilder();

  // Explores from the machine's current state. 0 and a new graph (the caller's) on success; on
  // failure the failure code (2 when a vertex cannot be added) and no graph. The machine ends in
  // the state it started from.
  int BuildReachGraph(GTSExecutableMachine& machine, TREEGENReachGraph*& graph);

  // What both compilation routes do with a model or a part: an untimed machine without history,
  // initialised (its result is not looked at: the search starts from the state it is in),
  // explored, and the graph decorated with the machine's number of events. 0 and a new graph
  // (the caller's), or the failure of the machine, the exploration or the decoration.
  int ExploreAndDecorate(GTSAbstractModel& model, TREEGENReachGraph*& graph);
  // A new array (the caller's) holding at slot i the model's event of identifier i.
  static UTArray* NewEventTable(GTSAbstractModel& model);
};
