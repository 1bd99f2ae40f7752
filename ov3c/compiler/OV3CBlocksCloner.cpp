// OV3CBlocksCloner: the clones expansion: structural copies of blocks and class instances under
// the alias of each clones declaration, children expanded before their parents.
#include "ov3c/compiler/OV3CBlocksCloner.h"

#include "ov3c/compiler/OV3CSearchElementFromPath.h"
#include "ov3c/compiler/OV3CWalk.h"
#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3AttributeFactory.h"
#include "ov3c/frontend/OV3Block.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3Class.h"
#include "ov3c/frontend/OV3CloneElement.h"
#include "ov3c/frontend/OV3EmbeddedElement.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3ExtendedElement.h"
#include "ov3c/frontend/OV3Instruction.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3Observer.h"
#include "ov3c/frontend/OV3Parameter.h"
#include "ov3c/frontend/OV3SynchronizedEvent.h"
#include "ov3c/frontend/OV3Transition.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTString.h"

using ov3cwalk::Find;
using ov3cwalk::ForList;
using ov3cwalk::ForTree;
using ov3cwalk::IsGood;

namespace {

// Replaces the clones declarations of a model by copies of the elements they name. CloneClones
// fetches the factories and expands the classes, then the main element. CloneInBlock goes down
// into the nested blocks first, then takes the node's declarations off its list one by one, and
// CloneElement copies a block or creates a class instance. Names inside a copy are kept, and the
// changes attached to the declaration are applied to the copy afterwards. Results are int codes
// tested with IsGood; a failure stops the work and leaves earlier expansions in the model.
UTAVLTree* NewNameTree() { return new UTAVLTree(OV3NamedElement::CompareByName); }

}  // namespace

// The factories stay null until CloneClones fetches them, and the copying methods use them without
// a test, so CloneClones has to be the entry point.
OV3CBlocksCloner::OV3CBlocksCloner(OV3Model& model)
    : m_Model(model), m_Root(nullptr), m_Instructions(nullptr), m_Expressions(nullptr),
      m_Attributes(nullptr) {}

int OV3CBlocksCloner::CloneClones() {
  m_Instructions = OV3InstructionFactory::Get();
  m_Expressions = OV3ExpressionFactory::Get();
  m_Attributes = OV3AttributeFactory::Get();
  if (!m_Instructions || !m_Expressions || !m_Attributes) return 1;
  // Classes come before the main element, so whatever the main element finds in them has already
  // been expanded.
  int result = CloneInClasses();
  if (!IsGood(result)) return result;
  OV3StructuralNode* main = m_Model.GetMainElement();
  // A model without a main element is accepted: its classes alone are expanded.
  if (!main) return result;
  m_Root = main;
  return main->IsBlock() ? CloneInBlock(*main) : CloneInClass(*main);
}

int OV3CBlocksCloner::CloneInClasses() {
  return ForTree(m_Model.GetClasses(), [&](void* item) -> int {
    if (!item) return 1;
    // Paths are searched with m_Root as the root, so it is moved to each class in turn and then to
    // the main element. Without this, a declaration would be resolved from the wrong top.
    m_Root = static_cast<OV3StructuralNode*>(item);
    return CloneInClass(*m_Root);
  });
}

// A class is expanded just as a block is, since CloneInBlock uses only what the two have in
// common.
int OV3CBlocksCloner::CloneInClass(OV3StructuralNode& node) { return CloneInBlock(node); }

// Children first, so that a block's own clones are expanded before a later declaration copies
// it; copies inserted into the node here are not visited again.
int OV3CBlocksCloner::CloneInBlock(OV3StructuralNode& node) {
  int result = ForTree(node.GetDeclaredBlocks(), [&](void* item) -> int {
    if (!item) return 1;
    return CloneInBlock(*static_cast<OV3StructuralNode*>(item));
  });
  if (!IsGood(result)) return result;
  UTList* clones = node.GetClones();
  // Taking the declaration off the list before expanding it makes the loop end and leaves the list
  // empty on success. A later declaration can copy a block that an earlier one has just added to
  // this node.
  while (clones && !clones->IsEmpty()) {
    OV3CloneElement* declaration = static_cast<OV3CloneElement*>(clones->RemoveFirstItem());
    if (!declaration) return 1;
    result = CloneElement(*declaration, node);
    // Freed before the result is tested, so a failed expansion does not leave it behind. Nothing
    // put into the model may therefore point into it.
    OV3CloneElement::Free(declaration);
    if (!IsGood(result)) return result;
  }
  return result;
}

