// OV3CSubstitution: embeds aliases rewritten into their declared "main." or "owner." paths.
// Invariant of the walk: m_Active holds the declarations of the blocks enclosing the node being
// rewritten, outermost first, each with the depth of its block; an "owner." path gets one more
// "owner." per level below its block, since "owner." always climbs from where it is written.
#include "ov3c/compiler/OV3CSubstitution.h"

#include "ov3c/compiler/OV3CWalk.h"
#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3Block.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3CloneElement.h"
#include "ov3c/frontend/OV3EmbeddedElement.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExtendedElement.h"
#include "ov3c/frontend/OV3Instruction.h"
#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3Observer.h"
#include "ov3c/frontend/OV3Parameter.h"
#include "ov3c/frontend/OV3StructuralNode.h"
#include "ov3c/frontend/OV3SynchronizedEvent.h"
#include "ov3c/frontend/OV3Transition.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"

using ov3cwalk::Find;
using ov3cwalk::ForList;
using ov3cwalk::ForTree;
using ov3cwalk::IsGood;

namespace {

// The dotted pieces of a name: separators dropped, empty pieces skipped except the last.
std::vector<UTString> Pieces(const UTString& name) {
  // "a..b" gives "a" and "b", while "a." gives "a" and an empty last piece. An empty name gives
  // one empty piece, so the result is never empty.
  std::vector<UTString> pieces;
  const int length = name.GetLength();
  int start = 0;
  for (int i = 0; i <= length; ++i) {
    // The loop runs one step past the last character, so that the end of the name closes a piece
    // just as a dot does; the bound is tested first to keep GetChar inside the string.
    if (i < length && name.GetChar(i) != '.') continue;
    if (i > start || i == length) pieces.push_back(name.Extract(start, i - start));
    start = i + 1;
  }
  return pieces;
}

}  // namespace

OV3CSubstitution::OV3CSubstitution(OV3Model& model)
    : m_Model(model), m_MainPrefix("main."), m_OwnerPrefix("owner.") {}

// Each stage starts only when the one before it gave a good result, and the first failing code is
// returned. Blocks rewritten before the failure stay rewritten.
int OV3CSubstitution::SubstituteElements() {
  m_Active.clear();
  int result = ForTree(m_Model.GetClasses(), [&](void* item) -> int {
    if (!item) return 1;
    return SubstituteVirtualEmbedsInClass(*static_cast<OV3StructuralNode*>(item));
  });
  if (!IsGood(result)) return result;
  result = SubstituteEmbedsInBlocks(m_Model.GetBlocks(), 0);
  if (!IsGood(result)) return result;
  OV3StructuralNode* main = m_Model.GetMainElement();
  // A model without a main element is accepted; the result of the block stage is returned.
  if (!main) return result;
  return main->IsBlock() ? SubstituteEmbedsInBlock(*main, 0)
                         : SubstituteVirtualEmbedsInClass(*main);
}

// A class carries no embeds of its own: only the blocks declared in it are processed.
int OV3CSubstitution::SubstituteVirtualEmbedsInClass(OV3StructuralNode& aClass) {
  // The class itself counts as depth 0, so the blocks declared in it are walked at depth 1, the
  // same as blocks nested directly in a top-level block.
  return SubstituteEmbedsInDeclaredBlocks(aClass, 0);
}

int OV3CSubstitution::SubstituteEmbedsInBlocks(UTAVLTree* blocks, int depth) {
  return ForTree(blocks, [&](void* item) -> int {
    if (!item) return 1;
    return SubstituteEmbedsInBlock(*static_cast<OV3StructuralNode*>(item), depth);
  });
}

// This is the one place where depth grows. It has to go up by one for each step from parent to
// declared block, because SubstituteEmbedsInString turns depth differences into "owner." prefixes.
int OV3CSubstitution::SubstituteEmbedsInDeclaredBlocks(OV3StructuralNode& node, int depth) {
  return SubstituteEmbedsInBlocks(node.GetDeclaredBlocks(), depth + 1);
}

