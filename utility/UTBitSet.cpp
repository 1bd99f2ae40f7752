// UTBitSet: bit i lives in word i / 32 at bit i % 32; a set of n bits has n / 32 + 1 words.
// Bits past n in the last word are touched only by the whole-word operations.
#include "utility/UTBitSet.h"

// Stores a fixed number of bits in an array of 32-bit words and combines sets word by word. Create
// is the checked way to build one, and the set it hands out belongs to the caller, who can release
// it with Free. Operations returning int give 0 on success and 1 on a bad size or index, which
// they test before changing anything. Reset and Not also alter the spare bits past the last valid
// one; IsZero, AreEqual and Compare read them, while Test and Dominates leave them out.
int UTBitSet::Create(int n, UTBitSet*& set) {
  if (n <= 0) return 1;
  // An exact multiple of 32 still gets an extra word: 32 bits take 2 words and 8 bytes. Dominates
  // can therefore form a reference to the word after the full ones.
  int words = n / 32 + 1;
  set = new UTBitSet(new unsigned int[words](), n, 4 * words, words);
  return 0;
}

UTBitSet::UTBitSet(unsigned int* words, int bits, int bytes, int wordCount)
    : m_Words(words), m_BitNumber(bits), m_ByteLength(bytes), m_WordNumber(wordCount) {}

UTBitSet::~UTBitSet() { delete[] m_Words; }

int UTBitSet::Clone(UTBitSet*& copy) const {
  unsigned int* words = m_WordNumber > 0 ? new unsigned int[m_WordNumber]() : nullptr;
  for (int i = 0; i < m_WordNumber; ++i) words[i] = m_Words[i];
  copy = new UTBitSet(words, m_BitNumber, m_ByteLength, m_WordNumber);
  return 0;
}

int UTBitSet::Copy(UTBitSet& other) {
  // Compatibility is judged by words, not bits: sets of 33 and 40 bits both have 2 words and can
  // be copied or combined. The bit number of this set does not change.
  if (other.m_WordNumber != m_WordNumber) return 1;
  for (int i = 0; i < m_WordNumber; ++i) m_Words[i] = other.m_Words[i];
  return 0;
}

int UTBitSet::Reset(bool value) {
  for (int i = 0; i < m_WordNumber; ++i) m_Words[i] = value ? ~0u : 0u;
  return 0;
}

int UTBitSet::Or(UTBitSet& other) {
  if (other.m_WordNumber != m_WordNumber) return 1;
  for (int i = 0; i < m_WordNumber; ++i) m_Words[i] |= other.m_Words[i];
  return 0;
}

int UTBitSet::And(UTBitSet& other) {
  if (other.m_WordNumber != m_WordNumber) return 1;
  for (int i = 0; i < m_WordNumber; ++i) m_Words[i] &= other.m_Words[i];
  return 0;
}

// Removes from this set the bits present in the other; applied to itself, it empties the set.
int UTBitSet::AndNot(UTBitSet& other) {
  if (other.m_WordNumber != m_WordNumber) return 1;
  for (int i = 0; i < m_WordNumber; ++i) m_Words[i] &= ~other.m_Words[i];
  return 0;
}

int UTBitSet::Not() {
  for (int i = 0; i < m_WordNumber; ++i) m_Words[i] = ~m_Words[i];
  return 0;
}

int UTBitSet::Set(int i, bool value) {
  if (i < 0 || i >= m_BitNumber) return 1;
  unsigned int mask = 1u << (i % 32);
  if (value)
    m_Words[i / 32] |= mask;
  else
    m_Words[i / 32] &= ~mask;
  return 0;
}

bool UTBitSet::Test(int i) const {
  if (i < 0 || i >= m_BitNumber) return false;
  return (m_Words[i / 32] >> (i % 32)) & 1u;
}

// True when each bit set in the other is also set here, over the length of the shorter set. With
// bits 1 and 3 here, an other holding only bit 3 passes, while one holding 0 and 3 fails on bit 0.
bool UTBitSet::Dominates(UTBitSet& other) const {
  if (m_BitNumber <= 0) return true;
  int bits = m_BitNumber < other.m_BitNumber ? m_BitNumber : other.m_BitNumber;
  int fullWords = bits / 32;
  for (int w = 0; w < fullWords; ++w)
    if ((other.m_Words[w] & ~m_Words[w]) != 0) return false;
  int rest = bits % 32;
  if (rest > 0) {
    // Limits the last word to the bits in range: for 40 bits, rest is 8 and the mask 0xFF, so
    // spare bits cannot affect the answer.
    unsigned int mask = (1u << rest) - 1u;
    if ((other.m_Words[fullWords] & ~m_Words[fullWords] & mask) != 0) return false;
  }
  return true;
}

bool UTBitSet::IsZero() const {
  for (int i = 0; i < m_WordNumber; ++i)
    if (m_Words[i] != 0) return false;
  return true;
}

void UTBitSet::Free(void* set) { delete static_cast<UTBitSet*>(set); }

bool UTBitSet::AreEqual(UTBitSet& a, UTBitSet& b) {
  if (a.m_BitNumber != b.m_BitNumber || a.m_ByteLength != b.m_ByteLength ||
      a.m_WordNumber != b.m_WordNumber)
    return false;
  for (int i = 0; i < a.m_WordNumber; ++i)
    if (a.m_Words[i] != b.m_Words[i]) return false;
  return true;
}

int UTBitSet::Compare(UTBitSet& a, UTBitSet& b) {
  // The set with more bits sorts first, whatever its contents.
  if (a.m_BitNumber > b.m_BitNumber) return -1;
  if (a.m_BitNumber < b.m_BitNumber) return 1;
  // Bytes in little-endian order of each word, whatever the host's byte order.
  int bytes = a.m_ByteLength;
  int limit = 4 * (a.m_WordNumber < b.m_WordNumber ? a.m_WordNumber : b.m_WordNumber);
  if (bytes > limit) bytes = limit;
  // The lowest byte decides first, so this is not numeric order: 0x0100 against 0x0001 compares 0
  // with 1 in byte 0 and returns -1.
  for (int k = 0; k < bytes; ++k) {
    unsigned int x = (a.m_Words[k / 4] >> (8 * (k % 4))) & 0xFFu;
    unsigned int y = (b.m_Words[k / 4] >> (8 * (k % 4))) & 0xFFu;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

int UTBitSet::Compare(void* a, void* b) {
  // Null sorts after any set, and two nulls are equal, which keeps the order consistent for
  // sorting.
  if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? 1 : -1);
  return Compare(*static_cast<UTBitSet*>(a), *static_cast<UTBitSet*>(b));
}
