// GTSSequenceGenerator: depth-first search of the sequences of transitions that lead a GTS
// model from its initial state to a target state, under constraints that hold in every state
// of the path. Each state of the current path is a choice point on a stack; a dead end, a
// broken constraint, a reached target or the length bound sends the search back to the
// previous choice point, whose saved state is restored.
#pragma once

#include <vector>

class GTSAbstractModel;
class GTSChoicePoint;
class GTSExecutionContext;
class GTSSequenceNodeFactory;
class GTSSequenceProperty;
class GTSTimedConstraintInterpretedMachine;
class UTList;

// Invariant: the stack holds exactly the states of the current path, the initial state at the
// bottom, and the machine stands in the state of the top choice point; depth is the number of
// transitions fired along the path, chosen and propagated.
class GTSSequenceGenerator {
public:
  // maxNumber -1: no bound on the number of sequences; propagationNumber 0 or less: nothing
  // is propagated.
  GTSSequenceGenerator(int maxLength, int maxNumber, bool propagate, int propagationNumber);
  // Deletes the machine and the choice points left on the stack.
  ~GTSSequenceGenerator();

  // The whole search; constraints holds GTSSequenceProperty items of types always and never.
  // The sequences found go into trie. The first machine code other than 0, 3 and 5 ends the
  // search and is returned.
  int GenerateSequences(GTSAbstractModel& model, GTSSequenceProperty const& target,
                        UTList& constraints, GTSSequenceNodeFactory& trie);

  // Steps of the search.
  int GenerateSequences(GTSSequenceProperty const& target, UTList& constraints,
                        GTSSequenceNodeFactory& trie);
  int Backtrack();
  // Takes over the identifiers of incoming (not on failure); the new choice point, with the
  // machine's state saved in it, is the caller's.
  int CreateChoicePoint(UTList& incoming, GTSChoicePoint*& out);
  // Saves the machine's values, scheduler state and offered transitions into the point.
  int SaveState(GTSChoicePoint& point);
  int Propagate(UTList& incoming);
  bool CheckIsMaxSequenceNumber(GTSSequenceNodeFactory& trie) const;
  int VerifyProperty(GTSSequenceProperty const& property, GTSExecutionContext& observerValues,
                     bool& holds);
  int VerifyTargetProperty(GTSSequenceProperty const& target, bool& holds);
  int CheckExistingEnabledImmediateTransitions(UTList& enabled, bool& found);
  int CheckSequence(GTSSequenceProperty const& target, bool& isTarget);
  // hold must be true on entry; it becomes false at the first constraint that fails.
  int VerifyConstraintProperties(UTList& constraints, bool& hold);
  int Expand(UTList& constraints);
  // Appends the transitions of the current path in firing order (identifiers shared with the
  // choice points, not copied).
  int CreateSequence(UTList& sequence);

  int GetDepth() const { return m_Depth; }
  // Transitions fired by the search so far, chosen and propagated.
  long long GetFiringNumber() const { return m_FiringNumber; }

private:
  GTSSequenceGenerator(GTSSequenceGenerator const&) = delete;
  // Fills m_MayBeImmediate from the transitions' delays.
  void MarkMayBeImmediate(GTSAbstractModel& model);
  GTSSequenceGenerator& operator=(GTSSequenceGenerator const&) = delete;

  GTSTimedConstraintInterpretedMachine* m_Machine;
  UTList* m_Stack;
  int m_Depth;
  int m_MaxLength;
  int m_MaxNumber;
  bool m_Propagate;
  int m_PropagationNumber;
  long long m_FiringNumber;
  // By transition index: 0 when the transition is immediate in no state.
  std::vector<char> m_MayBeImmediate;
  // False when no transition of the model is immediate in any state: the states then need no
  // listing of their offered transitions to be checked.
  bool m_AnyMayBeImmediate;
};
