// VORTFailureIntensityCurve: failure-intensity points ordered by time and their sojourn times.
#include "vort/assessment/VORTFailureIntensityCurve.h"

#include <cmath>
#include <memory>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILCursor.h"

namespace {

// No tolerance is applied, so times that differ only by rounding are distinct points. Tree order
// and lookup by time both rest on this function, which keeps them consistent.
int CompareTimes(double a, double b) {
  if (a < b) return -1;
  return a > b ? 1 : 0;
}

// Part of the segment of length d from w0 to w1 that lies within [low, high].
double SegmentSojourn(double d, double w0, double w1, double low, double high) {
  // A flat segment would divide by zero below, so it is settled first: it counts whole or not at
  // all, bounds included.
  if (w1 == w0) return low <= w0 && w0 <= high ? d : 0.0;
  // Offsets from the segment's start at which its line reaches low and high. They can fall outside
  // [0, d], so the branches below use one only where that bound is met.
  double tl = (low - w0) * d / (w1 - w0);
  double th = (high - w0) * d / (w1 - w0);
  if (w0 < low) {
    // Rising through the whole band: with d = 10, w0 = 0, w1 = 4 and band [1, 3], tl = 2.5 and th
    // = 7.5, giving 5.
    if (w1 > high) return std::fabs(th - tl);
    if (w1 < low) return 0.0;
    return std::fabs(d - tl);
  }
  // Falling from above, the line enters the band at th and leaves at tl: with d = 10, w0 = 4, w1 =
  // 2 and band [1, 3], th = 5 and the last 5 count.
  if (w0 > high) {
    if (w1 < low) return std::fabs(th - tl);
    if (w1 <= high) return std::fabs(th - d);
    return 0.0;
  }
  // The start is inside the band here, so the offset of the exit is itself the time spent.
  if (w1 > high) return std::fabs(th);
  if (w1 < low) return std::fabs(tl);
  return d;
}

}  // namespace

VORTFailureIntensityPoint::VORTFailureIntensityPoint(double time, double probability,
                                                     double failureIntensity)
    : _time(time), _probability(probability), _failureIntensity(failureIntensity) {
  QUILMemoryManager::TraceNew(this, "VORTFailureIntensityPoint");
}

VORTFailureIntensityPoint::~VORTFailureIntensityPoint() {
  QUILMemoryManager::TraceDelete(this, "VORTFailureIntensityPoint");
}

void VORTFailureIntensityPoint::Delete(void* point) {
  delete static_cast<VORTFailureIntensityPoint*>(point);
}

int VORTFailureIntensityPoint::ComparePoints(void* a, void* b) {
  return CompareTimes(static_cast<VORTFailureIntensityPoint*>(a)->_time,
                      static_cast<VORTFailureIntensityPoint*>(b)->_time);
}

int VORTFailureIntensityPoint::CompareToTime(void* point, void* time) {
  return CompareTimes(static_cast<VORTFailureIntensityPoint*>(point)->_time, *static_cast<double*>(time));
}

VORTFailureIntensityCurve::VORTFailureIntensityCurve()
    : _points(new QUILAVLTree(VORTFailureIntensityPoint::ComparePoints)) {
  QUILMemoryManager::TraceNew(this, "VORTFailureIntensityCurve");
}

VORTFailureIntensityCurve::~VORTFailureIntensityCurve() {
  QUILMemoryManager::TraceDelete(this, "VORTFailureIntensityCurve");
  _points->DeleteWithItems(VORTFailureIntensityPoint::Delete);
}

void VORTFailureIntensityCurve::Delete(void* curve) { delete static_cast<VORTFailureIntensityCurve*>(curve); }

int VORTFailureIntensityCurve::GetNumberOfPoints() const { return _points->GetNumberOfItems(); }

// The key is passed as the address of the parameter, which CompareToTime reads back as a double
// during the search.
VORTFailureIntensityPoint* VORTFailureIntensityCurve::LookForPoint(double time) const {
  return static_cast<VORTFailureIntensityPoint*>(
      _points->LookForItem(VORTFailureIntensityPoint::CompareToTime, &time));
}

VORTFailureIntensityPoint* VORTFailureIntensityCurve::AddPoint(double time, double probability,
                                                                double failureIntensity) {
  VORTFailureIntensityPoint* point = LookForPoint(time);
  if (point != nullptr) {
    // Updating in place is possible because the time, the tree's key, is left alone.
    point->SetProbability(probability);
    point->SetFailureIntensity(failureIntensity);
    return point;
  }
  point = new VORTFailureIntensityPoint(time, probability, failureIntensity);
  // Until the insertion succeeds nothing else owns the new point, so it is freed here if the tree
  // throws.
  try {
    _points->InsertItem(point);
  } catch (...) {
    delete point;
    throw;
  }
  return point;
}

double VORTFailureIntensityCurve::GetSojournTime(double low, double high) const {
  double total = 0.0;
  VORTFailureIntensityPoint* previous = nullptr;
  std::unique_ptr<QUILCursor> cursor(_points->NewCursor());
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    auto* point = static_cast<VORTFailureIntensityPoint*>(cursor->GetItem());
    // The first point has no predecessor and only starts the walk. Time order makes each
    // difference positive, and nothing is counted before the first point or after the last.
    if (previous != nullptr)
      total += SegmentSojourn(point->GetTime() - previous->GetTime(), previous->GetFailureIntensity(),
                              point->GetFailureIntensity(), low, high);
    previous = point;
  }
  return total;
}
