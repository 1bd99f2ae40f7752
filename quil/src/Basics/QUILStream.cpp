// QUILStream: the shared part of the library's character streams: counters, trace echo,
// significant digits and the non-virtual Put and Putln forms.
#include "quil/src/Basics/QUILStream.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "quil/src/Basics/QUILConstant.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"

// Gives derived streams their common state and the calls built on a few virtual ones. The virtual
// reads and writes here do nothing or report the end, so a derived stream overrides those it
// supports. Each Putln form hands its value to the matching Put and then to Putln(), which ends
// the line and flushes. The protected helpers turn values and escaped texts into calls of
// Put(const char*) and Put(char), and keep the line count and the trace echo.
QUILStream::QUILStream(bool isInputStream)
    : _isInputStream(isInputStream), _buffer(new QUILString(32, 32)), _lineNumber(0),
      _significantDigitNumber(6), _traceStream(nullptr) {}

QUILStream::~QUILStream() { delete _buffer; }

FILE* QUILStream::GetFile() { return nullptr; }
char QUILStream::GetChar() { return -1; }
void QUILStream::UnGetChar(char) {}
int QUILStream::IsAtEnd() { return 1; }
// A value given to a Put form that the derived stream does not override is dropped without an
// error.
void QUILStream::Put(char) {}
void QUILStream::Put(int) {}
#if QUIL_ENGINE_BUILD
void QUILStream::Put(const char*, int) {}
#endif
void QUILStream::Put(long) {}
#if QUIL_ENGINE_BUILD
void QUILStream::Put(const char*, long) {}
#endif
void QUILStream::Put(int64) {}
#if QUIL_ENGINE_BUILD
void QUILStream::Put(const char*, int64) {}
#endif
void QUILStream::Put(float) {}
void QUILStream::Put(const char*, float) {}
void QUILStream::Put(double) {}
void QUILStream::Put(const char*, double) {}
void QUILStream::Put(const char*) {}
void QUILStream::Flush() {}
void QUILStream::Close() {}

bool QUILStream::IsInputStream() const { return _isInputStream; }

int QUILStream::GetSignificantDigitNumber() const { return _significantDigitNumber; }

void QUILStream::SetSignificantDigitNumber(int number) { _significantDigitNumber = number; }

int QUILStream::GetLineNumber() const { return _lineNumber; }

void QUILStream::ResetLineNumber() { _lineNumber = 0; }

QUILStream* QUILStream::GetTraceStream() const { return _traceStream; }

void QUILStream::SetTraceStream(QUILStream* traceStream) { _traceStream = traceStream; }

void QUILStream::ResetTraceStream() { _traceStream = nullptr; }

void QUILStream::Put(QUILString* string) {
  if (string != nullptr) Put(string->GetAscii());
}

void QUILStream::Put(void* address) { _PutFormatted("%p", address); }

// The type picks the Put overload, so a constant looks just like the plain value written directly;
// a double follows the significant-digit number.
void QUILStream::Put(QUILConstant* constant) {
  if (constant == nullptr) return;
  switch (constant->GetType()) {
  case QUILConstant::NIL: Put("nil"); break;
  case QUILConstant::BOOL: Put(constant->ToBool() ? 1 : 0); break;
  case QUILConstant::INT: Put(constant->ToInt()); break;
  case QUILConstant::DOUBLE: Put(constant->ToDouble()); break;
  case QUILConstant::STRING: Put(static_cast<const char*>(constant->ToString())); break;
  case QUILConstant::POINTER: Put(constant->ToPointer()); break;
  }
}

// The newline goes through the virtual Put(char), so a derived stream handles it like any other
// character.
void QUILStream::Putln() {
  Put('\n');
  Flush();
}

void QUILStream::Putln(char c) {
  Put(c);
  Putln();
}

void QUILStream::Putln(int value) {
  Put(value);
  Putln();
}

void QUILStream::Putln(long value) {
  Put(value);
  Putln();
}

void QUILStream::Putln(int64 value) {
  Put(value);
  Putln();
}

void QUILStream::Putln(float value) {
  Put(value);
  Putln();
}

void QUILStream::Putln(const char* format, float value) {
  Put(format, value);
  Putln();
}

void QUILStream::Putln(double value) {
  Put(value);
  Putln();
}

void QUILStream::Putln(const char* format, double value) {
  Put(format, value);
  Putln();
}

// A null text still ends the line, since only the Put part writes nothing.
void QUILStream::Putln(const char* text) {
  Put(text);
  Putln();
}

void QUILStream::Putln(QUILString* string) {
  Put(string);
  Putln();
}

void QUILStream::Putln(void* address) {
  Put(address);
  Putln();
}

void QUILStream::Putln(QUILConstant* constant) {
  Put(constant);
  Putln();
}

void QUILStream::_PutFormatted(const char* format, ...) {
  // Short texts use the scratch; a longer one (a wide "%f" of a large value, many digits) gets
  // a cell of its own rather than overrunning a fixed buffer.
  char scratch[64];
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  // The first vsnprintf uses up its argument list, so the second pass for a long text needs this
  // copy, which each way out must end.
  va_copy(again, arguments);
  int length = std::vsnprintf(scratch, sizeof scratch, format, arguments);
  va_end(arguments);
  if (length < 0) {
    va_end(again);
    return;
  }
  // The length leaves out the terminating zero: 63 characters fit the 64-byte scratch, 64 do not
  // and take a cell of 65 bytes.
  if (length < static_cast<int>(sizeof scratch)) {
    va_end(again);
    Put(static_cast<const char*>(scratch));
    return;
  }
  char* text = static_cast<char*>(QUILMemoryManager::NewCell(static_cast<size_t>(length) + 1));
  if (text == nullptr) {
    va_end(again);
    throw std::bad_alloc();
  }
  std::vsnprintf(text, static_cast<size_t>(length) + 1, format, again);
  va_end(again);
  Put(static_cast<const char*>(text));
  QUILMemoryManager::DeleteCell(text);
}

// Only a newline moves the count, by whatever lineDelta the caller passes, while every character
// is echoed when a trace stream is set.
void QUILStream::_CountAndEcho(char c, int lineDelta) {
  if (c == '\n') _lineNumber += lineDelta;
  if (_traceStream != nullptr) _traceStream->Put(c);
}

void QUILStream::_BuildDigitsFormat(char* format, size_t size) const {
  // A negative number of digits has no meaning in a format: the default precision then.
  if (_significantDigitNumber < 0) {
    std::snprintf(format, size, "%%g");
  } else {
    // The doubled percent sign leaves one in the result: 6 digits give "%.6g".
    std::snprintf(format, size, "%%.%dg", _significantDigitNumber);
  }
}

void QUILStream::_PutEscaped(const char* text) {
  if (text == nullptr) return;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '\\') {
      Put(*p);
      continue;
    }
    switch (p[1]) {
    // Returns at once, because the step over the second character below would carry p past the
    // terminating zero.
    case '\0': Put('\\'); return;
    case '"': Put('"'); break;
    case '\\': Put('\\'); break;
    case 'n': Put('\n'); break;
    case 't': Put('\t'); break;
    default:
      Put('\\');
      Put(p[1]);
      break;
    }
    // Skips the second character of the pair, so that of two backslashes in a row the second does
    // not start a new escape.
    ++p;
  }
}
