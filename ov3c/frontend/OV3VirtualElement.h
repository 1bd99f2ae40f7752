// OV3VirtualElement: mix-in holding the virtual flag of a declaration (attributes, clones,
// embeds and extends may be declared virtual in a class).
#pragma once

class OV3VirtualElement {
public:
  explicit OV3VirtualElement(bool isVirtual) : m_IsVirtual(isVirtual) {}
  virtual ~OV3VirtualElement() {}

  bool IsVirtual() const { return m_IsVirtual; }
  void SetIsVirtual() { m_IsVirtual = true; }

private:
  bool m_IsVirtual;
};
