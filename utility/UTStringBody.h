// UTStringBody: the growable, NUL-terminated text buffer that UTString shares between copies.
// Invariant: buffer[length] is NUL and length < size; growth adds whole increments of the step.
// The bytes held in memory (the capacity) may differ from the size: every byte from the length
// on reads as NUL, so bytes past the capacity are made real only when text is written there.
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

  // UTString keeps its body, its reference count and a short text in one block: a string then
  // costs one allocation instead of three, which matters for trees of millions of names.
  // Texts that outgrow the block move to a buffer of their own.
  struct InBlock {};
  UTStringBody(InBlock, char* text, int capacity, int size, int increment);
  // A block with a body of that size and step, room for capacity bytes of text and a count of 1.
  static UTStringBody* NewBlock(int capacity, int size, int increment);
  // A block holding the text of s (strlen(s) characters), as UTStringBody(char const*) does.
  static UTStringBody* NewBlock(char const* s);
  // A block holding a private copy of the body, as the copy constructor does.
  static UTStringBody* NewBlockCopy(UTStringBody const& other);
  // Releases a block made by NewBlock (its body, its text and its count).
  static void DeleteBlock(UTStringBody* body);
  static int* CountOf(UTStringBody* body);

  // Bytes of buffer held in memory.
  int GetCapacity() const { return capacity < 0 ? -capacity : capacity; }
  // Extend, then make sure n bytes of the buffer are held in memory.
  void Reserve(int n);
  void Reallocate(int n);

  char* buffer;
  int length;
  int size;
  int sizeIncrement;
  // Bytes held by the buffer; negative when the buffer lies inside a UTString block (it is then
  // released with the block, never on its own).
  int capacity;
};
