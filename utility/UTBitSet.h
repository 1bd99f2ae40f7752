// UTBitSet: fixed-size set of bits kept in 32-bit words, with status-returning set operations
// and a total order (larger sets first) for ordered containers of sets.
#pragma once

class UTBitSet {
 public:
  // Status codes: 0 success, 1 refused (size mismatch, index out of range, non-positive
  // size); nothing changes when 1 is returned.

  // A zero-filled set of n bits into the out argument; 1 and no set when n is not positive.
  static int Create(int n, UTBitSet*& set);
  // Takes ownership of the words (allocated with new[]).
  UTBitSet(unsigned int* words, int bits, int bytes, int wordCount);
  virtual ~UTBitSet();

  UTBitSet(UTBitSet const&) = delete;
  UTBitSet& operator=(UTBitSet const&) = delete;

  // A new set owned by the caller; returns 0.
  int Clone(UTBitSet*& copy) const;
  int GetBitNumber() const { return m_BitNumber; }

  int Copy(UTBitSet& other);
  int Reset(bool value);
  int Or(UTBitSet& other);
  int And(UTBitSet& other);
  // This and not other.
  int AndNot(UTBitSet& other);
  int Not();
  int Set(int i, bool value);
  // False outside 0 .. n-1.
  bool Test(int i) const;
  // Every bit set in the other (below both sizes) is set here; a set of n <= 0 dominates all.
  bool Dominates(UTBitSet& other) const;
  bool IsZero() const;

  static void Free(void* set);
  static bool AreEqual(UTBitSet& a, UTBitSet& b);
  // -1 when a has more bits, 1 when fewer; else the byte order of the little-endian words.
  static int Compare(UTBitSet& a, UTBitSet& b);
  // Compare callback on two UTBitSet*; a null set sorts last.
  static int Compare(void* a, void* b);

 private:
  unsigned int* m_Words;
  int m_BitNumber;
  int m_ByteLength;
  int m_WordNumber;
};
