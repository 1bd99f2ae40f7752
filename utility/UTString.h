// UTString: copy-on-write string of the toolkit; copies share one body and a reference count,
// and any change first gives the changing string a private copy of the text.
#pragma once

class UTStringBody;

class UTString {
public:
  UTString();
  explicit UTString(unsigned long long size);
  UTString(unsigned long long size, unsigned long long increment);
  // Length 1 even for the NUL character.
  explicit UTString(char const& c);
  // s must not be null.
  UTString(char const* s);
  // Shares the other's body: O(1).
  UTString(UTString const& other);
  // One empty string for the whole process, never destroyed: objects without a text copy it
  // and share its body instead of allocating one each (millions of them in a large model).
  static UTString const& Empty();
  ~UTString();
  UTString& operator=(UTString const& other);

  // A new array holding the text; release with UTRawString::Free.
  char* CopyCString() const;
  // The internal buffer; valid until this string is next changed or released.
  char const* ToCString() const;

  int GetLength() const;
  int GetSize() const;
  int GetSizeIncrement() const;
  // Both act on a shared body without privatising (they change no text), except on the
  // empty body that default strings share, which they first copy.
  void SetSizeIncrement(int increment);
  void Extend(int size);
  bool IsEmpty() const;
  // NUL outside 0 .. length-1.
  char GetChar(int position) const;

  void Clear();
  void Append(char const& c);
  void PushChar(char const& c);
  // s must not be null; it may point into this string's own text.
  void Append(char const* s);
  void Append(UTString const& other);
  // Insert before the position; position == length appends; other positions change nothing.
  void Insert(int position, char const& c);
  // A null s changes nothing.
  void Insert(int position, char const* s);
  void Insert(int position, UTString const& other);
  void Remove(int position);
  void Remove(char c);
  // NUL, and no change, on an empty string.
  char PopChar();
  void RemoveSafe(int start, int n);
  UTString ExtractAndRemove(int start, int n);
  // Both return the number of replacements.
  int Replace(char from, char to);
  int Replace(UTString const& from, UTString const& to);

  UTString Extract(int start, int n) const;
  // Positions count from 0; -1 when absent or when the argument is empty or longer.
  int SearchFirstOccurrence(UTString const& pattern) const;
  int SearchLastOccurrence(UTString const& pattern) const;
  bool Contains(UTString const& pattern) const;
  int GetFirstCharPosition(char c) const;
  // n counts from 1.
  int GetNthCharPosition(char c, int n) const;
  int GetLastCharPosition(char c) const;
  bool Contains(char c) const;

  // strcmp order of the texts.
  int Compare(UTString const& other) const;
  int CompareLexicographical(UTString const& other) const;
  bool Equals(UTString const& other) const;
  // This string is a prefix of the other.
  bool IsPrefix(UTString const& other) const;
  // This string begins with the other.
  bool Starts(UTString const& other) const;
  // This string ends with the other.
  bool Ends(UTString const& other) const;
  // This string is a suffix of the other.
  bool IsPostfix(UTString const& other) const;

  // Free callback for heap strings in containers; null is ignored.
  static void Free(void* string);
  // Copy callback: a new heap string sharing the text; null gives null.
  static void* Copy(void* string);
  // Compare callbacks on UTString pointers: a null pointer sorts after any string.
  static int Compare(void* a, void* b);
  static int CompareLexicographical(void* a, void* b);

  static UTString ToString(bool value);
  static UTString ToString(int value);
  static UTString ToString(unsigned int value);
  // "%d" of the bit pattern: values above 2147483647 come out negative.
  static UTString ToString_UInt(unsigned int value);
  static UTString ToString_LInt(long value);
  static UTString ToString_LUInt(unsigned long value);
  static UTString ToString_Int64(long long value);
  static UTString ToString_UInt64(unsigned long long value);
  // Lower-case hexadecimal without prefix.
  static UTString ToString_intptr_t(long long value);
  static UTString ToString(void* value);
  // The one text form of real numbers: "%g", a two-digit exponent below 100, ".0" appended when
  // the text has neither point nor exponent. *cut (when cut is not null) is set to true when the
  // text had to be cut; it is never set to false.
  static UTString ToString(double value, bool* cut = nullptr);
  // The same text form with the fewest significant digits (6 to 17) that read back (strtod) to
  // the very same double: a value of six significant digits or fewer gives ToString's text.
  // Infinities and NaN give ToString's text.
  static UTString ToRoundTripString(double value);

  // Conversions read at most the first 127 characters.
  int ToInt() const;
  // 0 when no integer can be read.
  long long ToInt64() const;
  double ToDouble() const;
  // True only for the exact text "true".
  bool ToBool() const;
  bool IsBool() const;
  // Canonical decimal form only: ToString(ToInt()) gives the text back.
  bool IsInt() const;
  // Canonical real form only: ToString(ToDouble()) gives the text back.
  bool IsDouble() const;

private:
  // Gives this string a body of its own when the body is shared.
  void PrivatizeReference();
  // The body every default string starts with (held by the process, never freed).
  static UTStringBody* EmptyBody();
  void Release();

  // perf: the only member; the reference count lives in the body's block (UTStringBody), so
  // every string object costs one pointer in the millions of names and expressions it sits in.
  UTStringBody* body;
};

bool operator==(UTString const& a, UTString const& b);
bool operator!=(UTString const& a, UTString const& b);
