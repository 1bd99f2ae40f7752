// VORTToken: one token of the script lexer or of the text model lexer: kind, text and the
// position where it was completed.
#pragma once

class QUILString;

// Counted as "VORTToken". The text is an owned copy (null when none was given); the file name
// is the lexer's string, shared by every token of a file and never freed here.
class VORTToken {
public:
  // The kind both lexers give a NUL byte, where they stop reading: no text holds one, so a binary
  // or endless input such as /dev/zero ends there, and any message located at it is a syntax
  // error whatever the parser expected.
  static constexpr int kNulByte = 214;

  VORTToken(int kind, const char* text, QUILString* fileName, int line, int column);
  ~VORTToken();
  VORTToken(const VORTToken&) = delete;
  VORTToken& operator=(const VORTToken&) = delete;

  int GetKind() const { return _kind; }
  const char* GetText() const { return _text; }
  QUILString* GetFileName() const { return _fileName; }
  int GetLine() const { return _line; }
  int GetColumn() const { return _column; }

  // Frees the token and its text, never the file name; null does nothing.
  static void Delete(void* token);

private:
  int _kind;
  char* _text;
  QUILString* _fileName;
  int _line;
  int _column;
};
