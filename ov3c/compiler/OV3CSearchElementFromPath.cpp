// OV3CSearchElementFromPath: path resolution of clones declarations, from an owner node and
// the root of the current search.
#include "ov3c/compiler/OV3CSearchElementFromPath.h"

#include "ov3c/compiler/OV3CWalk.h"
#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3StructuralNode.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTString.h"

using ov3cwalk::Find;

// Resolves a path in two stages: leading "main." and "owner." prefixes choose the starting node,
// then the dotted pieces left over lead down through declared blocks. The last piece may also name
// a variable, and the result is then the class named by that variable's type. The attributes
// argument is written only in that variable case, so a caller that reads it afterwards must give
// it a value before the call.
OV3StructuralNode* OV3CSearchElementFromPath::SearchStructuralElement(
    const UTString& path, OV3StructuralNode* owner, OV3StructuralNode* root, OV3Model& model,
    UTAVLTree*& attributes) {
  return SearchStructuralElementFromPath(path, owner, root, model, attributes);
}

// "main." and "owner." prefixes are consumed in a loop, so a long chain of them costs no
// recursion.
OV3StructuralNode* OV3CSearchElementFromPath::SearchStructuralElementFromPath(
    const UTString& path, OV3StructuralNode* owner, OV3StructuralNode* root, OV3Model& model,
    UTAVLTree*& attributes) {
  static const UTString mainPrefix("main.");
  static const UTString ownerPrefix("owner.");
  UTString rest(path);
  for (;;) {
    if (rest.Starts(mainPrefix)) {
      rest = rest.Extract(5, rest.GetLength() - 5);
      owner = root;
    } else if (rest.Starts(ownerPrefix)) {
      rest = rest.Extract(6, rest.GetLength() - 6);
      // Climbing past the top leaves owner null without ending the loop, so a later "main." can
      // still set it to the root; the null test comes after all prefixes are consumed.
      owner = owner ? owner->GetParent() : nullptr;
    } else {
      break;
    }
  }
  if (!owner) return nullptr;
  return SearchStructuralElementFromDotIdentifier(rest, owner, model, attributes);
}

OV3StructuralNode* OV3CSearchElementFromPath::SearchStructuralElementFromDotIdentifier(
    const UTString& path, OV3StructuralNode* node, OV3Model& model, UTAVLTree*& attributes) {
  UTString rest(path);
  // For "a.b.c" the loop goes down to a, then to b, and leaves "c" for the lookups below. Pieces
  // before the last dot must be declared blocks.
  while (node) {
    const int dot = rest.GetFirstCharPosition('.');
    if (dot < 0) break;
    node = Find<OV3StructuralNode>(node->GetDeclaredBlocks(), rest.Extract(0, dot));
    rest = rest.Extract(dot + 1, rest.GetLength() - dot - 1);
  }
  if (!node) return nullptr;
  // A declared block takes precedence over a variable of the same name.
  if (OV3StructuralNode* block = Find<OV3StructuralNode>(node->GetDeclaredBlocks(), rest))
    return block;
  OV3Variable* variable = Find<OV3Variable>(node->GetVariables(), rest);
  if (!variable) return nullptr;
  // This is set before the class lookup, so attributes changes even when the type names no known
  // class and the result is null.
  attributes = variable->GetAttributes();
  return Find<OV3StructuralNode>(model.GetClasses(), variable->GetTypeName());
}
