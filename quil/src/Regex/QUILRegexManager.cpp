// QUILRegexManager: owner of one pattern's nodes and back references; compiles the pattern once
// and runs the match, extract, split and substitute operations over texts.
#include "quil/src/Regex/QUILRegexManager.h"

#include <cstring>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/Containers/QUILRawStringList.h"
#include "quil/src/Regex/QUILRegexParser.h"

QUILRegexManager::QUILRegexManager(const char* pattern)
    : _pattern(QUILRawString::Copy(pattern ? pattern : "")),
      _currentChar(nullptr),
      _regexes(new QUILList()),
      _topRegex(nullptr),
      _backReferences(new QUILArray(16)),
      _compilationResult(-1) {
  QUILMemoryManager::TraceNew(this, "QUILRegexManager");
  _currentChar = _pattern;
}

QUILRegexManager::~QUILRegexManager() {
  QUILMemoryManager::TraceDelete(this, "QUILRegexManager");
  if (_pattern) QUILRawString::Delete(_pattern);
  _regexes->DeleteWithItems(QUILRegex::Delete);
  _backReferences->DeleteWithItems(QUILRawString::Delete);
}

char QUILRegexManager::GetChar() {
  if (!_currentChar || *_currentChar == '\0') return '\0';
  return *_currentChar++;
}

QUILRegex* QUILRegexManager::NewRegex(QUILRegex::Type type) {
  QUILRegex* regex = new QUILRegex(this, type);
  _regexes->InsertItemLast(regex);
  return regex;
}

void QUILRegexManager::SetTopRegex(QUILRegex* regex) {
  _topRegex = regex;
  if (regex) regex->SetBackReferenceNumber(0);
}

char* QUILRegexManager::GetBackReference(int n) const {
  if (n < 0) return nullptr;
  return static_cast<char*>(_backReferences->GetItem(n));
}

void QUILRegexManager::SetBackReference(int n, const char* text) {
  if (n < 0) return;
  char* former = static_cast<char*>(_backReferences->GetItem(n));
  char* copy = QUILRawString::Copy(text);
  _backReferences->SetItem(n, copy);
  if (former) QUILRawString::Delete(former);
}

int QUILRegexManager::CompilePattern() {
  // The pattern is read once: a later call reports the outcome of the first compilation.
  if (_compilationResult >= 0) return _compilationResult;
  int result = QUILRegexParser_parse(this);
  if (result == 0 && !_topRegex) result = 1;
  if (result == 0) {
    int next = 1;
    _topRegex->DefineBackReferenceNumbers(&next);
  }
  _compilationResult = result;
  return result;
}

void QUILRegexManager::PrintTopRegex(FILE* output) const {
  if (_topRegex) _topRegex->Print(output);
}

int QUILRegexManager::_MatchAt(char* text, int p) {
  QUILList stack;
  return _topRegex->Match(text, p, &stack);
}

int QUILRegexManager::MatchPattern(char* text) {
  if (!text || CompilePattern() != 0) return -1;
  QUILList stack;
  // The end of the text is never tried as a start, so an empty text never matches.
  for (int p = 0; text[p] != '\0'; ++p) {
    int r = _topRegex->Match(text, p, &stack);
    if (r == -1) continue;
    char saved = text[r];
    text[r] = '\0';
    SetBackReference(0, text + p);
    text[r] = saved;
    return p;
  }
  return -1;
}

char* QUILRegexManager::ExtractPattern(char* text) {
  if (MatchPattern(text) == -1) return nullptr;
  return QUILRawString::Copy(GetBackReference(0));
}

namespace {

void InsertPiece(QUILRawStringList* list, char* text, int from, int to) {
  char saved = text[to];
  text[to] = '\0';
  list->InsertStringLast(text + from);
  text[to] = saved;
}

}  // namespace

QUILRawStringList* QUILRegexManager::SplitWithPattern(char* text) {
  QUILRawStringList* pieces = new QUILRawStringList();
  if (!text || CompilePattern() != 0) return pieces;
  QUILList stack;
  int l = 0;
  int p = 0;
  while (text[p] != '\0') {
    int r = _topRegex->Match(text, p, &stack);
    if (r == -1) {
      ++p;
      continue;
    }
    InsertPiece(pieces, text, l, p);
    l = r;
    // After an empty match the split moves one character on, so it always ends.
    p = r == p ? p + 1 : r;
  }
  if (l != p) InsertPiece(pieces, text, l, p);
  return pieces;
}

char* QUILRegexManager::SubstitutePattern(char* text, const char* replacement) {
  return _SubstitutePatterns(text, replacement, 0);
}

char* QUILRegexManager::SubstitutePatterns(char* text, const char* replacement) {
  return _SubstitutePatterns(text, replacement, 1);
}

char* QUILRegexManager::_SubstitutePatterns(char* text, const char* replacement, int global) {
  if (!text || CompilePattern() != 0) return nullptr;
  QUILString output(1024, 1024);
  QUILList stack;
  bool substituted = false;
  int p = 0;
  while (text[p] != '\0') {
    int r = -1;
    if (global || !substituted) r = _topRegex->Match(text, p, &stack);
    if (r == -1) {
      output.Append(text[p]);
      ++p;
      continue;
    }
    // Expands the replacement: a backslash and digits give that back reference (nothing when
    // it is not set); any other backslash stands for itself.
    for (const char* q = replacement ? replacement : ""; *q != '\0';) {
      if (*q != '\\') {
        output.Append(*q++);
        continue;
      }
      if (q[1] >= '0' && q[1] <= '9') {
        long number = 0;
        for (++q; *q >= '0' && *q <= '9'; ++q) {
          // A run too long for a number designates no reference.
          if (number <= 2147483647L) number = number * 10 + (*q - '0');
        }
        const char* reference =
            number <= 2147483647L ? GetBackReference(static_cast<int>(number)) : nullptr;
        if (reference) output.Append(reference);
        continue;
      }
      output.Append('\\');
      ++q;
    }
    substituted = true;
    if (r == p) {
      // An empty match: the character there is kept and the scan moves on, so it always ends.
      output.Append(text[p]);
      ++p;
    } else {
      p = r;
    }
  }
  return output.CopyAscii();
}
