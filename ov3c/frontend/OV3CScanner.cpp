// OV3CScanner: hand-written longest-match scanner; tokens never span two files, comments and
// the line-comment state do, as the file chaining happens only when a file is exhausted.
#include "ov3c/frontend/OV3CScanner.h"

#include <cstdio>
#include <cstring>

#include "ov3c/frontend/OV3CToken.h"

// Turns a chain of input files into the tokens that Lex hands out one per call. Lex looks ahead
// through Peek, which falls back on PeekSlow to refill one growing buffer, and m_State decides how
// the next character is read. TakeText copies a word or number out of that buffer, while string
// literals are gathered in the host's buffer. When a file is exhausted, NextFile asks the host for
// another and scanning goes on in the same state. Reset comes before each new parse, because it
// alone clears the stop left by a NUL byte.
OV3CScannerHost::~OV3CScannerHost() {}

namespace {

const int kInitialBufferSize = 16384;

// One reserved word and the token kind it yields.
struct Keyword {
  const char* word;
  int kind;
  // True when Lex also passes the spelling in *value, needed where several words share one kind,
  // as abs and ceil do.
  bool carriesText;
};

// Sorted in strcmp order for the binary search.
const Keyword kKeywords[] = {
    {"Boolean", OV3C_TOKEN_BOOLEAN, true},
    {"Integer", OV3C_TOKEN_INTEGER_TYPE, true},
    {"Real", OV3C_TOKEN_REAL_TYPE, true},
    {"Symbol", OV3C_TOKEN_SYMBOL, false},
    {"abs", OV3C_TOKEN_BUILTIN_OPERATOR, true},
    {"and", OV3C_TOKEN_AND, false},
    {"as", OV3C_TOKEN_AS, false},
    {"assertion", OV3C_TOKEN_ASSERTION, false},
    {"block", OV3C_TOKEN_BLOCK, false},
    {"case", OV3C_TOKEN_CASE, false},
    {"ceil", OV3C_TOKEN_BUILTIN_OPERATOR, true},
    {"class", OV3C_TOKEN_CLASS, false},
    {"clones", OV3C_TOKEN_CLONES, false},
    {"constant", OV3C_TOKEN_CONSTANT, true},
    {"default", OV3C_TOKEN_DEFAULT, false},
    {"div", OV3C_TOKEN_BUILTIN_OPERATOR, true},
    {"domain", OV3C_TOKEN_DOMAIN, false},
    {"else", OV3C_TOKEN_ELSE, false},
    {"embeds", OV3C_TOKEN_EMBEDS, false},
    {"end", OV3C_TOKEN_END, false},
    {"event", OV3C_TOKEN_EVENT, false},
    {"exp", OV3C_TOKEN_BUILTIN_OPERATOR, true},
    {"extends", OV3C_TOKEN_EXTENDS, false},
    {"false", OV3C_TOKEN_FALSE, false},
    {"floor", OV3C_TOKEN_BUILTIN_OPERATOR, true},
    {"function", OV3C_TOKEN_FUNCTION, false},
    {"hide", OV3C_TOKEN_HIDE, false},
    {"if", OV3C_TOKEN_IF, false},
    {"include", OV3C_TOKEN_INCLUDE, false},
    {"log", OV3C_TOKEN_BUILTIN_OPERATOR, true},
    {"log10", OV3C_TOKEN_BUILTIN_OPERATOR, true},
    {"main", OV3C_TOKEN_MAIN, false},
    {"max", OV3C_TOKEN_BUILTIN_OPERATOR, true},
    {"memory", OV3C_TOKEN_POLICY, true},
    {"min", OV3C_TOKEN_BUILTIN_OPERATOR, true},
    {"mod", OV3C_TOKEN_BUILTIN_OPERATOR, true},
    {"not", OV3C_TOKEN_NOT, false},
    {"observer", OV3C_TOKEN_OBSERVER, false},
    {"operator", OV3C_TOKEN_OPERATOR, false},
    {"or", OV3C_TOKEN_OR, false},
    {"owner", OV3C_TOKEN_OWNER, false},
    {"parameter", OV3C_TOKEN_PARAMETER, false},
    {"pow", OV3C_TOKEN_BUILTIN_OPERATOR, true},
    {"record", OV3C_TOKEN_RECORD, false},
    {"restart", OV3C_TOKEN_POLICY, true},
    {"skip", OV3C_TOKEN_SKIP, false},
    {"sqrt", OV3C_TOKEN_BUILTIN_OPERATOR, true},
    {"state", OV3C_TOKEN_STATE, false},
    {"switch", OV3C_TOKEN_SWITCH, false},
    {"then", OV3C_TOKEN_THEN, false},
    {"time", OV3C_TOKEN_BUILTIN_OPERATOR, true},
    {"transition", OV3C_TOKEN_TRANSITION, false},
    {"true", OV3C_TOKEN_TRUE, false},
    {"virtual", OV3C_TOKEN_VIRTUAL, false},
};

// Binary search, null when the word is not reserved. With 54 entries, "if" is found after probing
// hide, owner, memory, log and if; an entry out of order can make words unfindable.
const Keyword* FindKeyword(const char* word) {
  int low = 0, high = static_cast<int>(sizeof(kKeywords) / sizeof(kKeywords[0])) - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int c = std::strcmp(kKeywords[middle].word, word);
    if (c == 0) return &kKeywords[middle];
    if (c < 0) low = middle + 1;
    else high = middle - 1;
  }
  return nullptr;
}

