// VORTCutoff: bounds of a diagram build.
#include "vort/script/VORTCutoff.h"

#include "quil/src/Basics/QUILMemoryManager.h"

// Keeps the bounds as given, without checking them, leaves the mission time at 0.0 until
// SetMissionTime replaces it, and reports its creation and deletion to the memory manager under
// one name.
VORTCutoff::VORTCutoff(int maximumNumber, int maximumOrder, double minimumProbability,
                       double minimumContribution, double weightScaleFactor)
    : _maximumNumber(maximumNumber), _maximumOrder(maximumOrder),
      _minimumProbability(minimumProbability), _minimumContribution(minimumContribution),
      _missionTime(0.0), _weightScaleFactor(weightScaleFactor) {
  QUILMemoryManager::TraceNew(this, "VORTCutoff");
}

VORTCutoff::~VORTCutoff() { QUILMemoryManager::TraceDelete(this, "VORTCutoff"); }
