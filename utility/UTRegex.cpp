// UTRegex: node of a compiled regular expression and the backtracking matcher. The recursion
// depth follows the pattern, not the text: repetitions loop over their count instead of
// recursing once per repetition.
#include "utility/UTRegex.h"

#include <cstring>

#include <vector>

#include "utility/UTArray.h"
#include "utility/UTRawString.h"
#include "utility/UTRegexManager.h"

namespace {
bool IsRangeable(unsigned char low, unsigned char high) {
  if (low >= high) return false;
  return (low >= 'a' && high <= 'z') || (low >= 'A' && high <= 'Z') || (low >= '0' && high <= '9');
}

// The first-level stack of a repetition's operand: small, grown on demand.
constexpr int kOperandStackSize = 16;
}  // namespace

UTRegex::UTRegex(UTRegexManager* manager, Type type)
    : m_Manager(manager),
      m_Type(type),
      m_Left(nullptr),
      m_Right(nullptr),
      m_CharacterClass(nullptr),
      m_BackReferenceNumber(-1),
      m_GroupState(0),
      m_GroupIndex(0),
      m_ClassTableReady(false),
      m_ClassTable() {}

UTRegex::~UTRegex() { UTRawString::Free(m_CharacterClass); }

void UTRegex::Delete(void* node) { delete static_cast<UTRegex*>(node); }

void UTRegex::SetCharacterClass(char const* text) {
  UTRawString::Free(m_CharacterClass);
  m_CharacterClass = text != nullptr ? UTRawString::Copy(text) : nullptr;
  m_ClassTableReady = false;
}

void UTRegex::DefineBackReferenceNumbers(int& counter) {
  // Pre-order walk with an explicit stack: a group before the groups inside it, left
  // operands before right ones.
  std::vector<UTRegex*> pending{this};
  while (!pending.empty()) {
    UTRegex* node = pending.back();
    pending.pop_back();
    if (node->m_Type == Group) node->m_BackReferenceNumber = counter++;
    if (node->m_Right != nullptr) pending.push_back(node->m_Right);
    if (node->m_Left != nullptr) pending.push_back(node->m_Left);
  }
}

int UTRegex::MatchStack(char const* text, int position, UTArray& stack) {
  if (stack.IsEmpty()) return position;
  UTRegex* next = static_cast<UTRegex*>(stack.PopItem());
  int result = next->Match(text, position, stack);
  stack.PushItem(next);
  return result;
}

int UTRegex::Match(char const* text, int position, UTArray& stack) {
  switch (m_Type) {
    case AnyChar:
      if (text[position] == '\0') return -1;
      return MatchStack(text, position + 1, stack);
    case Char:
    case EscapedChar:
    case CharClass: {
      unsigned char c = static_cast<unsigned char>(text[position]);
      if (c == '\0' || !IsCharacterInClass(c)) return -1;
      return MatchStack(text, position + 1, stack);
    }
    case Alternation: {
      int result = m_Left->Match(text, position, stack);
      if (result != -1) return result;
      return m_Right->Match(text, position, stack);
    }
    case Concatenation: {
      stack.PushItem(m_Right);
      int result = m_Left->Match(text, position, stack);
      stack.PopItem();
      return result;
    }
    case EndOfText:
      return (text[position] == '\0' && stack.IsEmpty()) ? position : -1;
    case StartOfText:
      return position == 0 ? MatchStack(text, 0, stack) : -1;
    case ZeroOrMore:
      return MatchRange(text, position, stack, 0, -1);
    case OneOrMore:
      return MatchRange(text, position, stack, 1, -1);
    case ZeroOrOne:
      return MatchRange(text, position, stack, 0, 1);
    case Group:
      return MatchGroup(text, position, stack);
    case BackReference:
      return MatchBackReference(text, position, stack);
  }
  return -1;
}

int UTRegex::MatchRange(char const* text, int position, UTArray& stack, int min, int max) {
  // Ends of the successive repetitions, each the operand's first match (on an empty stack)
  // from the end of the previous one; then the continuation is tried from the longest series
  // down to the shortest allowed. This is the order of a greedy recursive repetition without
  // its recursion depth.
  std::vector<int> ends{position};
  bool endlessEmpty = false;
  UTArray operandStack(kOperandStackSize);
  int at = position;
  for (int count = 0; max < 0 || count < max; ++count) {
    int end = m_Left->Match(text, at, operandStack);
    if (end == -1) break;
    // An operand that matched the empty text would repeat forever at the same place: it
    // stands for as many repetitions as needed there, and the series ends.
    if (end == at) {
      endlessEmpty = true;
      break;
    }
    at = end;
    ends.push_back(at);
  }
  for (int count = static_cast<int>(ends.size()) - 1; count >= 0; --count) {
    bool enough = count >= min || (endlessEmpty && count == static_cast<int>(ends.size()) - 1);
    if (!enough) return -1;
    int result = MatchStack(text, ends[count], stack);
    if (result != -1) return result;
  }
  return -1;
}

