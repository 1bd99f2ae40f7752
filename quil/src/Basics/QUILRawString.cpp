// QUILRawString: counted zero-terminated texts and the static operations on them.
#include "quil/src/Basics/QUILRawString.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "quil/src/Basics/QUILMemoryManager.h"

namespace {

const char* const kClassName = "QUILRawString";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

char* QUILRawString::New(int length) {
  char* text = static_cast<char*>(QUILMemoryManager::NewCell(length > 0 ? length : 0));
  if (text != nullptr) QUILMemoryManager::TraceNew(text, kClassName);
  return text;
}

char* QUILRawString::New(const char* text) { return Copy(text); }

void QUILRawString::Delete(void* text) {
#if QUIL_ENGINE_BUILD
  // The engine treats the release of a null text as a fault: the manager raises.
  if (text == nullptr) QUILMemoryManager::DeleteCell(text);
#endif
  if (text == nullptr) return;
  QUILMemoryManager::TraceDelete(text, kClassName);
  QUILMemoryManager::DeleteCell(text);
}

char* QUILRawString::Copy(const char* text) {
  if (text == nullptr) return nullptr;
  size_t length = std::strlen(text);
  char* copy = New(static_cast<int>(length + 1));
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

void* QUILRawString::CallableCopy(void* text) { return Copy(static_cast<const char*>(text)); }

char* QUILRawString::Append(const char* a, const char* b) { return Append(a, b, ""); }

char* QUILRawString::Append(const char* a, const char* b, const char* c) {
  size_t la = std::strlen(a), lb = std::strlen(b), lc = std::strlen(c);
  char* text = New(static_cast<int>(la + lb + lc + 1));
  if (text == nullptr) return nullptr;
  std::memcpy(text, a, la);
  std::memcpy(text + la, b, lb);
  std::memcpy(text + la + lb, c, lc);
  return text;
}

void QUILRawString::Overwrite(char* target, const char* text) { std::strcpy(target, text); }

int QUILRawString::GetLength(const char* text) { return static_cast<int>(std::strlen(text)); }

#if QUIL_ENGINE_BUILD
char* QUILRawString::CopyToLowerCase(const char* text) {
  char* copy = Copy(text);
  if (copy == nullptr) return nullptr;
  // Plain ASCII letters only: no locale is involved, bytes above 127 stay as they are.
  for (char* p = copy; *p != '\0'; ++p) {
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  }
  return copy;
}
#endif

char* QUILRawString::ToString(bool value) { return Copy(value ? "true" : "false"); }

char* QUILRawString::ToString(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return Copy(text);
}

char* QUILRawString::ToString(double value) {
  char text[64];
  if (!std::isfinite(value) || value != std::floor(value)) {
    std::snprintf(text, sizeof text, "%g", value);
    return Copy(text);
  }
  // An integral value is read back by XML and model readers: the shortest text that atof
  // turns into the same value.
  for (int digits = 15; digits <= DBL_DECIMAL_DIG; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::atof(text) == value) break;
  }
  return Copy(text);
}

char* QUILRawString::ToShortestString(double value) {
  // Room for any %g text of a double, so that the compiler sees no truncation.
  char text[400];
  if (!std::isfinite(value)) {
    std::snprintf(text, sizeof text, "%g", value);
    return Copy(text);
  }
  // A text of d significant digits that reads back exactly stays exact with more digits, so the
  // least such d is found by bisection between 1 and DBL_DECIMAL_DIG (always exact).
  int low = 1;
  int high = DBL_DECIMAL_DIG;
  while (low < high) {
    int middle = (low + high) / 2;
    std::snprintf(text, sizeof text, "%.*g", middle, value);
    if (std::strtod(text, nullptr) == value) high = middle;
    else low = middle + 1;
  }
  std::snprintf(text, sizeof text, "%.*g", low, value);
  return Copy(text);
}

bool QUILRawString::ToBool(const char* text) { return std::strcmp(text, "true") == 0; }

bool QUILRawString::IsBool(const char* text) {
  return std::strcmp(text, "true") == 0 || std::strcmp(text, "false") == 0;
}

int QUILRawString::ToInt(const char* text) {
  // atoi itself is undefined beyond the int range; strtol with clamping gives the same value
  // within it.
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool QUILRawString::IsInt(const char* text) {
  char written[16];
  std::snprintf(written, sizeof written, "%d", ToInt(text));
  return std::strcmp(written, text) == 0;
}

double QUILRawString::ToDouble(const char* text) { return std::atof(text); }

bool QUILRawString::IsDouble(const char* text) {
  // real ::= [sign] digit* ["." digit*] [("e"|"E") [sign] digit+], with a digit or the point
  // before the exponent.
  if (text == nullptr || *text == '\0') return false;
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  bool seen = false;
  while (IsDigit(*p)) {
    ++p;
    seen = true;
  }
  if (*p == '.') {
    ++p;
    seen = true;
    while (IsDigit(*p)) ++p;
  }
  if (!seen) return false;
  if (*p == '\0') return true;
  if (*p != 'e' && *p != 'E') return false;
  ++p;
  if (*p == '+' || *p == '-') ++p;
  if (!IsDigit(*p)) return false;
  while (IsDigit(*p)) ++p;
  return *p == '\0';
}

int QUILRawString::Compare(void* a, void* b) {
  if (a == nullptr) return b == nullptr ? 0 : -1;
  if (b == nullptr) return 1;
  return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

int QUILRawString::ReverseCompare(void* a, void* b) { return Compare(b, a); }

int QUILRawString::CompareNumerically(void* a, void* b) {
  double x = std::atof(static_cast<const char*>(a));
  double y = std::atof(static_cast<const char*>(b));
  if (x == y) return 0;
  return x > y ? 1 : -1;
}

int QUILRawString::ReverseCompareNumerically(void* a, void* b) {
  return CompareNumerically(b, a);
}

namespace {
int CompareTexts(const char* a, const char* b) {
  return QUILRawString::Compare(const_cast<char*>(a), const_cast<char*>(b));
}
}  // namespace

bool QUILRawString::IsEqual(const char* a, const char* b) { return CompareTexts(a, b) == 0; }
bool QUILRawString::IsDifferent(const char* a, const char* b) { return CompareTexts(a, b) != 0; }
bool QUILRawString::IsLessThan(const char* a, const char* b) { return CompareTexts(a, b) < 0; }
bool QUILRawString::IsLessOrEqual(const char* a, const char* b) { return CompareTexts(a, b) <= 0; }
bool QUILRawString::IsGreaterThan(const char* a, const char* b) { return CompareTexts(a, b) > 0; }
bool QUILRawString::IsGreaterOrEqual(const char* a, const char* b) {
  return CompareTexts(a, b) >= 0;
}

bool QUILRawString::IsNull(const char* text) { return text == nullptr; }

bool QUILRawString::IsEmpty(const char* text) { return *text == '\0'; }

bool QUILRawString::IsPrefix(const char* a, const char* b) {
  // Stops at the first mismatch, which b's terminating zero is when b is shorter.
  for (; *a != '\0'; ++a, ++b) {
    if (*a != *b) return false;
  }
  return true;
}

bool QUILRawString::IsSuffix(const char* a, const char* b) {
  size_t la = std::strlen(a), lb = std::strlen(b);
  if (lb < la) return false;
  return std::memcmp(b + lb - la, a, la) == 0;
}
