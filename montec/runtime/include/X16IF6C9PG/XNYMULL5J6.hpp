// XNYMULL5J6: a variable of the generated model: its value, its committed value, its assigned
// flag, its reset value, and the fixpoint functions that read it, run again when it is assigned.
#pragma once

#include <vector>

namespace OUY6DWYY9I
{
// The part of every variable that does not depend on the value's type.
class VariableReaders
{
public:
  // Registers a fixpoint function that reads the variable.
  void W3J1Q8MLE(int (*function)()) { m_Readers.push_back(function); }
  // Runs the registered fixpoint functions in registration order; a function that finds its
  // variable already assigned another value (status 4) counts as a conflict of the model.
  void YFJP7N2UA()
  {
    for (int (*function)() : m_Readers)
      if (function() == 4)
        ++s_Conflicts;
  }

  static long long GetConflictCount() { return s_Conflicts; }
  static void ResetConflictCount() { s_Conflicts = 0; }

private:
  std::vector<int (*)()> m_Readers;
  static long long s_Conflicts;
};
} // namespace OUY6DWYY9I

template <class VALUE> class XNYMULL5J6 : public OUY6DWYY9I::VariableReaders
{
public:
  explicit XNYMULL5J6(VALUE value) : HJJJLEGR(value), JJ7M5WJJ(value), NQNHKI281LCT(value) {}

  VALUE HJJJLEGR;            // the value
  VALUE JJ7M5WJJ;            // the committed value, read by conditions
  VALUE NQNHKI281LCT;        // the reset value of a flow variable
  bool IQ9YKPH7K5P = false;  // assigned in the current assertion run

  // Assigns, marks as assigned and runs the fixpoint functions that read the variable.
  template <class OTHER> void N79IV8YMTG(OTHER value)
  {
    HJJJLEGR = static_cast<VALUE>(value);
    IQ9YKPH7K5P = true;
    YFJP7N2UA();
  }
  // Gives the variable its reset value and marks it as assigned.
  template <class OTHER> void IGB1TUMV0I(OTHER value)
  {
    HJJJLEGR = static_cast<VALUE>(value);
    IQ9YKPH7K5P = true;
  }
};