// Works in four steps: put the block's own declarations in force, rewrite the block's contents,
// walk the nested blocks, then drop the declarations again.
int OV3CSubstitution::SubstituteEmbedsInBlock(OV3StructuralNode& block, int depth) {
  // The size on entry marks where this block's declarations begin in m_Active; what lies below it
  // belongs to the enclosing blocks.
  const size_t outer = m_Active.size();
  // The cast to OV3Block is valid only after IsBlock has confirmed the node's kind.
  UTList* embeds = block.IsBlock() ? static_cast<OV3Block&>(block).GetEmbeds() : nullptr;
  int result = ForList(embeds, [&](void* item) -> int {
    OV3EmbeddedElement* declaration = static_cast<OV3EmbeddedElement*>(item);
    if (!declaration) return 1;
    // A declaration is checked before it comes into force, so m_Active holds only declarations
    // whose target was found. The check reads the declared path as written; aliases of outer
    // blocks are not applied to it.
    if (!CheckExistEmbeddedElement(*declaration, block)) {
      if (OV3CMessenger* messenger = OV3CMessenger::Get())
        messenger->ReportErrorUndeclaredEmbeds(declaration->GetName(),
                                               declaration->GetFileDeclaration(),
                                               declaration->GetLineDeclaration());
      // The failure code is returned whether or not a messenger exists to report the error.
      return 1;
    }
    m_Active.push_back(Active{declaration, depth});
    return 0;
  });
  // With no declaration in force, from this block or an outer one, no name could change, so the
  // contents are skipped. The nested blocks below are still walked, since they may declare embeds
  // of their own.
  if (IsGood(result) && !m_Active.empty()) {
    // For clones and extended classes only the attribute expressions are rewritten, not the names
    // of the elements they refer to.
    result = ForList(block.GetClones(), [&](void* item) -> int {
      if (!item) return 1;
      return SubstituteEmbedsInAttributes(static_cast<OV3CloneElement*>(item)->GetAttributes(),
                                          depth);
    });
    if (IsGood(result))
      result = ForList(block.GetExtendedClasses(), [&](void* item) -> int {
        if (!item) return 1;
        return SubstituteEmbedsInAttributes(
            static_cast<OV3ExtendedElement*>(item)->GetAttributes(), depth);
      });
    if (IsGood(result)) result = SubstituteEmbedsInVariables(block.GetVariables(), depth);
    if (IsGood(result)) result = SubstituteEmbedsInParameters(block.GetParameters(), depth);
    if (IsGood(result)) result = SubstituteEmbedsInObservers(block.GetObservers(), depth);
    if (IsGood(result)) result = SubstituteEmbedsInEvents(block.GetEvents(), depth);
    if (IsGood(result))
      result = ForList(block.GetTransitions(), [&](void* item) -> int {
        if (!item) return 1;
        return SubstituteEmbedsInTransition(*static_cast<OV3Transition*>(item), depth);
      });
    // Hidden events are plain strings, changed directly in the list. A null item is skipped here,
    // whereas in the other lists of this block it gives 1.
    if (IsGood(result))
      ForList(block.GetHiddenEvents(), [&](void* item) -> int {
        if (item) SubstituteEmbedsInString(*static_cast<UTString*>(item), depth);
        return 0;
      });
    if (IsGood(result))
      result = ForList(block.GetAssertion(), [&](void* item) -> int {
        if (!item) return 1;
        return SubstituteEmbedsInInstruction(static_cast<OV3Instruction*>(item), depth);
      });
  }
  // This runs while the block's declarations are still in m_Active, which is what makes its
  // aliases visible in the nested blocks.
  if (IsGood(result)) result = SubstituteEmbedsInDeclaredBlocks(block, depth);
  // Reached on failure too, so m_Active returns to its size on entry and the next sibling block
  // does not see these aliases.
  m_Active.resize(outer);
  return result;
}

