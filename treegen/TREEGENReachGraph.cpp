// TREEGENReachGraph: reachable states and fired transitions, with the event-set decoration.
#include "treegen/TREEGENReachGraph.h"

#include <deque>
#include <utility>

#include "treegen/TREEGENReachGraphEdgeAttribute.h"
#include "treegen/TREEGENReachGraphVertexAttribute.h"
#include "utility/UTAdjacencyList.h"
#include "utility/UTAVLTree.h"
#include "utility/UTBitSet.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

// Holds an explored state graph, labels its states with event sets, prints it and frees it. The
// vertex attributes are reachable both from the graph's vertices and from the tree: states are
// printed by walking the tree, transitions by walking the graph's edges. Decorate starts at the
// source, follows out edges and stores its sets in those same vertex attributes.
TREEGENReachGraph::TREEGENReachGraph(UTAdjacencyList* graph, UTAdjacencyListVertex* source,
                                     UTAVLTree* vertexAttributes, int edgeNumber)
    : _graph(graph), _source(source), _vertexAttributes(vertexAttributes),
      _edgeNumber(edgeNumber) {}

TREEGENReachGraph::~TREEGENReachGraph() {
  if (_graph) _graph->DeleteEdgeAttributes(TREEGENReachGraphEdgeAttribute::Free);
  // Vertex attributes are freed through the tree alone, because the vertices point to the same
  // objects. Edge attributes are reached through the graph, so they go before it.
  if (_vertexAttributes) _vertexAttributes->DeleteWithItems(TREEGENReachGraphVertexAttribute::Free);
  delete _graph;
}

int TREEGENReachGraph::GetVertexNumber() const { return _graph ? _graph->GetVertexNumber() : 0; }

int TREEGENReachGraph::Decorate(int eventNumber) {
  UTBitSet* empty = nullptr;
  int code = UTBitSet::Create(eventNumber, empty);
  if (code != 0) return code;
  // First in, first out: the sets of shorter paths reach a state before those of longer ones,
  // so the inclusion test prunes most of the longer ones.
  std::deque<std::pair<UTAdjacencyListVertex*, UTBitSet*>> work;
  // The source is reached without any event, hence the empty set.
  work.emplace_back(_source, empty);
  while (!work.empty()) {
    UTAdjacencyListVertex* vertex = work.front().first;
    UTBitSet* set = work.front().second;
    work.pop_front();
    auto* attribute = static_cast<TREEGENReachGraphVertexAttribute*>(vertex->GetAttribute());
    // This test also ends cycles. If S leads to T by a, and T back to S by b, T stores {a} and {a,
    // b} returns to S, where it is dropped because it includes the stored empty set.
    if (!attribute || attribute->ContainsBitSet(*set)) {
      delete set;
      continue;
    }
    attribute->AddBitSet(*set);
    for (UTAdjacencyListEdge* edge = vertex->GetFirstOutEdge(); edge; edge = edge->GetNextEdge()) {
      auto* edgeAttribute = static_cast<TREEGENReachGraphEdgeAttribute*>(edge->GetAttribute());
      if (!edgeAttribute || !edge->GetSecondVertex()) continue;
      // Every edge extends its own clone, so siblings start from the same set: {a} with out edges
      // b and c gives {a, b} and {a, c}.
      UTBitSet* next = nullptr;
      code = set->Clone(next);
      next->Set(edgeAttribute->GetEventIdentifier(), true);
      work.emplace_back(edge->GetSecondVertex(), next);
    }
  }
  return code;
}

void TREEGENReachGraph::Dump(UTArray& events, UTTextWriter& writer) const {
  UTAVLTreeCursor cursor(*_vertexAttributes);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    static_cast<TREEGENReachGraphVertexAttribute*>(cursor.GetItem())->Dump(events, writer);
  }
  DumpTransitions(writer);
}

void TREEGENReachGraph::DumpTransitions(UTTextWriter& writer) const {
  for (UTAdjacencyListEdgeIterator it = _graph->GetEdgeIterator(); !it.End(); it.Increment()) {
    auto* attribute = static_cast<TREEGENReachGraphEdgeAttribute*>(it.GetEdgeAttribute());
    if (!attribute) continue;
    auto* from = static_cast<TREEGENReachGraphVertexAttribute*>(it.GetFirstVertex()->GetAttribute());
    auto* to = static_cast<TREEGENReachGraphVertexAttribute*>(it.GetSecondVertex()->GetAttribute());
    writer.Write(UTString("State "));
    // The builder numbers states from 1, so 0 marks an end without attribute.
    writer.Write(UTString::ToString(from ? from->GetIdentifier() : 0));
    attribute->Dump(writer);
    writer.Write(UTString("State "));
    writer.Write(UTString::ToString(to ? to->GetIdentifier() : 0));
    writer.Write(UTString("\n"));
  }
}

void TREEGENReachGraph::Free(void* graph) { delete static_cast<TREEGENReachGraph*>(graph); }
