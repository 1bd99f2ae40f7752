// GTSDependencyGraph: vertices by variable, assignments by vertex, and reachability.
#include "gtsengine/GTSDependencyGraph.h"

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSVariable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTAdjacencyList.h"
#include "utility/UTList.h"

// Records which variables an instruction's assignments read, and answers queries on that record.
// Vertices have to come from GetOrAddVertex, which ties each one to its variable both ways:
// through the map for lookups and through the vertex attribute for the reachability walk. Edges
// and assignments are then attached to those vertices. The adjacency list is owned here, while
// variables and instructions are only pointed to and must outlive the graph.
GTSDependencyGraph::GTSDependencyGraph() : m_Graph(new UTAdjacencyList()) {}

GTSDependencyGraph::~GTSDependencyGraph() { delete m_Graph; }

UTAdjacencyListVertex* GTSDependencyGraph::GetOrAddVertex(GTSVariable& variable) {
  auto found = m_Vertices.find(&variable);
  if (found != m_Vertices.end()) return found->second;
  UTAdjacencyListVertex* vertex = m_Graph->AddVertex();
  // Leaves the map untouched on failure, so a later call for the same variable tries again.
  if (!vertex) return nullptr;
  vertex->SetAttribute(&variable);
  m_Vertices.emplace(&variable, vertex);
  return vertex;
}

void GTSDependencyGraph::AddDependency(UTAdjacencyListVertex& from, UTAdjacencyListVertex& to) {
  // Uids are below 2^32 for any graph that fits in memory.
  unsigned long long key = (from.GetUId() << 32) ^ to.GetUId();
  // The key keeps direction: uids 3 to 5 give 12884901893, 5 to 3 give 21474836483. A repeated
  // read of the same variable finds its key present and adds nothing.
  if (m_Edges.insert(key).second) m_Graph->AddEdge(from, to);
}

void GTSDependencyGraph::AddInstruction(UTAdjacencyListVertex& vertex,
                                        GTSInstruction& assignment) {
  m_Instructions[&vertex].push_back(&assignment);
}

int GTSDependencyGraph::GetInstructions(GTSVariable const& variable, UTList& instructions) const {
  UTAdjacencyListVertex* vertex = nullptr;
  GetVertex(variable, vertex);
  if (vertex) GetInstructions(*vertex, instructions);
  return 0;
}

int GTSDependencyGraph::GetInstructions(UTAdjacencyListVertex& vertex,
                                        UTList& instructions) const {
  auto found = m_Instructions.find(&vertex);
  if (found == m_Instructions.end()) return 0;
  // The pointers are appended after whatever the caller's list already holds.
  for (GTSInstruction* instruction : found->second) instructions.InsertItemLast(instruction);
  return 0;
}

int GTSDependencyGraph::GetVertex(GTSVariable const& variable,
                                  UTAdjacencyListVertex*& vertex) const {
  auto found = m_Vertices.find(&variable);
  if (found != m_Vertices.end()) vertex = found->second;
  return 0;
}

int GTSDependencyGraph::GetDependentVariables(GTSVariable const& variable,
                                              UTAVLTree& variables) const {
  UTAdjacencyListVertex* start = nullptr;
  GetVertex(variable, start);
  if (!start) return 0;
  // Depth-first with an explicit stack: dependency chains can be as long as the model.
  std::unordered_set<unsigned long long> visited;
  std::vector<UTAdjacencyListEdge*> stack;
  // Marking the start as visited keeps a cycle such as x to y to x from reporting x as its own
  // dependency.
  visited.insert(start->GetUId());
  stack.push_back(start->GetFirstOutEdge());
  while (!stack.empty()) {
    UTAdjacencyListEdge* edge = stack.back();
    if (!edge) {
      stack.pop_back();
      continue;
    }
    // Advance before going deeper: the push below may move the stack's storage, and on return the
    // walk has to resume at the next sibling edge.
    stack.back() = edge->GetNextEdge();
    UTAdjacencyListVertex* next = edge->GetSecondVertex();
    if (!visited.insert(next->GetUId()).second) continue;
    variables.InsertItem(next->GetAttribute());
    stack.push_back(next->GetFirstOutEdge());
  }
  return 0;
}

void GTSDependencyGraph::Free(void* graph) { delete static_cast<GTSDependencyGraph*>(graph); }
