// OV3FlatModel: release of the domains and the flat node.
#include "ov3c/frontend/OV3FlatModel.h"

#include "ov3c/frontend/OV3Domain.h"
#include "ov3c/frontend/OV3FlatNode.h"
#include "utility/UTAVLTree.h"

OV3FlatModel::~OV3FlatModel() {
  if (m_Domains) m_Domains->DeleteWithItems(OV3Domain::Free);
  delete m_FlatNode;
}
