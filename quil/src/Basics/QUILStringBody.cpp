// QUILStringBody: the shared, reference-counted character buffer of QUILString.
#include "quil/src/Basics/QUILStringBody.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "quil/src/Basics/QUILMemoryManager.h"

namespace {

const char* const kClassName = "QUILStringBody";
const size_t kDefaultSize = 32;
const size_t kDefaultSizeIncrement = 32;

// The value written with the caller's printf-style format. Short texts use the caller's scratch;
// a longer one gets a cell of its own (released by FormattedValue's destructor), so no format
// can overrun a fixed buffer.
class FormattedValue {
public:
  FormattedValue(const char* format, ...) : _text(_scratch), _cell(nullptr) {
    _scratch[0] = '\0';
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    int length = std::vsnprintf(_scratch, sizeof _scratch, format, arguments);
    va_end(arguments);
    if (length >= static_cast<int>(sizeof _scratch)) {
      _cell = static_cast<char*>(QUILMemoryManager::NewCell(static_cast<size_t>(length) + 1));
      if (_cell == nullptr) throw std::bad_alloc();
      std::vsnprintf(_cell, static_cast<size_t>(length) + 1, format, again);
      _text = _cell;
    }
    va_end(again);
  }
  ~FormattedValue() {
    if (_cell != nullptr) QUILMemoryManager::DeleteCell(_cell);
  }
  FormattedValue(const FormattedValue&) = delete;
  FormattedValue& operator=(const FormattedValue&) = delete;
  const char* Get() const { return _text; }

private:
  char _scratch[256];
  const char* _text;
  char* _cell;
};

}  // namespace

QUILStringBody::QUILStringBody()
    : _buffer(nullptr), _referenceCount(1), _size(0), _sizeIncrement(kDefaultSizeIncrement),
      _length(0) {
  QUILMemoryManager::TraceNew(this, kClassName);
}

QUILStringBody::~QUILStringBody() {
  QUILMemoryManager::TraceDelete(this, kClassName);
#if QUIL_ENGINE_BUILD
  // A body whose buffer could not be made has nothing to free, and a destructor must not raise.
  if (_buffer == nullptr) return;
#endif
  QUILMemoryManager::DeleteCell(_buffer);
}

QUILStringBody* QUILStringBody::New(size_t size, size_t sizeIncrement) {
  QUILStringBody* body = new QUILStringBody();
  body->_size = size > 0 ? size : 1;
  body->_sizeIncrement = sizeIncrement > 0 ? sizeIncrement : 1;
#if QUIL_ENGINE_BUILD
  // The engine's allocation raises instead of giving null: the body goes as the exception passes.
  try {
    body->_buffer = static_cast<char*>(QUILMemoryManager::NewCell(body->_size));
  } catch (...) {
    delete body;
    throw;
  }
#else
  body->_buffer = static_cast<char*>(QUILMemoryManager::NewCell(body->_size));
#endif
  if (body->_buffer == nullptr) {
    delete body;
    throw std::bad_alloc();
  }
  return body;
}

QUILStringBody* QUILStringBody::New(char c) {
  QUILStringBody* body = New(kDefaultSize, kDefaultSizeIncrement);
  body->Set(c);
  return body;
}

QUILStringBody* QUILStringBody::New(const char* text) {
  QUILStringBody* body = New(kDefaultSize, kDefaultSizeIncrement);
  body->Set(text);
  return body;
}

QUILStringBody* QUILStringBody::New(int value, const char* format) {
  return New(FormattedValue(format, value).Get());
}

QUILStringBody* QUILStringBody::New(int64 value, const char* format) {
  return New(FormattedValue(format, value).Get());
}

QUILStringBody* QUILStringBody::New(long value, const char* format) {
  return New(FormattedValue(format, value).Get());
}

QUILStringBody* QUILStringBody::New(double value, const char* format) {
  return New(FormattedValue(format, value).Get());
}

QUILStringBody* QUILStringBody::New(QUILStringBody* other) {
  QUILStringBody* body = New(other->_size, other->_sizeIncrement);
  std::memcpy(body->_buffer, other->_buffer, other->_length + 1);
  body->_length = other->_length;
  return body;
}

QUILStringBody* QUILStringBody::Copy(QUILStringBody* other) {
  ++other->_referenceCount;
  return other;
}

void QUILStringBody::Delete(QUILStringBody* body) {
  if (body == nullptr) return;
  if (--body->_referenceCount <= 0) delete body;
}

void QUILStringBody::Expand(size_t expectedSize) {
  if (_size >= expectedSize) return;
  // Linear growth: the fewest whole increments that reach the expected size.
  size_t steps = (expectedSize - _size + _sizeIncrement - 1) / _sizeIncrement;
  size_t newSize = _size + steps * _sizeIncrement;
  char* buffer = static_cast<char*>(QUILMemoryManager::ResizeCell(_buffer, _size, newSize));
  if (buffer == nullptr) throw std::bad_alloc();
  _buffer = buffer;
  _size = newSize;
}

