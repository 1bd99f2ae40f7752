// GTSTransition: event, guard and action of one transition, plus the post-instruction run
// after the action (the assertion, or the procedure the optimiser made for it). The id is the
// transition's slot in the model's transition array.
#pragma once

#include <cstddef>

class GTSEvent;
class GTSExpression;
class GTSInstruction;

class GTSTransition {
public:
  // Takes the guard; the event belongs to the event tree, the instructions to the manager.
  GTSTransition(GTSEvent* event, GTSExpression* guard, GTSInstruction* action,
                GTSInstruction* postInstruction);
  virtual ~GTSTransition();
  // Pooled (UTSizedPool), zero-filled as any allocation.
  static void* operator new(std::size_t size);
  static void operator delete(void* transition, std::size_t size);

  GTSEvent* GetEvent() const { return m_Event; }
  GTSExpression* GetGuard() const { return m_Guard; }
  GTSInstruction* GetAction() const { return m_Action; }
  GTSInstruction* GetAssertion() const { return m_PostInstruction; }
  // Frees nothing: instructions belong to the manager.
  void SetAssertion(GTSInstruction* postInstruction) { m_PostInstruction = postInstruction; }
  int GetId() const { return m_Id; }
  void SetId(int id) { m_Id = id; }

  static void Free(void* transition);

private:
  GTSEvent* m_Event;
  GTSExpression* m_Guard;
  GTSInstruction* m_Action;
  GTSInstruction* m_PostInstruction;
  int m_Id;
};