// Character classes of the rules; explicit ranges, independent of the locale.
inline bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// The end mark -1 fails every range test here, so the loops built on these classes stop at the end
// of a file.
inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }
inline bool IsOctal(int c) { return c >= '0' && c <= '7'; }
inline bool IsWordChar(int c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

}  // namespace

// No buffer is allocated yet, and m_AtEnd makes the first Peek return -1, which leads Lex to ask
// the host for the first file.
OV3CScanner::OV3CScanner(bool includeOnly)
    : m_IncludeOnly(includeOnly), m_State(NORMAL), m_File(nullptr), m_AtEnd(true),
      m_Buffer(nullptr), m_Capacity(0), m_Position(0), m_End(0), m_Text(nullptr),
      m_TextCapacity(0), m_Stopped(false) {}

// Only the two buffers are owned; the scanner closes no FILE*.
OV3CScanner::~OV3CScanner() {
  delete[] m_Buffer;
  delete[] m_Text;
}

// The buffer's storage is kept for reuse. A null file counts as already exhausted, so Peek returns
// -1.
void OV3CScanner::Restart(FILE* file) {
  m_File = file;
  m_AtEnd = file == nullptr;
  m_Position = 0;
  m_End = 0;
}

void OV3CScanner::Reset() {
  m_State = NORMAL;
  m_Stopped = false;
  Restart(nullptr);
}

// Returns the byte at offset past the current position, or -1 when the file ends before it.
// Offsets stay valid across a refill since they count from m_Position. With 16384 bytes buffered
// and position 16000, Peek(400) moves the 384 unread bytes to the front and reads up to 16000
// more.
int OV3CScanner::PeekSlow(int offset) {
  while (m_Position + offset >= m_End) {
    if (m_AtEnd || !m_File) return -1;
    // Keep the unread text at the front; a single token longer than the buffer doubles it.
    int kept = m_End - m_Position;
    if (m_Position > 0 && kept > 0) std::memmove(m_Buffer, m_Buffer + m_Position, kept);
    m_Position = 0;
    m_End = kept;
    // Grows the buffer when the wanted offset cannot fit. With no free room, fread would be asked
    // for 0 bytes and its 0 result taken for the end of the file.
    if (m_Capacity == 0 || kept + offset + 1 > m_Capacity || kept == m_Capacity) {
      int capacity = m_Capacity == 0 ? kInitialBufferSize : m_Capacity * 2;
      while (capacity < offset + 1) capacity *= 2;
      char* buffer = new char[capacity];
      if (kept > 0) std::memcpy(buffer, m_Buffer, kept);
      delete[] m_Buffer;
      m_Buffer = buffer;
      m_Capacity = capacity;
    }
    size_t got = std::fread(m_Buffer + m_End, 1, static_cast<size_t>(m_Capacity - m_End), m_File);
    // A read error ends the file just as its real end does; m_AtEnd then prevents further reads.
    // Bytes already buffered can still be peeked at smaller offsets.
    if (got == 0) {
      m_AtEnd = true;
      return -1;
    }
    m_End += static_cast<int>(got);
  }
  // The unsigned cast keeps byte 0xFF at 255, distinct from the end mark -1.
  return static_cast<unsigned char>(m_Buffer[m_Position + offset]);
}

