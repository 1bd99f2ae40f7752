// QUILStringStream: QUILStream over a QUILString that the stream owns; assembles texts in
// memory and reads them back.
#pragma once

#include <cstddef>

#include "quil/src/Basics/QUILStream.h"

class QUILString;

// Counted as "QUILStringStream". Reading past the end gives the zero character, not -1; the
// stream is at its end when the text is read and no character waits to be read again.
class QUILStringStream : public QUILStream {
public:
  QUILStringStream(bool isInputStream, int size, int sizeIncrement);
  ~QUILStringStream() override;

  // The stream's own string (not a copy).
  QUILString* GetString();
  // A new string sharing the text, owned by the caller.
  QUILString* CopyString();
  // Empties the string; the read position stays.
  void Reset();
  const char* GetAscii();

  FILE* GetFile() override;
  char GetChar() override;
  void UnGetChar(char c) override;
  int IsAtEnd() override;
  using QUILStream::Put;
  void Put(char c) override;
  // The decimal forms are appended straight to the string, whatever the direction.
  void Put(int value) override;
  void Put(long value) override;
  void Put(int64 value) override;
#if QUIL_ENGINE_BUILD
  // The value through the format, as the file stream writes it.
  void Put(const char* format, int value) override;
  void Put(const char* format, long value) override;
  void Put(const char* format, int64 value) override;
#endif
  void Put(float value) override;
  void Put(const char* format, float value) override;
  void Put(double value) override;
  void Put(const char* format, double value) override;
  void Put(const char* text) override;
  void Flush() override;
  // Flushes, line number 0, no trace stream any more; the text stays.
  void Close() override;

  static void Delete(void* stream);

private:
  QUILString* _string;
  int _currentCharIndex;
};
