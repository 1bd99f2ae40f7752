// VORTMissionProfile: mission times and curve settings of a compute command.
#include "vort/script/VORTMissionProfile.h"

#include "quil/extensions/QUILDouble.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"

// Collects mission times in an ordered tree of separately allocated doubles, and carries four
// curve settings that stay as constructed.
VORTMissionProfile::VORTMissionProfile(bool addSingularPoints, bool smoothCurve,
                                       double smoothingRatio, int quantificationMethod)
    : _addSingularPoints(addSingularPoints), _smoothCurve(smoothCurve),
      _smoothingRatio(smoothingRatio), _quantificationMethod(quantificationMethod),
      _missionTimes(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTMissionProfile");
  _missionTimes = new QUILAVLTree(QUILDouble::CompareValues);
}

VORTMissionProfile::~VORTMissionProfile() {
  QUILMemoryManager::TraceDelete(this, "VORTMissionProfile");
  // Frees the tree together with its times, whereas ClearMissionTimes keeps the tree.
  if (_missionTimes != nullptr) _missionTimes->DeleteWithItems(QUILDouble::Delete);
}

void VORTMissionProfile::AddMissionTime(double time) {
  double* item = QUILDouble::New(time);
  try {
    // The tree owns the item only once this returns, so a raise must free it here.
    _missionTimes->InsertItem(item);
  } catch (...) {
    QUILDouble::Delete(item);
    throw;
  }
}

// The emptied tree stays in place, so new times can be added afterwards.
void VORTMissionProfile::ClearMissionTimes() { _missionTimes->DeleteItems(QUILDouble::Delete); }
