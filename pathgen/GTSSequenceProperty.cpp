// GTSSequenceProperty: an observer, an expected value and how the search uses them.
#include "pathgen/GTSSequenceProperty.h"

GTSSequenceProperty::GTSSequenceProperty(GTSSequencePropertyType type, GTSObserver* observer,
                                         UTVariant const& value)
    : m_Type(type), m_Observer(observer), m_Value(value) {}

GTSSequenceProperty::~GTSSequenceProperty() {}

void GTSSequenceProperty::GetValue(UTVariant& value) const { value.Set(m_Value); }

void GTSSequenceProperty::Free(void* property) {
  delete static_cast<GTSSequenceProperty*>(property);
}
