// OV3CGTSModelGenerator: synchronisation products. A transition becomes the list of its flat
// members (guard and action) as the Cartesian product of its members' alternatives; each
// transition is expanded once, and later uses share the members the memo keeps. The products'
// guards and actions share their parts with the members wherever a copy would equal them.
#include "ov3c/compiler/OV3CGTSModelGenerator.h"

#include <unordered_set>

#include "ov3c/compiler/OV3CModelCloner.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3Instruction.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "ov3c/frontend/OV3SynchronizedEvent.h"
#include "ov3c/frontend/OV3Transition.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTPair.h"
#include "utility/UTVariant.h"

namespace {

// The steps below test results with this instead of comparing with 0, so a 3 or 5 lets the
// expansion go on, while 1 and 2 stop it.
bool IsGood(int result) { return result == 0 || result == 3 || result == 5; }

// Free callback of the memo: the pair and its list, not the members (the built-members list
// owns them).
void FreePairWithSecondAsList(void* item) {
  // The pair holds its list untyped, so the cast is needed for the list's own destructor to run.
  // The members in the list must not be read here, because the destructor of the generator frees
  // them before the memo.
  UTPair* pair = static_cast<UTPair*>(item);
  if (!pair) return;
  delete static_cast<UTList*>(pair->GetSecond());
  delete pair;
}

// Frees the tuple lists but not the members they point to, which are either declared in a
// synchronisation or owned by the built-members list.
void FreeTuples(UTList& tuples) { tuples.DeleteItems(UTList::Free); }

// Appends the items of source that out does not hold yet (list union without the quadratic
// scan); seen holds what out already contains and is kept up to date.
void AddNew(UTList& out, std::unordered_set<void*>& seen, UTList& source) {
  // Items are compared by address, so two distinct members with equal guards and actions both
  // stay. The order of first appearance is kept.
  for (UTListCell* cell = source.GetNthCell(1); cell; cell = cell->GetNextCell())
    if (seen.insert(cell->GetItem()).second) out.InsertItemLast(cell->GetItem());
}

// Whether the plain copy the products used to take (OV3CModelCloner, empty prefix, no parameter
// trees) would equal the source: it would not when a name starts with "main." or holds
// "owner." (both are cut), when a reference carries the template mark (not copied), or when a
// list holds a gap (skipped or ending the copy) or an element misses a part (no copy or a
// failure). Where it equals the source, the products share the source instead: expressions
// and instructions belong to their factories and are never changed after they are built.
bool CopiesUnchanged(OV3Expression& expression) {
  // The two prefixes are tested differently: "main." counts only at the start of a name, "owner."
  // anywhere in it. So "domain.x" can be shared although it contains "main.", while "coowner.x"
  // goes to the cloner.
  static const UTString main("main.");
  static const UTString owner("owner.");
  switch (expression.GetType()) {
    case OV3Expression::CONSTANT:
      return true;
    case OV3Expression::CURVE:
      // A curve without an element list can be shared, whereas an operator without one goes to the
      // cloner.
      if (!expression.GetElements()) return true;
      for (UTListCell* cell = expression.GetElements()->GetNthCell(1); cell;
           cell = cell->GetNextCell())
        if (!cell->GetItem()) return false;
      return true;
    case OV3Expression::OPERATOR:
      if (!expression.GetElements()) return false;
      // One argument that a copy would change makes the whole operator unshareable, since its
      // argument list would then have to differ. The check therefore descends to the leaves.
      for (UTListCell* cell = expression.GetElements()->GetNthCell(1); cell;
           cell = cell->GetNextCell())
        if (!cell->GetItem() || !CopiesUnchanged(*static_cast<OV3Expression*>(cell->GetItem())))
          return false;
      return true;
    case OV3Expression::ELEMENT:
    case OV3Expression::PARAMETER:
      return !expression.GetIsTemplate() && !expression.GetName().Starts(main) &&
             expression.GetName().SearchLastOccurrence(owner) < 0;
  }
  // A type not handled above goes to the cloner, which is the cautious answer: sharing needs proof
  // that the copy would be equal.
  return false;
}

// Same test for instructions, descending into nested instructions and into the expressions they
// use. A missing part answers false, so the cloner decides what becomes of it.
bool CopiesUnchanged(OV3Instruction& instruction) {
  switch (instruction.GetType()) {
    case OV3Instruction::SKIP:
      return true;
    case OV3Instruction::ASSIGNMENT:
    case OV3Instruction::BIDIRECTIONAL:
      return instruction.GetLeftHandSide() && instruction.GetRightHandSide() &&
             CopiesUnchanged(*instruction.GetLeftHandSide()) &&
             CopiesUnchanged(*instruction.GetRightHandSide());
    case OV3Instruction::IF_THEN:
      return instruction.GetCondition() && instruction.GetThenInstruction() &&
             CopiesUnchanged(*instruction.GetCondition()) &&
             CopiesUnchanged(*instruction.GetThenInstruction());
    case OV3Instruction::BLOCK:
      if (!instruction.GetBlockOfInstructions()) return false;
      for (UTListCell* cell = instruction.GetBlockOfInstructions()->GetNthCell(1); cell;
           cell = cell->GetNextCell())
        if (!cell->GetItem() || !CopiesUnchanged(*static_cast<OV3Instruction*>(cell->GetItem())))
          return false;
      return true;
    default:
      return false;
  }
}

// The source itself when a copy would equal it, else a copy (see CopiesUnchanged).
int ShareOrCopy(OV3CModelCloner& cloner, OV3Expression& source, OV3Expression*& copy) {
  // The result may be the source object itself, so callers must neither change nor delete it.
  if (CopiesUnchanged(source)) {
    copy = &source;
    return 0;
  }
  return cloner.CloneExpression(UTString(), source, copy);
}

int ShareOrCopy(OV3CModelCloner& cloner, OV3Instruction& source, OV3Instruction*& copy) {
  if (CopiesUnchanged(source)) {
    copy = &source;
    return 0;
  }
  return cloner.CloneInstruction(UTString(), source, copy);
}

// Rebuilds the set from out on each call, which suits a single union. A loop of unions into one
// list should keep its own set, as FlattenOVEvent does.
void AddNew(UTList& out, UTList& source) {
  std::unordered_set<void*> seen;
  for (UTListCell* cell = out.GetNthCell(1); cell; cell = cell->GetNextCell())
    seen.insert(cell->GetItem());
  AddNew(out, seen, source);
}

}  // namespace

