// GTSPropagationPlan: an assertion whose result depends on the state alone, kept as its
// assignments in dependency order, so that a firing recomputes only the flow variables that
// read what the firing changed.
#pragma once

#include <cstdint>
#include <vector>

#include "gtsengine/GTSFlatCode.h"

class GTSExpression;
class GTSInstruction;
class GTSInterpretationContext;
class UTVariant;

class GTSPropagationPlan {
public:
  // Analyses the instruction for contexts of the given number of slots. The plan is usable
  // only for a fixpoint of unconditional assignments of distinct variables, whose expressions
  // read variables and constants through operators that are monotone in nil (every operator
  // but real and int, each with arguments), and whose assignments read one another without
  // cycle. The fixpoint's result is then the same in any evaluation order: each assignment,
  // once its value is not nil, has the value of its expression on the final values.
  GTSPropagationPlan(GTSInstruction& instruction, int slots);

  bool IsUsable() const { return m_Usable; }
  int GetSlotNumber() const { return m_Slots; }

  // Evaluates every assignment in dependency order into the context. 0 when every one gave a
  // value: the context is then marked as settled by this plan, and the slots whose value
  // changed are appended to written (may be null). 1 when an evaluation failed or gave nil:
  // nothing is marked and the assigned variables may hold new values (the full propagation,
  // which resets them first, gives the result).
  int Settle(GTSInterpretationContext& context, std::vector<int>* written);
  // True, and the context marked as settled, when every assigned variable already holds the
  // value of its expression; the values stay untouched either way.
  bool Check(GTSInterpretationContext& context);
  // The context was settled by this plan, then the given slots changed: recomputes the
  // assignments that read them, directly or through recomputed variables whose value changed.
  // Codes and effects as for Settle.
  int Update(GTSInterpretationContext& context, std::vector<int> const& changed,
             std::vector<int>* written);

  // Same kind and same value, as printed and as read by every operator (Equals alone takes a
  // symbol by its name and an int for the equal double); a pointer value never is, since its
  // copy would not own it.
  static bool IsSameValue(UTVariant const& a, UTVariant const& b);
  // The ids of the variables an expression reads, following parameters; false when it holds an
  // observer or event reference (its evaluation then fails).
  static bool CollectReads(GTSExpression* expression, std::vector<int>& ids);

  // Test seam: false makes plans built afterwards evaluate every assignment with the
  // expression visitor instead of the flat code; the values are the same either way.
  static void SetFlatCode(bool flat) { m_UseFlatCode = flat; }

private:
  // Evaluates the assignment at the given position of the order; 1 on a failure or nil.
  int Evaluate(GTSInterpretationContext& context, int position, bool& changed);
  // The value of the assignment at the given position: 0 with value pointing at it (at
  // scratch or at the slot it copies), 1 on a failure or nil.
  int Compute(GTSInterpretationContext& context, int position, UTVariant& scratch,
              UTVariant const*& value);

  static bool m_UseFlatCode;

  bool m_Usable = false;
  int m_Slots = 0;
  // The assignments in dependency order, their targets and expressions.
  std::vector<GTSExpression*> m_Expressions;
  std::vector<int> m_Targets;
  // The flat code of the assignments that have one; its start by position, -1 for none.
  GTSFlatCode m_Code;
  std::vector<int> m_CodeStart;
  // Position in the order of the assignment of each slot, -1 for a slot not assigned.
  std::vector<int> m_PositionOf;
  // The positions reading each slot: m_Readers[m_First[s] .. m_First[s + 1]).
  std::vector<int> m_First;
  std::vector<int> m_Readers;
  // The same for the target of each position, by position: a change spreading through the
  // order then reads these side by side instead of at the slot's place.
  std::vector<int> m_TargetFirst;
  std::vector<int> m_TargetReaders;
  // Scratch of Update: the positions queued, a bit each.
  std::vector<std::uint64_t> m_Queued;
};
