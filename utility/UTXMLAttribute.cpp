// UTXMLAttribute: an attribute of an XML element, value kept as read or as written.
#include "utility/UTXMLAttribute.h"

#include <cstring>

#include "utility/UTFixedPool.h"

// Holds a name and a text: numbers become text on the way in, and each typed read converts the
// text again, so no typed form is cached and a type test reflects the current text. Name
// comparisons all end in one strcmp, while the static callbacks cast untyped pointers without
// checking them. Storage goes through a fixed-size pool.
UTXMLAttribute::UTXMLAttribute(UTString const& name, UTString const& value)
    : m_Name(name), m_Value(value) {}

UTXMLAttribute::UTXMLAttribute(UTString const& name, int value)
    : m_Name(name), m_Value(UTString::ToString(value)) {}

UTXMLAttribute::UTXMLAttribute(UTString const& name, double value)
    : m_Name(name), m_Value(UTString::ToString(value, nullptr)) {}

UTXMLAttribute::~UTXMLAttribute() = default;

// Compares C texts byte by byte, so case counts and anything after a NUL byte is ignored.
int UTXMLAttribute::CompareName(UTString const& name) const {
  return std::strcmp(m_Name.ToCString(), name.ToCString());
}

int UTXMLAttribute::CompareNames(UTXMLAttribute* other) const {
  if (other == nullptr) return 1;
  return CompareName(other->m_Name);
}

bool UTXMLAttribute::IsBool() const { return m_Value.IsBool(); }

bool UTXMLAttribute::GetValueAsBool() const { return m_Value.ToBool(); }

void UTXMLAttribute::SetValueAsBool(bool value) { m_Value = UTString::ToString(value); }

bool UTXMLAttribute::IsInt() const { return m_Value.IsInt(); }

int UTXMLAttribute::GetValueAsInt() const { return m_Value.ToInt(); }

void UTXMLAttribute::SetValueAsInt(int value) { m_Value = UTString::ToString(value); }

bool UTXMLAttribute::IsDouble() const { return m_Value.IsDouble(); }

double UTXMLAttribute::GetValueAsDouble() const { return m_Value.ToDouble(); }

void UTXMLAttribute::SetValueAsDouble(double value) {
  m_Value = UTString::ToString(value, nullptr);
}

// The delete runs the destructor first, which releases both strings, then the operator delete
// below.
void UTXMLAttribute::Free(void* attribute) { delete static_cast<UTXMLAttribute*>(attribute); }

// The second pointer must be a UTString, not an attribute; two nulls give -1 because the first is
// tested first.
int UTXMLAttribute::CompareName(void* attribute, void* name) {
  if (attribute == nullptr) return -1;
  if (name == nullptr) return 1;
  return static_cast<UTXMLAttribute*>(attribute)->CompareName(*static_cast<UTString*>(name));
}

int UTXMLAttribute::CompareNames(void* attribute, void* other) {
  if (attribute == nullptr) return -1;
  if (other == nullptr) return 1;
  return static_cast<UTXMLAttribute*>(attribute)->CompareName(
      static_cast<UTXMLAttribute*>(other)->m_Name);
}

void* UTXMLAttribute::operator new(std::size_t size) {
  return UTFixedPool<sizeof(UTXMLAttribute)>::AllocateFor(size);
}

// Must name the same block size as operator new, so that both address the same pool.
void UTXMLAttribute::operator delete(void* attribute, std::size_t size) {
  UTFixedPool<sizeof(UTXMLAttribute)>::ReleaseFor(attribute, size);
}
