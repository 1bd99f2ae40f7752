// VORTModelLexer: a table-driven scanner over the model file, read line by line; each step reads
// one character, so a token is scanned only when the parser asks for its position.
#include "vort/model/VORTModelLexer.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "vort/script/VORTKeyword.h"
#include "vort/script/VORTToken.h"

namespace {

// Splits a model file into tokens on demand. GetToken drives _Step until the wanted token and one
// more are stored. _Step takes characters from _GetChar, which empties the push-back before it
// reads on in the line that _ReadLine filled, and hands finished text to _NewToken, where keywords
// are told from identifiers. Open must come before the first token, and ReleaseFile or
// SaveFileState before another Open. Token positions count from 1 over the whole file, and
// DiscardBefore frees those the caller has passed.
struct KeywordRow {
  int code;
  const char* text;
};

// Codes start at 300, above any byte value, because a keyword's code becomes its token kind and
// one-character tokens use the character itself as theirs. A new code must be unique, since
// GetKeywordText looks texts up by it.
const KeywordRow kKeywords[] = {
    {300, "block"}, {301, "class"}, {303, "clones"}, {304, "embeds"}, {305, "end"},
    {302, "extends"}, {306, "as"}, {400, "basic-event"}, {401, "gate"}, {402, "house-event"},
    {403, "state"}, {404, "flow"}, {405, "source"}, {406, "parameter"}, {500, "false"},
    {501, "true"}, {502, "and"}, {503, "or"}, {504, "not"}, {505, "atleast"}, {506, "atmost"},
    {507, "cardinality"}, {508, "nand"}, {509, "nor"}, {601, "pi"}, {602, "mission-time"},
    {610, "eq"}, {611, "df"}, {612, "lt"}, {613, "gt"}, {614, "leq"}, {615, "geq"},
    {620, "neg"}, {621, "add"}, {622, "sub"}, {623, "mul"}, {624, "div"}, {630, "abs"},
    {631, "exp"}, {632, "log"}, {633, "log10"}, {634, "mod"}, {635, "pow"}, {636, "sqrt"},
    {637, "ceil"}, {638, "floor"}, {641, "acos"}, {642, "asin"}, {643, "atan"}, {644, "cos"},
    {645, "cosh"}, {646, "sin"}, {647, "sinh"}, {648, "tan"}, {649, "tanh"}, {650, "min"},
    {651, "max"}, {652, "mean"}, {653, "if"}, {654, "then"}, {655, "else"}, {656, "ite"},
    {657, "switch"}, {658, "case"}, {660, "Dirac"}, {661, "periodic"}, {662, "exponential"},
    {663, "GLM"}, {664, "MTT"}, {665, "dormant"}, {666, "Weibull"}, {667, "standby"},
    {668, "periodic-test"}, {669, "bound-time"}, {670, "failure-on-demand"},
    {671, "empirical-distribution"}, {672, "histogram"}, {673, "step"},
    {674, "piecewise-linear"}, {680, "uniform-deviate"}, {681, "normal-deviate"},
    {682, "lognormal-deviate"}, {683, "beta-deviate"}, {684, "gamma-deviate"},
    {690, "CCF-group"}, {691, "beta-factor"}, {692, "MGL"}, {693, "alpha-factor"},
    {694, "phi-factor"}, {800, "pure-model"},
};

QUILString* NewWorkString() { return new QUILString(1024, 1024); }

// Appends a character, doubling the growth step as the text grows so that a long line or label
// costs linear time.
void AppendChar(QUILString* s, char c) {
  // The 2 leaves room for the new character and a terminator. A buffer of 1024 gets a step of 1024
  // when its length reaches 1022, one of 2048 a step of 2048.
  if (static_cast<size_t>(s->GetLength()) + 2 >= s->GetSize()) s->SetSizeIncrement(s->GetSize());
  s->Append(c);
}

// Bytes from 128 up belong to no class whatever the locale, so an accented letter can neither
// start nor continue an identifier. The test also keeps the argument of isalpha in range.
bool IsLetter(int c) { return c < 128 && std::isalpha(c); }
bool IsDigit(int c) { return c < 128 && std::isdigit(c); }
bool IsSpace(int c) { return c < 128 && std::isspace(c); }

}  // namespace