// False means the whole input is exhausted. m_State is left alone, which lets an open comment
// continue into the next file.
bool OV3CScanner::NextFile(OV3CScannerHost& host) {
  FILE* file = host.OpenNextFile();
  if (!file) {
    m_File = nullptr;
    m_AtEnd = true;
    return false;
  }
  Restart(file);
  return true;
}

// Consumes the text as well as copying it. The caller must already have peeked all length
// characters, which guarantees that they lie in the buffer in one piece. The result is overwritten
// by the next call.
const char* OV3CScanner::TakeText(int length) {
  if (length + 1 > m_TextCapacity) {
    int capacity = m_TextCapacity == 0 ? 256 : m_TextCapacity;
    while (capacity < length + 1) capacity *= 2;
    // The old text needs no copying, as it is replaced entirely below.
    delete[] m_Text;
    m_Text = new char[capacity];
    m_TextCapacity = capacity;
  }
  std::memcpy(m_Text, m_Buffer + m_Position, length);
  m_Text[length] = '\0';
  m_Position += length;
  return m_Text;
}

// Length of the longest integer or real literal at start (relative to the current position)
// that begins with a digit or with a point followed by a digit; sign of the result: negative
// for a real.
int OV3CScanner::ScanNumber(int start) {
  int i = start;
  bool real = false;
  while (IsDigit(Peek(i))) ++i;
  // The point belongs to the number only if a digit follows: "3." gives the integer 3 and leaves
  // the point for the next token.
  if (Peek(i) == '.' && IsDigit(Peek(i + 1))) {
    i += 2;
    while (IsDigit(Peek(i))) ++i;
    real = true;
  }
  int e = Peek(i);
  if (e == 'e' || e == 'E') {
    // The exponent is tried with a separate index and accepted only once a digit is seen, so "2e+"
    // yields the integer 2 and leaves "e+" unread.
    int j = i + 1;
    if (Peek(j) == '+' || Peek(j) == '-') ++j;
    if (IsDigit(Peek(j))) {
      while (IsDigit(Peek(j))) ++j;
      i = j;
      real = true;
    }
  }
  // The length is at least 1 under the callers' precondition, so the sign is unambiguous: "1.5e+3"
  // returns -6 and "42" returns 2.
  return real ? -(i - start) : i - start;
}

// The message lives on the stack, so the host may use it only during the call.
void OV3CScanner::ReportIllegal(OV3CScannerHost& host, const char* text, bool inString) {
  char message[64];
  std::snprintf(message, sizeof message, inString ? "Illegar char '%s' in string." :
                                                    "Illegar char '%s'.", text);
  host.RaiseParseError(message);
}

