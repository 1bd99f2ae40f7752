// OV3DeclarationInformation: where an Orvane model element, expression or instruction was
// declared (file name and line; -1 for nodes made without a source location).
#pragma once

#include "utility/UTString.h"

class OV3DeclarationInformation {
public:
  OV3DeclarationInformation(const UTString& file, int line) : m_File(file), m_Line(line) {}
  // Virtual so that any element can be deleted through any of its bases.
  virtual ~OV3DeclarationInformation() {}

  const UTString& GetFileDeclaration() const { return m_File; }
  int GetLineDeclaration() const { return m_Line; }

private:
  UTString m_File;
  int m_Line;
};
