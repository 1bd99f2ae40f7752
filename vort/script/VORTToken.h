// VORTToken: one token of the script lexer or of the text model lexer: kind, text and the
// position where it was completed.
#pragma once

class QUILString;

// Counted as "VORTToken". The text is an owned copy (null when none was given); the file name
// is the lexer's string, shared by every token of a file and never freed here.
class VORTToken {
public:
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