VORTModelLexer::VORTModelLexer()
    : _keywordsByCode(nullptr),
      _keywordsByText(nullptr),
      _tokens(nullptr),
      _tokenCount(0),
      _discarded(0),
      _tokenText(nullptr),
      _fileName(nullptr),
      _file(nullptr),
      _lineText(nullptr),
      _line(0),
      _column(0),
      _state(kDone),
      _pushBack(nullptr),
      _atEnd(false),
      _quoteRun(0) {
  QUILMemoryManager::TraceNew(this, "VORTModelLexer");
  try {
    _keywordsByCode = new QUILAVLTree(VORTKeyword::CompareCodes);
    // Both trees hold the same keyword objects. They are freed through the tree by code only, as a
    // second pass over the other tree would free them twice.
    _keywordsByText = new QUILAVLTree(VORTKeyword::CompareTexts);
    InitializeKeywords();
  } catch (...) {
    // A failed allocation leaves nothing behind: the destructor does not run.
    if (_keywordsByCode != nullptr) _keywordsByCode->DeleteItems(VORTKeyword::Delete);
    delete _keywordsByCode;
    delete _keywordsByText;
    QUILMemoryManager::TraceDelete(this, "VORTModelLexer");
    throw;
  }
}

VORTModelLexer::~VORTModelLexer() {
  QUILMemoryManager::TraceDelete(this, "VORTModelLexer");
  ReleaseFile();
  _keywordsByCode->DeleteItems(VORTKeyword::Delete);
  delete _keywordsByCode;
  delete _keywordsByText;
}

void VORTModelLexer::InitializeKeywords() {
  for (const KeywordRow& row : kKeywords) AddKeyword(row.code, row.text);
}

void VORTModelLexer::AddKeyword(int code, const char* text) {
  VORTKeyword* keyword = new VORTKeyword(code, text);
  // Until this insertion succeeds nothing else holds the keyword, so it must be freed here.
  try {
    _keywordsByCode->InsertItem(keyword);
  } catch (...) {
    VORTKeyword::Delete(keyword);
    throw;
  }
  // Held by the tree by code from here on, which the destructor empties.
  _keywordsByText->InsertItem(keyword);
}

const char* VORTModelLexer::GetKeywordText(int code) {
  VORTKeyword* keyword =
      static_cast<VORTKeyword*>(_keywordsByCode->LookForItem(VORTKeyword::CompareWithCode, &code));
  return keyword != nullptr ? keyword->GetText() : nullptr;
}

// Accepts what the scanner would return as one identifier or path: "gate.x" passes, while "gate"
// fails as a keyword and "a." fails because a part must follow the dot. Null and empty texts are
// no names.
bool VORTModelLexer::IsName(const char* text) {
  if (text == nullptr) return false;
  // name ::= part { "." part } ; part ::= (letter | "_") { letter | digit | "_" | "-" }
  bool dotted = false;
  const char* p = text;
  for (;;) {
    const int first = static_cast<unsigned char>(*p);
    if (!IsLetter(first) && first != '_') return false;
    for (++p; IsLetter(static_cast<unsigned char>(*p)) || IsDigit(static_cast<unsigned char>(*p)) ||
              *p == '_' || *p == '-';
         ++p) {
    }
    if (*p == '\0') break;
    if (*p != '.') return false;
    dotted = true;
    ++p;
  }
  // Keywords are recognised only as whole identifiers: a path never is one.
  if (dotted) return true;
  for (const KeywordRow& row : kKeywords)
    if (std::strcmp(row.text, text) == 0) return false;
  return true;
}

// Overwrites the buffers without freeing them, so the former file must have been released or its
// state saved. The caller still has to close the file; a null file reads as an empty one.
void VORTModelLexer::Open(const char* fileName, FILE* file) {
  _fileName = new QUILString(1024, 1024);
  _fileName->Set(fileName != nullptr ? fileName : "");
  _file = file;
  _tokens = new QUILArray(1024);
  _tokenCount = 0;
  _discarded = 0;
  _tokenText = NewWorkString();
  _lineText = NewWorkString();
  _pushBack = NewWorkString();
  _line = 0;
  _column = 0;
  _atEnd = false;
  _state = kStart;
  _quoteRun = 0;
  _ReadLine();
}

// Copies pointers, not contents, so the saved state and the lexer share the buffers until Open
// replaces them. The quote run is left out because GetToken stops only after a whole token or at
// the end, and a label resets the run when it starts.
void VORTModelLexer::SaveFileState(FileState* state) const {
  state->tokens = _tokens;
  state->tokenCount = _tokenCount;
  state->discarded = _discarded;
  state->tokenText = _tokenText;
  state->fileName = _fileName;
  state->file = _file;
  state->lineText = _lineText;
  state->line = _line;
  state->column = _column;
  state->state = _state;
  state->pushBack = _pushBack;
  state->atEnd = _atEnd;
}

