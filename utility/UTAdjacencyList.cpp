// UTAdjacencyList: directed graph, its vertices, edges and iterators, topological sort and the
// removal of marked vertices. Walks use explicit stacks, so deep graphs cannot exhaust the stack.
#include "utility/UTAdjacencyList.h"

#include <utility>
#include <vector>

#include "utility/UTList.h"

// ---------------------------------------------------------------------------------------------
// UTAdjacencyListEdge

UTAdjacencyListEdge::UTAdjacencyListEdge(UTAdjacencyListVertex* otherEnd)
    : _otherEnd(otherEnd), _next(nullptr), _twin(nullptr), _attribute(nullptr) {}

// An edge is kept as two halves, one in the source's out-list and one in the target's in-list.
// Deleting a half clears the partner's back pointer but does not unlink the partner, which stays
// in its own vertex's list until that list drops it. The halves can therefore go in either order.
UTAdjacencyListEdge::~UTAdjacencyListEdge() {
  if (_twin) _twin->_twin = nullptr;
}

// Both halves hold the same pointer, so the attribute reads alike from the out-list and the
// in-list.
void UTAdjacencyListEdge::SetAttribute(void* attribute) {
  _attribute = attribute;
  if (_twin) _twin->_attribute = attribute;
}

// ---------------------------------------------------------------------------------------------
// UTAdjacencyListVertex

UTAdjacencyListVertex::UTAdjacencyListVertex() : UTAdjacencyListVertex(0) {}

UTAdjacencyListVertex::UTAdjacencyListVertex(unsigned long long uid)
    : _uid(uid), _outEdges(nullptr), _inEdges(nullptr), _mark(0), _attribute(nullptr),
      _next(nullptr) {}

UTAdjacencyListVertex::~UTAdjacencyListVertex() { RemoveAllEdges(); }

// Appends without clearing the list. Parallel edges give their target once per edge.
void UTAdjacencyListVertex::GetSuccessors(UTList& list) const {
  for (UTAdjacencyListEdge* edge = _outEdges; edge; edge = edge->_next) {
    list.InsertItemLast(edge->_otherEnd);
  }
}

void UTAdjacencyListVertex::GetPredecessors(UTList& list) const {
  for (UTAdjacencyListEdge* edge = _inEdges; edge; edge = edge->_next) {
    list.InsertItemLast(edge->_otherEnd);
  }
}

void UTAdjacencyListVertex::AddOutEdge(UTAdjacencyListEdge* edge) {
  edge->_next = _outEdges;
  _outEdges = edge;
}

void UTAdjacencyListVertex::AddInEdge(UTAdjacencyListEdge* edge) {
  edge->_next = _inEdges;
  _inEdges = edge;
}

// Deletes this vertex's halves only, and frees no attribute. Halves held by neighbours lose their
// twin but still point here, so they must be removed too before this vertex is deleted and the
// neighbours are walked again.
void UTAdjacencyListVertex::RemoveAllEdges() {
  for (UTAdjacencyListEdge** list : {&_outEdges, &_inEdges}) {
    while (*list) {
      UTAdjacencyListEdge* edge = *list;
      *list = edge->_next;
      delete edge;
    }
  }
}

namespace {

// Unlinks and deletes the edges of a list whose other end carries the mark (every edge when
// all is true), keeping the order of the others; free runs on each deleted edge's attribute.
template <typename Next>
void FilterEdges(UTAdjacencyListEdge** list, int mark, bool all, void (*free)(void*),
                 Next next) {
  // The variable list addresses the link that leads to the current edge, first the head and then
  // the _next of the last kept edge, so unlinking the first edge needs no special case.
  while (*list) {
    UTAdjacencyListEdge* edge = *list;
    // Unless all is set, the mark is read through the other end, so that vertex must still exist.
    if (all || edge->GetSecondVertex()->GetMark() == mark) {
      *list = *next(edge);
      // Must precede the delete, which takes the attribute pointer away. A null attribute is
      // passed on as well, so the callback has to accept null.
      if (free) free(edge->GetAttribute());
      delete edge;
    } else {
      list = next(edge);
    }
  }
}

}  // namespace

