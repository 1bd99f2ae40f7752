// UTMessagePattern: placeholder substitution for numbered messages.
#include "ov3c/frontend/UTMessagePattern.h"

#include <cstdio>

#include "utility/UTRawString.h"

// Holds one message text and builds finished texts from it. Both BuildMessage forms start from a
// fresh copy of m_Text, so the pattern can be used again, and hand that copy to BuildArgument once
// per usable argument. The static comparers let a container order and find patterns by code.
UTMessagePattern::UTMessagePattern(int code, int numberOfArguments, const char* text)
    : m_Code(code), m_NumberOfArguments(numberOfArguments), m_Text(UTRawString::Copy(text)) {}

UTMessagePattern::~UTMessagePattern() { UTRawString::Free(m_Text); }

void UTMessagePattern::Free(void* pattern) { delete static_cast<UTMessagePattern*>(pattern); }

// The two pointers are not interchangeable: the first is read as a pattern, the second as an int.
int UTMessagePattern::CompareCode(void* pattern, void* key) {
  return static_cast<UTMessagePattern*>(pattern)->m_Code - *static_cast<int*>(key);
}

int UTMessagePattern::CompareCodes(void* a, void* b) {
  return static_cast<UTMessagePattern*>(a)->m_Code - static_cast<UTMessagePattern*>(b)->m_Code;
}

void UTMessagePattern::BuildArgument(char*& text, int number, const char* argument) {
  if (!text || !argument) return;
  char placeholder[32];
  std::snprintf(placeholder, sizeof placeholder, "%%%d", number);
  char* result = UTRawString::SubstitutePatterns(text, placeholder, argument);
  // An invalid pattern leaves the text as it was.
  if (!result) return;
  // The old buffer is released only now because the substitution reads from it; on the early
  // returns the caller keeps its text.
  UTRawString::Free(text);
  text = result;
}

char* UTMessagePattern::BuildMessage(const char* a1, const char* a2, const char* a3,
                                     const char* a4, const char* a5) const {
  char* text = UTRawString::Copy(m_Text);
  const char* arguments[5] = {a1, a2, a3, a4, a5};
  for (int i = 1; i <= 5; ++i) {
    // A null argument leaves its placeholder standing; with m_NumberOfArguments 2, a3 to a5 are
    // ignored even when given.
    if (arguments[i - 1] && i <= m_NumberOfArguments) BuildArgument(text, i, arguments[i - 1]);
  }
  return text;
}

char* UTMessagePattern::BuildMessage(int argc, char** argv) const {
  char* text = UTRawString::Copy(m_Text);
  // With argc 3 and two declared arguments count is 2, so argv[2] is not read.
  int count = argc < m_NumberOfArguments ? argc : m_NumberOfArguments;
  for (int i = 1; i <= count; ++i) BuildArgument(text, i, argv[i - 1]);
  return text;
}