// The memo's lists still point to the built members when these are freed. That works because the
// memo's free callback deletes only the pairs and lists and never follows a member pointer.
OV3CGTSModelGenerator::~OV3CGTSModelGenerator() {
  m_BuiltMembers.DeleteItems(OV3SynchronizedEvent::Free);
  if (m_Memo) m_Memo->DeleteWithItems(FreePairWithSecondAsList);
  ReleaseGTSParts();
}

// Entry of a recursion: a transition expands its members, a member naming an event expands that
// event, and the event expands its transitions through this method again. The members are appended
// to out without duplicates. A transition with no synchronised members adds nothing and returns 0.
int OV3CGTSModelGenerator::FlattenOVTransition(UTAVLTree& events, OV3Transition& transition,
                                               UTList& out) {
  // The flag marks a transition whose expansion is still open further up the call chain, so
  // meeting it again means the synchronisation refers back to itself. The flag is left set here,
  // because the outer call that set it also clears it.
  if (transition.GetFlag()) {
    OV3CMessenger::Get()->ReportErrorLoopsInDeclaration(UTString("synchronization"),
                                                        transition.GetName());
    return 1;
  }
  transition.SetFlag(true);
  int result = 0;
  // The memo is keyed by the address of the transition, not by its name, so the flat model's
  // transitions must stay in place while the memo is in use.
  UTPair* known =
      static_cast<UTPair*>(m_Memo->LookForItem(UTPair::CompareFirstToPointer, &transition));
  if (known) {
    AddNew(out, *static_cast<UTList*>(known->GetSecond()));
  } else if (UTList* members = transition.GetSynchronizedEvents()) {
    UTList tuples;
    result = ComputeCartesianProductForEvents(events, *members, tuples);
    if (IsGood(result)) {
      // The products go to a list of their own rather than straight to out, so that the memo
      // records just this transition's members and not what out held before.
      UTList* flat = new UTList();
      result = flat ? ReduceCartesianProduct(tuples, *flat) : 2;
      if (IsGood(result)) {
        AddNew(out, *flat);
        // The memo takes over the list. Only a successful expansion is recorded; after a failure
        // the list is deleted, while members already built stay with the built-members list.
        m_Memo->InsertItem(new UTPair(&transition, flat));
      } else {
        delete flat;
      }
    }
    // The tuples are needed only until the members are built from them, so they are freed on
    // success and failure alike.
    FreeTuples(tuples);
  }
  // Each path after the flag was set must reach this line. An early return above would make the
  // next use of the transition be reported as a loop.
  transition.SetFlag(false);
  return result;
}

