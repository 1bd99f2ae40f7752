// GTSTimedVariable: the date of one step, holding the bounds on its difference with other
// dates: at most one lower and one upper bound per left variable, owned.
#pragma once

#include "utility/UTString.h"

class GTSTimedConstraint;
class UTAVLTree;
class UTList;

class GTSTimedVariable {
public:
  GTSTimedVariable(UTString const& name, int identifier);
  ~GTSTimedVariable();

  UTString const& GetName() const { return m_Name; }
  int GetIdentifier() const { return m_Identifier; }
  void SetIdentifier(int identifier) { m_Identifier = identifier; }

  GTSTimedConstraint* LookForLowerBoundInequality(GTSTimedVariable* left) const;
  GTSTimedConstraint* LookForUpperBoundInequality(GTSTimedVariable* left) const;
  // Store, replacing (and deleting) the bound of the same left variable.
  void SetLowerBoundInequality(GTSTimedVariable* left, GTSTimedConstraint* constraint);
  void SetUpperBoundInequality(GTSTimedVariable* left, GTSTimedConstraint* constraint);
  // Remove and delete.
  void ResetLowerBoundInequality(GTSTimedVariable* left);
  void ResetUpperBoundInequality(GTSTimedVariable* left);
  void GetLowerBoundInequalities(UTList& list) const;
  void GetUpperBoundInequalities(UTList& list) const;
  int GetNumberOfLowerBoundInequalities() const;

  static int CompareByName(void* a, void* b);
  static int CompareToName(void* variable, void* name);
  static void Free(void* variable);

private:
  GTSTimedVariable(GTSTimedVariable const&) = delete;
  GTSTimedVariable& operator=(GTSTimedVariable const&) = delete;

  UTString m_Name;
  int m_Identifier;
  UTAVLTree* m_Lower;
  UTAVLTree* m_Upper;
};
