// UTStringBody: growable NUL-terminated buffer behind UTString.
// Invariant: buffer[length] == NUL, length < size; growth adds whole size increments. Every byte
// from the length on is NUL, so only the first capacity bytes need to exist in memory.
#include "utility/UTStringBody.h"

#include <climits>
#include <cstring>
#include <new>

namespace {

const int kDefaultSize = 32;
const int kDefaultIncrement = 32;
// Blocks: the body, then the reference count, then the text.
const std::size_t kCountOffset = sizeof(UTStringBody);
const std::size_t kTextOffset = sizeof(UTStringBody) + sizeof(int);
// Texts whose buffer would be larger than this get a buffer of their own rather than a large
// block, so that growing them later does not leave a large unused block behind.
const int kLargestTextInBlock = 1024;

int ClampToInt(unsigned long long value) {
  return value > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// A step of 0 or less would never reach the size needed; such bodies grow by the default step.
int GrowthStep(int increment) { return increment > 0 ? increment : kDefaultIncrement; }

// Text about to be appended or inserted may lie in the buffer that growth releases; such text
// is copied first so the operation sees it as it was before the call.
bool Overlaps(char const* text, char const* buffer, int size) {
  return text >= buffer && text < buffer + size;
}

// Block sizes are rounded up to what the allocator hands out anyway (16-byte steps less the
// 8-byte header), and the spare bytes go to the text.
std::size_t BlockBytes(int textBytes) {
  std::size_t bytes = kTextOffset + static_cast<std::size_t>(textBytes);
  if (bytes < 24) {
    bytes = 24;
  }
  return (bytes + 8 + 15) / 16 * 16 - 8;
}

// Zero-filled whatever allocation operators the program links.
void* ZeroedBytes(std::size_t bytes) {
  void* block = ::operator new(bytes);
  std::memset(block, 0, bytes);
  return block;
}

}  // namespace

UTStringBody::UTStringBody()
    : buffer(new char[kDefaultSize]()), length(0), size(kDefaultSize),
      sizeIncrement(kDefaultIncrement), capacity(kDefaultSize) {}

// A size of 0 could not hold the terminating NUL; it becomes 1.
UTStringBody::UTStringBody(unsigned long long requested)
    : buffer(nullptr), length(0), size(requested == 0 ? 1 : ClampToInt(requested)),
      sizeIncrement(kDefaultIncrement), capacity(0) {
  buffer = new char[size]();
  capacity = size;
}

UTStringBody::UTStringBody(unsigned long long requested, unsigned long long increment)
    : buffer(nullptr), length(0), size(requested == 0 ? 1 : ClampToInt(requested)),
      sizeIncrement(ClampToInt(increment)), capacity(0) {
  buffer = new char[size]();
  capacity = size;
}

UTStringBody::UTStringBody(char const& c)
    : buffer(new char[kDefaultSize]()), length(1), size(kDefaultSize),
      sizeIncrement(kDefaultIncrement), capacity(kDefaultSize) {
  buffer[0] = c;
}

UTStringBody::UTStringBody(char const* s)
    : buffer(nullptr), length(0), size(kDefaultSize), sizeIncrement(kDefaultIncrement),
      capacity(0) {
  std::size_t n = s == nullptr ? 0 : std::strlen(s);
  length = ClampToInt(n);
  if (length >= kDefaultSize) {
    size = length + 1;
  }
  buffer = new char[size]();
  capacity = size;
  if (length > 0) {
    std::memcpy(buffer, s, static_cast<std::size_t>(length));
  }
}

// Bytes behind an embedded NUL read as NUL in the copy (the new buffer is zero-filled).
UTStringBody::UTStringBody(UTStringBody const& other)
    : buffer(new char[other.size]()), length(other.length), size(other.size),
      sizeIncrement(other.sizeIncrement), capacity(other.size) {
  std::strcpy(buffer, other.buffer);
}

UTStringBody::UTStringBody(InBlock, char* text, int textCapacity, int bodySize, int increment)
    : buffer(text), length(0), size(bodySize), sizeIncrement(increment),
      capacity(-textCapacity) {}

UTStringBody::~UTStringBody() {
  if (capacity > 0) {
    delete[] buffer;
  }
}

void UTStringBody::Free(void* body) { delete static_cast<UTStringBody*>(body); }

UTStringBody* UTStringBody::NewBlock(int textBytes, int bodySize, int increment) {
  if (textBytes > kLargestTextInBlock) {
    // The text gets a buffer of its own; the block keeps room for a NUL only.
    UTStringBody* body = NewBlock(1, bodySize, increment);
    body->Reallocate(textBytes);
    return body;
  }
  std::size_t bytes = BlockBytes(textBytes);
  char* block = static_cast<char*>(ZeroedBytes(bytes));
  UTStringBody* body = new (block) UTStringBody(InBlock(), block + kTextOffset,
                                                static_cast<int>(bytes - kTextOffset), bodySize,
                                                increment);
  *CountOf(body) = 1;
  return body;
}

UTStringBody* UTStringBody::NewBlock(char const* s) {
  int n = ClampToInt(std::strlen(s));
  int bodySize = n >= kDefaultSize ? n + 1 : kDefaultSize;
  UTStringBody* body = NewBlock(n + 1, bodySize, kDefaultIncrement);
  std::memcpy(body->buffer, s, static_cast<std::size_t>(n));
  body->length = n;
  return body;
}

UTStringBody* UTStringBody::NewBlockCopy(UTStringBody const& other) {
  // A copy is made just before a change, so it gets room for the whole size at once.
  UTStringBody* body = NewBlock(other.size, other.size, other.sizeIncrement);
  std::strcpy(body->buffer, other.buffer);
  body->length = other.length;
  return body;
}

void UTStringBody::DeleteBlock(UTStringBody* body) {
  body->~UTStringBody();
  ::operator delete(static_cast<void*>(body));
}

int* UTStringBody::CountOf(UTStringBody* body) {
  return reinterpret_cast<int*>(reinterpret_cast<char*>(body) + kCountOffset);
}

// The bytes held grow at least geometrically, so a text built by many appends is copied a
// bounded number of times whatever its size increment.
void UTStringBody::Reallocate(int needed) {
  int held = GetCapacity();
  long long grown = needed;
  if (grown < size) {
    grown = size;
  }
  if (grown < 2LL * held) {
    grown = 2LL * held;
  }
  int newCapacity = grown > INT_MAX ? INT_MAX : static_cast<int>(grown);
  char* newBuffer = new char[newCapacity]();
  // The whole text moves, NUL characters stored in it included: what a string holds must not
  // depend on when its buffer happened to grow.
  std::memcpy(newBuffer, buffer, static_cast<std::size_t>(length) + 1);
  if (capacity > 0) {
    delete[] buffer;
  }
  buffer = newBuffer;
  capacity = newCapacity;
}

void UTStringBody::Extend(int needed) {
  if (size >= needed) {
    return;
  }
  long long step = GrowthStep(sizeIncrement);
  long long steps = (static_cast<long long>(needed) - size + step - 1) / step;
  long long grown = size + steps * step;
  size = grown > INT_MAX ? INT_MAX : static_cast<int>(grown);
}

void UTStringBody::Reserve(int needed) {
  Extend(needed);
  if (GetCapacity() < needed) {
    Reallocate(needed);
  }
}

void UTStringBody::Append(char const& c) {
  char value = c;  // c may live in the buffer that growth releases
  Reserve(length + 2);
  buffer[length] = value;
  ++length;
  buffer[length] = '\0';
}

void UTStringBody::Append(char const* s) {
  if (s == nullptr) {
    return;
  }
  int k = ClampToInt(std::strlen(s));
  if (k == 0) {
    return;
  }
  char* saved = nullptr;
  if (Overlaps(s, buffer, GetCapacity())) {
    saved = new char[k + 1]();
    std::memcpy(saved, s, static_cast<std::size_t>(k));
    s = saved;
  }
  Reserve(length + k + 1);
  // As strcat: the text goes to the first NUL of the buffer; the length grows by k.
  int at = ClampToInt(std::strlen(buffer));
  std::memcpy(buffer + at, s, static_cast<std::size_t>(k));
  buffer[at + k] = '\0';
  length += k;
  buffer[length] = '\0';
  delete[] saved;
}

void UTStringBody::Append(UTStringBody const& other) { Append(other.buffer); }

void UTStringBody::Insert(int position, char const& c) {
  if (position < 0 || position > length) {
    return;
  }
  if (length == 0) {
    Append(c);
    return;
  }
  char value = c;
  Reserve(length + 2);
  std::memmove(buffer + position + 1, buffer + position,
               static_cast<std::size_t>(length - position + 1));
  buffer[position] = value;
  ++length;
}

void UTStringBody::Insert(int position, char const* s) {
  if (s == nullptr || position < 0 || position > length) {
    return;
  }
  if (length == 0) {
    Append(s);
    return;
  }
  int k = ClampToInt(std::strlen(s));
  if (k == 0) {
    return;
  }
  char* saved = nullptr;
  if (Overlaps(s, buffer, GetCapacity())) {
    saved = new char[k + 1]();
    std::memcpy(saved, s, static_cast<std::size_t>(k));
    s = saved;
  }
  Reserve(length + k + 1);
  std::memmove(buffer + position + k, buffer + position,
               static_cast<std::size_t>(length - position + 1));
  std::memcpy(buffer + position, s, static_cast<std::size_t>(k));
  length += k;
  delete[] saved;
}

void UTStringBody::Insert(int position, UTStringBody const& other) {
  Insert(position, other.buffer);
}

void UTStringBody::Remove(int position) {
  if (position < 0 || position >= length) {
    return;
  }
  std::memmove(buffer + position, buffer + position + 1,
               static_cast<std::size_t>(length - position));
  --length;
  buffer[length] = '\0';
}

// One pass compacting the text; removing NUL itself drops the embedded NUL characters.
void UTStringBody::Remove(char c) {
  int kept = 0;
  for (int i = 0; i < length; ++i) {
    if (buffer[i] != c) {
      buffer[kept++] = buffer[i];
    }
  }
  std::memset(buffer + kept, 0, static_cast<std::size_t>(length - kept));
  length = kept;
  buffer[length] = '\0';
}