int OV3CBlocksCloner::CloneElement(OV3CloneElement& declaration, OV3StructuralNode& owner) {
  // Filled by the search and read only for a class instance; a block's attributes travel inside
  // its copy.
  UTAVLTree* attributes = nullptr;
  OV3StructuralNode* source = OV3CSearchElementFromPath::SearchStructuralElement(
      declaration.GetName(), &owner, m_Root, m_Model, attributes);
  if (!source) {
    // Without a messenger the error is not reported, but the code 1 still stops the expansion.
    if (OV3CMessenger* messenger = OV3CMessenger::Get())
      messenger->ReportErrorUndeclaredElementToClone(declaration.GetName(),
                                                     declaration.GetFileDeclaration(),
                                                     declaration.GetLineDeclaration());
    return 1;
  }
  if (source->IsBlock())
    return CloneBlock(*source, declaration.GetAlias(), owner, declaration.GetAttributes());
  return CloneClassInstance(declaration, owner, attributes, source->GetName());
}

int OV3CBlocksCloner::CloneBlock(OV3StructuralNode& source, const UTString& alias,
                                 OV3StructuralNode& owner, UTAVLTree* changes) {
  // Tested before anything is copied, so there is nothing to release on this exit.
  if (!owner.GetDeclaredBlocks()) return 1;
  OV3Block* copy = nullptr;
  int result = CloneDeclaredBlock(source, alias, copy);
  if (!IsGood(result)) return result;
  copy->SetParent(&owner);
  // The copy joins the owner before the changes are applied. If one of them fails, the copy stays
  // in the owner's tree, perhaps with some changes already made, and is not freed here.
  owner.GetDeclaredBlocks()->InsertItem(copy);
  if (changes && !changes->IsEmpty()) return ModifyAttributesOfCloneElements(*changes, *copy);
  return result;
}

// Builds an empty container for each kind of member, then fills them one after another with the
// matching Clone method. After a failure the remaining steps are skipped and the containers are
// released in one place. copy is assigned only on success, so callers must test the result before
// using it.
int OV3CBlocksCloner::CloneDeclaredBlock(OV3StructuralNode& source, const UTString& name,
                                         OV3Block*& copy) {
  UTAVLTree* blocks = NewNameTree();
  UTList* extended = new UTList();
  UTList* embeds = new UTList();
  UTAVLTree* variables = NewNameTree();
  UTAVLTree* events = NewNameTree();
  UTAVLTree* parameters = NewNameTree();
  UTAVLTree* observers = NewNameTree();
  UTList* transitions = new UTList();
  UTList* hidden = new UTList();
  UTList* assertion = new UTList();
  int result = ForTree(source.GetDeclaredBlocks(), [&](void* item) -> int {
    if (!item) return 1;
    OV3StructuralNode* nested = static_cast<OV3StructuralNode*>(item);
    OV3Block* nestedCopy = nullptr;
    // Nested blocks keep their own names; only the outermost copy takes the alias. Cloning A,
    // which holds B, as C gives a C that holds a B.
    int code = CloneDeclaredBlock(*nested, nested->GetName(), nestedCopy);
    if (IsGood(code)) blocks->InsertItem(nestedCopy);
    return code;
  });
  if (IsGood(result)) result = CloneExtendedClasses(source.GetExtendedClasses(), *extended);
  // Only a block has embeds, and the cast is valid only after this test; the copy of any other
  // node gets an empty list.
  if (IsGood(result) && source.IsBlock())
    result = CloneEmbeddedElement(static_cast<OV3Block&>(source).GetEmbeds(), *embeds);
  if (IsGood(result))
    result = ForTree(source.GetVariables(), [&](void* item) { return CloneVariable(item, *variables); });
  if (IsGood(result))
    result = ForTree(source.GetEvents(), [&](void* item) { return CloneEvent(item, *events); });
  if (IsGood(result))
    result = ForTree(source.GetParameters(),
                     [&](void* item) { return CloneParameter(item, *parameters); });
  if (IsGood(result))
    result = ForTree(source.GetObservers(),
                     [&](void* item) { return CloneObserver(item, *observers); });
  if (IsGood(result)) result = CloneTransitions(source.GetTransitions(), *transitions);
  if (IsGood(result)) result = CloneHiddenEvents(source.GetHiddenEvents(), *hidden);
  if (IsGood(result)) result = CloneAssertion(source.GetAssertion(), *assertion);
  if (!IsGood(result)) {
    blocks->DeleteWithItems(OV3Block::Free);
    extended->DeleteWithItems(OV3ExtendedElement::Free);
    embeds->DeleteWithItems(OV3EmbeddedElement::Free);
    variables->DeleteWithItems(OV3Variable::Free);
    events->DeleteWithItems(OV3Event::Free);
    parameters->DeleteWithItems(OV3Parameter::Free);
    observers->DeleteWithItems(OV3Observer::Free);
    transitions->DeleteWithItems(OV3Transition::Free);
    hidden->DeleteWithItems(UTString::Free);
    delete assertion;
    return result;
  }
  // The clones list of the copy is new and empty. Declarations still pending in the source would
  // be lost here, which is why CloneInBlock expands children before it copies anything.
  copy = new OV3Block(source.GetFileDeclaration(), source.GetLineDeclaration(), name, variables,
                      events, parameters, observers, transitions, hidden, assertion, extended,
                      blocks, new UTList(), embeds);
  // The nested copies were made before this block existed, so their parent can only be set now.
  // The parent of the new block itself is left to the caller.
  SetParents(blocks, copy);
  return result;
}

