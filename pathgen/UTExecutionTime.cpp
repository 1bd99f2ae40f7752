// UTExecutionTime: calendar-time measurement of a run and its duration in words.
#include "pathgen/UTExecutionTime.h"

#include <cmath>
#include <ctime>

namespace {
// Records two calendar times and words them as local times or as the duration between them. Start
// and stop are taken around the run, then the Print methods read both; a time never recorded is 0
// and prints as the epoch. If the local time can't be obtained, the text is the lead alone.
UTString LocalTime(char const* lead, long long when) {
  time_t t = static_cast<time_t>(when);
  char buffer[80] = {0};
  struct tm* local = localtime(&t);
  if (local) strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S %Z", local);
  UTString text(lead);
  text.Append(buffer);
  return text;
}
}  // namespace

UTExecutionTime::UTExecutionTime() : m_Start(0), m_Stop(0) {}

long long UTExecutionTime::StartExecutionTime() {
  m_Start = static_cast<long long>(time(nullptr));
  return m_Start;
}

long long UTExecutionTime::StopExecutionTime() {
  m_Stop = static_cast<long long>(time(nullptr));
  return m_Stop;
}

void UTExecutionTime::SetExecutionTimes(long long start, long long stop) {
  m_Start = start;
  m_Stop = stop;
}

UTString UTExecutionTime::PrintStartExecutionTime() const {
  return LocalTime("Start time: ", m_Start);
}

UTString UTExecutionTime::PrintStopExecutionTime() const {
  return LocalTime("Stop time: ", m_Stop);
}

UTString UTExecutionTime::PrintExecutionTime() const {
  UTString text("Total time: ");
  text.Append(PrintDuration(difftime(static_cast<time_t>(m_Stop), static_cast<time_t>(m_Start))));
  return text;
}

UTString UTExecutionTime::PrintDuration(double d) {
  // From the largest unit down; once one unit is written every smaller one is too, zero
  // included. The singular serves 0 and 1, except for years, written only from 1 on.
  struct Unit {
    double seconds;
    char const* one;
    char const* many;
  };
  static const Unit units[] = {{86400.0, " day ", " days "},
                               {3600.0, " hour ", " hours "},
                               {60.0, " minute ", " minutes "}};
  UTString text;
  bool written = false;
  // A year counts as 365 days, leap years ignored: 366 days, 31622400 seconds, read "1 year 1 day
  // 0 hour 0 minute 0 second".
  long long years = static_cast<long long>(std::floor(d / 31536000.0));
  if (years > 0) {
    text.Append(UTString::ToString_Int64(years));
    text.Append(years == 1 ? " year " : " years ");
    d -= static_cast<double>(years) * 31536000.0;
    written = true;
  }
  for (Unit const& unit : units) {
    // With 3600 seconds the day is skipped, the hour is written and sets written, and the rest
    // follow as zeros: "1 hour 0 minute 0 second".
    long long count = static_cast<long long>(std::floor(d / unit.seconds));
    if (count > 0 || written) {
      text.Append(UTString::ToString_Int64(count));
      text.Append(count <= 1 ? unit.one : unit.many);
      // Leaves less than one of this unit for the smaller ones, which is why the table must run
      // from large to small.
      d -= static_cast<double>(count) * unit.seconds;
      written = true;
    }
  }
  long long seconds = static_cast<long long>(std::floor(d));
  if (seconds > 0 || written) {
    text.Append(UTString::ToString_Int64(seconds));
    text.Append(seconds <= 1 ? " second" : " seconds");
  } else {
    // Reached below one second, and also for a negative duration, as when stop precedes start: no
    // count is then above zero.
    text.Append("0 seconds");
  }
  return text;
}
