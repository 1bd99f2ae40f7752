// UTExecutionTime: the wall-clock duration of a run, in calendar seconds, written in words for
// pathgen's --execution-time option.
#pragma once

#include "utility/UTString.h"

class UTExecutionTime {
public:
  UTExecutionTime();

  // Record the current calendar time and return it.
  long long StartExecutionTime();
  long long StopExecutionTime();
  long long GetStartExecutionTime() const { return m_Start; }
  long long GetStopExecutionTime() const { return m_Stop; }
  // For tests: set the recorded times.
  void SetExecutionTimes(long long start, long long stop);

  // "Start time: " / "Stop time: " and the local time as "%Y-%m-%d %H:%M:%S %Z".
  UTString PrintStartExecutionTime() const;
  UTString PrintStopExecutionTime() const;
  // "Total time: " and the duration in years, days, hours, minutes and seconds.
  UTString PrintExecutionTime() const;
  // The words of a duration in seconds, without the "Total time: " lead.
  static UTString PrintDuration(double seconds);

private:
  long long m_Start;
  long long m_Stop;
};
