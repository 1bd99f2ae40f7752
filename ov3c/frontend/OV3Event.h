// OV3Event: an event with its attributes (tree owned, attributes not) and the transitions it
// labels (not owned).
#pragma once

#include "ov3c/frontend/OV3CompilerFlags.h"
#include "ov3c/frontend/OV3NamedElement.h"
#include "utility/UTList.h"

class OV3Transition;
class UTAVLTree;

class OV3Event : public OV3NamedElement, public OV3CompilerFlags {
public:
  OV3Event(const UTString& file, int line, const UTString& name, UTAVLTree* attributes);
  ~OV3Event() override;

  UTAVLTree* GetAttributes() const { return m_Attributes; }
  void AddTransition(OV3Transition& transition);
  // Appends the event's transitions to out, after what out already holds.
  void GetTransitions(UTList& out) const;

  static void Free(void* element);

private:
  UTAVLTree* m_Attributes;
  UTList m_Transitions;
};
