// OV3CModelCloner: prefix-qualifying deep copies of Orvane elements, one hierarchy level at a
// time: "owner." climbs one level per copy, "main." becomes absolute where it is met.
#include "ov3c/compiler/OV3CModelCloner.h"

#include "ov3c/compiler/OV3CWalk.h"
#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3AttributeFactory.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3CurvePoint.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3FlatNode.h"
#include "ov3c/frontend/OV3Instruction.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "ov3c/frontend/OV3Observer.h"
#include "ov3c/frontend/OV3Parameter.h"
#include "ov3c/frontend/OV3SynchronizedEvent.h"
#include "ov3c/frontend/OV3Transition.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

using ov3cwalk::Find;
using ov3cwalk::ForList;
using ov3cwalk::ForTree;
using ov3cwalk::IsGood;

namespace {

// Built on first use and then reused by every call. Its length is 5, the number that the Extract
// calls in QualifyName and CloneName cut off: a change of the text must change them too.
const UTString& MainPrefix() {
  static const UTString prefix("main.");
  return prefix;
}

// Its length is 6, the count given to RemoveSafe wherever the word is taken out of a name.
const UTString& OwnerPrefix() {
  static const UTString prefix("owner.");
  return prefix;
}

UTString Prefixed(const UTString& prefix, const UTString& name) {
  UTString result(prefix);
  result.Append(name);
  return result;
}

// Inserts the copy unless its name is taken: then reports the duplicate, deletes the copy and
// gives 1.
template <class T>
int InsertUnique(UTAVLTree& target, T* copy,
                 void (OV3CMessenger::*report)(const UTString&)) {
  // The target may already hold elements copied by earlier calls, so the name is looked up there
  // and not only among the copies of this call.
  if (Find<OV3NamedElement>(&target, copy->GetName())) {
    // The report reads the name out of the copy, so it has to come before the delete. Without a
    // messenger the duplicate is still refused, only silently.
    if (OV3CMessenger* messenger = OV3CMessenger::Get()) (messenger->*report)(copy->GetName());
    delete copy;
    return 1;
  }
  target.InsertItem(copy);
  return 0;
}

// Same length and bytes. Compared from the end: the names of one level share long prefixes
// (a thousand levels deep, thousands of characters), and differ in their last part.
bool IsSameText(const UTString& a, const UTString& b) {
  const int n = a.GetLength();
  if (n != b.GetLength()) return false;
  const char* x = a.ToCString();
  const char* y = b.ToCString();
  // Two strings on one buffer need no scan, since their lengths were found equal above.
  if (x == y) return true;
  for (int i = n; i-- > 0;)
    if (x[i] != y[i]) return false;
  return true;
}

// CloneExpression sets marks only on the copies of elements. A marked constant or operator would
// therefore differ from its copy, and sharing it would keep a mark that copying drops.
bool HasNoMark(const OV3Expression& expression) {
  return !expression.GetIsEmbedded() && !expression.GetIsTemplate() &&
         !expression.GetIsResolvedPath();
}

// A constant whose fresh copy would equal it field for field (no name, no mark).
bool IsShareableConstant(const OV3Expression& source) {
  return source.GetName().IsEmpty() && source.GetElements() == nullptr &&
         source.GetOperatorIdentifier() == OV3Expression::NONE && HasNoMark(source);
}

// An operator whose copy would equal it field for field: no mark, a name only on a named call,
// and arguments that came back from cloning as the very source arguments, in the same number.
bool IsShareableOperator(const OV3Expression& source, UTList& arguments) {
  if (!HasNoMark(source)) return false;
  // Only a BUILTIN call passes its name on to the copy. Any other operator is rebuilt from its
  // identifier alone, so a name on it would be lost and the two would differ.
  if (source.GetOperatorIdentifier() != OV3Expression::BUILTIN && !source.GetName().IsEmpty())
    return false;
  // The caller has already refused an operator without an element list. Null items were skipped
  // during cloning, so a source of (a, null) meets arguments of (a): the first pair matches, one
  // source cell remains, and the final test refuses to share. Two empty lists do match.
  UTListCell* original = source.GetElements()->GetNthCell(1);
  UTListCell* copied = arguments.GetNthCell(1);
  for (; original != nullptr && copied != nullptr;
       original = original->GetNextCell(), copied = copied->GetNextCell())
    if (original->GetItem() != copied->GetItem()) return false;
  return original == nullptr && copied == nullptr;
}

}  // namespace

