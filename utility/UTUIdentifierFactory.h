// UTUIdentifierFactory: process-wide holder of a 64-bit identifier, and the three-way comparison
// of unsigned 64-bit values with which graph vertices are ordered.
#pragma once

class UTUIdentifierFactory {
public:
  // Creates the instance (value 0) when there is none; returns 0 in both cases.
  static int SetUp();
  // The instance, or null before SetUp and after TearDown.
  static UTUIdentifierFactory* Get();
  static void TearDown();

  // The stored value; it is not changed.
  unsigned long long GetUId() const;

private:
  UTUIdentifierFactory();
  ~UTUIdentifierFactory();
  UTUIdentifierFactory(UTUIdentifierFactory const&) = delete;
  UTUIdentifierFactory& operator=(UTUIdentifierFactory const&) = delete;

  unsigned long long uid;
};

// -1 when a is lower, 1 when higher, 0 when equal (unsigned comparison).
int Compare(unsigned long long a, unsigned long long b);
