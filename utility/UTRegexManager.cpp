// UTRegexManager: pattern scanner, parser and the matching operations over whole texts.
// The parser is a recursive descent over the token stream whose depth grows only with the
// nesting of groups, and that nesting is bounded.
#include "utility/UTRegexManager.h"

#include <cstring>

#include "utility/UTListCell.h"
#include "utility/UTRawString.h"
#include "utility/UTRegex.h"

namespace {
// Brackets that do not form a class come out as LBRACK or RBRACK; the grammar has no rule for
// them, so they end in a syntax error.
enum UTToken {
  UTToken_END,
  UTToken_CHAR,
  UTToken_ESCAPEDCHAR,
  UTToken_CHARCLASS,
  UTToken_BACKREFERENCE,
  UTToken_STAR,
  UTToken_PLUS,
  UTToken_QMARK,
  UTToken_BAR,
  UTToken_DOT,
  UTToken_LPAR,
  UTToken_RPAR,
  UTToken_LBRACK,
  UTToken_RBRACK,
  UTToken_CARET,
  UTToken_DOLLAR
};

// Open groups allowed at once; deeper patterns are refused as "memory exhausted", as a parser
// stack of 10,000 entries would refuse them.
constexpr int kMaxGroupDepth = 3000;
constexpr int kInitialBackReferences = 16;
constexpr int kMatchStackSize = 64;
// Back-reference numbers are read with saturation: a longer run of digits names no group.
constexpr int kMaxBackReference = 1000000;

// begin points into the pattern, so the text is not terminated and length must be used. character
// is set for CHAR and ESCAPEDCHAR, number for BACKREFERENCE; a default token marks the end.
struct Token {
  UTToken kind = UTToken_END;
  char character = 0;
  int number = 0;
  char const* begin = nullptr;
  int length = 0;
};

bool IsEnd(char c) {
  // A byte 255 ends the pattern as its terminating zero does.
  return c == '\0' || static_cast<unsigned char>(c) == 255;
}

bool IsEscapable(char c) { return std::strchr("()[]$^.|*+\\", c) != nullptr && c != '\0'; }

// Leaves p at the first character that is not a digit. Further digits are still consumed after the
// limit, but the value stops growing at 9999999 or less, so it cannot overflow.
int ReadNumber(char const*& p) {
  int value = 0;
  while (*p >= '0' && *p <= '9') {
    if (value < kMaxBackReference) value = value * 10 + (*p - '0');
    ++p;
  }
  return value;
}

// Tokens of the pattern, read from the manager's scan position.
Token NextToken(UTRegexManager& manager, char const*& p) {
  Token token;
  for (;;) {
    if (IsEnd(*p)) return token;
    if (*p != '\n') break;
    std::fputc('\n', stdout);  // a line feed in a pattern is echoed and skipped
    ++p;
    manager.GetChar();
  }
  char const* start = p;
  char c = *p++;
  switch (c) {
    case '*':
      token.kind = UTToken_STAR;
      break;
    case '+':
      token.kind = UTToken_PLUS;
      break;
    case '?':
      token.kind = UTToken_QMARK;
      break;
    case '|':
      token.kind = UTToken_BAR;
      break;
    case '.':
      token.kind = UTToken_DOT;
      break;
    case '(':
      token.kind = UTToken_LPAR;
      break;
    case ')':
      token.kind = UTToken_RPAR;
      break;
    case '^':
      token.kind = UTToken_CARET;
      break;
    case '$':
      token.kind = UTToken_DOLLAR;
      break;
    case ']':
      token.kind = UTToken_RBRACK;
      break;
    case '[': {
      // "[" "^"? "]"? (any character but "]")* "]", the longest that closes; unclosed, a
      // lone "[". A "]" right after the opening (or its "^") is a member when a later "]"
      // closes the class, else it closes an empty class itself.
      char const* q = p;
      if (*q == '^') ++q;
      char const* afterOpening = q;
      if (*q == ']') ++q;
      while (!IsEnd(*q) && *q != ']') ++q;
      // For "[]" the search after the first "]" finds no other, so q returns to it and the token
      // is the empty class; for "[]a]" it is the whole four characters.
      if (*q != ']' && *afterOpening == ']') q = afterOpening;
      if (*q == ']') {
        token.kind = UTToken_CHARCLASS;
        p = q + 1;
      } else
        token.kind = UTToken_LBRACK;
      break;
    }
    case '\\':
      if (*p == 't' || *p == 'n' || *p == 'r') {
        token.kind = UTToken_ESCAPEDCHAR;
        token.character = *p == 't' ? '\t' : *p == 'n' ? '\n' : '\r';
        ++p;
      } else if (!IsEnd(*p) && IsEscapable(*p)) {
        token.kind = UTToken_ESCAPEDCHAR;
        token.character = *p++;
      } else if (*p >= '0' && *p <= '9') {
        token.kind = UTToken_BACKREFERENCE;
        token.number = ReadNumber(p);
      } else {
        // Before any other character the backslash stands for itself.
        token.kind = UTToken_CHAR;
        token.character = '\\';
      }
      break;
    default:
      token.kind = UTToken_CHAR;
      token.character = c;
      break;
  }
  token.begin = start;
  token.length = static_cast<int>(p - start);
  // The manager's own scan position is moved by the same number of characters, so it stays in step
  // with p.
  for (int i = 0; i < token.length; ++i) manager.GetChar();
  return token;
}

// regex: alternatives END
// alternatives: alternatives "|" sequence | sequence
// sequence: sequence item | item
// item: item ("*" | "+" | "?") | "$" | "^" | "." | char | escaped | class | backref
//       | "(" alternatives ")"
class Parser {
 public:
  Parser(UTRegexManager& manager, char const* pattern) : m_Manager(manager), m_Position(pattern) {
    Advance();
  }

