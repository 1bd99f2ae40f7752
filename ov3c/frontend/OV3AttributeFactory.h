// OV3AttributeFactory: process-wide maker and owner of every Orvane attribute; TearDown deletes
// them all, so attribute trees of variables, events, clones and extends own only the tree.
#pragma once

#include <vector>

#include "ov3c/frontend/OV3Attribute.h"

class OV3AttributeFactory {
public:
  // Creates the singleton when absent; always 0.
  static int SetUp();
  static OV3AttributeFactory* Get() { return m_Factory; }
  // Deletes every recorded attribute, then the factory.
  static void TearDown();

  OV3Attribute* NewAttribute(const UTString& file, int line, const UTString& name,
                             OV3Expression* value, bool isVirtual);

private:
  OV3AttributeFactory() {}
  ~OV3AttributeFactory() {}
  OV3AttributeFactory(const OV3AttributeFactory&) = delete;
  OV3AttributeFactory& operator=(const OV3AttributeFactory&) = delete;

  static OV3AttributeFactory* m_Factory;
  // perf: a vector of pointers records each attribute in 8 bytes instead of a 24-byte list
  // cell; only TearDown reads it.
  std::vector<OV3Attribute*> m_Attributes;
};
