// UTString: copy-on-write string; a body and its reference count are shared by every copy, and
// the count always equals the number of strings pointing at the body.
#include "utility/UTString.h"

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "utility/UTRawString.h"
#include "utility/UTStringBody.h"

namespace {

// Number conversions look at no more than this many characters of the text.
const int kNumberTextLimit = 127;
// Size and size increment of a string made without a size.
const int kDefaultSize = 32;

int ClampToInt(unsigned long long value) {
  return value > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

UTString FromFormat(char const* format, ...) __attribute__((format(printf, 1, 2)));

UTString FromFormat(char const* format, ...) {
  char text[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return UTString(static_cast<char const*>(text));
}

// Copies the first characters of the text into a NUL-terminated local buffer.
void NumberText(char const* text, int length, char (&out)[kNumberTextLimit + 1]) {
  int n = length < kNumberTextLimit ? length : kNumberTextLimit;
  std::memcpy(out, text, static_cast<std::size_t>(n));
  out[n] = '\0';
}

}  // namespace

// Each constructor makes one block holding the count, the body and room for the text (see
// UTStringBody). Empty strings start with a short text area, which grows on first need.
// perf: a default string shares one empty body, never freed, until its first change gives it
// its own copy (of the same size and step): most are replaced or appended to at once, and
// tens of millions of them are made on a large model.
UTString::UTString() : body(EmptyBody()) { ++*UTStringBody::CountOf(body); }

UTStringBody* UTString::EmptyBody() {
  static UTStringBody* const empty = UTStringBody::NewBlock(1, kDefaultSize, kDefaultSize);
  return empty;
}

UTString::UTString(unsigned long long size) : body(nullptr) {
  int bytes = size == 0 ? 1 : ClampToInt(size);
  body = UTStringBody::NewBlock(bytes, bytes, kDefaultSize);
}

UTString::UTString(unsigned long long size, unsigned long long increment) : body(nullptr) {
  int bytes = size == 0 ? 1 : ClampToInt(size);
  body = UTStringBody::NewBlock(bytes, bytes, ClampToInt(increment));
}

UTString::UTString(char const& c) : body(UTStringBody::NewBlock(2, kDefaultSize, kDefaultSize)) {
  body->buffer[0] = c;
  body->length = 1;
}

UTString::UTString(char const* s) : body(UTStringBody::NewBlock(s)) {}

UTString::UTString(UTString const& other) : body(other.body) { ++*UTStringBody::CountOf(body); }

UTString::~UTString() { Release(); }

UTString const& UTString::Empty() {
  static UTString const* const empty = new UTString();
  return *empty;
}

UTString& UTString::operator=(UTString const& other) {
  if (body == other.body) {
    return *this;  // itself, or already sharing
  }
  Release();
  body = other.body;
  ++*UTStringBody::CountOf(body);
  return *this;
}

void UTString::Release() {
  int* count = UTStringBody::CountOf(body);
  if (*count <= 1) {
    UTStringBody::DeleteBlock(body);
  } else {
    --*count;
  }
  body = nullptr;
}

void UTString::PrivatizeReference() {
  int* count = UTStringBody::CountOf(body);
  if (*count <= 1) {
    return;
  }
  --*count;
  body = UTStringBody::NewBlockCopy(*body);
}

void UTString::Free(void* string) { delete static_cast<UTString*>(string); }

void* UTString::Copy(void* string) {
  if (string == nullptr) {
    return nullptr;
  }
  return new UTString(*static_cast<UTString*>(string));
}

char* UTString::CopyCString() const {
  char* copy = UTRawString::New(body->length + 1);
  std::strcpy(copy, body->buffer);
  return copy;
}

char const* UTString::ToCString() const { return body->buffer; }

int UTString::GetLength() const { return body->length; }

int UTString::GetSize() const { return body->size; }

int UTString::GetSizeIncrement() const { return body->sizeIncrement; }

// The shared empty body is never changed, not even in size or step.
void UTString::SetSizeIncrement(int increment) {
  if (body == EmptyBody()) PrivatizeReference();
  body->sizeIncrement = increment;
}

void UTString::Extend(int size) {
  if (body == EmptyBody()) PrivatizeReference();
  body->Extend(size);
}

bool UTString::IsEmpty() const { return body->length == 0; }

char UTString::GetChar(int position) const {
  if (position < 0 || position >= body->length) {
    return '\0';
  }
  return body->buffer[position];
}

void UTString::Clear() {
  PrivatizeReference();
  std::memset(body->buffer, 0, static_cast<std::size_t>(body->GetCapacity()));
  body->length = 0;
}

void UTString::Append(char const& c) {
  char value = c;
  PrivatizeReference();
  body->Append(value);
}

void UTString::PushChar(char const& c) { Append(c); }

void UTString::Append(char const* s) {
  PrivatizeReference();
  body->Append(s);
}

// After privatising, a sharer's text stays in the old body; this string's own text is
// protected by the body's overlap copy.
void UTString::Append(UTString const& other) {
  UTString keep(other);  // other may be released or changed through this string otherwise
  PrivatizeReference();
  body->Append(keep.body->buffer);
}

void UTString::Insert(int position, char const& c) {
  char value = c;
  PrivatizeReference();
  body->Insert(position, value);
}

void UTString::Insert(int position, char const* s) {
  PrivatizeReference();
  body->Insert(position, s);
}

void UTString::Insert(int position, UTString const& other) {
  UTString keep(other);
  PrivatizeReference();
  body->Insert(position, keep.body->buffer);
}

void UTString::Remove(int position) {
  PrivatizeReference();
  body->Remove(position);
}

void UTString::Remove(char c) {
  PrivatizeReference();
  body->Remove(c);
}

char UTString::PopChar() {
  if (body->length == 0) {
    return '\0';
  }
  PrivatizeReference();
  char last = body->buffer[body->length - 1];
  body->buffer[body->length - 1] = '\0';
  --body->length;
  return last;
}

// For n >= 2 the characters removed are those of [start, start + n) that lie in the text: a
// range running past the end cuts the text at start, one starting before 0 loses its outside part.
void UTString::RemoveSafe(int start, int n) {
  if (n == 1) {
    Remove(start);
    return;
  }
  if (n < 1) {
    return;
  }
  long long from = start < 0 ? 0 : start;
  long long to = static_cast<long long>(start) + n;
  if (to > body->length) {
    to = body->length;
  }
  if (from >= to) {
    return;
  }
  PrivatizeReference();
  int first = static_cast<int>(from);
  int count = static_cast<int>(to - from);
  char* text = body->buffer;
  std::memmove(text + first, text + first + count,
               static_cast<std::size_t>(body->length - first - count + 1));
  std::memset(text + body->length - count, 0, static_cast<std::size_t>(count));
  body->length -= count;
}

UTString UTString::ExtractAndRemove(int start, int n) {
  UTString extracted = Extract(start, n);
  RemoveSafe(start, n);
  return extracted;
}

int UTString::Replace(char from, char to) {
  PrivatizeReference();
  int count = 0;
  for (int i = 0; i < body->length; ++i) {
    if (body->buffer[i] == from) {
      body->buffer[i] = to;
      ++count;
    }
  }
  return count;
}

// Left to right without overlap; the replacement text is never searched again.
int UTString::Replace(UTString const& from, UTString const& to) {
  if (std::strcmp(from.ToCString(), to.ToCString()) == 0) {
    return 0;
  }
  UTString pattern(from);
  UTString replacement(to);
  PrivatizeReference();
  if (pattern.IsEmpty()) {
    return 0;
  }
  // The result replaces only the text: it keeps this string's size and growth step.
  UTString result(static_cast<unsigned long long>(GetSize()),
                  static_cast<unsigned long long>(GetSizeIncrement()));
  int count = 0;
  int consumed = 0;
  char const* text = body->buffer;
  int textLength = body->length;
  int patternLength = pattern.GetLength();
  // Each round finds the first occurrence in what is left of the text, from consumed on.
  while (true) {
    int at = -1;
    for (int i = consumed; i + patternLength <= textLength; ++i) {
      if (std::memcmp(text + i, pattern.ToCString(), static_cast<std::size_t>(patternLength)) ==
          0) {
        at = i;
        break;
      }
    }
    if (at < 0) {
      break;
    }
    for (int i = consumed; i < at; ++i) {
      result.body->Append(text[i]);
    }
    result.Append(replacement);
    ++count;
    consumed = at + patternLength;
  }
  if (count == 0) {
    return 0;
  }
  for (int i = consumed; i < textLength; ++i) {
    result.body->Append(text[i]);
  }
  *this = result;
  return count;
}

// Positions outside the text contribute NUL characters (counted in the length).
UTString UTString::Extract(int start, int n) const {
  UTString result;
  if (n == 1) {
    result.PrivatizeReference();
    result.body->Append(GetChar(start));
    return result;
  }
  if (n > body->length || start >= body->length || n < 1) {
    return result;
  }
  result.PrivatizeReference();
  result.body->Reserve(n + 1);
  for (int i = 0; i < n; ++i) {
    long long position = static_cast<long long>(start) + i;
    result.body->buffer[i] =
        position < 0 || position >= body->length ? '\0' : body->buffer[position];
  }
  result.body->length = n;
  result.body->buffer[n] = '\0';
  return result;
}

int UTString::SearchFirstOccurrence(UTString const& pattern) const {
  int m = pattern.body->length;
  int n = body->length;
  if (m == 0 || m > n) {
    return -1;
  }
  char const* text = body->buffer;
  char const* p = pattern.body->buffer;
  for (int i = 0; i + m <= n; ++i) {
    if (text[i] == p[0] && std::memcmp(text + i, p, static_cast<std::size_t>(m)) == 0) {
      return i;
    }
  }
  return -1;
}

int UTString::SearchLastOccurrence(UTString const& pattern) const {
  int m = pattern.body->length;
  int n = body->length;
  if (m == 0 || m > n) {
    return -1;
  }
  char const* text = body->buffer;
  char const* p = pattern.body->buffer;
  for (int i = n - m; i >= 0; --i) {
    if (text[i] == p[0] && std::memcmp(text + i, p, static_cast<std::size_t>(m)) == 0) {
      return i;
    }
  }
  return -1;
}

bool UTString::Contains(UTString const& pattern) const {
  return SearchFirstOccurrence(pattern) >= 0;
}

int UTString::GetFirstCharPosition(char c) const {
  for (int i = 0; i < body->length; ++i) {
    if (body->buffer[i] == c) {
      return i;
    }
  }
  return -1;
}

int UTString::GetNthCharPosition(char c, int n) const {
  if (n <= 0) {
    return -1;
  }
  for (int i = 0; i < body->length; ++i) {
    if (body->buffer[i] == c && --n == 0) {
      return i;
    }
  }
  return -1;
}

int UTString::GetLastCharPosition(char c) const {
  for (int i = body->length - 1; i >= 0; --i) {
    if (body->buffer[i] == c) {
      return i;
    }
  }
  return -1;
}

bool UTString::Contains(char c) const { return GetFirstCharPosition(c) >= 0; }

int UTString::Compare(UTString const& other) const {
  if (body == other.body) {
    return 0;  // sharing strings hold the same text
  }
  // strcmp's result (the difference of the first differing bytes as unsigned characters),
  // without a library call for the short names that ordered trees compare by the million.
  unsigned char const* a = reinterpret_cast<unsigned char const*>(body->buffer);
  unsigned char const* b = reinterpret_cast<unsigned char const*>(other.body->buffer);
  while (*a == *b && *a != '\0') {
    ++a;
    ++b;
  }
  return static_cast<int>(*a) - static_cast<int>(*b);
}

int UTString::CompareLexicographical(UTString const& other) const { return Compare(other); }

bool UTString::Equals(UTString const& other) const { return Compare(other) == 0; }

// The four affix tests compare NUL-terminated extracts, which makes them exact.
bool UTString::IsPrefix(UTString const& other) const {
  return std::strcmp(other.Extract(0, GetLength()).ToCString(), ToCString()) == 0;
}

bool UTString::Starts(UTString const& other) const {
  return std::strcmp(Extract(0, other.GetLength()).ToCString(), other.ToCString()) == 0;
}

bool UTString::Ends(UTString const& other) const {
  return std::strcmp(Extract(GetLength() - other.GetLength(), GetLength()).ToCString(),
                     other.ToCString()) == 0;
}

bool UTString::IsPostfix(UTString const& other) const {
  return std::strcmp(
             other.Extract(other.GetLength() - GetLength(), other.GetLength()).ToCString(),
             ToCString()) == 0;
}

int UTString::Compare(void* a, void* b) {
  if (a == b) {
    return 0;
  }
  if (a == nullptr) {
    return 1;
  }
  if (b == nullptr) {
    return -1;
  }
  return static_cast<UTString*>(a)->Compare(*static_cast<UTString*>(b));
}

int UTString::CompareLexicographical(void* a, void* b) { return Compare(a, b); }

UTString UTString::ToString(bool value) { return UTString(value ? "true" : "false"); }

UTString UTString::ToString(int value) { return FromFormat("%d", value); }

UTString UTString::ToString(unsigned int value) { return FromFormat("%u", value); }

UTString UTString::ToString_UInt(unsigned int value) {
  return FromFormat("%d", static_cast<int>(value));
}

UTString UTString::ToString_LInt(long value) { return FromFormat("%ld", value); }

UTString UTString::ToString_LUInt(unsigned long value) { return FromFormat("%lu", value); }

UTString UTString::ToString_Int64(long long value) { return FromFormat("%lld", value); }

UTString UTString::ToString_UInt64(unsigned long long value) {
  return FromFormat("%llu", value);
}

UTString UTString::ToString_intptr_t(long long value) {
  return FromFormat("%llx", static_cast<unsigned long long>(value));
}

UTString UTString::ToString(void* value) { return FromFormat("%p", value); }

UTString UTString::ToString(double value, bool* cut) {
  char* text = UTRawString::ToString(value, cut);
  UTString result(static_cast<char const*>(text));
  UTRawString::Free(text);
  return result;
}

UTString UTString::ToRoundTripString(double value) {
  if (!std::isfinite(value)) return ToString(value);
  // 17 significant digits identify every double, so the loop always ends on a match.
  for (int precision = 6; precision <= 17; ++precision) {
    char* text = UTRawString::ToString(value, precision, nullptr);
    bool same = std::strtod(text, nullptr) == value;
    if (same || precision == 17) {
      UTString result(static_cast<char const*>(text));
      UTRawString::Free(text);
      return result;
    }
    UTRawString::Free(text);
  }
  return ToString(value);
}

int UTString::ToInt() const {
  char text[kNumberTextLimit + 1];
  NumberText(body->buffer, body->length, text);
  return std::atoi(text);
}

long long UTString::ToInt64() const {
  char text[kNumberTextLimit + 1];
  NumberText(body->buffer, body->length, text);
  // strtoll reads what sscanf's "%lld" reads, and gives 0 when nothing can be read.
  return std::strtoll(text, nullptr, 10);
}

double UTString::ToDouble() const {
  char text[kNumberTextLimit + 1];
  NumberText(body->buffer, body->length, text);
  return std::atof(text);
}

bool UTString::ToBool() const { return std::strcmp(body->buffer, "true") == 0; }

bool UTString::IsBool() const {
  return std::strcmp(body->buffer, "true") == 0 || std::strcmp(body->buffer, "false") == 0;
}

bool UTString::IsInt() const { return ToString(ToInt()).Equals(*this); }

bool UTString::IsDouble() const { return ToString(ToDouble()).Equals(*this); }

bool operator==(UTString const& a, UTString const& b) { return a.Equals(b); }

bool operator!=(UTString const& a, UTString const& b) { return !a.Equals(b); }
