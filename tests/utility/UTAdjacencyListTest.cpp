// Tests of UTAdjacencyList: vertex and edge lists, twins, iterators, topological sort and the
// removal of marked vertices.
#include "utility/UTAdjacencyList.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utility/UTList.h"
#include "utility/UTListCursor.h"

namespace {

// Builds small graphs by hand and checks the exact order and contents that come back from lists,
// iterators and removals. Item lists are flattened into plain vectors so that one comparison
// covers order, duplicates and length together. Expected orders rest on new vertices and edges
// going to the front of their lists, so changing the order of the add calls changes the expected
// values. After structural changes a walk over the twin edges checks that both ends of each edge
// still agree. The freeing callbacks only count calls in shared counters, which a test sets to
// zero before it reads them.
std::vector<void*> Items(UTList& list) {
  std::vector<void*> items;
  UTListCursor cursor(list);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    items.push_back(cursor.GetItem());
  }
  return items;
}

// Every edge object of every vertex has a live twin at the other end pointing back.
bool TwinsAreConsistent(UTAdjacencyList& graph) {
  for (UTAdjacencyListVertexIterator it = graph.GetVertexIterator(); !it.End(); it.Increment()) {
    UTAdjacencyListVertex* v = it.GetVertex();
    for (UTAdjacencyListEdge* e = v->GetFirstOutEdge(); e; e = e->GetNextEdge()) {
      UTAdjacencyListEdge* twin = e->GetTwin();
      // The second vertex is the opposite end as seen from the list holding the edge, so for the
      // twin in an in-list it is the source, v.
      if (!twin || twin->GetTwin() != e || twin->GetSecondVertex() != v) return false;
      if (twin->GetAttribute() != e->GetAttribute()) return false;
      bool listed = false;
      for (UTAdjacencyListEdge* f = e->GetSecondVertex()->GetFirstInEdge(); f;
           f = f->GetNextEdge()) {
        listed = listed || f == twin;
      }
      if (!listed) return false;
    }
    for (UTAdjacencyListEdge* e = v->GetFirstInEdge(); e; e = e->GetNextEdge()) {
      if (!e->GetTwin() || e->GetTwin()->GetTwin() != e) return false;
    }
  }
  return true;
}

// Both counters outlive a single test, so a test that reads one must reset it just before the call
// it measures.
int freedVertexAttributes = 0;
int freedEdgeAttributes = 0;
void FreeVertexAttribute(void*) { ++freedVertexAttributes; }
void FreeEdgeAttribute(void*) { ++freedEdgeAttributes; }

}  // namespace

TEST(UTAdjacencyList, VerticesRunNewestFirst) {
  UTAdjacencyList graph;
  UTAdjacencyListVertex* a = graph.AddVertex();
  UTAdjacencyListVertex* b = graph.AddVertex();
  UTAdjacencyListVertex* c = graph.AddVertex();
  std::vector<UTAdjacencyListVertex*> seen;
  std::vector<unsigned long long> uids;
  // Ids are given out from 0 in creation order while the list grows at its front, so the walk
  // meets 2, 1, 0.
  for (UTAdjacencyListVertexIterator it = graph.GetVertexIterator(); !it.End(); it.Increment()) {
    seen.push_back(it.GetVertex());
    uids.push_back(it.GetVertex()->GetUId());
  }
  EXPECT_EQ(seen, (std::vector<UTAdjacencyListVertex*>{c, b, a}));
  EXPECT_EQ(uids, (std::vector<unsigned long long>{2, 1, 0}));
  EXPECT_EQ(graph.GetVertexNumber(), 3);
  UTAdjacencyListVertexIterator ended;
  EXPECT_TRUE(ended.End());
  // Stepping an ended iterator must be harmless, and its getters then give null rather than
  // reading a vertex.
  ended.Increment();
  EXPECT_EQ(ended.GetVertex(), nullptr);
  EXPECT_EQ(ended.GetVertexAttribute(), nullptr);
}

