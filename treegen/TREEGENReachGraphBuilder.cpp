// TREEGENReachGraphBuilder: depth-first exploration of a machine's reachable states.
// States are numbered in order of discovery: a new state is explored at once, before the next
// transition of the state it was found from. The depth can reach the number of states, so the
// search keeps its own stack of frames instead of recursing.
#include "treegen/TREEGENReachGraphBuilder.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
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
#include "utility/UTString.h"
#include "utility/UTVariant.h"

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

// A hash of a state that agrees with its order: states comparing equal hash alike. Numbers hash
// by value as reals (an integer and a real of one value are equal). False for a context
// without slots or holding NaN, which the hash cannot follow.
bool HashOf(GTSExecutionContext* context, std::size_t& hash) {
  auto* slots = dynamic_cast<GTSInterpretationContext*>(context);
  if (!slots) return false;
  hash = static_cast<std::size_t>(slots->GetItemNumber());
  for (int i = 0; i < slots->GetItemNumber(); ++i) {
    UTVariant* value = slots->GetSlot(i);
    std::size_t part = 0;
    if (value->IsBool()) {
      part = value->ToBoolean() ? 2 : 1;
    } else if (value->IsNumber()) {
      double real = value->ToReal();
      if (std::isnan(real)) return false;
      part = std::hash<double>()(real == 0.0 ? 0.0 : real);
    } else if (value->IsString() || value->IsSymbol()) {
      UTString text = value->ToString();
      part = std::hash<std::string_view>()(std::string_view(text.ToCString(), text.GetLength()));
    } else if (value->IsPointer()) {
      part = std::hash<void*>()(value->ToPointer());
    }
    // splitmix64 finaliser: states that differ in one Boolean spread over all bits.
    std::uint64_t mixed = (hash ^ part) + 0x9e3779b97f4a7c15ULL;
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebULL;
    hash = static_cast<std::size_t>(mixed ^ (mixed >> 31));
  }
  return true;
}

// Known states by hash. Looking a state up in the tree of states costs a logarithm of
// comparisons that each read up to the whole state; the tree still holds every state in state
// order. Once a state cannot be hashed, every look-up goes through the tree.
class StateIndex {
public:
  TREEGENReachGraphVertexAttribute* Find(UTAVLTree& attributes, GTSExecutionContext* context) {
    std::size_t hash = 0;
    if (_usable && HashOf(context, hash)) {
      auto range = _states.equal_range(hash);
      for (auto it = range.first; it != range.second; ++it) {
        if (TREEGENReachGraphVertexAttribute::CompareToExecutionContext(it->second, context) == 0) {
          return it->second;
        }
      }
      return nullptr;
    }
    _usable = false;
    return static_cast<TREEGENReachGraphVertexAttribute*>(attributes.LookForItem(
        TREEGENReachGraphVertexAttribute::CompareToExecutionContext, context));
  }
  void Add(TREEGENReachGraphVertexAttribute* state) {
    std::size_t hash = 0;
    if (_usable && HashOf(state->GetExecutionContext(), hash)) {
      _states.emplace(hash, state);
    } else {
      _usable = false;
    }
  }

private:
  std::unordered_multimap<std::size_t, TREEGENReachGraphVertexAttribute*> _states;
  bool _usable = true;
};

void FreeGraph(UTAdjacencyList* graph, UTAVLTree* attributes) {
  graph->DeleteEdgeAttributes(TREEGENReachGraphEdgeAttribute::Free);
  attributes->DeleteWithItems(TREEGENReachGraphVertexAttribute::Free);
  delete graph;
}

}  // namespace

long long TREEGENReachGraphBuilder::m_StateLimit = TREEGENReachGraphBuilder::kDefaultStateLimit;
long long TREEGENReachGraphBuilder::m_StatesAtLimit = 0;
UTString TREEGENReachGraphBuilder::m_ModelAtLimit;

void TREEGENReachGraphBuilder::SetStateLimit(long long limit) {
  m_StateLimit = limit > 0 ? limit : 1;
}

long long TREEGENReachGraphBuilder::GetStateLimit() { return m_StateLimit; }

void TREEGENReachGraphBuilder::ClearLimitReport() {
  m_StatesAtLimit = 0;
  m_ModelAtLimit = UTString();
}

TREEGENReachGraphBuilder::TREEGENReachGraphBuilder() = default;

TREEGENReachGraphBuilder::~TREEGENReachGraphBuilder() = default;

int TREEGENReachGraphBuilder::BuildReachGraph(GTSExecutableMachine& machine,
                                              TREEGENReachGraph*& graph) {
  m_StatesAtLimit = 0;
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
  StateIndex stateIndex;
  stateIndex.Add(sourceAttribute);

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
    TREEGENReachGraphVertexAttribute* known = stateIndex.Find(*attributes, current);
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
    if (states->GetVertexNumber() >= m_StateLimit) {
      delete copy;
      delete edgeAttribute;
      m_StatesAtLimit = static_cast<long long>(states->GetVertexNumber()) + 1;
      code = 1;
      break;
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
    stateIndex.Add(attribute);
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
  if (HasReachedStateLimit()) m_ModelAtLimit = model.GetName();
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
