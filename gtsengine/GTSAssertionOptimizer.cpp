// GTSAssertionOptimizer: dependency graph, strongly connected components and the procedures
// built from them. Component instructions are shared: a component is one instruction wherever
// it is computed, and equal lists of instructions are one procedure.
#include "gtsengine/GTSAssertionOptimizer.h"

#include <unordered_set>

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSAssignedVariableFinder.h"
#include "gtsengine/GTSDependencyGraph.h"
#include "gtsengine/GTSDependencyGraphBuilder.h"
#include "utility/UTAVLTree.h"
#include "utility/UTAdjacencyList.h"
#include "utility/UTArray.h"
#include "utility/UTGraphAlgorithm.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"

using GTSResultCode::IsSuccess;

// Rewrites a model so that it stops running its whole assertion: the graph of the initial
// instruction is split into strongly connected components, and each component becomes one
// instruction. Optimize drives everything: it rebuilds the initial instruction over all
// components, then gives each transition an instruction over the components its action affects.
// For both, the components are selected first, turned into instructions next and finally joined
// into one block. The component cache and the procedure registry are shared by all these steps, so
// identical work yields one shared instruction. Replaced instructions are only queued along the
// way and are deleted together once every transition has been handled.
GTSAssertionOptimizer::GTSAssertionOptimizer() : m_Deletion(new UTList()) {}

// Only Optimize fills these two maps, with the structures of the initial instruction. Structures
// built for a single transition never enter them and are freed inside its loop.
GTSAssertionOptimizer::~GTSAssertionOptimizer() {
  for (auto& entry : m_Graphs) delete entry.second;
  for (auto& entry : m_Components) FreeComponents(entry.second);
  delete m_Deletion;
}

// Accepts null, which Optimize relies on for a transition that used the cached graph and so has no
// component graph of its own. The vertex lists go first, because they are reached through the
// vertices of the graph deleted next.
void GTSAssertionOptimizer::FreeComponents(void* components) {
  UTAdjacencyList* graph = static_cast<UTAdjacencyList*>(components);
  if (!graph) return;
  graph->DeleteVertexAttributes(UTList::Free);
  delete graph;
}

// Leaves both out-parameters untouched on failure, so a caller has nothing to free then. In the
// component graph the attribute of a vertex is the list of dependency-graph vertices that form the
// component.
int GTSAssertionOptimizer::CreateOptimizationStructures(GTSInstruction& instruction,
                                                        GTSDependencyGraph*& graph,
                                                        UTAdjacencyList*& components) {
  GTSDependencyGraphBuilder builder;
  GTSDependencyGraph* built = nullptr;
  int code = builder.BuildDependencyGraph(instruction, built);
  if (!IsSuccess(code)) return code;
  graph = built;
  components = new UTAdjacencyList();
  UTGraphAlgorithm::FindStronglyConnectedComponents(*built->GetGraph(), *components);
  return 0;
}

// The order of the indices is part of the key: {3, 5} and {5, 3} are two different procedures.
GTSInstruction* GTSAssertionOptimizer::FindProcedure(
    std::vector<unsigned int> const& indices) const {
  auto found = m_Registry.find(indices);
  return found == m_Registry.end() ? nullptr : found->second;
}

void GTSAssertionOptimizer::RecordProcedure(GTSInstruction* procedure,
                                            std::vector<unsigned int> const& indices) {
  m_Registry.emplace(indices, procedure);
}

