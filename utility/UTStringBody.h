// UTStringBody: the growable, NUL-terminated text buffer that UTString shares between copies.
// Invariant: buffer[length] is NUL and length < size; growth adds whole increments of the step.
#pragma once

class UTStringBody {
public:
  UTStringBody();
  explicit UTStringBody(unsigned long long size);
  UTStringBody(unsigned long long size, unsigned long long increment);
  // The character is stored even when it is NUL, and counts in the length.
  explicit UTStringBody(char const& c);
  // s must not be null.
  explicit UTStringBody(char const* s);
  // A buffer of the source's size holding its text up to the first NUL; length and step copied.
  UTStringBody(UTStringBody const& other);
  ~UTStringBody();
  UTStringBody& operator=(UTStringBody const&) = delete;

  // Releases the buffer and the body; null is ignored.
  static void Free(void* body);

  // Grows the buffer to at least n bytes by whole increments (a step of 0 or less grows by 32).
  void Extend(int n);
  void Append(char const& c);
  // Writes the text at the first NUL, as strcat does; s may point into this body's own buffer.
  void Append(char const* s);
  void Append(UTStringBody const& other);
  // Position 0 .. length; other positions and a null text change nothing.
  void Insert(int position, char const& c);
  void Insert(int position, char const* s);
  void Insert(int position, UTStringBody const& other);
  void Remove(int position);
  void Remove(char c);

private:
  friend class UTString;

  char* buffer;
  int length;
  int size;
  int sizeIncrement;
};
