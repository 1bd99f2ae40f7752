// TREEGENReachGraphBuilder: explores the reachable states of a machine depth first and records
// them, with every fired transition, in a reachability graph.
#pragma once

#include "utility/UTString.h"

class GTSAbstractModel;
class GTSExecutableMachine;
class TREEGENReachGraph;
class UTArray;

class TREEGENReachGraphBuilder {
public:
  // States one exploration records by default. A model with an unbounded counter has no end
  // of states; a state of a small model costs about 700 bytes with its edges and look-up
  // entries, one of a few hundred variables some kilobytes, so that this bound keeps a run
  // within the memory of a 24 GB machine.
  static constexpr long long kDefaultStateLimit = 2000000;

  TREEGENReachGraphBuilder();
  virtual ~TREEGENReachGraphBuilder();

  // The most states an exploration may record, for every exploration of the process; a state
  // found beyond it ends the exploration with 1. At least 1.
  static void SetStateLimit(long long limit);
  static long long GetStateLimit();
  // Whether the last exploration stopped at the limit, the states it had found then (the limit
  // plus the one refused) and the name of the model or part it explored; ClearLimitReport forgets.
  static bool HasReachedStateLimit() { return m_StatesAtLimit > 0; }
  static long long GetStatesAtLimit() { return m_StatesAtLimit; }
  static UTString const& GetModelAtLimit() { return m_ModelAtLimit; }
  static void ClearLimitReport();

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

private:
  static long long m_StateLimit;
  static long long m_StatesAtLimit;
  static UTString m_ModelAtLimit;
};
