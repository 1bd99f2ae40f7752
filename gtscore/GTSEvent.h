// GTSEvent: a named event with its attribute tree ("delay", "expectation"), which it owns.
// Event ids index arrays sized by the number of events.
#pragma once

#include "utility/UTString.h"

class GTSDistribution;
class UTAVLTree;

class GTSEvent {
public:
  // Both take the attribute tree (ordered by GTSAttribute::CompareByName); the first has id 0.
  GTSEvent(UTString const& name, UTAVLTree* attributes);
  GTSEvent(UTString const& name, int id, UTAVLTree* attributes);
  virtual ~GTSEvent();

  UTString const& GetName() const { return m_Name; }
  UTAVLTree* GetAttributes() const { return m_Attributes; }
  int GetId() const { return m_Id; }
  void SetId(int id) { m_Id = id; }
  // 0 and the distribution of the "delay" / "expectation" attribute, or 3 with out unchanged
  // when there is no such attribute.
  int GetDelay(GTSDistribution*& distribution) const;
  int GetExpectation(GTSDistribution*& distribution) const;

  // By name; unlike typed elements, a null event sorts before any other.
  static int CompareByName(void* a, void* b);
  static int CompareToName(void* event, void* name);

  static void Free(void* event);

private:
  int GetAttribute(char const* name, GTSDistribution*& distribution) const;

  UTString m_Name;
  int m_Id;
  UTAVLTree* m_Attributes;
};
