// OV3CompilerFlags: three marks that the expansion steps put on model elements and expressions;
// all false at birth, and the setters only ever set them.
#pragma once

class OV3CompilerFlags {
public:
  OV3CompilerFlags() : m_IsEmbedded(false), m_IsTemplate(false), m_IsResolvedPath(false) {}
  virtual ~OV3CompilerFlags() {}

  bool GetIsEmbedded() const { return m_IsEmbedded; }
  void SetIsEmbedded() { m_IsEmbedded = true; }
  bool GetIsTemplate() const { return m_IsTemplate; }
  void SetIsTemplate() { m_IsTemplate = true; }
  bool GetIsResolvedPath() const { return m_IsResolvedPath; }
  void SetIsResolvedPath() { m_IsResolvedPath = true; }

private:
  bool m_IsEmbedded;
  bool m_IsTemplate;
  bool m_IsResolvedPath;
};