// The pointers held now are overwritten, so the current file must be released first.
void VORTModelLexer::RestoreFileState(const FileState* state) {
  _tokens = state->tokens;
  _tokenCount = state->tokenCount;
  _discarded = state->discarded;
  _tokenText = state->tokenText;
  _fileName = state->fileName;
  _file = state->file;
  _lineText = state->lineText;
  _line = state->line;
  _column = state->column;
  _state = state->state;
  _pushBack = state->pushBack;
  _atEnd = state->atEnd;
}

// May be called twice or before any Open, since the pointers are nulled as they are freed. The
// file itself is only forgotten, not closed.
void VORTModelLexer::ReleaseFile() {
  if (_tokens != nullptr) {
    for (int i = 0; i < _tokenCount; ++i) VORTToken::Delete(_tokens->GetItem(i));
    delete _tokens;
    _tokens = nullptr;
  }
  _tokenCount = 0;
  _discarded = 0;
  delete _tokenText;
  _tokenText = nullptr;
  delete _lineText;
  _lineText = nullptr;
  delete _pushBack;
  _pushBack = nullptr;
  delete _fileName;
  _fileName = nullptr;
  _file = nullptr;
  _state = kDone;
}

VORTToken* VORTModelLexer::GetToken(int position) {
  // Positions count from 1, and the first _discarded ones are gone. With 4 discarded, position 4
  // gives null and position 5 is item 0 of the array.
  if (position <= _discarded || _tokens == nullptr) return nullptr;
  // One token beyond the one asked for is scanned, as the parser's look-ahead expects.
  while (_state != kDone && _discarded + _tokenCount <= position) _Step();
  if (position > _discarded + _tokenCount) return nullptr;
  return static_cast<VORTToken*>(_tokens->GetItem(position - 1 - _discarded));
}

void VORTModelLexer::DiscardBefore(int position) {
  if (_tokens == nullptr) return;
  // The number of stored tokens before position. With 6 tokens stored and none discarded, position
  // 5 gives 4: tokens 1 to 4 are deleted, and pointers to them die, while 5 and 6 move to items 0
  // and 1.
  int k = position - 1 - _discarded;
  if (k <= 0) return;
  if (k > _tokenCount) k = _tokenCount;
  for (int i = 0; i < k; ++i) VORTToken::Delete(_tokens->GetItem(i));
  // What stays is the look-ahead: a token or two.
  for (int i = k; i < _tokenCount; ++i) _tokens->SetItem(i - k, _tokens->GetItem(i));
  // The freed slots are cleared so that no second pointer to a moved token stays behind.
  for (int i = _tokenCount - k; i < _tokenCount; ++i) _tokens->SetItem(i, nullptr);
  _tokenCount -= k;
  _discarded += k;
}

const char* VORTModelLexer::GetTokenName(int kind) {
  switch (kind) {
    case '#': return "'#'";
    case '(': return "'('";
    case ')': return "')'";
    case '*': return "'*'";
    case '+': return "'+'";
    case ',': return "','";
    case '-': return "'-'";
    case '/': return "'/'";
    case ':': return "':'";
    case ';': return "';'";
    case '<': return "'<'";
    case '=': return "'='";
    case '>': return "'>'";
    case '[': return "'['";
    case ']': return "']'";
    case '{': return "'{'";
    case '}': return "'}'";
    case kIdentifier: return "identifier";
    case kPath: return "path";
    case kInteger: return "integer";
    case kReal: return "real";
    case kString: return "string";
    case kComment: return "comment";
    case kLabel: return "label";
    case kEqualEqual: return "'=='";
    case kNotEqual: return "'!='";
    case kLessOrEqual: return "'<='";
    case kGreaterOrEqual: return "'>='";
    default: break;
  }
  const char* text = GetKeywordText(kind);
  return text != nullptr ? text : "keyword";
}

// The push-back never holds more than one character, because each step returns at most the last
// one it read.
int VORTModelLexer::_GetChar() {
  if (!_pushBack->IsEmpty()) {
    char c;
    _pushBack->PopChar(c);
    return static_cast<unsigned char>(c);
  }
  for (;;) {
    if (_column < _lineText->GetLength())
      return static_cast<unsigned char>(_lineText->GetChar(_column++, '\0'));
    if (_atEnd) return kEndOfInput;
    _ReadLine();
  }
}