// Handles this vertex's halves only, so it has to run on both ends of an edge. For A->B with B
// marked, A drops its out-half because B carries the mark, and B drops its in-half because a
// marked vertex loses all its edges.
void UTAdjacencyListVertex::DeleteEdgesToMarkedVertices(int mark, void (*free)(void*)) {
  bool all = _mark == mark;
  auto next = [](UTAdjacencyListEdge* edge) { return &edge->_next; };
  // Each edge pair has one out-edge, so its attribute is freed exactly once.
  FilterEdges(&_outEdges, mark, all, free, next);
  FilterEdges(&_inEdges, mark, all, nullptr, next);
}

// Replaces each out-edge to a marked vertex by a new edge to target with the same attribute.
// Several such edges become parallel edges to target; nothing is merged. In-edges coming from
// marked vertices are left alone.
void UTAdjacencyListVertex::RedirectEdgesToMarkedVertices(int mark,
                                                          UTAdjacencyListVertex& target) {
  UTAdjacencyListEdge* redirected = nullptr;
  UTAdjacencyListEdge** list = &_outEdges;
  while (*list) {
    UTAdjacencyListEdge* edge = *list;
    if (edge->_otherEnd->_mark == mark) {
      *list = edge->_next;
      edge->_next = redirected;
      redirected = edge;
    } else {
      list = &edge->_next;
    }
  }
  // The replaced edges are visited in their former list order, newest first.
  UTAdjacencyListEdge* reversed = nullptr;
  // Pushing to the front turned e1, e2, e3 into e3, e2, e1; this second reversal restores e1, e2,
  // e3. AddOutEdge also pushes to the front, so the new edges end up as e3, e2, e1 ahead of the
  // kept ones.
  while (redirected) {
    UTAdjacencyListEdge* edge = redirected;
    redirected = edge->_next;
    edge->_next = reversed;
    reversed = edge;
  }
  while (reversed) {
    UTAdjacencyListEdge* old = reversed;
    reversed = old->_next;
    UTAdjacencyListEdge* out = new UTAdjacencyListEdge(&target);
    UTAdjacencyListEdge* in = new UTAdjacencyListEdge(this);
    out->_twin = in;
    in->_twin = out;
    // The new pair takes the attribute over, so it must not be freed along with the old edge.
    out->_attribute = in->_attribute = old->_attribute;
    AddOutEdge(out);
    target.AddInEdge(in);
    // The old in-half remains in the marked vertex's in-list, now without a twin, until
    // DeleteEdgesToMarkedVertices runs there.
    delete old;
  }
}

// Ascending by uid, with null after every vertex. Comparing instead of subtracting avoids unsigned
// wrap-around: uids 0 and 2 give 0 - 1 = -1.
int UTAdjacencyListVertex::CompareUId(void* a, void* b) {
  if (!a || !b) return a ? -1 : (b ? 1 : 0);
  unsigned long long x = static_cast<UTAdjacencyListVertex*>(a)->_uid;
  unsigned long long y = static_cast<UTAdjacencyListVertex*>(b)->_uid;
  return (x > y) - (x < y);
}

// ---------------------------------------------------------------------------------------------
// Iterators

UTAdjacencyListVertexIterator::UTAdjacencyListVertexIterator() : _vertex(nullptr) {}

UTAdjacencyListVertexIterator::UTAdjacencyListVertexIterator(UTAdjacencyListVertex* first)
    : _vertex(first) {}

void UTAdjacencyListVertexIterator::Increment() {
  if (_vertex) _vertex = _vertex->GetNextVertex();
}

void* UTAdjacencyListVertexIterator::GetVertexAttribute() const {
  return _vertex ? _vertex->GetAttribute() : nullptr;
}

UTAdjacencyListEdgeIterator::UTAdjacencyListEdgeIterator()
    : _vertex(nullptr), _edge(nullptr), _outMode(false), _wholeGraph(false) {}

UTAdjacencyListEdgeIterator::UTAdjacencyListEdgeIterator(UTAdjacencyListVertex* vertex,
                                                         UTAdjacencyListEdge* edge, bool outMode,
                                                         bool wholeGraph)
    : _vertex(vertex), _edge(edge), _outMode(outMode), _wholeGraph(wholeGraph) {}

UTAdjacencyListEdgeIterator::UTAdjacencyListEdgeIterator(UTAdjacencyListEdgeIterator const& other)
    : _vertex(other._vertex), _edge(other._edge), _outMode(other._outMode),
      _wholeGraph(other._wholeGraph) {
  // Changes nothing for an iterator that stands on an edge or has run off the graph, where the
  // vertex is null. A whole-graph iterator not yet placed on an edge moves to the first one.
  StartUp();
}

