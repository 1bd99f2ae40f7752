// OV3CScanner: the longest-match scanner engine behind the Orvane scanner and the include
// pre-pass scanner: four states (normal, block comment, line comment, string), line counting,
// string literals with escapes, file chaining at every end of file through its host.
#pragma once

#include <cstdio>

// Services a scanner needs from the context of its parse (the loader or the pre-loader).
class OV3CScannerHost {
public:
  virtual ~OV3CScannerHost();
  virtual void IncrementLineNumber() = 0;
  virtual void ClearBuffer() = 0;
  virtual void AppendToBuffer(const char* text) = 0;
  virtual void AppendToBuffer(char c) = 0;
  // NUL-terminated text of the literal buffer.
  virtual const char* GetBufferText() = 0;
  virtual void RaiseParseError(const char* message) = 0;
  // The next open file, or null when the input is exhausted.
  virtual FILE* OpenNextFile() = 0;
};

class OV3CScanner {
public:
  // includeOnly: the pre-pass form, which returns only "include" (as a whole word) and string
  // literals and skips every other text silently.
  explicit OV3CScanner(bool includeOnly);
  ~OV3CScanner();
  OV3CScanner(const OV3CScanner&) = delete;
  OV3CScanner& operator=(const OV3CScanner&) = delete;

  // Kind of the next token (OV3CToken), 0 at the end of the last file. A NUL byte is a syntax
  // error at its line and ends the input until the next Reset: a binary file or a device that
  // never ends (/dev/zero) would otherwise be read for ever. *value receives the
  // token's text for value tokens and text-bearing keywords, else null; it stays valid until
  // the next call.
  int Lex(const char** value, OV3CScannerHost& host);
  // Makes file the input and drops buffered text; the state is kept.
  void Restart(FILE* file);
  // Back to the normal state without input: the start of a new parse.
  void Reset();
  // True once a NUL byte ended the input: its syntax error is told, the parser adds none.
  bool IsStopped() const { return m_Stopped; }

private:
  enum State { NORMAL, BLOCK_COMMENT, LINE_COMMENT, STRING };

  int Peek(int offset) {
    return m_Position + offset < m_End ? static_cast<unsigned char>(m_Buffer[m_Position + offset])
                                       : PeekSlow(offset);
  }
  int PeekSlow(int offset);
  bool NextFile(OV3CScannerHost& host);
  // Copies length characters from the current position into the token text.
  const char* TakeText(int length);
  int ScanNumber(int start);
  void ReportIllegal(OV3CScannerHost& host, const char* text, bool inString);

  bool m_IncludeOnly;
  State m_State;
  FILE* m_File;
  bool m_AtEnd;
  char* m_Buffer;
  int m_Capacity;
  int m_Position;
  int m_End;
  char* m_Text;
  int m_TextCapacity;
  // Set by a NUL byte: the input ends there, the files still queued are not opened.
  bool m_Stopped;
};
