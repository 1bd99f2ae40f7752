// QUILManagedParser: reads a plain-text table (one row per line, tab-separated fields) into a
// managed matrix, typing each field as an integer, a real or a text.
#pragma once

#include <cstdio>

class QUILManagedMatrix;
class QUILManagedValue;
class QUILMessenger;

// Made for one file: the caller opens the file, sets the file name, calls ParseFile, clears the
// name, closes the file, prints the messenger's messages when its counter is not 0 and deletes
// the parser. Owns a messenger holding the pattern 4001 "Unable to open file '%1'". Counted as
// "QUILManagedParser".
class QUILManagedParser {
public:
  QUILManagedParser();
  // Deletes the messenger with its messages; the file is not closed.
  ~QUILManagedParser();
  QUILManagedParser(const QUILManagedParser&) = delete;
  QUILManagedParser& operator=(const QUILManagedParser&) = delete;

  QUILMessenger* GetMessenger() const { return _messenger; }
  const char* GetFileName() const { return _fileName; }
  // The name is not copied: it must outlive the parse (null clears it).
  void SetFileName(const char* fileName) { _fileName = fileName; }
  int GetLineNumber() const { return _lineNumber; }
  int GetCharacterNumber() const { return _characterNumber; }

  // Reads the whole open file into the matrix: row per line, column per field; cells already
  // there are overwritten, the others kept. Stops early once *errors is not 0. A null file or
  // matrix reads nothing. Reading itself never reports: texts become STRING values. A NUL byte
  // ends the reading (see GetNulLine).
  void ParseFile(unsigned* errors, QUILManagedMatrix* matrix, FILE* file);
  // The 1-based line of the NUL byte at which the last ParseFile stopped; 0 when it met none.
  int GetNulLine() const { return _nulLine; }
  // Records message 4001 with the text as its argument, the current file name and the
  // line and character counters (-1 when nothing was read). The caller counts the error.
  void _RaiseError(const char* text);
  // One field at the current position as a new value (count 1, owned by the caller).
  QUILManagedValue* _ReadValue();

private:
  // The held character without taking it; false at end of file.
  bool _Peek(char& c);
  // Counts and drops the held character.
  void _Take();

  QUILMessenger* _messenger;
  const char* _fileName;
  FILE* _file;
  int _lineNumber;
  int _characterNumber;
  char _separator;
  // One character of look-ahead; kNoCharacter (the byte 255) when none is held.
  int _currentCharacter;
  // Set at the end of the file or at a byte 255 or NUL, which end it as well.
  bool _isAtEnd;
  // 0, -1 once a NUL byte ended the reading, then its line (set by ParseFile).
  int _nulLine;
};
