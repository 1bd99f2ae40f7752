// UTGraphAlgorithm: graph searches with an explicit stack that replays the order of a recursive
// depth-first search (preorder on entry, out-edges newest first, postorder on exit).
#include "utility/UTGraphAlgorithm.h"

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "utility/UTAVLTree.h"
#include "utility/UTAdjacencyList.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTPair.h"

void UTGraphAlgorithm::Free(void* algorithm) { delete static_cast<UTGraphAlgorithm*>(algorithm); }

namespace {

// Depth-first search from one vertex; markVisited(v) records v and tells whether it was new.
// Each frame is a vertex on the current path with its next out-edge, which replays the
// recursive order: preorder on entry, out-edges newest first, postorder on exit.
template <typename MarkVisited>
void Search(UTAdjacencyListVertex* vertex, MarkVisited markVisited, UTList* preorder,
            UTList* postorder) {
  if (!vertex || !markVisited(vertex)) return;
  if (preorder) preorder->InsertItemLast(vertex);
  std::vector<std::pair<UTAdjacencyListVertex*, UTAdjacencyListEdge*>> path;
  path.emplace_back(vertex, vertex->GetFirstOutEdge());
  while (!path.empty()) {
    UTAdjacencyListEdge* edge = path.back().second;
    if (!edge) {
      if (postorder) postorder->InsertItemLast(path.back().first);
      path.pop_back();
      continue;
    }
    path.back().second = edge->GetNextEdge();
    UTAdjacencyListVertex* next = edge->GetSecondVertex();
    if (markVisited(next)) {
      if (preorder) preorder->InsertItemLast(next);
      path.emplace_back(next, next->GetFirstOutEdge());
    }
  }
}

// The visited set of the searches whose visited tree nobody else sees: one flag per uid (uids
// are unique in a graph and below the number of vertices it ever had), which gives the tree's
// answers without a walk through scattered nodes and without an allocation per vertex.
class VisitedSet {
public:
  explicit VisitedSet(UTAdjacencyList& graph) {
    unsigned long long size = 0;
    for (UTAdjacencyListVertex* v = graph.GetFirstVertex(); v; v = v->GetNextVertex()) {
      if (v->GetUId() >= size) size = v->GetUId() + 1;
    }
    _flags.resize(static_cast<size_t>(size));
  }
  bool operator()(UTAdjacencyListVertex* vertex) {
    size_t uid = static_cast<size_t>(vertex->GetUId());
    // An edge into another graph could lead beyond the table.
    if (uid >= _flags.size()) _flags.resize(uid + 1);
    if (_flags[uid]) return false;
    _flags[uid] = 1;
    return true;
  }
  bool Contains(UTAdjacencyListVertex* vertex) const {
    size_t uid = static_cast<size_t>(vertex->GetUId());
    return uid < _flags.size() && _flags[uid];
  }

private:
  std::vector<char> _flags;
};

}  // namespace

int UTGraphAlgorithm::DepthFirstSearch(UTAdjacencyList& graph, UTList* preorder,
                                       UTList* postorder) {
  VisitedSet visited(graph);
  for (UTAdjacencyListVertex* v = graph.GetFirstVertex(); v; v = v->GetNextVertex()) {
    Search(v, std::ref(visited), preorder, postorder);
  }
  return 0;
}

int UTGraphAlgorithm::DepthFirstSearch(UTAdjacencyList&, UTAdjacencyListVertex* vertex,
                                       UTAVLTree& visited, UTList* preorder, UTList* postorder) {
  Search(vertex, [&visited](UTAdjacencyListVertex* v) { return visited.InsertItemUnique(v); },
         preorder, postorder);
  return 0;
}

int UTGraphAlgorithm::FindConnectedComponents(UTAdjacencyList& graph, UTList& components) {
  VisitedSet visited(graph);
  for (UTAdjacencyListVertex* v = graph.GetFirstVertex(); v; v = v->GetNextVertex()) {
    if (visited.Contains(v)) continue;
    UTList* component = new UTList();
    Search(v, std::ref(visited), component, nullptr);
    components.InsertItemLast(component);
  }
  return 0;
}

