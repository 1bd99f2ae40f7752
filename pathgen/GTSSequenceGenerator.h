// GTSSequenceGenerator: depth-first search of the sequences of transitions that lead a GTS
// model from its initial state to a target state, under constraints that hold in every state
// of the path. Each state of the current path is a choice point on a stack; a dead end, a
// broken constraint, a reached target or the length bound sends the search back to the
// previous choice point, whose state the machine's history gives back.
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
// bottom, and the machine stands in the state of the top choice point (after a firing that
// failed with 3 or 5: in what that firing left); each point's history length is the machine's
// in its state, so going back to it undoes exactly the firings after it; depth is the number
// of transitions fired along the path, chosen and propagated.
class GTSSequenceGenerator {
public:
  // maxNumber -1: no bound on the number of sequences; propagationNumber 0 or less: nothing
  // is propagated.
  GTSSequenceGenerator(int maxLength, int maxNumber, bool propagate, int propagationNumber);
  // Deletes the machine and the choice points left on the stack.
  ~GTSSequenceGenerator();

  // The work a search may do, in steps: each transition fired (chosen or propagated) and each
  // transition of a sequence found, whose copy into the trie costs as much as a firing. A
  // search that has taken limit steps stops with 1 before its next firing; limit 0 or less
  // (the default): no limit. The length bound alone leaves a model with cycles a search whose
  // end lies beyond any wait.
  void SetStepLimit(long long limit) { m_StepLimit = limit; }
  long long GetStepLimit() const { return m_StepLimit; }
  // True once the search stopped at its step limit.
  bool HasReachedStepLimit() const { return m_StepLimitReached; }
  long long GetStepNumber() const { return m_StepNumber; }

  // The whole search; constraints holds GTSSequenceProperty items of types always and never.
  // The sequences found go into trie. The first machine code other than 0, 3 and 5 ends the
  // search and is returned; so does the step limit, with 1.
  int GenerateSequences(GTSAbstractModel& model, GTSSequenceProperty const& target,
                        UTList& constraints, GTSSequenceNodeFactory& trie);

  // Steps of the search.
  int GenerateSequences(GTSSequenceProperty const& target, UTList& constraints,
                        GTSSequenceNodeFactory& trie);
  int Backtrack();
  // Lists the transitions the machine offers into the point, which goes on from here.
  void ListOffered(GTSChoicePoint& point);
  int Propagate(UTList& incoming);
  bool CheckIsMaxSequenceNumber(GTSSequenceNodeFactory& trie) const;
  int VerifyProperty(GTSSequenceProperty const& property, GTSExecutionContext& observerValues,
                     bool& holds);
  int VerifyTargetProperty(GTSSequenceProperty const& target, bool& holds);
  // found: whether an offered transition is immediate in the machine's state.
  int CheckExistingEnabledImmediateTransitions(bool& found);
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
  // False, the limit marked as reached, when the search has taken all its steps.
  bool MayFire();
  GTSSequenceGenerator& operator=(GTSSequenceGenerator const&) = delete;

  GTSTimedConstraintInterpretedMachine* m_Machine;
  UTList* m_Stack;
  int m_Depth;
  int m_MaxLength;
  int m_MaxNumber;
  bool m_Propagate;
  int m_PropagationNumber;
  long long m_FiringNumber;
  long long m_StepNumber;
  long long m_StepLimit;
  bool m_StepLimitReached;
  // By transition index: 0 when the transition is immediate in no state.
  std::vector<char> m_MayBeImmediate;
  // The indices where m_MayBeImmediate is 1, ascending.
  std::vector<int> m_ImmediateCandidates;
  // False when no transition of the model is immediate in any state: the states then need no
  // listing of their offered transitions to be checked.
  bool m_AnyMayBeImmediate;
};
