// QUILRegexParser: hand-written scanner and shift-reduce parser of the pattern language. The
// parser keeps the same stack of grammar symbols as the table-driven LALR(1) parser of the
// grammar would, so nodes are made in the order of its reductions and its stack limit applies.
#include "quil/src/Regex/QUILRegexParser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "quil/src/Regex/QUILRegex.h"
#include "quil/src/Regex/QUILRegexManager.h"

// Grammar (start symbol regex):
//   regex  : regex1 | error
//   regex1 : regex1 '|' regex2 | regex2
//   regex2 : regex2 regex3 | regex3
//   regex3 : regex3 '*' | regex3 '+' | regex3 '?' | '$' | '^' | '.' | CHAR | ESCAPEDCHAR
//          | CHARCLASS | BACKREFERENCE | '(' regex1 ')'

namespace {

// Scanner state, process-wide: the characters of the current pattern pulled from the manager,
// and the read position in them. The buffers are allocated with malloc, outside the allocation
// balance, and kept until the process ends.
const int kInitialBufferSize = 16384 + 2;
QUILRegexManager* scannerManager = nullptr;
char* scannerBuffer = nullptr;
int scannerBufferSize = 0;
int scannerLength = 0;
int scannerPosition = 0;
bool scannerLoaded = false;
char* tokenText = nullptr;
int tokenTextSize = 0;
char escapedText[2];

[[noreturn]] void ScannerFatal(const char* message) {
  fprintf(stderr, "%s\n", message);
  exit(2);
}

void EnsureTokenText(int size) {
  if (size <= tokenTextSize) return;
  int newSize = tokenTextSize > 0 ? tokenTextSize : 64;
  while (newSize < size) newSize *= 2;
  char* grown = static_cast<char*>(realloc(tokenText, newSize));
  if (!grown) ScannerFatal("out of dynamic memory in QUILRegexScanner__create_buffer()");
  tokenText = grown;
  tokenTextSize = newSize;
}

// Pulls the whole pattern from the manager: a character class reaches to the last "]" it may
// close on, so the scanner needs to see ahead up to the end.
void LoadPattern() {
  if (!scannerBuffer) {
    scannerBuffer = static_cast<char*>(malloc(kInitialBufferSize));
    if (!scannerBuffer) ScannerFatal("out of dynamic memory in QUILRegexScanner__create_buffer()");
    scannerBufferSize = kInitialBufferSize;
  }
  scannerLength = 0;
  scannerPosition = 0;
  for (;;) {
    char c = scannerManager ? scannerManager->GetChar() : '\0';
    if (c == '\0') break;
    if (scannerLength + 2 >= scannerBufferSize) {
      char* grown = static_cast<char*>(realloc(scannerBuffer, scannerBufferSize * 2));
      if (!grown) ScannerFatal("out of dynamic memory in yy_get_next_buffer()");
      scannerBuffer = grown;
      scannerBufferSize *= 2;
    }
    scannerBuffer[scannerLength++] = c;
  }
  scannerBuffer[scannerLength] = '\0';
  scannerLoaded = true;
}

YYSTYPE* SetText(YYSTYPE* value, int from, int length) {
  EnsureTokenText(length + 1);
  memcpy(tokenText, scannerBuffer + from, length);
  tokenText[length] = '\0';
  value->_string = tokenText;
  return value;
}

int Escaped(YYSTYPE* value, char c) {
  escapedText[0] = c;
  escapedText[1] = '\0';
  value->_string = escapedText;
  scannerPosition += 2;
  return QUILToken_ESCAPEDCHAR;
}

// Length of the character class that starts with the "[" at from, or 0 when none can be read
// there. Longest match: "[", optional "^", optional "]", characters other than "]", then "]".
int ClassLength(int from) {
  int k = from + 1;
  if (k < scannerLength && scannerBuffer[k] == '^') ++k;
  if (k < scannerLength && scannerBuffer[k] == ']') {
    const char* close = strchr(scannerBuffer + k + 1, ']');
    // Without a later "]", the one right after the opening closes the class: [] or [^].
    return close ? static_cast<int>(close - scannerBuffer) - from + 1 : k - from + 1;
  }
  const char* close = strchr(scannerBuffer + k, ']');
  return close ? static_cast<int>(close - scannerBuffer) - from + 1 : 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void QUILRegexScanner_restart() {
  scannerLength = 0;
  scannerPosition = 0;
  scannerLoaded = false;
}

int QUILRegexScanner_lex(YYSTYPE* value) {
  if (!scannerLoaded) LoadPattern();
  for (;;) {
    if (scannerPosition >= scannerLength) {
      // End of input: start clean for the next compilation, on any manager.
      QUILRegexScanner_restart();
      return 0;
    }
    char c = scannerBuffer[scannerPosition];
    switch (c) {
      case '\n':
        fputc('\n', stdout);
        ++scannerPosition;
        continue;
      case '[': {
        int length = ClassLength(scannerPosition);
        if (length == 0) {
          ++scannerPosition;
          return QUILToken_LBRACK;
        }
        SetText(value, scannerPosition, length);
        scannerPosition += length;
        return QUILToken_CHARCLASS;
      }
      case '\\': {
        char n = scannerPosition + 1 < scannerLength ? scannerBuffer[scannerPosition + 1] : '\0';
        if (n == 't') return Escaped(value, '\t');
        if (n == 'n') return Escaped(value, '\n');
        if (n == 'r') return Escaped(value, '\r');
        if (n != '\0' && strchr("()[]$^.|*+\\", n)) return Escaped(value, n);
        if (IsDigit(n)) {
          // Saturates instead of overflowing on absurdly long digit runs.
          long number = 0;
          ++scannerPosition;
          while (scannerPosition < scannerLength && IsDigit(scannerBuffer[scannerPosition])) {
            if (number < 1000000000L) number = number * 10 + (scannerBuffer[scannerPosition] - '0');
            ++scannerPosition;
          }
          value->_int = number > 2147483647L ? 2147483647 : static_cast<int>(number);
          return QUILToken_BACKREFERENCE;
        }
        SetText(value, scannerPosition, 1);
        ++scannerPosition;
        return QUILToken_CHAR;
      }
      case '*': ++scannerPosition; return QUILToken_STAR;
      case '+': ++scannerPosition; return QUILToken_PLUS;
      case '?': ++scannerPosition; return QUILToken_QMARK;
      case '|': ++scannerPosition; return QUILToken_BAR;
      case '.': ++scannerPosition; return QUILToken_DOT;
      case '(': ++scannerPosition; return QUILToken_LPAR;
      case ')': ++scannerPosition; return QUILToken_RPAR;
      case ']': ++scannerPosition; return QUILToken_RBRACK;
      case '^': ++scannerPosition; return QUILToken_CARET;
      case '$': ++scannerPosition; return QUILToken_DOLLAR;
      default:
        SetText(value, scannerPosition, 1);
        ++scannerPosition;
        return QUILToken_CHAR;
    }
  }
}

int QUILRegexParser_lex(YYSTYPE* value, QUILRegexManager* manager) {
  scannerManager = manager;
  return QUILRegexScanner_lex(value);
}

void QUILRegexParser_error(const char* message) { fprintf(stderr, "%s", message); }

namespace {

// Grammar symbols as they stand on the parser stack.
enum Symbol { SYM_LPAR, SYM_BAR, SYM_REGEX1, SYM_REGEX2, SYM_REGEX3 };

struct Entry {
  Symbol symbol;
  QUILRegex* regex;
};

// The parser stack: 200 entries at first, doubled when full, at most 10000 states (the symbols
// plus the start state), as the table-driven parser's limit.
const int kMaximumDepth = 10000;

class ParserStack {
public:
  ParserStack() : _entries(_initial), _size(200), _count(0) {}
  ~ParserStack() {
    if (_entries != _initial) free(_entries);
  }
  ParserStack(const ParserStack&) = delete;
  ParserStack& operator=(const ParserStack&) = delete;

  // False when the stack is exhausted.
  bool Push(Symbol symbol, QUILRegex* regex) {
    if (_count + 2 > kMaximumDepth) return false;
    if (_count == _size) {
      int newSize = _size * 2 > kMaximumDepth ? kMaximumDepth : _size * 2;
      Entry* grown = static_cast<Entry*>(malloc(sizeof(Entry) * newSize));
      if (!grown) return false;
      memcpy(grown, _entries, sizeof(Entry) * _count);
      if (_entries != _initial) free(_entries);
      _entries = grown;
      _size = newSize;
    }
    _entries[_count].symbol = symbol;
    _entries[_count].regex = regex;
    ++_count;
    return true;
  }
  int Count() const { return _count; }
  Entry& Top(int below = 0) { return _entries[_count - 1 - below]; }
  void Pop(int n) { _count -= n; }

private:
  Entry _initial[200];
  Entry* _entries;
  int _size;
  int _count;
};

// regex2 : regex2 regex3 | regex3, applied to a regex3 on top.
void ReduceRegex3(QUILRegexManager* manager, ParserStack& stack) {
  if (stack.Count() >= 2 && stack.Top(1).symbol == SYM_REGEX2) {
    QUILRegex* seq = manager->NewRegex(QUILRegex::SEQ);
    seq->SetLeftArgument(stack.Top(1).regex);
    seq->SetRightArgument(stack.Top().regex);
    stack.Pop(1);
    stack.Top().regex = seq;
  } else {
    stack.Top().symbol = SYM_REGEX2;
  }
}

// Reduces the top to regex1 (regex1 : regex1 '|' regex2 | regex2); false when the top cannot
// end an alternative.
bool ReduceToRegex1(QUILRegexManager* manager, ParserStack& stack) {
  if (stack.Count() == 0) return false;
  if (stack.Top().symbol == SYM_REGEX3) ReduceRegex3(manager, stack);
  if (stack.Top().symbol == SYM_REGEX2) {
    if (stack.Count() >= 3 && stack.Top(1).symbol == SYM_BAR) {
      QUILRegex* bar = manager->NewRegex(QUILRegex::BAR);
      bar->SetLeftArgument(stack.Top(2).regex);
      bar->SetRightArgument(stack.Top().regex);
      stack.Pop(2);
      stack.Top().regex = bar;
    } else {
      stack.Top().symbol = SYM_REGEX1;
    }
  }
  return stack.Top().symbol == SYM_REGEX1;
}

QUILRegex::Type AtomType(int token) {
  switch (token) {
    case QUILToken_DOLLAR: return QUILRegex::DOLLAR;
    case QUILToken_CARET: return QUILRegex::CARET;
    case QUILToken_DOT: return QUILRegex::DOT;
    case QUILToken_CHAR: return QUILRegex::CHAR;
    case QUILToken_ESCAPEDCHAR: return QUILRegex::ESCAPEDCHAR;
    case QUILToken_CHARCLASS: return QUILRegex::CHARCLASS;
    default: return QUILRegex::BACKREFERENCE;
  }
}

enum Outcome { CONTINUE, ACCEPT, SYNTAX_ERROR, EXHAUSTED };

Outcome Step(QUILRegexManager* manager, ParserStack& stack, int token, YYSTYPE& value) {
  switch (token) {
    case QUILToken_DOLLAR:
    case QUILToken_CARET:
    case QUILToken_DOT:
    case QUILToken_CHAR:
    case QUILToken_ESCAPEDCHAR:
    case QUILToken_CHARCLASS:
    case QUILToken_BACKREFERENCE: {
      // A regex3 before the atom joins the sequence first, as its reduction comes first.
      if (stack.Count() > 0 && stack.Top().symbol == SYM_REGEX3) ReduceRegex3(manager, stack);
      QUILRegex* atom = manager->NewRegex(AtomType(token));
      if (token == QUILToken_BACKREFERENCE) {
        atom->SetBackReferenceNumber(value._int);
      } else if (token == QUILToken_CHAR || token == QUILToken_ESCAPEDCHAR ||
                 token == QUILToken_CHARCLASS) {
        atom->SetCharacterClass(value._string);
      }
      return stack.Push(SYM_REGEX3, atom) ? CONTINUE : EXHAUSTED;
    }
    case QUILToken_LPAR:
      if (stack.Count() > 0 && stack.Top().symbol == SYM_REGEX3) ReduceRegex3(manager, stack);
      return stack.Push(SYM_LPAR, nullptr) ? CONTINUE : EXHAUSTED;
    case QUILToken_STAR:
    case QUILToken_PLUS:
    case QUILToken_QMARK: {
      if (stack.Count() == 0 || stack.Top().symbol != SYM_REGEX3) return SYNTAX_ERROR;
      QUILRegex::Type type = token == QUILToken_STAR   ? QUILRegex::STAR
                             : token == QUILToken_PLUS ? QUILRegex::PLUS
                                                       : QUILRegex::QMARK;
      QUILRegex* repeat = manager->NewRegex(type);
      repeat->SetLeftArgument(stack.Top().regex);
      stack.Top().regex = repeat;
      return CONTINUE;
    }
    case QUILToken_BAR:
      if (stack.Count() == 0 || stack.Top().symbol == SYM_LPAR || stack.Top().symbol == SYM_BAR)
        return SYNTAX_ERROR;
      if (!ReduceToRegex1(manager, stack)) return SYNTAX_ERROR;
      return stack.Push(SYM_BAR, nullptr) ? CONTINUE : EXHAUSTED;
    case QUILToken_RPAR: {
      if (stack.Count() == 0 || stack.Top().symbol == SYM_LPAR || stack.Top().symbol == SYM_BAR)
        return SYNTAX_ERROR;
      if (!ReduceToRegex1(manager, stack)) return SYNTAX_ERROR;
      if (stack.Count() < 2 || stack.Top(1).symbol != SYM_LPAR) return SYNTAX_ERROR;
      QUILRegex* group = manager->NewRegex(QUILRegex::GROUP);
      group->SetLeftArgument(stack.Top().regex);
      stack.Pop(1);
      stack.Top().symbol = SYM_REGEX3;
      stack.Top().regex = group;
      return CONTINUE;
    }
    case 0:
      if (stack.Count() == 0 || stack.Top().symbol == SYM_LPAR || stack.Top().symbol == SYM_BAR)
        return SYNTAX_ERROR;
      if (!ReduceToRegex1(manager, stack) || stack.Count() != 1) return SYNTAX_ERROR;
      return ACCEPT;
    default:
      // "[" without a class and a lone "]" belong to no rule.
      return SYNTAX_ERROR;
  }
}

}  // namespace

int QUILRegexParser_parse(QUILRegexManager* manager) {
  // Whatever an earlier, abandoned compilation left in the scanner is not part of this pattern.
  QUILRegexScanner_restart();
  ParserStack stack;
  YYSTYPE value;
  for (;;) {
    value._string = nullptr;
    int token = QUILRegexParser_lex(&value, manager);
    switch (Step(manager, stack, token, value)) {
      case CONTINUE:
        break;
      case ACCEPT:
        manager->SetTopRegex(stack.Top().regex);
        return 0;
      case SYNTAX_ERROR:
        QUILRegexParser_error("syntax error");
        // The error rule skips the rest of the pattern.
        while (token != 0) token = QUILRegexParser_lex(&value, manager);
        return 1;
      case EXHAUSTED:
        QUILRegexParser_error("memory exhausted");
        QUILRegexScanner_restart();
        return 2;
    }
  }
}