// The alternatives of an event are the union of those of its transitions: two transitions with 2
// and 3 distinct flat members give 5 alternatives. On failure out may already hold the members of
// earlier transitions.
int OV3CGTSModelGenerator::FlattenOVEvent(UTAVLTree& events, OV3Event& event, UTList& out) {
  UTList transitions;
  event.GetTransitions(transitions);
  // Treated as an error rather than as an empty set of alternatives, which would silently empty
  // each product the event takes part in.
  if (transitions.IsEmpty()) {
    OV3CMessenger::Get()->ReportNoTransitions(event.GetName());
    return 1;
  }
  // One set serves all the transitions, so the growing out list is not scanned again for each of
  // them.
  std::unordered_set<void*> seen;
  for (UTListCell* cell = out.GetNthCell(1); cell; cell = cell->GetNextCell())
    seen.insert(cell->GetItem());
  for (UTListCell* cell = transitions.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    OV3Transition* transition = static_cast<OV3Transition*>(cell->GetItem());
    if (!transition) return 1;
    UTList flat;
    int result = FlattenOVTransition(events, *transition, flat);
    if (!IsGood(result)) return result;
    AddNew(out, seen, flat);
  }
  return 0;
}

int OV3CGTSModelGenerator::FlattenOVSynchronizedEvent(UTAVLTree& events,
                                                      OV3SynchronizedEvent& member,
                                                      UTList& out) {
  // A member of type 1 brings its own guard and action and is its own single alternative, used
  // without a copy. A member of type 0 names an event to be looked up and expanded.
  if (member.GetType() == 1) {
    member.SetIsMandatory(true);
    out.InsertItemLast(&member);
    return 0;
  }
  if (member.GetType() != 0) return 1;
  OV3Event* event = static_cast<OV3Event*>(events.LookForItem(
      OV3NamedElement::CompareToName, const_cast<UTString*>(&member.GetName())));
  if (!event) {
    OV3CMessenger::Get()->ReportUndeclaredElement(UTString("event"), member.GetName(),
                                                  member.GetFileDeclaration(),
                                                  member.GetLineDeclaration());
    return 1;
  }
  // The mark of the referring member is put on each item of out, not just on those added here, so
  // out must be empty on entry. ComputeCartesianProductForEvents passes a new list for each
  // member.
  int result = FlattenOVEvent(events, *event, out);
  if (IsGood(result)) result = SetMandatory(member.IsMandatory(), out);
  return result;
}

int OV3CGTSModelGenerator::ComputeCartesianProductForEvents(UTAVLTree& events, UTList& members,
                                                            UTList& tuples) {
  UTList current;
  // The product starts from one empty tuple, its neutral element; starting from no tuple would
  // leave nothing to extend. With members of 2 and 3 alternatives the number of tuples goes from 1
  // to 2 to 6.
  current.InsertItemLast(new UTList());
  int result = 0;
  for (UTListCell* cell = members.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    OV3SynchronizedEvent* member = static_cast<OV3SynchronizedEvent*>(cell->GetItem());
    if (!member) continue;
    UTList alternatives;
    result = FlattenOVSynchronizedEvent(events, *member, alternatives);
    if (!IsGood(result)) {
      // Tuples built so far are freed here, as the caller's list has received nothing yet.
      FreeTuples(current);
      return result;
    }
    UTList next;
    ComputeCartesianProduct(current, alternatives, next);
    // The old tuples can go because next holds extended copies of them, not the lists themselves.
    FreeTuples(current);
    current.Append(next);
  }
  // From here on the tuple lists belong to the caller.
  tuples.Append(current);
  return result;
}

