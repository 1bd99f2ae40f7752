// OV3Model: construction and release of the whole model. The main element is never an item
// of the class or block tree, so deleting it apart deletes it once.
#include "ov3c/frontend/OV3Model.h"

#include "ov3c/frontend/OV3Block.h"
#include "ov3c/frontend/OV3Class.h"
#include "ov3c/frontend/OV3Domain.h"
#include "ov3c/frontend/OV3Function.h"
#include "ov3c/frontend/OV3Operator.h"
#include "ov3c/frontend/OV3Parameter.h"
#include "ov3c/frontend/OV3Record.h"
#include "utility/UTAVLTree.h"

OV3Model::OV3Model(UTAVLTree* parameters, UTAVLTree* domains, UTAVLTree* functions,
                   UTAVLTree* operators, UTAVLTree* records, UTAVLTree* classes,
                   UTAVLTree* blocks, OV3StructuralNode* mainElement)
    : m_Parameters(parameters), m_Domains(domains), m_Functions(functions),
      m_Operators(operators), m_Records(records), m_Classes(classes), m_Blocks(blocks),
      m_MainElement(mainElement) {}

OV3Model::~OV3Model() {
  if (m_Parameters) m_Parameters->DeleteWithItems(OV3Parameter::Free);
  if (m_Domains) m_Domains->DeleteWithItems(OV3Domain::Free);
  if (m_Functions) m_Functions->DeleteWithItems(OV3Function::Free);
  if (m_Operators) m_Operators->DeleteWithItems(OV3Operator::Free);
  if (m_Records) m_Records->DeleteWithItems(OV3Record::Free);
  if (m_Classes) m_Classes->DeleteWithItems(OV3Class::Free);
  if (m_Blocks) m_Blocks->DeleteWithItems(OV3Block::Free);
  delete m_MainElement;
}

void OV3Model::Free(void* model) { delete static_cast<OV3Model*>(model); }