// A null attribute gives 1, but an attribute without an expression is accepted, because
// SubstituteEmbedsInExpression returns 0 for null.
int OV3CSubstitution::SubstituteEmbedsInAttributes(UTAVLTree* attributes, int depth) {
  return ForTree(attributes, [&](void* item) -> int {
    OV3Attribute* attribute = static_cast<OV3Attribute*>(item);
    if (!attribute) return 1;
    return SubstituteEmbedsInExpression(attribute->GetExpression(), depth);
  });
}

// The variable's own name is left alone; only the expressions in its attributes are rewritten.
// Events are handled in the same way.
int OV3CSubstitution::SubstituteEmbedsInVariables(UTAVLTree* variables, int depth) {
  return ForTree(variables, [&](void* item) -> int {
    if (!item) return 1;
    return SubstituteEmbedsInAttributes(static_cast<OV3Variable*>(item)->GetAttributes(), depth);
  });
}

int OV3CSubstitution::SubstituteEmbedsInEvents(UTAVLTree* events, int depth) {
  return ForTree(events, [&](void* item) -> int {
    if (!item) return 1;
    return SubstituteEmbedsInAttributes(static_cast<OV3Event*>(item)->GetAttributes(), depth);
  });
}

int OV3CSubstitution::SubstituteEmbedsInParameters(UTAVLTree* parameters, int depth) {
  return ForTree(parameters, [&](void* item) -> int {
    if (!item) return 1;
    return SubstituteEmbedsInExpression(static_cast<OV3Parameter*>(item)->GetExpression(), depth);
  });
}

int OV3CSubstitution::SubstituteEmbedsInObservers(UTAVLTree* observers, int depth) {
  return ForTree(observers, [&](void* item) -> int {
    if (!item) return 1;
    return SubstituteEmbedsInExpression(static_cast<OV3Observer*>(item)->GetExpression(), depth);
  });
}

// The transition's label is rewritten first, then each synchronized member. SetName is called only
// when an alias was really replaced.
int OV3CSubstitution::SubstituteEmbedsInTransition(OV3Transition& transition, int depth) {
  UTString label(transition.GetName());
  if (SubstituteEmbedsInString(label, depth)) transition.SetName(label);
  return ForList(transition.GetSynchronizedEvents(), [&](void* item) -> int {
    OV3SynchronizedEvent* member = static_cast<OV3SynchronizedEvent*>(item);
    if (!member) return 1;
    // A member of type 0 has only its name rewritten; for the other types the name stays and the
    // guard and action are rewritten.
    if (member->GetType() == 0) {
      UTString name(member->GetName());
      if (SubstituteEmbedsInString(name, depth)) member->SetName(name);
      return 0;
    }
    int result = SubstituteEmbedsInExpression(member->GetGuard(), depth);
    if (!IsGood(result)) return result;
    return SubstituteEmbedsInInstruction(member->GetAction(), depth);
  });
}

// A chain of nested IF_THEN instructions is followed in a loop, rewriting each condition on the
// way down, so its length costs no recursion. The first instruction of another type then goes to
// the switch.
int OV3CSubstitution::SubstituteEmbedsInInstruction(OV3Instruction* instruction, int depth) {
  while (instruction && instruction->GetType() == OV3Instruction::IF_THEN) {
    int result = SubstituteEmbedsInExpression(instruction->GetCondition(), depth);
    if (!IsGood(result)) return result;
    instruction = instruction->GetThenInstruction();
  }
  // Covers both a null argument and an IF_THEN without a then part; neither is an error.
  if (!instruction) return 0;
  switch (instruction->GetType()) {
    case OV3Instruction::BLOCK:
      return ForList(instruction->GetBlockOfInstructions(), [&](void* item) -> int {
        if (!item) return 1;
        return SubstituteEmbedsInInstruction(static_cast<OV3Instruction*>(item), depth);
      });
    case OV3Instruction::FUNCTION_CALL:
      return ForList(instruction->GetFunctionArguments(), [&](void* item) -> int {
        // A null argument is accepted here with 0, whereas a null instruction inside a BLOCK gives
        // 1.
        return SubstituteEmbedsInExpression(static_cast<OV3Expression*>(item), depth);
      });
    case OV3Instruction::ASSIGNMENT:
    case OV3Instruction::BIDIRECTIONAL: {
      int result = SubstituteEmbedsInExpression(instruction->GetLeftHandSide(), depth);
      if (!IsGood(result)) return result;
      return SubstituteEmbedsInExpression(instruction->GetRightHandSide(), depth);
    }
    default:
      return 0;
  }
}

