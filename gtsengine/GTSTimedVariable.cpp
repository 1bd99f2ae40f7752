// GTSTimedVariable: bound trees keyed by left variable.
#include "gtsengine/GTSTimedVariable.h"

#include "gtsengine/GTSTimedConstraint.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"

namespace {
// Stores the bounds of one date in two trees, one for lower and one for upper bounds, each
// searched by the left variable of the constraint. Setting and resetting both go through this
// helper: a reset is a replacement by null. The trees own their constraints, so whatever leaves a
// tree here is deleted, and the date's destructor frees the rest.
void Replace(UTAVLTree& tree, GTSTimedVariable* left, GTSTimedConstraint* constraint) {
  GTSTimedConstraint* old = static_cast<GTSTimedConstraint*>(
      tree.LookForItem(GTSTimedConstraint::CompareToLeftVariable, left));
  // Storing the constraint already in place must stop here, or it would be deleted and then
  // inserted again. It also ends a reset that finds nothing.
  if (old == constraint) return;
  if (old) {
    // Removal comes before deletion because the tree needs a live item to find its place.
    tree.RemoveItem(old);
    delete old;
  }
  if (constraint) tree.InsertItem(constraint);
}
}  // namespace

GTSTimedVariable::GTSTimedVariable(UTString const& name, int identifier)
    : m_Name(name), m_Identifier(identifier),
      m_Lower(new UTAVLTree(GTSTimedConstraint::CompareByLeftVariable)),
      m_Upper(new UTAVLTree(GTSTimedConstraint::CompareByLeftVariable)) {}

GTSTimedVariable::~GTSTimedVariable() {
  m_Lower->DeleteWithItems(GTSTimedConstraint::Free);
  m_Upper->DeleteWithItems(GTSTimedConstraint::Free);
}

// The pointer returned still belongs to the tree and holds until this left variable's lower bound
// is reset or replaced.
GTSTimedConstraint* GTSTimedVariable::LookForLowerBoundInequality(GTSTimedVariable* left) const {
  return static_cast<GTSTimedConstraint*>(
      m_Lower->LookForItem(GTSTimedConstraint::CompareToLeftVariable, left));
}

GTSTimedConstraint* GTSTimedVariable::LookForUpperBoundInequality(GTSTimedVariable* left) const {
  return static_cast<GTSTimedConstraint*>(
      m_Upper->LookForItem(GTSTimedConstraint::CompareToLeftVariable, left));
}

// Takes ownership of constraint. Its own left variable must be left, since the old bound is
// searched by one and the new one inserted by the other.
void GTSTimedVariable::SetLowerBoundInequality(GTSTimedVariable* left,
                                               GTSTimedConstraint* constraint) {
  Replace(*m_Lower, left, constraint);
}

void GTSTimedVariable::SetUpperBoundInequality(GTSTimedVariable* left,
                                               GTSTimedConstraint* constraint) {
  Replace(*m_Upper, left, constraint);
}

void GTSTimedVariable::ResetLowerBoundInequality(GTSTimedVariable* left) {
  Replace(*m_Lower, left, nullptr);
}

void GTSTimedVariable::ResetUpperBoundInequality(GTSTimedVariable* left) {
  Replace(*m_Upper, left, nullptr);
}

// Hands out the stored pointers without giving up ownership, so callers must not delete the items.
void GTSTimedVariable::GetLowerBoundInequalities(UTList& list) const {
  m_Lower->CollectItems(list);
}

void GTSTimedVariable::GetUpperBoundInequalities(UTList& list) const {
  m_Upper->CollectItems(list);
}

int GTSTimedVariable::GetNumberOfLowerBoundInequalities() const {
  return m_Lower->GetItemNumber();
}

int GTSTimedVariable::CompareByName(void* a, void* b) {
  return static_cast<GTSTimedVariable*>(a)->m_Name.Compare(static_cast<GTSTimedVariable*>(b)->m_Name);
}

// Compares a date with a bare name, so a lookup needs no temporary date; its order must agree with
// CompareByName, which builds the tree.
int GTSTimedVariable::CompareToName(void* variable, void* name) {
  return static_cast<GTSTimedVariable*>(variable)->m_Name.Compare(*static_cast<UTString*>(name));
}

void GTSTimedVariable::Free(void* variable) { delete static_cast<GTSTimedVariable*>(variable); }
