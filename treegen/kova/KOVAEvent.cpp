// KOVAEvent: one event of a compiled fault tree.
#include "treegen/kova/KOVAEvent.h"

#include <vector>

#include "utility/UTRawString.h"

KOVAEvent::KOVAEvent(KOVAFaultTree* faultTree, const char* name, Type type)
    : _faultTree(faultTree),
      _name(UTRawString::Copy(name ? name : "")),
      _type(type),
      _value(false),
      _children(new KOVAList()),
      _flag(0),
      _variable(nullptr),
      _constant(nullptr) {}

KOVAEvent::~KOVAEvent() {
  delete _children;
  UTRawString::Free(_name);
}

void KOVAEvent::SwapChildren(KOVAEvent* other) {
  KOVAList* children = _children;
  _children = other->_children;
  other->_children = children;
}

void KOVAEvent::SetName(const char* name) {
  char* copy = UTRawString::Copy(name ? name : "");
  UTRawString::Free(_name);
  _name = copy;
}

void KOVAEvent::SetLiteral(KOVAVariable* variable, KOVAConstant* constant) {
  _variable = variable;
  _constant = constant;
}

void KOVAEvent::CollectDescendants(KOVAList* list) {
  if (list == nullptr || _flag != 0) return;
  // Explicit stack of (event, last child cell examined): post-order without recursion, since a
  // compiled sum can chain one gate per product.
  struct Frame {
    KOVAEvent* event;
    KOVAListCell* cell;
    bool started;
  };
  std::vector<KOVAEvent*> reached;
  std::vector<Frame> stack;
  _flag = 1;
  reached.push_back(this);
  stack.push_back({this, nullptr, false});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    KOVAListCell* cell = frame.started ? frame.cell->GetNextCell()
                                       : frame.event->_children->GetFirstCell();
    frame.started = true;
    while (cell != nullptr && static_cast<KOVAEvent*>(cell->GetItem())->_flag != 0) {
      cell = cell->GetNextCell();
    }
    if (cell == nullptr) {
      list->InsertItemLast(frame.event);
      stack.pop_back();
      continue;
    }
    frame.cell = cell;
    KOVAEvent* child = static_cast<KOVAEvent*>(cell->GetItem());
    child->_flag = 1;
    reached.push_back(child);
    stack.push_back({child, nullptr, false});
  }
  for (KOVAEvent* event : reached) event->_flag = 0;
}

void KOVAEvent::SetFlags(int flag) {
  if (_flag == flag) return;
  std::vector<KOVAEvent*> stack;
  _flag = flag;
  stack.push_back(this);
  while (!stack.empty()) {
    KOVAEvent* event = stack.back();
    stack.pop_back();
    KOVAListCursor cursor(event->_children);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      KOVAEvent* child = static_cast<KOVAEvent*>(cursor.GetItem());
      if (child->_flag == flag) continue;
      child->_flag = flag;
      stack.push_back(child);
    }
  }
}

void KOVAEvent::CoalesceGate(KOVAEvent* other) {
  if (other == nullptr || other->_type != _type) return;
  KOVAListCursor cursor(other->_children);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    AppendChild(static_cast<KOVAEvent*>(cursor.GetItem()));
  }
}

int KOVAEvent::CompareNames(void* a, void* b) {
  return UTRawString::Compare(static_cast<const void*>(static_cast<KOVAEvent*>(a)->_name),
                              static_cast<const void*>(static_cast<KOVAEvent*>(b)->_name));
}

int KOVAEvent::CompareName(void* event, void* name) {
  return UTRawString::Compare(static_cast<const void*>(static_cast<KOVAEvent*>(event)->_name),
                              static_cast<const void*>(name));
}

void KOVAEvent::Delete(void* event) { delete static_cast<KOVAEvent*>(event); }