// Touches only the direct children: deeper levels were linked when their own block was copied.
// Returning 0 for an empty item keeps the walk going.
void OV3CBlocksCloner::SetParents(UTAVLTree* blocks, OV3StructuralNode* parent) {
  ForTree(blocks, [&](void* item) -> int {
    if (item) static_cast<OV3StructuralNode*>(item)->SetParent(parent);
    return 0;
  });
}

// A class is not copied member by member. The clone is a variable of kind CLASS under the alias,
// with the class's name as its type name and a copy of the source's attributes, to which the
// declaration's changes are then applied.
int OV3CBlocksCloner::CloneClassInstance(OV3CloneElement& declaration, OV3StructuralNode& owner,
                                         UTAVLTree* sourceAttributes,
                                         const UTString& className) {
  // As in CloneBlock, the place for the result is tested before anything is allocated.
  if (!owner.GetVariables()) return 1;
  UTAVLTree* attributes = NewNameTree();
  int result = CloneAttributes(sourceAttributes, *attributes);
  if (!IsGood(result)) {
    delete attributes;
    return result;
  }
  OV3TypedElement::Type type = OV3TypedElement::NAMED;
  OV3Variable::Kind kind = OV3Variable::CLASS;
  owner.GetVariables()->InsertItem(new OV3Variable(declaration.GetFileDeclaration(),
                                                   declaration.GetLineDeclaration(),
                                                   declaration.GetAlias(), type, kind, attributes,
                                                   className));
  if (!declaration.GetAttributes()) return result;
  // The variable inserted above was given this same tree, so changing it here changes the
  // variable.
  return ModifyAttributesValue(*declaration.GetAttributes(), *attributes);
}

// -----------------------------------------------------------------------------------------------
// Copies without renaming.

int OV3CBlocksCloner::CloneExpression(OV3Expression& source, OV3Expression*& copy) {
  OV3Expression* made = m_Expressions->CreateExpression(source);
  // 2 means that a factory made nothing, whereas 1 is used for missing or unusable parts of the
  // model. copy is left untouched on failure, so callers start it as null.
  if (!made) return 2;
  copy = made;
  return 0;
}

int OV3CBlocksCloner::CloneAttribute(OV3Attribute& source, OV3Attribute*& copy) {
  // An attribute without an expression is dropped from the copy: the result is 0 and copy stays as
  // the caller set it. CloneAttributes therefore tests the pointer as well as the code.
  if (!source.GetExpression()) return 0;
  OV3Expression* value = nullptr;
  int result = CloneExpression(*source.GetExpression(), value);
  if (!IsGood(result)) return result;
  OV3Attribute* made = m_Attributes->NewAttribute(source.GetFileDeclaration(),
                                                  source.GetLineDeclaration(), source.GetName(),
                                                  value, source.IsVirtual());
  if (!made) return 2;
  copy = made;
  return 0;
}

