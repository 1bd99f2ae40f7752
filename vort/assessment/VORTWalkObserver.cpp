// VORTWalkObserver: the counters of one minimal-cutset search.
#include "vort/assessment/VORTWalkObserver.h"

#include <climits>
#include <cstring>

#include "quil/src/Basics/QUILMemoryManager.h"

namespace {

// Holds the tallies of a search together with two texts that it copies and frees itself. Reset
// serves construction, reuse and destruction alike, so the figures and texts must be read before
// it runs.
char* CopyText(const char* text) {
  if (text == nullptr) return nullptr;
  size_t n = strlen(text) + 1;
  char* copy = new char[n];
  memcpy(copy, text, n);
  return copy;
}

}  // namespace

VORTWalkObserver::VORTWalkObserver() : _topEventName(nullptr), _runningTime(nullptr), _system(nullptr) {
  // Reset deletes both texts, so the initializers must have made them null first.
  Reset();
  QUILMemoryManager::TraceNew(this, "VORTWalkObserver");
}

VORTWalkObserver::~VORTWalkObserver() {
  Reset();
  QUILMemoryManager::TraceDelete(this, "VORTWalkObserver");
}

void VORTWalkObserver::SetTopEventName(const char* name) {
  // Copying before the delete keeps the call valid when the argument is the text already held
  // here.
  char* copy = CopyText(name);
  delete[] _topEventName;
  _topEventName = copy;
}

void VORTWalkObserver::SetRunningTime(const char* text) {
  char* copy = CopyText(text);
  delete[] _runningTime;
  _runningTime = copy;
}

void VORTWalkObserver::Reset() {
  _numberOfGates = 0;
  _numberOfBasicEvents = 0;
  _numberOfModules = 0;
  // The largest int, so no order exceeds this maximum until one is set.
  _maximumOrder = INT_MAX;
  _minimumProbability = 0.0;
  _unitChoices = 0;
  _branchingChoices = 0;
  _cutoffChoices = 0;
  _deadEnds = 0;
  _cutoffs = 0;
  _nonMinimalCutsets = 0;
  _minimalCutsets = 0;
  _refusedCutsets = 0;
  _assignments = 0;
  delete[] _topEventName;
  _topEventName = nullptr;
  delete[] _runningTime;
  _runningTime = nullptr;
  _system = nullptr;
}
