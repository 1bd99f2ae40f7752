// VORTSystemEquation: a threshold equation of an equation system.
#include "vort/assessment/VORTSystemEquation.h"

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTSystemVariable.h"

// An equation starts detached from any system, with no literals and all counts at 0, and owns its
// literal array and attribute list. ResizeLiterals has to run before literals are written, and it
// discards the earlier ones. Presence then flows from the counter to the defined variable.
VORTSystemEquation::VORTSystemEquation()
    : _system(nullptr),
      _index(0),
      _definedVariable(nullptr),
      _numberOfLiterals(0),
      _literals(nullptr),
      _firstLiteral(nullptr),
      _lastLiteral(nullptr),
      _threshold(0),
      _counters{0, 0, 0, 0},
      _thresholdCopy(0),
      _falseThreshold(0),
      _presenceCounter(0),
      _attributes(nullptr) {
  _attributes = new QUILAttributeList();
  QUILMemoryManager::TraceNew(this, "VORTSystemEquation");
}

VORTSystemEquation::~VORTSystemEquation() {
  FreeLiterals();
  delete _attributes;
  QUILMemoryManager::TraceDelete(this, "VORTSystemEquation");
}

void VORTSystemEquation::FreeLiterals() {
  delete[] _literals;
  _literals = nullptr;
  _firstLiteral = nullptr;
  _lastLiteral = nullptr;
  _numberOfLiterals = 0;
}

void VORTSystemEquation::ResizeLiterals(int n) {
  FreeLiterals();
  if (n <= 0) return;
  _literals = new VORTSystemLiteral[n];
  for (int i = 0; i < n; ++i) {
    _literals[i].variable = nullptr;
    _literals[i].sign = 0;
  }
  _numberOfLiterals = n;
  _firstLiteral = _literals;
  // The last pointer is inclusive: for n = 3 it addresses element 2.
  _lastLiteral = _literals + n - 1;
}

void VORTSystemEquation::DecrementPresenceCounter() {
  --_presenceCounter;
  // Only the step from 1 to 0 acts; a counter already at 0 goes to -1 and leaves the variable
  // alone.
  if (_presenceCounter == 0 && _definedVariable != nullptr) _definedVariable->MakePresent();
}
