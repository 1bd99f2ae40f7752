// KOVAEvent: one event of a compiled fault tree.
#include "treegen/kova/KOVAEvent.h"

#include <vector>

#include "utility/UTRawString.h"

// Represents an event whose children are its own list followed by those of at most one directly
// joined gate, which may itself be joined to another. JoinGate records only a pointer and a count;
// the joined children are copied in when the full list is requested or something must be added
// after them. KOVAEventChildCursor walks the whole chain without copying. CollectDescendants and
// SetFlags both use _flag to recognise visited events, so flags left by one affect the other.
KOVAEvent::KOVAEvent(KOVAFaultTree* faultTree, const char* name, Type type)
    : _faultTree(faultTree),
      _name(UTRawString::Copy(name ? name : "")),
      _type(type),
      _value(false),
      _children(new KOVAList()),
      _flag(0),
      _variable(nullptr),
      _constant(nullptr),
      _joined(nullptr),
      _joinedCount(0) {}

// Only the list and the name belong to this event; its children and the joined gate are left
// alone.
KOVAEvent::~KOVAEvent() {
  delete _children;
  UTRawString::Free(_name);
}

KOVAList& KOVAEvent::GetChildren() {
  if (_joined != nullptr) _CopyJoinedChildren();
  return *_children;
}

void KOVAEvent::AppendChild(KOVAEvent* child) {
  // After the joined children, which must come in first.
  if (_joined != nullptr) _CopyJoinedChildren();
  _children->InsertItemLast(child);
}

void KOVAEvent::SwapChildren(KOVAEvent* other) {
  KOVAList* children = _children;
  _children = other->_children;
  other->_children = children;
  // The joined gate and its count move along with the list, so that GetNumberOfChildren stays
  // right for both events.
  KOVAEvent* joined = _joined;
  _joined = other->_joined;
  other->_joined = joined;
  int joinedCount = _joinedCount;
  _joinedCount = other->_joinedCount;
  other->_joinedCount = joinedCount;
}

void KOVAEvent::JoinGate(KOVAEvent* other) {
  // An event joined to itself would send the child cursor round its own list forever.
  if (other == nullptr || other == this || other->_type != _type) return;
  // There is room for one joined gate, so an earlier one is copied in first, which also keeps its
  // children ahead of the new ones.
  if (_joined != nullptr) _CopyJoinedChildren();
  _joined = other;
  _joinedCount = other->GetNumberOfChildren();
}

void KOVAEvent::_CopyJoinedChildren() {
  KOVAEvent* joined = _joined;
  _joined = nullptr;
  _joinedCount = 0;
  // The cursor starts on the joined gate and follows its joins too: own child a, joined to a gate
  // holding b that is joined to one holding c, becomes a, b, c.
  for (KOVAEventChildCursor cursor(joined); !cursor.IsAfterLastChild(); cursor.Increment()) {
    _children->InsertItemLast(cursor.GetChild());
  }
}

void KOVAEvent::SetName(const char* name) {
  // Copied before the old name is freed, so the argument may be this event's own name.
  char* copy = UTRawString::Copy(name ? name : "");
  UTRawString::Free(_name);
  _name = copy;
}

void KOVAEvent::SetLiteral(KOVAVariable* variable, KOVAConstant* constant) {
  _variable = variable;
  _constant = constant;
}

// Flags must be 0 on entry: a descendant with another value counts as visited and is left out,
// with whatever is reachable only through it. For a gate G over A and B, where B is also over A,
// the list receives A, B, G.
void KOVAEvent::CollectDescendants(KOVAList* list) {
  if (list == nullptr || _flag != 0) return;
  // Explicit stack of (event, cursor on its next child): post-order without recursion, since a
  // compiled sum can chain one gate per product.
  struct Frame {
    KOVAEvent* event;
    KOVAEventChildCursor cursor;
  };
  std::vector<KOVAEvent*> reached;
  std::vector<Frame> stack;
  _flag = 1;
  reached.push_back(this);
  stack.push_back({this, KOVAEventChildCursor(this)});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    while (!frame.cursor.IsAfterLastChild() && frame.cursor.GetChild()->_flag != 0) {
      frame.cursor.Increment();
    }
    if (frame.cursor.IsAfterLastChild()) {
      list->InsertItemLast(frame.event);
      stack.pop_back();
      continue;
    }
    KOVAEvent* child = frame.cursor.GetChild();
    // Stepped before the push below, which may reallocate the stack and leave the frame reference
    // dangling.
    frame.cursor.Increment();
    child->_flag = 1;
    reached.push_back(child);
    stack.push_back({child, KOVAEventChildCursor(child)});
  }
  // Only events marked by this walk are reset, so flags set earlier elsewhere survive.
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
    for (KOVAEventChildCursor cursor(event); !cursor.IsAfterLastChild(); cursor.Increment()) {
      KOVAEvent* child = cursor.GetChild();
      if (child->_flag == flag) continue;
      // Marked when pushed, not when popped, so an event shared by several parents enters the
      // stack once.
      child->_flag = flag;
      stack.push_back(child);
    }
  }
}

void KOVAEvent::CoalesceGate(KOVAEvent* other) {
  if (other == nullptr || other->_type != _type) return;
  if (_joined != nullptr) _CopyJoinedChildren();
  // Counted first: an event coalesced with itself copies its children once.
  int count = other->GetNumberOfChildren();
  KOVAEventChildCursor cursor(other);
  // For children a, b coalesced with themselves the count is 2 and the result a, b, a, b; looping
  // to the cursor's end would keep meeting the cells just added.
  for (int i = 0; i < count; ++i, cursor.Increment()) _children->InsertItemLast(cursor.GetChild());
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