UTAdjacencyListEdgeIterator& UTAdjacencyListEdgeIterator::operator=(
    UTAdjacencyListEdgeIterator const& other) {
  _vertex = other._vertex;
  _edge = other._edge;
  _outMode = other._outMode;
  _wholeGraph = other._wholeGraph;
  StartUp();
  return *this;
}

// Skips vertices without out-edges, so that a null edge in whole-graph mode means the end of the
// graph and not just an empty vertex.
void UTAdjacencyListEdgeIterator::StartUp() {
  if (!_wholeGraph || _edge) return;
  while (_vertex && !_vertex->GetFirstOutEdge()) _vertex = _vertex->GetNextVertex();
  if (_vertex) _edge = _vertex->GetFirstOutEdge();
}

void UTAdjacencyListEdgeIterator::Increment() {
  if (!_vertex || !_edge) return;
  _edge = _edge->GetNextEdge();
  if (!_edge && _wholeGraph) {
    // The step to the next vertex must come before StartUp, which would otherwise find the first
    // edge of the same vertex again and loop forever.
    _vertex = _vertex->GetNextVertex();
    StartUp();
  }
}

// The first vertex is the source in both modes: an out-half is held by its source, while an
// in-half names the source as its other end.
UTAdjacencyListVertex* UTAdjacencyListEdgeIterator::GetFirstVertex() const {
  if (_outMode) return _vertex;
  return _edge ? _edge->GetSecondVertex() : nullptr;
}

UTAdjacencyListVertex* UTAdjacencyListEdgeIterator::GetSecondVertex() const {
  if (!_outMode) return _vertex;
  return _edge ? _edge->GetSecondVertex() : nullptr;
}