  // 0 and the root, 1 for a syntax error, 2 for a pattern nested too deeply.
  int Parse(UTRegex*& root) {
    root = ParseAlternatives(0);
    // Input left over, as the ")" in "a)", is an error even though a tree was built, so root may
    // be used only when the result is 0.
    if (root != nullptr && m_Token.kind != UTToken_END) Fail(1);
    return m_Failure;
  }

 private:
  void Advance() { m_Token = NextToken(m_Manager, m_Position); }

  // Keeps and prints only the first failure. The null result travels up through the Parse methods,
  // and the nodes already built stay in the manager's list until its destructor.
  UTRegex* Fail(int failure) {
    if (m_Failure == 0) {
      m_Failure = failure;
      std::fputs(failure == 2 ? "memory exhausted" : "syntax error", stderr);
    }
    return nullptr;
  }

  UTRegex* NewNode(UTRegex::Type type, UTRegex* left, UTRegex* right) {
    UTRegex* node = m_Manager.NewRegex(type);
    node->SetLeftArgument(left);
    node->SetRightArgument(right);
    return node;
  }

  // The loop makes "a|b|c" into (a|b)|c; Match tries the left operand first, so an earlier
  // alternative is preferred over a later one.
  UTRegex* ParseAlternatives(int depth) {
    UTRegex* left = ParseSequence(depth);
    while (left != nullptr && m_Token.kind == UTToken_BAR) {
      Advance();
      UTRegex* right = ParseSequence(depth);
      if (right == nullptr) return nullptr;
      left = NewNode(UTRegex::Alternation, left, right);
    }
    return left;
  }

  // Must list the same kinds that ParseItem accepts. A kind absent here ends the sequence, and the
  // caller decides whether a bar, a closing parenthesis or the end is allowed there.
  static bool StartsItem(UTToken kind) {
    switch (kind) {
      case UTToken_CHAR:
      case UTToken_ESCAPEDCHAR:
      case UTToken_CHARCLASS:
      case UTToken_BACKREFERENCE:
      case UTToken_DOT:
      case UTToken_LPAR:
      case UTToken_CARET:
      case UTToken_DOLLAR:
        return true;
      default:
        return false;
    }
  }

  // Builds "abc" as the concatenation of (ab) and c. At least one item is required, so an empty
  // pattern, "()" and "a|" are syntax errors.
  UTRegex* ParseSequence(int depth) {
    UTRegex* left = ParseItem(depth);
    while (left != nullptr && StartsItem(m_Token.kind)) {
      UTRegex* right = ParseItem(depth);
      if (right == nullptr) return nullptr;
      left = NewNode(UTRegex::Concatenation, left, right);
    }
    return left;
  }

