// OV3EmbeddedElement: an embeds declaration: the path of the element embedded, its local alias
// and, once the expansion has resolved it, what the path designates.
#pragma once

#include "ov3c/frontend/OV3NamedElement.h"
#include "ov3c/frontend/OV3VirtualElement.h"

class OV3EmbeddedElement : public OV3NamedElement, public OV3VirtualElement {
public:
  // 0 not resolved, 1 basic variable, 2 event, 3 class instance, 4 declared block, 5 clone alias.
  enum EmbeddedKind {
    UNRESOLVED = 0, BASIC_VARIABLE = 1, EVENT = 2, INSTANCE = 3, DECLARED_BLOCK = 4,
    CLONE_ALIAS = 5
  };

  OV3EmbeddedElement(const UTString& file, int line, const UTString& name, const UTString& alias,
                     bool isVirtual)
      : OV3NamedElement(file, line, name), OV3VirtualElement(isVirtual), m_Alias(alias),
        m_Kind(UNRESOLVED) {}
  ~OV3EmbeddedElement() override {}

  const UTString& GetAlias() const { return m_Alias; }
  EmbeddedKind GetEmbeddedKind() const { return m_Kind; }
  void SetEmbeddedKind(EmbeddedKind kind) { m_Kind = kind; }

  static void Free(void* element) { delete static_cast<OV3EmbeddedElement*>(element); }

private:
  UTString m_Alias;
  EmbeddedKind m_Kind;
};
