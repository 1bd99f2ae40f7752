// TREEGENTransitionGraphPartitionBuilder: transitions grouped by shared variables.
// Comparing the variable sets of every pair of transitions is quadratic; instead every variable
// lists the transitions that use it, and the graph links consecutive transitions of each list.
// That graph has the same connected components as the pairwise one with linearly many edges.
#include "treegen/TREEGENTransitionGraphPartitionBuilder.h"

#include <unordered_map>
#include <vector>

#include "gtscore/GTSDistributionVisitor.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSDependencyGraph.h"
#include "gtsengine/GTSExpressionVariableFinder.h"
#include "treegen/GTSInstructionVariableFinder.h"
#include "utility/UTAdjacencyList.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"

namespace {

// The variables read by a delay that the engine evaluates (Dirac or a plain expression): such
// a delay decides whether the transition is immediate, so a part must hold what it reads.
// Other laws are only written out, and a rate shared by all components must not merge them.
class DelayVariableFinder : public GTSDistributionVisitor {
public:
  explicit DelayVariableFinder(UTAVLTree& variables) : _variables(variables) {}
  int VisitStandardDistribution(GTSStandardDistribution& distribution) override {
    static UTString const dirac("Dirac");
    if (distribution.GetName().Compare(dirac) != 0 || !distribution.GetArguments()) {
      return 0;
    }
    UTList* arguments = distribution.GetArguments();
    for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
      if (!argument) continue;
      int code = VisitExpression(*argument);
      if (code != 0) return code;
    }
    return 0;
  }
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution&) override { return 0; }
  int VisitExpression(GTSExpression& expression) override {
    GTSExpressionVariableFinder finder;
    return finder.Find(expression, _variables);
  }

private:
  UTAVLTree& _variables;
};

void AddUnique(UTAVLTree& from, UTAVLTree& to) {
  UTAVLTreeCursor cursor(from);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    to.InsertItemUnique(cursor.GetItem());
  }
}

}  // namespace

TREEGENTransitionGraphPartitionBuilder::TREEGENTransitionGraphPartitionBuilder() = default;

TREEGENTransitionGraphPartitionBuilder::~TREEGENTransitionGraphPartitionBuilder() = default;

int TREEGENTransitionGraphPartitionBuilder::FindTransitionVariables(
    GTSTransition& transition, GTSDependencyGraph& dependencies, UTAVLTree*& variables) {
  if (!transition.GetGuard() || !transition.GetAction()) return 1;
  // The finders insert by pointer identity; the result is kept unique by name.
  UTAVLTree found(GTSTypedElement::CompareByName);
  GTSExpressionVariableFinder guardFinder;
  int code = guardFinder.Find(*transition.GetGuard(), found);
  if (code != 0) return code;
  GTSInstructionVariableFinder actionFinder;
  code = actionFinder.Find(*transition.GetAction(), found);
  if (code != 0) return code;
  GTSDistribution* delay = nullptr;
  if (transition.GetEvent() && transition.GetEvent()->GetDelay(delay) == 0 && delay) {
    DelayVariableFinder delayFinder(found);
    code = delay->Accept(delayFinder);
    if (code != 0) return code;
  }
  UTAVLTree* result = new UTAVLTree(GTSTypedElement::CompareByName);
  AddUnique(found, *result);
  UTAVLTreeCursor cursor(found);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    UTAVLTree dependent(GTSTypedElement::CompareByName);
    code = dependencies.GetDependentVariables(*static_cast<GTSVariable*>(cursor.GetItem()),
                                              dependent);
    if (code != 0) {
      delete result;
      return code;
    }
    AddUnique(dependent, *result);
  }
  variables = result;
  return 0;
}

int TREEGENTransitionGraphPartitionBuilder::BuildAndPartitionTransitionGraph(
    UTArray& transitions, GTSDependencyGraph& dependencies, UTAdjacencyList*& graph,
    UTArray& variableSets, UTList& components) {
  graph = new UTAdjacencyList();
  int number = transitions.GetSize();
  std::vector<UTAdjacencyListVertex*> vertices;
  vertices.reserve(number);
  // For each variable, the last transition seen that uses it.
  std::unordered_map<void*, UTAdjacencyListVertex*> lastUser;
  for (int i = 0; i < number; ++i) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(i));
    if (!transition) continue;
    UTAVLTree* variables = nullptr;
    int code = FindTransitionVariables(*transition, dependencies, variables);
    if (code != 0) return code;
    UTAdjacencyListVertex* vertex = graph->AddVertex();
    vertex->SetAttribute(new UTIdentifier(i));
    variableSets.SetCell(i, variables);
    vertices.push_back(vertex);
    UTAVLTreeCursor cursor(*variables);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      UTAdjacencyListVertex*& previous = lastUser[cursor.GetItem()];
      // Two transitions sharing several variables get parallel edges: harmless for the
      // components, and cheaper than a search of the out-list of a much shared transition.
      if (previous) {
        graph->AddEdge(*previous, *vertex);
        graph->AddEdge(*vertex, *previous);
      }
      previous = vertex;
    }
  }
  // Components in vertex-list order (the last transition first), each filled by a walk along
  // out-edges with an explicit stack.
  graph->SetVerticesMarks(0);
  for (UTAdjacencyListVertex* start = graph->GetFirstVertex(); start;
       start = start->GetNextVertex()) {
    if (start->GetMark() != 0) continue;
    UTAVLTree* component = new UTAVLTree(UTAdjacencyListVertex::CompareUId);
    std::vector<UTAdjacencyListVertex*> stack{start};
    start->SetMark(1);
    while (!stack.empty()) {
      UTAdjacencyListVertex* vertex = stack.back();
      stack.pop_back();
      component->InsertItem(vertex);
      for (UTAdjacencyListEdge* edge = vertex->GetFirstOutEdge(); edge;
           edge = edge->GetNextEdge()) {
        UTAdjacencyListVertex* next = edge->GetSecondVertex();
        if (next && next->GetMark() == 0) {
          next->SetMark(1);
          stack.push_back(next);
        }
      }
    }
    components.InsertItemLast(component);
  }
  graph->SetVerticesMarks(0);
  return 0;
}
