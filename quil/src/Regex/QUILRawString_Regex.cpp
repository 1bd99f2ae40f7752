// QUILRawString, regular-expression shortcuts: each builds a manager on the pattern for one call,
// so the raw-string operations need no manager at the call site.
#include "quil/src/Basics/QUILRawString.h"

#include "quil/src/Containers/QUILRawStringList.h"
#include "quil/src/Regex/QUILRegexManager.h"

int QUILRawString::MatchPattern(char* text, const char* pattern) {
  QUILRegexManager manager(pattern);
  return manager.MatchPattern(text);
}

char* QUILRawString::ExtractPattern(char* text, const char* pattern) {
  QUILRegexManager manager(pattern);
  return manager.ExtractPattern(text);
}

QUILRawStringList* QUILRawString::SplitWithPattern(char* text, const char* pattern) {
  QUILRegexManager manager(pattern);
  return manager.SplitWithPattern(text);
}

char* QUILRawString::SubstitutePattern(char* text, const char* pattern, const char* replacement) {
  QUILRegexManager manager(pattern);
  return manager.SubstitutePattern(text, replacement);
}

char* QUILRawString::SubstitutePatterns(char* text, const char* pattern, const char* replacement) {
  QUILRegexManager manager(pattern);
  return manager.SubstitutePatterns(text, replacement);
}