// Appends one tuple for each pair of a tuple and an alternative. If there are no alternatives, out
// gets nothing and the whole product becomes empty.
int OV3CGTSModelGenerator::ComputeCartesianProduct(UTList& tuples, UTList& alternatives,
                                                   UTList& out) {
  for (UTListCell* cell = tuples.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    int result = CreateTuples(*static_cast<UTList*>(cell->GetItem()), alternatives, out);
    if (!IsGood(result)) return result;
  }
  return 0;
}

int OV3CGTSModelGenerator::CreateTuples(UTList& tuple, UTList& alternatives, UTList& out) {
  for (UTListCell* cell = alternatives.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    // Each alternative needs its own copy of the tuple, because the copies differ in their last
    // item and are freed separately. Members keep the order in which the synchronisation lists
    // them.
    UTList* extended = tuple.Copy();
    extended->InsertItemLast(cell->GetItem());
    out.InsertItemLast(extended);
  }
  return 0;
}

// Turns each tuple into one flat member. If one tuple fails, the members already built remain in
// out, but the built-members list owns them, so the caller may simply drop out.
int OV3CGTSModelGenerator::ReduceCartesianProduct(UTList& tuples, UTList& out) {
  for (UTListCell* cell = tuples.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    OV3SynchronizedEvent* member = nullptr;
    int result = BuildFlatSynchronizedEvent(*static_cast<UTList*>(cell->GetItem()), member);
    if (!IsGood(result)) return result;
    if (member) out.InsertItemLast(member);
  }
  return 0;
}

// Merges a tuple into one member. With mandatory parts (g1, a1) and (g2, a2) and an optional part
// (g3, a3), the guard is g1 and g2, and the action is the block a1, a2, if g3 then a3.
int OV3CGTSModelGenerator::BuildFlatSynchronizedEvent(UTList& tuple,
                                                      OV3SynchronizedEvent*& member) {
  UTList mandatoryGuards, mandatoryActions, optionalGuards, optionalActions;
  for (UTListCell* cell = tuple.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    OV3SynchronizedEvent* part = static_cast<OV3SynchronizedEvent*>(cell->GetItem());
    if (!part || !part->GetGuard() || !part->GetAction()) return 1;
    if (part->IsMandatory()) {
      mandatoryGuards.InsertItemLast(part->GetGuard());
      mandatoryActions.InsertItemLast(part->GetAction());
    } else {
      // Guard and action are appended together, so the nth optional guard belongs to the nth
      // optional action. GenerateAction relies on this when it walks both lists in step.
      optionalGuards.InsertItemLast(part->GetGuard());
      optionalActions.InsertItemLast(part->GetAction());
    }
  }
  OV3Expression* guard = nullptr;
  int result = GenerateGuard(mandatoryGuards, optionalGuards, guard);
  if (!IsGood(result) || !guard) return IsGood(result) ? 2 : result;
  OV3Instruction* action = nullptr;
  result = GenerateAction(mandatoryActions, optionalGuards, optionalActions, action);
  if (!IsGood(result) || !action) return result;
  member = new OV3SynchronizedEvent(UTString(""), -1, guard, action, true);
  if (!member) return 2;
  // The list keeps the member alive until the generator is destroyed, since the memo, the output
  // lists and later tuples refer to it by plain pointer.
  m_BuiltMembers.InsertItemLast(member);
  return 0;
}

