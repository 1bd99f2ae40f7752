// OV3Model: the Orvane model as read: extern parameters, domains, functions, operators, records,
// classes and top-level blocks (name trees owned with items) and the main element, held apart.
#pragma once

class OV3StructuralNode;
class UTAVLTree;

class OV3Model {
public:
  OV3Model(UTAVLTree* parameters, UTAVLTree* domains, UTAVLTree* functions, UTAVLTree* operators,
           UTAVLTree* records, UTAVLTree* classes, UTAVLTree* blocks,
           OV3StructuralNode* mainElement);
  virtual ~OV3Model();
  OV3Model(const OV3Model&) = delete;
  OV3Model& operator=(const OV3Model&) = delete;

  UTAVLTree* GetParameters() const { return m_Parameters; }
  UTAVLTree* GetDomains() const { return m_Domains; }
  UTAVLTree* GetFunctions() const { return m_Functions; }
  UTAVLTree* GetOperators() const { return m_Operators; }
  UTAVLTree* GetRecords() const { return m_Records; }
  UTAVLTree* GetClasses() const { return m_Classes; }
  // Replaces the pointer only: the caller disposes of the tree it replaces.
  void SetClasses(UTAVLTree* classes) { m_Classes = classes; }
  UTAVLTree* GetBlocks() const { return m_Blocks; }
  OV3StructuralNode* GetMainElement() const { return m_MainElement; }

  // Deletes the model; null is ignored.
  static void Free(void* model);

private:
  UTAVLTree* m_Parameters;
  UTAVLTree* m_Domains;
  UTAVLTree* m_Functions;
  UTAVLTree* m_Operators;
  UTAVLTree* m_Records;
  UTAVLTree* m_Classes;
  UTAVLTree* m_Blocks;
  OV3StructuralNode* m_MainElement;
};
