// QUILRegexManager: one regular-expression pattern, compiled on first use into a tree of
// QUILRegex nodes, and the text operations on it (match, extract, split, substitute).
#pragma once

#include <cstdio>

#include "quil/src/Regex/QUILRegex.h"

class QUILArray;
class QUILList;
class QUILRawStringList;

// The text operations take char* because they write a terminating zero into the text for a
// moment; the text is unchanged when they return. Back references persist from one operation
// to the next on one manager. A pattern that does not parse is reported once on standard error
// ("syntax error", or "memory exhausted" for nesting beyond the parser's stack); every later
// operation on that manager gives the same failure without compiling again.
class QUILRegexManager {
public:
  explicit QUILRegexManager(const char* pattern);
  ~QUILRegexManager();
  QUILRegexManager(const QUILRegexManager&) = delete;
  QUILRegexManager& operator=(const QUILRegexManager&) = delete;

  // The next character of the pattern (its terminating zero at the end, where it stays).
  char GetChar();
  // A new node of that type, owned by this manager.
  QUILRegex* NewRegex(QUILRegex::Type type);
  QUILRegex* GetTopRegex() const { return _topRegex; }
  // Makes the node the root; its back-reference number becomes 0.
  void SetTopRegex(QUILRegex* regex);
  // The stored text of reference n (not a copy); null when none.
  char* GetBackReference(int n) const;
  // Stores a copy of text under n, replacing the former one.
  void SetBackReference(int n, const char* text);

  // 0 on success, 1 after a syntax error, 2 when the parser ran out of stack.
  int CompilePattern();
  void PrintTopRegex(FILE* output) const;
  // Position (from 0) where the first match begins; -1 when none or when the pattern fails.
  int MatchPattern(char* text);
  // A new copy of the first matched text; null when none.
  char* ExtractPattern(char* text);
  // A new list of the pieces between matches; the caller owns list and texts.
  QUILRawStringList* SplitWithPattern(char* text);
  // A new text with the first match replaced; null when the pattern fails.
  char* SubstitutePattern(char* text, const char* replacement);
  // A new text with every match replaced; null when the pattern fails.
  char* SubstitutePatterns(char* text, const char* replacement);

private:
  char* _SubstitutePatterns(char* text, const char* replacement, int global);
  // The match at position p alone, or -1.
  int _MatchAt(char* text, int p);

  char* _pattern;
  char* _currentChar;
  QUILList* _regexes;
  QUILRegex* _topRegex;
  QUILArray* _backReferences;
  // Result of the one compilation, -1 before it.
  int _compilationResult;
};
