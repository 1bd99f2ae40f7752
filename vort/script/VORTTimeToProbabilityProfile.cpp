// VORTTimeToProbabilityProfile: target and result of a time-to-probability computation.
#include "vort/script/VORTTimeToProbabilityProfile.h"

#include "quil/src/Basics/QUILMemoryManager.h"

VORTTimeToProbabilityProfile::VORTTimeToProbabilityProfile(double targetProbability,
                                                           double probabilityMargin,
                                                           double timeLowerBound,
                                                           double timeUpperBound, double timeGrain,
                                                           int quantificationMethod)
    : _targetProbability(targetProbability), _probabilityMargin(probabilityMargin),
      _lowestAcceptedProbability(0.0), _highestAcceptedProbability(0.0),
      _timeLowerBound(timeLowerBound), _timeUpperBound(timeUpperBound), _timeGrain(timeGrain),
      _quantificationMethod(quantificationMethod), _probabilityFound(0.0), _timeFound(0.0) {
  QUILMemoryManager::TraceNew(this, "VORTTimeToProbabilityProfile");
}

VORTTimeToProbabilityProfile::~VORTTimeToProbabilityProfile() {
  // The name must stay equal to the one given to TraceNew, or the count of live objects would not
  // balance.
  QUILMemoryManager::TraceDelete(this, "VORTTimeToProbabilityProfile");
}