int OV3CScanner::Lex(const char** value, OV3CScannerHost& host) {
  *value = nullptr;
  // After a NUL byte every call ends here, without asking the host for another file.
  if (m_Stopped) return OV3C_TOKEN_END_OF_INPUT;
  for (;;) {
    // No Orvane text holds a NUL byte, in any state: it is met here before a comment or a
    // string can swallow it.
    if (Peek(0) == 0) {
      host.RaiseParseError("syntax error: NUL character.");
      m_Stopped = true;
      m_State = NORMAL;
      m_File = nullptr;
      m_AtEnd = true;
      return OV3C_TOKEN_END_OF_INPUT;
    }
    if (m_State == BLOCK_COMMENT) {
      int c = Peek(0);
      if (c < 0) {
        // The next file starts inside the comment, and its text is skipped until the closing mark.
        if (NextFile(host)) continue;
        // A comment left open at the end of the input would silently swallow declarations.
        host.RaiseParseError("\tUnterminated comment.");
        m_State = NORMAL;
        return OV3C_TOKEN_END_OF_INPUT;
      }
      // Lines inside comments are counted too, otherwise later positions would be reported too
      // low.
      if (c == '\n') {
        host.IncrementLineNumber();
        ++m_Position;
      } else if (c == '*' && Peek(1) == '/') {
        m_Position += 2;
        m_State = NORMAL;
      } else {
        ++m_Position;
      }
      continue;
    }
    if (m_State == LINE_COMMENT) {
      int c = Peek(0);
      if (c < 0) {
        if (NextFile(host)) continue;
        return OV3C_TOKEN_END_OF_INPUT;
      }
      ++m_Position;
      if (c == '\n') {
        host.IncrementLineNumber();
        m_State = NORMAL;
      }
      continue;
    }
    if (m_State == STRING) {
      int c = Peek(0);
      if (c < 0) {
        // No string token is produced. The next turn, in the normal state, moves on to the
        // following file, and the partial text is dropped when another literal clears the buffer.
        host.RaiseParseError("\tUnterminated string.");
        m_State = NORMAL;
        continue;
      }
      if (c == '"') {
        ++m_Position;
        m_State = NORMAL;
        *value = host.GetBufferText();
        return OV3C_TOKEN_STRING;
      }
      // A raw line break inside a literal is counted but not added to its text: ab and cd on two
      // lines give abcd.
      if (c == '\n') {
        ++m_Position;
        host.IncrementLineNumber();
        continue;
      }
      if (c != '\\') {
        host.AppendToBuffer(static_cast<char>(c));
        ++m_Position;
        continue;
      }
      int d = Peek(1);
      if (d == 'n') {
        host.AppendToBuffer('\n');
        host.IncrementLineNumber();
        m_Position += 2;
      } else if (d == 't') {
        host.AppendToBuffer('\t');
        m_Position += 2;
      } else if (IsOctal(d)) {
        // Unsigned arithmetic: an absurdly long digit run wraps instead of overflowing.
        unsigned long long number = 0;
        // Starts past the backslash and ends past the last octal digit, so i is also the number of
        // characters to consume.
        int i = 1;
        while (IsOctal(Peek(i))) {
          number = number * 8 + static_cast<unsigned long long>(Peek(i) - '0');
          ++i;
        }
        char digits[32];
        // The number enters the text in decimal digits: \101 is 65 and appends the two characters
        // 6 and 5. The 32 bytes suffice, as a 64-bit value has at most 20 digits.
        std::snprintf(digits, sizeof digits, "%llu", number);
        host.AppendToBuffer(digits);
        m_Position += i;
      } else if (d == '"' || d == '\\') {
        host.AppendToBuffer(static_cast<char>(d));
        m_Position += 2;
      } else if (d < 0 || d == '\n') {
        // A backslash without digits reads as the octal number 0.
        host.AppendToBuffer("0");
        // Consumes the backslash alone, leaving a following line break to be counted by the next
        // turn.
        m_Position += 1;
      } else {
        char text[3] = {'\\', static_cast<char>(d), '\0'};
        ReportIllegal(host, text, true);
        m_Position += 2;
      }
      continue;
    }

    // Normal state.
    int c = Peek(0);
    // A token that touched the end of the file was already returned, because Peek gave -1 there;
    // only now may the next file be opened.
    if (c < 0) {
      if (NextFile(host)) continue;
      return OV3C_TOKEN_END_OF_INPUT;
    }
    if (c == ' ' || c == '\t') {
      ++m_Position;
      continue;
    }
    if (c == '\n') {
      ++m_Position;
      host.IncrementLineNumber();
      continue;
    }
    // A carriage return is accepted only before a line feed, and the pair counts as one line.
    // Alone, it falls through to the illegal characters.
    if (c == '\r' && Peek(1) == '\n') {
      m_Position += 2;
      host.IncrementLineNumber();
      continue;
    }
    // Comment openings are tested before the operators, where '/' would be taken as a slash token.
    if (c == '/' && Peek(1) == '*') {
      m_Position += 2;
      m_State = BLOCK_COMMENT;
      continue;
    }
    if (c == '/' && Peek(1) == '/') {
      m_Position += 2;
      m_State = LINE_COMMENT;
      continue;
    }
    // The opening quote is dropped and the host's buffer emptied, so the literal starts without
    // text from the previous one. This also runs in the pre-pass, which needs the file names.
    if (c == '"') {
      ++m_Position;
      host.ClearBuffer();
      m_State = STRING;
      continue;
    }
    if (IsLetter(c) || c == '_') {
      int length = 1;
      while (IsWordChar(Peek(length))) ++length;
      const char* word = TakeText(length);
      const Keyword* keyword = FindKeyword(word);
      if (m_IncludeOnly) {
        // Only the whole word "include" counts: a longer word is skipped with its letters.
        if (keyword && keyword->kind == OV3C_TOKEN_INCLUDE) return OV3C_TOKEN_INCLUDE;
        continue;
      }
      if (!keyword) {
        *value = word;
        return OV3C_TOKEN_IDENTIFIER;
      }
      // For other reserved words *value stays null and the kind says everything.
      if (keyword->carriesText) *value = word;
      return keyword->kind;
    }
    // Tested before the operators so that ".5" becomes a real rather than a dot followed by 5.
    if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) {
      int length = ScanNumber(0);
      bool real = length < 0;
      if (real) length = -length;
      // Needed in the pre-pass as well, since TakeText is what moves past the number.
      const char* text = TakeText(length);
      if (m_IncludeOnly) continue;
      *value = text;
      return real ? OV3C_TOKEN_REAL : OV3C_TOKEN_INTEGER;
    }
    // Stays negative when no operator matches.
    int kind = -1;
    int length = 1;
    int next = Peek(1);
    switch (c) {
      case '&': kind = OV3C_TOKEN_AMPERSAND; break;
      case '-':
        if (next == '>') kind = OV3C_TOKEN_ARROW, length = 2;
        else kind = OV3C_TOKEN_MINUS;
        break;
      // The longest spelling wins: ":=:" is one token of length 3, ":=" one of length 2, and "::"
      // is separate from both.
      case ':':
        if (next == '=') {
          if (Peek(2) == ':') kind = OV3C_TOKEN_BIDIRECTIONAL_ASSIGN, length = 3;
          else kind = OV3C_TOKEN_ASSIGN, length = 2;
        } else if (next == ':') {
          kind = OV3C_TOKEN_DOUBLE_COLON, length = 2;
        } else {
          kind = OV3C_TOKEN_COLON;
        }
        break;
      case ',': kind = OV3C_TOKEN_COMMA; break;
      case '.': kind = OV3C_TOKEN_DOT; break;
      case '!':
        if (next == '=') kind = OV3C_TOKEN_NOT_EQUAL, length = 2;
        else kind = OV3C_TOKEN_BANG;
        break;
      case '=':
        if (next == '=') kind = OV3C_TOKEN_EQUAL_EQUAL, length = 2;
        else kind = OV3C_TOKEN_EQUAL;
        break;
      case '>':
        if (next == '=') kind = OV3C_TOKEN_GREATER_EQUAL, length = 2;
        else kind = OV3C_TOKEN_GREATER;
        break;
      case '<':
        if (next == '=') kind = OV3C_TOKEN_LESSER_EQUAL, length = 2;
        else kind = OV3C_TOKEN_LESSER;
        break;
      case '{': kind = OV3C_TOKEN_LEFT_BRACE; break;
      case '[': kind = OV3C_TOKEN_LEFT_BRACKET; break;
      case '(': kind = OV3C_TOKEN_LEFT_PARENTHESIS; break;
      case '+': kind = OV3C_TOKEN_PLUS; break;
      case '?': kind = OV3C_TOKEN_QUESTION; break;
      case '}': kind = OV3C_TOKEN_RIGHT_BRACE; break;
      case ']': kind = OV3C_TOKEN_RIGHT_BRACKET; break;
      case ')': kind = OV3C_TOKEN_RIGHT_PARENTHESIS; break;
      case ';': kind = OV3C_TOKEN_SEMICOLON; break;
      case '/': kind = OV3C_TOKEN_SLASH; break;
      case '*': kind = OV3C_TOKEN_STAR; break;
      case '|': kind = OV3C_TOKEN_BAR; break;
      case '#': kind = OV3C_TOKEN_HASH; break;
      default: break;
    }
    if (kind < 0) {
      // Any other character; the pre-pass passes over it without a word.
      char text[2] = {static_cast<char>(c), '\0'};
      // Skips a single byte, so a multi-byte UTF-8 character is reported once for each of its
      // bytes.
      ++m_Position;
      if (!m_IncludeOnly) ReportIllegal(host, text, false);
      continue;
    }
    if (m_IncludeOnly) {
      m_Position += length;
      continue;
    }
    // TakeText advances the position itself, hence the return before the common advance below.
    if (kind == OV3C_TOKEN_HASH) {
      *value = TakeText(1);
      return kind;
    }
    m_Position += length;
    return kind;
  }
}
