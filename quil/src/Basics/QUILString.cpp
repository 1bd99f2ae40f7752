// QUILString: copy-on-write text over a shared QUILStringBody.
#include "quil/src/Basics/QUILString.h"

#include <cstring>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILStringBody.h"

namespace {

// Holds a text in a reference-counted body that several strings may share, so that copying a
// string copies no characters. Each call that changes the text first makes sure the body belongs
// to this string alone: _MakePrivate keeps the text for appends and cuts, _MakeFresh drops it for
// a full replacement. The work itself is then left to the body. Calls that take two texts hold an
// extra reference for their duration, since an argument may read the very body being changed.
// Reading, comparing and slicing work straight on the shared buffer.
const char* const kClassName = "QUILString";
// Sizes of the bodies made by _MakeFresh and GetSlice, whatever sizes the earlier body had.
const size_t kDefaultSize = 32;
const size_t kDefaultSizeIncrement = 32;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

QUILString::QUILString(size_t size, size_t sizeIncrement) : _body(nullptr) {
  QUILMemoryManager::TraceNew(this, kClassName);
  _body = QUILStringBody::New(size, sizeIncrement);
}

QUILString::QUILString(const char* text) : _body(nullptr) {
  QUILMemoryManager::TraceNew(this, kClassName);
  _body = QUILStringBody::New(text);
}

QUILString::QUILString(int value, const char* format) : _body(nullptr) {
  QUILMemoryManager::TraceNew(this, kClassName);
  _body = QUILStringBody::New(value, format);
}

QUILString::QUILString(int64 value, const char* format) : _body(nullptr) {
  QUILMemoryManager::TraceNew(this, kClassName);
  _body = QUILStringBody::New(value, format);
}

QUILString::QUILString(long value, const char* format) : _body(nullptr) {
  QUILMemoryManager::TraceNew(this, kClassName);
  _body = QUILStringBody::New(value, format);
}

QUILString::QUILString(double value, const char* format) : _body(nullptr) {
  QUILMemoryManager::TraceNew(this, kClassName);
  _body = QUILStringBody::New(value, format);
}

// Shares the body of the other string, which must not be null; the two part when either one
// changes its text.
QUILString::QUILString(QUILString* other) : _body(nullptr) {
  QUILMemoryManager::TraceNew(this, kClassName);
  _body = QUILStringBody::Copy(other->_body);
}

// Gives up this string's reference only; other strings that share the body keep their text.
QUILString::~QUILString() {
  QUILMemoryManager::TraceDelete(this, kClassName);
  QUILStringBody::Delete(_body);
}

void QUILString::Delete(void* string) { delete static_cast<QUILString*>(string); }

// Must run before any change that builds on the present text. A body with one reference is used as
// it is; a shared one is duplicated and this string's reference to it given up, so the other
// holders see no change.
void QUILString::_MakePrivate() {
  if (_body->_referenceCount <= 1) return;
  QUILStringBody* shared = _body;
  _body = QUILStringBody::New(shared);
  QUILStringBody::Delete(shared);
}

// For callers that overwrite the whole text: a shared body is left to its other holders without
// copying characters that would be thrown away at once. A body of its own is kept, old text
// included, so the caller must set a new text next.
void QUILString::_MakeFresh() {
  if (_body->_referenceCount <= 1) return;
  QUILStringBody* shared = _body;
  _body = QUILStringBody::New(kDefaultSize, kDefaultSizeIncrement);
  QUILStringBody::Delete(shared);
}

// Points into the body rather than to a copy, so a later change of this string may alter or move
// the text. CopyAscii gives a text that outlives such changes and is released with
// QUILRawString::Delete.
const char* QUILString::GetAscii() const { return _body->_buffer; }

char* QUILString::CopyAscii() const { return QUILRawString::Copy(_body->_buffer); }

// The terminating zero counts as outside: for "abc", index 3 gives defaultChar, as does a negative
// index.
char QUILString::GetChar(int i, char defaultChar) const {
  if (i < 0 || static_cast<size_t>(i) >= _body->_length) return defaultChar;
  return _body->_buffer[i];
}

int QUILString::GetLength() const { return static_cast<int>(_body->_length); }

bool QUILString::IsEmpty() const { return _body->_length == 0; }

size_t QUILString::GetSize() const { return _body->_size; }

size_t QUILString::GetSizeIncrement() const { return _body->_sizeIncrement; }

// Works on the body without making it private, so every string that shares it gets the new
// increment; Expand and Shrink below act on the shared body in the same way.
void QUILString::SetSizeIncrement(size_t sizeIncrement) { _body->SetSizeIncrement(sizeIncrement); }

void QUILString::Expand(size_t expectedSize) { _body->Expand(expectedSize); }

void QUILString::Shrink(size_t expectedSize) { _body->Shrink(expectedSize); }

// Writes nothing anywhere: it is the same as Set without arguments.
void QUILString::Flush() { Set(); }

void QUILString::Set() {
  _MakeFresh();
  _body->Set();
}

void QUILString::Set(char c) {
  _MakeFresh();
  _body->Set(c);
}

void QUILString::Set(const char* text) {
  // A text of the shared body stays alive through the other strings that share it.
  _MakeFresh();
  _body->Set(text);
}

void QUILString::Set(int value, const char* format) {
  _MakeFresh();
  _body->Set(value, format);
}

void QUILString::Set(int64 value, const char* format) {
  _MakeFresh();
  _body->Set(value, format);
}

void QUILString::Set(long value, const char* format) {
  _MakeFresh();
  _body->Set(value, format);
}

void QUILString::Set(double value, const char* format) {
  _MakeFresh();
  _body->Set(value, format);
}

// Takes a reference to the other body instead of copying its text. Setting a string to itself, or
// to one that already shares its body, ends at the first test.
void QUILString::Set(QUILString* other) {
  if (other->_body == _body) return;
  QUILStringBody* old = _body;
  _body = QUILStringBody::Copy(other->_body);
  QUILStringBody::Delete(old);
}

void QUILString::Set(QUILString* a, QUILString* b) {
  // When b reads this very body, one more reference keeps its text intact while this string
  // moves to a body of its own.
  QUILStringBody* keptB = QUILStringBody::Copy(b->_body);
  // The reference kept for b counts here too: when b is this string, the count is at least 2 and
  // the other branch is taken. With "x" in this string, Set("ab", this) builds a new body "ab" and
  // appends the kept "x", giving "abx".
  if (_body->_referenceCount <= 1) {
    _body->Set(a->_body);
  } else {
    QUILStringBody* shared = _body;
    _body = QUILStringBody::New(a->_body);
    QUILStringBody::Delete(shared);
  }
  _body->Append(keptB);
  QUILStringBody::Delete(keptB);
}

void QUILString::Append(char c) {
  _MakePrivate();
  _body->Append(c);
}

void QUILString::Append(const char* text) {
  _MakePrivate();
  _body->Append(text);
}

void QUILString::_AppendRun(const char* text, size_t length) {
  _MakePrivate();
  _body->Append(text, length);
}

void QUILString::Append(const char* a, const char* b) {
  // b may lie in this body: one more reference keeps it there while the appends work on a
  // private copy.
  bool inside = b >= _body->_buffer && b < _body->_buffer + _body->_size;
  // The extra reference makes the first append move this string to a private copy, so b goes on
  // pointing into an unchanged buffer. With "ab" here and b at its second letter, appending "x"
  // and b gives "abx" and then "abxb".
  QUILStringBody* kept = inside ? QUILStringBody::Copy(_body) : nullptr;
  Append(a);
  Append(b);
  QUILStringBody::Delete(kept);
}

void QUILString::Append(QUILString* other) {
  _MakePrivate();
  _body->Append(other->_body);
}

void QUILString::Append(QUILString* a, QUILString* b) {
  // The texts of a and b as they were before the first append, even when one is this string.
  QUILStringBody* keptB = QUILStringBody::Copy(b->_body);
  // Were b read only after this append, it could have grown: with "x" here, b this same string and
  // a "y", the kept body gives "xyx", not "xyxy".
  Append(a);
  _MakePrivate();
  _body->Append(keptB);
  QUILStringBody::Delete(keptB);
}

void QUILString::Append(int value, const char* format) {
  _MakePrivate();
  _body->Append(value, format);
}

void QUILString::Append(int64 value, const char* format) {
  _MakePrivate();
  _body->Append(value, format);
}

void QUILString::Append(long value, const char* format) {
  _MakePrivate();
  _body->Append(value, format);
}

void QUILString::Append(double value, const char* format) {
  _MakePrivate();
  _body->Append(value, format);
}

void QUILString::PushChar(char c) { Append(c); }

#if QUIL_ENGINE_BUILD
void QUILString::Prepend(const char* prefix) {
  _MakePrivate();
  _body->Prepend(prefix);
}
#endif

// Cuts a private body, so strings that shared the text keep it at full length.
void QUILString::Chop(int n) {
  _MakePrivate();
  _body->Chop(n);
}

void QUILString::PopChar(char& c) {
  _MakePrivate();
  _body->PopChar(c);
}

// Wants an optional sign and at least one digit, with nothing after. It is looser than
// QUILRawString::IsInt: "+7" and "007" pass here.
bool QUILString::IsInt() const {
  const char* p = _body->_buffer;
  if (*p == '+' || *p == '-') ++p;
  if (!IsDigit(*p)) return false;
  while (IsDigit(*p)) ++p;
  return *p == '\0';
}

// The default stands for a text that is not an integer, not for one out of range: "99999999999"
// passes IsInt and is clamped to INT_MAX.
int QUILString::ToInt(int defaultValue) const {
  return IsInt() ? QUILRawString::ToInt(_body->_buffer) : defaultValue;
}

bool QUILString::IsDouble() const {
  const char* text = _body->_buffer;
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  while (IsDigit(*p)) ++p;
  // Without a point or exponent the last character must be a digit, which refuses the empty text
  // and a lone sign.
  if (*p == '\0') return p != text && IsDigit(p[-1]);
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) ++p;
    if (*p == '\0') return true;
  }
  if (*p != 'e' && *p != 'E') return false;
  ++p;
  if (*p == '+' || *p == '-') ++p;
  // A sign alone does not complete an exponent: "1e+" is refused, "1e+5" accepted.
  if (*p == '\0') return false;
  while (IsDigit(*p)) ++p;
  return *p == '\0';
}

