// Reachability graphs: exploration order and numbering, edges, immediate states, decoration.
#include "treegen/TREEGENReachGraph.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gtscore/GTSEvent.h"
#include "gtsengine/GTSExecutionContext.h"
#include "treegen/TREEGENReachGraphEdgeAttribute.h"
#include "treegen/TREEGENReachGraphVertexAttribute.h"
#include "tests/treegen/TreegenTestSupport.h"
#include "utility/UTAdjacencyList.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTBitSet.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"

using treegentest::Explore;
using treegentest::LoadModel;
using treegentest::StringWriter;

namespace {

// The event table of a whole model: slot i holds the event of identifier i.
UTArray* EventTable(GTSAbstractModel& model) {
  UTArray* table = new UTArray(model.GetEventNumber() > 0 ? model.GetEventNumber() : 1);
  UTAVLTreeCursor cursor(*model.GetEvents());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSEvent* event = static_cast<GTSEvent*>(cursor.GetItem());
    table->SetCell(event->GetId(), event);
  }
  return table;
}

// State number -> "values|sets" with sets as written by the trace, for compact comparisons.
std::map<int, std::string> Summary(TREEGENReachGraph& graph, UTArray& events) {
  std::map<int, std::string> states;
  UTAVLTreeCursor cursor(*graph.GetVertexAttributes());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    auto* state = static_cast<TREEGENReachGraphVertexAttribute*>(cursor.GetItem());
    StringWriter writer;
    state->Dump(events, writer);
    states[state->GetIdentifier()] = writer.text;
  }
  return states;
}

}  // namespace

TEST(TREEGENReachGraph, TwoIndependentComponentsAsOneModel) {
  auto model = LoadModel("parallel.xml");
  ASSERT_TRUE(model);
  auto graph = Explore(*model);
  ASSERT_TRUE(graph);
  EXPECT_EQ(4, graph->GetVertexNumber());
  EXPECT_EQ(4, graph->GetEdgeNumber());
  ASSERT_EQ(0, graph->Decorate(model->GetEventNumber()));
  UTArray* events = EventTable(*model);
  StringWriter writer;
  graph->Dump(*events, writer);
  delete events;
  // Depth first in transition order: A fails (state 2), then B (state 3); B alone is state 4.
  // The state where both failed is reached along two paths with the same events: one set.
  EXPECT_EQ(
      "State 1 : ( false  false  ) :\n"
      "  -A.failure  -B.failure  \n\n"
      "State 4 : ( false  true  ) :\n"
      "  -A.failure  B.failure  \n\n"
      "State 2 : ( true  false  ) :\n"
      "  A.failure  -B.failure  \n\n"
      "State 3 : ( true  true  ) :\n"
      "  A.failure  B.failure  \n\n"
      "State 4 --- ( eventID = 0 , transitionID = 0 ) ---> State 3\n"
      "State 2 --- ( eventID = 1 , transitionID = 1 ) ---> State 3\n"
      "State 1 --- ( eventID = 1 , transitionID = 1 ) ---> State 4\n"
      "State 1 --- ( eventID = 0 , transitionID = 0 ) ---> State 2\n",
      writer.text);
}

TEST(TREEGENReachGraph, StateAndEdgeCountsOfSmallModels) {
  struct Case {
    char const* name;
    int states;
    int edges;
  };
  Case const cases[] = {
      {"two_of_three.xml", 8, 12},  {"pumps.xml", 4, 9},       {"self_loop.xml", 2, 3},
      {"immediate.xml", 3, 2},      {"no_transitions.xml", 1, 0}, {"no_variables.xml", 1, 1},
      {"shared_event.xml", 4, 6},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = LoadModel(c.name);
    ASSERT_TRUE(model);
    auto graph = Explore(*model);
    ASSERT_TRUE(graph);
    EXPECT_EQ(c.states, graph->GetVertexNumber());
    EXPECT_EQ(c.edges, graph->GetEdgeNumber());
  }
}

