// UTRawString: static operations on NUL-terminated arrays, and the one text form of real numbers
// that every printer of the tool chain writes.
#include "utility/UTRawString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int kRealTextSize = 128;

// Exponent of the "%g" text rewritten to exactly two digits below 100, whatever number of
// digits the C library writes: 1e+006 and 1e+06 both give 1e+06.
void NormaliseExponent(char* mark) {
  char* digits = mark + 1;
  if (*digits == '+' || *digits == '-') {
    ++digits;
  }
  // Leading zeros are skipped to find the digits that count: "006" leaves "6", one digit, which is
  // written back as "06".
  char* significant = digits;
  while (*significant == '0') {
    ++significant;
  }
  std::size_t count = std::strlen(significant);
  if (count == 0 || count > 2 || std::strspn(significant, "0123456789") != count) {
    return;
  }
  // The digits are saved first because source and target overlap: with a one-digit exponent,
  // writing the leading 0 would overwrite the digit itself.
  char kept[3] = {significant[0], count == 2 ? significant[1] : '\0', '\0'};
  if (count == 1) {
    digits[0] = '0';
    digits[1] = kept[0];
  } else {
    digits[0] = kept[0];
    digits[1] = kept[1];
  }
  digits[2] = '\0';
}

}  // namespace

char* UTRawString::New(int n) { return new char[n < 1 ? 1 : n](); }

void UTRawString::Free(void* text) { delete[] static_cast<char*>(text); }

char* UTRawString::Copy(char const* s) {
  if (s == nullptr) {
    return New(1);
  }
  std::size_t n = std::strlen(s);
  // The array is zero-filled, so the terminator is already there after the n copied bytes.
  char* copy = new char[n + 1]();
  std::memcpy(copy, s, n);
  return copy;
}

int UTRawString::GetLength(char const* s) { return static_cast<int>(std::strlen(s)); }

char* UTRawString::ToString(bool value) { return Copy(value ? "true" : "false"); }

char* UTRawString::ToString(int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  return Copy(text);
}

char* UTRawString::ToString(double value, bool* cut) { return ToString(value, 6, cut); }

char* UTRawString::ToString(double value, int precision, bool* cut) {
  char* text = New(kRealTextSize);
  int needed = std::snprintf(text, kRealTextSize, "%.*g", precision, value);
  // snprintf returns the length the full text would have; from 128 on, only 127 characters were
  // kept.
  if (needed >= kRealTextSize && cut != nullptr) {
    *cut = true;
  }
  if (text[0] == '\0') {
    std::strcpy(text, ".0");
    return text;
  }
  char* mark = std::strpbrk(text, "eE");
  if (mark != nullptr) {
    NormaliseExponent(mark);
    return text;
  }
  // Without a point or an exponent the text would read as an integer, so 3 becomes 3.0; 1e+20 has
  // returned above.
  if (std::strchr(text, '.') == nullptr) {
    std::size_t length = std::strlen(text);
    // The ".0" and the terminator need three bytes: a text of 125 characters still fits exactly,
    // from 126 on the last two are overwritten and the cut is reported.
    if (length > kRealTextSize - 3) {
      std::strcpy(text + length - 2, ".0");
      if (cut != nullptr) {
        *cut = true;
      }
    } else {
      std::strcpy(text + length, ".0");
    }
  }
  return text;
}

int UTRawString::ToInt(char const* s) { return std::atoi(s); }

double UTRawString::ToDouble(char const* s) { return std::atof(s); }

int UTRawString::Compare(void const* a, void const* b) {
  if (a == nullptr) {
    return b == nullptr ? 0 : -1;
  }
  if (b == nullptr) {
    return 1;
  }
  return std::strcmp(static_cast<char const*>(a), static_cast<char const*>(b));
}

int UTRawString::Compare(void* a, void* b) {
  // The casts select the const overload; without them this would call itself.
  return Compare(static_cast<void const*>(a), static_cast<void const*>(b));
}

bool UTRawString::IsEqual(char const* a, char const* b) {
  if (a == nullptr || b == nullptr) {
    return a == b;
  }
  return std::strcmp(a, b) == 0;
}
