// QUILRawString: static operations on zero-terminated texts (raw strings): counted buffers,
// copies, conversions with strict recognisers, null-safe compare callbacks, prefix tests.
#pragma once

class QUILRawStringList;

// Every char* that an operation returns is a new raw string owned by the caller and released
// with Delete. Buffers are counted in the allocation balance as "QUILRawString".
class QUILRawString {
public:
  // A zero-filled buffer of length bytes; null when memory is exhausted.
  static char* New(int length);
  // A counted copy of the text (as Copy); null for a null text.
  static char* New(const char* text);
  // Releases a raw string made here; null does nothing (engine build: null raises
  // QUILException code 1).
  static void Delete(void* text);
  // A copy of the text; null for a null text.
  static char* Copy(const char* text);
  static void* CallableCopy(void* text);
  static char* Append(const char* a, const char* b);
  static char* Append(const char* a, const char* b, const char* c);
  // Copies text with its terminating zero to the start of target, which must be large enough.
  static void Overwrite(char* target, const char* text);
  static int GetLength(const char* text);
#if QUIL_ENGINE_BUILD
  // A copy with the letters A to Z lowered, every other byte unchanged; null for a null text.
  static char* CopyToLowerCase(const char* text);
#endif

  // "true" or "false".
  static char* ToString(bool value);
  // The "%d" text.
  static char* ToString(int value);
  // "%g" for a value that is not integral; an integral value in the shortest form that reads
  // back through atof as the same value (0 to 9 as one digit).
  static char* ToString(double value);
  // The shortest "%.Ng" text that strtod reads back as the same double (0.001, 1.23456789e-05);
  // "inf", "-inf" and "nan" for values that are not finite. Model writers use it so that a model
  // written and read back keeps its numbers exactly.
  static char* ToShortestString(double value);
  static bool ToBool(const char* text);
  static bool IsBool(const char* text);
  // The atoi reading; a value beyond the int range is clamped to it.
  static int ToInt(const char* text);
  // Only the canonical "%d" form passes (no "+", no leading zero or blank).
  static bool IsInt(const char* text);
  static double ToDouble(const char* text);
  // Optional sign, digits, optional point and digits (at least one digit or the point), then
  // optionally e or E, an optional sign and at least one digit.
  static bool IsDouble(const char* text);

  // strcmp order; a null text sorts first, two nulls are equal.
  static int Compare(void* a, void* b);
  static int ReverseCompare(void* a, void* b);
  // 0, 1 or -1 on the atof values (-1 also when either is not a number); both texts present.
  static int CompareNumerically(void* a, void* b);
  static int ReverseCompareNumerically(void* a, void* b);
  static bool IsEqual(const char* a, const char* b);
  static bool IsDifferent(const char* a, const char* b);
  static bool IsLessThan(const char* a, const char* b);
  static bool IsLessOrEqual(const char* a, const char* b);
  static bool IsGreaterThan(const char* a, const char* b);
  static bool IsGreaterOrEqual(const char* a, const char* b);
  static bool IsNull(const char* text);
  static bool IsEmpty(const char* text);
  // a is a prefix of b.
  static bool IsPrefix(const char* a, const char* b);
  // a is a suffix of b.
  static bool IsSuffix(const char* a, const char* b);

  // One-shot regular-expression shortcuts: each builds a manager on the pattern for one call.
  // They belong with the regular expressions and are compiled with them.
  static int MatchPattern(char* text, const char* pattern);
  static char* ExtractPattern(char* text, const char* pattern);
  static QUILRawStringList* SplitWithPattern(char* text, const char* pattern);
  static char* SubstitutePattern(char* text, const char* pattern, const char* replacement);
  static char* SubstitutePatterns(char* text, const char* pattern, const char* replacement);
};
