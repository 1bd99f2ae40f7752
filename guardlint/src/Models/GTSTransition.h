// GTSTransition: a guarded transition of a block: triggering event, guard and action.
#pragma once

namespace guardlint {

class GTSBlock;
class GTSEvent;
class GTSExpression;
class GTSInstruction;

// Counted as "GTSTransition". Owns guard and action, never the event.
class GTSTransition {
public:
  GTSTransition(GTSEvent* event, GTSExpression* guard, GTSInstruction* action, GTSBlock* parent);
  ~GTSTransition();
  GTSTransition(const GTSTransition&) = delete;
  GTSTransition& operator=(const GTSTransition&) = delete;

  GTSBlock* GetParent() const { return _parent; }
  void SetParent(GTSBlock* parent) { _parent = parent; }
  GTSEvent* GetEvent() const { return _event; }
  void SetEvent(GTSEvent* event) { _event = event; }
  GTSExpression* GetGuard() const { return _guard; }
  // Deletes the guard it replaces.
  void SetGuard(GTSExpression* guard);
  GTSInstruction* GetAction() const { return _action; }
  // Deletes the action it replaces.
  void SetAction(GTSInstruction* action);
  int GetIndex() const { return _index; }
  void SetIndex(int index) { _index = index; }
  bool IsFireable() const { return _isFireable; }
  void SetFireable(bool fireable) { _isFireable = fireable; }

  static void Delete(void* transition);

private:
  GTSBlock* _parent;
  GTSEvent* _event;
  GTSExpression* _guard;
  GTSInstruction* _action;
  int _index;
  bool _isFireable;
};

}  // namespace guardlint