TEST(UTAdjacencyList, ParallelEdgesTwinsAndAttributes) {
  UTAdjacencyList graph;
  UTAdjacencyListVertex* a = graph.AddVertex();
  UTAdjacencyListVertex* b = graph.AddVertex();
  UTAdjacencyListEdge* first = graph.AddEdge(*a, *b);
  UTAdjacencyListEdge* second = graph.AddEdge(*a, *b);
  graph.AddEdge(*b, *b);
  EXPECT_EQ(graph.CountEdges(), 3);
  // With parallel edges the search meets the newest first, so the second edge is found and not the
  // first.
  EXPECT_EQ(graph.FindEdge(*a, *b), second);
  EXPECT_TRUE(graph.HasEdge(*b, *b));
  EXPECT_FALSE(graph.HasEdge(*b, *a));
  UTList successors;
  graph.GetSuccessors(*a, successors);
  EXPECT_EQ(Items(successors), (std::vector<void*>{b, b}));
  UTList predecessors;
  graph.GetPredecessors(*b, predecessors);
  // In-edges also run newest first: the self-loop on b was added last, then come the two edges
  // from a. A predecessor appears once per edge, not once per vertex.
  EXPECT_EQ(Items(predecessors), (std::vector<void*>{b, a, a}));
  int tag = 0;
  graph.SetEdgeAttribute(*first, &tag);
  // The attribute was set on the out-edge alone, yet it must be readable from the twin, through
  // the edge itself and through the graph.
  EXPECT_EQ(first->GetTwin()->GetAttribute(), &tag);
  EXPECT_EQ(graph.GetEdgeAttribute(*first->GetTwin()), &tag);
  graph.SetVertexAttribute(*a, &tag);
  EXPECT_EQ(graph.GetVertexAttribute(*a), &tag);
  EXPECT_TRUE(TwinsAreConsistent(graph));
  graph.RemoveAllEdges();
  EXPECT_EQ(graph.CountEdges(), 0);
  EXPECT_FALSE(b->HasPredecessors());
  EXPECT_EQ(graph.GetVertexNumber(), 2);
}

TEST(UTAdjacencyList, EdgeIterators) {
  UTAdjacencyList graph;
  UTAdjacencyListVertex* a = graph.AddVertex();
  UTAdjacencyListVertex* b = graph.AddVertex();
  UTAdjacencyListVertex* c = graph.AddVertex();
  UTAdjacencyListVertex* d = graph.AddVertex();  // no out-edges, first in the list
  graph.AddEdge(*a, *b);
  graph.AddEdge(*a, *c);
  graph.AddEdge(*c, *a);
  graph.AddEdge(*d, *a);
  // Clearing and refilling leaves d at the head of the vertex list with no out-edges, so the
  // iterator has to skip it before its first edge. It also shows that a graph can be reused after
  // its edges are removed.
  graph.RemoveAllEdges();
  graph.AddEdge(*a, *b);
  graph.AddEdge(*a, *c);
  graph.AddEdge(*c, *a);
  std::vector<std::string> walked;
  auto name = [&](UTAdjacencyListVertex* v) {
    return std::string(1, static_cast<char>('a' + static_cast<int>(v->GetUId())));
  };
  // Vertices are visited as d, c, b, a, and the edges within a vertex newest first. Skipping the
  // empty d and b gives ca, then ac before ab.
  for (UTAdjacencyListEdgeIterator it = graph.GetEdgeIterator(); !it.End(); it.Increment()) {
    walked.push_back(name(it.GetFirstVertex()) + name(it.GetSecondVertex()));
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"ca", "ac", "ab"}));
  (void)d;
  walked.clear();
  // An in-edge is still reported from source to target: walking the in-edges of a yields c as
  // first vertex and a as second.
  for (UTAdjacencyListEdgeIterator it = graph.GetVertexInEdgeIterator(*a); !it.End();
       it.Increment()) {
    walked.push_back(name(it.GetFirstVertex()) + name(it.GetSecondVertex()));
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"ca"}));
  UTAdjacencyListEdgeIterator out = graph.GetVertexOutEdgeIterator(*b);
  EXPECT_TRUE(out.End());
  EXPECT_EQ(out.GetSecondVertex(), nullptr);
  EXPECT_EQ(out.GetEdgeAttribute(), nullptr);
  UTAdjacencyListEdgeIterator none;
  EXPECT_TRUE(none.End());
  UTAdjacencyList empty;
  EXPECT_TRUE(empty.GetEdgeIterator().End());
}

