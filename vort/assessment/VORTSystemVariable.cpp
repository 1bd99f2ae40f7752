// VORTSystemVariable: a variable of an equation system and the walks along its equations.
#include "vort/assessment/VORTSystemVariable.h"

#include <cstring>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTSystemEquation.h"

namespace {

char* CopyText(const char* text) {
  if (text == nullptr) return nullptr;
  size_t n = strlen(text) + 1;
  char* copy = new char[n];
  memcpy(copy, text, n);
  return copy;
}

}  // namespace

VORTSystemVariable::VORTSystemVariable()
    : _system(nullptr),
      _index(0),
      _name(nullptr),
      _variable(nullptr),
      _equation(nullptr),
      _numberOfPositiveOccurrences(0),
      _positiveOccurrences(nullptr),
      _numberOfNegativeOccurrences(0),
      _negativeOccurrences(nullptr),
      _probability(1.0),
      _greatestProductProbability(1.0),
      _visitMark(0),
      _valueCode(0),
      _queuedValue(0),
      _queuedLevel(0),
      _presence(0),
      _bdtIndex(0),
      _searchIndex(0),
      _attributes(nullptr),
      _activity(0),
      _bound(0.0) {
  _attributes = new QUILAttributeList();
  QUILMemoryManager::TraceNew(this, "VORTSystemVariable");
}

VORTSystemVariable::~VORTSystemVariable() {
  FreeOccurrences();
  delete[] _name;
  delete _attributes;
  QUILMemoryManager::TraceDelete(this, "VORTSystemVariable");
}

void VORTSystemVariable::SetName(const char* name) {
  char* copy = CopyText(name);
  delete[] _name;
  _name = copy;
}

void VORTSystemVariable::FreeOccurrences() {
  delete[] _positiveOccurrences;
  _positiveOccurrences = nullptr;
  delete[] _negativeOccurrences;
  _negativeOccurrences = nullptr;
  _numberOfPositiveOccurrences = 0;
  _numberOfNegativeOccurrences = 0;
}

void VORTSystemVariable::AllocateOccurrences() {
  delete[] _positiveOccurrences;
  _positiveOccurrences = nullptr;
  delete[] _negativeOccurrences;
  _negativeOccurrences = nullptr;
  if (_numberOfPositiveOccurrences > 0) {
    _positiveOccurrences = new VORTSystemEquation*[_numberOfPositiveOccurrences]();
  }
  if (_numberOfNegativeOccurrences > 0) {
    _negativeOccurrences = new VORTSystemEquation*[_numberOfNegativeOccurrences]();
  }
}

namespace {

// One pending call of the presence propagation: the variable, the flag it receives, which
// occurrence array is being walked and the next position in it.
struct PresenceFrame {
  VORTSystemVariable* variable;
  unsigned char target;
  int phase;
  int position;
};

// The propagation as the recursion it stands for, on an explicit stack: a changed equation's
// defined variable is handled completely before the next occurrence, and each variable's flag
// is written when its own occurrences are done.
void Propagate(VORTSystemVariable* start, unsigned char target) {
  if (start->GetPresence() == target) return;
  // The cutset search calls this twice per member of every solution it tests: one buffer, kept
  // from call to call, spares an allocation each time. The engine is single-threaded and the
  // propagation is never re-entered.
  static std::vector<PresenceFrame> stack;
  stack.clear();
  stack.push_back({start, target, 0, 0});
  while (!stack.empty()) {
    PresenceFrame& f = stack.back();
    VORTSystemVariable* v = f.variable;
    int count = f.phase == 0 ? v->GetNumberOfPositiveOccurrences() : v->GetNumberOfNegativeOccurrences();
    if (f.position >= count) {
      if (f.phase == 0) {
        f.phase = 1;
        f.position = 0;
      } else {
        v->SetPresence(f.target);
        stack.pop_back();
      }
      continue;
    }
    VORTSystemEquation* e =
        (f.phase == 0 ? v->GetPositiveOccurrences() : v->GetNegativeOccurrences())[f.position++];
    // A positive literal made present, or a negative one made absent, brings the equation one
    // step nearer to true.
    bool nearer = (f.phase == 0) == (f.target == 1);
    VORTSystemVariable* d = e->GetDefinedVariable();
    if (nearer) {
      e->SetPresenceCounter(e->GetPresenceCounter() - 1);
      if (e->GetPresenceCounter() == 0 && d != nullptr && d->GetPresence() != 1) {
        stack.push_back({d, 1, 0, 0});
      }
    } else {
      e->SetPresenceCounter(e->GetPresenceCounter() + 1);
      if (e->GetPresenceCounter() == 1 && d != nullptr && d->GetPresence() != 0) {
        stack.push_back({d, 0, 0, 0});
      }
    }
  }
}

}  // namespace

void VORTSystemVariable::MakePresent() { Propagate(this, 1); }

void VORTSystemVariable::MakeAbsent() { Propagate(this, 0); }

void VORTSystemVariable::ClearVisitMarks() {
  if (_visitMark == 0) return;
  std::vector<VORTSystemVariable*> stack;
  _visitMark = 0;
  stack.push_back(this);
  while (!stack.empty()) {
    VORTSystemVariable* v = stack.back();
    stack.pop_back();
    VORTSystemEquation* e = v->GetEquation();
    if (e == nullptr) continue;
    for (int i = e->GetNumberOfLiterals() - 1; i >= 0; --i) {
      VORTSystemVariable* w = e->GetLiterals()[i].variable;
      if (w == nullptr || w->_visitMark == 0) continue;
      w->_visitMark = 0;
      stack.push_back(w);
    }
  }
}

int VORTSystemVariable::CompareByName(void* a, void* b) {
  const char* x = static_cast<VORTSystemVariable*>(a)->GetName();
  const char* y = static_cast<VORTSystemVariable*>(b)->GetName();
  if (x == nullptr) return y == nullptr ? 0 : -1;
  if (y == nullptr) return 1;
  int c = strcmp(x, y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
