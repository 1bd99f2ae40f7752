// TREEGENGlueComponents: compile order of a glue assertion's components.
// The component graph lists a component after the components it reads and is walked newest
// first, so inputs come before their readers; a component met before one it reads (an order the
// graph does not give today) has that one placed first, with an explicit stack.
#include "treegen/TREEGENGlueComponents.h"

#include <unordered_set>

#include "gtscore/GTSVariable.h"
#include "gtscore/GTSTypedElement.h"
#include "gtsengine/GTSAssignedVariableFinder.h"
#include "gtsengine/GTSConstantDistributionEvaluator.h"
#include "gtsengine/GTSDependencyGraph.h"
#include "gtsengine/GTSExecutionUnit.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSStepper.h"
#include "utility/UTAVLTree.h"
#include "utility/UTAdjacencyList.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

// Splits a glue assertion into components, lists them so that inputs precede readers, and runs
// their instructions. SetUp must come first: it builds the dependency graph and the component
// graph on which GetOrder, GetVariables, GetReadVariables and GetInstruction rely. A caller walks
// the order, asks for each component's instruction and may pass it to Execute. Execute keeps its
// defaults context and its sets of assigned variables between calls, while InitialValue needs no
// object at all.
TREEGENGlueComponents::TREEGENGlueComponents()
    : _graph(nullptr), _components(nullptr), _counter(0) {}

TREEGENGlueComponents::~TREEGENGlueComponents() {
  // The components go before the dependency graph because their attributes point to its vertices
  // and edges.
  GTSAssertionOptimizer::FreeComponents(_components);
  delete _graph;
}

int TREEGENGlueComponents::SetUp(GTSInstruction& assertion) {
  int code = _optimizer.CreateOptimizationStructures(assertion, _graph, _components);
  // Codes 0, 3 and 5 let the work go on; with another code the graphs are not walked and the order
  // stays empty.
  if (code != 0 && code != 3 && code != 5) return code;
  std::unordered_set<UTAdjacencyListVertex*> placed;
  for (UTAdjacencyListVertex* start = _components->GetFirstVertex(); start;
       start = start->GetNextVertex()) {
    if (placed.count(start)) continue;
    std::vector<UTAdjacencyListVertex*> stack{start};
    // A component is opened on its first visit, when what it reads is pushed above it, and placed
    // on its second. If A reads B and A is met first, the stack goes [A], [A, B], [A], so the
    // order becomes B, A.
    std::unordered_set<UTAdjacencyListVertex*> opened;
    while (!stack.empty()) {
      UTAdjacencyListVertex* component = stack.back();
      // Two edges to the same component can push it twice before it is opened; the second copy is
      // dropped here.
      if (placed.count(component)) {
        stack.pop_back();
        continue;
      }
      if (opened.insert(component).second) {
        for (UTAdjacencyListEdge* edge = component->GetFirstOutEdge(); edge;
             edge = edge->GetNextEdge()) {
          UTAdjacencyListVertex* read = edge->GetSecondVertex();
          // Skipping opened components keeps a cycle or a component reading itself from looping
          // forever.
          if (read && !placed.count(read) && !opened.count(read)) stack.push_back(read);
        }
        continue;
      }
      stack.pop_back();
      placed.insert(component);
      _order.push_back(component);
    }
  }
  return code;
}

std::vector<GTSVariable*> TREEGENGlueComponents::GetVariables(
    UTAdjacencyListVertex& component) const {
  std::vector<GTSVariable*> variables;
  // The component's attribute lists vertices of the dependency graph, and each vertex's attribute
  // is the variable. Without a list the result is empty.
  if (auto* members = static_cast<UTList*>(component.GetAttribute())) {
    for (UTListCell* cell = members->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      auto* vertex = static_cast<UTAdjacencyListVertex*>(cell->GetItem());
      if (vertex && vertex->GetAttribute()) {
        variables.push_back(static_cast<GTSVariable*>(vertex->GetAttribute()));
      }
    }
  }
  return variables;
}

std::vector<GTSVariable*> TREEGENGlueComponents::GetReadVariables(
    UTAdjacencyListVertex& component) const {
  std::vector<GTSVariable*> read;
  for (UTAdjacencyListEdge* edge = component.GetFirstOutEdge(); edge; edge = edge->GetNextEdge()) {
    // Each component edge carries the dependency edge it stands for.
    auto* dependency = static_cast<UTAdjacencyListEdge*>(edge->GetAttribute());
    // The far end of the component edge is a whole component; only the dependency edge tells which
    // of its variables is read.
    if (dependency && dependency->GetSecondVertex() &&
        dependency->GetSecondVertex()->GetAttribute()) {
      read.push_back(static_cast<GTSVariable*>(dependency->GetSecondVertex()->GetAttribute()));
    }
  }
  return read;
}

int TREEGENGlueComponents::GetInstruction(UTAdjacencyListVertex& component,
                                          GTSInstruction*& instruction) {
  // The counter and the manager belong to the object, so the instructions of all components are
  // made with the same ones.
  return _optimizer.GetSCComponentInstructions(_counter, _manager, component, *_graph,
                                               *_components, instruction);
}

int TREEGENGlueComponents::Execute(GTSInstruction& instruction,
                                   GTSInterpretationContext& context) {
  // Variable identifiers index the slots, so a context of another size calls for a new defaults
  // context.
  if (!_defaults || _defaults->GetItemNumber() != context.GetItemNumber()) {
    _defaults = std::make_unique<GTSInterpretationContext>(context.GetItemNumber());
  }
  // The key is the instruction's address: the search for assigned variables runs once, and later
  // calls expect the instruction to assign the same ones.
  std::unique_ptr<UTAVLTree>& assigned = _assigned[&instruction];
  if (!assigned) {
    assigned = std::make_unique<UTAVLTree>(GTSTypedElement::CompareByName);
    GTSAssignedVariableFinder finder;
    int code = finder.FindAssignedVariables(instruction, *assigned, nullptr);
    if (code != 0 && code != 3 && code != 5) return code;
  }
  UTAVLTreeCursor cursor(*assigned);
  UTVariant nil;
  // Clears what an earlier call left in these slots, so that the defaults computed next do not
  // start from old values.
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    _defaults->SetValue(static_cast<GTSVariable*>(cursor.GetItem())->GetId(), nil);
  }
  GTSStepper stepper;
  stepper.CalculateDefaultExecutionContext(*assigned, *_defaults);
  GTSExecutionUnit unit;
  return unit.Propagate(instruction, *_defaults, context);
}

bool TREEGENGlueComponents::InitialValue(GTSVariable& variable, UTVariant& value) {
  GTSDistribution* distribution = nullptr;
  // "reset" is looked up only when the lookup of "init" gives a nonzero code.
  if (variable.GetAttributeDistribution(UTString("init"), distribution) != 0 &&
      variable.GetAttributeDistribution(UTString("reset"), distribution) != 0) {
    return false;
  }
  // A lookup may succeed and still leave no distribution, which counts as no initial value.
  if (!distribution) return false;
  GTSConstantDistributionEvaluator evaluator;
  int code = evaluator.EvaluateConstantDistribution(*distribution, value);
  return code == 0 || code == 3 || code == 5;
}
