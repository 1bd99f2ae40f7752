// VORTStochasticExpression: a numeric expression term (kinds 0 to 64): parameters, constants,
// operators, functions, distributions and random deviates, with their arity, precedence and the
// time-dependence and failure-rate tests the calculator uses.
#pragma once

#include "vort/model/VORTTerm.h"

class QUILList;
class QUILManagedValue;
class VORTPath;

// Every factory sets "__FUNCTOR__" and returns a root term owned by the caller. Counted as
// "VORTStochasticExpression".
class VORTStochasticExpression : public VORTTerm {
public:
  enum Kind {
    PARAMETER = 0,
    BOOL = 1,
    INT = 2,
    FLOAT = 3,
    STRING = 4,
    PI = 5,
    MISSION_TIME = 6,
    EMPIRICAL_DISTRIBUTION = 56,
    HISTOGRAM = 64,
    LAST_KIND = 64
  };

  VORTStochasticExpression(VORTContainer* owner, int kind);
  // A reference first removes "__REFERRED_PORT__"; the value is released; then as a term.
  ~VORTStochasticExpression() override;

  // The constant of kinds 1 to 4 (nil otherwise); owned, reference counted.
  QUILManagedValue* GetValue() const { return _value; }

  // Printing precedence: neg 1, div 2, mul 3, sub 4, add 5, comparisons 6, not 7, and 8, or 9,
  // others 0.
  int GetPrecedence();
  // Whether the value depends on the mission time, or the expression has a failure rate;
  // "children" kinds ask their children, a reference the definition of its (resolved)
  // parameter. Definition chains are followed with an explicit stack.
  bool IsTimeDependent();
  bool HasFailureRate();

  // The path passes to the term; type 201.
  static VORTStochasticExpression* NewParameterReference(VORTContainer* owner, VORTPath* path);
  static VORTStochasticExpression* NewBool(VORTContainer* owner, bool value);
  static VORTStochasticExpression* NewInt(VORTContainer* owner, int value);
  static VORTStochasticExpression* NewFloat(VORTContainer* owner, double value);
  // The value is a QUILString holding a copy of the text (nil for null).
  static VORTStochasticExpression* NewString(VORTContainer* owner, const char* text);
  // A term of a kind 0 to 64 with the list's items (none for null) moved under it; the number
  // of arguments is not checked. Null for a kind outside the table.
  static VORTStochasticExpression* NewOperation(VORTContainer* owner, int kind, QUILList* children);
  static VORTStochasticExpression* NewOperation(VORTContainer* owner, int kind, VORTTerm* first,
                                                VORTTerm* second);
  // A deep copy made in the new owner (empirical tables are not copied).
  static VORTStochasticExpression* NewCopy(VORTContainer* owner, VORTTerm* term);
  // The copy of one term without its children, as NewCopy makes each; null for a kind outside
  // 0 to 64.
  static VORTStochasticExpression* NewNodeCopy(VORTContainer* owner, VORTTerm* term) {
    return _NewCopyOfNode(owner, term);
  }

  // Whether n arguments suit the kind; false for every kind outside 0 to 64.
  static bool IsValidNumberOfArguments(int kind, int n);
  // The functor name of the kind, null outside 0 to 64.
  static const char* GetFunctor(int kind);

private:
  // Shared walk of the two tests: column 0 for time dependence, 1 for the failure rate.
  bool _Answers(int column);
  static VORTStochasticExpression* _NewCopyOfNode(VORTContainer* owner, VORTTerm* term);

  QUILManagedValue* _value;
};
