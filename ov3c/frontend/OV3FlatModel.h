// OV3FlatModel: the flattened model: the domains used and one flat node holding every element
// under its full dotted name; both owned.
#pragma once

class OV3FlatNode;
class UTAVLTree;

class OV3FlatModel {
public:
  OV3FlatModel(UTAVLTree* domains, OV3FlatNode* flatNode)
      : m_Domains(domains), m_FlatNode(flatNode) {}
  ~OV3FlatModel();
  OV3FlatModel(const OV3FlatModel&) = delete;
  OV3FlatModel& operator=(const OV3FlatModel&) = delete;

  UTAVLTree* GetDomains() const { return m_Domains; }
  OV3FlatNode* GetFlatNode() const { return m_FlatNode; }

private:
  UTAVLTree* m_Domains;
  OV3FlatNode* m_FlatNode;
};
