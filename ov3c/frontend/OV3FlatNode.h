// OV3FlatNode: the element sets of one component: variables, events, parameters and observers
// (name trees), transitions and hidden events (lists), all owned with items, and the assertion
// (instructions owned by the instruction factory). Any container may be null.
#pragma once

#include "ov3c/frontend/OV3NamedElement.h"

class UTAVLTree;
class UTList;

class OV3FlatNode : public OV3NamedElement {
public:
  OV3FlatNode(const UTString& file, int line, const UTString& name, UTAVLTree* variables,
              UTAVLTree* events, UTAVLTree* parameters, UTAVLTree* observers, UTList* transitions,
              UTList* hiddenEvents, UTList* assertion);
  ~OV3FlatNode() override;

  UTAVLTree* GetVariables() const { return m_Variables; }
  UTAVLTree* GetEvents() const { return m_Events; }
  UTAVLTree* GetParameters() const { return m_Parameters; }
  UTAVLTree* GetObservers() const { return m_Observers; }
  UTList* GetTransitions() const { return m_Transitions; }
  UTList* GetHiddenEvents() const { return m_HiddenEvents; }
  UTList* GetAssertion() const { return m_Assertion; }
  // Set by the flattener, read by the element cloner.
  bool GetIsClassWithBlock() const { return m_IsClassWithBlock; }
  void SetIsClassWithBlock() { m_IsClassWithBlock = true; }

  static void Free(void* node);

private:
  UTAVLTree* m_Variables;
  UTAVLTree* m_Events;
  UTAVLTree* m_Parameters;
  UTAVLTree* m_Observers;
  UTList* m_Transitions;
  UTList* m_HiddenEvents;
  UTList* m_Assertion;
  bool m_IsClassWithBlock;
};