// The factories are fetched once, here, so they must be set up before a cloner is made. A factory
// that is absent shows only later, as result 2 from the method that needs it.
OV3CModelCloner::OV3CModelCloner(UTAVLTree* modelParameters, UTAVLTree* usedParameters)
    : m_Instructions(OV3InstructionFactory::Get()), m_Expressions(OV3ExpressionFactory::Get()),
      m_Attributes(OV3AttributeFactory::Get()), m_ModelParameters(modelParameters),
      m_UsedParameters(usedParameters), m_IsClassWithBlocks(false), m_Levels(nullptr),
      m_Joined(nullptr), m_NextRecentName(0) {}

// The vectors are kept by address, so they must outlive their use here. The last entry is the
// nearest enclosing level and entry 0 the outermost; joined[i] holds the prefixes from the
// outermost down to level i. For "a." around "b.", joined is {"a.", "a.b."}.
void OV3CModelCloner::SetEnclosingLevels(const std::vector<UTString>* levels,
                                         const std::vector<UTString>* joined) {
  // Both pointers are set or both are null. Other methods test m_Levels alone before they read
  // m_Joined, and back() needs at least one entry.
  bool none = !levels || !joined || levels->empty() || levels->size() != joined->size();
  m_Levels = none ? nullptr : levels;
  m_Joined = none ? nullptr : joined;
}

// Looks the name up exactly as it stands and, when found, records the model's own parameter
// object, not a copy, among the used ones. With either tree absent no name counts as a model
// parameter.
bool OV3CModelCloner::CollectModelParameter(const UTString& name) {
  if (!m_ModelParameters || !m_UsedParameters) return false;
  void* parameter = Find<OV3NamedElement>(m_ModelParameters, name);
  if (!parameter) return false;
  m_UsedParameters->InsertItemUnique(parameter);
  return true;
}

// A declaration is named from the place where it stands, so "main." and "owner." are not
// interpreted here. With joined ending in "a.b.", prefix "c." and name "x" the result is
// "a.b.c.x"; without levels it is "c.x".
UTString OV3CModelCloner::DeclaredName(const UTString& prefix, const UTString& name) const {
  if (!m_Levels) return Prefixed(prefix, name);
  UTString result(m_Joined->back());
  result.Append(prefix);
  result.Append(name);
  return result;
}

