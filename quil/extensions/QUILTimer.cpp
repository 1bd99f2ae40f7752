// QUILTimer: wall-clock and processor running times of engine tasks.
#include "quil/extensions/QUILTimer.h"

#include <cstdio>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

// Adds up the time between Start and Stop on two clocks, calendar time in seconds and processor
// time in ticks. Each Stop adds to the totals, so a task can run in several stretches. A second
// Start without a Stop drops the stretch under way.
QUILTimer::QUILTimer()
    : _name(nullptr), _elapsedSeconds(0), _elapsedTicks(0), _startTime(0), _startTicks(0) {
  QUILMemoryManager::TraceNew(this, "QUILTimer");
}

QUILTimer::~QUILTimer() {
  QUILMemoryManager::TraceDelete(this, "QUILTimer");
  if (_name != nullptr) QUILRawString::Delete(_name);
}

void QUILTimer::SetName(const char* name) {
  // Copied before the old name is released, so the timer's own name can be passed in.
  char* copy = QUILRawString::Copy(name);
  if (_name != nullptr) QUILRawString::Delete(_name);
  _name = copy;
}

void QUILTimer::SetElapsedTime(double seconds, long ticks) {
  _elapsedSeconds = seconds;
  _elapsedTicks = ticks;
}

void QUILTimer::Start() {
  _startTime = static_cast<std::int64_t>(std::time(nullptr));
  _startTicks = std::clock();
}

void QUILTimer::Stop() {
  _elapsedSeconds += std::difftime(std::time(nullptr), static_cast<std::time_t>(_startTime));
  _elapsedTicks += static_cast<long>(std::clock() - _startTicks);
}

char* QUILTimer::ToString() const {
  char text[64];
  if (_elapsedSeconds >= 60) {
    std::snprintf(text, sizeof text, "%g", _elapsedSeconds);
  } else {
    // Ticks of the processor clock, CLOCKS_PER_SEC a second.
    long perSecond = static_cast<long>(CLOCKS_PER_SEC);
    long seconds = _elapsedTicks / perSecond;
    // With 1000000 ticks a second, 2050000 ticks give 2 seconds and 5 hundredths, printed as 2.05.
    // Further digits are cut off, not rounded.
    long hundredths = (_elapsedTicks % perSecond) * 100 / perSecond;
    std::snprintf(text, sizeof text, hundredths >= 10 ? "%ld.%ld" : "%ld.0%ld", seconds,
                  hundredths);
  }
  return QUILRawString::Copy(text);
}
