// QUILCurve: piecewise-linear curves and their sojourn time inside a band.
#include "quil/extensions/QUILCurve.h"

#include <cmath>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILCursor.h"

namespace {

// Keeps a curve as points in a tree ordered by abscissa and measures how much abscissa it spends
// inside a band. SetPoint looks a point up by its bare abscissa before it inserts one, and lookup
// and tree order share the same comparison, so they agree on which points coincide. GetSojournTime
// walks the points in order and sums the share of each segment between neighbours.
int CompareDoubles(double a, double b) {
  double d = a - b;
  if (d < 0) return -1;
  return d > 0 ? 1 : 0;
}

// Length of [x0, x0 + dx] over which the segment from y0 to y1 lies in [low, high].
double SegmentSojourn(double dx, double y0, double y1, double low, double high) {
  double dy = y1 - y0;
  // Returning here keeps a zero dy out of the divisions below. Both bounds are inclusive, so a
  // segment flat at 10 counts whole in [5, 10] and again in [10, 20].
  if (dy == 0) return low <= y0 && y0 <= high ? dx : 0;
  bool y0Inside = low <= y0 && y0 <= high;
  bool y1Inside = low <= y1 && y1 <= high;
  // Offsets from x0 at which the segment's line meets each bound. With dx 10, y from 0 to 20 and
  // the band [5, 10], toHigh is 5 and toLow is 2.5.
  double toHigh = (high - y0) * dx / dy;
  double toLow = (low - y0) * dx / dy;
  double part = 0;
  if (y0Inside) {
    if (y1Inside) {
      part = dx;
    } else {
      part = y1 > high ? toHigh : toLow;
    }
  } else if (y0 > high) {
    if (y1 > high) {
      part = 0;
    } else if (y1Inside) {
      part = dx - toHigh;
    } else {
      part = toHigh - toLow;
    }
  } else {
    if (y1 < low) {
      part = 0;
    } else if (y1Inside) {
      part = dx - toLow;
    } else {
      part = toLow - toHigh;
    }
  }
  // A segment crossing the whole band subtracts the later crossing from the earlier one, so the
  // sign is dropped: 2.5 - 5 gives 2.5.
  return std::fabs(part);
}

}  // namespace

QUILCurvePoint::QUILCurvePoint(double x, double y) : _x(x), _y(y) {
  QUILMemoryManager::TraceNew(this, "QUILCurvePoint");
}

QUILCurvePoint::~QUILCurvePoint() { QUILMemoryManager::TraceDelete(this, "QUILCurvePoint"); }

void QUILCurvePoint::Delete(void* point) { delete static_cast<QUILCurvePoint*>(point); }

int QUILCurvePoint::CompareAbscissas(void* a, void* b) {
  return CompareDoubles(static_cast<QUILCurvePoint*>(a)->_x, static_cast<QUILCurvePoint*>(b)->_x);
}

int QUILCurvePoint::CompareAbscissa(void* point, void* x) {
  return CompareDoubles(static_cast<QUILCurvePoint*>(point)->_x, *static_cast<double*>(x));
}

QUILCurve::QUILCurve() : _points(new QUILAVLTree(QUILCurvePoint::CompareAbscissas)) {
  QUILMemoryManager::TraceNew(this, "QUILCurve");
}

QUILCurve::~QUILCurve() {
  QUILMemoryManager::TraceDelete(this, "QUILCurve");
  _points->DeleteWithItems(QUILCurvePoint::Delete);
}

void QUILCurve::Delete(void* curve) { delete static_cast<QUILCurve*>(curve); }

int QUILCurve::GetNumberOfPoints() const { return _points->GetNumberOfItems(); }

QUILCurvePoint* QUILCurve::SetPoint(double x, double y) {
  QUILCurvePoint* point =
      static_cast<QUILCurvePoint*>(_points->LookForItem(QUILCurvePoint::CompareAbscissa, &x));
  if (point != nullptr) {
    // Only y changes, so the point keeps its place in the tree.
    point->SetY(y);
    return point;
  }
  point = new QUILCurvePoint(x, y);
  try {
    _points->InsertItem(point);
  } catch (...) {
    // The tree's cell could not be made: the point would belong to no one.
    delete point;
    throw;
  }
  return point;
}

double QUILCurve::GetSojournTime(double low, double high) {
  double total = 0;
  QUILCursor* cursor = _points->NewCursor();
  QUILCurvePoint* previous = nullptr;
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    QUILCurvePoint* point = static_cast<QUILCurvePoint*>(cursor->GetItem());
    if (previous != nullptr) {
      total += SegmentSojourn(point->GetX() - previous->GetX(), previous->GetY(), point->GetY(),
                              low, high);
    }
    previous = point;
  }
  delete cursor;
  return total;
}
