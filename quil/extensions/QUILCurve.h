// QUILCurve: piecewise-linear curve through points ordered by abscissa, with the length of
// abscissa over which it stays inside a band (time spent in each safety-integrity band).
#pragma once

class QUILAVLTree;

// One point of a curve; counted as "QUILCurvePoint".
class QUILCurvePoint {
public:
  QUILCurvePoint(double x, double y);
  ~QUILCurvePoint();
  QUILCurvePoint(const QUILCurvePoint&) = delete;
  QUILCurvePoint& operator=(const QUILCurvePoint&) = delete;

  double GetX() const { return _x; }
  double GetY() const { return _y; }
  void SetY(double y) { _y = y; }

  // Null-safe delete callback.
  static void Delete(void* point);
  // -1, 0 or 1 by the difference of the abscissas (a NaN compares equal).
  static int CompareAbscissas(void* a, void* b);
  // The same against a bare abscissa given as a double*.
  static int CompareAbscissa(void* point, void* x);

private:
  double _x;
  double _y;
};

// Invariant: one point per abscissa, in a tree ordered by abscissa. Counted as "QUILCurve".
class QUILCurve {
public:
  QUILCurve();
  // Deletes the points.
  ~QUILCurve();
  QUILCurve(const QUILCurve&) = delete;
  QUILCurve& operator=(const QUILCurve&) = delete;

  // The points in increasing abscissa; the curve keeps them.
  QUILAVLTree* GetPoints() const { return _points; }
  int GetNumberOfPoints() const;

  // Replaces y of the point at x, or inserts a new point; returns that point (owned by the
  // curve).
  QUILCurvePoint* SetPoint(double x, double y);
  // Length of abscissa over which the curve, read as straight segments, lies in [low, high];
  // 0 for fewer than two points.
  double GetSojournTime(double low, double high);

  // Null-safe delete callback.
  static void Delete(void* curve);

private:
  QUILAVLTree* _points;
};
