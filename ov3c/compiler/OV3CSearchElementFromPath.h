// OV3CSearchElementFromPath: resolves the path of a clones declaration ("main.", "owner." or
// relative, dotted through declared blocks) to the block or class it designates.
#pragma once

class OV3Model;
class OV3StructuralNode;
class UTAVLTree;
class UTString;

class OV3CSearchElementFromPath {
public:
  // The block reached, or the class of the class-typed variable that ends the path (its
  // attribute tree then goes to attributes); null when nothing is found.
  static OV3StructuralNode* SearchStructuralElement(const UTString& path, OV3StructuralNode* owner,
                                                    OV3StructuralNode* root, OV3Model& model,
                                                    UTAVLTree*& attributes);
  static OV3StructuralNode* SearchStructuralElementFromPath(const UTString& path,
                                                            OV3StructuralNode* owner,
                                                            OV3StructuralNode* root,
                                                            OV3Model& model,
                                                            UTAVLTree*& attributes);
  static OV3StructuralNode* SearchStructuralElementFromDotIdentifier(const UTString& path,
                                                                     OV3StructuralNode* node,
                                                                     OV3Model& model,
                                                                     UTAVLTree*& attributes);
};