// Gathers the assignments of every member vertex and wraps them in a fix point when one plain
// assignment is not enough. The counter only numbers new names, so it moves only when a procedure
// is really created.
int GTSAssertionOptimizer::GetSCComponentInstructions(int& counter,
                                                      GTSInstructionManager& manager,
                                                      UTAdjacencyListVertex& component,
                                                      GTSDependencyGraph& graph,
                                                      UTAdjacencyList&,
                                                      GTSInstruction*& instruction) {
  instruction = nullptr;
  UTList assignments;
  if (UTList* members = static_cast<UTList*>(component.GetAttribute())) {
    for (UTListCell* cell = members->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      UTAdjacencyListVertex* vertex = static_cast<UTAdjacencyListVertex*>(cell->GetItem());
      if (vertex) graph.GetInstructions(*vertex, assignments);
    }
  }
  // Leaves the instruction null with a success code; FindOptimizedInstructions then passes over
  // the component.
  if (assignments.IsEmpty()) return 0;
  GTSInstruction* first = static_cast<GTSInstruction*>(assignments.GetFirstItem());
  // A lone assignment that is not simple does not qualify and still goes into a fix point of one
  // item.
  if (assignments.GetItemNumber() == 1 && first->IsSimpleAssignment()) {
    instruction = first;
    return 0;
  }
  // The same assignments can turn up again in the graph of another transition, under other
  // vertices that the component cache does not know. The instruction indices are the same there,
  // so the registry finds the procedure already made.
  std::vector<unsigned int> indices;
  for (UTListCell* cell = assignments.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    indices.push_back(static_cast<GTSInstruction*>(cell->GetItem())->GetIndex());
  }
  instruction = FindProcedure(indices);
  if (instruction) return 0;
  UTString name(".FixPoint_");
  name.Append(UTString::ToString(counter));
  // The procedure gets a copy because the list is local to this call.
  instruction = manager.CreateProcedureFixPoint(name, assignments.Copy());
  if (!instruction) return 2;
  RecordProcedure(instruction, indices);
  ++counter;
  return 0;
}

// Walks from each component to those it reads and selects on the way back, so that a change found
// deep down reaches its readers. With A reading B and B reading C, a walk from A with only B
// changed passes over C, then takes B and A.
int GTSAssertionOptimizer::FindSCComponentsToBeComputed(UTList* changed,
                                                        UTAdjacencyList& components,
                                                        UTList& result) {
  // A null list means that everything is needed, whereas an empty list selects nothing.
  std::unordered_set<UTAdjacencyListVertex*> changedSet;
  if (changed) {
    for (UTListCell* cell = changed->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      changedSet.insert(static_cast<UTAdjacencyListVertex*>(cell->GetItem()));
    }
  }
  std::unordered_set<UTAdjacencyListVertex*> visited;
  std::unordered_set<UTAdjacencyListVertex*> inResult;
  // One changed member is enough to select a whole component, since its assignments are computed
  // as a unit: in a cycle of x and y, a change of x recomputes both.
  auto sharesChanged = [&changedSet](UTAdjacencyListVertex* component) {
    UTList* members = static_cast<UTList*>(component->GetAttribute());
    if (!members) return false;
    for (UTListCell* cell = members->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      if (changedSet.count(static_cast<UTAdjacencyListVertex*>(cell->GetItem()))) return true;
    }
    return false;
  };
  auto append = [&](UTAdjacencyListVertex* v) {
    result.InsertItemLast(v);
    inResult.insert(v);
  };
  // Depth-first walks with an explicit stack: a chain of components can be as long as the
  // model. The flag is shared by the whole walk from one root.
  struct Frame {
    UTAdjacencyListVertex* vertex;
    UTAdjacencyListEdge* edge;
  };
  std::vector<Frame> stack;
  for (UTAdjacencyListVertex* root = components.GetFirstVertex(); root;
       root = root->GetNextVertex()) {
    if (visited.count(root)) continue;
    bool needed = changed == nullptr;
    visited.insert(root);
    stack.push_back({root, root->GetFirstOutEdge()});
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (frame.edge) {
        UTAdjacencyListEdge* edge = frame.edge;
        // The edge is advanced before any push, because a push may move the stack's storage and
        // leave the frame reference dangling.
        frame.edge = edge->GetNextEdge();
        UTAdjacencyListVertex* w = edge->GetSecondVertex();
        if (!visited.count(w)) {
          visited.insert(w);
          stack.push_back({w, w->GetFirstOutEdge()});
        } else if (inResult.count(w) && !inResult.count(frame.vertex)) {
          append(frame.vertex);
        }
        continue;
      }
      UTAdjacencyListVertex* v = frame.vertex;
      stack.pop_back();
      if (inResult.count(v)) continue;
      if (needed) {
        append(v);
      } else if (sharesChanged(v)) {
        append(v);
        // From here on, every component that finishes later in this walk is selected too. That
        // covers the readers of this one, and also siblings that may not depend on it, which costs
        // extra computation but omits no reader.
        needed = true;
      }
    }
  }
  return 0;
}

