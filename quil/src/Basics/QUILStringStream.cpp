// QUILStringStream: QUILStream over a QUILString owned by the stream.
#include "quil/src/Basics/QUILStringStream.h"

#include <cstdio>
#include <string>
#include <typeinfo>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"

namespace {
const char* const kClassName = "QUILStringStream";
}  // namespace

QUILStringStream::QUILStringStream(bool isInputStream, int size, int sizeIncrement)
    : QUILStream(isInputStream), _string(nullptr), _currentCharIndex(0) {
  QUILMemoryManager::TraceNew(this, kClassName);
  // Sizes below 1 are raised before the cast, since a negative int cast to size_t would ask for an
  // enormous buffer.
  _string = new QUILString(static_cast<size_t>(size > 0 ? size : 1),
                           static_cast<size_t>(sizeIncrement > 0 ? sizeIncrement : 1));
}

QUILStringStream::~QUILStringStream() {
  QUILMemoryManager::TraceDelete(this, kClassName);
  // Strings handed out by CopyString outlive this, as they hold their own reference to the body;
  // the pointer from GetString does not.
  delete _string;
}

void QUILStringStream::Delete(void* stream) { delete static_cast<QUILStringStream*>(stream); }

QUILString* QUILStringStream::GetString() { return _string; }

QUILString* QUILStringStream::CopyString() { return new QUILString(_string); }

void QUILStringStream::Reset() { _string->Flush(); }

const char* QUILStringStream::GetAscii() { return _string->GetAscii(); }

FILE* QUILStringStream::GetFile() { return nullptr; }

char QUILStringStream::GetChar() {
  if (_isInputStream == false) return -1;
  char c;
  // Characters put back come first, last in first out: after UnGetChar('b') and UnGetChar('a') the
  // next reads give a, then b, and only then the text goes on.
  if (_buffer->IsEmpty()) {
    c = _string->GetChar(_currentCharIndex, '\0');
    // The index stays put at the end of the text, so further reads keep giving the zero character.
    if (c != '\0') ++_currentCharIndex;
  } else {
    _buffer->PopChar(c);
  }
  if (c != '\0') _CountAndEcho(c, 1);
  return c;
}

void QUILStringStream::UnGetChar(char c) {
  if (_isInputStream == false) return;
  // The character is stored apart instead of moving the index back, so it need not be the one last
  // read and the text stays untouched.
  _buffer->Append(c);
  _CountAndEcho(c, -1);
}

int QUILStringStream::IsAtEnd() {
  if (_isInputStream == false) return 1;
  // A character put back is still to be read, even after the last one of the text.
  if (!_buffer->IsEmpty()) return 0;
  return _currentCharIndex >= _string->GetLength() ? 1 : 0;
}

void QUILStringStream::Put(char c) {
  if (_isInputStream) return;
  _string->Append(c);
  if (_traceStream != nullptr) _traceStream->Put(c);
}

void QUILStringStream::Put(int value) { _string->Append(value, "%d"); }

void QUILStringStream::Put(long value) { _string->Append(value, "%ld"); }

void QUILStringStream::Put(int64 value) { _string->Append(value, "%lld"); }

void QUILStringStream::Put(float value) {
  // The direction is not tested here: the Put with a format, which this ends in, drops the value
  // on an input stream.
  char format[32];
  _BuildDigitsFormat(format, sizeof format);
  Put(format, value);
}

#if QUIL_ENGINE_BUILD
void QUILStringStream::Put(const char* format, int value) {
  if (!_isInputStream) _PutFormatted(format, value);
}

void QUILStringStream::Put(const char* format, long value) {
  if (!_isInputStream) _PutFormatted(format, value);
}

void QUILStringStream::Put(const char* format, int64 value) {
  if (!_isInputStream) _PutFormatted(format, value);
}
#endif

void QUILStringStream::Put(const char* format, float value) {
  if (!_isInputStream) _PutFormatted(format, static_cast<double>(value));
}

void QUILStringStream::Put(double value) {
  char format[32];
  _BuildDigitsFormat(format, sizeof format);
  Put(format, value);
}

void QUILStringStream::Put(const char* format, double value) {
  if (!_isInputStream) _PutFormatted(format, value);
}

void QUILStringStream::Put(const char* text) {
  if (_isInputStream || text == nullptr) return;
  // A text goes out character by character through the virtual Put(char). When that cannot be
  // observed (this very class, no echo), the runs between backslashes are appended whole: the
  // same text and the same growth steps, without a call per character.
  if (_traceStream != nullptr || typeid(*this) != typeid(QUILStringStream)) {
    _PutEscaped(text);
    return;
  }
  // A text taken from the stream's own string would move as the string grows.
  std::string copy;
  const char* buffer = _string->GetAscii();
  if (text >= buffer && text < buffer + _string->GetSize()) {
    copy = text;
    text = copy.c_str();
  }
  const char* p = text;
  for (;;) {
    const char* end = p;
    while (*end != '\0' && *end != '\\') ++end;
    // The run is empty when the text starts with a backslash or two escapes follow each other.
    if (end != p) _string->_AppendRun(p, static_cast<size_t>(end - p));
    p = end;
    if (*p == '\0') return;
    // p stands on a backslash, so p[1] is at worst the terminating zero; that case returns before
    // the step of two could pass the end.
    char escaped = p[1];
    switch (escaped) {
    case '\0': _string->Append('\\'); return;
    case '"': _string->Append('"'); break;
    case '\\': _string->Append('\\'); break;
    case 'n': _string->Append('\n'); break;
    case 't': _string->Append('\t'); break;
    default:
      // An unknown escape keeps its backslash: the two characters \q go out as \q.
      _string->Append('\\');
      _string->Append(escaped);
      break;
    }
    // Both characters are consumed, so an escaped backslash cannot start another escape: the three
    // characters \\n give a backslash and the letter n, not a newline.
    p += 2;
  }
}

void QUILStringStream::Flush() {
  // The string holds its text at once; only the echo may have something to flush.
  if (_traceStream != nullptr) _traceStream->Flush();
}

void QUILStringStream::Close() {
  // The echo is flushed while its pointer is still known; it is then let go, neither closed nor
  // deleted.
  Flush();
  _lineNumber = 0;
  _traceStream = nullptr;
}