TEST(TREEGENReachGraph, SelfLoopAndParallelEdgesKeepOneSetPerPath) {
  auto model = LoadModel("self_loop.xml");
  ASSERT_TRUE(model);
  auto graph = Explore(*model);
  ASSERT_TRUE(graph);
  ASSERT_EQ(0, graph->Decorate(model->GetEventNumber()));
  UTArray* events = EventTable(*model);
  std::map<int, std::string> states = Summary(*graph, *events);
  delete events;
  // The loop's set {stay} contains the stored empty set and is dropped; p and q are parallel
  // edges to state 2, each with its own set.
  EXPECT_EQ("State 1 : ( false  ) :\n  -p  -q  -stay  \n\n", states[1]);
  EXPECT_EQ("State 2 : ( true  ) :\n  p  -q  -stay  \n  -p  q  -stay  \n\n", states[2]);
}

TEST(TREEGENReachGraph, ImmediateStateFiresOnlyImmediateTransitions) {
  auto model = LoadModel("immediate.xml");
  ASSERT_TRUE(model);
  auto graph = Explore(*model);
  ASSERT_TRUE(graph);
  UTArray* events = EventTable(*model);
  StringWriter writer;
  graph->Dump(*events, writer);
  delete events;
  // Events are numbered in the order the file defines them: slow 0, now 1.
  EXPECT_EQ(
      "State 1 immediate  : ( false  false  ) :\n\n"
      "State 2 : ( false  true  ) :\n\n"
      "State 3 : ( true  true  ) :\n\n"
      "State 2 --- ( eventID = 0 , transitionID = 0 ) ---> State 3\n"
      "State 1 - - ( eventID = 1 , transitionID = 1 ) - -> State 2\n",
      writer.text);
}

TEST(TREEGENReachGraph, ModelWithoutTransitionHoldsTheEmptySetAlone) {
  auto model = LoadModel("no_transitions.xml");
  ASSERT_TRUE(model);
  auto graph = Explore(*model);
  ASSERT_TRUE(graph);
  // Without events there is nothing to decorate with.
  EXPECT_EQ(1, graph->Decorate(0));
  auto* state = static_cast<TREEGENReachGraphVertexAttribute*>(
      graph->GetVertexAttributes()->GetFirstItem());
  EXPECT_EQ(0, state->GetBitSets()->GetItemNumber());
  ASSERT_EQ(0, graph->Decorate(1));
  ASSERT_EQ(1, state->GetBitSets()->GetItemNumber());
  EXPECT_TRUE(static_cast<UTBitSet*>(state->GetBitSets()->GetFirstItem())->IsZero());
}

TEST(TREEGENReachGraph, DeepChainIsExploredWithoutRecursion) {
  auto model = LoadModel("counter.xml");
  ASSERT_TRUE(model);
  auto graph = Explore(*model);
  ASSERT_TRUE(graph);
  ASSERT_EQ(100000, graph->GetVertexNumber());
  EXPECT_EQ(99999, graph->GetEdgeNumber());
  ASSERT_EQ(0, graph->Decorate(1));
  // The state where n = k is the (k+1)-th discovered.
  int checked = 0;
  UTAVLTreeCursor cursor(*graph->GetVertexAttributes());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    auto* state = static_cast<TREEGENReachGraphVertexAttribute*>(cursor.GetItem());
    UTVariant n;
    state->GetExecutionContext()->GetValue(0, n);
    if (n.ToString().Compare(UTString::ToString(state->GetIdentifier() - 1)) != 0) {
      ADD_FAILURE() << "state " << state->GetIdentifier() << " holds " << n.ToString().ToCString();
      break;
    }
    EXPECT_EQ(1, state->GetBitSets()->GetItemNumber());
    ++checked;
  }
  EXPECT_EQ(100000, checked);
}