void VORTModelLexer::_PushBack(int c) { AppendChar(_pushBack, static_cast<char>(c)); }

void VORTModelLexer::_ReadLine() {
  _lineText->Set();
  // A read error ends the input as the end of the file does: feof alone would never come.
  if (_file == nullptr || std::feof(_file) || std::ferror(_file)) {
    _atEnd = true;
    return;
  }
  ++_line;
  _column = 0;
  for (;;) {
    int c = std::fgetc(_file);
    // The end marker goes into the line like a character, so a token that touches the end of the
    // file is still finished. The next call sees feof and sets _atEnd.
    if (c == EOF) {
      AppendChar(_lineText, static_cast<char>(kEndOfInput));
      return;
    }
    AppendChar(_lineText, static_cast<char>(c));
    if (c == '\n') return;
    // Nothing after a NUL byte is read: the scanner stops at it.
    if (c == '\0') {
      // The NUL is already in the line, so _Step still receives it and reports it.
      _atEnd = true;
      return;
    }
  }
}

void VORTModelLexer::_NewToken(int kind) {
  const char* text = _tokenText->GetAscii();
  // Only whole identifiers are looked up: "gate" becomes 401, "gates" stays an identifier, and
  // paths are never keywords.
  if (kind == kIdentifier) {
    VORTKeyword* keyword = static_cast<VORTKeyword*>(
        _keywordsByText->LookForItem(VORTKeyword::CompareWithText, const_cast<char*>(text)));
    if (keyword != nullptr) kind = keyword->GetCode();
  }
  // The position is where the scanner stands, not where the token starts: "ab " at the start of a
  // line is recorded with column 3, as the blank has been read. A newline read ahead does not
  // change the line, since the next line is loaded only when another character is wanted.
  VORTToken* token = new VORTToken(kind, text, _fileName, _line, _column);
  _tokens->SetItem(_tokenCount, token);
  ++_tokenCount;
}

void VORTModelLexer::_Set(int c) {
  _tokenText->Set();
  AppendChar(_tokenText, static_cast<char>(c));
}

void VORTModelLexer::_Add(int c) { AppendChar(_tokenText, static_cast<char>(c)); }

