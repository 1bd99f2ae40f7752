// GTSDistribution: the value of an attribute (delay, expectation, initial or reset value).
// A plain expression is a distribution too; visitors tell the kinds apart through Accept.
#pragma once

class GTSDistributionVisitor;

class GTSDistribution {
public:
  GTSDistribution();
  virtual ~GTSDistribution();
  // Returns the visit operation's result unchanged.
  virtual int Accept(GTSDistributionVisitor& visitor) = 0;

  // Null-safe free callback; destroys through the virtual destructor.
  static void Free(void* distribution);
};
