// Tests of UTGraphAlgorithm: visiting orders of the searches, reachability components,
// transposition, strongly connected components, and searches on a million-vertex path.
#include "utility/UTGraphAlgorithm.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utility/UTAVLTree.h"
#include "utility/UTAdjacencyList.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTPair.h"

namespace {

// Vertices named a, b, c ... by uid.
std::string Names(UTList& list) {
  // Items are cast to vertices unchecked, so the list must hold nothing else. Uid 0 gives 'a' and
  // uid 25 gives 'z', so the text is only readable for small graphs.
  std::string names;
  UTListCursor cursor(list);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    names += static_cast<char>('a' + static_cast<UTAdjacencyListVertex*>(cursor.GetItem())->GetUId());
  }
  return names;
}

// A graph of n vertices a, b, ... with the given edges, added in order.
struct Graph {
  // Index i in v is the i-th vertex added, which lets the test tables name edges by number: {0, 1}
  // is the edge from a to b.
  UTAdjacencyList graph;
  std::vector<UTAdjacencyListVertex*> v;
  Graph(int n, std::vector<std::pair<int, int>> const& edges) {
    // All vertices must exist before the first edge, since the edge loop indexes v without a
    // bounds check.
    for (int i = 0; i < n; ++i) v.push_back(graph.AddVertex());
    for (auto const& e : edges) graph.AddEdge(*v[e.first], *v[e.second]);
  }
};

// Callback for lists held as untyped items or vertex attributes, used to release what the
// component searches hand back.
void FreeList(void* list) { UTList::Free(list); }

}  // namespace

TEST(UTGraphAlgorithm, DepthFirstOrders) {
  struct Case {
    char const* name;
    int n;
    std::vector<std::pair<int, int>> edges;
    char const* preorder;
    char const* postorder;
  };
  // Roots in vertex-list order (newest first), out-edges newest first.
  std::vector<Case> cases = {
      {"no edges", 3, {}, "cba", "cba"},
      {"chain toward the newest", 3, {{0, 1}, {1, 2}}, "cba", "cba"},
      {"chain from the newest", 3, {{2, 1}, {1, 0}}, "cba", "abc"},
      {"tree", 4, {{3, 2}, {3, 1}, {2, 0}}, "dbca", "bacd"},
      {"fan newest edge first", 4, {{3, 0}, {3, 1}, {3, 2}}, "dcba", "cbad"},
      {"cycle", 3, {{2, 0}, {0, 1}, {1, 2}}, "cab", "bac"},
  };
  // In the tree case d is the first root. Its newest edge leads to b, then the older one to c, and
  // c leads to a, giving preorder dbca. A vertex enters the postorder only after its out-edges are
  // done, giving bacd.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Graph g(c.n, c.edges);
    UTList pre, post;
    // The result is 0 for the cycle case as well, so it can't be used to detect cycles.
    EXPECT_EQ(UTGraphAlgorithm::DepthFirstSearch(g.graph, &pre, &post), 0);
    EXPECT_EQ(Names(pre), c.preorder);
    EXPECT_EQ(Names(post), c.postorder);
  }
  Graph g(2, {{0, 1}});
  // One visited set serves both searches below. The search from a also reaches b, so the second
  // one, started at b, adds nothing: the order is ab and the set holds 2 vertices.
  UTAVLTree visited(UTAdjacencyListVertex::CompareUId);
  UTList pre;
  UTGraphAlgorithm algorithm;
  algorithm.DepthFirstSearch(g.graph, g.v[0], visited, &pre, nullptr);
  algorithm.DepthFirstSearch(g.graph, g.v[1], visited, &pre, nullptr);
  EXPECT_EQ(Names(pre), "ab");
  EXPECT_EQ(visited.GetItemNumber(), 2);
  UTGraphAlgorithm::Free(new UTGraphAlgorithm());
}