// Mandatory guards alone decide when there are some, and optional guards are then tested only
// inside the action. Without mandatory guards, two or more optional ones are joined by OR, and a
// single one gives the constant true, its test being left to the if-then of the action. No guards
// at all give 2, which is also the result for an empty tuple.
int OV3CGTSModelGenerator::GenerateGuard(UTList& mandatoryGuards, UTList& optionalGuards,
                                         OV3Expression*& guard) {
  OV3CModelCloner cloner(nullptr, nullptr);
  const UTString& empty = UTString::Empty();
  UTList* from = nullptr;
  OV3Expression::OV3OperatorName op = OV3Expression::AND;
  if (mandatoryGuards.GetItemNumber() == 1) {
    return ShareOrCopy(cloner, *static_cast<OV3Expression*>(mandatoryGuards.GetFirstItem()),
                       guard);
  }
  if (mandatoryGuards.GetItemNumber() >= 2) {
    from = &mandatoryGuards;
  } else if (optionalGuards.GetItemNumber() == 1) {
    guard = m_ExpressionFactory->CreateExpression(empty, -1, UTVariant(true));
    return guard ? 0 : 2;
  } else if (optionalGuards.GetItemNumber() >= 2) {
    from = &optionalGuards;
    op = OV3Expression::OR;
  } else {
    return 2;
  }
  // The list is deleted here on each failing path, but no longer once the factory has made the
  // expression that uses it.
  UTList* arguments = new UTList();
  int result = 0;
  for (UTListCell* cell = from->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    OV3Expression* copy = nullptr;
    result = ShareOrCopy(cloner, *static_cast<OV3Expression*>(cell->GetItem()), copy);
    if (!IsGood(result)) {
      delete arguments;  // the copies belong to the expression factory
      return result;
    }
    arguments->InsertItemLast(copy);
  }
  guard = m_ExpressionFactory->CreateExpression(empty, -1, op, arguments);
  if (!guard) {
    delete arguments;
    return 2;
  }
  return result;
}

// Builds a block with the mandatory actions first, then one if-then for each optional part. An
// optional part whose guard is false thus contributes nothing, without stopping the others.
int OV3CGTSModelGenerator::GenerateAction(UTList& mandatoryActions, UTList& optionalGuards,
                                          UTList& optionalActions, OV3Instruction*& action) {
  OV3CModelCloner cloner(nullptr, nullptr);
  const UTString& empty = UTString::Empty();
  UTList* instructions = new UTList();
  for (UTListCell* cell = mandatoryActions.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    OV3Instruction* copy = nullptr;
    int result = ShareOrCopy(cloner, *static_cast<OV3Instruction*>(cell->GetItem()), copy);
    if (!IsGood(result)) {
      delete instructions;
      return result;
    }
    // A good result without an instruction is skipped, so the block holds no gap.
    if (copy) instructions->InsertItemLast(copy);
  }
  UTListCell* guardCell = optionalGuards.GetNthCell(1);
  UTListCell* actionCell = optionalActions.GetNthCell(1);
  for (; guardCell && actionCell;
       guardCell = guardCell->GetNextCell(), actionCell = actionCell->GetNextCell()) {
    OV3Expression* guard = nullptr;
    OV3Instruction* then = nullptr;
    // The same guard expression may already be part of the OR made by GenerateGuard. Sharing it is
    // possible because expressions are not changed once built.
    int result = ShareOrCopy(cloner, *static_cast<OV3Expression*>(guardCell->GetItem()), guard);
    if (IsGood(result))
      result = ShareOrCopy(cloner, *static_cast<OV3Instruction*>(actionCell->GetItem()), then);
    if (!IsGood(result)) {
      delete instructions;
      return result;
    }
    OV3Instruction* ifThen = m_InstructionFactory->CreateInstruction(empty, -1, guard, then);
    if (!ifThen) {
      delete instructions;
      return 2;
    }
    instructions->InsertItemLast(ifThen);
  }
  action = m_InstructionFactory->CreateInstruction(empty, -1, instructions);
  if (!action) {
    delete instructions;
    return 2;
  }
  return 0;
}

// Changes the members themselves, not copies, so the new mark is seen through each list that holds
// them. Stops with 1 at a gap, leaving the members before it already marked.
int OV3CGTSModelGenerator::SetMandatory(bool mandatory, UTList& members) {
  for (UTListCell* cell = members.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    OV3SynchronizedEvent* member = static_cast<OV3SynchronizedEvent*>(cell->GetItem());
    if (!member) return 1;
    member->SetIsMandatory(mandatory);
  }
  return 0;
}
