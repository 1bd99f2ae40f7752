// KOVAEvent: one event of a compiled fault tree: a literal (basic event), a constant, or a gate
// over its children. A literal keeps the decision variable and constant it was compiled from,
// so writers decide what it stands for without reading its name.
// A gate's children are its own list followed by the children of the gate joined to it, if any
// (recursively): a compiled tree shares the long child lists of its gates instead of copying
// them into each gate that repeats them.
#pragma once

#include "treegen/kova/KOVAList.h"

class KOVACursor;
class KOVAConstant;
class KOVAFaultTree;
class KOVAVariable;

class KOVAEvent {
public:
  enum Type { BASIC = 0, CONSTANT = 1, GATE = 2, AND = 3, OR = 4, NOT = 5 };

  // The name is copied.
  KOVAEvent(KOVAFaultTree* faultTree, const char* name, Type type);
  ~KOVAEvent();
  KOVAEvent(KOVAEvent const&) = delete;
  KOVAEvent& operator=(KOVAEvent const&) = delete;

  KOVAFaultTree* GetFaultTree() const { return _faultTree; }
  const char* GetName() const { return _name; }
  // Replaces the name; the fault tree's name index is not updated (see KOVAFaultTree::RenameEvent).
  void SetName(const char* name);
  Type GetType() const { return _type; }
  bool GetValue() const { return _value; }
  void SetValue(bool value) { _value = value; }
  int GetFlag() const { return _flag; }
  void SetFlag(int flag) { _flag = flag; }
  // The literal's decision variable and constant; null for other events.
  KOVAVariable* GetVariable() const { return _variable; }
  KOVAConstant* GetConstant() const { return _constant; }
  void SetLiteral(KOVAVariable* variable, KOVAConstant* constant);
  // Every child in one list: the joined children are copied into it first.
  KOVAList& GetChildren();
  int GetNumberOfChildren() const { return _children->GetNumberOfItems() + _joinedCount; }

  void AppendChild(KOVAEvent* child);
  // Before every other child, in constant time.
  void InsertChildFirst(KOVAEvent* child) { _children->InsertItemFirst(child); }
  // A cursor over the children in order (the joined ones copied in first); the caller deletes
  // it. KOVAEventChildCursor reads them without a copy.
  KOVACursor* NewCursorOnChildren() { return GetChildren().NewCursor(); }
  // Exchanges the two child sequences (lists and joined gates) in constant time.
  void SwapChildren(KOVAEvent* other);
  // The other's children (a gate of the same type) follow this event's own without a copy. The
  // other's children must not change while this event refers to them (a compiled gate is
  // complete before any parent refers to it), nor lead back to this event. Nothing for the event
  // itself or a gate of another type.
  void JoinGate(KOVAEvent* other);
  // Appends every event reachable from this one, once each, children before parents and this
  // event last; nothing when this event is marked. Marks are cleared before returning.
  void CollectDescendants(KOVAList* list);
  // Gives the flag to every reachable event, not walking below one that already carries it.
  void SetFlags(int flag);
  // Appends the other's children, in order, when both have the same type.
  void CoalesceGate(KOVAEvent* other);

  static int CompareNames(void* a, void* b);
  // A stored event against a bare C-string name.
  static int CompareName(void* event, void* name);
  static void Delete(void* event);

private:
  friend class KOVAEventChildCursor;
  // Copies the joined children into the own list and forgets the joined gate.
  void _CopyJoinedChildren();

  KOVAFaultTree* _faultTree;
  char* _name;
  Type _type;
  bool _value;
  KOVAList* _children;
  int _flag;
  KOVAVariable* _variable;
  KOVAConstant* _constant;
  KOVAEvent* _joined;  // not owned
  int _joinedCount;    // the number of children of the joined gate
};

// Forward cursor over the children of an event, its own then those of the joined gates, without
// copying them; the event's children must not change while it is used.
class KOVAEventChildCursor {
public:
  explicit KOVAEventChildCursor(const KOVAEvent* event)
      : _event(event), _cell(event->_children->GetFirstCell()) {
    _SkipEmptyLists();
  }

  bool IsAfterLastChild() const { return _cell == nullptr; }
  // Not defined after the last child.
  KOVAEvent* GetChild() const { return static_cast<KOVAEvent*>(_cell->GetItem()); }
  void Increment() {
    _cell = _cell->GetNextCell();
    _SkipEmptyLists();
  }

private:
  void _SkipEmptyLists() {
    while (_cell == nullptr && _event->_joined != nullptr) {
      _event = _event->_joined;
      _cell = _event->_children->GetFirstCell();
    }
  }

  const KOVAEvent* _event;
  KOVAListCell* _cell;
};
