// GTSDependencyGraphBuilder: walks blocks and fixpoints to any depth, in instruction order.
#include "gtsengine/GTSDependencyGraphBuilder.h"

#include <vector>

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariableReference.h"
#include "gtsengine/GTSDependencyGraph.h"
#include "gtsengine/GTSDependencyGraphEdgeBuilder.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

// Turns an instruction into a dependency graph by finding its assignments at any nesting and
// passing each to VisitAssignment, which creates the target's vertex and lets an edge builder add
// the reads. m_Graph holds the graph only while it is being built; it goes to the caller on
// success and is deleted on failure.
GTSDependencyGraphBuilder::GTSDependencyGraphBuilder() : m_Graph(nullptr) {}

GTSDependencyGraphBuilder::~GTSDependencyGraphBuilder() { delete m_Graph; }

int GTSDependencyGraphBuilder::BuildDependencyGraph(GTSInstruction& instruction,
                                                    GTSDependencyGraph*& graph) {
  delete m_Graph;
  m_Graph = new GTSDependencyGraph();
  int code = 0;
  if (instruction.IsAssignment()) {
    code = VisitAssignment(instruction);
  } else if (instruction.IsBlock() || instruction.IsFixPoint()) {
    std::vector<UTListCell*> stack;
    UTList* list = instruction.GetInstructions();
    if (list) stack.push_back(list->GetNthCell(1));
    while (!stack.empty() && GTSResultCode::IsSuccess(code)) {
      UTListCell* cell = stack.back();
      if (!cell) {
        stack.pop_back();
        continue;
      }
      // The cell is advanced before a nested list is pushed, so the nested list is finished first
      // and the outer one then resumes: a, {b, c}, d is visited as a, b, c, d.
      stack.back() = cell->GetNextCell();
      GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
      if (!item) continue;
      if (item->IsAssignment()) {
        code = VisitAssignment(*item);
      } else if ((item->IsBlock() || item->IsFixPoint()) && item->GetInstructions()) {
        stack.push_back(item->GetInstructions()->GetNthCell(1));
      }
    }
  }
  // A partly built graph is never handed out; the caller's pointer stays as it was.
  if (!GTSResultCode::IsSuccess(code)) {
    delete m_Graph;
    m_Graph = nullptr;
    return code;
  }
  graph = m_Graph;
  // Giving up the pointer keeps the destructor and the next build from deleting the caller's
  // graph.
  m_Graph = nullptr;
  return 0;
}

int GTSDependencyGraphBuilder::VisitAssignment(GTSInstruction& assignment) {
  GTSVariableReference* reference = assignment.GetVariableReference();
  GTSExpression* expression = assignment.GetExpression();
  if (!reference || !expression || !reference->GetVariable()) return 1;
  UTAdjacencyListVertex* vertex = m_Graph->GetOrAddVertex(*reference->GetVariable());
  if (!vertex) return 2;
  GTSDependencyGraphEdgeBuilder edges(*m_Graph, *vertex);
  int code = edges.BuildEdges(*expression);
  if (!GTSResultCode::IsSuccess(code)) return code;
  // Variables read by the condition decide whether the target is written, so they count as
  // dependencies too.
  if (GTSExpression* condition = assignment.GetCondition()) {
    code = edges.BuildEdges(*condition);
    if (!GTSResultCode::IsSuccess(code)) return code;
  }
  // Registered last, once the reads of both expressions are in the graph.
  m_Graph->AddInstruction(*vertex, assignment);
  return code;
}