// Level by level, a name is either left alone, shortened ("main." or the last "owner."
// removed) or prefixed. Once a level prefixes it, every level above does too: the name then
// starts with a prefix (so not with "main."), the prefixes hold no "owner." and no "owner."
// can straddle a prefix's final '.', and the marks no longer change. The loop therefore stops
// at the first prefixing level and takes the joined prefixes from there up in one piece.
void OV3CModelCloner::QualifyName(const UTString& prefix, const UTString& name, bool isEmbedded,
                                  bool isResolvedPath, bool isTemplate, bool parameters,
                                  UTString& result, bool& resultIsEmbedded,
                                  bool& resultIsResolvedPath, bool& isParameter) {
  // The text is appended to result and the two marks are only ever raised, so callers start with
  // an empty string and false flags.
  isParameter = false;
  // This must precede any prefixing: once "p" has become "c.p" it no longer matches the model
  // parameter "p".
  if (parameters && CollectModelParameter(name)) {
    result.Append(name);
    isParameter = true;
    return;
  }
  if (!m_Levels) {
    CloneName(prefix, result, name, isEmbedded, resultIsEmbedded, isResolvedPath,
              resultIsResolvedPath, isTemplate);
    return;
  }
  // The first copy goes into locals because its text and marks are not final: a level above may
  // still shorten the name, or find it to be a model parameter and drop the marks.
  UTString current;
  bool embedded = false;
  bool resolved = false;
  CloneName(prefix, current, name, isEmbedded, embedded, isResolvedPath, resolved, isTemplate);
  // Runs from the nearest level out to level 0. Take joined {"a.", "a.b."}, prefix "c." and name
  // "owner.owner.x": CloneName leaves "owner.x", level 1 leaves "x", and level 0 puts "a." in
  // front, giving "a.x". A plain "x" becomes "c.x", then "a.b.c.x" at level 1, where the loop
  // ends.
  for (size_t level = m_Levels->size(); level-- > 0;) {
    // A parameter reference keeps no mark.
    if (parameters && CollectModelParameter(current)) {
      // Removing "owner." can uncover a model parameter: "owner.p" is unknown at first, but the
      // "p" it becomes is found when the next level starts.
      result.Append(current);
      isParameter = true;
      return;
    }
    // This can come up after an "owner." is gone: "owner.main.x" becomes "main.x" in CloneName,
    // then "x" here. The loop goes on because the rest may still hold an "owner.".
    if (current.Starts(MainPrefix())) {
      current = current.Extract(5, current.GetLength() - 5);
      resolved = true;
      continue;
    }
    // Only the last occurrence goes, one per level, and what stands before it is kept. That is
    // what makes each "owner." climb exactly one level.
    const int owner = current.SearchLastOccurrence(OwnerPrefix());
    if (owner >= 0) {
      current.RemoveSafe(owner, 6);
      continue;
    }
    // An absolute or embedded name takes no prefix. Neither mark is cleared by a further level and
    // no word is left to remove, so the levels above would not change the name either.
    if (resolved || embedded) break;
    // The joined text already contains every level further out, so adding it once and leaving the
    // loop replaces one prefixing per level.
    UTString prefixed((*m_Joined)[level]);
    prefixed.Append(current);
    current = prefixed;
    break;
  }
  result.Append(current);
  if (embedded) resultIsEmbedded = true;
  if (resolved) resultIsResolvedPath = true;
}

// Same contract as QualifyName, with the finished text then replaced by an equal one from the
// recent names. Sharing must come last, since the text is not settled earlier.
void OV3CModelCloner::QualifyAndShareName(const UTString& prefix, const UTString& name,
                                          bool isEmbedded, bool isResolvedPath, bool isTemplate,
                                          bool parameters, UTString& result,
                                          bool& resultIsEmbedded, bool& resultIsResolvedPath,
                                          bool& isParameter) {
  QualifyName(prefix, name, isEmbedded, isResolvedPath, isTemplate, parameters, result,
              resultIsEmbedded, resultIsResolvedPath, isParameter);
  result = ShareRecentText(result);
}

UTString OV3CModelCloner::ShareRecentText(const UTString& name) {
  // An element's copies are made one after the other, a few names each: a short memory holds
  // them all.
  constexpr std::size_t kRecentNames = 16;
  // At most 16 entries are compared, and most mismatches end at the length or the last characters.
  for (const UTString& recent : m_RecentNames)
    if (IsSameText(recent, name)) return recent;
  if (m_RecentNames.size() < kRecentNames) {
    if (m_RecentNames.empty()) m_RecentNames.reserve(kRecentNames);
    m_RecentNames.push_back(name);
  } else {
    // Slots are overwritten in turn, oldest first: the 17th distinct name replaces slot 0 and the
    // index moves to 1; after slot 15 it returns to 0. Forgetting a name costs only a shared text,
    // never a wrong result.
    m_RecentNames[m_NextRecentName] = name;
    m_NextRecentName = (m_NextRecentName + 1) % kRecentNames;
  }
  return name;
}