void UTGraphAlgorithm::TransposeGraph(UTAdjacencyList& graph, UTAVLTree& forward,
                                      UTAVLTree& backward, UTAdjacencyList& transposed) {
  for (UTAdjacencyListVertex* v = graph.GetFirstVertex(); v; v = v->GetNextVertex()) {
    UTAdjacencyListVertex* image = transposed.AddVertex();
    image->SetAttribute(v->GetAttribute());
    forward.InsertItem(new UTPair(v, image));
    backward.InsertItem(new UTPair(image, v));
  }
  for (UTAdjacencyListVertex* v = graph.GetFirstVertex(); v; v = v->GetNextVertex()) {
    UTPair* from = static_cast<UTPair*>(forward.LookForItem(UTPair::CompareFirstToPointer, v));
    for (UTAdjacencyListEdge* edge = v->GetFirstOutEdge(); edge; edge = edge->GetNextEdge()) {
      UTPair* to = static_cast<UTPair*>(
          forward.LookForItem(UTPair::CompareFirstToPointer, edge->GetSecondVertex()));
      UTAdjacencyListEdge* reversed =
          transposed.AddEdge(*static_cast<UTAdjacencyListVertex*>(to->GetSecond()),
                             *static_cast<UTAdjacencyListVertex*>(from->GetSecond()));
      reversed->SetAttribute(edge->GetAttribute());
    }
  }
}

void UTGraphAlgorithm::FindCorrespondingVertices(UTList& vertices, UTAVLTree& map,
                                                 UTList& result) {
  UTListCursor cursor(vertices);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    UTPair* pair =
        static_cast<UTPair*>(map.LookForItem(UTPair::CompareFirstToPointer, cursor.GetItem()));
    if (pair) result.InsertItemLast(pair->GetSecond());
  }
}

void UTGraphAlgorithm::FindStronglyConnectedComponents(UTAdjacencyList& graph,
                                                       UTAdjacencyList& components) {
  // Kosaraju: the postorder of a whole-graph search, then searches of the transposed graph from
  // the latest finished vertex not yet reached; each search reaches exactly one component.
  UTList finished;
  DepthFirstSearch(graph, nullptr, &finished);

  // The transposition of TransposeGraph, with tables indexed by uid in place of the pair trees
  // that no caller sees here. The images get the uids 0, 1, ... in the graph's vertex order.
  UTAdjacencyList transposed;
  std::vector<UTAdjacencyListVertex*> forward;
  std::vector<UTAdjacencyListVertex*> backward;
  backward.reserve(static_cast<size_t>(graph.GetVertexNumber()));
  for (UTAdjacencyListVertex* v = graph.GetFirstVertex(); v; v = v->GetNextVertex()) {
    UTAdjacencyListVertex* image = transposed.AddVertex();
    image->SetAttribute(v->GetAttribute());
    size_t uid = static_cast<size_t>(v->GetUId());
    if (uid >= forward.size()) forward.resize(uid + 1);
    forward[uid] = image;
    backward.push_back(v);
  }
  auto imageOf = [&forward](UTAdjacencyListVertex* v) {
    size_t uid = static_cast<size_t>(v->GetUId());
    return uid < forward.size() ? forward[uid] : nullptr;
  };
  for (UTAdjacencyListVertex* v = graph.GetFirstVertex(); v; v = v->GetNextVertex()) {
    UTAdjacencyListVertex* from = imageOf(v);
    for (UTAdjacencyListEdge* edge = v->GetFirstOutEdge(); edge; edge = edge->GetNextEdge()) {
      UTAdjacencyListVertex* to = imageOf(edge->GetSecondVertex());
      if (to) transposed.AddEdge(*to, *from)->SetAttribute(edge->GetAttribute());
    }
  }

  std::vector<UTAdjacencyListVertex*> work;
  work.reserve(static_cast<size_t>(finished.GetItemNumber()));
  UTListCursor cursor(finished);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    work.push_back(imageOf(static_cast<UTAdjacencyListVertex*>(cursor.GetItem())));
  }

  // Taking the latest finished vertex not yet visited is taking the last vertex of the work
  // list after the vertices of the earlier components were subtracted from it, without the
  // quadratic subtraction.
  VisitedSet visited(transposed);
  while (!work.empty()) {
    UTAdjacencyListVertex* root = work.back();
    work.pop_back();
    if (visited.Contains(root)) continue;
    UTList component;
    Search(root, std::ref(visited), nullptr, &component);
    UTList* members = new UTList();
    UTListCursor member(component);
    for (member.ResetOnFirstItem(); !member.IsAfterLastItem(); member.Increment()) {
      UTAdjacencyListVertex* image = static_cast<UTAdjacencyListVertex*>(member.GetItem());
      members->InsertItemLast(backward[static_cast<size_t>(image->GetUId())]);
    }
    components.AddVertex()->SetAttribute(members);
  }

  FindEdgesOfSCCGraph(graph, components);
}

