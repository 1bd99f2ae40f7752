// QUILStringBody: the character buffer that copy-on-write strings share; reserved to QUILString.
#pragma once

#include <cstddef>

#include "quil/src/Basics/QUILEnv.h"

// Invariants: _length < _size; _sizeIncrement > 0; _buffer[_length] == 0. A body is freed with
// its buffer when its reference count falls to 0. Capacity grows in steps of the increment.
class QUILStringBody {
  friend class QUILString;

private:
  QUILStringBody();
  ~QUILStringBody();

  // A size below 1 is taken as 1 and an increment below 1 as 1, keeping the invariants.
  static QUILStringBody* New(size_t size, size_t sizeIncrement);
  static QUILStringBody* New(char c);
  static QUILStringBody* New(const char* text);
  static QUILStringBody* New(int value, const char* format);
  static QUILStringBody* New(int64 value, const char* format);
  static QUILStringBody* New(long value, const char* format);
  static QUILStringBody* New(double value, const char* format);
  // An unshared copy: same size, increment and text, reference count 1.
  static QUILStringBody* New(QUILStringBody* other);
  // Shares other: one more reference, no copy.
  static QUILStringBody* Copy(QUILStringBody* other);
  // One reference less; the last frees the body.
  static void Delete(QUILStringBody* body);

  void Expand(size_t expectedSize);
  void Shrink(size_t expectedSize);
  void SetSizeIncrement(size_t sizeIncrement);

  void Set();
  void Set(char c);
  void Set(const char* text);
  void Set(int value, const char* format);
  void Set(int64 value, const char* format);
  void Set(long value, const char* format);
  void Set(double value, const char* format);
  void Set(QUILStringBody* other);

  void Append(char c);
  void Append(const char* text);
  void Append(const char* text, size_t length);
  void Append(int value, const char* format);
  void Append(int64 value, const char* format);
  void Append(long value, const char* format);
  void Append(double value, const char* format);
  void Append(QUILStringBody* other);
#if QUIL_ENGINE_BUILD
  void Prepend(const char* prefix);
#endif

  void Chop(int n);
  void PopChar(char& c);

  char* _buffer;
  int _referenceCount;
  size_t _size;
  size_t _sizeIncrement;
  size_t _length;
};
