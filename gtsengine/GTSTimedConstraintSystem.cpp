// GTSTimedConstraintSystem: dates by identifier and by name, and the tightening of bounds.
#include "gtsengine/GTSTimedConstraintSystem.h"

#include "gtsengine/GTSTimedConstraint.h"
#include "gtsengine/GTSTimedVariable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {
// Keeps a numbered set of dates and, for each ordered pair of them, the tightest lower and upper
// bound on their difference. A date is stored twice, in an array indexed by its identifier and in
// a tree searched by name, and the array is the one that frees it. The bounds themselves live in
// the right-hand date of each pair; the methods here find them there and decide whether a new
// bound replaces, sharpens or leaves the stored one. Dates must be added before bounds can refer
// to them.
bool IsGreater(UTVariant const& a, UTVariant const& b) {
  UTVariant result;
  result.SetGt(a, b);
  return result.Equals(true);
}
bool IsEqual(UTVariant const& a, UTVariant const& b) {
  UTVariant result;
  result.SetEq(a, b);
  return result.Equals(true);
}
}  // namespace

GTSTimedConstraintSystem::GTSTimedConstraintSystem()
    : m_Variables(new UTArray(16)), m_ByName(new UTAVLTree(GTSTimedVariable::CompareByName)),
      m_Number(0) {}

// The name tree goes first, while the dates it points to still exist; the dates are then freed
// once, through the array.
GTSTimedConstraintSystem::~GTSTimedConstraintSystem() {
  delete m_ByName;
  m_Variables->DeleteWithItems(GTSTimedVariable::Free);
}

// The counter serves as both identifier and array cell, so the first date gets 0 and the second 1.
// There is no check for a name already in use; LookForVariable is the way to find out.
GTSTimedVariable* GTSTimedConstraintSystem::AddVariable(UTString const& name) {
  GTSTimedVariable* variable = new GTSTimedVariable(name, m_Number);
  m_Variables->SetCell(m_Number, variable);
  ++m_Number;
  m_ByName->InsertItem(variable);
  return variable;
}

GTSTimedVariable* GTSTimedConstraintSystem::LookForVariable(UTString const& name) const {
  // The comparison function takes its key as a plain void pointer, which the address of a const
  // string does not convert to, hence the local copy.
  UTString key(name);
  return static_cast<GTSTimedVariable*>(m_ByName->LookForItem(GTSTimedVariable::CompareToName,
                                                              &key));
}

int GTSTimedConstraintSystem::GetNumberOfVariables() const { return m_Number; }

GTSTimedVariable* GTSTimedConstraintSystem::GetVariable(int identifier) const {
  return static_cast<GTSTimedVariable*>(m_Variables->GetCell(identifier));
}

// The larger constant wins for a lower bound. With >= 3 stored, a new > 5 replaces it and a new >=
// 2 is ignored. Unlike the lookups below, this needs a non-null right.
void GTSTimedConstraintSystem::SetLowerBoundInequality(int type, GTSTimedVariable* left,
                                                       UTVariant const& constant,
                                                       GTSTimedVariable* right) {
  GTSTimedConstraint* stored = right->LookForLowerBoundInequality(left);
  if (!stored) {
    // The new constraint passes into the ownership of right, which deletes it when it is reset or
    // replaced.
    right->SetLowerBoundInequality(left, new GTSTimedConstraint(type, left, constant, right));
    return;
  }
  UTVariant old = stored->GetLeftConstant();
  // The type follows the constant even from strict to non-strict: >= 5 already implies > 3, so
  // nothing is lost.
  if (IsGreater(constant, old)) {
    stored->SetLeftConstant(constant);
    stored->SetType(type);
  } else if (IsEqual(constant, old) && type == GTSTimedConstraint::Greater &&
             stored->GetType() == GTSTimedConstraint::GreaterOrEqual) {
    // At equal constants the strict form is the tighter one, so >= 5 may become > 5 but not the
    // reverse.
    stored->SetType(GTSTimedConstraint::Greater);
  }
}

// Here the smaller constant wins: with <= 8 stored, a new < 6 replaces it and a new <= 9 changes
// nothing.
void GTSTimedConstraintSystem::SetUpperBoundInequality(int type, GTSTimedVariable* left,
                                                       UTVariant const& constant,
                                                       GTSTimedVariable* right) {
  GTSTimedConstraint* stored = right->LookForUpperBoundInequality(left);
  if (!stored) {
    right->SetUpperBoundInequality(left, new GTSTimedConstraint(type, left, constant, right));
    return;
  }
  UTVariant old = stored->GetLeftConstant();
  if (IsGreater(old, constant)) {
    // The stored object is changed in place, so pointers to it stay valid and its left variable,
    // the key it is found by, is untouched.
    stored->SetLeftConstant(constant);
    stored->SetType(type);
  } else if (IsEqual(constant, old) && type == GTSTimedConstraint::Less &&
             stored->GetType() == GTSTimedConstraint::LessOrEqual) {
    stored->SetType(GTSTimedConstraint::Less);
  }
}

// A null right gives the same answer as a pair without a bound.
GTSTimedConstraint* GTSTimedConstraintSystem::LookForLowerBoundInequality(
    GTSTimedVariable* left, GTSTimedVariable* right) const {
  return right ? right->LookForLowerBoundInequality(left) : nullptr;
}

GTSTimedConstraint* GTSTimedConstraintSystem::LookForUpperBoundInequality(
    GTSTimedVariable* left, GTSTimedVariable* right) const {
  return right ? right->LookForUpperBoundInequality(left) : nullptr;
}

// The constraint is deleted, so pointers obtained from the lookup for this pair are dead
// afterwards.
void GTSTimedConstraintSystem::ResetLowerBoundInequality(GTSTimedVariable* left,
                                                         GTSTimedVariable* right) {
  if (right) right->ResetLowerBoundInequality(left);
}

void GTSTimedConstraintSystem::ResetUpperBoundInequality(GTSTimedVariable* left,
                                                         GTSTimedVariable* right) {
  if (right) right->ResetUpperBoundInequality(left);
}

void GTSTimedConstraintSystem::Free(void* system) {
  delete static_cast<GTSTimedConstraintSystem*>(system);
}