double QUILString::ToDouble(double defaultValue) const {
  return IsDouble() ? QUILRawString::ToDouble(_body->_buffer) : defaultValue;
}

int QUILString::Compare(const char* text) const { return std::strcmp(_body->_buffer, text); }
int QUILString::Compare(QUILString* other) const { return Compare(other->GetAscii()); }
// Swaps the operands of strcmp, so the order is exactly that of Compare turned round.
int QUILString::ReverseCompare(const char* text) const {
  return std::strcmp(text, _body->_buffer);
}
int QUILString::ReverseCompare(QUILString* other) const { return ReverseCompare(other->GetAscii()); }
bool QUILString::IsEqual(const char* text) const { return Compare(text) == 0; }
bool QUILString::IsEqual(QUILString* other) const { return Compare(other) == 0; }
bool QUILString::IsDifferent(const char* text) const { return Compare(text) != 0; }
bool QUILString::IsDifferent(QUILString* other) const { return Compare(other) != 0; }
bool QUILString::IsLessThan(const char* text) const { return Compare(text) < 0; }
bool QUILString::IsLessThan(QUILString* other) const { return Compare(other) < 0; }
bool QUILString::IsLessOrEqual(const char* text) const { return Compare(text) <= 0; }
bool QUILString::IsLessOrEqual(QUILString* other) const { return Compare(other) <= 0; }
bool QUILString::IsGreaterThan(const char* text) const { return Compare(text) > 0; }
bool QUILString::IsGreaterThan(QUILString* other) const { return Compare(other) > 0; }
bool QUILString::IsGreaterOrEqual(const char* text) const { return Compare(text) >= 0; }
bool QUILString::IsGreaterOrEqual(QUILString* other) const { return Compare(other) >= 0; }