int OV3CBlocksCloner::CloneAttributes(UTAVLTree* source, UTAVLTree& target) {
  return ForTree(source, [&](void* item) -> int {
    // An empty item is skipped here, while CloneVariable, CloneEvent, CloneParameter and
    // CloneObserver refuse it with 1.
    if (!item) return 0;
    OV3Attribute* copy = nullptr;
    int result = CloneAttribute(*static_cast<OV3Attribute*>(item), copy);
    if (IsGood(result) && copy) target.InsertItem(copy);
    return result;
  });
}

int OV3CBlocksCloner::CloneVariable(void* item, UTAVLTree& target) {
  if (!item) return 1;
  OV3Variable& source = *static_cast<OV3Variable*>(item);
  UTAVLTree* attributes = NewNameTree();
  // The attributes are copied before the variable is made, so a failure adds nothing to target.
  int result = CloneAttributes(source.GetAttributes(), *attributes);
  if (!IsGood(result)) {
    delete attributes;
    return result;
  }
  OV3TypedElement::Type type = source.GetType();
  OV3Variable::Kind kind = source.GetKind();
  target.InsertItem(new OV3Variable(source.GetFileDeclaration(), source.GetLineDeclaration(),
                                    source.GetName(), type, kind, attributes,
                                    source.GetTypeName()));
  return result;
}

int OV3CBlocksCloner::CloneEvent(void* item, UTAVLTree& target) {
  if (!item) return 1;
  OV3Event& source = *static_cast<OV3Event*>(item);
  UTAVLTree* attributes = NewNameTree();
  int result = CloneAttributes(source.GetAttributes(), *attributes);
  if (!IsGood(result)) {
    delete attributes;
    return result;
  }
  target.InsertItem(new OV3Event(source.GetFileDeclaration(), source.GetLineDeclaration(),
                                 source.GetName(), attributes));
  return result;
}

int OV3CBlocksCloner::CloneParameter(void* item, UTAVLTree& target) {
  if (!item) return 1;
  OV3Parameter& source = *static_cast<OV3Parameter*>(item);
  OV3Expression* value = nullptr;
  // The expression is optional, and a parameter without one is copied with a null value.
  // ModifyAttributeOfCloneElements later leaves such a parameter unchanged even if a change names
  // it.
  if (source.GetExpression()) {
    int result = CloneExpression(*source.GetExpression(), value);
    if (!IsGood(result)) return result;
  }
  OV3TypedElement::Type type = source.GetType();
  target.InsertItem(new OV3Parameter(source.GetFileDeclaration(), source.GetLineDeclaration(),
                                     source.GetName(), type, value, source.GetTypeName()));
  return 0;
}

int OV3CBlocksCloner::CloneObserver(void* item, UTAVLTree& target) {
  if (!item) return 1;
  OV3Observer& source = *static_cast<OV3Observer*>(item);
  OV3Expression* value = nullptr;
  // As for parameters, a missing expression is carried over as null and is not an error.
  if (source.GetExpression()) {
    int result = CloneExpression(*source.GetExpression(), value);
    if (!IsGood(result)) return result;
  }
  OV3TypedElement::Type type = source.GetType();
  target.InsertItem(new OV3Observer(source.GetFileDeclaration(), source.GetLineDeclaration(),
                                    source.GetName(), type, source.GetTypeName(), value));
  return 0;
}

int OV3CBlocksCloner::CloneExtendedClasses(UTList* source, UTList& target) {
  return ForList(source, [&](void* item) -> int {
    if (!item) return 1;
    OV3ExtendedElement& element = *static_cast<OV3ExtendedElement*>(item);
    UTAVLTree* attributes = NewNameTree();
    // The copy goes on referring to the class by name; only the attributes are duplicated, so a
    // change to the clone does not reach the source.
    int result = CloneAttributes(element.GetAttributes(), *attributes);
    if (!IsGood(result)) {
      delete attributes;
      return result;
    }
    target.InsertItemLast(new OV3ExtendedElement(element.GetFileDeclaration(),
                                                 element.GetLineDeclaration(), element.GetName(),
                                                 attributes, false));
    return result;
  });
}

int OV3CBlocksCloner::CloneEmbeddedElement(UTList* source, UTList& target) {
  return ForList(source, [&](void* item) -> int {
    if (!item) return 1;
    OV3EmbeddedElement& element = *static_cast<OV3EmbeddedElement*>(item);
    // Name and alias are enough: an embedded element is a reference, and what it refers to is not
    // copied.
    target.InsertItemLast(new OV3EmbeddedElement(element.GetFileDeclaration(),
                                                 element.GetLineDeclaration(), element.GetName(),
                                                 element.GetAlias(), false));
    return 0;
  });
}