// Qualifies a name for one level, the first matching rule deciding. With prefix "c.", "main.x"
// gives "x" marked as resolved, "owner.x" gives "x", and "x" gives "c.x".
void OV3CModelCloner::CloneName(const UTString& prefix, UTString& result, const UTString& name,
                                bool isEmbedded, bool& resultIsEmbedded, bool isResolvedPath,
                                bool& resultIsResolvedPath, bool isTemplate) {
  if (isResolvedPath) resultIsResolvedPath = true;
  // Inside a class with blocks the embedded mark is dropped, and the test before the prefixing
  // below lets such a name be prefixed like an ordinary one.
  if (isEmbedded && !m_IsClassWithBlocks) resultIsEmbedded = true;
  // This comes before the "main." and "owner." rules, so a template name passes this level
  // untouched. The copy is not marked as a template, so enclosing levels in QualifyName treat it
  // as an ordinary name: "x" under joined {"a."} becomes "a.x".
  if (isTemplate) {
    result.Append(name);
    return;
  }
  if (name.Starts(MainPrefix())) {
    result.Append(name.Extract(5, name.GetLength() - 5));
    resultIsResolvedPath = true;
    return;
  }
  const int owner = name.SearchLastOccurrence(OwnerPrefix());
  if (owner >= 0) {
    UTString rest(name);
    rest.RemoveSafe(owner, 6);
    result.Append(rest);
    return;
  }
  // The word rules above have had their turn, so a marked name that still contains "owner." is
  // shortened first and only a plain one is kept whole here.
  if ((isResolvedPath || isEmbedded) && !m_IsClassWithBlocks) {
    result.Append(name);
    return;
  }
  result.Append(prefix);
  result.Append(name);
}

// On success copy may be the source itself, so callers must neither delete it nor change it in
// place. On failure copy is left as it was: 1 means an operator without arguments, 2 a missing
// factory or an expression that could not be made.
int OV3CModelCloner::CloneExpression(const UTString& prefix, OV3Expression& source,
                                     OV3Expression*& copy) {
  if (!m_Expressions) return 2;
  const UTString& file = source.GetFileDeclaration();
  const int line = source.GetLineDeclaration();
  OV3Expression* made = nullptr;
  // perf: a subtree that names nothing (constants, calls on constants) would copy to the same
  // content for every instance, and the factory owns every expression: the copy shares the
  // source instead. No later step changes such a node in place, except the delay check, which
  // turns an integer delay constant into the same real for every instance.
  switch (source.GetType()) {
    case OV3Expression::CONSTANT:
      if (IsShareableConstant(source)) {
        copy = &source;
        return 0;
      }
      made = m_Expressions->CreateExpression(file, line, source.GetConstant());
      break;
    case OV3Expression::CURVE: {
      // Curve points are copied one by one, up to the first null item. They belong to this method
      // until the expression is made, which is why a failed creation frees the points along with
      // the list.
      UTList* points = new UTList();
      for (UTListCell* cell = source.GetElements() ? source.GetElements()->GetNthCell(1) : nullptr;
           cell && cell->GetItem(); cell = cell->GetNextCell())
        points->InsertItemLast(OV3CurvePoint::Copy(cell->GetItem()));
      made = m_Expressions->CreateExpression(file, line, points);
      if (!made) points->DeleteWithItems(OV3CurvePoint::Free);
      break;
    }
    case OV3Expression::OPERATOR: {
      if (!source.GetElements()) return 1;
      UTList* arguments = new UTList();
      int result = ForList(source.GetElements(), [&](void* item) -> int {
        if (!item) return 0;
        OV3Expression* argument = nullptr;
        int code = CloneExpression(prefix, *static_cast<OV3Expression*>(item), argument);
        if (!IsGood(code)) return code;
        // An argument that produced nothing is an error rather than a gap: leaving it out would
        // give the operator fewer arguments than its source.
        if (!argument) return 2;
        arguments->InsertItemLast(argument);
        return 0;
      });
      if (!IsGood(result)) {
        // Only the list is deleted here and below; the argument expressions inside it belong to
        // the factory or are the source's own.
        delete arguments;
        return result;
      }
      // Arguments are cloned first, so sharing grows from the leaves up. A call on 1 and 2 gets
      // both constants back and is shared itself; a call on 1 and an element gets a new node for
      // the element, so the call and every operator above it are copied.
      if (IsShareableOperator(source, *arguments)) {
        delete arguments;
        copy = &source;
        return 0;
      }
      // A named call is recreated from its name, the other operators from their identifier.
      made = source.GetOperatorIdentifier() == OV3Expression::BUILTIN
                 ? m_Expressions->CreateExpression(file, line, source.GetName(), arguments)
                 : m_Expressions->CreateExpression(file, line, source.GetOperatorIdentifier(),
                                                   arguments);
      if (!made) delete arguments;
      break;
    }
    case OV3Expression::ELEMENT:
    case OV3Expression::PARAMETER: {
      UTString name;
      bool embedded = false;
      bool resolved = false;
      bool parameter = false;
      // Passing true for parameters lets a name that matches a model parameter stay unprefixed and
      // be recorded as used.
      QualifyAndShareName(prefix, source.GetName(), source.GetIsEmbedded(),
                          source.GetIsResolvedPath(), source.GetIsTemplate(), true, name, embedded,
                          resolved, parameter);
      // The copy becomes a PARAMETER even when the source was an ELEMENT, and it gets no marks.
      if (parameter) {
        made = m_Expressions->CreateExpression(file, line, OV3Expression::PARAMETER, name);
        break;
      }
      made = m_Expressions->CreateExpression(file, line, source.GetType(), name);
      if (made && embedded) made->SetIsEmbedded();
      if (made && resolved) made->SetIsResolvedPath();
      break;
    }
  }
  // A source type that none of the cases handles also ends here, with made still null.
  if (!made) return 2;
  copy = made;
  return 0;
}

