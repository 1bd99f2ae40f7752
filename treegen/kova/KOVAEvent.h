// KOVAEvent: one event of a compiled fault tree: a literal (basic event), a constant, or a gate
// over its children. A literal keeps the decision variable and constant it was compiled from,
// so writers decide what it stands for without reading its name.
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
  KOVAList& GetChildren() { return *_children; }
  int GetNumberOfChildren() { return _children->GetNumberOfItems(); }

  void AppendChild(KOVAEvent* child) { _children->InsertItemLast(child); }
  // A cursor over the children in order; the caller deletes it.
  KOVACursor* NewCursorOnChildren() { return _children->NewCursor(); }
  // Exchanges the two child lists in constant time.
  void SwapChildren(KOVAEvent* other);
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
  KOVAFaultTree* _faultTree;
  char* _name;
  Type _type;
  bool _value;
  KOVAList* _children;
  int _flag;
  KOVAVariable* _variable;
  KOVAConstant* _constant;
};
