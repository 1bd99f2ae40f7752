// UTRegexManager: compiles one pattern into a tree of UTRegex nodes and matches it against
// texts: first match, extraction, splitting and substitution with captured groups.
//
// Pattern syntax: alternatives "|" of sequences of items; an item is ".", "^", "$", a
// character, an escape (\t \n \r, or \ before one of ( ) [ ] $ ^ . | * + \), a bracket class,
// a back reference \N or a group "(...)", followed by any number of "*", "+" and "?".
#pragma once

#include <cstdio>

#include <string>

#include "utility/UTArray.h"
#include "utility/UTList.h"

class UTRegex;

class UTRegexManager {
 public:
  // Copies the pattern (null counts as empty); nothing is compiled yet.
  explicit UTRegexManager(char const* pattern);
  ~UTRegexManager();

  UTRegexManager(UTRegexManager const&) = delete;
  UTRegexManager& operator=(UTRegexManager const&) = delete;

  // 0 on success (groups are then numbered from 1); 1 for a syntax error and 2 for a pattern
  // nested too deeply, after "syntax error" or "memory exhausted" on standard error. A failed
  // pattern is not compiled again.
  int CompilePattern();

  // Start of the first match, -1 when none, for an empty text or an invalid pattern; the
  // matched text becomes back reference 0.
  int MatchPattern(char const* text);
  // A new copy of the first match (release with UTRawString::Free), or null.
  char* ExtractPattern(char const* text);
  // New list of new texts: the pieces between the matches (release each with
  // UTRawString::Free, then the list). A leading separator gives an empty first piece, a
  // trailing one no empty last piece; matches of the empty text separate nothing.
  UTList* SplitWithPattern(char const* text);
  // New text with the first (every) match replaced, release with UTRawString::Free; null for
  // an invalid pattern. In the replacement a backslash and digits insert that back reference.
  // Where the pattern matches the empty text the replacement is inserted before the character.
  char* SubstitutePattern(char const* text, char const* replacement);
  char* SubstitutePatterns(char const* text, char const* replacement);
  char* SubstitutePatterns(char const* text, char const* replacement, bool all);

  void PrintTopRegex(FILE* file);

  // Services of the parser and the matcher.
  // Next pattern character, advancing the scan position; 0 at the end of the pattern.
  int GetChar();
  // A new node recorded in (and freed with) this manager.
  UTRegex* NewRegex(int type);
  UTRegex* GetTopRegex() const { return m_Top; }
  void SetTopRegex(UTRegex* node);
  // The text of slot n, or null.
  char const* GetBackReference(int n) const;
  // Replaces slot n by a copy of the text (of its first length characters); grows the slots.
  void SetBackReference(int n, char const* text);
  void SetBackReference(int n, char const* text, int length);

 private:
  // Compiles when needed; false for an invalid pattern.
  bool EnsureCompiled();
  // Appends the replacement with its back references expanded.
  void ExpandReplacement(char const* replacement, std::string& out);

  char* m_Pattern;
  char const* m_ScanPosition;
  UTList m_Nodes;
  UTRegex* m_Top;
  UTArray m_BackReferences;
  // 0 not tried yet, otherwise the result of the compilation plus 1.
  int m_CompileState;
};
