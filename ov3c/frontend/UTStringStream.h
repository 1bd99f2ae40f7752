// UTStringStream: text stream over a string in memory: in output mode the Put family of the
// file stream appends to it; in input mode it is read character by character with push-back
// and a line count.
#pragma once

#include "utility/UTString.h"

class UTStringStream {
public:
  // The string starts empty with the given buffer size and growth step.
  UTStringStream(bool inputMode, int size, int increment);
  ~UTStringStream();
  UTStringStream(const UTStringStream&) = delete;
  UTStringStream& operator=(const UTStringStream&) = delete;

  // The stream's own string.
  UTString* GetString() const { return m_String; }
  // A new copy owned by the caller.
  UTString* CopyString() const;
  // A new NUL-terminated copy; release with UTRawString::Free.
  char* CopyCString() const;
  // Empties the string; the read position stays.
  void Reset();

  // Output; nothing in input mode. Texts and numbers pass escape processing (\n \t \" \\),
  // Put(char) appends the character unchanged.
  void Put(const char* text);
  void Put(const UTString& text);
  void Put(char c);
  void Put(int value);
  void Put(long value);
  void Put(float value);
  void Put(double value);
  void Put(const char* format, float value);
  void Put(const char* format, double value);
  void Putln();
  void Putln(const char* text);
  void Putln(char c);
  void Putln(int value);
  void Putln(long value);
  void Putln(float value);
  void Putln(double value);
  void Putln(const char* format, float value);
  void Putln(const char* format, double value);

  // Input: -1 in output mode; 0 at the end of the string. A line feed read counts a line.
  int GetChar();
  void UnGetChar(char c);
  // -1 in output mode; otherwise 1 when the read position is at the end, else 0.
  int IsAtEnd() const;
  int GetLineNumber() const { return m_Line; }

  void Flush() {}
  void Close() { m_Line = 0; }

private:
  void PutEscaped(const char* text);

  UTString* m_String;
  int m_ReadPosition;
  bool m_InputMode;
  int m_Line;
  int m_Precision;
  UTString m_PushBack;
};