// A result of 0 does not promise a copy: an assignment lacking one side gives 0 and leaves copy
// untouched. Expressions and instructions already made when a later part fails need no cleanup
// here, as their factories own them.
int OV3CModelCloner::CloneInstruction(const UTString& prefix, OV3Instruction& source,
                                      OV3Instruction*& copy) {
  if (!m_Instructions) return 2;
  const UTString& file = source.GetFileDeclaration();
  const int line = source.GetLineDeclaration();
  OV3Instruction* made = nullptr;
  switch (source.GetType()) {
    case OV3Instruction::FUNCTION_CALL:
      // A function call cannot be cloned, so it must have been replaced before this point.
      return 1;
    case OV3Instruction::SKIP:
      made = m_Instructions->CreateInstruction(file, line);
      break;
    case OV3Instruction::ASSIGNMENT:
    case OV3Instruction::BIDIRECTIONAL: {
      if (!source.GetLeftHandSide() || !source.GetRightHandSide()) return 0;
      OV3Expression* left = nullptr;
      OV3Expression* right = nullptr;
      int result = CloneExpression(prefix, *source.GetLeftHandSide(), left);
      if (!IsGood(result)) return result;
      if (!left) return 2;
      result = CloneExpression(prefix, *source.GetRightHandSide(), right);
      if (!IsGood(result)) return result;
      if (!right) return 2;
      made = m_Instructions->CreateInstruction(file, line, source.GetType(), left, right);
      break;
    }
    case OV3Instruction::IF_THEN: {
      if (!source.GetCondition() || !source.GetThenInstruction()) return 1;
      OV3Expression* condition = nullptr;
      OV3Instruction* then = nullptr;
      int result = CloneExpression(prefix, *source.GetCondition(), condition);
      if (!IsGood(result)) return result;
      result = CloneInstruction(prefix, *source.GetThenInstruction(), then);
      if (!IsGood(result)) return result;
      made = m_Instructions->CreateInstruction(file, line, condition, then);
      break;
    }
    case OV3Instruction::BLOCK: {
      if (!source.GetBlockOfInstructions()) return 1;
      UTList* instructions = new UTList();
      int result = CloneInstructions(prefix, *source.GetBlockOfInstructions(), *instructions);
      if (!IsGood(result)) {
        // Frees the list alone; the instructions already copied into it stay with the factory.
        delete instructions;
        return result;
      }
      made = m_Instructions->CreateInstruction(file, line, instructions);
      if (!made) delete instructions;
      break;
    }
  }
  if (!made) return 2;
  copy = made;
  return 0;
}

// Serves both the body of a block and the assertion of a node. Copies are appended in source
// order, and instructions that gave no copy are left out.
int OV3CModelCloner::CloneInstructions(const UTString& prefix, UTList& source, UTList& target) {
  return ForList(&source, [&](void* item) -> int {
    if (!item) return 0;
    OV3Instruction* copy = nullptr;
    int result = CloneInstruction(prefix, *static_cast<OV3Instruction*>(item), copy);
    if (IsGood(result) && copy) target.InsertItemLast(copy);
    return result;
  });
}

