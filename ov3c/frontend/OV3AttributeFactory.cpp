// OV3AttributeFactory: creation and recording of attributes.
#include "ov3c/frontend/OV3AttributeFactory.h"

namespace {

// Keeps attributes alive until TearDown: NewAttribute records what it creates, and TearDown
// deletes the records through DeleteAll. An attribute from here must not be deleted elsewhere, or
// it would be deleted twice. SetUp has to run before Get is used.
void DeleteAll(std::vector<OV3Attribute*>& recorded) {
  for (OV3Attribute* item : recorded) delete item;
  recorded.clear();
}

}  // namespace

OV3AttributeFactory* OV3AttributeFactory::m_Factory = nullptr;

int OV3AttributeFactory::SetUp() {
  // A second SetUp keeps the existing factory and its records.
  if (!m_Factory) m_Factory = new OV3AttributeFactory();
  return 0;
}

void OV3AttributeFactory::TearDown() {
  if (!m_Factory) return;
  // The vector is a member of the factory, so the attributes must go before it.
  DeleteAll(m_Factory->m_Attributes);
  delete m_Factory;
  m_Factory = nullptr;
}

OV3Attribute* OV3AttributeFactory::NewAttribute(const UTString& file, int line,
                                                const UTString& name, OV3Expression* value,
                                                bool isVirtual) {
  OV3Attribute* attribute = new OV3Attribute(file, line, name, value, isVirtual);
  m_Attributes.push_back(attribute);
  return attribute;
}
