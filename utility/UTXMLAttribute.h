// UTXMLAttribute: name and value of an XML attribute; the value is kept as text and the typed
// accessors convert it on the fly.
#pragma once

#include <cstddef>

#include "utility/UTString.h"

class UTXMLAttribute {
 public:
  UTXMLAttribute(UTString const& name, UTString const& value);
  // Values written with UTString::ToString(int) and UTString::ToString(double, bool*).
  UTXMLAttribute(UTString const& name, int value);
  UTXMLAttribute(UTString const& name, double value);
  ~UTXMLAttribute();
  // Made by the million when large models are read: they come from a pool of equal blocks
  // (UTFixedPool), zero-filled as any allocation.
  static void* operator new(std::size_t size);
  static void operator delete(void* attribute, std::size_t size);

  UTString const& GetName() const { return m_Name; }
  UTString const& GetValue() const { return m_Value; }
  void SetValue(UTString const& value) { m_Value = value; }

  // strcmp order of the names; a null other attribute gives 1.
  int CompareName(UTString const& name) const;
  int CompareNames(UTXMLAttribute* other) const;

  // Exactly "true" or "false"; GetValueAsBool is true for "true" only.
  bool IsBool() const;
  bool GetValueAsBool() const;
  void SetValueAsBool(bool value);
  bool IsInt() const;
  int GetValueAsInt() const;
  void SetValueAsInt(int value);
  bool IsDouble() const;
  double GetValueAsDouble() const;
  void SetValueAsDouble(double value);

  // Null-safe free callback.
  static void Free(void* attribute);
  // Callbacks (attribute, name) and (attribute, attribute): a null first argument gives -1,
  // else a null second argument 1, else strcmp order.
  static int CompareName(void* attribute, void* name);
  static int CompareNames(void* attribute, void* other);

 private:
  UTString m_Name;
  UTString m_Value;
};
