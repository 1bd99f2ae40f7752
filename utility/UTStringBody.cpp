// UTStringBody: growable NUL-terminated buffer behind UTString.
// Invariant: buffer[length] == NUL, length < size; growth adds whole size increments.
#include "utility/UTStringBody.h"

#include <climits>
#include <cstring>

namespace {

const int kDefaultSize = 32;
const int kDefaultIncrement = 32;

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

}  // namespace

UTStringBody::UTStringBody()
    : buffer(new char[kDefaultSize]()), length(0), size(kDefaultSize),
      sizeIncrement(kDefaultIncrement) {}

// A size of 0 could not hold the terminating NUL; it becomes 1.
UTStringBody::UTStringBody(unsigned long long requested)
    : buffer(nullptr), length(0), size(requested == 0 ? 1 : ClampToInt(requested)),
      sizeIncrement(kDefaultIncrement) {
  buffer = new char[size]();
}

UTStringBody::UTStringBody(unsigned long long requested, unsigned long long increment)
    : buffer(nullptr), length(0), size(requested == 0 ? 1 : ClampToInt(requested)),
      sizeIncrement(ClampToInt(increment)) {
  buffer = new char[size]();
}

UTStringBody::UTStringBody(char const& c)
    : buffer(new char[kDefaultSize]()), length(1), size(kDefaultSize),
      sizeIncrement(kDefaultIncrement) {
  buffer[0] = c;
}

UTStringBody::UTStringBody(char const* s)
    : buffer(nullptr), length(0), size(kDefaultSize), sizeIncrement(kDefaultIncrement) {
  std::size_t n = s == nullptr ? 0 : std::strlen(s);
  length = ClampToInt(n);
  if (length >= kDefaultSize) {
    size = length + 1;
  }
  buffer = new char[size]();
  if (length > 0) {
    std::memcpy(buffer, s, static_cast<std::size_t>(length));
  }
}

// Bytes behind an embedded NUL read as NUL in the copy (the new buffer is zero-filled).
UTStringBody::UTStringBody(UTStringBody const& other)
    : buffer(new char[other.size]()), length(other.length), size(other.size),
      sizeIncrement(other.sizeIncrement) {
  std::strcpy(buffer, other.buffer);
}

UTStringBody::~UTStringBody() { delete[] buffer; }

void UTStringBody::Free(void* body) { delete static_cast<UTStringBody*>(body); }

void UTStringBody::Extend(int needed) {
  if (size >= needed) {
    return;
  }
  long long step = GrowthStep(sizeIncrement);
  long long steps = (static_cast<long long>(needed) - size + step - 1) / step;
  long long grown = size + steps * step;
  int newSize = grown > INT_MAX ? INT_MAX : static_cast<int>(grown);
  char* newBuffer = new char[newSize]();
  // The whole text moves, NUL characters stored in it included: what a string holds must not
  // depend on when its buffer happened to grow.
  std::memcpy(newBuffer, buffer, static_cast<std::size_t>(length) + 1);
  delete[] buffer;
  buffer = newBuffer;
  size = newSize;
}

void UTStringBody::Append(char const& c) {
  char value = c;  // c may live in the buffer that growth releases
  Extend(length + 2);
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
  if (Overlaps(s, buffer, size)) {
    saved = new char[k + 1]();
    std::memcpy(saved, s, static_cast<std::size_t>(k));
    s = saved;
  }
  Extend(length + k + 1);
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
  Extend(length + 2);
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
  if (Overlaps(s, buffer, size)) {
    saved = new char[k + 1]();
    std::memcpy(saved, s, static_cast<std::size_t>(k));
    s = saved;
  }
  Extend(length + k + 1);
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