void UTGraphAlgorithm::FindEdgesOfSCCGraph(UTAdjacencyList& graph, UTAdjacencyList& components) {
  // The component of each vertex is looked up in a table built once, in the components' vertex
  // order with the first holder kept, which is what a scan of the component lists finds. The
  // table is indexed by uid; a vertex of another graph sharing a uid goes to a hash table.
  std::vector<std::pair<UTAdjacencyListVertex*, UTAdjacencyListVertex*>> byUId;
  std::unordered_map<UTAdjacencyListVertex*, UTAdjacencyListVertex*> others;
  for (UTAdjacencyListVertex* c = components.GetFirstVertex(); c; c = c->GetNextVertex()) {
    UTList* members = static_cast<UTList*>(c->GetAttribute());
    if (!members) continue;
    UTListCursor cursor(*members);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      UTAdjacencyListVertex* v = static_cast<UTAdjacencyListVertex*>(cursor.GetItem());
      if (!v) continue;
      size_t uid = static_cast<size_t>(v->GetUId());
      if (uid >= byUId.size()) byUId.resize(uid + 1);
      if (!byUId[uid].first) {
        byUId[uid] = {v, c};
      } else if (byUId[uid].first != v) {
        others.emplace(v, c);
      }
    }
  }
  auto componentOf = [&](UTAdjacencyListVertex* v) -> UTAdjacencyListVertex* {
    size_t uid = static_cast<size_t>(v->GetUId());
    if (uid < byUId.size() && byUId[uid].first == v) return byUId[uid].second;
    auto found = others.find(v);
    return found == others.end() ? nullptr : found->second;
  };
  for (UTAdjacencyListVertex* v = graph.GetFirstVertex(); v; v = v->GetNextVertex()) {
    UTAdjacencyListVertex* from = componentOf(v);
    for (UTAdjacencyListEdge* edge = v->GetFirstOutEdge(); edge; edge = edge->GetNextEdge()) {
      UTAdjacencyListVertex* to = componentOf(edge->GetSecondVertex());
      if (from && to && from != to) components.AddEdge(*from, *to)->SetAttribute(edge);
    }
  }
}

bool UTGraphAlgorithm::SearchVertexInSCCGraph(UTAdjacencyList& components,
                                              UTAdjacencyListVertex* vertex,
                                              UTAdjacencyListVertex*& found) {
  for (UTAdjacencyListVertex* c = components.GetFirstVertex(); c; c = c->GetNextVertex()) {
    UTList* members = static_cast<UTList*>(c->GetAttribute());
    if (members && members->Contains(vertex)) {
      found = c;
      return true;
    }
  }
  found = nullptr;
  return false;
}
