// OV3CSubstitution: checks that every embeds declaration of a block designates an element of
// the hierarchy and rewrites, in place, every name that uses its alias into the declared path.
#pragma once

#include <vector>

#include "utility/UTString.h"

class OV3EmbeddedElement;
class OV3Expression;
class OV3Instruction;
class OV3Model;
class OV3StructuralNode;
class OV3Transition;
class UTAVLTree;
class UTList;

// Result codes: 0 success; 1 an embeds target that does not exist (reported) or a missing
// item where the walk expects one. A failure leaves the model partly rewritten.
class OV3CSubstitution {
public:
  explicit OV3CSubstitution(OV3Model& model);
  ~OV3CSubstitution() {}
  OV3CSubstitution(const OV3CSubstitution&) = delete;
  OV3CSubstitution& operator=(const OV3CSubstitution&) = delete;

  // Classes, then top-level blocks, then the main element. The embeds of a block rewrite the
  // block and every block nested in it; nested blocks' own embeds apply after them.
  int SubstituteElements();

  // Whether the declaration of block designates something; sets its embedded kind when found.
  bool CheckExistEmbeddedElement(OV3EmbeddedElement& declaration, OV3StructuralNode& block);

private:
  // One embeds declaration in force, with the nesting depth of the block that declares it.
  struct Active {
    OV3EmbeddedElement* declaration;
    int depth;
  };

  int SubstituteVirtualEmbedsInClass(OV3StructuralNode& aClass);
  int SubstituteEmbedsInBlocks(UTAVLTree* blocks, int depth);
  int SubstituteEmbedsInBlock(OV3StructuralNode& block, int depth);
  int SubstituteEmbedsInDeclaredBlocks(OV3StructuralNode& node, int depth);
  int SubstituteEmbedsInVariables(UTAVLTree* variables, int depth);
  int SubstituteEmbedsInEvents(UTAVLTree* events, int depth);
  int SubstituteEmbedsInAttributes(UTAVLTree* attributes, int depth);
  int SubstituteEmbedsInParameters(UTAVLTree* parameters, int depth);
  int SubstituteEmbedsInObservers(UTAVLTree* observers, int depth);
  int SubstituteEmbedsInTransition(OV3Transition& transition, int depth);
  int SubstituteEmbedsInInstruction(OV3Instruction* instruction, int depth);
  int SubstituteEmbedsInExpression(OV3Expression* expression, int depth);
  // Rewrites the name with every declaration in force, outermost first; true when changed.
  bool SubstituteEmbedsInString(UTString& name, int depth);
  bool ExistEmbeddedElement(const UTString& path, OV3StructuralNode* node, int& kind);

  OV3Model& m_Model;
  UTString m_MainPrefix;
  UTString m_OwnerPrefix;
  std::vector<Active> m_Active;
};