// The counter reaches 100000 states: a limit below stops the search with 1 and no graph, and
// tells how many states were found; a limit that holds them all changes nothing.
TEST(TREEGENReachGraph, ExplorationStopsAtTheStateLimit) {
  auto model = LoadModel("counter.xml");
  ASSERT_TRUE(model);
  struct Case {
    long long limit;
    int code;
    long long found;  // 0: the limit was not reached
  } cases[] = {{100000, 0, 0}, {99999, 1, 100000}, {1, 1, 2}, {0, 1, 2}};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.limit);
    TREEGENReachGraphBuilder::SetStateLimit(c.limit);
    int code = -1;
    auto graph = Explore(*model, &code);
    EXPECT_EQ(c.code, code);
    EXPECT_EQ(c.code == 0, graph != nullptr);
    EXPECT_EQ(c.found != 0, TREEGENReachGraphBuilder::HasReachedStateLimit());
    EXPECT_EQ(c.found, TREEGENReachGraphBuilder::GetStatesAtLimit());
    if (graph) {
      EXPECT_EQ(100000, graph->GetVertexNumber());
    }
  }
  TREEGENReachGraphBuilder::SetStateLimit(TREEGENReachGraphBuilder::kDefaultStateLimit);
  TREEGENReachGraphBuilder::ClearLimitReport();
  EXPECT_FALSE(TREEGENReachGraphBuilder::HasReachedStateLimit());
}

namespace {

// A graph built by hand: vertices 1..n, edges (from, to, event), added in the order given.
std::unique_ptr<TREEGENReachGraph> HandGraph(int n, std::vector<std::vector<int>> const& edges) {
  UTAdjacencyList* list = new UTAdjacencyList();
  UTAVLTree* attributes = new UTAVLTree(TREEGENReachGraphVertexAttribute::CompareByExecutionContext);
  std::vector<UTAdjacencyListVertex*> vertices(n + 1);
  for (int i = 1; i <= n; ++i) {
    vertices[i] = list->AddVertex();
    auto* attribute = new TREEGENReachGraphVertexAttribute(i, vertices[i], nullptr);
    list->SetVertexAttribute(*vertices[i], attribute);
    attributes->InsertItem(attribute);
  }
  for (auto const& edge : edges) {
    list->AddEdge(*vertices[edge[0]], *vertices[edge[1]])
        ->SetAttribute(new TREEGENReachGraphEdgeAttribute(edge[2], 0, false));
  }
  return std::make_unique<TREEGENReachGraph>(list, vertices[1], attributes,
                                             static_cast<int>(edges.size()));
}

int SetsAt(TREEGENReachGraph& graph, int identifier, std::vector<std::string>* sets) {
  UTAVLTreeCursor cursor(*graph.GetVertexAttributes());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    auto* state = static_cast<TREEGENReachGraphVertexAttribute*>(cursor.GetItem());
    if (state->GetIdentifier() != identifier) continue;
    UTList list;
    state->GetBitSetsAsAList(list);
    for (UTListCell* cell = list.GetNthCell(1); cell; cell = cell->GetNextCell()) {
      auto* set = static_cast<UTBitSet*>(cell->GetItem());
      std::string bits;
      for (int i = 0; i < set->GetBitNumber(); ++i) bits += set->Test(i) ? '1' : '0';
      sets->push_back(bits);
    }
    return list.GetItemNumber();
  }
  return -1;
}

}  // namespace

TEST(TREEGENReachGraph, DecorationKeepsASupersetOnlyWhenItArrivesFirst) {
  const int a = 0, b = 1;
  // {a} by one edge arrives before {a, b} by two: the superset is dropped.
  auto first = HandGraph(3, {{1, 3, a}, {1, 2, b}, {2, 3, a}});
  ASSERT_EQ(0, first->Decorate(2));
  std::vector<std::string> sets;
  EXPECT_EQ(1, SetsAt(*first, 3, &sets));
  EXPECT_EQ(std::vector<std::string>{"10"}, sets);
  // {a, b} by two edges arrives before {a} by three: both stay.
  auto second = HandGraph(5, {{1, 2, a}, {2, 5, b}, {1, 3, a}, {3, 4, a}, {4, 5, a}});
  ASSERT_EQ(0, second->Decorate(2));
  sets.clear();
  EXPECT_EQ(2, SetsAt(*second, 5, &sets));
}