int OV3CBlocksCloner::CloneHiddenEvents(UTList* source, UTList& target) {
  return ForList(source, [&](void* item) -> int {
    // Each string is duplicated, because the source and the copy keep separate lists, and the
    // failure path of CloneDeclaredBlock frees the copied strings with their list.
    if (item) target.InsertItemLast(new UTString(*static_cast<UTString*>(item)));
    return 0;
  });
}

int OV3CBlocksCloner::CloneTransitions(UTList* source, UTList& target) {
  return ForList(source, [&](void* item) -> int {
    if (!item) return 1;
    OV3Transition& transition = *static_cast<OV3Transition*>(item);
    UTList* members = new UTList();
    // The members are completed first, so a transition enters target whole or not at all.
    int result = CloneSynchronizedEvents(transition.GetSynchronizedEvents(), *members);
    if (!IsGood(result)) {
      members->DeleteWithItems(OV3SynchronizedEvent::Free);
      return result;
    }
    target.InsertItemLast(new OV3Transition(transition.GetFileDeclaration(),
                                            transition.GetLineDeclaration(),
                                            transition.GetName(), members));
    return result;
  });
}

int OV3CBlocksCloner::CloneSynchronizedEvents(UTList* source, UTList& target) {
  return ForList(source, [&](void* item) -> int {
    void* copy = nullptr;
    int result = CloneSynchronizedEvent(item, copy);
    if (IsGood(result) && copy) target.InsertItemLast(copy);
    return result;
  });
}

int OV3CBlocksCloner::CloneSynchronizedEvent(void* item, void*& copy) {
  if (!item) return 1;
  OV3SynchronizedEvent& member = *static_cast<OV3SynchronizedEvent*>(item);
  const UTString& file = member.GetFileDeclaration();
  const int line = member.GetLineDeclaration();
  // Type 0 refers to an event by name and keeps its mandatory flag; type 1 holds its own guard and
  // action, which must both be present. Other types are refused.
  if (member.GetType() == 0) {
    copy = new OV3SynchronizedEvent(file, line, member.GetName(), member.IsMandatory());
    return 0;
  }
  if (member.GetType() != 1 || !member.GetGuard() || !member.GetAction()) return 1;
  OV3Expression* guard = nullptr;
  OV3Instruction* action = nullptr;
  int result = CloneExpression(*member.GetGuard(), guard);
  if (!IsGood(result)) return result;
  result = CloneInstruction(*member.GetAction(), action);
  if (!IsGood(result)) return result;
  // CloneInstruction can succeed without making a copy when an assignment lacks a side. A list may
  // skip that, but this member cannot do without its action.
  if (!action) return 1;
  copy = new OV3SynchronizedEvent(file, line, guard, action, true);
  return 0;
}

int OV3CBlocksCloner::CloneAssertion(UTList* source, UTList& target) {
  return CloneInstructions(source, target);
}

int OV3CBlocksCloner::CloneInstructions(UTList* source, UTList& target) {
  return ForList(source, [&](void* item) -> int {
    if (!item) return 1;
    OV3Instruction* copy = nullptr;
    int result = CloneInstruction(*static_cast<OV3Instruction*>(item), copy);
    // An instruction that yields no copy is left out, so the copied list can be shorter than the
    // source. Order is kept because items go in at the end.
    if (IsGood(result) && copy) target.InsertItemLast(copy);
    return result;
  });
}

