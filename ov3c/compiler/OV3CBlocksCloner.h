// OV3CBlocksCloner: carries out the clones declarations of an Orvane model in place: each one
// becomes a structural copy of a declared block, or a new instance of a class-typed variable,
// named by the declaration's alias and with the declaration's attribute changes applied.
#pragma once

class OV3Attribute;
class OV3AttributeFactory;
class OV3Block;
class OV3CloneElement;
class OV3Expression;
class OV3ExpressionFactory;
class OV3Instruction;
class OV3InstructionFactory;
class OV3Model;
class OV3StructuralNode;
class UTAVLTree;
class UTList;
class UTString;

// Result codes: 0 success; 1 a path that resolves to nothing or a change naming an attribute
// the instance lacks (both reported), a missing factory, declaration or member, or a function
// call in copied code; 2 a factory made no copy. The first failure ends the expansion and what
// was copied before stays in the model.
class OV3CBlocksCloner {
public:
  explicit OV3CBlocksCloner(OV3Model& model);
  ~OV3CBlocksCloner() {}
  OV3CBlocksCloner(const OV3CBlocksCloner&) = delete;
  OV3CBlocksCloner& operator=(const OV3CBlocksCloner&) = delete;

  // Classes in name order (each the root of its own search), then the main element; on success
  // every clones list of the visited nodes is empty.
  int CloneClones();

private:
  int CloneInClasses();
  int CloneInClass(OV3StructuralNode& node);
  int CloneInBlock(OV3StructuralNode& node);
  int CloneElement(OV3CloneElement& declaration, OV3StructuralNode& owner);
  int CloneBlock(OV3StructuralNode& source, const UTString& alias, OV3StructuralNode& owner,
                 UTAVLTree* changes);
  int CloneClassInstance(OV3CloneElement& declaration, OV3StructuralNode& owner,
                         UTAVLTree* sourceAttributes, const UTString& className);
  // A copy of the block named name (the source's own name for nested blocks), with copies of
  // all its parts, nested blocks included, an empty clones list and its parents set.
  int CloneDeclaredBlock(OV3StructuralNode& source, const UTString& name, OV3Block*& copy);
  static void SetParents(UTAVLTree* blocks, OV3StructuralNode* parent);

  int CloneVariable(void* source, UTAVLTree& target);
  int CloneEvent(void* source, UTAVLTree& target);
  int CloneParameter(void* source, UTAVLTree& target);
  int CloneObserver(void* source, UTAVLTree& target);
  int CloneExtendedClasses(UTList* source, UTList& target);
  int CloneEmbeddedElement(UTList* source, UTList& target);
  int CloneHiddenEvents(UTList* source, UTList& target);
  int CloneTransitions(UTList* source, UTList& target);
  int CloneSynchronizedEvents(UTList* source, UTList& target);
  int CloneSynchronizedEvent(void* source, void*& copy);
  int CloneAssertion(UTList* source, UTList& target);
  int CloneInstructions(UTList* source, UTList& target);
  int CloneInstruction(OV3Instruction& source, OV3Instruction*& copy);
  int CloneExpression(OV3Expression& source, OV3Expression*& copy);
  int CloneAttributes(UTAVLTree* source, UTAVLTree& target);
  int CloneAttribute(OV3Attribute& source, OV3Attribute*& copy);

  int ModifyAttributesOfCloneElements(UTAVLTree& changes, OV3StructuralNode& copy);
  int ModifyAttributeOfCloneElements(const UTString& name, OV3Attribute& change,
                                     OV3StructuralNode& copy);
  int ModifyAttributesOfCloneVariable(UTAVLTree* attributes, const UTString& name,
                                      OV3Attribute& change, bool add);
  int ModifyAttributesOfCloneEvent(UTAVLTree* attributes, const UTString& name,
                                   OV3Attribute& change);
  int ModifyAttributesOfCloneExtendedClass(UTAVLTree* attributes, const UTString& name,
                                           OV3Attribute& change);
  int AddAttributeOfCloneVariable(UTAVLTree& attributes, const UTString& name,
                                  OV3Attribute& change);
  int ModifyAttribute(OV3Attribute& target, OV3Attribute& change);
  int ModifyAttributesValue(UTAVLTree& changes, UTAVLTree& attributes);

  OV3Model& m_Model;
  OV3StructuralNode* m_Root;
  OV3InstructionFactory* m_Instructions;
  OV3ExpressionFactory* m_Expressions;
  OV3AttributeFactory* m_Attributes;
};