TEST(UTGraphAlgorithm, ConnectedComponentsFollowOutEdges) {
  struct Case {
    char const* name;
    int n;
    std::vector<std::pair<int, int>> edges;
    std::vector<std::string> components;
  };
  std::vector<Case> cases = {
      {"older to newer", 2, {{0, 1}}, {"b", "a"}},
      {"newer to older", 2, {{1, 0}}, {"ba"}},
      {"two parts", 4, {{3, 2}, {0, 1}}, {"dc", "b", "a"}},
  };
  // Roots are tried newest first and each takes only what is still unvisited. With a->b, b is
  // taken alone and a can't claim it later, giving two components; with b->a, b takes a along.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Graph g(c.n, c.edges);
    UTList components;
    EXPECT_EQ(UTGraphAlgorithm::FindConnectedComponents(g.graph, components), 0);
    std::vector<std::string> found;
    UTListCursor cursor(components);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      found.push_back(Names(*static_cast<UTList*>(cursor.GetItem())));
    }
    EXPECT_EQ(found, c.components);
    // The component lists are separate objects stored as items, so they are released here through
    // the callback.
    components.DeleteItems(FreeList);
  }
}

TEST(UTGraphAlgorithm, TransposeReversesEdgesAndVertexOrder) {
  Graph g(3, {{0, 1}, {1, 2}});
  // Only the address of tag matters: it marks an edge and a vertex so that the copies can be
  // recognised.
  int tag = 0;
  g.graph.SetEdgeAttribute(*g.graph.FindEdge(*g.v[0], *g.v[1]), &tag);
  g.graph.SetVertexAttribute(*g.v[2], &tag);
  UTAdjacencyList transposed;
  // Both trees hold pairs ordered by their first pointer: forward leads from an original vertex to
  // its image, backward from an image to its original.
  UTAVLTree forward(UTPair::CompareFirstAsPointer), backward(UTPair::CompareFirstAsPointer);
  UTGraphAlgorithm::TransposeGraph(g.graph, forward, backward, transposed);
  // The pair found is dereferenced without a null check, so v must be a vertex of the source
  // graph.
  auto image = [&](UTAdjacencyListVertex* v) {
    return static_cast<UTAdjacencyListVertex*>(
        static_cast<UTPair*>(forward.LookForItem(UTPair::CompareFirstToPointer, v))->GetSecond());
  };
  EXPECT_EQ(transposed.GetVertexNumber(), 3);
  EXPECT_EQ(transposed.CountEdges(), 2);
  UTAdjacencyListEdge* reversed = transposed.FindEdge(*image(g.v[1]), *image(g.v[0]));
  ASSERT_NE(reversed, nullptr);
  EXPECT_EQ(reversed->GetAttribute(), &tag);
  EXPECT_TRUE(transposed.HasEdge(*image(g.v[2]), *image(g.v[1])));
  EXPECT_EQ(image(g.v[2])->GetAttribute(), &tag);
  // The graph lists c, b, a; the transposed graph lists the images of a, b, c.
  EXPECT_EQ(transposed.GetFirstVertex(), image(g.v[0]));
  UTPair* back = static_cast<UTPair*>(
      backward.LookForItem(UTPair::CompareFirstToPointer, image(g.v[1])));
  EXPECT_EQ(back->GetSecond(), g.v[1]);
  // The vertices are given as c, a, against their creation order, to show that the images follow
  // the order of the input list.
  UTList vertices, images;
  vertices.InsertItemLast(g.v[2]);
  vertices.InsertItemLast(g.v[0]);
  UTGraphAlgorithm::FindCorrespondingVertices(vertices, forward, images);
  ASSERT_EQ(images.GetItemNumber(), 2);
  EXPECT_EQ(images.GetFirstItem(), image(g.v[2]));
  EXPECT_EQ(images.GetLastItem(), image(g.v[0]));
  // The pairs in both trees are left to the caller to release.
  forward.DeleteItems(UTPair::Free);
  backward.DeleteItems(UTPair::Free);
}