TEST(UTAdjacencyList, CommonSuccessors) {
  UTAdjacencyList graph;
  UTAdjacencyListVertex* a = graph.AddVertex();
  UTAdjacencyListVertex* b = graph.AddVertex();
  UTAdjacencyListVertex* x = graph.AddVertex();
  UTAdjacencyListVertex* y = graph.AddVertex();
  graph.AddEdge(*a, *x);
  graph.AddEdge(*a, *y);
  graph.AddEdge(*b, *x);
  UTList list;
  // The list starts with a stale item to show that the call replaces the contents instead of
  // appending to them.
  list.InsertItemLast(a);
  graph.GetCommonSuccessors(*a, *b, list);
  EXPECT_EQ(Items(list), (std::vector<void*>{x}));
}

TEST(UTAdjacencyList, TopologicalSort) {
  struct Case {
    char const* name;
    std::vector<std::pair<int, int>> edges;
    bool inEdges;
    int result;
    // The expected orders are those of a depth-first walk that takes start vertices in list order
    // and lists a vertex once its neighbours are done. For the cycle, c leads to a, a to b, and b
    // back to the unfinished c, so b, a, c are listed and the result is 1.
    char const* order;
  };
  // Vertices a, b, c are created in that order, so the vertex list is c, b, a.
  std::vector<Case> cases = {
      {"chain", {{0, 1}, {1, 2}}, false, 0, "cba"},
      {"chain along in-edges", {{0, 1}, {1, 2}}, true, 0, "abc"},
      {"cycle", {{0, 1}, {1, 2}, {2, 0}}, false, 1, "bac"},
      {"self-loop", {{1, 1}}, false, 1, "cba"},
      {"diamond", {{0, 1}, {0, 2}, {1, 2}}, false, 0, "cba"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    UTAdjacencyList graph;
    UTAdjacencyListVertex* v[3];
    for (auto& vertex : v) vertex = graph.AddVertex();
    for (auto const& e : c.edges) graph.AddEdge(*v[e.first], *v[e.second]);
    UTList list;
    // This stale item must be gone from the result, or the order string would have a fourth
    // letter.
    list.InsertItemLast(v[0]);
    EXPECT_EQ(graph.DoTopologicalSort(list, c.inEdges), c.result);
    std::string order;
    for (void* item : Items(list)) {
      order += static_cast<char>('a' + static_cast<UTAdjacencyListVertex*>(item)->GetUId());
    }
    EXPECT_EQ(order, c.order);
    // Marks must be back at 0 even when a cycle was found, since other operations select vertices
    // by mark.
    for (auto& vertex : v) EXPECT_EQ(vertex->GetMark(), 0);
  }
  UTAdjacencyList empty;
  UTList list;
  EXPECT_EQ(empty.DoTopologicalSort(list, false), 0);
  EXPECT_TRUE(list.IsEmpty());
}

TEST(UTAdjacencyList, DeleteMarkedVertices) {
  UTAdjacencyList graph;
  UTAdjacencyListVertex* a = graph.AddVertex();
  UTAdjacencyListVertex* m = graph.AddVertex();
  UTAdjacencyListVertex* b = graph.AddVertex();
  int attribute = 0;
  graph.SetVertexAttribute(*m, &attribute);
  graph.AddEdge(*a, *m);
  graph.AddEdge(*m, *b);
  graph.AddEdge(*m, *m);
  graph.AddEdge(*a, *b);
  // This attribute sits on an edge between two surviving vertices, so the edge callback must not
  // run for it.
  graph.SetEdgeAttribute(*graph.AddEdge(*b, *a), &attribute);
  graph.SetVertexMark(*m, 1);
  freedVertexAttributes = freedEdgeAttributes = 0;
  graph.DeleteMarkedVertices(1, FreeVertexAttribute, FreeEdgeAttribute);
  EXPECT_EQ(freedVertexAttributes, 1);
  // The removed edges are a to m, m to b and the self-loop on m. The self-loop counts once
  // although it is in both lists of m, and the callback runs for these edges though the test gave
  // them no attribute.
  EXPECT_EQ(freedEdgeAttributes, 3);
  EXPECT_EQ(graph.GetVertexNumber(), 2);
  EXPECT_EQ(graph.CountEdges(), 2);
  EXPECT_TRUE(graph.HasEdge(*a, *b));
  EXPECT_TRUE(TwinsAreConsistent(graph));
  UTList predecessors;
  graph.GetPredecessors(*b, predecessors);
  EXPECT_EQ(Items(predecessors), (std::vector<void*>{a}));
  std::vector<UTAdjacencyListVertex*> left;
  for (auto it = graph.GetVertexIterator(); !it.End(); it.Increment()) left.push_back(it.GetVertex());
  EXPECT_EQ(left, (std::vector<UTAdjacencyListVertex*>{b, a}));
}

TEST(UTAdjacencyList, RedirectEdgesToTarget) {
  UTAdjacencyList graph;
  UTAdjacencyListVertex* a = graph.AddVertex();
  UTAdjacencyListVertex* m1 = graph.AddVertex();
  UTAdjacencyListVertex* m2 = graph.AddVertex();
  UTAdjacencyListVertex* t = graph.AddVertex();
  int tag1 = 0, tag2 = 0;
  graph.SetEdgeAttribute(*graph.AddEdge(*a, *m1), &tag1);
  graph.SetEdgeAttribute(*graph.AddEdge(*a, *m2), &tag2);
  graph.AddEdge(*m1, *a);
  graph.AddEdge(*m1, *m2);
  graph.SetVertexMark(*m1, 5);
  graph.SetVertexMark(*m2, 5);
  freedVertexAttributes = 0;
  // Edges entering a marked vertex are moved to t, while edges leaving one are dropped. So both
  // edges from a survive as parallel edges to t, and m1 to a and m1 to m2 disappear, the latter
  // although its target is marked too.
  graph.RedirectEdgesAndDeleteMarkedVertices(5, *t, FreeVertexAttribute);
  EXPECT_EQ(freedVertexAttributes, 0);  // null attributes are not freed
  EXPECT_EQ(graph.GetVertexNumber(), 2);
  EXPECT_EQ(graph.CountEdges(), 2);
  EXPECT_TRUE(TwinsAreConsistent(graph));
  std::vector<void*> attributes;
  for (auto it = graph.GetVertexOutEdgeIterator(*a); !it.End(); it.Increment()) {
    EXPECT_EQ(it.GetSecondVertex(), t);
    attributes.push_back(it.GetEdgeAttribute());
  }
  EXPECT_EQ(attributes.size(), 2u);
  EXPECT_FALSE(a->HasPredecessors());
}

TEST(UTAdjacencyList, AttributeCallbacksAndUIdOrder) {
  UTAdjacencyList* graph = new UTAdjacencyList();
  UTAdjacencyListVertex* a = graph->AddVertex();
  UTAdjacencyListVertex* b = graph->AddVertex();
  graph->SetVertexAttribute(*a, new int(1));
  graph->SetEdgeAttribute(*graph->AddEdge(*a, *b), new int(2));
  graph->AddEdge(*b, *a);
  // The edge from b to a and the vertex b were given no attribute; deleting a null pointer does
  // nothing, so the callback needs no check.
  auto freeInt = [](void* p) { delete static_cast<int*>(p); };
  graph->DeleteVertexAttributes(freeInt);
  // An edge and its twin show the same attribute, so it must be freed once per pair; freeing it
  // from both ends would delete the int twice. Both attribute calls come before the graph is
  // freed, while the pointers can still be reached through it.
  graph->DeleteEdgeAttributes(freeInt);
  UTAdjacencyList::Free(graph);
  UTAdjacencyList::Free(nullptr);

  UTAdjacencyListVertex low(1), high(2);
  struct Case {
    char const* name;
    void* a;
    void* b;
    int expected;
  };
  std::vector<Case> cases = {
      {"lower", &low, &high, -1}, {"higher", &high, &low, 1},  {"same", &low, &low, 0},
      {"null last", &low, nullptr, -1}, {"null first", nullptr, &low, 1},
      {"two nulls", nullptr, nullptr, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // The lower id sorts first and null sorts after every vertex. Two nulls compare equal, which
    // keeps the order consistent for sorting.
    EXPECT_EQ(UTAdjacencyListVertex::CompareUId(c.a, c.b), c.expected);
  }
}