// Only the value is qualified. The name stays as it is because an attribute is looked up inside
// its own element, where no prefix applies. An attribute without a value is left out with result
// 0.
int OV3CModelCloner::CloneAttribute(const UTString& prefix, OV3Attribute& source,
                                    OV3Attribute*& copy) {
  if (!source.GetExpression()) return 0;
  if (!m_Attributes) return 2;
  OV3Expression* value = nullptr;
  int result = CloneExpression(prefix, *source.GetExpression(), value);
  if (!IsGood(result)) return result;
  OV3Attribute* made = m_Attributes->NewAttribute(
      source.GetFileDeclaration(), source.GetLineDeclaration(), source.GetName(), value, false);
  if (!made) return 2;
  copy = made;
  return result;
}

int OV3CModelCloner::CloneAttributes(const UTString& prefix, UTAVLTree& source,
                                     UTAVLTree& target) {
  return ForTree(&source, [&](void* item) -> int {
    if (!item) return 0;
    OV3Attribute* copy = nullptr;
    int result = CloneAttribute(prefix, *static_cast<OV3Attribute*>(item), copy);
    // No duplicate check as for variables or events: names are unchanged and the callers here pass
    // a new tree, so a clash could only come from the source.
    if (IsGood(result) && copy) target.InsertItem(copy);
    return result;
  });
}

int OV3CModelCloner::CloneVariable(const UTString& prefix, OV3Variable& source,
                                   OV3Variable*& copy) {
  // The tree is made even when the source has no attributes, so the copy always gets one. On
  // failure only the tree is deleted, since the attributes belong to their factory.
  UTAVLTree* attributes = new UTAVLTree(OV3NamedElement::CompareByName);
  if (source.GetAttributes()) {
    int result = CloneAttributes(prefix, *source.GetAttributes(), *attributes);
    if (!IsGood(result)) {
      delete attributes;
      return result;
    }
  }
  OV3TypedElement::Type type = source.GetType();
  OV3Variable::Kind kind = source.GetKind();
  // The declared name goes through the same recent names as the references in expressions, so a
  // variable and nearby uses of it can hold one text.
  copy = new OV3Variable(source.GetFileDeclaration(), source.GetLineDeclaration(),
                         ShareRecentText(DeclaredName(prefix, source.GetName())), type, kind,
                         attributes, source.GetTypeName());
  return 0;
}

int OV3CModelCloner::CloneVariables(const UTString& prefix, UTAVLTree& source,
                                    UTAVLTree& target) {
  return ForTree(&source, [&](void* item) -> int {
    if (!item) return 0;
    OV3Variable* copy = nullptr;
    int result = CloneVariable(prefix, *static_cast<OV3Variable*>(item), copy);
    if (!IsGood(result) || !copy) return result;
    // Variables are made with plain new and have no factory behind them, so InsertUnique can
    // delete a refused copy outright. The same holds for parameters, observers and events.
    return InsertUnique(target, copy, &OV3CMessenger::ReportErrorFlatAlreadyDeclaredVariable);
  });
}

int OV3CModelCloner::CloneParameter(const UTString& prefix, OV3Parameter& source,
                                    OV3Parameter*& copy) {
  if (!source.GetExpression()) return 0;
  OV3Expression* value = nullptr;
  // The value is cloned before the parameter object is made, so an early return leaves nothing to
  // delete.
  int result = CloneExpression(prefix, *source.GetExpression(), value);
  if (!IsGood(result)) return result;
  OV3TypedElement::Type type = source.GetType();
  copy = new OV3Parameter(source.GetFileDeclaration(), source.GetLineDeclaration(),
                          ShareRecentText(DeclaredName(prefix, source.GetName())), type, value,
                          source.GetTypeName());
  return 0;
}

int OV3CModelCloner::CloneParameters(const UTString& prefix, UTAVLTree& source,
                                     UTAVLTree& target) {
  return ForTree(&source, [&](void* item) -> int {
    if (!item) return 0;
    OV3Parameter* copy = nullptr;
    int result = CloneParameter(prefix, *static_cast<OV3Parameter*>(item), copy);
    if (!IsGood(result) || !copy) return result;
    return InsertUnique(target, copy, &OV3CMessenger::ReportErrorFlatAlreadyDeclaredParameter);
  });
}

