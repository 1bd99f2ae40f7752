// QUILMemoryManager: the allocation balance, the zero-filling allocation cells and the trace and
// dump files of the QUIL library.
#include "quil/src/Basics/QUILMemoryManager.h"

#if !QUIL_ENGINE_BUILD
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#if QUIL_ENGINE_BUILD
#include "quil/extensions/QUILException.h"
#endif

int QUILMemoryManager::_allocationBalance = 0;
bool QUILMemoryManager::_traceAllocations = false;
#if QUIL_ENGINE_BUILD
bool QUILMemoryManager::_negativeBalance = false;
#endif
#if !QUIL_ENGINE_BUILD
bool QUILMemoryManager::_traceNullPointerDeletions = true;
#endif
const char* QUILMemoryManager::_traceFileName = "quil-allocations.txt";
long QUILMemoryManager::_failingAllocationCountdown = 0;

namespace {

const char* const kDumpFileName = "quil-dump.txt";

// Above this size a cell comes from calloc.
constexpr size_t kLargeCell = 4096;

#if !QUIL_ENGINE_BUILD
// Loading a large model builds millions of small cells: with 4 KiB pages the first touch of
// each page costs more than the loading itself (perf: most of the reader's time on one store
// into fresh heap). The heap therefore grows in large steps, each marked as a candidate for
// huge pages before it is used. Programs only: the engine's variant lives in a shared library
// and leaves its host's heap as it is.
constexpr size_t kHeapStep = size_t{32} << 20;
constexpr uintptr_t kPage = 4096;
char* g_AdvisedHeapTop = nullptr;

// Advises the part of the heap added since the last call.
void WatchHeap() {
  char* top = static_cast<char*>(sbrk(0));
  if (top == reinterpret_cast<char*>(-1) || top <= g_AdvisedHeapTop) return;
  if (g_AdvisedHeapTop == nullptr) {
    mallopt(M_TOP_PAD, static_cast<int>(kHeapStep));
    // Without fast bins a freed cell merges with its free neighbours at once. With them, the
    // millions of cells freed while reading piled up until the next large request, which then
    // sorted them all in one pass (perf: a tenth of a large model's run, most of it at the
    // report's first line); the run is a sixth shorter without them.
    mallopt(M_MXFAST, 0);
    // Nor is the heap's top given back while the program runs: the cells freed as each element
    // of a large file is dropped sat at the top, so the heap shrank and grew again, and every
    // regrowth came back as fresh pages to clear (perf: the kernel cleared half as much again
    // as the peak); their memory serves the next cells instead.
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  } else {
    uintptr_t from = reinterpret_cast<uintptr_t>(g_AdvisedHeapTop) & ~(kPage - 1);
    uintptr_t to = (reinterpret_cast<uintptr_t>(top) + kPage - 1) & ~(kPage - 1);
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  }
  g_AdvisedHeapTop = top;
}
#endif
#if QUIL_ENGINE_BUILD
const char* const kDumpBanner = "QUIL version 1.5.1 ";
#else
const char* const kDumpBanner = "QUIL version 1.4.2 ";
#endif

// The output of a trace: the named file in append mode, or standard error when there is no
// name or the file cannot be opened.
FILE* OpenTraceOutput(const char* fileName) {
  FILE* file = fileName != nullptr ? std::fopen(fileName, "a") : nullptr;
  return file != nullptr ? file : stderr;
}

void CloseTraceOutput(FILE* file) {
  std::fflush(file);
  if (file != stderr) std::fclose(file);
}

// Writes a backslash pair as the trace formatter reads it; returns the characters consumed
// (1 for a backslash that ends the text).
int PutEscape(FILE* file, const char* p) {
  switch (p[1]) {
  case '\0': return 1;
  case 't': std::fputc('\t', file); break;
  case 'n': std::fputc('\n', file); break;
  case '\\': std::fputc('\\', file); break;
  default:
    std::fputc('\\', file);
    std::fputc(p[1], file);
    break;
  }
  return 2;
}

// glibc's calloc never takes a cell from the per-thread cache that free fills, so every small
// cell went through the main allocator; malloc reuses cached cells (an engine run on a
// 5,000-event tree about 5% shorter). Large cells keep calloc, whose fresh pages need no
// clearing.
void* ZeroedCell(size_t size) {
  if (size > kLargeCell) return std::calloc(size, 1);
  void* cell = std::malloc(size);
  if (cell == nullptr) return nullptr;
  // GCC folds a malloc followed by a memset of zero into calloc, which undid the point of this
  // function (callgrind: every cell through calloc); the empty statement keeps them apart.
  asm volatile("" : : "r"(cell) : "memory");
  std::memset(cell, 0, size);
  return cell;
}

}  // namespace

