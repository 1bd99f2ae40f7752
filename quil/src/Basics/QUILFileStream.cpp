// QUILFileStream: QUILStream over a C file that the caller opened.
#include "quil/src/Basics/QUILFileStream.h"

#include <cstdio>
#include <typeinfo>

#if defined(__GLIBC__) && __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define QUIL_HAS_SINGLE_THREADED_FLAG 1
#else
#define QUIL_HAS_SINGLE_THREADED_FLAG 0
#endif

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"

namespace {

const char* const kClassName = "QUILFileStream";

// One run of a text. The C library's locked write costs two atomic operations a call, which
// dominate short pieces such as tags and names; like its own character output, it is skipped
// while the process has a single thread.
void WriteRun(const char* run, size_t length, FILE* file) {
#if QUIL_HAS_SINGLE_THREADED_FLAG
  if (__libc_single_threaded) {
    fwrite_unlocked(run, 1, length, file);
    return;
  }
#endif
  std::fwrite(run, 1, length, file);
}

}  // namespace

QUILFileStream::QUILFileStream(bool isInputStream, FILE* file)
    : QUILStream(isInputStream), _file(file) {
  QUILMemoryManager::TraceNew(this, kClassName);
}

QUILFileStream::~QUILFileStream() { QUILMemoryManager::TraceDelete(this, kClassName); }

void QUILFileStream::Delete(void* stream) { delete static_cast<QUILFileStream*>(stream); }

FILE* QUILFileStream::GetFile() { return _file; }

void QUILFileStream::SetFile(FILE* file) { _file = file; }

bool QUILFileStream::_IsWritable() const { return !_isInputStream && _file != nullptr; }

char QUILFileStream::GetChar() {
  if (_isInputStream == false || _file == nullptr) return -1;
  char c;
  if (_buffer->IsEmpty()) {
    int read = std::fgetc(_file);
    if (read == EOF) return -1;
    c = static_cast<char>(read);
  } else {
    _buffer->PopChar(c);
  }
  _CountAndEcho(c, 1);
  return c;
}

void QUILFileStream::UnGetChar(char c) {
  if (_isInputStream == false || _file == nullptr) return;
  _buffer->Append(c);
  _CountAndEcho(c, -1);
}

int QUILFileStream::IsAtEnd() {
  if (_isInputStream == false || _file == nullptr) return 1;
  char c = GetChar();
  if (c == -1) return 1;
  // The end value is not put back: it would pile up in the buffer at each question.
  UnGetChar(c);
  return 0;
}

void QUILFileStream::Put(char c) {
  if (!_IsWritable()) return;
  std::fputc(static_cast<unsigned char>(c), _file);
  if (_traceStream != nullptr) _traceStream->Put(c);
}

void QUILFileStream::Put(int value) {
  if (_IsWritable()) _PutFormatted("%d", value);
}

void QUILFileStream::Put(long value) {
  if (_IsWritable()) _PutFormatted("%ld", value);
}

void QUILFileStream::Put(int64 value) {
  if (_IsWritable()) _PutFormatted("%lld", value);
}

#if QUIL_ENGINE_BUILD
void QUILFileStream::Put(const char* format, int value) {
  if (_IsWritable()) _PutFormatted(format, value);
}

void QUILFileStream::Put(const char* format, long value) {
  if (_IsWritable()) _PutFormatted(format, value);
}

void QUILFileStream::Put(const char* format, int64 value) {
  if (_IsWritable()) _PutFormatted(format, value);
}
#endif

void QUILFileStream::Put(float value) {
  char format[32];
  _BuildDigitsFormat(format, sizeof format);
  Put(format, value);
}

void QUILFileStream::Put(const char* format, float value) {
  if (_IsWritable()) _PutFormatted(format, static_cast<double>(value));
}

void QUILFileStream::Put(double value) {
  char format[32];
  _BuildDigitsFormat(format, sizeof format);
  Put(format, value);
}

void QUILFileStream::Put(const char* format, double value) {
  if (_IsWritable()) _PutFormatted(format, value);
}

void QUILFileStream::Put(const char* text) {
  if (!_IsWritable() || text == nullptr) return;
  // A text goes out character by character through the virtual Put(char). When that cannot be
  // observed (this very class, no echo), the runs between backslashes are written in one call:
  // the same bytes, without a library call per character.
  if (_traceStream != nullptr || typeid(*this) != typeid(QUILFileStream)) {
    _PutEscaped(text);
    return;
  }
  const char* p = text;
  for (;;) {
    // The pieces are mostly short (tags, names, values): a plain scan beats a library search.
    const char* end = p;
    while (*end != '\0' && *end != '\\') ++end;
    if (end != p) WriteRun(p, static_cast<size_t>(end - p), _file);
    p = end;
    if (*p == '\0') return;
    char escaped = p[1];
    switch (escaped) {
    case '\0': std::fputc('\\', _file); return;
    case '"': std::fputc('"', _file); break;
    case '\\': std::fputc('\\', _file); break;
    case 'n': std::fputc('\n', _file); break;
    case 't': std::fputc('\t', _file); break;
    default:
      std::fputc('\\', _file);
      std::fputc(static_cast<unsigned char>(escaped), _file);
      break;
    }
    p += 2;
  }
}

void QUILFileStream::Flush() {
  if (_file == nullptr) return;
  std::fflush(_file);
  if (_traceStream != nullptr) _traceStream->Flush();
}

void QUILFileStream::Close() {
  if (_file == nullptr) return;
  Flush();
  if (_file != stdin && _file != stdout && _file != stderr) std::fclose(_file);
  _file = nullptr;
  _buffer->Flush();
  _lineNumber = 0;
}
