// KOVAFaultTree: a fault tree compiled from a sum of products.
#include "treegen/kova/KOVAFaultTree.h"

#include <cstdio>
#include <string>

#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVAVariable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTRawString.h"

// Builds a fault tree's events and keeps three views of them: a list that owns every event in
// creation order, a tree of gates and constants by name, and a tree of literals by variable and
// constant. The two creation methods first look in their own index, so asking twice gives the same
// event. Fresh gates are named from a counter that only moves forward while searching. An event's
// key must be set before it enters an index and must not change while it is there.
KOVAFaultTree::KOVAFaultTree()
    : _eventsByName(KOVAEvent::CompareNames),
      _literals(_CompareLiterals),
      _topFreshGateIndex(0),
      _freshGatePrefix("Gate"),
      _reservedNames(nullptr) {}

KOVAFaultTree::~KOVAFaultTree() {
  // Both indexes only borrow the events; the list holds each one once, so it alone frees them.
  _eventsByName.RemoveItems();
  _literals.RemoveItems();
  _events.DeleteItems(KOVAEvent::Delete);
}

KOVAEvent* KOVAFaultTree::LookForEvent(const char* name) {
  return static_cast<KOVAEvent*>(
      _eventsByName.LookForItem(KOVAEvent::CompareName, const_cast<char*>(name)));
}

KOVAEvent* KOVAFaultTree::NewEvent(const char* name, KOVAEvent::Type type) {
  KOVAEvent* event = LookForEvent(name);
  // An existing event wins and the requested type is ignored.
  if (event != nullptr) return event;
  event = new KOVAEvent(this, name, type);
  _eventsByName.InsertItem(event);
  _events.InsertItemLast(event);
  return event;
}

KOVAEvent* KOVAFaultTree::NewLiteralEvent(KOVAVariable* variable, KOVAConstant* constant) {
  // A probe on the stack: the comparison reads only its variable and constant, so it needs no
  // name.
  KOVAEvent key(this, nullptr, KOVAEvent::BASIC);
  key.SetLiteral(variable, constant);
  KOVAEvent* event = static_cast<KOVAEvent*>(_literals.LookForItem(_CompareLiterals, &key));
  if (event != nullptr) return event;
  char* value = constant->ToString();
  std::string name = std::string(variable->GetName()) + "_" + value;
  UTRawString::Free(value);
  event = new KOVAEvent(this, name.c_str(), KOVAEvent::BASIC);
  // The literal must be set before the insertion below, because the index orders events by it.
  // Names may coincide ("a" with "b_c" and "a_b" with "c" both give "a_b_c"), yet the events stay
  // distinct.
  event->SetLiteral(variable, constant);
  _literals.InsertItem(event);
  _events.InsertItemLast(event);
  return event;
}

void KOVAFaultTree::RenameEvent(KOVAEvent* event, const char* name) {
  if (event == nullptr) return;
  // A literal is not in the name index, so its name can change in place.
  if (event->GetVariable() != nullptr) {
    event->SetName(name);
    return;
  }
  // Take out that very event: another event of the same name may precede it among equals.
  KOVAAVLTreeCursor cursor(&_eventsByName);
  cursor.ResetOnItem(event);
  while (!cursor.IsAfterLastItem() && cursor.GetItem() != event &&
         KOVAEvent::CompareNames(cursor.GetItem(), event) == 0) {
    cursor.Increment();
  }
  // The walk above only moves forward, so an event placed before the landing point is missed; this
  // scan finds it by pointer.
  if (cursor.GetItem() != event) {
    cursor.ResetOnFirstItem();
    while (!cursor.IsAfterLastItem() && cursor.GetItem() != event) cursor.Increment();
  }
  if (cursor.GetItem() == event) cursor.RemoveItemAndIncrement();
  event->SetName(name);
  _eventsByName.InsertItem(event);
}

KOVAEvent* KOVAFaultTree::GetFreshGate(KOVAEvent::Type type) {
  char name[64];
  do {
    ++_topFreshGateIndex;
    // With the counter at 0 and "Gate1" taken, the loop ends on "Gate2" and leaves the counter at
    // 2.
    std::snprintf(name, sizeof name, "%s%d", _freshGatePrefix, _topFreshGateIndex);
  } while (_IsNameUsed(name));
  return NewEvent(name, type);
}

bool KOVAFaultTree::_IsNameUsed(const char* name) {
  if (LookForEvent(name) != nullptr) return true;
  return _reservedNames != nullptr &&
         _reservedNames->LookForItem(UTRawString::Compare, const_cast<char*>(name)) != nullptr;
}

int KOVAFaultTree::_CompareLiterals(void* a, void* b) {
  KOVAEvent* x = static_cast<KOVAEvent*>(a);
  KOVAEvent* y = static_cast<KOVAEvent*>(b);
  // Indexes 2 and 5 give -3; constants are compared only within one variable.
  int c = x->GetVariable()->GetIndex() - y->GetVariable()->GetIndex();
  if (c != 0) return c;
  return x->GetConstant()->Compare(y->GetConstant());
}
