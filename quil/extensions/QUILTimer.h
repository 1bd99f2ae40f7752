// QUILTimer: accumulated running time of an engine task, on the wall clock and on the processor
// clock, over any number of start-stop pairs.
#pragma once

#include <cstdint>
#include <ctime>

// Counted as "QUILTimer".
class QUILTimer {
public:
  // No name, totals 0.
  QUILTimer();
  // Releases the name.
  ~QUILTimer();
  QUILTimer(const QUILTimer&) = delete;
  QUILTimer& operator=(const QUILTimer&) = delete;

  const char* GetName() const { return _name; }
  // A copy of the name (null clears it).
  void SetName(const char* name);
  double GetElapsedSeconds() const { return _elapsedSeconds; }
  long GetElapsedTicks() const { return _elapsedTicks; }
  // For readers that keep their own totals; the ticks are those of the processor clock.
  void SetElapsedTime(double seconds, long ticks);

  // Records the current calendar time and processor clock.
  void Start();
  // Adds the time since the last Start to both totals.
  void Stop();
  // A new raw string released by the caller: the wall-clock total ("%g") when it is 60 seconds
  // or more, else the processor time as seconds and two digits of hundredths.
  char* ToString() const;

private:
  char* _name;
  double _elapsedSeconds;
  long _elapsedTicks;
  std::int64_t _startTime;
  std::clock_t _startTicks;
};
