// TREEGENBooleanVariable and TREEGENBooleanEquation.
#include "treegen/TREEGENBooleanEquation.h"

#include "treegen/TREEGENBooleanExpression.h"

namespace {

// Null after every other item, two nulls equal.
int CompareNullable(const UTString* a, const UTString* b) {
  // Returning 0 for two nulls and opposite signs for a single one keeps the order consistent when
  // the arguments are swapped, as an ordered tree requires.
  if (a == nullptr) return b == nullptr ? 0 : 1;
  if (b == nullptr) return -1;
  return a->Compare(*b);
}

// Hands out a pointer into the variable, not a copy, so it holds only as long as the variable
// lives.
const UTString* NameOf(void* variable) {
  return variable ? &static_cast<TREEGENBooleanVariable*>(variable)->GetName() : nullptr;
}

// An equation without a variable gives null too, so it compares equal to a null equation and sorts
// last.
const UTString* NameOfEquation(void* equation) {
  if (equation == nullptr) return nullptr;
  return NameOf(static_cast<TREEGENBooleanEquation*>(equation)->GetVariable());
}

}  // namespace

int TREEGENBooleanVariable::CompareByName(void* a, void* b) {
  return CompareNullable(NameOf(a), NameOf(b));
}

int TREEGENBooleanVariable::CompareToName(void* variable, void* name) {
  return CompareNullable(NameOf(variable), static_cast<UTString*>(name));
}

TREEGENBooleanEquation::~TREEGENBooleanEquation() { delete _variable; }

int TREEGENBooleanEquation::CompareByBooleanVariables(void* a, void* b) {
  return CompareNullable(NameOfEquation(a), NameOfEquation(b));
}

// Uses the same key as CompareByBooleanVariables, so a tree ordered by that function can be
// searched with a variable alone.
int TREEGENBooleanEquation::CompareToBooleanVariable(void* equation, void* variable) {
  return CompareNullable(NameOfEquation(equation), NameOf(variable));
}

void TREEGENBooleanEquation::Free(void* equation) {
  delete static_cast<TREEGENBooleanEquation*>(equation);
}

void TREEGENBooleanEquation::FreeWithExpression(void* equation) {
  if (equation == nullptr) return;
  TREEGENBooleanEquation* e = static_cast<TREEGENBooleanEquation*>(equation);
  // The formula goes first because its pointer is read from the equation, whose destructor deletes
  // only the variable.
  delete e->_expression;
  delete e;
}
