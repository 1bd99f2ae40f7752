// UTRawString: static operations on plain NUL-terminated character arrays, among them the
// number-to-text conversions that every printer uses.
#pragma once

class UTRawString {
public:
  // A zero-filled array of n bytes; release with Free.
  static char* New(int n);
  // Releases an array from New, Copy, a ToString or UTString::CopyCString; null is ignored.
  static void Free(void* text);
  // s must not be null.
  static char* Copy(char const* s);
  static int GetLength(char const* s);

  // Each returns a new array; release with Free.
  static char* ToString(bool value);
  static char* ToString(int value);
  // A 128-byte array holding the same text as UTString::ToString(double, bool*).
  static char* ToString(double value, bool* cut = nullptr);
  // The same text form with `precision` significant digits ("%.{precision}g"); precision 6 is
  // ToString(double, bool*).
  static char* ToString(double value, int precision, bool* cut);

  static int ToInt(char const* s);
  static double ToDouble(char const* s);

  // Compare callbacks on C strings, strcmp order; a null string sorts first, two nulls equal.
  // The second form fits the containers' int (*)(void*, void*) callback type.
  static int Compare(void const* a, void const* b);
  static int Compare(void* a, void* b);
  // Two nulls are equal; a null and a non-null are not.
  static bool IsEqual(char const* a, char const* b);

  // Pattern operations on a text through a temporary UTRegexManager; they are defined with the
  // regular expressions (utility/UTRawString_Pattern.cpp), not in UTRawString.cpp.
  static int MatchPattern(char* text, char const* pattern);
  static char* ExtractPattern(char* text, char const* pattern);
  static char* SubstitutePattern(char* text, char const* pattern, char const* replacement);
  static char* SubstitutePatterns(char* text, char const* pattern, char const* replacement);
};
