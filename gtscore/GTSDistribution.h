// GTSDistribution: the value of an attribute (delay, expectation, initial or reset value).
// A plain expression is a distribution too; visitors tell the kinds apart through Accept.
#pragma once

#include <cstddef>

class GTSDistributionVisitor;

class GTSDistribution {
public:
  GTSDistribution();
  virtual ~GTSDistribution();
  // A large model's guards and actions are millions of small nodes: every subclass comes from
  // the pool of its size (UTSizedPool), zero-filled as any allocation.
  static void* operator new(std::size_t size);
  static void operator delete(void* node, std::size_t size);
  // Returns the visit operation's result unchanged.
  virtual int Accept(GTSDistributionVisitor& visitor) = 0;

  // Null-safe free callback; destroys through the virtual destructor.
  static void Free(void* distribution);
};