int UTRegex::MatchGroup(char const* text, int position, UTArray& stack) {
  if (m_GroupState == 1) {
    // Met again on the stack: the content is through; capture it and go on.
    m_Manager->SetBackReference(m_BackReferenceNumber, text + m_GroupIndex,
                                position - m_GroupIndex);
    return MatchStack(text, position, stack);
  }
  m_GroupIndex = position;
  m_GroupState = 1;
  stack.PushItem(this);
  int result = m_Left->Match(text, position, stack);
  stack.PopItem();
  m_GroupState = 0;
  return result;
}

int UTRegex::MatchBackReference(char const* text, int position, UTArray& stack) {
  char const* captured = m_Manager->GetBackReference(m_BackReferenceNumber);
  if (captured == nullptr || captured[0] == '\0') return -1;
  int length = static_cast<int>(std::strlen(captured));
  if (std::strncmp(text + position, captured, length) != 0) return -1;
  return MatchStack(text, position + length, stack);
}

void UTRegex::BuildClassTable() {
  std::memset(m_ClassTable, 0, sizeof m_ClassTable);
  m_ClassTableReady = true;
  char const* text = m_CharacterClass;
  if (text == nullptr) return;  // matches nothing
  auto add = [this](unsigned char c) {
    m_ClassTable[c / 8] |= static_cast<unsigned char>(1u << (c % 8));
  };
  // Literal and escaped characters (an escaped "[" among them) stand for their one character.
  if (m_Type != CharClass || text[0] != '[') {
    add(static_cast<unsigned char>(text[0]));
    return;
  }
  unsigned char const* t = reinterpret_cast<unsigned char const*>(text);
  int i = 1;
  bool negated = false;
  if (t[i] == '^') {
    negated = true;
    ++i;
  }
  if (t[i] == ']') {
    add(']');
    ++i;
  }
  while (t[i] != '\0' && t[i] != ']') {
    unsigned char c = t[i];
    if (c == '\\') {
      unsigned char next = t[i + 1];
      if (next == 'n' || next == 't' || next == 'r') {
        add(next == 'n' ? '\n' : next == 't' ? '\t' : '\r');
        i += 2;
      } else
        ++i;  // the backslash only protects the next character
      continue;
    }
    if (t[i + 1] == '-' && t[i + 2] != '\0' && IsRangeable(c, t[i + 2])) {
      for (int x = c; x <= t[i + 2]; ++x) add(static_cast<unsigned char>(x));
      i += 3;
      continue;
    }
    add(c);
    ++i;
  }
  if (negated)
    for (unsigned char& byte : m_ClassTable) byte = static_cast<unsigned char>(~byte);
}

bool UTRegex::IsCharacterInClass(unsigned char c) {
  if (!m_ClassTableReady) BuildClassTable();
  if (m_CharacterClass == nullptr) return false;
  return (m_ClassTable[c / 8] >> (c % 8)) & 1u;
}

void UTRegex::Print(FILE* file) {
  switch (m_Type) {
    case AnyChar:
      std::fputc('.', file);
      break;
    case Char:
      if (m_CharacterClass != nullptr) std::fputc(m_CharacterClass[0], file);
      break;
    case EscapedChar:
      std::fputc('\\', file);
      if (m_CharacterClass != nullptr) std::fputc(m_CharacterClass[0], file);
      break;
    case CharClass:
      if (m_CharacterClass != nullptr) std::fputs(m_CharacterClass, file);
      break;
    case Alternation:
      m_Left->Print(file);
      std::fputc('|', file);
      m_Right->Print(file);
      break;
    case Concatenation:
      m_Left->Print(file);
      m_Right->Print(file);
      break;
    case ZeroOrMore:
    case OneOrMore:
    case ZeroOrOne:
      m_Left->Print(file);
      std::fputc(m_Type == ZeroOrMore ? '*' : m_Type == OneOrMore ? '+' : '?', file);
      break;
    case EndOfText:
      std::fputc('$', file);
      break;
    case StartOfText:
      std::fputc('^', file);
      break;
    case Group:
      std::fputc('(', file);
      m_Left->Print(file);
      std::fputc(')', file);
      break;
    case BackReference:
      std::fprintf(file, "\\%d", m_BackReferenceNumber);
      break;
  }
}