// Turns each listed component into its instruction, through the cache where possible, then reduces
// the collected instructions to a single one. The counter passed in numbers the blocks, while fix
// points are numbered by a local one.
int GTSAssertionOptimizer::FindOptimizedInstructions(int& counter, GTSInstructionManager& manager,
                                                     GTSDependencyGraph& graph,
                                                     UTAdjacencyList& components, UTList& list,
                                                     GTSInstruction*& instruction) {
  int local = 0;
  int code = 0;
  UTList collected;
  for (UTListCell* cell = list.GetNthCell(1); cell && IsSuccess(code);
       cell = cell->GetNextCell()) {
    UTAdjacencyListVertex* component = static_cast<UTAdjacencyListVertex*>(cell->GetItem());
    GTSInstruction* made = nullptr;
    auto cached = m_ComponentCache.find(component);
    if (cached != m_ComponentCache.end()) {
      made = cached->second;
    } else {
      code = GetSCComponentInstructions(local, manager, *component, graph, components, made);
      // A component without assignments is not cached, so it is simply examined again the next
      // time.
      if (made) m_ComponentCache.emplace(component, made);
    }
    if (made) collected.InsertItemLast(made);
  }
  if (!IsSuccess(code)) return code;
  if (collected.IsEmpty()) {
    instruction = manager.CreateSkip();
    return instruction ? 0 : 2;
  }
  if (collected.GetItemNumber() == 1) {
    instruction = static_cast<GTSInstruction*>(collected.GetFirstItem());
    return 0;
  }
  // Transitions that need the same components in the same order share one block. If the first
  // creates ".Assert_1" for {2, 9}, the next with {2, 9} gets that block, the counter stays at 2,
  // and the next new block is ".Assert_2".
  std::vector<unsigned int> indices;
  for (UTListCell* cell = collected.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    indices.push_back(static_cast<GTSInstruction*>(cell->GetItem())->GetIndex());
  }
  instruction = FindProcedure(indices);
  if (instruction) return 0;
  UTString name(".Assert_");
  name.Append(UTString::ToString(counter));
  instruction = manager.CreateProcedureBlock(name, collected.Copy());
  if (!instruction) return 2;
  RecordProcedure(instruction, indices);
  ++counter;
  return 0;
}

