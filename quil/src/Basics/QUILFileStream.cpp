// QUILFileStream: QUILStream over a C file that the caller opened.
#include "quil/src/Basics/QUILFileStream.h"

#include <cstdio>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"

namespace {
const char* const kClassName = "QUILFileStream";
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
  if (_IsWritable()) _PutEscaped(text);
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
