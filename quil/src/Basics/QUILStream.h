// QUILStream: abstract character stream of one direction with line counting, put-back, numbers
// written with a settable number of significant digits, backslash escapes in written texts and
// an optional trace stream that echoes every character read or written.
#pragma once

#include <cstddef>
#include <cstdio>

#include "quil/src/Basics/QUILEnv.h"

class QUILConstant;
class QUILString;

// Put(const char*) interprets backslash-quote, -backslash, -n and -t; any other pair is written
// as it stands, a final lone backslash as one backslash. float and double are written in the %g
// style with the significant-digit number (6 unless set). Every Putln flushes.
class QUILStream {
public:
  QUILStream(bool isInputStream);
  virtual ~QUILStream() = 0;
  QUILStream(const QUILStream&) = delete;
  QUILStream& operator=(const QUILStream&) = delete;

  virtual FILE* GetFile();
  // The next character, or the end value -1.
  virtual char GetChar();
  virtual void UnGetChar(char c);
  virtual int IsAtEnd();
  virtual void Put(char c);
  virtual void Put(int value);
#if QUIL_ENGINE_BUILD
  virtual void Put(const char* format, int value);
#endif
  virtual void Put(long value);
#if QUIL_ENGINE_BUILD
  virtual void Put(const char* format, long value);
#endif
  virtual void Put(int64 value);
#if QUIL_ENGINE_BUILD
  virtual void Put(const char* format, int64 value);
#endif
  virtual void Put(float value);
  virtual void Put(const char* format, float value);
  virtual void Put(double value);
  virtual void Put(const char* format, double value);
  // A null text writes nothing.
  virtual void Put(const char* text);
  virtual void Flush();
  virtual void Close();

  bool IsInputStream() const;
  int GetSignificantDigitNumber() const;
  void SetSignificantDigitNumber(int number);
  int GetLineNumber() const;
  void ResetLineNumber();
  // The trace stream is not owned.
  QUILStream* GetTraceStream() const;
  void SetTraceStream(QUILStream* traceStream);
  void ResetTraceStream();

  // The string's text through Put(const char*); null writes nothing.
  void Put(QUILString* string);
  // The address written with "%p".
  void Put(void* address);
  // nil, 1 or 0, the number, the text or the address, by the constant's type.
  void Put(QUILConstant* constant);

  void Putln();
  void Putln(char c);
  void Putln(int value);
  void Putln(long value);
  void Putln(int64 value);
  void Putln(float value);
  void Putln(const char* format, float value);
  void Putln(double value);
  void Putln(const char* format, double value);
  void Putln(const char* text);
  void Putln(QUILString* string);
  void Putln(void* address);
  void Putln(QUILConstant* constant);

protected:
  // Writes the formatted value (any length) through Put(const char*).
  void _PutFormatted(const char* format, ...);
  // The format that writes the significant-digit number of digits in the %g style.
  void _BuildDigitsFormat(char* format, size_t size) const;
  // Writes a text character by character through Put(char), interpreting backslash escapes.
  void _PutEscaped(const char* text);
  // Adds the character to the line count (newline read or put back) and echoes it.
  void _CountAndEcho(char c, int lineDelta);

  bool _isInputStream;
  QUILString* _buffer;
  int _lineNumber;
  int _significantDigitNumber;
  QUILStream* _traceStream;
};
