// TREEGENReachGraphBuilder: depth-first exploration of a machine's reachable states.
// States are numbered in order of discovery: a new state is explored at once, before the next
// transition of the state it was found from. The depth can reach the number of states, so the
// search keeps its own stack of frames instead of recursing.
#include "treegen/TREEGENReachGraphBuilder.h"

#include <vector>

#include "gtscore/GTSAbstractModel.h"
#include "gtscore/GTSEvent.h"
#include "gtsengine/GTSAbstractInterpretedMachine.h"
#include "gtsengine/GTSExecutableMachine.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSInterpretedMachine.h"
#include "gtsengine/GTSExecutionContext.h"
#include "treegen/TREEGENReachGraph.h"
#include "treegen/TREEGENReachGraphEdgeAttribute.h"
#include "treegen/TREEGENReachGraphVertexAttribute.h"
#include "utility/UTAdjacencyList.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

namespace {

// One state being explored: the transitions to fire from it and how far the loop has gone.
struct Frame {
  UTAdjacencyListVertex* vertex;
  TREEGENReachGraphVertexAttribute* attribute;
  std::vector<int> transitions;
  std::size_t next;
  bool immediate;
};

std::vector<int> TakeIndices(UTList& list) {
  std::vector<int> indices;
  indices.reserve(list.GetItemNumber());
  for (UTListCell* cell = list.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    indices.push_back(static_cast<UTIdentifier*>(cell->GetItem())->GetId());
  }
  list.DeleteItems(UTIdentifier::Free);
  return indices;
}

// Reads the fireable transitions of the machine, in its current state, into a new frame: the
// immediate ones alone when there are any (the state is then transient).
int OpenFrame(GTSExecutableMachine& machine, UTAdjacencyListVertex& vertex, Frame& frame) {
  frame.vertex = &vertex;
  frame.attribute = static_cast<TREEGENReachGraphVertexAttribute*>(vertex.GetAttribute());
  frame.next = 0;
  frame.immediate = false;
  if (!frame.attribute) return 0;
  if (!frame.attribute->GetExecutionContext()) return 1;
  UTList timed;
  UTList immediate;
  int code = machine.GetFireableTransitions(timed, immediate);
  std::vector<int> timedIndices = TakeIndices(timed);
  std::vector<int> immediateIndices = TakeIndices(immediate);
  if (code != 0) return code;
  if (immediateIndices.empty()) {
    frame.transitions = std::move(timedIndices);
  } else {
    frame.attribute->SetIsImmediate(true);
    frame.immediate = true;
    frame.transitions = std::move(immediateIndices);
  }
  return 0;
}

void FreeGraph(UTAdjacencyList* graph, UTAVLTree* attributes) {
  graph->DeleteEdgeAttributes(TREEGENReachGraphEdgeAttribute::Free);
  attributes->DeleteWithItems(TREEGENReachGraphVertexAttribute::Free);
  delete graph;
}

}  // namespace

TREEGENReachGraphBuilder::TREEGENReachGraphBuilder() = default;

TREEGENReachGraphBuilder::~TREEGENReachGraphBuilder() = default;

