// GTSAttribute: a named distribution of a variable or event ("init", "reset", "delay",
// "expectation" ...); owns its distribution.
#pragma once

#include "utility/UTString.h"

class GTSDistribution;

class GTSAttribute {
public:
  // Takes the distribution (may be null).
  GTSAttribute(UTString const& name, GTSDistribution* distribution);
  ~GTSAttribute();

  UTString const& GetName() const { return m_Name; }
  GTSDistribution* GetDistribution() const { return m_Distribution; }
  // Both delete the current distribution and take the new one; setting the current one again
  // changes nothing.
  void SetDistribution(GTSDistribution& distribution);
  void SetDistribution(GTSDistribution* distribution);

  // By name; a null attribute sorts after any other.
  static int CompareByName(void* a, void* b);
  // A stored attribute against a bare UTString key; null attribute after, null key before.
  static int CompareToName(void* attribute, void* name);

  static void Free(void* attribute);

private:
  UTString m_Name;
  GTSDistribution* m_Distribution;
};