void QUILMemoryManager::Start() {
  _allocationBalance = 0;
  _traceAllocations = false;
#if QUIL_ENGINE_BUILD
  _negativeBalance = false;
#endif
}

void QUILMemoryManager::Stop() {
  if (_traceAllocations) _TraceLine("QUILMemoryManager::Stop\n");
#if QUIL_ENGINE_BUILD
  // The engine reports a leftover balance only while tracing.
  if (!_traceAllocations) return;
#endif
  if (_allocationBalance != 0) {
    char line[96];
    std::snprintf(line, sizeof line, "QUILMemoryManager::AllocationBalance = %ld\n",
                  static_cast<long>(_allocationBalance));
    std::fputs(line, stderr);
    std::fflush(stderr);
    Dump(line);
  }
}

long QUILMemoryManager::GetAllocationBalance() { return _allocationBalance; }

bool QUILMemoryManager::IsTracingAllocations() { return _traceAllocations; }

void QUILMemoryManager::SetTraceAllocations(bool trace) { _traceAllocations = trace; }

#if !QUIL_ENGINE_BUILD
void QUILMemoryManager::SetTraceNullPointerDeletions(bool trace) {
  _traceNullPointerDeletions = trace;
}
#endif

void QUILMemoryManager::FailAllocationAfter(long n) { _failingAllocationCountdown = n; }

bool QUILMemoryManager::_IsAllocationFailing() {
  if (_failingAllocationCountdown <= 0) return false;
  return --_failingAllocationCountdown == 0;
}

void QUILMemoryManager::_ReportMemoryOverflow() {
#if QUIL_ENGINE_BUILD
  // The engine never sees null from an allocation: exhaustion ends the script run.
  if (_traceAllocations) Dump("QUILMemoryManager::MemoryOverflow\n");
  QUILException::Raise(QUILException::MEMORY_OVERFLOW);
#else
  Dump("QUILMemoryManager::MemoryOverflow\n");
#endif
}

void* QUILMemoryManager::NewCell(size_t size) {
  // calloc(0) may give null on success; one byte keeps null meaning exhaustion.
  void* cell = _IsAllocationFailing() ? nullptr : ZeroedCell(size != 0 ? size : 1);
  if (cell == nullptr) {
    _ReportMemoryOverflow();
    return cell;
  }
#if !QUIL_ENGINE_BUILD
  // Only a cell beyond the part already advised can come from a grown heap.
  if (static_cast<char*>(cell) + size > g_AdvisedHeapTop) WatchHeap();
#endif
  return cell;
}

void* QUILMemoryManager::ResizeCell(void* cell, size_t oldSize, size_t newSize) {
  if (cell == nullptr) return NewCell(newSize);
  void* grown = _IsAllocationFailing() ? nullptr : std::realloc(cell, newSize != 0 ? newSize : 1);
  if (grown == nullptr) {
    _ReportMemoryOverflow();
    return nullptr;
  }
  if (newSize > oldSize) std::memset(static_cast<char*>(grown) + oldSize, 0, newSize - oldSize);
  return grown;
}

void QUILMemoryManager::DeleteCell(void* cell) {
  if (cell != nullptr) {
    std::free(cell);
    return;
  }
#if QUIL_ENGINE_BUILD
  if (_traceAllocations) Dump("QUILMemoryManager::NullPointerDeletion.\n");
  QUILException::Raise(QUILException::NULL_POINTER_DELETION);
#else
  if (_traceNullPointerDeletions) Dump("QUILMemoryManager::NullPointerDeletion.\n");
#endif
}

