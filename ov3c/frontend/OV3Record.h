// OV3Record: a record type: the records it extends and its variables, both owned with items.
#pragma once

#include "ov3c/frontend/OV3NamedElement.h"

class UTAVLTree;
class UTList;

class OV3Record : public OV3NamedElement {
public:
  OV3Record(const UTString& file, int line, const UTString& name, UTList* extendedRecords,
            UTAVLTree* variables);
  ~OV3Record() override;

  UTList* GetExtendedRecords() const { return m_ExtendedRecords; }
  UTAVLTree* GetVariables() const { return m_Variables; }
  // Being-expanded mark: the flattener sets it while it expands the record, to detect loops.
  bool GetFlag() const { return m_Flag; }
  void SetFlag(bool flag) { m_Flag = flag; }

  static void Free(void* element);

private:
  UTList* m_ExtendedRecords;
  UTAVLTree* m_Variables;
  bool m_Flag;
};
