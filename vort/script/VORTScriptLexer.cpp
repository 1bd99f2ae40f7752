// VORTScriptLexer: the character reader (line buffer, pushback, end marker) and the scanner's
// state machine of the script language.
#include "vort/script/VORTScriptLexer.h"

#include <cctype>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILArray.h"
#include "vort/script/VORTKeyword.h"
#include "vort/script/VORTToken.h"

namespace {

// Scanner states: 0 finished, 1 between tokens, the others inside a token.
enum {
  // Scanning of a token starts in state 1, and appending a token leaves the scanner in 1 or 0, so
  // the higher states do not outlast one ScanToken call. For example, 1.5e-3 passes through 21,
  // 22, 23, 24, 25 and 26 before the character after it ends the number.
  kFinished = 0,
  kBetween = 1,
  kIdentifier = 10,
  kPathDot = 11,
  kPathSegment = 12,
  kInteger = 21,
  kAfterPoint = 22,
  kFraction = 23,
  kAfterExponent = 24,
  kAfterExponentSign = 25,
  kExponent = 26,
  kString = 31,
  kLineComment = 40,
  kBlockComment = 50,
  kBlockCommentStar = 51,
  kOpeningQuote = 60,
  kTripleQuoted = 61
};

// Letters, digits and white space of the "C" locale, whatever the host's locale.
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
// The range covers codes 9 to 13: tab, line feed, vertical tab, form feed and carriage return.
bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// The hyphen belongs to names, so a-b is one identifier while a - b is three tokens. 3-1 is also
// three tokens, because the number states accept a sign only straight after the exponent letter.
bool IsNameChar(int c) { return IsLetter(c) || IsDigit(c) || c == '-' || c == '_'; }

// Appending grows a buffer by its current size, so long lines and tokens cost linear time.
void AppendGrowing(QUILString* text, char c) {
  // With a size of 1024 this first holds at length 1023 (1023 + 2 > 1024). The increment then
  // becomes 1024, so the next growth leads to 2048 and the one after that to 4096.
  if (static_cast<size_t>(text->GetLength()) + 2 > text->GetSize())
    text->SetSizeIncrement(text->GetSize());
  text->Append(c);
}

// Null tells GetTokenName to try the keywords. The numeric cases are character codes, because a
// single-character token uses its character as its kind: '(' is 40.
const char* FixedTokenName(int kind) {
  switch (kind) {
  case 35: return "'#'";
  case 39: return "'''";
  case 40: return "'('";
  case 41: return "')'";
  case 42: return "'*'";
  case 43: return "'+'";
  case 44: return "','";
  case 45: return "'-'";
  case 47: return "'/'";
  case 58: return "':'";
  case 59: return "';'";
  case 61: return "'='";
  case 91: return "'['";
  case 93: return "']'";
  case 123: return "'{'";
  case 125: return "'}'";
  case VORT_TOKEN_IDENTIFIER: return "identifier";
  case VORT_TOKEN_PATH: return "path";
  case VORT_TOKEN_INTEGER: return "integer";
  case VORT_TOKEN_REAL: return "real";
  case VORT_TOKEN_STRING: return "string";
  case VORT_TOKEN_COMMENT: return "comment";
  case VORT_TOKEN_EQUAL: return "'=='";
  case VORT_TOKEN_DIFFERENT: return "'!='";
  case VORT_TOKEN_LESS_OR_EQUAL: return "'<='";
  case VORT_TOKEN_GREATER_OR_EQUAL: return "'>='";
  default: return nullptr;
  }
}

}  // namespace

VORTScriptLexer::VORTScriptLexer()
    : _keywordsByCode(nullptr), _keywordsByText(nullptr), _tokens(nullptr),
      _tokenText(nullptr), _fileName(nullptr), _input(nullptr), _lineBuffer(nullptr), _line(0),
      _column(0), _state(0), _pushback(nullptr), _atEnd(false) {
  QUILMemoryManager::TraceNew(this, "VORTScriptLexer");
  try {
    _keywordsByCode = new QUILAVLTree(VORTKeyword::CompareCodes);
    _keywordsByText = new QUILAVLTree(VORTKeyword::CompareTexts);
  } catch (...) {
    // The language does not run the destructor when the constructor throws. Calling it by hand
    // works on a half-built object because the initializer list has set every pointer to null.
    this->~VORTScriptLexer();
    throw;
  }
}