void QUILMemoryManager::_TraceNew(void* cell, const char* className) {
  if (_traceAllocations) {
    char line[512];
    std::snprintf(line, sizeof line, "QUILMemoryManager::New %p/%s [%ld]\n", cell, className,
                  static_cast<long>(_allocationBalance));
    _TraceLine(line);
  }
  ++_allocationBalance;
}

void QUILMemoryManager::_TraceDelete(void* cell, const char* className) {
  --_allocationBalance;
  char line[512];
  if (_traceAllocations) {
    std::snprintf(line, sizeof line, "QUILMemoryManager::Delete %p/%s [%ld]\n", cell, className,
                  static_cast<long>(_allocationBalance));
    _TraceLine(line);
  }
  if (_allocationBalance < 0) {
#if QUIL_ENGINE_BUILD
    if (_negativeBalance) return;
#endif
    std::snprintf(line, sizeof line,
                  "QUILMemoryManager::NegativeAllocationBalance Delete %p/%s [%ld]\n", cell,
                  className, static_cast<long>(_allocationBalance));
    Dump(line);
#if QUIL_ENGINE_BUILD
    _negativeBalance = true;
#else
    std::exit(1);
#endif
  }
}

#if QUIL_ENGINE_BUILD
bool QUILMemoryManager::HasNegativeBalance() { return _negativeBalance; }
#endif

void QUILMemoryManager::TraceAllocationDebugPoint(const char* text) {
  if (!_traceAllocations) return;
  char line[512];
  std::snprintf(line, sizeof line, "QUILMemoryManager::DebugPoint %s\n",
                text != nullptr ? text : "");
  _TraceLine(line);
}

void QUILMemoryManager::TraceAllocationBalance(const char* text) {
  char line[512];
  std::snprintf(line, sizeof line, "QUILMemoryManager::AllocationBalance = %ld %s\n",
                static_cast<long>(_allocationBalance), text != nullptr ? text : "");
  _TraceLine(line);
}

void QUILMemoryManager::Dump(const char* message) {
  FILE* file = std::fopen(kDumpFileName, "a");
  if (file == nullptr) return;
  std::time_t now = std::time(nullptr);
  const char* stamp = std::asctime(std::localtime(&now));
  std::fputs(kDumpBanner, file);
  std::fputs(stamp != nullptr ? stamp : "\n", file);
  if (message != nullptr) std::fputs(message, file);
  std::fflush(file);
  std::fclose(file);
}

void QUILMemoryManager::Trace(const char* fileName, int value) {
  Trace(fileName, "%d", value);
}

void QUILMemoryManager::Trace(const char* fileName, double value) {
  Trace(fileName, "%g", value);
}

void QUILMemoryManager::Trace(const char* fileName, const char* format, ...) {
  FILE* file = OpenTraceOutput(fileName);
  va_list arguments;
  va_start(arguments, format);
  const char* p = format != nullptr ? format : "";
  while (*p != '\0') {
    if (*p == '\\') {
      p += PutEscape(file, p);
      continue;
    }
    if (*p != '%') {
      std::fputc(*p++, file);
      continue;
    }
    if (p[1] == '\0') break;
    switch (p[1]) {
    case 'c': std::fputc(static_cast<char>(va_arg(arguments, int)), file); break;
    case 's': {
      const char* text = va_arg(arguments, const char*);
      std::fputs(text != nullptr ? text : "(null)", file);
      break;
    }
    case 'd': std::fprintf(file, "%d", va_arg(arguments, int)); break;
    case 'l': std::fprintf(file, "%ld", va_arg(arguments, long)); break;
    case 'f': std::fprintf(file, "%f", va_arg(arguments, double)); break;
    case 'g': std::fprintf(file, "%g", va_arg(arguments, double)); break;
    default: break;
    }
    p += 2;
  }
  va_end(arguments);
  CloseTraceOutput(file);
}

void QUILMemoryManager::_TraceLine(const char* line) {
  // The line may hold a caller's text (class name, debug-point text); a "%" there has no
  // argument to take, so it is written as it stands instead of being read as a directive.
  FILE* file = OpenTraceOutput(_traceFileName);
  for (const char* p = line; *p != '\0';) {
    if (*p == '\\') {
      p += PutEscape(file, p);
    } else {
      std::fputc(*p++, file);
    }
  }
  CloseTraceOutput(file);
}
