// VORTModelLexer: splits a file of the native text model format into VORTTokens, lazily, with
// keywords recognised through a table and each token located by line and column.
#pragma once

#include <cstdio>

class QUILArray;
class QUILAVLTree;
class QUILString;
class VORTToken;

// One lexer serves every load: Open starts a file, the parser asks for tokens by position and,
// at the end of a parse, releases the file's tokens and strings (ReleaseFile) and restores what
// it saved with SaveFileState. Tokens point at the file-name string, which lives until
// ReleaseFile. Counted as "VORTModelLexer".
class VORTModelLexer {
public:
  // Token kinds beside the single characters (their character codes) and keywords (300-800).
  enum {
    kIdentifier = 200,
    kPath = 201,
    kInteger = 202,
    kReal = 203,
    kString = 204,
    kUnclosedString = 205,
    kComment = 206,
    kUnclosedComment = 207,
    kLabel = 208,
    kUnclosedLabel = 209,
    kEqualEqual = 210,
    kNotEqual = 211,
    kLessOrEqual = 212,
    kGreaterOrEqual = 213,
    kInvalid = -1
  };
  // The character GetChar returns at the end of the input (a byte 255 reads the same). A NUL
  // byte ends it too, as a token of kind VORTToken::kNulByte, and nothing after it is read.
  static constexpr int kEndOfInput = 255;

  // The per-file fields, saved and restored around a parse so that one lexer serves nested reads.
  struct FileState {
    QUILArray* tokens;
    int tokenCount;
    int discarded;
    QUILString* tokenText;
    QUILString* fileName;
    FILE* file;
    QUILString* lineText;
    int line;
    int column;
    int state;
    QUILString* pushBack;
    bool atEnd;
  };

  VORTModelLexer();
  ~VORTModelLexer();
  VORTModelLexer(const VORTModelLexer&) = delete;
  VORTModelLexer& operator=(const VORTModelLexer&) = delete;

  void InitializeKeywords();
  void AddKeyword(int code, const char* text);
  // The keyword of that code, or null.
  const char* GetKeywordText(int code);
  // True when the text scans as exactly one identifier or path that is no keyword: the one form
  // in which the native format holds a name, since it has no quoting. False for null.
  static bool IsName(const char* text);

  // Starts reading a file (not owned): new token list and strings, line 0, then the first line.
  // The previous ones are not released: the caller saved them.
  void Open(const char* fileName, FILE* file);
  void SaveFileState(FileState* state) const;
  void RestoreFileState(const FileState* state);
  // Deletes the tokens and strings of the current file (not the file itself).
  void ReleaseFile();

  // The token at a 1-based position, scanning on demand; null when the input ends first or
  // when the position was discarded.
  VORTToken* GetToken(int position);
  // Deletes the tokens before the position: the parser holds none of them any more, so a large
  // file needs memory for one declaration's tokens only.
  void DiscardBefore(int position);
  // The name of a kind for messages ("'('", "identifier", a keyword's text, "keyword").
  const char* GetTokenName(int kind);

private:
  enum State {
    kDone = 0,
    kStart,
    kIdentifierState,
    kPathDot,
    kPathPart,
    kIntegerState,
    kDot,
    kFraction,
    kExponent,
    kExponentSign,
    kExponentDigits,
    kStringStart,
    kStringState,
    kLabelState,
    kLineComment,
    kBlockComment,
    kBlockCommentStar
  };

  int _GetChar();
  void _PushBack(int c);
  void _ReadLine();
  void _NewToken(int kind);
  void _Set(int c);
  void _Add(int c);
  // One step of the scanner: reads one character and acts on it.
  void _Step();

  QUILAVLTree* _keywordsByCode;
  QUILAVLTree* _keywordsByText;
  // The tokens from position _discarded + 1 on, slot 0 first: the parser asks by position, which
  // a list would walk to.
  QUILArray* _tokens;
  int _tokenCount;
  int _discarded;
  QUILString* _tokenText;
  QUILString* _fileName;
  FILE* _file;
  QUILString* _lineText;
  int _line;
  int _column;
  int _state;
  QUILString* _pushBack;
  bool _atEnd;
  // Quotes read in a row inside a label.
  int _quoteRun;
};
