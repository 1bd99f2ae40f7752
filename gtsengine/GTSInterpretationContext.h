// GTSInterpretationContext: an execution context holding one owned heap value per slot; the
// number of slots is fixed at construction.
#pragma once

#include "gtsengine/GTSExecutionContext.h"

class UTArray;
class UTAVLTree;

class GTSInterpretationContext : public GTSExecutionContext {
public:
  explicit GTSInterpretationContext(int count);
  ~GTSInterpretationContext() override;

  int GetValue(int index, UTVariant& value) override;
  int SetValue(int index, UTVariant const& value) override;
  int GetItemNumber() override;
  int Clone(GTSExecutionContext*& copy) override;
  int Clone(GTSInterpretationContext*& copy);
  bool IsEqual(GTSExecutionContext& other) override;
  int Compare(GTSExecutionContext& other, bool verbose) override;
  int GenerateName(UTString** name) override;

  // Every slot back to nil; 1 at the first missing slot.
  int Reset();
  // Sets to nil the slot of each element (GTSTypedElement) of the tree, in tree order; a null
  // element or an id without slot ends the walk with 1.
  int Reset(UTAVLTree& elements);

  // Direct read of a slot, null when it does not exist; the value stays owned by the context.
  UTVariant* GetSlot(int index) const;

  static void Free(void* context);

private:
  UTArray* m_Slots;
  int m_Count;
};
