// OV3StructurePrinter: the structure XML of an Orvane model.
#include "ov3c/compiler/OV3StructurePrinter.h"

#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3StructuralNode.h"
#include "utility/UTAVLTree.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

// Turns a model into nested tags by recursion: PrintStructureElement writes one open tag, hands
// the declared sub-blocks to PrintStructureElements, which calls it back for the items of the
// tree, then writes the close tag. The methods share m_Indenter, and each IndentMore is matched by
// an IndentLess, so a finished call leaves the level as it found it. The header and footer stand
// at the outer level, with the elements one level inside.
OV3StructurePrinter::OV3StructurePrinter() { m_Indenter.SetIndentationSize(2); }

int OV3StructurePrinter::PrintStructure(OV3Model& model, UTTextWriter& writer) {
  PrintStructureHeader(writer);
  m_Indenter.IndentMore();
  PrintStructureElement(model.GetMainElement(), writer);
  PrintStructureElements(model.GetClasses(), writer);
  // The main element is held apart from the block tree, so it is not repeated here.
  PrintStructureElements(model.GetBlocks(), writer);
  m_Indenter.IndentLess();
  PrintStructureFooter(writer);
  return 0;
}

void OV3StructurePrinter::PrintStructureHeader(UTTextWriter& writer) {
  writer.Write(UTString("<?xml version=\"1.0\"?>\n"));
  writer.Write(UTString("<ov3model>\n"));
}

void OV3StructurePrinter::PrintStructureFooter(UTTextWriter& writer) {
  writer.Write(UTString("</ov3model>\n"));
}

void OV3StructurePrinter::PrintStructureElement(OV3StructuralNode* node, UTTextWriter& writer) {
  if (node == nullptr) return;
  writer.Write(m_Indenter.GetIndentation());
  PrintStructureElementHeader(node, writer);
  m_Indenter.IndentMore();
  PrintStructureElements(node->GetDeclaredBlocks(), writer);
  m_Indenter.IndentLess();
  // The level is back at that of the open tag, so both tags line up: a main element with one
  // sub-block gives levels 1, 2, 2, 1.
  writer.Write(m_Indenter.GetIndentation());
  PrintStructureElementFooter(node, writer);
}

void OV3StructurePrinter::PrintStructureElements(UTAVLTree* tree, UTTextWriter& writer) {
  // A null tree counts as an empty one, so an element without declared blocks still gets its two
  // tags.
  if (tree == nullptr) return;
  UTAVLTreeCursor cursor(tree);
  // The items are cast without a check, so the tree must hold OV3StructuralNode pointers.
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment())
    PrintStructureElement(static_cast<OV3StructuralNode*>(cursor.GetItem()), writer);
}

void OV3StructurePrinter::PrintStructureElementHeader(OV3StructuralNode* node,
                                                      UTTextWriter& writer) {
  UTString text(node->IsBlock() ? "<ov3block name=\"" : "<ov3class name=\"");
  text.Append(node->GetName());
  text.Append("\">\n");
  writer.Write(text);
}

void OV3StructurePrinter::PrintStructureElementFooter(OV3StructuralNode* node,
                                                      UTTextWriter& writer) {
  writer.Write(UTString(node->IsBlock() ? "</ov3block>\n" : "</ov3class>\n"));
}
