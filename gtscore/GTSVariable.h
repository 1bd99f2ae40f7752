// GTSVariable: a state variable (declared with an "init" attribute) or a flow variable, with
// its attribute tree ("init", "reset" and others), which it owns.
#pragma once

#include "gtscore/GTSTypedElement.h"

class GTSDistribution;
class GTSVariableReference;
class UTAVLTree;

class GTSVariable : public GTSTypedElement {
public:
  // Takes the attribute tree (ordered by GTSAttribute::CompareByName; may be null).
  GTSVariable(UTString const& name, UTVariant::Type const& type, int id, UTAVLTree* attributes,
              bool isState, UTString const& typeName);
  ~GTSVariable() override;

  UTAVLTree* GetAttributes() const { return m_Attributes; }
  bool IsStateVariable() const { return m_IsState; }
  // There is no way back to a flow variable.
  void SetIsStateVariable() { m_IsState = true; }
  // 0 and the attribute's distribution (possibly null), or 3 with out unchanged when the
  // variable has no attribute of that name.
  int GetAttributeDistribution(UTString const& name, GTSDistribution*& distribution) const;

  // Ignores its object: first id minus second id, 0 when either is null.
  int Compare(void* a, void* b);

  static void Free(void* variable);

private:
  friend class GTSVariableReference;

  UTAVLTree* m_Attributes;
  bool m_IsState;
};