TEST(UTGraphAlgorithm, StronglyConnectedComponents) {
  // A 3-cycle a, b, c pointing to d, and d to e.
  Graph g(5, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}});
  UTAdjacencyList components;
  UTGraphAlgorithm::FindStronglyConnectedComponents(g.graph, components);
  // Fatal on failure because the uids index byUid, which has exactly three slots.
  ASSERT_EQ(components.GetVertexNumber(), 3);
  // Found in topological order: uid 0 is the cycle, then d, then e.
  std::vector<std::string> byUid(3);
  for (auto it = components.GetVertexIterator(); !it.End(); it.Increment()) {
    std::string names = Names(*static_cast<UTList*>(it.GetVertexAttribute()));
    // Sorting keeps the test independent of the order of vertices inside a component.
    std::sort(names.begin(), names.end());
    byUid[it.GetVertex()->GetUId()] = names;
  }
  EXPECT_EQ(byUid, (std::vector<std::string>{"abc", "d", "e"}));
  // Of the five input edges the three inside the cycle vanish; c->d and d->e remain, each joining
  // two components.
  EXPECT_EQ(components.CountEdges(), 2);
  UTAdjacencyListEdge* inputEdge = g.graph.FindEdge(*g.v[2], *g.v[3]);
  bool found = false;
  for (auto it = components.GetEdgeIterator(); !it.End(); it.Increment()) {
    if (it.GetFirstVertex()->GetUId() == 0) {
      EXPECT_EQ(it.GetSecondVertex()->GetUId(), 1u);
      // An edge between components carries the input edge it came from as its attribute.
      EXPECT_EQ(it.GetEdgeAttribute(), inputEdge);
      found = true;
    }
  }
  EXPECT_TRUE(found);
  UTAdjacencyListVertex* holder = nullptr;
  EXPECT_TRUE(UTGraphAlgorithm::SearchVertexInSCCGraph(components, g.v[3], holder));
  EXPECT_EQ(holder->GetUId(), 1u);
  // The address of a local int stands for a vertex that is in no component. The pointer is only
  // compared, and holder, still set from the search before, must come back null.
  int stranger = 0;
  EXPECT_FALSE(UTGraphAlgorithm::SearchVertexInSCCGraph(
      components, reinterpret_cast<UTAdjacencyListVertex*>(&stranger), holder));
  EXPECT_EQ(holder, nullptr);
  components.DeleteVertexAttributes(FreeList);
}

TEST(UTGraphAlgorithm, ParallelEdgesBetweenComponentsStay) {
  // Both a->b edges survive as separate component edges, while the loop b->b lies inside one
  // component and is dropped: 2 edges remain.
  Graph g(2, {{0, 1}, {0, 1}, {1, 1}});
  UTAdjacencyList components;
  UTGraphAlgorithm::FindStronglyConnectedComponents(g.graph, components);
  EXPECT_EQ(components.GetVertexNumber(), 2);
  EXPECT_EQ(components.CountEdges(), 2);
  components.DeleteVertexAttributes(FreeList);
}

TEST(UTGraphAlgorithm, MillionVertexPathNeedsNoDeepStack) {
  const int n = 1000000;
  UTAdjacencyList graph;
  std::vector<UTAdjacencyListVertex*> v(n);
  for (int i = 0; i < n; ++i) v[i] = graph.AddVertex();
  // The oldest vertex is the last root, so the first search walks the whole path at once.
  for (int i = n - 1; i > 0; --i) graph.AddEdge(*v[i], *v[i - 1]);

  UTList pre, post;
  // The search goes a million vertices deep from v[n - 1], so one call frame per vertex could
  // exhaust the stack. v[0] ends the path and is therefore the first to finish.
  UTGraphAlgorithm::DepthFirstSearch(graph, &pre, &post);
  ASSERT_EQ(pre.GetItemNumber(), n);
  EXPECT_EQ(pre.GetFirstItem(), v[n - 1]);
  EXPECT_EQ(post.GetFirstItem(), v[0]);
  EXPECT_EQ(post.GetLastItem(), v[n - 1]);

  UTList order;
  // With false passed, the end of the path comes first in the order, so edge targets precede their
  // sources.
  EXPECT_EQ(graph.DoTopologicalSort(order, false), 0);
  EXPECT_EQ(order.GetFirstItem(), v[0]);
  // This edge closes the path into a cycle, so the sort now returns 1. The checks above need the
  // open path and must run before it.
  graph.AddEdge(*v[0], *v[n - 1]);
  EXPECT_EQ(graph.DoTopologicalSort(order, false), 1);

  UTAdjacencyList components;
  UTGraphAlgorithm::FindStronglyConnectedComponents(graph, components);
  // On the closed cycle every vertex reaches every other, so a single component holds all n
  // vertices.
  ASSERT_EQ(components.GetVertexNumber(), 1);
  EXPECT_EQ(static_cast<UTList*>(components.GetFirstVertex()->GetAttribute())->GetItemNumber(), n);
  components.DeleteVertexAttributes(FreeList);

  UTList reach;
  UTGraphAlgorithm::FindConnectedComponents(graph, reach);
  EXPECT_EQ(reach.GetItemNumber(), 1);
  reach.DeleteItems(FreeList);
}