int OV3CModelCloner::CloneObserver(const UTString& prefix, OV3Observer& source,
                                   OV3Observer*& copy) {
  if (!source.GetExpression()) return 0;
  OV3Expression* value = nullptr;
  int result = CloneExpression(prefix, *source.GetExpression(), value);
  if (!IsGood(result)) return result;
  OV3TypedElement::Type type = source.GetType();
  // OV3Observer takes the type name before the value, the reverse of OV3Parameter.
  copy = new OV3Observer(source.GetFileDeclaration(), source.GetLineDeclaration(),
                         ShareRecentText(DeclaredName(prefix, source.GetName())), type,
                         source.GetTypeName(), value);
  return 0;
}

int OV3CModelCloner::CloneObservers(const UTString& prefix, UTAVLTree& source,
                                    UTAVLTree& target) {
  return ForTree(&source, [&](void* item) -> int {
    if (!item) return 0;
    OV3Observer* copy = nullptr;
    int result = CloneObserver(prefix, *static_cast<OV3Observer*>(item), copy);
    if (!IsGood(result) || !copy) return result;
    return InsertUnique(target, copy, &OV3CMessenger::ReportErrorFlatAlreadyDeclaredObserver);
  });
}

int OV3CModelCloner::CloneEvent(const UTString& prefix, OV3Event& source, OV3Event*& copy) {
  UTAVLTree* attributes = new UTAVLTree(OV3NamedElement::CompareByName);
  if (source.GetAttributes()) {
    int result = CloneAttributes(prefix, *source.GetAttributes(), *attributes);
    if (!IsGood(result)) {
      delete attributes;
      return result;
    }
  }
  UTString name;
  bool embedded = false;
  bool resolved = false;
  bool parameter = false;
  // Unlike a variable, an event can carry marks or a "main." or "owner." path, so its name is
  // qualified like a reference. With false for parameters, an event named like a model parameter
  // is still prefixed and does not count as a use of it.
  QualifyAndShareName(prefix, source.GetName(), source.GetIsEmbedded(), source.GetIsResolvedPath(),
                      false, false, name, embedded, resolved, parameter);
  OV3Event* made =
      new OV3Event(source.GetFileDeclaration(), source.GetLineDeclaration(), name, attributes);
  if (embedded) made->SetIsEmbedded();
  if (resolved) made->SetIsResolvedPath();
  copy = made;
  return 0;
}

int OV3CModelCloner::CloneEvents(const UTString& prefix, UTAVLTree& source, UTAVLTree& target) {
  return ForTree(&source, [&](void* item) -> int {
    if (!item) return 0;
    OV3Event* copy = nullptr;
    int result = CloneEvent(prefix, *static_cast<OV3Event*>(item), copy);
    if (!IsGood(result) || !copy) return result;
    // Absolute names can meet here: "main.e" copied under "a." and again under "b." gives "e" both
    // times, and the second is reported as a duplicate.
    return InsertUnique(target, copy, &OV3CMessenger::ReportErrorFlatAlreadyDeclaredEvent);
  });
}

int OV3CModelCloner::CloneSynchronizedEvent(const UTString& prefix, OV3SynchronizedEvent& source,
                                            OV3SynchronizedEvent*& copy) {
  const UTString& file = source.GetFileDeclaration();
  const int line = source.GetLineDeclaration();
  // Type 0 refers to an event by name and type 1 carries a guard with an action; any other type,
  // or a type 1 lacking either part, gives 1.
  if (source.GetType() == 0) {
    UTString name;
    bool embedded = false;
    bool resolved = false;
    bool parameter = false;
    QualifyAndShareName(prefix, source.GetName(), source.GetIsEmbedded(),
                        source.GetIsResolvedPath(), source.GetIsTemplate(), false, name, embedded,
                        resolved, parameter);
    OV3SynchronizedEvent* made = new OV3SynchronizedEvent(file, line, name, source.IsMandatory());
    if (embedded) made->SetIsEmbedded();
    if (resolved) made->SetIsResolvedPath();
    copy = made;
    return 0;
  }
  if (source.GetType() != 1 || !source.GetGuard() || !source.GetAction()) return 1;
  OV3Expression* guard = nullptr;
  OV3Instruction* action = nullptr;
  int result = CloneExpression(prefix, *source.GetGuard(), guard);
  if (!IsGood(result)) return result;
  result = CloneInstruction(prefix, *source.GetAction(), action);
  if (!IsGood(result)) return result;
  copy = new OV3SynchronizedEvent(file, line, guard, action, true);
  return 0;
}