  UTRegex* ParseItem(int depth) {
    UTRegex* item = nullptr;
    Token token = m_Token;
    switch (token.kind) {
      case UTToken_DOLLAR:
        item = NewNode(UTRegex::EndOfText, nullptr, nullptr);
        Advance();
        break;
      case UTToken_CARET:
        item = NewNode(UTRegex::StartOfText, nullptr, nullptr);
        Advance();
        break;
      case UTToken_DOT:
        item = NewNode(UTRegex::AnyChar, nullptr, nullptr);
        Advance();
        break;
      case UTToken_CHAR:
      case UTToken_ESCAPEDCHAR: {
        item = NewNode(token.kind == UTToken_CHAR ? UTRegex::Char : UTRegex::EscapedChar, nullptr,
                       nullptr);
        char text[2] = {token.character, '\0'};
        item->SetCharacterClass(text);
        Advance();
        break;
      }
      case UTToken_CHARCLASS: {
        item = NewNode(UTRegex::CharClass, nullptr, nullptr);
        // The token is not terminated, hence the copy. Its brackets are kept: the node recognises
        // a class by the leading "[" when it builds its table.
        std::string text(token.begin, token.length);
        item->SetCharacterClass(text.c_str());
        Advance();
        break;
      }
      case UTToken_BACKREFERENCE:
        item = NewNode(UTRegex::BackReference, nullptr, nullptr);
        item->SetBackReferenceNumber(token.number);
        Advance();
        break;
      case UTToken_LPAR: {
        // Depth is the number of groups already open: the first 3000 nested ones pass and the next
        // is refused. This bounds the recursion through ParseAlternatives, and with it the use of
        // the call stack.
        if (depth >= kMaxGroupDepth) return Fail(2);
        Advance();
        UTRegex* content = ParseAlternatives(depth + 1);
        if (content == nullptr) return nullptr;
        if (m_Token.kind != UTToken_RPAR) return Fail(1);
        Advance();
        item = NewNode(UTRegex::Group, content, nullptr);
        break;
      }
      default:
        return Fail(1);
    }
    // Each postfix operator wraps the item built so far, so "a+?" is an optional "a+", not a lazy
    // repetition.
    for (;;) {
      UTRegex::Type type;
      if (m_Token.kind == UTToken_STAR)
        type = UTRegex::ZeroOrMore;
      else if (m_Token.kind == UTToken_PLUS)
        type = UTRegex::OneOrMore;
      else if (m_Token.kind == UTToken_QMARK)
        type = UTRegex::ZeroOrOne;
      else
        return item;
      Advance();
      item = NewNode(type, item, nullptr);
    }
  }

  UTRegexManager& m_Manager;
  char const* m_Position;
  Token m_Token;
  int m_Failure = 0;
};
}  // namespace

UTRegexManager::UTRegexManager(char const* pattern)
    : m_Pattern(UTRawString::Copy(pattern != nullptr ? pattern : "")),
      m_ScanPosition(m_Pattern),
      m_Top(nullptr),
      m_BackReferences(kInitialBackReferences),
      m_CompileState(0) {}

// The nodes are freed through the list and not through the tree, since a node does not delete its
// operands; this also covers nodes left by a failed parse.
UTRegexManager::~UTRegexManager() {
  m_Nodes.DeleteItems(UTRegex::Delete);
  m_BackReferences.DeleteItems(UTRawString::Free);
  UTRawString::Free(m_Pattern);
}

int UTRegexManager::GetChar() {
  if (IsEnd(*m_ScanPosition)) return 0;
  return static_cast<unsigned char>(*m_ScanPosition++);
}

UTRegex* UTRegexManager::NewRegex(int type) {
  UTRegex* node = new UTRegex(this, static_cast<UTRegex::Type>(type));
  m_Nodes.InsertItemLast(node);
  return node;
}

void UTRegexManager::SetTopRegex(UTRegex* node) {
  m_Top = node;
  if (node != nullptr) node->SetBackReferenceNumber(0);
}

char const* UTRegexManager::GetBackReference(int n) const {
  return static_cast<char const*>(m_BackReferences.GetCell(n));
}

void UTRegexManager::SetBackReference(int n, char const* text) {
  SetBackReference(n, text, text != nullptr ? static_cast<int>(std::strlen(text)) : 0);
}

void UTRegexManager::SetBackReference(int n, char const* text, int length) {
  if (n < 0) return;
  UTRawString::Free(m_BackReferences.GetCell(n));
  // The cell is cleared before the null check, so that no freed pointer stays behind when text is
  // null.
  m_BackReferences.SetCell(n, nullptr);
  if (text == nullptr) return;
  char* copy = UTRawString::New(length + 1);
  std::memcpy(copy, text, length);
  m_BackReferences.SetCell(n, copy);
}

int UTRegexManager::CompilePattern() {
  // The state is the result plus one: 0 not compiled, 1 success, 2 syntax error, 3 nested too
  // deeply. Failures are remembered as well, so a bad pattern is parsed and reported once.
  if (m_CompileState != 0) return m_CompileState - 1;
  m_ScanPosition = m_Pattern;
  Parser parser(*this, m_Pattern);
  UTRegex* root = nullptr;
  int result = parser.Parse(root);
  if (result == 0) {
    // The order matters: SetTopRegex gives the root number 0, and the numbering from 1 then
    // replaces it if the root is itself a group, as in "(a)".
    SetTopRegex(root);
    int counter = 1;
    root->DefineBackReferenceNumbers(counter);
  }
  m_CompileState = result + 1;
  return result;
}