void VORTModelLexer::_Step() {
  int c = _GetChar();
  // In any state, the token being scanned included: the input is not text.
  if (c == '\0') {
    _tokenText->Set();
    _NewToken(VORTToken::kNulByte);
    _state = kDone;
    return;
  }
  const bool end = c == kEndOfInput;
  switch (_state) {
    case kStart:
      if (end) {
        _state = kDone;
      } else if (IsSpace(c)) {
      } else if (c == '#' || c == '(' || c == ')' || c == '*' || c == '+' || c == ',' ||
                 c == '-' || c == ':' || c == ';' || c == '[' || c == ']' || c == '{' ||
                 c == '}') {
        _Set(c);
        _NewToken(c);
      } else if (c == '!' || c == '<' || c == '=' || c == '>') {
        _Set(c);
        // One character of look-ahead tells "<=" from "<". Any other character goes back, so "=>"
        // gives '=' and then '>'. A '!' without '=' is invalid.
        int c2 = _GetChar();
        if (c2 == '=') {
          _Add(c2);
          _NewToken(c == '!' ? kNotEqual
                             : c == '<' ? kLessOrEqual : c == '=' ? kEqualEqual : kGreaterOrEqual);
        } else {
          _PushBack(c2);
          _NewToken(c == '!' ? kInvalid : c);
        }
      } else if (IsLetter(c) || c == '_') {
        _Set(c);
        _state = kIdentifierState;
      } else if (IsDigit(c)) {
        _Set(c);
        _state = kIntegerState;
      } else if (c == '"') {
        _Set(c);
        _state = kStringStart;
      } else if (c == '/') {
        int c2 = _GetChar();
        if (c2 == kEndOfInput) {
          _Set('/');
          _NewToken('/');
          _state = kDone;
        } else if (c2 == '/') {
          _state = kLineComment;
        } else if (c2 == '*') {
          _state = kBlockComment;
        } else {
          _PushBack(c2);
          _Set('/');
          _NewToken('/');
        }
      } else {
        _Set(c);
        _NewToken(kInvalid);
      }
      break;
    case kIdentifierState:
    case kPathPart:
      // A hyphen continues a name, as keywords such as "basic-event" need: "a-b" is one
      // identifier, "a - b" three tokens. The end of input is pushed back like any other character
      // and ends the scan from kStart.
      if (IsLetter(c) || IsDigit(c) || c == '_' || c == '-') {
        _Add(c);
      } else if (c == '.') {
        _Add(c);
        _state = kPathDot;
      } else {
        _PushBack(c);
        _NewToken(_state == kIdentifierState ? kIdentifier : kPath);
        _state = kStart;
      }
      break;
    case kPathDot:
      // "a.1" gives an invalid token with the text "a.", and scanning resumes after the 1.
      if (IsLetter(c) || c == '_') {
        _Add(c);
        _state = kPathPart;
      } else {
        // The character after the dot is consumed with the invalid token.
        _NewToken(kInvalid);
        _state = kStart;
      }
      break;
    case kIntegerState:
    case kFraction:
    case kExponentDigits: {
      // The state alone tells the kind, since a dot or an exponent leaves kIntegerState for good.
      // "1.5e-3" passes through kDot, kFraction, kExponent, kExponentSign and kExponentDigits and
      // is real, as is "1e5". A leading minus is a token of its own.
      const int kind = _state == kIntegerState ? kInteger : kReal;
      if (IsDigit(c)) {
        _Add(c);
      } else if (_state == kIntegerState && c == '.') {
        _Add(c);
        _state = kDot;
      } else if (_state != kExponentDigits && (c == 'E' || c == 'e')) {
        _Add(c);
        _state = kExponent;
      } else if (end) {
        _NewToken(kind);
        _state = kDone;
      } else {
        _PushBack(c);
        _NewToken(kind);
        _state = kStart;
      }
      break;
    }
    case kDot:
    case kExponent:
    case kExponentSign:
      // These states need more input, so a number that stops here is invalid: "1." and "1e+" fail,
      // while "1.e5" is accepted because kDot allows an exponent.
      if (IsDigit(c)) {
        _Add(c);
        _state = _state == kDot ? kFraction : kExponentDigits;
      } else if (_state == kDot && (c == 'E' || c == 'e')) {
        _Add(c);
        _state = kExponent;
      } else if (_state == kExponent && (c == '+' || c == '-')) {
        _Add(c);
        _state = kExponentSign;
      } else if (end) {
        _NewToken(kInvalid);
        _state = kDone;
      } else {
        _PushBack(c);
        _NewToken(kInvalid);
        _state = kStart;
      }
      break;
    case kStringStart:
      if (end) {
        _NewToken(kInvalid);
        _state = kDone;
      } else if (c != '"') {
        // Drops the opening quote, which was kept only as the text of a possible invalid token.
        _tokenText->Set();
        _Add(c);
        _state = kStringState;
      } else {
        _Add(c);
        int c2 = _GetChar();
        if (c2 == kEndOfInput) {
          _NewToken(kInvalid);
          _state = kDone;
        } else if (c2 == '"') {
          _tokenText->Set();
          // The run is still 3 after an earlier label closed, so it must be reset here.
          _quoteRun = 0;
          _state = kLabelState;
        } else {
          // There is no empty string.
          _PushBack(c2);
          _NewToken(kInvalid);
          _state = kStart;
        }
      }
      break;
    case kStringState:
      // There is no escape: the next quote ends the string, whatever stands before it. Line breaks
      // are part of the text.
      if (end) {
        _NewToken(kUnclosedString);
        _state = kDone;
      } else if (c == '"') {
        _NewToken(kString);
        _state = kStart;
      } else {
        _Add(c);
      }
      break;
    case kLabelState:
      // Quotes are held back as a count until it is clear whether they close the label. In a""b
      // the two quotes return to the text when b arrives; three in a row end the label and are
      // left out of it.
      if (c == '"') {
        if (++_quoteRun == 3) {
          _NewToken(kLabel);
          _state = kStart;
        }
      } else {
        for (; _quoteRun > 0; --_quoteRun) _Add('"');
        if (end) {
          _NewToken(kUnclosedLabel);
          _state = kDone;
        } else {
          _Add(c);
        }
      }
      break;
    case kLineComment:
      // The newline arrives because _ReadLine keeps it in the line. Comments leave no token.
      if (end) _state = kDone;
      else if (c == '\n') _state = kStart;
      break;
    case kBlockComment:
      if (end) _state = kDone;
      else if (c == '*') _state = kBlockCommentStar;
      break;
    case kBlockCommentStar:
      if (end) {
        _NewToken(kUnclosedComment);
        _state = kDone;
      } else if (c == '/') {
        _state = kStart;
      } else if (c != '*') {
        _state = kBlockComment;
      }
      break;
    default:
      _state = kDone;
      break;
  }
}
