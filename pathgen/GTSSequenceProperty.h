// GTSSequenceProperty: a property of the sequence search over one observer of the model: the
// target to reach, or a constraint that must hold (always) or must not hold (never) in every
// visited state.
#pragma once

#include "utility/UTVariant.h"

class GTSObserver;

class GTSSequenceProperty {
public:
  enum GTSSequencePropertyType { TARGET = 0, ALWAYS = 1, NEVER = 2 };

  // The observer is not owned; the value is copied.
  GTSSequenceProperty(GTSSequencePropertyType type, GTSObserver* observer,
                      UTVariant const& value);
  ~GTSSequenceProperty();

  GTSSequencePropertyType GetPropertyType() const { return m_Type; }
  GTSObserver* GetObserver() const { return m_Observer; }
  // Sets value to a copy of the expected value.
  void GetValue(UTVariant& value) const;
  UTVariant const& GetExpectedValue() const { return m_Value; }

  // Free callback of property lists; null is ignored.
  static void Free(void* property);

private:
  GTSSequenceProperty(GTSSequenceProperty const&) = delete;
  GTSSequenceProperty& operator=(GTSSequenceProperty const&) = delete;

  GTSSequencePropertyType m_Type;
  GTSObserver* m_Observer;
  UTVariant m_Value;
};
