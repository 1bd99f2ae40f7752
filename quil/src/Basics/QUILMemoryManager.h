// QUILMemoryManager: process-wide allocation accountant of the QUIL library and its programs:
// the balance of reported objects, the zero-filling global allocation, the trace and dump files.
#pragma once

#include <cstddef>

// Every object reports its construction (TraceNew) and destruction (TraceDelete) with its class
// name; the balance is the number of reported objects alive. The trace file
// "quil-allocations.txt" and the dump file "quil-dump.txt" are opened in append mode for each
// write and closed again, in the current directory.
class QUILMemoryManager {
public:
  // Balance 0, tracing off (engine build: and the negative-balance flag cleared).
  static void Start();
  // Appends the stop line while tracing; a non-zero balance goes to standard error and the dump
  // file (engine build: only while tracing). Resets nothing.
  static void Stop();

  static long GetAllocationBalance();
  static bool IsTracingAllocations();
  static void SetTraceAllocations(bool trace);
#if !QUIL_ENGINE_BUILD
  // Whether releasing a null pointer through DeleteCell is dumped (on from the start). The
  // engine build has no such flag: the trace flag governs that dump.
  static void SetTraceNullPointerDeletions(bool trace);
#endif

  // A zero-filled block of size bytes. When the system cannot supply it the "MemoryOverflow"
  // report is dumped and null comes back (engine build: dumped only while tracing, then
  // QUILException code 0 is raised; null never comes back).
  static void* NewCell(size_t size);
  // Grows (or shrinks) a block made by NewCell, zero-filling the added bytes; the string
  // buffers grow through it. On failure the report is dumped, null comes back and the old block
  // is left as it was.
  static void* ResizeCell(void* cell, size_t oldSize, size_t newSize);
  // Frees a non-null block; a null block frees nothing and is dumped when that report is on
  // (engine build: dumped while tracing, then QUILException code 1 is raised).
  static void DeleteCell(void* cell);
  // A zero-filled cell for one of the many small objects of the engine's models (terms,
  // declarations, list cells, attributes), under NewCell's failure rules. Engine build: cells of
  // up to kPooledCellLimit bytes come from huge-page blocks, reused through a free list per
  // size; the blocks go back to the system once no pooled cell is in use. guardlint's build
  // and a sanitizer build: NewCell. The cell goes back through DeletePooledCell with the size
  // asked for, never through DeleteCell or the global operators.
  static void* NewPooledCell(size_t size);
  static void DeletePooledCell(void* cell, size_t size);
  static constexpr size_t kPooledCellLimit = 512;

  // Count one object; while tracing, appends its "New" line with the balance before the count.
  // Every object of every model passes here and below, so the plain count stays inline.
  static void TraceNew(void* cell, const char* className) {
    if (!_traceAllocations) {
      ++_allocationBalance;
      return;
    }
    _TraceNew(cell, className);
  }
  // Uncount one object; while tracing, appends its "Delete" line with the balance after it.
  // A balance below 0 is dumped and ends the process with status 1 (engine build: a library
  // must never end its host, so the first such report since Start is dumped and the fault is
  // recorded for HasNegativeBalance instead).
  static void TraceDelete(void* cell, const char* className) {
    if (!_traceAllocations && _allocationBalance > 0) {
      --_allocationBalance;
      return;
    }
    _TraceDelete(cell, className);
  }
#if QUIL_ENGINE_BUILD
  // The balance fell below 0 since the last Start.
  static bool HasNegativeBalance();
#endif
  // While tracing, appends a "DebugPoint" line with the text.
  static void TraceAllocationDebugPoint(const char* text);
  // Appends the balance and the text to the trace file, tracing or not.
  static void TraceAllocationBalance(const char* text);

  // Appends a time-stamped report to "quil-dump.txt"; dropped when the file cannot be opened.
  static void Dump(const char* message);
  // Append to the named file (standard error when fileName is null or cannot be opened).
  static void Trace(const char* fileName, int value);
  static void Trace(const char* fileName, double value);
  // The library's own formatter: %c %s %d %l %f %g take an argument; backslash-t, -n and -\ are
  // a tab, a newline and one backslash; any other backslash pair is written as it stands.
  static void Trace(const char* fileName, const char* format, ...);

  // Test seam: the n-th allocation from now (NewCell or ResizeCell) fails as if the system had
  // no memory left; 0 switches the seam off.
  static void FailAllocationAfter(long n);
  // Allocations still to go before the one that fails (0 when the seam is off).
  static long GetFailingAllocationCountdown() { return _failingAllocationCountdown; }

private:
  // TraceNew and TraceDelete with their lines and the negative-balance report.
  static void _TraceNew(void* cell, const char* className);
  static void _TraceDelete(void* cell, const char* className);
  static bool _IsAllocationFailing();
  static void _ReportMemoryOverflow();
  // Writes a line prepared by the manager itself: backslash pairs as the formatter reads them,
  // a "%" written as it stands since such a line carries no argument.
  static void _TraceLine(const char* line);

  static int _allocationBalance;
  static bool _traceAllocations;
#if QUIL_ENGINE_BUILD
  static bool _negativeBalance;
#endif
#if !QUIL_ENGINE_BUILD
  static bool _traceNullPointerDeletions;
#endif
  static const char* _traceFileName;
  static long _failingAllocationCountdown;
};
