// UTRawString pattern operations: one-shot regular-expression matching and substitution on
// plain texts, each through a temporary UTRegexManager.
#include "utility/UTRawString.h"

#include "utility/UTRegexManager.h"

int UTRawString::MatchPattern(char* text, char const* pattern) {
  UTRegexManager manager(pattern);
  return manager.MatchPattern(text);
}

char* UTRawString::ExtractPattern(char* text, char const* pattern) {
  UTRegexManager manager(pattern);
  return manager.ExtractPattern(text);
}

char* UTRawString::SubstitutePattern(char* text, char const* pattern, char const* replacement) {
  UTRegexManager manager(pattern);
  return manager.SubstitutePattern(text, replacement);
}

char* UTRawString::SubstitutePatterns(char* text, char const* pattern, char const* replacement) {
  UTRegexManager manager(pattern);
  return manager.SubstitutePatterns(text, replacement);
}
