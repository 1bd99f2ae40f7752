// UTFileStream: thin layer over a C FILE for all text input and output of the console programs:
// reading with push-back and a line count, writing with backslash-escape processing. An output
// file named by a path is written beside its final name and takes that name only when complete.
#pragma once

#include <cstdio>

#include "utility/UTString.h"

class UTFileStream {
public:
  // Opens with "r" (input) or "wb" (output); a failed open leaves the stream without a file and
  // its reason in GetError. An output to a regular or new file goes to a temporary file in the
  // same folder, which replaces the named file at Commit (or Close, or destruction outside of
  // exception unwinding): a killed or failed run leaves the earlier file as it was. Special
  // files (a terminal, /dev/null, a pipe) are written directly. The open fails (EACCES) on a
  // write-protected file, and with the reason when no temporary file can be made beside it.
  // A path holding a NUL byte fails with EINVAL in every form: it names no file.
  UTFileStream(bool input, UTString const& path);
  // An output of lines that must be readable while the run goes on (a log, a session record):
  // opened ("wb") under its own name and written in place; Commit still checks every write.
  // A write-protected file is refused (EACCES) as by the other constructor.
  enum Progressive { kProgressive };
  UTFileStream(Progressive, UTString const& path);
  // Wraps an open FILE (a standard stream, say) without owning it.
  UTFileStream(bool input, FILE* file);
  // Shares the other's FILE, direction, line number and digits, not owned; empty push-back.
  UTFileStream(UTFileStream const& other);
  // Closes an owned file first, then shares as the copy constructor; the push-back stays.
  UTFileStream& operator=(UTFileStream const& other);
  // Closes the file when this stream owns it.
  ~UTFileStream();

  // As operator=, and takes the other's push-back text too; returns true.
  bool Set(UTFileStream const& other);
  // Both close an owned file first and reset line number, digits and push-back.
  // The path form returns true when the file was opened; the FILE form returns true.
  bool SetFile(bool input, UTString const& path);
  bool SetFile(bool input, FILE* file);
  // The FILE, or null.
  FILE* GetFile() const;

  // Next character as 0 .. 255, or -1 at the end, on an output stream or without a file.
  int GetChar();
  // Given-back characters come out last in, first out.
  void UnGetChar(char c);
  // True on an output stream, without a file, or when no character is left.
  bool IsAtEnd();
  int GetLineNumber() const;
  void ResetLineNumber();

  // Writes nothing on an input stream or without a file. Put(char) writes the character as it
  // is; the other forms pass their text through escape processing (\" \\ \n \t).
  void Put(char c);
  void Put(char const* text);
  void Put(UTString const& text);
  void Put(int value);
  void Put(long value);
  // "%.<digits>g" with the significant digits, as the C library writes it.
  void Put(float value);
  void Put(double value);
  // The caller's printf format for one real.
  void Put(char const* format, float value);
  void Put(char const* format, double value);

  // Each Put followed by a line feed, then a flush (on an input stream with a file: a flush only).
  void Putln();
  void Putln(char c);
  void Putln(char const* text);
  void Putln(UTString const& text);
  void Putln(int value);
  void Putln(long value);
  void Putln(float value);
  void Putln(double value);
  void Putln(char const* format, float value);
  void Putln(char const* format, double value);

  void Flush();
  // Flushes and detaches the file; only the stream that opened it closes it, and never a
  // standard stream, so copies sharing the FILE cannot close it twice. An owned output is
  // committed; its failure stays readable through HasFailed and GetError.
  void Close();
  // Flushes and closes an owned output and gives it its final name; flushes any other stream.
  // False when the open, a write, the flush, the close or the rename failed (or there is no
  // file): the named file is then left as it was before the run.
  bool Commit();
  // Closes an owned output and removes what it wrote when it went to a temporary file.
  void Discard();
  // True once an open, write, flush, close or rename failed; GetError is its errno value and
  // GetErrorText the system's text for it ("No space left on device").
  bool HasFailed() const;
  int GetError() const;
  UTString GetErrorText() const;

  // fopen(path, "r") that also refuses a folder (EISDIR), which would read as an empty file;
  // null with the errno value in error when the file cannot be read.
  static FILE* OpenForReading(UTString const& path, int& error);
  // True when the path names an existing file with the same device and inode as the open FILE.
  static bool IsSameFile(UTString const& path, FILE* file);
  // The system's text for an errno value.
  static UTString ErrorText(int error);
  // Removes the temporary file of every output still open: for a process that leaves at once
  // (memory exhausted) without destroying its streams. Allocates nothing.
  static void RemoveUnfinished();

  int GetSignificantDigitNumber() const;
  void SetSignificantDigitNumber(int digits);

private:
  // Writes the characters unchanged in one call, as Put(char) would one by one.
  friend class UTStreamWriter;
  void WriteRaw(char const* text, int length);

  void Bind(UTFileStream const& other);
  void Open(bool input, UTString const& path);
  void WriteEscaped(char const* text);
  bool CanWrite() const;
  bool CanRead() const;
  void OpenOutput(UTString const& path);
  void Fail(int error);
  void Link();
  void Unlink();

  FILE* file;
  bool owned;
  bool input;
  int lineNumber;
  int significantDigits;
  UTString pushBack;
  // An output written through a temporary file: both paths; empty for a direct file.
  UTString temporaryPath;
  UTString finalPath;
  // errno of the first failure, 0 while none.
  int error;
  // Exceptions in flight when the file was opened: more at destruction means unwinding.
  int uncaughtAtOpen;
  // The outputs with a temporary file, linked for RemoveUnfinished.
  UTFileStream* previousUnfinished = nullptr;
  UTFileStream* nextUnfinished = nullptr;
  static UTFileStream* firstUnfinished;
};