// Callback form for untyped elements. Both must be non-null QUILString pointers, unlike in
// QUILRawString::Compare, which sorts a null first.
int QUILString::Compare(void* a, void* b) {
  return static_cast<QUILString*>(a)->Compare(static_cast<QUILString*>(b));
}

int QUILString::ReverseCompare(void* a, void* b) { return Compare(b, a); }

// True when other is a prefix of this string; an empty one always is. The comparison stops at a
// terminating zero, so "ab" tested for "abc" fails at the third character without reading further.
bool QUILString::HasPrefix(QUILString* other) const {
  return std::strncmp(_body->_buffer, other->_body->_buffer, other->_body->_length) == 0;
}

bool QUILString::HasSuffix(QUILString* other) const {
  size_t length = _body->_length, otherLength = other->_body->_length;
  // Must come before the subtraction below, which would wrap around for a longer suffix. For
  // "hello" and "lo" the comparison starts at 5 - 2 = 3.
  if (otherLength > length) return false;
  return std::memcmp(_body->_buffer + length - otherLength, other->_body->_buffer, otherLength) ==
         0;
}

// Returns a new string that the caller owns, never null: a position at or past the end gives an
// empty one. For "hello", position 3 and size 10 leave a count of 2, so the slice is "lo".
QUILString* QUILString::GetSlice(size_t position, size_t size) const {
  QUILString* slice = new QUILString(kDefaultSize, kDefaultSizeIncrement);
  size_t length = _body->_length;
  if (position < length) {
    // Measured against what is left so that a huge size cannot wrap around.
    size_t count = size < length - position ? size : length - position;
    // Appends straight to the body, which needs no _MakePrivate since the slice was just made. The
    // count is what ends the run, as the source text may go on after it.
    slice->_body->Append(_body->_buffer + position, count);
  }
  return slice;
}

QUILString* QUILString::GetPrefix(size_t size) const { return GetSlice(0, size); }

// Turns the size into a start position: for "hello" and size 2 the slice starts at 3 and holds
// "lo". The caller owns the result.
QUILString* QUILString::GetSuffix(size_t size) const {
  // A size above the length wraps the start around, past the end: an empty slice.
  return GetSlice(_body->_length - size, size);
}