// Operators are descended into through their elements, and the names are rewritten at the ELEMENT
// and PARAMETER leaves. Expressions of other types are left as they are.
int OV3CSubstitution::SubstituteEmbedsInExpression(OV3Expression* expression, int depth) {
  if (!expression) return 0;
  switch (expression->GetType()) {
    case OV3Expression::OPERATOR:
      return ForList(expression->GetElements(), [&](void* item) -> int {
        return SubstituteEmbedsInExpression(static_cast<OV3Expression*>(item), depth);
      });
    case OV3Expression::ELEMENT:
    case OV3Expression::PARAMETER: {
      UTString name(expression->GetName());
      if (SubstituteEmbedsInString(name, depth)) expression->SetName(name);
      return 0;
    }
    default:
      return 0;
  }
}

// A name merely containing the alias inside a longer piece is left as it is.
bool OV3CSubstitution::SubstituteEmbedsInString(UTString& name, int depth) {
  bool changed = false;
  // Each round starts from the name as the previous rounds left it, so the order of m_Active
  // matters.
  for (const Active& active : m_Active) {
    const UTString& alias = active.declaration->GetAlias();
    // An empty alias has to be skipped, since it would equal the empty last piece of a name such
    // as "a.". Contains is only a quick filter: alias "P1" passes it for "P10.x", but no piece
    // equals "P1" and the name stays.
    if (alias.IsEmpty() || !name.Contains(alias)) continue;
    std::vector<UTString> pieces = Pieces(name);
    bool replaced = false;
    // Every piece equal to the alias is replaced, wherever it stands in the name.
    for (UTString& piece : pieces) {
      if (!piece.Equals(alias)) continue;
      UTString path;
      // With "owner.Tank" declared under alias T at depth 1, "T.level" written at depth 3 gets two
      // extra prefixes and becomes "owner.owner.owner.Tank.level". A "main." path needs no such
      // adjustment, as it does not depend on where it is written.
      if (active.declaration->GetName().Starts(m_OwnerPrefix))
        for (int level = active.depth; level < depth; ++level) path.Append(m_OwnerPrefix);
      path.Append(active.declaration->GetName());
      piece = path;
      replaced = true;
    }
    // Without a replacement the original text is kept instead of the rejoined pieces, so "a..b"
    // does not turn into "a.b".
    if (!replaced) continue;
    UTString joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) joined.Append('.');
      joined.Append(pieces[i]);
    }
    name = joined;
    changed = true;
  }
  return changed;
}

// The declared path must begin with "main." or "owner."; with neither prefix start stays null and
// the check fails.
bool OV3CSubstitution::CheckExistEmbeddedElement(OV3EmbeddedElement& declaration,
                                                 OV3StructuralNode& block) {
  const UTString& name = declaration.GetName();
  OV3StructuralNode* start = nullptr;
  UTString rest;
  if (name.Starts(m_MainPrefix)) {
    // The root is found by climbing the parents of the block, not by asking the model for its main
    // element.
    start = &block;
    while (start->GetParent()) start = start->GetParent();
    rest = name.Extract(5, name.GetLength() - 5);
  } else if (name.Starts(m_OwnerPrefix)) {
    // Only the first "owner." is consumed here; further ones are left to ExistEmbeddedElement. For
    // a block without a parent, start is null and the check fails.
    start = block.GetParent();
    rest = name.Extract(6, name.GetLength() - 6);
  }
  if (!start) return false;
  int kind = 0;
  if (!ExistEmbeddedElement(rest, start, kind)) return false;
  // The kind is stored only on success; a failed check leaves the declaration as it was.
  declaration.SetEmbeddedKind(static_cast<OV3EmbeddedElement::EmbeddedKind>(kind));
  return true;
}