bool UTRegexManager::EnsureCompiled() { return CompilePattern() == 0 && m_Top != nullptr; }

// Returns the start of the leftmost match and keeps its text as reference 0: "b+" on "abbc" gives
// 1 and "bb". A pattern that does not compile, or a null or empty text, gives -1 just like no
// match.
int UTRegexManager::MatchPattern(char const* text) {
  if (!EnsureCompiled() || text == nullptr || text[0] == '\0') return -1;
  UTArray stack(kMatchStackSize);
  for (int start = 0; text[start] != '\0'; ++start) {
    // Match leaves the stack as it found it, so one empty stack serves every start position.
    int end = m_Top->Match(text, start, stack);
    if (end != -1) {
      SetBackReference(0, text + start, end - start);
      return start;
    }
  }
  return -1;
}

char* UTRegexManager::ExtractPattern(char const* text) {
  if (MatchPattern(text) == -1) return nullptr;
  char const* match = GetBackReference(0);
  return UTRawString::Copy(match != nullptr ? match : "");
}

// The list is never null, and its pieces are arrays from UTRawString::New. With the pattern ",",
// the text ",a," gives "" and "a": an empty piece before a separator is kept, one at the end of
// the text is not.
UTList* UTRegexManager::SplitWithPattern(char const* text) {
  UTList* pieces = new UTList();
  if (!EnsureCompiled() || text == nullptr || text[0] == '\0') return pieces;
  auto addPiece = [pieces](char const* begin, int length) {
    char* piece = UTRawString::New(length + 1);
    std::memcpy(piece, begin, length);
    pieces->InsertItemLast(piece);
  };
  UTArray stack(kMatchStackSize);
  int length = static_cast<int>(std::strlen(text));
  int pieceStart = 0;
  int position = 0;
  while (position < length) {
    int end = m_Top->Match(text, position, stack);
    // A match of the empty text separates nothing: splitting there would never advance.
    if (end > position) {
      addPiece(text + pieceStart, position - pieceStart);
      pieceStart = end;
      position = end;
    } else
      ++position;
  }
  if (pieceStart < length) addPiece(text + pieceStart, length - pieceStart);
  return pieces;
}

char* UTRegexManager::SubstitutePattern(char const* text, char const* replacement) {
  return SubstitutePatterns(text, replacement, false);
}

char* UTRegexManager::SubstitutePatterns(char const* text, char const* replacement) {
  return SubstitutePatterns(text, replacement, true);
}

void UTRegexManager::ExpandReplacement(char const* replacement, std::string& out) {
  if (replacement == nullptr) return;
  for (char const* p = replacement; *p != '\0';) {
    // An unset reference expands to nothing, and a backslash before anything but a digit is copied
    // as it is. With "ab" as reference 1, "<\1>" gives "<ab>".
    if (p[0] == '\\' && p[1] >= '0' && p[1] <= '9') {
      ++p;
      char const* captured = GetBackReference(ReadNumber(p));
      if (captured != nullptr) out.append(captured);
      continue;
    }
    out.push_back(*p++);
  }
}

char* UTRegexManager::SubstitutePatterns(char const* text, char const* replacement, bool all) {
  // Null is returned only for a pattern that does not compile; without a match the result is a
  // copy of the text. Replacing all of "b*" in "abc" by "-" gives "-a--c", where only the middle
  // match consumed a character.
  if (!EnsureCompiled()) return nullptr;
  if (text == nullptr) text = "";
  std::string result;
  UTArray stack(kMatchStackSize);
  int length = static_cast<int>(std::strlen(text));
  int position = 0;
  while (position < length) {
    // The whole text and an absolute position are passed, so "^" holds only at the real start:
    // "^a" in "aa" is replaced once even when all matches are wanted.
    int end = m_Top->Match(text, position, stack);
    if (end == -1) {
      result.push_back(text[position++]);
      continue;
    }
    ExpandReplacement(replacement, result);
    // After a match of the empty text the current character is copied, so the scan always
    // advances.
    if (end == position)
      result.push_back(text[position++]);
    else
      position = end;
    if (!all) {
      result.append(text + position, length - position);
      break;
    }
  }
  char* copy = UTRawString::New(static_cast<int>(result.size()) + 1);
  std::memcpy(copy, result.data(), result.size());
  return copy;
}

void UTRegexManager::PrintTopRegex(FILE* file) {
  // Nothing is written before a successful compilation; this method does not start one.
  if (m_Top != nullptr && file != nullptr) m_Top->Print(file);
}
