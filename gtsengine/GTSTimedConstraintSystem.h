// GTSTimedConstraintSystem: the step dates of a timing question and the bounds between them.
#pragma once

class GTSTimedConstraint;
class GTSTimedVariable;
class UTArray;
class UTAVLTree;
class UTString;
class UTVariant;

class GTSTimedConstraintSystem {
public:
  GTSTimedConstraintSystem();
  ~GTSTimedConstraintSystem();

  // A new date whose identifier is the number of dates before it.
  GTSTimedVariable* AddVariable(UTString const& name);
  GTSTimedVariable* LookForVariable(UTString const& name) const;
  int GetNumberOfVariables() const;
  GTSTimedVariable* GetVariable(int identifier) const;

  // Bounds on right - left, kept at the tightest one per pair.
  void SetLowerBoundInequality(int type, GTSTimedVariable* left, UTVariant const& constant,
                               GTSTimedVariable* right);
  void SetUpperBoundInequality(int type, GTSTimedVariable* left, UTVariant const& constant,
                               GTSTimedVariable* right);
  GTSTimedConstraint* LookForLowerBoundInequality(GTSTimedVariable* left,
                                                  GTSTimedVariable* right) const;
  GTSTimedConstraint* LookForUpperBoundInequality(GTSTimedVariable* left,
                                                  GTSTimedVariable* right) const;
  void ResetLowerBoundInequality(GTSTimedVariable* left, GTSTimedVariable* right);
  void ResetUpperBoundInequality(GTSTimedVariable* left, GTSTimedVariable* right);

  static void Free(void* system);

private:
  GTSTimedConstraintSystem(GTSTimedConstraintSystem const&) = delete;
  GTSTimedConstraintSystem& operator=(GTSTimedConstraintSystem const&) = delete;

  UTArray* m_Variables;
  UTAVLTree* m_ByName;
  int m_Number;
};
