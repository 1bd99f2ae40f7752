// QUILString: growable text whose characters live in a shared QUILStringBody; copies share the
// body and the first change through a sharing string gives it a private one (copy on write).
#pragma once

#include <cstddef>

#include "quil/src/Basics/QUILEnv.h"

class QUILStringBody;

// Counted as "QUILString" (and its body as "QUILStringBody"). Texts passed as const char* must
// be present. A text from GetAscii stays valid until the next change of any string sharing it.
class QUILString {
public:
  // Empty, with its own body of that capacity and growth step (each at least 1).
  QUILString(size_t size, size_t sizeIncrement);
  QUILString(const char* text);
  // The value written with the printf-style format.
  QUILString(int value, const char* format);
  QUILString(int64 value, const char* format);
  QUILString(long value, const char* format);
  QUILString(double value, const char* format);
  // Shares the other's body.
  QUILString(QUILString* other);
  ~QUILString();
  QUILString(const QUILString&) = delete;
  QUILString& operator=(const QUILString&) = delete;

  // The body's own buffer.
  const char* GetAscii() const;
  // A new raw string owned by the caller.
  char* CopyAscii() const;
  // The character at position i (from 0), or defaultChar out of range.
  char GetChar(int i, char defaultChar) const;
  int GetLength() const;
  bool IsEmpty() const;
  size_t GetSize() const;
  size_t GetSizeIncrement() const;

  // Geometry acts on the body in place, shared or not.
  void SetSizeIncrement(size_t sizeIncrement);
  void Expand(size_t expectedSize);
  // Keeps the first expectedSize-1 characters (expectedSize below 1 is taken as 1).
  void Shrink(size_t expectedSize);

  void Flush();
  void Set();
  void Set(char c);
  void Set(const char* text);
  void Set(int value, const char* format);
  void Set(int64 value, const char* format);
  void Set(long value, const char* format);
  void Set(double value, const char* format);
  // Shares the other's body.
  void Set(QUILString* other);
  // The text of a followed by that of b.
  void Set(QUILString* a, QUILString* b);

  void Append(char c);
  void Append(const char* text);
  void Append(const char* a, const char* b);
  void Append(QUILString* other);
  void Append(QUILString* a, QUILString* b);
  void Append(int value, const char* format);
  void Append(int64 value, const char* format);
  void Append(long value, const char* format);
  void Append(double value, const char* format);
  void PushChar(char c);
#if QUIL_ENGINE_BUILD
  void Prepend(const char* prefix);
#endif

  // Removes the last n characters; n negative or at least the length empties the text.
  void Chop(int n);
  // Removes the last character into c; the zero character on an empty text.
  void PopChar(char& c);

  // Optional sign then one or more digits, nothing else.
  bool IsInt() const;
  int ToInt(int defaultValue) const;
  bool IsDouble() const;
  double ToDouble(double defaultValue) const;

  // strcmp order of the texts.
  int Compare(const char* text) const;
  int Compare(QUILString* other) const;
  int ReverseCompare(const char* text) const;
  int ReverseCompare(QUILString* other) const;
  bool IsEqual(const char* text) const;
  bool IsEqual(QUILString* other) const;
  bool IsDifferent(const char* text) const;
  bool IsDifferent(QUILString* other) const;
  bool IsLessThan(const char* text) const;
  bool IsLessThan(QUILString* other) const;
  bool IsLessOrEqual(const char* text) const;
  bool IsLessOrEqual(QUILString* other) const;
  bool IsGreaterThan(const char* text) const;
  bool IsGreaterThan(QUILString* other) const;
  bool IsGreaterOrEqual(const char* text) const;
  bool IsGreaterOrEqual(QUILString* other) const;

  bool HasPrefix(QUILString* other) const;
  bool HasSuffix(QUILString* other) const;
  // New strings owned by the caller; a slice past the end is empty.
  QUILString* GetSlice(size_t position, size_t size) const;
  QUILString* GetPrefix(size_t size) const;
  QUILString* GetSuffix(size_t size) const;

  // Deletes a string; null does nothing.
  static void Delete(void* string);
  // Two strings, both present, in strcmp order.
  static int Compare(void* a, void* b);
  static int ReverseCompare(void* a, void* b);

private:
  friend class QUILStringStream;

  // Appends length characters of a text that need not end there (a string stream's bulk
  // output); copy on write as for every Append.
  void _AppendRun(const char* text, size_t length);
  // Before a change of the existing text: a private copy when the body is shared.
  void _MakePrivate();
  // Before a replacement of the whole text: a fresh 32/32 body when the body is shared.
  void _MakeFresh();

  QUILStringBody* _body;
};