VORTScriptLexer::~VORTScriptLexer() {
  QUILMemoryManager::TraceDelete(this, "VORTScriptLexer");
  FreeFileFields();
  // Both trees hold the same keyword objects. This one is deleted without its items, and the tree
  // by code then frees each keyword once.
  delete _keywordsByText;
  if (_keywordsByCode != nullptr) _keywordsByCode->DeleteWithItems(VORTKeyword::Delete);
}

void VORTScriptLexer::AddKeyword(int code, const char* text) {
  VORTKeyword* keyword = new VORTKeyword(code, text);
  try {
    _keywordsByCode->InsertItem(keyword);
  } catch (...) {
    VORTKeyword::Delete(keyword);
    throw;
  }
  // Owned by the first tree from here on.
  _keywordsByText->InsertItem(keyword);
}

void VORTScriptLexer::Open(const char* path, FILE* file) {
  // Each field is set as soon as it exists, so that a failed allocation leaves nothing that
  // RestoreFile would not free.
  _fileName = nullptr;
  _tokens = nullptr;
  _tokenText = _lineBuffer = _pushback = nullptr;
  _fileName = new QUILString(path != nullptr ? path : "");
  _tokens = new QUILArray();
  _tokenText = new QUILString(1024, 1024);
  _lineBuffer = new QUILString(1024, 1024);
  _pushback = new QUILString(1024, 1024);
  _input = file;
  _line = 0;
  _column = 0;
  _state = kBetween;
  _atEnd = false;
  ReadLine();
}

// The copy is shallow: the saved pointers and the lexer's fields name the same objects until Open
// replaces the fields. Calling RestoreFile without an Open in between would free the saved objects
// and then put them back.
VORTScriptLexer::FileState VORTScriptLexer::SaveFile() const {
  return FileState{_input,  _fileName, _tokens, _tokenText, _lineBuffer,
                   _pushback, _line,   _column, _atEnd};
}

void VORTScriptLexer::RestoreFile(const FileState& saved) {
  // The nested file's fields go first, since the assignments below overwrite the last pointers to
  // them. Ownership of the saved objects returns to the lexer, so one saved state can be restored
  // only once.
  FreeFileFields();
  _input = saved.input;
  _fileName = saved.fileName;
  _tokens = saved.tokens;
  _tokenText = saved.tokenText;
  _lineBuffer = saved.lineBuffer;
  _pushback = saved.pushback;
  _line = saved.line;
  _column = saved.column;
  _atEnd = saved.atEnd;
}

void VORTScriptLexer::FreeFileFields() {
  if (_tokens != nullptr) _tokens->DeleteWithItems(VORTToken::Delete);
  delete _pushback;
  delete _lineBuffer;
  delete _tokenText;
  delete _fileName;
  _tokens = nullptr;
  _pushback = _lineBuffer = _tokenText = _fileName = nullptr;
  // The stream is forgotten, not closed; closing it is up to the caller of Open. With every
  // pointer now null, a second call finds nothing to free.
  _input = nullptr;
}

int VORTScriptLexer::GetNumberOfTokens() {
  return _tokens != nullptr ? _tokens->GetNumberOfItems() : 0;
}

int VORTScriptLexer::DiscardTokensBefore(int position) {
  int count = GetNumberOfTokens();
  // At most the tokens already scanned can go. With 6 tokens, position 4 discards 3 and returns 1;
  // with only 2 tokens it discards 2 and returns 2. Position 1 discards none.
  int discarded = position - 1 < count ? position - 1 : count;
  if (discarded <= 0) return position;
  for (int i = 0; i < discarded; ++i) {
    // Pointers that GetToken gave out for these positions are dangling from here on.
    VORTToken::Delete(_tokens->GetItem(i));
    _tokens->SetItem(i, nullptr);
  }
  // Going upward means each target slot is already empty, either freed by the loop above or
  // vacated by an earlier step. The old slot is cleared before the token is stored again, so no
  // token sits in two slots.
  for (int j = discarded; j < count; ++j) {
    void* token = _tokens->GetItem(j);
    _tokens->SetItem(j, nullptr);
    _tokens->SetItem(j - discarded, token);
  }
  return position - discarded;
}