// Returns success without touching the model when it has no instruction manager or no initial
// instruction. A failure further on can leave the model partly rewritten, but no replaced
// instruction has been deleted by then.
int GTSAssertionOptimizer::Optimize(GTSModel& model) {
  GTSInstructionManager* manager = model.GetInstructions();
  GTSInstruction* initial = model.GetInitialisations();
  if (!manager || !initial) return 0;

  GTSDependencyGraph* graph = nullptr;
  UTAdjacencyList* components = nullptr;
  int code = CreateOptimizationStructures(*initial, graph, components);
  if (!IsSuccess(code)) return code;
  // Stored under the original instruction, so that transitions whose post-instruction is this same
  // object reuse the graph instead of building their own.
  m_Graphs[initial] = graph;
  m_Components[initial] = components;
  UTList all;
  FindSCComponentsToBeComputed(nullptr, *components, all);
  int counter = 0;
  GTSInstruction* optimized = nullptr;
  code = FindOptimizedInstructions(counter, *manager, *graph, *components, all, optimized);
  if (!IsSuccess(code)) return code;
  GTSInstruction* assertion = model.GetAssertion();
  if (optimized) {
    model.SetInitialisations(optimized);
    // Only blocks and fix points are queued for deletion; a plain assignment may itself be an item
    // of the new procedures.
    if (optimized != initial && (initial->IsBlock() || initial->IsFixPoint())) {
      m_Deletion->InsertItemLast(initial);
    }
  }

  UTArray* transitions = model.GetTransitions();
  int number = transitions ? model.GetTransitionNumber() : 0;
  // Starts at 1 because the block of the initial instruction, if one was needed, took number 0.
  int transitionCounter = 1;
  for (int i = 0; i < number && IsSuccess(code); ++i) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(i));
    if (!transition) continue;
    GTSInstruction* action = transition->GetAction();
    GTSInstruction* post = transition->GetAssertion();
    // One transition without an action or a post-instruction ends the whole optimisation with code
    // 1, whereas an empty cell is just skipped.
    if (!action || !post) {
      code = 1;
      break;
    }
    GTSDependencyGraph* ownGraph = nullptr;
    UTAdjacencyList* ownComponents = nullptr;
    GTSDependencyGraph* useGraph = nullptr;
    UTAdjacencyList* useComponents = nullptr;
    auto cachedGraph = m_Graphs.find(post);
    if (cachedGraph != m_Graphs.end()) {
      useGraph = cachedGraph->second;
      useComponents = m_Components[post];
    } else {
      code = CreateOptimizationStructures(*post, ownGraph, ownComponents);
      if (!IsSuccess(code)) break;
      useGraph = ownGraph;
      useComponents = ownComponents;
    }
    UTAVLTree assigned(GTSTypedElement::CompareByName);
    GTSAssignedVariableFinder finder;
    // The null context makes conditional assignments count whatever their condition, so the
    // selection holds in any state the transition fires from.
    code = finder.FindAssignedVariables(*action, assigned, nullptr);
    UTList changed;
    if (IsSuccess(code)) {
      UTAVLTreeCursor cursor(assigned);
      for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
        UTAdjacencyListVertex* vertex = nullptr;
        // A variable without a vertex in this graph contributes nothing to the change list.
        useGraph->GetVertex(*static_cast<GTSVariable*>(cursor.GetItem()), vertex);
        if (vertex) changed.InsertItemLast(vertex);
      }
    }
    GTSInstruction* made = nullptr;
    if (IsSuccess(code)) {
      if (changed.IsEmpty()) {
        made = manager->CreateSkip();
      } else {
        UTList selected;
        FindSCComponentsToBeComputed(&changed, *useComponents, selected);
        code = FindOptimizedInstructions(transitionCounter, *manager, *useGraph, *useComponents,
                                         selected, made);
      }
    }
    // Component instructions cached for a graph of this transition alone must not be found
    // for another graph whose vertices could reuse the freed addresses.
    if (ownComponents) {
      for (UTAdjacencyListVertex* v = ownComponents->GetFirstVertex(); v; v = v->GetNextVertex()) {
        m_ComponentCache.erase(v);
      }
    }
    // Freed before the error check below, so a failed transition does not leak its graphs.
    delete ownGraph;
    FreeComponents(ownComponents);
    if (!IsSuccess(code)) break;
    if (made) {
      transition->SetAssertion(made);
      // Several transitions may share one post-instruction, so it is queued once to avoid deleting
      // it twice.
      if (post != made && (post->IsBlock() || post->IsFixPoint()) && !m_Deletion->Contains(post)) {
        m_Deletion->InsertItemLast(post);
      }
    }
  }
  if (!IsSuccess(code)) return code;

  // The optimised initial instruction also stands for the assertion, which is released: it
  // computes every flow variable in dependency order.
  if (assertion && m_Deletion->Contains(assertion)) model.SetAssertion(model.GetInitialisations());
  // Deletion waits until the initial instruction, the transitions and the assertion have all been
  // redirected; done earlier, it would leave transitions not yet handled with a dangling
  // post-instruction.
  manager->DeleteInstructions(*m_Deletion);
  m_Deletion->RemoveItems();
  model.SetIsOptimizedAssertion();
  return code;
}
