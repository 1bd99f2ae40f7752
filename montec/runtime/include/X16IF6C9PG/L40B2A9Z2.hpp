// L40B2A9Z2: an indicator of the generated model, one statistic of one observer. The generated
// model calls it at the start of each history, around firings, at the chosen date and at the end;
// each history gives one value, whose mean, standard deviation, confidence intervals and
// distribution in bins are printed into the result object.
//
// Value of one history, by operator (v the indicator's value, t the mission time):
//   0 has-value 1 when the observer equals v at t, else 0; 8 value: the observer at t;
//   1 sojourn-time: time spent equal to v in [0, t]; 9 mean-value: time average over [0, t];
//   2 number-of-occurrences, 4 mean-time-between-occurrences: changes into v after date 0;
//   3 first-occurrence-date: first date equal to v (histories where it never is are left out);
//   5 had-value: 1 when the observer equalled v at some date of [0, t];
//   6 sequence: end-of-firing calls; 7 trace: changes of the observer's value;
//   10 firings, 12 mean-time-between-firings: firings of the event; 13 has-been-fired: 1 when
//   it fired; 11 first-firing-date: date of the first firing (histories without are left out).
// The class of trace indicators also serves the four firing operators, which get no operator
// argument: the indicator's name tells which of them it is when it is the operator's word, and
// otherwise the first firing call (with or without date) makes it 11 or 10.
#pragma once

#include <string>
#include <vector>

#include "XSW6XBAAJQ/PFMG6IM97.hpp"
#include "XSW6XBAAJQ/VNAJP34FRSZV.hpp"

class U4VQ1T37DMQ3;
class UMDVIUR54V;

class L40B2A9Z2
{
public:
  typedef OUY6DWYY9I::HGY0E9N7M (*EventMapping)(void*);

  L40B2A9Z2(int op, const char* name);
  L40B2A9Z2(int op, const char* name, double value);
  L40B2A9Z2(int op, const char* name, double value, EventMapping events);
  virtual ~L40B2A9Z2() = default;

  int GetOperator() const { return m_Operator; }
  const std::string& GetName() const { return m_Name; }
  const OUY6DWYY9I::Sample& GetSample() const { return m_Sample; }

  bool JSA1RQ879U = false; // measured at the mission time only
  bool EI4C7C9YL = false;  // the mean is printed
  bool ZFF9LQMQUQ = false; // the standard deviation is printed

  // A confidence interval of this level is printed.
  void CM3P37KVI4(double level);
  // The distribution of the values is printed in this number of bins (shrink factor kept only).
  void B8F7VAFG1W2V(int bins, int shrink);

  // Before history i.
  void NDTYDKWE(int i);
  // At the reset of a history, with the observer's initial value where the operator needs it.
  void SA0IJ58C6UOL3();
  void SA0IJ58C6UOL3(double value);
  // Before the action of a firing of the observed event, with the date where needed.
  void HZP4ZEQR7X8();
  void HZP4ZEQR7X8(double date);
  // After a firing that may have changed the observer.
  void N79IV8YMTG(double date, double value);
  void N79IV8YMTG(double date, double value, UMDVIUR54V** firing);
  // At the chosen date: nothing, the date (1, 9) or the value (0, 8), or both (4).
  void P0KS6HXWJW();
  void P0KS6HXWJW(double dateOrValue);
  void P0KS6HXWJW(double date, double value);
  // At the end of a history (mission-time-only indicators and traces).
  void LVQ0YBSP(double date);
  void LVQ0YBSP(double date, double value);
  // Prints the requested statistics into the result object.
  void NN2ZQBIYK2DY(U4VQ1T37DMQ3* results);
  void NN2ZQBIYK2DY(U4VQ1T37DMQ3* results, bool quantiles);

private:
  void Begin(bool hasValue, double value);
  void Advance(double date, double value);
  void Close(double date);
  void Record();
  void FinishPending();

  int m_Operator;
  std::string m_Name;
  double m_Value = 0.0; // the value the operator compares with
  EventMapping m_Events = nullptr;
  std::vector<double> m_Levels;
  int m_Bins = 0;
  int m_Shrink = 1000;
  OUY6DWYY9I::Sample m_Sample;

  // The history in progress.
  bool m_Open = false;
  bool m_Known = false;   // the observer's current value is known
  double m_Current = 0.0;
  double m_Since = 0.0;   // date of the last change taken into account
  double m_Sum = 0.0;     // sojourn time or integral of the value
  long long m_Count = 0;
  double m_First = -1.0;  // first date; -1 while none
  bool m_Seen = false;
  bool m_Recorded = false;
};

namespace OUY6DWYY9I
{
// The indicator classes of one operator; the observer's type only changes the constructor's
// value argument, which every class takes as a real.
template <int OPERATOR> class IndicatorOf : public L40B2A9Z2
{
public:
  explicit IndicatorOf(const char* name) : L40B2A9Z2(OPERATOR, name) {}
  IndicatorOf(const char* name, double value) : L40B2A9Z2(OPERATOR, name, value) {}
  IndicatorOf(const char* name, double value, EventMapping events)
    : L40B2A9Z2(OPERATOR, name, value, events) {}
};
} // namespace OUY6DWYY9I
