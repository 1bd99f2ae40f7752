// QUILFileStream: QUILStream over a C file opened by the caller (or a standard stream).
#pragma once

#include <cstdio>

#include "quil/src/Basics/QUILStream.h"

// Counted as "QUILFileStream". The stream never opens its file and closes it only in Close,
// and never a standard stream; deleting the stream leaves the file open.
class QUILFileStream : public QUILStream {
public:
  QUILFileStream(bool isInputStream, FILE* file);
  ~QUILFileStream() override;

  FILE* GetFile() override;
  void SetFile(FILE* file);

  // Without a file, or on an output stream: the end value -1.
  char GetChar() override;
  void UnGetChar(char c) override;
  int IsAtEnd() override;
  using QUILStream::Put;
  void Put(char c) override;
  void Put(int value) override;
#if QUIL_ENGINE_BUILD
  void Put(const char* format, int value) override;
#endif
  void Put(long value) override;
#if QUIL_ENGINE_BUILD
  void Put(const char* format, long value) override;
#endif
  void Put(int64 value) override;
#if QUIL_ENGINE_BUILD
  void Put(const char* format, int64 value) override;
#endif
  void Put(float value) override;
  void Put(const char* format, float value) override;
  void Put(double value) override;
  void Put(const char* format, double value) override;
  void Put(const char* text) override;
  void Flush() override;
  // Flushes, closes the file unless it is a standard stream, forgets it, empties the put-back
  // buffer and sets the line number to 0.
  void Close() override;

  static void Delete(void* stream);

private:
  bool _IsWritable() const;

  FILE* _file;
};
