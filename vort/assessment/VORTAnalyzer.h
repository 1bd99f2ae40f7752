// VORTAnalyzer: counts the parents of the variables below a top for the print command.
#pragma once

class QUILAVLTree;
class VORTInterpreter;
class VORTVariable;

// Counted as "VORTAnalyzer".
class VORTAnalyzer {
public:
  explicit VORTAnalyzer(VORTInterpreter* interpreter);
  ~VORTAnalyzer();
  VORTAnalyzer(const VORTAnalyzer&) = delete;
  VORTAnalyzer& operator=(const VORTAnalyzer&) = delete;

  VORTInterpreter* GetInterpreter() const { return _interpreter; }

  // Writes "__NUMBER_OF_PARENTS__" (references in the formulas below the top; the top 0, written
  // on no one) and returns a new tree of every variable below the top by decreasing number of
  // parents, equal numbers in collection order. The caller owns the tree, not its items.
  void ComputeNumbersOfParents(VORTVariable* top, QUILAVLTree** tree);

  // Tree order: the stored variable's count subtracted from the new variable's count.
  static int CompareByNumberOfParents(void* stored, void* added);

private:
  VORTInterpreter* _interpreter;
};
