// VORTScriptLexer: turns the characters of a script file into tokens, scanning lazily as far as
// the parser asks and keeping every token of the file so that the parser may look back freely.
#pragma once

#include <cstdio>

class QUILArray;
class QUILAVLTree;
class QUILString;
class VORTToken;

// Token kinds besides single characters (their own codes) and keyword codes.
enum VORTTokenKind {
  VORT_TOKEN_INVALID = -1,
  VORT_TOKEN_IDENTIFIER = 200,
  VORT_TOKEN_PATH = 201,
  VORT_TOKEN_INTEGER = 202,
  VORT_TOKEN_REAL = 203,
  VORT_TOKEN_STRING = 204,
  VORT_TOKEN_UNCLOSED_STRING = 205,
  VORT_TOKEN_COMMENT = 206,
  VORT_TOKEN_UNCLOSED_COMMENT = 207,
  VORT_TOKEN_EQUAL = 210,
  VORT_TOKEN_DIFFERENT = 211,
  VORT_TOKEN_LESS_OR_EQUAL = 212,
  VORT_TOKEN_GREATER_OR_EQUAL = 213
};

// The file fields (input, file name, token list, buffers, line, column, end flag) belong to the
// file being read; Open replaces them without freeing them, so a caller that reads a file while
// another is being read saves and restores them (see SaveFile and RestoreFile). Counted as
// "VORTScriptLexer".
class VORTScriptLexer {
public:
  // The file fields saved around a nested read.
  struct FileState {
    FILE* input;
    QUILString* fileName;
    QUILArray* tokens;
    QUILString* tokenText;
    QUILString* lineBuffer;
    QUILString* pushback;
    int line;
    int column;
    bool atEnd;
  };

  VORTScriptLexer();
  // Frees the keywords and whatever file fields are still held.
  ~VORTScriptLexer();
  VORTScriptLexer(const VORTScriptLexer&) = delete;
  VORTScriptLexer& operator=(const VORTScriptLexer&) = delete;

  // Registers a keyword in both tables.
  void AddKeyword(int code, const char* text);
  // Starts reading an open file (not closed here) and reads its first line.
  void Open(const char* path, FILE* file);
  // The token at a 1-based position, scanning as far as needed; null when the input ends first.
  // A NUL byte ends the input as a token of kind VORTToken::kNulByte; nothing after it is read.
  VORTToken* GetToken(int position);
  // The name of a kind for "A %1 was expected.": fixed names, else a keyword's text, else
  // "keyword".
  const char* GetTokenName(int kind);
  int GetNumberOfTokens();
  // Frees the tokens before the position, which the parser will not ask for again, and moves
  // the others down; returns 1, the new position of the token that was at that position. A long
  // script then holds the tokens of one top-level statement at a time.
  int DiscardTokensBefore(int position);

  FileState SaveFile() const;
  // Frees the current file fields (tokens included), then puts the saved ones back.
  void RestoreFile(const FileState& saved);

private:
  static constexpr int kEndMarker = 0xFF;

  // The next character as 0..255; the end marker once the input is over.
  int GetChar();
  void UnGetChar(int c);
  void ReadLine();
  // Runs the scanner until one more token is in the list or the input is over.
  void ScanToken();
  void AppendToken(int kind);
  void AppendIdentifier(int kind);
  void StartText(int c);
  void AppendText(int c);
  void FreeFileFields();

  QUILAVLTree* _keywordsByCode;
  QUILAVLTree* _keywordsByText;
  QUILArray* _tokens;
  QUILString* _tokenText;
  QUILString* _fileName;
  FILE* _input;
  QUILString* _lineBuffer;
  int _line;
  int _column;
  int _state;
  QUILString* _pushback;
  bool _atEnd;
};