void QUILStringBody::Shrink(size_t expectedSize) {
  // A size of 0 would leave no room for the terminating zero.
  if (expectedSize < 1) expectedSize = 1;
  if (expectedSize >= _size) return;
  char* buffer = static_cast<char*>(QUILMemoryManager::ResizeCell(_buffer, _size, expectedSize));
  if (buffer == nullptr) throw std::bad_alloc();
  _buffer = buffer;
  _size = expectedSize;
  _buffer[expectedSize - 1] = '\0';
  _length = std::strlen(_buffer);
}

void QUILStringBody::SetSizeIncrement(size_t sizeIncrement) {
  _sizeIncrement = sizeIncrement > 0 ? sizeIncrement : 1;
}

void QUILStringBody::Set() {
  Expand(1);
  _buffer[0] = '\0';
  _length = 0;
}

void QUILStringBody::Set(char c) {
  Expand(2);
  _buffer[0] = c;
  _buffer[1] = '\0';
  _length = 1;
}

void QUILStringBody::Set(const char* text) {
  size_t length = std::strlen(text);
  // A text inside this buffer is shorter than the buffer, so Expand keeps it in place.
  Expand(length + 1);
  std::memmove(_buffer, text, length + 1);
  _length = length;
}

void QUILStringBody::Set(int value, const char* format) { Set(FormattedValue(format, value).Get()); }

void QUILStringBody::Set(int64 value, const char* format) {
  Set(FormattedValue(format, value).Get());
}

void QUILStringBody::Set(long value, const char* format) {
  Set(FormattedValue(format, value).Get());
}

void QUILStringBody::Set(double value, const char* format) {
  Set(FormattedValue(format, value).Get());
}

void QUILStringBody::Set(QUILStringBody* other) {
  if (other == this) return;
  Expand(other->_length + 1);
  std::memcpy(_buffer, other->_buffer, other->_length + 1);
  _length = other->_length;
}

void QUILStringBody::Append(char c) {
  Expand(_length + 2);
  _buffer[_length++] = c;
  _buffer[_length] = '\0';
}

void QUILStringBody::Append(const char* text) { Append(text, std::strlen(text)); }

void QUILStringBody::Append(const char* text, size_t length) {
  // The text may lie inside this buffer (a string appended to itself): growth moves the
  // buffer, so the text is found again by its offset.
  bool inside = text >= _buffer && text < _buffer + _size;
  size_t offset = inside ? static_cast<size_t>(text - _buffer) : 0;
  Expand(_length + length + 1);
  if (inside) text = _buffer + offset;
  std::memmove(_buffer + _length, text, length);
  _length += length;
  _buffer[_length] = '\0';
}

void QUILStringBody::Append(int value, const char* format) {
  Append(FormattedValue(format, value).Get());
}

void QUILStringBody::Append(int64 value, const char* format) {
  Append(FormattedValue(format, value).Get());
}

void QUILStringBody::Append(long value, const char* format) {
  Append(FormattedValue(format, value).Get());
}

void QUILStringBody::Append(double value, const char* format) {
  Append(FormattedValue(format, value).Get());
}

void QUILStringBody::Append(QUILStringBody* other) { Append(other->_buffer, other->_length); }

#if QUIL_ENGINE_BUILD
void QUILStringBody::Prepend(const char* prefix) {
  size_t n = std::strlen(prefix);
  bool inside = prefix >= _buffer && prefix < _buffer + _size;
  size_t offset = inside ? static_cast<size_t>(prefix - _buffer) : 0;
  Expand(_length + n + 1);
  if (inside) {
    // The prefix is part of this text: keep a copy before the text moves.
    char* copy = static_cast<char*>(QUILMemoryManager::NewCell(n + 1));
    if (copy == nullptr) throw std::bad_alloc();
    std::memcpy(copy, _buffer + offset, n);
    std::memmove(_buffer + n, _buffer, _length + 1);
    std::memcpy(_buffer, copy, n);
    QUILMemoryManager::DeleteCell(copy);
  } else {
    std::memmove(_buffer + n, _buffer, _length + 1);
    std::memcpy(_buffer, prefix, n);
  }
  _length += n;
  _buffer[_length] = '\0';
}
#endif

void QUILStringBody::Chop(int n) {
  if (n < 0 || static_cast<size_t>(n) >= _length) {
    _length = 0;
  } else {
    _length -= static_cast<size_t>(n);
  }
  _buffer[_length] = '\0';
}

void QUILStringBody::PopChar(char& c) {
  if (_length == 0) {
    c = '\0';
    return;
  }
  c = _buffer[--_length];
  _buffer[_length] = '\0';
}