VORTToken* VORTScriptLexer::GetToken(int position) {
  // Before the first Open there is no token array, and positions start at 1.
  if (_tokens == nullptr || position < 1) return nullptr;
  while (_tokens->GetNumberOfItems() < position && _state != kFinished) ScanToken();
  return static_cast<VORTToken*>(_tokens->GetItem(position - 1));
}

const char* VORTScriptLexer::GetTokenName(int kind) {
  const char* name = FixedTokenName(kind);
  if (name != nullptr) return name;
  VORTKeyword* keyword =
      static_cast<VORTKeyword*>(_keywordsByCode->LookForItem(VORTKeyword::CompareWithCode, &kind));
  return keyword != nullptr ? keyword->GetText() : "keyword";
}

int VORTScriptLexer::GetChar() {
  for (;;) {
    // A character that was pushed back comes before the rest of the line, or lookahead would
    // change the order of the input.
    if (_pushback != nullptr && !_pushback->IsEmpty()) {
      char c;
      _pushback->PopChar(c);
      // The cast to unsigned keeps the end marker at 255. Where char is signed it would otherwise
      // come back as -1 and never equal kEndMarker.
      return static_cast<unsigned char>(c);
    }
    if (_lineBuffer != nullptr && _column < _lineBuffer->GetLength())
      return static_cast<unsigned char>(_lineBuffer->GetChar(_column++, 0));
    if (_atEnd || _input == nullptr) return kEndMarker;
    ReadLine();
  }
}

// The scanner pushes back at most one character before it reads again. _column is not moved back,
// so it counts the characters taken from the line buffer, lookahead included.
void VORTScriptLexer::UnGetChar(int c) { _pushback->Append(static_cast<char>(c)); }

void VORTScriptLexer::ReadLine() {
  _lineBuffer->Set();
  // A read error (a folder opened as a script) never sets the end-of-file flag: it ends the
  // input as well, or the reader would wait for an end that never comes.
  if (_input == nullptr || std::feof(_input) || std::ferror(_input)) {
    _atEnd = true;
    return;
  }
  ++_line;
  _column = 0;
  for (;;) {
    // A last line without a newline holds its text followed by the marker, so its final token is
    // still reported on that line.
    int c = std::fgetc(_input);
    // The end of the file reads back as the end marker.
    AppendGrowing(_lineBuffer, static_cast<char>(c == EOF ? kEndMarker : c));
    if (c == EOF || c == '\n') break;
    // Nothing after a NUL byte is read: the scanner stops at it.
    if (c == '\0') {
      _atEnd = true;
      break;
    }
  }
}

void VORTScriptLexer::StartText(int c) { _tokenText->Set(static_cast<char>(c)); }

void VORTScriptLexer::AppendText(int c) { AppendGrowing(_tokenText, static_cast<char>(c)); }

void VORTScriptLexer::AppendToken(int kind) {
  // The location is where scanning stood when the token ended, not where it began. For "ab = 1"
  // the space after ab has been read, so ab gets column 3. A newline read as lookahead does not
  // change the line, because _line moves on only in ReadLine.
  VORTToken* token = new VORTToken(kind, _tokenText->GetAscii(), _fileName, _line, _column);
  try {
    _tokens->PushItem(token);
  } catch (...) {
    VORTToken::Delete(token);
    throw;
  }
}

void VORTScriptLexer::AppendIdentifier(int kind) {
  // The lookup needs the complete word in _tokenText, so it happens once the identifier has ended.
  // Paths do not come through here, and a keyword inside a path stays plain text.
  VORTKeyword* keyword = static_cast<VORTKeyword*>(_keywordsByText->LookForItem(
      VORTKeyword::CompareWithText, const_cast<char*>(_tokenText->GetAscii())));
  AppendToken(keyword != nullptr ? keyword->GetCode() : kind);
}