int OV3CModelCloner::CloneTransition(const UTString& prefix, OV3Transition& source,
                                     OV3Transition*& copy) {
  UTList* members = new UTList();
  int result = ForList(source.GetSynchronizedEvents(), [&](void* item) -> int {
    if (!item) return 0;
    OV3SynchronizedEvent* member = nullptr;
    int code = CloneSynchronizedEvent(prefix, *static_cast<OV3SynchronizedEvent*>(item), member);
    if (IsGood(code) && member) members->InsertItemLast(member);
    return code;
  });
  if (!IsGood(result)) {
    // Members are made with plain new, unlike expressions and instructions, so here the items must
    // be freed together with the list.
    members->DeleteWithItems(OV3SynchronizedEvent::Free);
    return result;
  }
  UTString name;
  bool embedded = false;
  bool resolved = false;
  bool parameter = false;
  QualifyAndShareName(prefix, source.GetName(), source.GetIsEmbedded(), source.GetIsResolvedPath(),
                      false, false, name, embedded, resolved, parameter);
  OV3Transition* made =
      new OV3Transition(source.GetFileDeclaration(), source.GetLineDeclaration(), name, members);
  if (embedded) made->SetIsEmbedded();
  if (resolved) made->SetIsResolvedPath();
  copy = made;
  return 0;
}

// Transitions go into a list with no check on names, so several with the same name are all kept,
// in source order.
int OV3CModelCloner::CloneTransitions(const UTString& prefix, UTList& source, UTList& target) {
  return ForList(&source, [&](void* item) -> int {
    if (!item) return 0;
    OV3Transition* copy = nullptr;
    int result = CloneTransition(prefix, *static_cast<OV3Transition*>(item), copy);
    if (IsGood(result) && copy) target.InsertItemLast(copy);
    return result;
  });
}

// Hidden events are bare names, so each is copied into a new string built with DeclaredName; marks
// and path words play no part.
int OV3CModelCloner::CloneHiddenEvents(const UTString& prefix, UTList& source, UTList& target) {
  ForList(&source, [&](void* item) -> int {
    if (item) target.InsertItemLast(new UTString(DeclaredName(prefix, *static_cast<UTString*>(item))));
    return 0;
  });
  return 0;
}

int OV3CModelCloner::CloneFlatNode(const UTString& prefix, OV3FlatNode& node,
                                   UTAVLTree& variables, UTAVLTree& events,
                                   UTAVLTree& parameters, UTAVLTree& observers,
                                   UTList& transitions, UTList& hiddenEvents, UTList& assertion) {
  // Must be set before anything is cloned, because CloneName reads it for every name of the node.
  // It keeps its value until the next node.
  m_IsClassWithBlocks = node.GetIsClassWithBlock();
  int result = 0;
  // Collections the node lacks are skipped, and the first bad result stops the kinds that follow.
  // The targets are not rolled back: what was copied before the failure stays in them.
  if (node.GetVariables()) result = CloneVariables(prefix, *node.GetVariables(), variables);
  if (IsGood(result) && node.GetEvents()) result = CloneEvents(prefix, *node.GetEvents(), events);
  if (IsGood(result) && node.GetParameters())
    result = CloneParameters(prefix, *node.GetParameters(), parameters);
  if (IsGood(result) && node.GetObservers())
    result = CloneObservers(prefix, *node.GetObservers(), observers);
  if (IsGood(result) && node.GetTransitions())
    result = CloneTransitions(prefix, *node.GetTransitions(), transitions);
  if (IsGood(result) && node.GetHiddenEvents())
    result = CloneHiddenEvents(prefix, *node.GetHiddenEvents(), hiddenEvents);
  if (IsGood(result) && node.GetAssertion())
    result = CloneInstructions(prefix, *node.GetAssertion(), assertion);
  return result;
}
