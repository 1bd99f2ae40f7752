// OV3StructurePrinter: writes the nesting of blocks and classes of an Orvane model as an XML
// document (ov3c --structure); nothing but names and nesting.
#pragma once
#include "utility/UTIndenter.h"

class OV3Model;
class OV3StructuralNode;
class UTAVLTree;
class UTTextWriter;

class OV3StructurePrinter {
public:
  OV3StructurePrinter();
  ~OV3StructurePrinter() {}

  // The whole document: the main element, then every class, then the other top-level blocks.
  // The result carries no meaning (always 0).
  int PrintStructure(OV3Model& model, UTTextWriter& writer);
  void PrintStructureHeader(UTTextWriter& writer);
  void PrintStructureFooter(UTTextWriter& writer);
  // One element and its declared sub-blocks, in name order; null is ignored.
  void PrintStructureElement(OV3StructuralNode* node, UTTextWriter& writer);
  void PrintStructureElements(UTAVLTree* tree, UTTextWriter& writer);
  void PrintStructureElementHeader(OV3StructuralNode* node, UTTextWriter& writer);
  void PrintStructureElementFooter(OV3StructuralNode* node, UTTextWriter& writer);

private:
  UTIndenter m_Indenter;
};