void* UTAdjacencyListEdgeIterator::GetEdgeAttribute() const {
  return _edge ? _edge->GetAttribute() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// UTAdjacencyList

UTAdjacencyList::UTAdjacencyList() : _firstVertex(nullptr), _vertexNumber(0), _uidCounter(0) {}

// Vertices take their edge halves with them; vertex and edge attributes are not freed and remain
// the caller's concern.
UTAdjacencyList::~UTAdjacencyList() {
  while (_firstVertex) {
    UTAdjacencyListVertex* vertex = _firstVertex;
    _firstVertex = vertex->_next;
    delete vertex;
  }
}

void UTAdjacencyList::Free(void* graph) { delete static_cast<UTAdjacencyList*>(graph); }

void UTAdjacencyList::SetVertexAttribute(UTAdjacencyListVertex& vertex, void* attribute) {
  vertex._attribute = attribute;
}

void* UTAdjacencyList::GetVertexAttribute(UTAdjacencyListVertex& vertex) {
  return vertex._attribute;
}

void const* UTAdjacencyList::GetVertexAttribute(UTAdjacencyListVertex const& vertex) const {
  return vertex._attribute;
}

void UTAdjacencyList::SetVertexMark(UTAdjacencyListVertex& vertex, int mark) {
  vertex._mark = mark;
}

void UTAdjacencyList::SetVerticesMarks(int mark) {
  for (UTAdjacencyListVertex* v = _firstVertex; v; v = v->_next) v->_mark = mark;
}

void UTAdjacencyList::SetEdgeAttribute(UTAdjacencyListEdge& edge, void* attribute) {
  edge.SetAttribute(attribute);
}

void* UTAdjacencyList::GetEdgeAttribute(UTAdjacencyListEdge& edge) { return edge._attribute; }

void const* UTAdjacencyList::GetEdgeAttribute(UTAdjacencyListEdge const& edge) const {
  return edge._attribute;
}

UTAdjacencyListVertex* UTAdjacencyList::AddVertex() {
  // The uid comes from a counter that removals do not lower, unlike _vertexNumber, so a new vertex
  // does not reuse the uid of a deleted one. Insertion at the front makes walks meet the newest
  // vertex first.
  UTAdjacencyListVertex* vertex = new UTAdjacencyListVertex(_uidCounter++);
  vertex->_next = _firstVertex;
  _firstVertex = vertex;
  ++_vertexNumber;
  return vertex;
}

// No check for an existing edge: a second call with the same ends adds a parallel one. A loop with
// from equal to to puts one half in each of the vertex's two lists. The out-half is returned.
UTAdjacencyListEdge* UTAdjacencyList::AddEdge(UTAdjacencyListVertex& from,
                                              UTAdjacencyListVertex& to) {
  UTAdjacencyListEdge* out = new UTAdjacencyListEdge(&to);
  UTAdjacencyListEdge* in = new UTAdjacencyListEdge(&from);
  out->_twin = in;
  in->_twin = out;
  from.AddOutEdge(out);
  to.AddInEdge(in);
  return out;
}

// Linear in the out-edges of from; among parallel edges the one nearest the list head is returned.
UTAdjacencyListEdge* UTAdjacencyList::FindEdge(UTAdjacencyListVertex& from,
                                               UTAdjacencyListVertex& to) const {
  for (UTAdjacencyListEdge* edge = from._outEdges; edge; edge = edge->_next) {
    if (edge->_otherEnd == &to) return edge;
  }
  return nullptr;
}

bool UTAdjacencyList::HasEdge(UTAdjacencyListVertex& from, UTAdjacencyListVertex& to) const {
  return FindEdge(from, to) != nullptr;
}

void UTAdjacencyList::RemoveAllEdges() {
  for (UTAdjacencyListVertex* v = _firstVertex; v; v = v->_next) v->RemoveAllEdges();
}

int UTAdjacencyList::CountEdges() const {
  int number = 0;
  for (UTAdjacencyListVertex* v = _firstVertex; v; v = v->_next) {
    // Counting out-halves alone counts each edge once.
    for (UTAdjacencyListEdge* edge = v->_outEdges; edge; edge = edge->_next) ++number;
  }
  return number;
}

void UTAdjacencyList::GetSuccessors(UTAdjacencyListVertex& vertex, UTList& list) const {
  vertex.GetSuccessors(list);
}

void UTAdjacencyList::GetPredecessors(UTAdjacencyListVertex& vertex, UTList& list) const {
  vertex.GetPredecessors(list);
}

void UTAdjacencyList::GetCommonSuccessors(UTAdjacencyListVertex& a, UTAdjacencyListVertex& b,
                                          UTList& list) const {
  // GetSuccessors only appends, so items left from before would otherwise take part in the
  // Selection.
  list.RemoveItems();
  a.GetSuccessors(list);
  UTList other;
  b.GetSuccessors(other);
  list.Selection(other);
}

UTAdjacencyListVertexIterator UTAdjacencyList::GetVertexIterator() const {
  return UTAdjacencyListVertexIterator(_firstVertex);
}

UTAdjacencyListEdgeIterator UTAdjacencyList::GetEdgeIterator() const {
  UTAdjacencyListEdgeIterator iterator(_firstVertex,
                                       _firstVertex ? _firstVertex->_outEdges : nullptr, true,
                                       true);
  // The first vertex may have no out-edges; without this step the iterator would look finished at
  // once.
  iterator.StartUp();
  return iterator;
}

UTAdjacencyListEdgeIterator UTAdjacencyList::GetVertexOutEdgeIterator(
    UTAdjacencyListVertex& vertex) const {
  return UTAdjacencyListEdgeIterator(&vertex, vertex._outEdges, true, false);
}

UTAdjacencyListEdgeIterator UTAdjacencyList::GetVertexInEdgeIterator(
    UTAdjacencyListVertex& vertex) const {
  return UTAdjacencyListEdgeIterator(&vertex, vertex._inEdges, false, false);
}

// Null attributes are passed to the callback too. The pointers are not reset, so they must not be
// read or freed again afterwards.
void UTAdjacencyList::DeleteVertexAttributes(void (*free)(void*)) {
  if (!free) return;
  for (UTAdjacencyListVertex* v = _firstVertex; v; v = v->_next) free(v->_attribute);
}

void UTAdjacencyList::DeleteEdgeAttributes(void (*free)(void*)) {
  if (!free) return;
  for (UTAdjacencyListVertex* v = _firstVertex; v; v = v->_next) {
    for (UTAdjacencyListEdge* edge = v->_outEdges; edge; edge = edge->_next) {
      free(edge->_attribute);
    }
  }
}

// Depth-first walk that appends a vertex once its visit ends. For A->B->C the list is C, B, A
// along out-edges and A, B, C along in-edges. Returns 1 when a cycle was met, else 0. Marks must
// be 0 on entry: a vertex with another mark is taken as visited and not listed.
int UTAdjacencyList::DoTopologicalSort(UTList& list, bool inEdges) {
  list.RemoveItems();
  if (!_firstVertex) return 0;
  int result = 0;
  // Each frame is a vertex on the current path (mark -1) and its next edge to look at; the
  // frames replay the recursive visit in the same order.
  std::vector<std::pair<UTAdjacencyListVertex*, UTAdjacencyListEdge*>> path;
  auto edgesOf = [inEdges](UTAdjacencyListVertex* v) {
    return inEdges ? v->_inEdges : v->_outEdges;
  };
  for (UTAdjacencyListVertex* root = _firstVertex; root; root = root->_next) {
    if (root->_mark != 0) continue;
    root->_mark = -1;
    path.emplace_back(root, edgesOf(root));
    bool cycle = false;
    while (!path.empty()) {
      UTAdjacencyListVertex* vertex = path.back().first;
      UTAdjacencyListEdge*& edge = path.back().second;
      // Once a cycle is met every visit on the path ends at once.
      while (!cycle && edge) {
        UTAdjacencyListVertex* next = edge->_otherEnd;
        // Advanced before the descent, so the frame resumes at the following edge when it is on
        // top again.
        edge = edge->_next;
        // Mark -1 means the vertex is still on the path, so this edge closes a cycle; a loop edge
        // counts as one. Mark 1 means finished, and the edge is passed over.
        if (next->_mark == -1) {
          cycle = true;
        } else if (next->_mark == 0) {
          next->_mark = -1;
          path.emplace_back(next, edgesOf(next));
          // The emplace_back may move the frames and leave the reference edge dangling, so the
          // loop must end here without testing it again.
          break;
        }
      }
      // A new frame was pushed: visit it before finishing this vertex.
      if (path.back().first != vertex) continue;
      if (!cycle && path.back().second) continue;
      // After a cycle the path unwinds through here as well, so its vertices are still listed,
      // though in no valid topological order. For A->B->A starting at A the list is B, A and the
      // result 1.
      vertex->_mark = 1;
      list.InsertItemLast(vertex);
      path.pop_back();
    }
    if (cycle) result = 1;
  }
  // Leaves the marks ready for the next sort; marks the caller had set are lost.
  SetVerticesMarks(0);
  return result;
}

// Edges between kept and marked vertices must be gone already, since deleting a vertex removes
// only its own halves and a neighbour's half would point to freed memory.
void UTAdjacencyList::DeleteMarkedVerticesOnly(int mark, void (*freeVertexAttribute)(void*)) {
  UTAdjacencyListVertex** link = &_firstVertex;
  while (*link) {
    UTAdjacencyListVertex* vertex = *link;
    if (vertex->_mark != mark) {
      link = &vertex->_next;
      continue;
    }
    *link = vertex->_next;
    if (vertex->_attribute && freeVertexAttribute) freeVertexAttribute(vertex->_attribute);
    delete vertex;
    --_vertexNumber;
  }
}

void UTAdjacencyList::DeleteMarkedVertices(int mark, void (*freeVertexAttribute)(void*),
                                           void (*freeEdgeAttribute)(void*)) {
  // All edges go before any vertex does, because the filter reads the marks of the vertices at the
  // other ends.
  for (UTAdjacencyListVertex* v = _firstVertex; v; v = v->_next) {
    v->DeleteEdgesToMarkedVertices(mark, freeEdgeAttribute);
  }
  DeleteMarkedVerticesOnly(mark, freeVertexAttribute);
}

// The target must not carry the mark, or it would be deleted together with its new edges. Edges
// leaving marked vertices are dropped, not redirected, and their attributes are not freed.
void UTAdjacencyList::RedirectEdgesAndDeleteMarkedVertices(int mark,
                                                           UTAdjacencyListVertex& target,
                                                           void (*freeVertexAttribute)(void*)) {
  for (UTAdjacencyListVertex* v = _firstVertex; v; v = v->_next) {
    if (v->_mark != mark) v->RedirectEdgesToMarkedVertices(mark, target);
  }
  for (UTAdjacencyListVertex* v = _firstVertex; v; v = v->_next) {
    v->DeleteEdgesToMarkedVertices(mark, nullptr);
  }
  DeleteMarkedVerticesOnly(mark, freeVertexAttribute);
}