// Copies one instruction and, by recursion, those inside it. made stays null until a factory call
// succeeds, and copy is set only at the end.
int OV3CBlocksCloner::CloneInstruction(OV3Instruction& source, OV3Instruction*& copy) {
  const UTString& file = source.GetFileDeclaration();
  const int line = source.GetLineDeclaration();
  OV3Instruction* made = nullptr;
  switch (source.GetType()) {
    case OV3Instruction::FUNCTION_CALL:
      // A function call cannot be copied, so a single one makes the copy of the whole enclosing
      // block fail.
      return 1;
    case OV3Instruction::SKIP:
      made = m_Instructions->CreateInstruction(file, line);
      break;
    case OV3Instruction::ASSIGNMENT:
    case OV3Instruction::BIDIRECTIONAL: {
      // An assignment lacking a side is passed over with 0 and no copy; the callers decide whether
      // that is acceptable.
      if (!source.GetLeftHandSide() || !source.GetRightHandSide()) return 0;
      OV3Expression* left = nullptr;
      OV3Expression* right = nullptr;
      int result = CloneExpression(*source.GetLeftHandSide(), left);
      if (IsGood(result)) result = CloneExpression(*source.GetRightHandSide(), right);
      if (!IsGood(result)) return result;
      // The source's type is passed on, so one case serves both kinds and a bidirectional
      // assignment stays bidirectional.
      made = m_Instructions->CreateInstruction(file, line, source.GetType(), left, right);
      break;
    }
    case OV3Instruction::IF_THEN: {
      // Unlike an incomplete assignment, an incomplete conditional is an error.
      if (!source.GetCondition() || !source.GetThenInstruction()) return 1;
      OV3Expression* condition = nullptr;
      OV3Instruction* then = nullptr;
      int result = CloneExpression(*source.GetCondition(), condition);
      if (IsGood(result)) result = CloneInstruction(*source.GetThenInstruction(), then);
      if (!IsGood(result)) return result;
      made = m_Instructions->CreateInstruction(file, line, condition, then);
      break;
    }
    case OV3Instruction::BLOCK: {
      if (!source.GetBlockOfInstructions()) return 1;
      UTList* instructions = new UTList();
      int result = CloneInstructions(source.GetBlockOfInstructions(), *instructions);
      if (!IsGood(result)) {
        delete instructions;
        return result;
      }
      made = m_Instructions->CreateInstruction(file, line, instructions);
      // The list belongs to the new instruction only if one was made; otherwise it is still ours
      // to delete.
      if (!made) delete instructions;
      break;
    }
  }
  // Also reached with a type that has no case above, which therefore gives 2.
  if (!made) return 2;
  copy = made;
  return 0;
}

// -----------------------------------------------------------------------------------------------
// Changes of a clones declaration.

int OV3CBlocksCloner::ModifyAttributesValue(UTAVLTree& changes, UTAVLTree& attributes) {
  int result = 0;
  UTAVLTreeCursor cursor(changes);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    OV3Attribute* change = static_cast<OV3Attribute*>(cursor.GetItem());
    if (!change) return 1;
    // Attributes without an expression were dropped by CloneAttribute, so changing one of them is
    // reported as undeclared too.
    OV3Attribute* target = Find<OV3Attribute>(&attributes, change->GetName());
    if (!target) {
      if (OV3CMessenger* messenger = OV3CMessenger::Get())
        messenger->ReportErrorUndeclaredAttributeToClone(
            change->GetName(), change->GetFileDeclaration(), change->GetLineDeclaration());
      return 1;
    }
    result = ModifyAttribute(*target, *change);
    if (result != 0) return result;
  }
  return result;
}

int OV3CBlocksCloner::ModifyAttribute(OV3Attribute& target, OV3Attribute& change) {
  if (!change.GetExpression()) return 1;
  OV3Expression* value = nullptr;
  // The declaration is freed once CloneElement returns, so the target gets a copy of the
  // expression and not the change's own.
  int result = CloneExpression(*change.GetExpression(), value);
  if (!IsGood(result)) return result;
  // SetExpression is called with a reference when there is an expression to replace and with a
  // pointer when there is none yet.
  if (target.GetExpression())
    target.SetExpression(*value);
  else
    target.SetExpression(value);
  return 0;
}

int OV3CBlocksCloner::ModifyAttributesOfCloneElements(UTAVLTree& changes,
                                                      OV3StructuralNode& copy) {
  return ForTree(&changes, [&](void* item) -> int {
    if (!item) return 1;
    OV3Attribute& change = *static_cast<OV3Attribute*>(item);
    return ModifyAttributeOfCloneElements(change.GetName(), change, copy);
  });
}