int TREEGENReachGraphBuilder::BuildReachGraph(GTSExecutableMachine& machine,
                                              TREEGENReachGraph*& graph) {
  UTAdjacencyList* states = new UTAdjacencyList();
  UTAVLTree* attributes = new UTAVLTree(TREEGENReachGraphVertexAttribute::CompareByExecutionContext);
  GTSExecutionContext* initial = nullptr;
  int code = machine.CopyExecutionContext(initial);
  if (code != 0 || !initial) {
    delete initial;
    FreeGraph(states, attributes);
    return code != 0 ? code : 1;
  }
  UTAdjacencyListVertex* source = states->AddVertex();
  if (!source) {
    delete initial;
    FreeGraph(states, attributes);
    return 2;
  }
  auto* sourceAttribute =
      new TREEGENReachGraphVertexAttribute(states->GetVertexNumber(), source, initial);
  states->SetVertexAttribute(*source, sourceAttribute);
  attributes->InsertItem(sourceAttribute);

  int edges = 0;
  auto* live = dynamic_cast<GTSAbstractInterpretedMachine*>(&machine);
  std::vector<Frame> stack;
  stack.emplace_back();
  code = OpenFrame(machine, *source, stack.back());
  while (code == 0 && !stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next >= frame.transitions.size()) {
      stack.pop_back();
      // Back in the state the finished one was found from: restore it and go on there.
      if (!stack.empty()) {
        Frame& parent = stack.back();
        code = machine.ResetOnContext(*parent.attribute->GetExecutionContext());
      }
      continue;
    }
    int index = frame.transitions[frame.next++];
    code = machine.FireTransition(index);
    if (code != 0) break;
    auto* edgeAttribute = new TREEGENReachGraphEdgeAttribute(machine.GetEventIdentifier(index),
                                                             index, frame.immediate);
    // Most firings lead to a known state: an interpreted machine's own state is looked up as it
    // is, and copied only when it is new.
    GTSExecutionContext* copy = nullptr;
    GTSExecutionContext* current = live ? live->GetExecutionContext() : nullptr;
    if (!current) {
      if (machine.CopyExecutionContext(copy) != 0 || !copy) {
        // A state that cannot be copied is skipped; the machine still goes back.
        delete copy;
        delete edgeAttribute;
        code = machine.ResetOnContext(*frame.attribute->GetExecutionContext());
        continue;
      }
      current = copy;
    }
    auto* known = static_cast<TREEGENReachGraphVertexAttribute*>(attributes->LookForItem(
        TREEGENReachGraphVertexAttribute::CompareToExecutionContext, current));
    if (known) {
      ++edges;
      delete copy;
      UTAdjacencyListEdge* edge = states->AddEdge(*frame.vertex, *known->GetVertex());
      edge->SetAttribute(edgeAttribute);
      code = machine.ResetOnContext(*frame.attribute->GetExecutionContext());
      continue;
    }
    if (!copy && (machine.CopyExecutionContext(copy) != 0 || !copy)) {
      delete copy;
      delete edgeAttribute;
      code = machine.ResetOnContext(*frame.attribute->GetExecutionContext());
      continue;
    }
    ++edges;
    UTAdjacencyListVertex* vertex = states->AddVertex();
    if (!vertex) {
      delete copy;
      delete edgeAttribute;
      code = 2;
      break;
    }
    auto* attribute = new TREEGENReachGraphVertexAttribute(states->GetVertexNumber(), vertex, copy);
    states->SetVertexAttribute(*vertex, attribute);
    UTAdjacencyListEdge* edge = states->AddEdge(*frame.vertex, *vertex);
    edge->SetAttribute(edgeAttribute);
    attributes->InsertItem(attribute);
    // The new state is explored at once; `frame` may move when the stack grows.
    stack.emplace_back();
    code = OpenFrame(machine, *vertex, stack.back());
  }
  if (code != 0) {
    FreeGraph(states, attributes);
    return code;
  }
  graph = new TREEGENReachGraph(states, source, attributes, edges);
  return 0;
}

int TREEGENReachGraphBuilder::ExploreAndDecorate(GTSAbstractModel& model,
                                                 TREEGENReachGraph*& graph) {
  // The creation's code is that of the last default value: a variable without "init" or
  // "reset" (an observer made a variable) gives 3, a success.
  GTSInterpretedMachine* machine = nullptr;
  int code = GTSInterpretedMachine::Create(&model, machine, false);
  if ((code != 0 && code != 3 && code != 5) || !machine) {
    delete machine;
    return code == 0 || code == 3 || code == 5 ? 1 : code;
  }
  machine->Initialize();
  TREEGENReachGraph* explored = nullptr;
  code = BuildReachGraph(*machine, explored);
  int events = 0;
  machine->GetNumberOfEvents(events);
  delete machine;
  if (code != 0) return code;
  code = explored->Decorate(events);
  if (code != 0) {
    delete explored;
    return code;
  }
  graph = explored;
  return 0;
}

UTArray* TREEGENReachGraphBuilder::NewEventTable(GTSAbstractModel& model) {
  int number = model.GetEventNumber();
  UTArray* table = new UTArray(number > 0 ? number : 1);
  if (!model.GetEvents()) return table;
  UTAVLTreeCursor cursor(*model.GetEvents());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSEvent* event = static_cast<GTSEvent*>(cursor.GetItem());
    table->SetCell(event->GetId(), event);
  }
  return table;
}
