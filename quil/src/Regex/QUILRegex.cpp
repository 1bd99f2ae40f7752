// QUILRegex: node of a compiled regular expression and its backtracking matcher. Invariant: the
// continuation stack holds the nodes still to match after the current one, top first, and every
// operation leaves it as it found it.
#include "quil/src/Regex/QUILRegex.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/Regex/QUILRegexManager.h"

QUILRegex::QUILRegex(QUILRegexManager* manager, Type type)
    : _manager(manager),
      _type(type),
      _leftArgument(nullptr),
      _rightArgument(nullptr),
      _characterClass(nullptr),
      _backReferenceNumber(-1),
      _groupState(0),
      _groupIndex(0) {
  QUILMemoryManager::TraceNew(this, "QUILRegex");
}

QUILRegex::~QUILRegex() {
  QUILMemoryManager::TraceDelete(this, "QUILRegex");
  if (_characterClass) QUILRawString::Delete(_characterClass);
}

void QUILRegex::Delete(void* regex) { delete static_cast<QUILRegex*>(regex); }

void QUILRegex::SetCharacterClass(const char* text) {
  if (_characterClass) QUILRawString::Delete(_characterClass);
  _characterClass = text ? QUILRawString::Copy(text) : nullptr;
}

namespace {

bool IsLower(signed char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(signed char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(signed char c) { return c >= '0' && c <= '9'; }

}  // namespace

int QUILRegex::IsCharacterInClass(char ch) const {
  if (!_characterClass) return 0;
  if (_type != CHARCLASS) return _characterClass[0] == ch ? 1 : 0;
  // Characters compare as signed bytes, so bytes from 128 up lie below every range.
  const signed char* t = reinterpret_cast<const signed char*>(_characterClass);
  signed char c = static_cast<signed char>(ch);
  int k = 1;
  bool negated = false;
  if (t[k] == '^') {
    negated = true;
    k = 2;
  }
  int member = 0;
  if (t[k] == ']') {
    // A "]" right after the opening is a member.
    if (c == ']') member = 1;
    ++k;
  }
  while (!member) {
    signed char x = t[k];
    if (x == ']' || x == '\0') break;
    if (x == c && x != '\\') {
      member = 1;
      break;
    }
    signed char y = t[k + 1] == '-' ? t[k + 2] : '\0';
    if (t[k + 1] == '-' && x < y &&
        ((IsLower(x) && IsLower(y)) || (IsUpper(x) && IsUpper(y)) || (IsDigit(x) && IsDigit(y)))) {
      if (x <= c && c <= y) member = 1;
      k += 3;
      continue;
    }
    if (x == '\\' && (t[k + 1] == 'n' || t[k + 1] == 't' || t[k + 1] == 'r')) {
      char meant = t[k + 1] == 'n' ? '\n' : t[k + 1] == 't' ? '\t' : '\r';
      if (c == meant) member = 1;
      k += 2;
      continue;
    }
    // Also a backslash before any other character: it belongs to nothing.
    ++k;
  }
  return negated ? 1 - member : member;
}

void QUILRegex::DefineBackReferenceNumbers(int* next) {
  switch (_type) {
    case BAR:
    case SEQ:
      if (_leftArgument) _leftArgument->DefineBackReferenceNumbers(next);
      if (_rightArgument) _rightArgument->DefineBackReferenceNumbers(next);
      break;
    case STAR:
    case PLUS:
    case QMARK:
      if (_leftArgument) _leftArgument->DefineBackReferenceNumbers(next);
      break;
    case GROUP:
      _backReferenceNumber = (*next)++;
      if (_leftArgument) _leftArgument->DefineBackReferenceNumbers(next);
      break;
    default:
      break;
  }
}

int QUILRegex::Match(char* text, int index, QUILList* stack) {
  switch (_type) {
    case DOT:
      return text[index] != '\0' ? _MatchStack(text, index + 1, stack) : -1;
    case CHAR:
    case ESCAPEDCHAR:
    case CHARCLASS:
      if (text[index] != '\0' && IsCharacterInClass(text[index]))
        return _MatchStack(text, index + 1, stack);
      return -1;
    case BAR: {
      if (!_leftArgument || !_rightArgument) return -1;
      int r = _leftArgument->Match(text, index, stack);
      return r != -1 ? r : _rightArgument->Match(text, index, stack);
    }
    case SEQ: {
      if (!_leftArgument || !_rightArgument) return -1;
      stack->Push(_rightArgument);
      int r = _leftArgument->Match(text, index, stack);
      stack->Pop();
      return r;
    }
    case STAR:
      return _MatchRange(text, index, stack, 0, 2147483647);
    case PLUS:
      return _MatchRange(text, index, stack, 1, 2147483647);
    case QMARK:
      return _MatchRange(text, index, stack, 0, 1);
    case DOLLAR:
      return text[index] == '\0' && stack->IsEmpty() ? index : -1;
    case CARET:
      return index == 0 ? _MatchStack(text, 0, stack) : -1;
    case GROUP:
      return _MatchGroup(text, index, stack);
    case BACKREFERENCE:
      return _MatchBackReference(text, index, stack);
  }
  return -1;
}

// Greedy repetition: each occurrence is matched alone and keeps its first way of matching;
// occurrences are given back one at a time when the continuation fails. The occurrences are
// found in a loop and the continuation is then tried from the last one back, which is the order
// of the recursive definition (one level per occurrence) without a stack depth that grows with
// the text.
int QUILRegex::_MatchRange(char* text, int index, QUILList* stack, int min, int max) {
  if (max <= 0) return _MatchStack(text, index, stack);
  if (!_leftArgument) return -1;
  std::vector<int> ends;  // ends[k]: position after k occurrences
  ends.push_back(index);
  QUILList alone;
  bool failed = false;
  for (int k = 0; k < max; ++k) {
    int j = _leftArgument->Match(text, ends.back(), &alone);
    if (j == -1) {
      failed = true;
      break;
    }
    // An occurrence that consumed nothing would repeat for ever: it ends the repetition and
    // stands for the occurrences still required.
    if (j == ends.back()) break;
    ends.push_back(j);
  }
  int last = static_cast<int>(ends.size()) - 1;
  if (!failed || last >= min) {
    int r = _MatchStack(text, ends[last], stack);
    if (r != -1) return r;
  }
  for (int k = last - 1; k >= 0 && k >= min; --k) {
    int r = _MatchStack(text, ends[k], stack);
    if (r != -1) return r;
  }
  return -1;
}

int QUILRegex::_MatchGroup(char* text, int index, QUILList* stack) {
  if (_groupState == 1) {
    // Resumed from the stack: the inside has matched up to index. The text is kept even if the
    // whole match fails later.
    char saved = text[index];
    text[index] = '\0';
    _manager->SetBackReference(_backReferenceNumber, text + _groupIndex);
    text[index] = saved;
    return _MatchStack(text, index, stack);
  }
  if (!_leftArgument) return -1;
  _groupState = 1;
  _groupIndex = index;
  stack->Push(this);
  int r = _leftArgument->Match(text, index, stack);
  stack->Pop();
  _groupState = 0;
  _groupIndex = 0;
  return r;
}

int QUILRegex::_MatchBackReference(char* text, int index, QUILList* stack) {
  const char* reference = _manager->GetBackReference(_backReferenceNumber);
  if (!reference) return -1;
  int length = static_cast<int>(strlen(reference));
  if (strncmp(reference, text + index, length) != 0) return -1;
  return _MatchStack(text, index + length, stack);
}

int QUILRegex::_MatchStack(char* text, int index, QUILList* stack) {
  if (stack->IsEmpty()) return index;
  QUILRegex* next = static_cast<QUILRegex*>(stack->Pop());
  int r = next->Match(text, index, stack);
  stack->Push(next);
  return r;
}

void QUILRegex::Print(FILE* output) const {
  switch (_type) {
    case DOT:
      fprintf(output, ".");
      break;
    case CHAR:
    case CHARCLASS:
      fprintf(output, "%s", _characterClass ? _characterClass : "");
      break;
    case ESCAPEDCHAR:
      fprintf(output, "\\%s", _characterClass ? _characterClass : "");
      break;
    case BAR:
      if (_leftArgument) _leftArgument->Print(output);
      fprintf(output, "|");
      if (_rightArgument) _rightArgument->Print(output);
      break;
    case SEQ:
      if (_leftArgument) _leftArgument->Print(output);
      if (_rightArgument) _rightArgument->Print(output);
      break;
    case STAR:
    case PLUS:
    case QMARK:
      if (_leftArgument) _leftArgument->Print(output);
      fprintf(output, "%s", _type == STAR ? "*" : _type == PLUS ? "+" : "?");
      break;
    case DOLLAR:
      fprintf(output, "$");
      break;
    case CARET:
      fprintf(output, "^");
      break;
    case GROUP:
      fprintf(output, "(");
      if (_leftArgument) _leftArgument->Print(output);
      fprintf(output, ")");
      break;
    case BACKREFERENCE:
      fprintf(output, "\\%d", _backReferenceNumber);
      break;
  }
}