// Resolves a dotted name one step at a time. For "pump.failure.delay", the block "pump" is found
// first and the method calls itself with "failure.delay"; there the event "failure" is found and
// its attribute "delay" is changed. A name without a dot is looked up among the parameters and
// observers of the block reached.
int OV3CBlocksCloner::ModifyAttributeOfCloneElements(const UTString& name, OV3Attribute& change,
                                                     OV3StructuralNode& copy) {
  const int dot = name.GetFirstCharPosition('.');
  if (dot < 0) {
    OV3Expression* value = nullptr;
    if (change.GetExpression()) {
      int result = CloneExpression(*change.GetExpression(), value);
      if (!IsGood(result)) return result;
    }
    OV3Parameter* parameter = Find<OV3Parameter>(copy.GetParameters(), name);
    // Only an existing expression is replaced. A name that matches neither a parameter nor an
    // observer leaves the copy unchanged and still gives 0.
    if (parameter && value && parameter->GetExpression()) parameter->SetExpression(*value);
    OV3Observer* observer = Find<OV3Observer>(copy.GetObservers(), name);
    if (observer && value && observer->GetExpression()) observer->SetExpression(*value);
    return 0;
  }
  const UTString first = name.Extract(0, dot);
  // For "a.bc" the dot is at 1 and the length is 4, so first is "a" and rest is the 2 characters
  // from position 2, "bc".
  const UTString rest = name.Extract(dot + 1, name.GetLength() - dot - 1);
  int result = 0;
  // The first part is tried as a variable, an event, an extended class and a nested block in turn.
  // A match does not end the search, so elements of different kinds that share the name are all
  // changed.
  if (OV3Variable* variable = Find<OV3Variable>(copy.GetVariables(), first)) {
    // The rest is looked up whole: "v.a.b" asks the variable "v" for an attribute called "a.b".
    result = ModifyAttributesOfCloneVariable(variable->GetAttributes(), rest, change, true);
    if (!IsGood(result)) return result;
  }
  if (OV3Event* event = Find<OV3Event>(copy.GetEvents(), first)) {
    result = ModifyAttributesOfCloneEvent(event->GetAttributes(), rest, change);
    if (!IsGood(result)) return result;
  }
  result = ForList(copy.GetExtendedClasses(), [&](void* item) -> int {
    OV3ExtendedElement* element = static_cast<OV3ExtendedElement*>(item);
    // Other classes return 0 so that the walk goes on, and several extended elements with the same
    // name all receive the change.
    if (!element || !element->GetName().Equals(first)) return 0;
    return ModifyAttributesOfCloneExtendedClass(element->GetAttributes(), rest, change);
  });
  if (!IsGood(result)) return result;
  if (OV3StructuralNode* block = Find<OV3StructuralNode>(copy.GetDeclaredBlocks(), first))
    result = ModifyAttributeOfCloneElements(rest, change, *block);
  return result;
}

// Shared by variables, events and extended classes. The flag add settles what happens to an
// attribute that is absent: a variable gains it, whereas for an event or an extended class the
// change is ignored with 0.
int OV3CBlocksCloner::ModifyAttributesOfCloneVariable(UTAVLTree* attributes, const UTString& name,
                                                      OV3Attribute& change, bool add) {
  if (!attributes) return 1;
  if (OV3Attribute* target = Find<OV3Attribute>(attributes, name))
    return ModifyAttribute(*target, change);
  return add ? AddAttributeOfCloneVariable(*attributes, name, change) : 0;
}

int OV3CBlocksCloner::ModifyAttributesOfCloneEvent(UTAVLTree* attributes, const UTString& name,
                                                   OV3Attribute& change) {
  return ModifyAttributesOfCloneVariable(attributes, name, change, false);
}

int OV3CBlocksCloner::ModifyAttributesOfCloneExtendedClass(UTAVLTree* attributes,
                                                           const UTString& name,
                                                           OV3Attribute& change) {
  return ModifyAttributesOfCloneVariable(attributes, name, change, false);
}

int OV3CBlocksCloner::AddAttributeOfCloneVariable(UTAVLTree& attributes, const UTString& name,
                                                  OV3Attribute& change) {
  if (!change.GetExpression()) return 1;
  OV3Expression* value = nullptr;
  int result = CloneExpression(*change.GetExpression(), value);
  if (!IsGood(result)) return result;
  // The attribute takes the file and line of the change, so it points to the clones declaration,
  // but its name is the part after the path: "x.init" adds "init" to the variable "x".
  OV3Attribute* attribute = m_Attributes->NewAttribute(
      change.GetFileDeclaration(), change.GetLineDeclaration(), name, value, false);
  if (!attribute) return 2;
  attributes.InsertItem(attribute);
  return 0;
}
