// OV3AttributeFactory: creation and recording of attributes.
#include "ov3c/frontend/OV3AttributeFactory.h"

OV3AttributeFactory* OV3AttributeFactory::m_Factory = nullptr;

int OV3AttributeFactory::SetUp() {
  if (!m_Factory) m_Factory = new OV3AttributeFactory();
  return 0;
}

void OV3AttributeFactory::TearDown() {
  if (!m_Factory) return;
  m_Factory->m_Attributes.DeleteItems(OV3Attribute::Free);
  delete m_Factory;
  m_Factory = nullptr;
}

OV3Attribute* OV3AttributeFactory::NewAttribute(const UTString& file, int line,
                                                const UTString& name, OV3Expression* value,
                                                bool isVirtual) {
  OV3Attribute* attribute = new OV3Attribute(file, line, name, value, isVirtual);
  m_Attributes.InsertItemLast(attribute);
  return attribute;
}