void VORTScriptLexer::ScanToken() {
  const int before = _tokens->GetNumberOfItems();
  // A local is enough, because a triple-quoted literal is scanned to its end within one call.
  int quotes = 0;  // consecutive double quotes inside a triple-quoted literal
  // White space and closed comments add no token, so the loop runs on through them to the next
  // one.
  while (_state != kFinished && _tokens->GetNumberOfItems() == before) {
    int c = GetChar();
    // In any state, the token being scanned included: the input is not text.
    if (c == '\0') {
      // The text of a half-scanned token is dropped, and the NUL token takes its place.
      _tokenText->Set();
      AppendToken(VORTToken::kNulByte);
      _state = kFinished;
      break;
    }
    switch (_state) {
    case kBetween:
      if (c == kEndMarker) {
        _state = kFinished;
      } else if (IsSpace(c)) {
      } else if (c == '!' || c == '<' || c == '>' || c == '=') {
        StartText(c);
        int next = GetChar();
        if (next == '=') {
          AppendText(next);
          AppendToken(c == '!' ? VORT_TOKEN_DIFFERENT
                               : c == '<' ? VORT_TOKEN_LESS_OR_EQUAL
                                          : c == '>' ? VORT_TOKEN_GREATER_OR_EQUAL
                                                     : VORT_TOKEN_EQUAL);
        } else {
          // The character after a lone operator may start the next token, as the 1 in "<1" does. A
          // lone '!' has no meaning of its own and becomes invalid.
          UnGetChar(next);
          AppendToken(c == '!' ? VORT_TOKEN_INVALID : c);
        }
      } else if (c == '#' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' ||
                 c == ',' || c == '-' || c == ':' || c == ';' || c == '[' || c == ']' ||
                 c == '{' || c == '}') {
        StartText(c);
        AppendToken(c);
      } else if (IsLetter(c) || c == '_') {
        StartText(c);
        _state = kIdentifier;
      } else if (IsDigit(c)) {
        StartText(c);
        _state = kInteger;
      } else if (c == '"') {
        StartText(c);
        _state = kOpeningQuote;
      } else if (c == '/') {
        StartText(c);
        int next = GetChar();
        if (next == kEndMarker) {
          AppendToken('/');
          _state = kFinished;
        } else if (next == '/') {
          _state = kLineComment;
        } else if (next == '*') {
          _state = kBlockComment;
        } else {
          UnGetChar(next);
          AppendToken('/');
        }
      } else {
        StartText(c);
        AppendToken(VORT_TOKEN_INVALID);
      }
      break;

    case kIdentifier:
      if (IsNameChar(c)) {
        AppendText(c);
      } else if (c == '.') {
        AppendText(c);
        _state = kPathDot;
      } else {
        // The end marker is pushed back like any other character; kBetween then reads it and
        // finishes.
        UnGetChar(c);
        AppendIdentifier(VORT_TOKEN_IDENTIFIER);
        _state = kBetween;
      }
      break;

    case kPathDot:
      if (IsLetter(c) || c == '_') {
        AppendText(c);
        _state = kPathSegment;
      } else {
        // The character is dropped with the malformed path.
        AppendToken(VORT_TOKEN_INVALID);
        // If the dropped character was the end marker, GetChar returns it again, so kBetween still
        // finishes.
        _state = kBetween;
      }
      break;

    case kPathSegment:
      if (IsNameChar(c)) {
        AppendText(c);
      } else if (c == '.') {
        AppendText(c);
        _state = kPathDot;
      } else {
        UnGetChar(c);
        // Each dot so far was followed by a letter or underscore, so the path cannot end in a dot
        // here: "a.b" gets this far, while "a." and "a.1" are invalid.
        AppendToken(VORT_TOKEN_PATH);
        _state = kBetween;
      }
      break;

    case kInteger:
    case kAfterPoint:
    case kFraction:
    case kAfterExponent:
    case kAfterExponentSign:
    case kExponent: {
      int next = -1;  // the state the character leads to; -1 ends the number
      if (IsDigit(c)) {
        // The first digit after the point or the exponent moves to a state in which the number may
        // end; further digits stay in the same state.
        next = _state == kAfterPoint ? kFraction
               : (_state == kAfterExponent || _state == kAfterExponentSign) ? kExponent
                                                                             : _state;
      } else if (c == '.') {
        if (_state == kInteger) next = kAfterPoint;
      } else if (c == 'E' || c == 'e') {
        if (_state == kInteger || _state == kAfterPoint || _state == kFraction)
          next = kAfterExponent;
      } else if (c == '+' || c == '-') {
        if (_state == kAfterExponent) next = kAfterExponentSign;
      }
      if (next >= 0) {
        AppendText(c);
        _state = next;
        break;
      }
      // A number must end on a digit: "12" is an integer, "1.5" and "1.e5" are reals, and "1." and
      // "2e+" are invalid. "2.5.1" stops at the second point, giving the real 2.5 and leaving the
      // point for kBetween.
      int kind = _state == kInteger                          ? VORT_TOKEN_INTEGER
                 : (_state == kFraction || _state == kExponent) ? VORT_TOKEN_REAL
                                                                : VORT_TOKEN_INVALID;
      if (c == kEndMarker) {
        AppendToken(kind);
        _state = kFinished;
      } else {
        UnGetChar(c);
        AppendToken(kind);
        _state = kBetween;
      }
      break;
    }

    case kOpeningQuote:
      if (c == kEndMarker) {
        AppendToken(VORT_TOKEN_INVALID);
        _state = kFinished;
      } else if (c == '"') {
        AppendText(c);
        int next = GetChar();
        if (next == kEndMarker) {
          AppendToken(VORT_TOKEN_INVALID);
          _state = kFinished;
        } else if (next == '"') {
          // The text is emptied so that the opening quotes do not become part of the literal.
          _tokenText->Set();
          quotes = 0;
          _state = kTripleQuoted;
        } else {
          // The language has no empty string literal.
          UnGetChar(next);
          AppendToken(VORT_TOKEN_INVALID);
          _state = kBetween;
        }
      } else {
        // This replaces the opening quote stored by kBetween, so the token text holds only what
        // stands between the quotes.
        StartText(c);
        _state = kString;
      }
      break;

    case kString:
      if (c == '"') {
        AppendToken(VORT_TOKEN_STRING);
        _state = kBetween;
      } else if (c == kEndMarker) {
        AppendToken(VORT_TOKEN_UNCLOSED_STRING);
        _state = kFinished;
      } else {
        // Newlines and backslashes are ordinary characters here: a string may span lines, and its
        // token carries the line of the closing quote. There is no escape for a double quote.
        AppendText(c);
      }
      break;

    case kTripleQuoted:
      if (c == '"') {
        if (++quotes == 3) {
          // Triple-quoted literals are rejected by the parser.
          AppendToken(VORT_TOKEN_INVALID);
          _state = kBetween;
        }
      } else {
        // One or two quotes that did not close the literal belong to its text and are put back
        // before the current character, so a"b keeps its quote. The loop also brings the count
        // back to 0 for the next run.
        for (; quotes > 0; --quotes) AppendText('"');
        if (c == kEndMarker) {
          AppendToken(VORT_TOKEN_UNCLOSED_STRING);
          _state = kFinished;
        } else {
          AppendText(c);
        }
      }
      break;

    case kLineComment:
      if (c == '\n') {
        // The newline is consumed with the comment, which leaves no token behind.
        _state = kBetween;
      } else if (c == kEndMarker) {
        _state = kFinished;
      }
      break;

    case kBlockComment:
      if (c == '*') {
        _state = kBlockCommentStar;
      } else if (c == kEndMarker) {
        _state = kFinished;
      }
      break;

    case kBlockCommentStar:
      if (c == '/') {
        _state = kBetween;
      } else if (c == kEndMarker) {
        _tokenText->Set();
        AppendToken(VORT_TOKEN_UNCLOSED_COMMENT);
        _state = kFinished;
      } else if (c != '*') {
        _state = kBlockComment;
      }
      break;

    default:
      _state = kFinished;
      break;
    }
  }
}
