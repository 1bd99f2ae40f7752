// VORTFailureIntensityCurve: the points (time, probability, failure intensity) of a top over
// time, and the time its failure intensity spends within a band (safety-integrity levels).
#pragma once

class QUILAVLTree;

// One point of a failure-intensity curve; counted as "VORTFailureIntensityPoint".
class VORTFailureIntensityPoint {
public:
  VORTFailureIntensityPoint(double time, double probability, double failureIntensity);
  ~VORTFailureIntensityPoint();
  VORTFailureIntensityPoint(const VORTFailureIntensityPoint&) = delete;
  VORTFailureIntensityPoint& operator=(const VORTFailureIntensityPoint&) = delete;

  double GetTime() const { return _time; }
  double GetProbability() const { return _probability; }
  void SetProbability(double q) { _probability = q; }
  double GetFailureIntensity() const { return _failureIntensity; }
  void SetFailureIntensity(double w) { _failureIntensity = w; }

  // Null-safe delete callback.
  static void Delete(void* point);
  // -1, 0 or 1 by the difference of the times (a NaN compares equal).
  static int ComparePoints(void* a, void* b);
  // The same of a stored point against a time given as a double*: a point whose time is smaller
  // than the key comes before it.
  static int CompareToTime(void* point, void* time);

private:
  double _time;
  double _probability;
  double _failureIntensity;
};

// Invariant: one point per time, in a tree ordered by time. Counted as
// "VORTFailureIntensityCurve".
class VORTFailureIntensityCurve {
public:
  VORTFailureIntensityCurve();
  // Deletes the points.
  ~VORTFailureIntensityCurve();
  VORTFailureIntensityCurve(const VORTFailureIntensityCurve&) = delete;
  VORTFailureIntensityCurve& operator=(const VORTFailureIntensityCurve&) = delete;

  // The points in increasing time; the curve owns them.
  QUILAVLTree* GetPoints() const { return _points; }
  int GetNumberOfPoints() const;
  // The point at exactly that time, or null.
  VORTFailureIntensityPoint* LookForPoint(double time) const;

  // Overwrites the probability and failure intensity of the point at exactly that time, or
  // inserts a new point; returns it (owned by the curve).
  VORTFailureIntensityPoint* AddPoint(double time, double probability, double failureIntensity);
  // Total time during which the failure intensity, read as straight segments between points,
  // lies within [low, high]; 0 for fewer than two points.
  double GetSojournTime(double low, double high) const;

  // Null-safe delete callback.
  static void Delete(void* curve);

private:
  QUILAVLTree* _points;
};