// Consumes the path one piece per call and recurses with the tail. The kind is set only where the
// last piece is matched.
bool OV3CSubstitution::ExistEmbeddedElement(const UTString& path, OV3StructuralNode* node,
                                            int& kind) {
  UTString rest(path);
  // Done in every recursive call, so "owner." also works in the middle of a path: "A.owner.B"
  // enters A, climbs back to its parent and looks for B there.
  while (node && rest.Starts(m_OwnerPrefix)) {
    rest = rest.Extract(6, rest.GetLength() - 6);
    node = node->GetParent();
  }
  if (!node) return false;
  auto classOf = [&](OV3Variable* variable) -> OV3StructuralNode* {
    return variable ? Find<OV3StructuralNode>(m_Model.GetClasses(), variable->GetTypeName())
                    : nullptr;
  };
  // When several clones share an alias, the first one in the list is used.
  auto cloneNamed = [&](const UTString& alias) -> OV3CloneElement* {
    OV3CloneElement* found = nullptr;
    ForList(node->GetClones(), [&](void* item) -> int {
      OV3CloneElement* clone = static_cast<OV3CloneElement*>(item);
      if (!found && clone && clone->GetAlias().Equals(alias)) found = clone;
      return 0;
    });
    return found;
  };
  const int dot = rest.GetFirstCharPosition('.');
  if (dot >= 0) {
    const UTString first = rest.Extract(0, dot);
    const UTString tail = rest.Extract(dot + 1, rest.GetLength() - dot - 1);
    OV3StructuralNode* block = Find<OV3StructuralNode>(node->GetDeclaredBlocks(), first);
    // A block that has the right name but lacks the tail does not end the search; a variable or a
    // clone alias of the same name is tried next. Once a variable's class is found, however, its
    // answer is final.
    if (block && ExistEmbeddedElement(tail, block, kind)) return true;
    if (OV3StructuralNode* aClass = classOf(Find<OV3Variable>(node->GetVariables(), first)))
      return ExistEmbeddedElement(tail, aClass, kind);
    // The alias is replaced by the name of the cloned element, which is then looked up in this
    // same node as a block or a class-typed variable.
    if (OV3CloneElement* clone = cloneNamed(first)) {
      block = Find<OV3StructuralNode>(node->GetDeclaredBlocks(), clone->GetName());
      if (block && ExistEmbeddedElement(tail, block, kind)) return true;
      if (OV3StructuralNode* aClass =
              classOf(Find<OV3Variable>(node->GetVariables(), clone->GetName())))
        return ExistEmbeddedElement(tail, aClass, kind);
    }
    return false;
  }
  // For the last piece the order of the tests decides the kind when names coincide: block,
  // variable, clone alias, event.
  if (Find<OV3StructuralNode>(node->GetDeclaredBlocks(), rest)) {
    kind = OV3EmbeddedElement::DECLARED_BLOCK;
    return true;
  }
  if (OV3Variable* variable = Find<OV3Variable>(node->GetVariables(), rest)) {
    // A BASIC variable needs no class. One of another kind counts as an instance only when its
    // type names a known class; otherwise the clone aliases and events are still tried.
    if (variable->GetKind() == OV3Variable::BASIC) {
      kind = OV3EmbeddedElement::BASIC_VARIABLE;
      return true;
    }
    if (classOf(variable)) {
      kind = OV3EmbeddedElement::INSTANCE;
      return true;
    }
  }
  if (node->IsBlock() && cloneNamed(rest)) {
    kind = OV3EmbeddedElement::CLONE_ALIAS;
    return true;
  }
  if (Find<OV3NamedElement>(node->GetEvents(), rest)) {
    kind = OV3EmbeddedElement::EVENT;
    return true;
  }
  return false;
}
