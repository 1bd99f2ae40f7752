// OV3CChecker: semantic checks of the Orvane model, class pruning, symbol-value rewriting, delay
// completion and the variable-use checks of actions and assertions.
#include "ov3c/compiler/OV3CChecker.h"

#include <set>
#include <string>
#include <vector>

#include "ov3c/compiler/OV3CWalk.h"
#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3AttributeFactory.h"
#include "ov3c/frontend/OV3Block.h"
#include "ov3c/frontend/OV3CDataMemory.h"
#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3CModelGenerator.h"
#include "ov3c/frontend/OV3Class.h"
#include "ov3c/frontend/OV3EmbeddedElement.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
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
#include "utility/UTString.h"
#include "utility/UTVariant.h"

using ov3cwalk::Find;
using ov3cwalk::ForList;
using ov3cwalk::ForTree;
using ov3cwalk::IsGood;

namespace {

// Each use in this file tests the result for null first, so without a messenger the checks still
// run, set their flags and return their codes; just the reports are dropped.
OV3CMessenger* Messenger() { return OV3CMessenger::Get(); }

// False when there is no grammar manager or no data memory. CheckOV3Model asks once, after
// pruning, and passes the answer on; when it is false no bare identifier is turned into a symbol
// constant.
bool HasSymbolVariable() {
  OV3CGrammarManager* manager = OV3CGrammarManager::Get();
  OV3CDataMemory* memory = manager ? manager->GetDataMemory() : nullptr;
  return memory && memory->GetHasSymbolVariable();
}

// Order of the tree of classes on the current use path: by address, only membership matters.
int CompareAddresses(void* a, void* b) {
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

// Matches an expression that is itself a plain name. A name inside an operator does not count, and
// null gives false, so callers can pass an optional expression directly.
bool IsReference(const OV3Expression* expression) {
  return expression && (expression->GetType() == OV3Expression::ELEMENT ||
                        expression->GetType() == OV3Expression::PARAMETER);
}

// A named call is an OPERATOR whose identifier is BUILTIN: GetName holds the function name and
// GetElements the arguments. The delay check needs this to tell a call from an arithmetic
// operator.
bool IsNamedCall(const OV3Expression* expression) {
  return expression && expression->GetType() == OV3Expression::OPERATOR &&
         expression->GetOperatorIdentifier() == OV3Expression::BUILTIN;
}

// Reports a name shared by two elements of one node.
void ReportSameName(bool& errorsFound, const OV3NamedElement& element,
                    const OV3NamedElement* other) {
  // A null other means the lookup found no clash, so callers can pass the result of Find without
  // testing it.
  if (!other) return;
  if (Messenger())
    Messenger()->RepportErrorElementsWithSameName(
        element.GetName(), element.GetFileDeclaration(), element.GetLineDeclaration(),
        other->GetFileDeclaration(), other->GetLineDeclaration());
  errorsFound = true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The model check.

int OV3CChecker::CheckOV3Model(OV3Model& model) {
  // A top-level block other than the main element may extend a class that only it uses: the
  // pruning removes that class, which is then not undefined, only unused.
  std::set<std::string> pruned;
  // All class names are gathered before the pruning, because the pruning replaces the model's
  // class tree and frees what it leaves out.
  ForTree(model.GetClasses(), [&](void* item) -> int {
    if (item) pruned.insert(static_cast<OV3NamedElement*>(item)->GetName().ToCString());
    return 0;
  });
  // This must come before the other checks: it swaps the class tree, so what follows sees the
  // classes the main element needs and no others.
  int result = CheckClassesInMainElement(model);
  // GetClasses now returns the pruned tree, so erasing its names leaves exactly the removed ones.
  // With classes A, B and C and only A used, the set goes from {A, B, C} to {B, C}.
  ForTree(model.GetClasses(), [&](void* item) -> int {
    if (item) pruned.erase(static_cast<OV3NamedElement*>(item)->GetName().ToCString());
    return 0;
  });
  if (!IsGood(result)) return result;
  // Two kinds of failure are kept apart from here on. A reported model error sets this flag and
  // the checks go on, so one run can report many errors; a nonzero code means a missing object or
  // a failed creation and ends the check.
  bool errorsFound = false;
  result = CheckParametersConsistency(errorsFound, model);
  if (result != 0) return result;
  const bool symbols = HasSymbolVariable();

  result = 0;
  // Classes are checked without the pruned names. The walk put each declared class that a
  // surviving class extends into the tree as well, so a name not found here was never declared.
  if (UTAVLTree* classes = model.GetClasses()) {
    UTAVLTreeCursor cursor(*classes);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem() && result == 0; cursor.Increment())
      result = CheckNode(errorsFound, static_cast<OV3StructuralNode*>(cursor.GetItem()), model,
                         true, symbols, nullptr);
  }
  if (result != 0) return result;
  // Top-level blocks get the pruned names, since the walk started at the main element and a block
  // outside it may extend a class that has just been removed.
  if (UTAVLTree* blocks = model.GetBlocks()) {
    UTAVLTreeCursor cursor(*blocks);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem() && result == 0; cursor.Increment())
      result = CheckNode(errorsFound, static_cast<OV3StructuralNode*>(cursor.GetItem()), model,
                         false, symbols, &pruned);
  }
  if (result != 0) return result;

  // The main element goes through the same checks as the other nodes, followed by those of its
  // direct blocks. Meeting a node a second time does not rewrite it again: a symbol already turned
  // into a constant is no longer an ELEMENT, and an init already turned into a parameter reference
  // is no longer a CONSTANT.
  if (OV3StructuralNode* main = model.GetMainElement()) {
    if (CheckParametersNameConsistency(errorsFound, main->GetParameters()) == 1) return 1;
    if (CheckObserversNameConsistency(errorsFound, main->GetObservers()) == 1) return 1;
    if (CheckVariablesInitResetConsistency(errorsFound, main->GetVariables(), model.GetDomains(),
                                           main->GetParameters()) == 1)
      return 1;
    if (CheckVariablesSeveralDeclaration(errorsFound, main->GetVariables(),
                                         main->GetExtendedClasses()) == 1)
      return 1;
    if (CheckVariablesNameConsistency(errorsFound, main->GetVariables()) == 1) return 1;
    if (CheckEventsNameConsistency(errorsFound, main->GetEvents()) == 1) return 1;
    if (UTAVLTree* blocks = main->GetDeclaredBlocks()) {
      UTAVLTreeCursor cursor(*blocks);
      for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem() && result == 0;
           cursor.Increment()) {
        OV3StructuralNode* block = static_cast<OV3StructuralNode*>(cursor.GetItem());
        if (!block) return 1;
        result = CheckVariablesInitResetConsistency(errorsFound, block->GetVariables(),
                                                    model.GetDomains(), block->GetParameters());
        if (result == 1) return 1;
        result = CheckVariablesSeveralDeclaration(errorsFound, block->GetVariables(),
                                                  block->GetExtendedClasses());
        if (result == 1) return 1;
        // No pruned names are needed here. The pruning walk went through the main element's blocks
        // too, so a declared class that this block extends is still in the tree.
        result = CheckExtendedClassesConsistency(errorsFound, *block, model.GetClasses());
        if (result == 1) return 1;
        // A code 2 from the rewrite, a constant that could not be created, does not return at
        // once: it stops the loop through its condition and is returned just after it.
        if (symbols) result = RewriteSymbolValue(*block, model);
        if (result == 1) return 1;
      }
      if (result != 0) return result;
    }
    if (CheckExtendedClassesConsistency(errorsFound, *main, model.GetClasses()) == 1) return 1;
    // The main element may be a block or a class. The choice matters because the class variant
    // also reads the virtual embeds, which needs an OV3Class.
    result = main->IsBlock() ? CheckNamesConsistencyInBlock(errorsFound, *main, model.GetClasses())
                             : CheckNamesConsistencyInClass(errorsFound, *main, model.GetClasses());
    if (result == 1) return 1;
    if (symbols) {
      result = RewriteSymbolValue(*main, model);
      if (result != 0) return result;
    }
  }
  // 3 means that the checks ran to the end and at least one error was reported; 0 means that none
  // was. Codes for missing objects, failed creation or recursion have left the method before this
  // point.
  return errorsFound ? 3 : 0;
}

// Runs the checks of one class or top-level block. Errors in the model go to errorsFound and do
// not stop the sequence; a return of 1 means a null item or a missing tree. The symbol rewrite
// comes last and its code becomes the result, so the name checks see the node as it was declared.
int OV3CChecker::CheckNode(bool& errorsFound, OV3StructuralNode* node, OV3Model& model,
                           bool isClass, bool symbols, const std::set<std::string>* pruned) {
  if (!node) return 1;
  if (CheckParametersNameConsistency(errorsFound, node->GetParameters()) == 1) return 1;
  if (CheckObserversNameConsistency(errorsFound, node->GetObservers()) == 1) return 1;
  if (CheckVariablesInitResetConsistency(errorsFound, node->GetVariables(), model.GetDomains(),
                                         node->GetParameters()) == 1)
    return 1;
  if (CheckVariablesSeveralDeclaration(errorsFound, node->GetVariables(),
                                       node->GetExtendedClasses()) == 1)
    return 1;
  if (CheckVariablesNameConsistency(errorsFound, node->GetVariables()) == 1) return 1;
  if (CheckEventsNameConsistency(errorsFound, node->GetEvents()) == 1) return 1;
  // Without removed classes the plain check is enough. Otherwise the extends list is walked here,
  // so that a removed class can be told from an undeclared one.
  if (pruned && !pruned->empty()) {
    int checked = ForList(node->GetExtendedClasses(), [&](void* item) -> int {
      OV3ExtendedElement* element = static_cast<OV3ExtendedElement*>(item);
      if (!element) return 1;
      // Both a removed and an undeclared class are absent from the tree, and the lookup gives 3
      // for both. Only the set tells them apart: if C was pruned and D never declared, "extends C"
      // is accepted and "extends D" is reported.
      if (pruned->count(element->GetName().ToCString()) ||
          CheckExtendedClassConsistency(&element->GetName(), model.GetClasses()) != 3)
        return 0;
      if (Messenger())
        Messenger()->ReportErrorUndefinedExtendedClass(element->GetName(), node->GetName(),
                                                       element->GetFileDeclaration(),
                                                       element->GetLineDeclaration());
      errorsFound = true;
      return 0;
    });
    if (checked == 1) return 1;
  } else if (CheckExtendedClassesConsistency(errorsFound, *node, model.GetClasses()) == 1) {
    return 1;
  }
  int result = isClass ? CheckNamesConsistencyInClass(errorsFound, *node, model.GetClasses())
                       : CheckNamesConsistencyInBlock(errorsFound, *node, model.GetClasses());
  // A rewrite after result 1 would work on a node whose parts are incomplete, so it is skipped
  // then.
  if (result != 1 && symbols) result = RewriteSymbolValue(*node, model);
  return result;
}

// The model builder runs this check itself; the checker offers the same operation.
int OV3CChecker::CheckMainElement(OV3CDataMemory* memory, const UTString& name) {
  return OV3CModelGenerator::CheckMainElement(memory, name);
}

// ---------------------------------------------------------------------------------------------
// Class pruning.

int OV3CChecker::CheckClassesInMainElement(OV3Model& model) {
  // Replaces the model's class tree by one holding just the classes reachable from the main
  // element through extends, declared blocks and variable types, and frees the rest. Returns 1
  // when the model has no class tree or no main element, and the walk's code, 4 for a recursion,
  // when the walk fails.
  UTAVLTree* classes = model.GetClasses();
  OV3StructuralNode* main = model.GetMainElement();
  if (!classes || !main) return 1;
  // The new tree uses the name order, which lets InsertItemUnique recognise a class that has
  // already been reached. Until the swap below, both trees point to the same class objects.
  UTAVLTree* used = new UTAVLTree(OV3NamedElement::CompareByName);
  int result = CheckClassesInStructuralNode(*classes, *used, *main);
  // On failure the model still has its old tree with all its classes, so only the new tree is
  // dropped.
  if (!IsGood(result)) {
    delete used;
    return result;
  }
  model.SetClasses(used);
  // The surviving classes must leave the old tree before DeleteWithItems runs. That call frees
  // every item still in it, and the model would otherwise be left pointing to freed classes.
  result = RemoveItemsIntoOldClasses(*classes, *used);
  classes->DeleteWithItems(OV3Class::Free);
  return result;
}

int OV3CChecker::CheckClassesInStructuralNode(UTAVLTree& classes, UTAVLTree& used,
                                              OV3StructuralNode& node) {
  // The path starts with the node itself when it is a class, so a class that leads back to the
  // starting point is found as a cycle. A block is not put on the path, because only classes are
  // looked up there.
  UTAVLTree onPath(CompareAddresses);
  if (!node.IsBlock()) onPath.InsertItem(&node);
  return CheckClassesWalk(classes, used, onPath, node);
}

// Each class is walked once, when it first enters the used tree; the classes being walked form
// the current path, so meeting one of them again is a cycle through other classes, which the
// parent-chain tests cannot see (classes have no parent).
int OV3CChecker::CheckClassesWalk(UTAVLTree& classes, UTAVLTree& used, UTAVLTree& onPath,
                                  OV3StructuralNode& node) {
  // Enters a class found by name and walks it. If two classes B and C both extend D, D is walked
  // through B, and through C InsertItemUnique fails and gives 0 without a second walk. The path
  // test has to come before this call: a class on the path is already in the used tree, so a cycle
  // would look like a class that is simply done.
  auto enter = [&](OV3StructuralNode* aClass) -> int {
    if (!used.InsertItemUnique(aClass)) return 0;
    onPath.InsertItem(aClass);
    int result = CheckClassesWalk(classes, used, onPath, *aClass);
    // The class leaves the path once its walk ends. Otherwise the second use of a shared class,
    // such as D reached through B and then through C, would be reported as a cycle.
    onPath.RemoveItem(aClass);
    return result;
  };
  int result = ForList(node.GetExtendedClasses(), [&](void* item) -> int {
    OV3ExtendedElement* element = static_cast<OV3ExtendedElement*>(item);
    if (!element) return 1;
    // Catches a class extended from inside itself, for example by a block nested in it. The method
    // has already reported the error, so only the code is returned.
    if (CheckRecursiveClassExtends(*element, node)) return 4;
    OV3StructuralNode* aClass = Find<OV3StructuralNode>(&classes, element->GetName());
    // An unknown name is not an error during pruning. CheckExtendedClassesConsistency reports it
    // later, with the name of the extending node.
    if (!aClass) return 0;
    // Take A extending B and B extending A. The walk enters A, then B with both on the path; B's
    // extends finds A there and the result is 4.
    if (onPath.LookForItem(CompareAddresses, aClass)) {
      if (Messenger())
        Messenger()->ReportErrorRecursiveClassExtends(
            element->GetName(), element->GetFileDeclaration(), element->GetLineDeclaration());
      return 4;
    }
    return enter(aClass);
  });
  if (!IsGood(result)) return result;
  // A nested block shares the path of the class around it, so what the block extends or
  // instantiates counts as used by that class and can close a cycle through it.
  result = ForTree(node.GetDeclaredBlocks(), [&](void* item) -> int {
    if (!item) return 1;
    return CheckClassesWalk(classes, used, onPath, *static_cast<OV3StructuralNode*>(item));
  });
  if (!IsGood(result)) return result;
  return ForTree(node.GetVariables(), [&](void* item) -> int {
    OV3Variable* variable = static_cast<OV3Variable*>(item);
    if (!variable) return 1;
    if (CheckRecursiveClassUseVariable(*variable, node)) return 4;
    OV3StructuralNode* aClass = Find<OV3StructuralNode>(&classes, variable->GetTypeName());
    // A variable whose type is not a class, such as one typed by a domain, adds nothing to the
    // used tree.
    if (!aClass) return 0;
    // A class that contains an instance of itself through other classes could never be fully
    // expanded, so it is refused in the same way as recursive inheritance, with its own message.
    if (onPath.LookForItem(CompareAddresses, aClass)) {
      if (Messenger())
        Messenger()->ReportErrorRecursiveClassUse(variable->GetName(), aClass->GetName(),
                                                  variable->GetFileDeclaration(),
                                                  variable->GetLineDeclaration());
      return 4;
    }
    return enter(aClass);
  });
}

// Takes each used class out of the old tree without freeing it; from then on just the used tree
// holds it. A null item gives 1.
int OV3CChecker::RemoveItemsIntoOldClasses(UTAVLTree& oldClasses, UTAVLTree& used) {
  return ForTree(&used, [&](void* item) -> int {
    if (!item) return 1;
    oldClasses.RemoveItem(item);
    return 0;
  });
}

// Only classes of the chain count: a block may share its name with a class without using
// itself.
bool OV3CChecker::CheckRecursiveClassExtends(OV3ExtendedElement& element,
                                             OV3StructuralNode& node) {
  for (OV3StructuralNode* current = &node; current; current = current->GetParent()) {
    if (!current->IsBlock() && current->GetName().Equals(element.GetName())) {
      if (Messenger())
        Messenger()->ReportErrorRecursiveClassExtends(
            element.GetName(), element.GetFileDeclaration(), element.GetLineDeclaration());
      return true;
    }
  }
  return false;
}

// Follows the parents from the node outwards, like the extends test, but for a variable's type. A
// variable of type C in a block nested in class C is caught here: the block is skipped, its parent
// C matches, and the caller returns 4.
bool OV3CChecker::CheckRecursiveClassUseVariable(OV3Variable& variable, OV3StructuralNode& node) {
  // A variable without a type name cannot be an instance of a class, so the chain need not be
  // searched.
  if (variable.GetTypeName().IsEmpty()) return false;
  for (OV3StructuralNode* current = &node; current; current = current->GetParent()) {
    if (!current->IsBlock() && current->GetName().Equals(variable.GetTypeName())) {
      if (Messenger())
        Messenger()->ReportErrorRecursiveClassUse(variable.GetName(), current->GetName(),
                                                  variable.GetFileDeclaration(),
                                                  variable.GetLineDeclaration());
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Parameters, observers and self-naming values.

int OV3CChecker::CheckParametersConsistency(bool& errorsFound, OV3Model& model) {
  // The parameters of blocks and classes, at any depth, must name a known type too: the GTS
  // model would carry the unknown name as the parameter's type, which no reader accepts.
  // Explicit stack: blocks may nest deeply; a node met twice (the main element is also in the
  // trees) is checked once.
  std::vector<OV3StructuralNode*> pending;
  std::set<OV3StructuralNode*> seen;
  // Null items are dropped here, so whatever is popped from the stack can be used without a test.
  auto push = [&](void* item) -> int {
    if (item) pending.push_back(static_cast<OV3StructuralNode*>(item));
    return 0;
  };
  // The class tree is the pruned one, so parameters of removed classes are not checked.
  ForTree(model.GetClasses(), push);
  ForTree(model.GetBlocks(), push);
  push(model.GetMainElement());
  while (!pending.empty()) {
    OV3StructuralNode* node = pending.back();
    pending.pop_back();
    // insert gives false in second when the node was seen before. This also keeps its nested
    // blocks from being pushed again.
    if (!seen.insert(node).second) continue;
    ForTree(node->GetParameters(), [&](void* item) -> int {
      OV3Parameter* parameter = static_cast<OV3Parameter*>(item);
      if (!parameter || parameter->GetTypeName().IsEmpty() ||
          CheckType(parameter->GetTypeName(), model))
        return 0;
      if (Messenger())
        Messenger()->ReportUndefinedType(parameter->GetName(), parameter->GetTypeName(),
                                         parameter->GetFileDeclaration(),
                                         parameter->GetLineDeclaration());
      errorsFound = true;
      return 0;
    });
    ForTree(node->GetDeclaredBlocks(), push);
  }
  // The model's own parameters are tested for self-reference here too. Those of classes and blocks
  // are tested for it later, by CheckParametersNameConsistency. A null item also counts as a
  // failure here, while the node loop above passes over it.
  int result = ForTree(model.GetParameters(), [&](void* item) -> int {
    OV3Parameter* parameter = static_cast<OV3Parameter*>(item);
    if (!parameter) return 1;
    if (!parameter->GetTypeName().IsEmpty() && !CheckType(parameter->GetTypeName(), model)) {
      if (Messenger())
        Messenger()->ReportUndefinedType(parameter->GetName(), parameter->GetTypeName(),
                                         parameter->GetFileDeclaration(),
                                         parameter->GetLineDeclaration());
      errorsFound = true;
    }
    if (CheckExpressionNamesTheName(parameter->GetName(), parameter->GetExpression())) {
      if (Messenger())
        Messenger()->ReportErrorExpressionNamesTheName(
            parameter->GetName(), parameter->GetFileDeclaration(), parameter->GetLineDeclaration());
      errorsFound = true;
    }
    return 0;
  });
  return result == 1 ? 1 : 0;
}

// "Distribution" is accepted without a declaration; any other name has to be a domain of the
// model. Both callers skip empty type names before they ask.
bool OV3CChecker::CheckType(const UTString& typeName, OV3Model& model) {
  if (typeName.Equals(UTString("Distribution"))) return true;
  return Find<OV3NamedElement>(model.GetDomains(), typeName) != nullptr;
}

namespace {

// Shared by parameters and observers, which both hold one value. A value naming its own element is
// reported and the walk goes on; just a null item gives 1.
template <class T>
int CheckValuesNameTheirName(bool& errorsFound, UTAVLTree* elements) {
  int result = ForTree(elements, [&](void* item) -> int {
    T* element = static_cast<T*>(item);
    if (!element) return 1;
    if (OV3CChecker::CheckExpressionNamesTheName(element->GetName(), element->GetExpression())) {
      if (Messenger())
        Messenger()->ReportErrorExpressionNamesTheName(
            element->GetName(), element->GetFileDeclaration(), element->GetLineDeclaration());
      errorsFound = true;
    }
    return 0;
  });
  return result == 1 ? 1 : 0;
}

// Variables and events have values in their attributes, so each attribute is compared with the
// name of the element that holds it. The report gives the attribute's name but the element's file
// and line.
template <class T>
int CheckAttributesNameTheirElement(bool& errorsFound, UTAVLTree* elements) {
  int result = ForTree(elements, [&](void* item) -> int {
    T* element = static_cast<T*>(item);
    if (!element) return 1;
    return ForTree(element->GetAttributes(), [&](void* value) -> int {
      OV3Attribute* attribute = static_cast<OV3Attribute*>(value);
      if (!attribute) return 1;
      if (OV3CChecker::CheckExpressionNamesTheName(element->GetName(),
                                                   attribute->GetExpression())) {
        if (Messenger())
          Messenger()->ReportErrorAttributeExpressionNamesTheName(
              element->GetName(), attribute->GetName(), element->GetFileDeclaration(),
              element->GetLineDeclaration());
        errorsFound = true;
      }
      return 0;
    });
  });
  return result == 1 ? 1 : 0;
}

}  // namespace

int OV3CChecker::CheckParametersNameConsistency(bool& errorsFound, UTAVLTree* parameters) {
  return CheckValuesNameTheirName<OV3Parameter>(errorsFound, parameters);
}

int OV3CChecker::CheckObserversNameConsistency(bool& errorsFound, UTAVLTree* observers) {
  return CheckValuesNameTheirName<OV3Observer>(errorsFound, observers);
}

int OV3CChecker::CheckVariablesNameConsistency(bool& errorsFound, UTAVLTree* variables) {
  return CheckAttributesNameTheirElement<OV3Variable>(errorsFound, variables);
}

int OV3CChecker::CheckEventsNameConsistency(bool& errorsFound, UTAVLTree* events) {
  return CheckAttributesNameTheirElement<OV3Event>(errorsFound, events);
}

// Only a value that is itself the reference matches. For a parameter p, the value "p" is caught,
// while "p + 1" is an OPERATOR and gives false.
bool OV3CChecker::CheckExpressionNamesTheName(const UTString& name, OV3Expression* expression) {
  return IsReference(expression) && expression->GetName().Equals(name);
}

// Only a constant that is not a double gives false. Null and non-constant expressions give true,
// since their type is not judged here.
bool OV3CChecker::CheckIsRealConstantValue(OV3Expression* expression) {
  if (!expression || expression->GetType() != OV3Expression::CONSTANT) return true;
  return expression->GetConstant().IsDouble();
}

// ---------------------------------------------------------------------------------------------
// Init and reset.

int OV3CChecker::CheckVariablesInitResetConsistency(bool& errorsFound, UTAVLTree* variables,
                                                    UTAVLTree* domains, UTAVLTree* parameters) {
  if (!variables) return 0;
  int result = 0;
  UTAVLTreeCursor cursor(*variables);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem() && result == 0; cursor.Increment()) {
    OV3Variable* variable = static_cast<OV3Variable*>(cursor.GetItem());
    if (!variable) return 1;
    // Class instances and other non-atomic variables are not required to have an init or a reset,
    // so they are passed over.
    if (!CheckIsAtomicVariable(*variable, domains)) continue;
    result = CheckVariableInitResetConsistency(errorsFound, *variable);
    // The refresh replaces values and leaves attribute names alone, so it cannot change the counts
    // just checked. It is skipped after a 1, when the attributes are missing or hold a null item.
    if (result != 1) result = RefreshVariableAccordingSymbolParameter(*variable, parameters);
  }
  return result;
}

// The basic types are atomic. A NAMED variable is atomic only when its type is a declared domain;
// if the name is that of a class, the variable is an instance and the result is false.
bool OV3CChecker::CheckIsAtomicVariable(OV3Variable& variable, UTAVLTree* domains) {
  switch (variable.GetType()) {
    case OV3TypedElement::BOOLEAN:
    case OV3TypedElement::INTEGER:
    case OV3TypedElement::REAL:
    case OV3TypedElement::SYMBOL:
      return true;
    case OV3TypedElement::NAMED:
      return Find<OV3NamedElement>(domains, variable.GetTypeName()) != nullptr;
  }
  return false;
}

// An atomic variable needs exactly one of init and reset, exactly once. Breaking this rule sets
// errorsFound and still returns 0; 1 is kept for a missing attribute tree or a null attribute.
int OV3CChecker::CheckVariableInitResetConsistency(bool& errorsFound, OV3Variable& variable) {
  if (!variable.GetAttributes()) return 1;
  int inits = 0;
  int resets = 0;
  const UTString init("init");
  const UTString reset("reset");
  // The attributes are counted one by one instead of looked up, because a lookup would show that a
  // name exists but not that it was given twice.
  int result = ForTree(variable.GetAttributes(), [&](void* item) -> int {
    OV3Attribute* attribute = static_cast<OV3Attribute*>(item);
    if (!attribute) return 1;
    if (attribute->GetName().Equals(init)) ++inits;
    if (attribute->GetName().Equals(reset)) ++resets;
    return 0;
  });
  if (result == 1) return 1;
  OV3CMessenger* messenger = Messenger();
  const UTString& name = variable.GetName();
  const UTString& file = variable.GetFileDeclaration();
  const int line = variable.GetLineDeclaration();
  // The four tests are independent, so one variable can get several reports: two inits and one
  // reset give both the init-and-reset message and the several-inits message.
  if (inits > 0 && resets > 0) {
    if (messenger) messenger->ReportErrorIsInitAndResetVariable(name, file, line);
    errorsFound = true;
  }
  if (inits == 0 && resets == 0) {
    if (messenger) messenger->ReportErrorNotInitOrResetVariable(name, file, line);
    errorsFound = true;
  }
  if (inits > 1) {
    if (messenger) messenger->ReportErrorIsSeveralInitVariable(name, file, line);
    errorsFound = true;
  }
  if (resets > 1) {
    if (messenger) messenger->ReportErrorIsSeveralResetVariable(name, file, line);
    errorsFound = true;
  }
  return 0;
}

// A bare name given as init or reset of a symbol variable may have been read as a symbol constant
// although it names a parameter. With a parameter "start", an init holding the symbol start
// becomes a PARAMETER reference to it; without such a parameter the constant stays. Only the
// parameters passed in are searched. Returns 1 for a missing value and 2 when the reference cannot
// be created.
int OV3CChecker::RefreshVariableAccordingSymbolParameter(OV3Variable& variable,
                                                         UTAVLTree* parameters) {
  if (variable.GetType() != OV3TypedElement::SYMBOL) return 0;
  const UTString init("init");
  const UTString reset("reset");
  return ForTree(variable.GetAttributes(), [&](void* item) -> int {
    OV3Attribute* attribute = static_cast<OV3Attribute*>(item);
    if (!attribute) return 1;
    if (!attribute->GetName().Equals(init) && !attribute->GetName().Equals(reset)) return 0;
    OV3Expression* value = attribute->GetExpression();
    if (!value) return 1;
    if (value->GetType() != OV3Expression::CONSTANT || !value->GetConstant().IsSymbol()) return 0;
    const UTString symbol = value->GetConstant().ToString();
    if (!Find<OV3Parameter>(parameters, symbol)) return 0;
    OV3ExpressionFactory* factory = OV3ExpressionFactory::Get();
    // The new reference takes the file and line of the value it replaces, so later messages still
    // point to the same place in the source.
    OV3Expression* reference =
        factory ? factory->CreateExpression(value->GetFileDeclaration(),
                                            value->GetLineDeclaration(), OV3Expression::PARAMETER,
                                            symbol)
                : nullptr;
    if (!reference) return 2;
    attribute->SetExpression(reference);
    return 0;
  });
}

// The tree is ordered by name, so the variables sharing V's name follow V: the walk after V
// stops at the first other name.
int OV3CChecker::CheckVariablesSeveralDeclaration(bool& errorsFound, UTAVLTree* variables,
                                                  UTList* /*extendedElements*/) {
  if (!variables) return 0;
  UTAVLTreeCursor cursor(*variables);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    OV3Variable* first = static_cast<OV3Variable*>(cursor.GetItem());
    if (!first) return 1;
    // The inner walk uses its own cursor, so the outer position is not disturbed. Each pair is
    // reported once: three variables of one name give three reports, first with second, first with
    // third, and second with third.
    UTAVLTreeCursor* later = cursor.Copy();
    if (!later) return 2;
    for (later->Increment(); !later->IsAfterLastItem(); later->Increment()) {
      OV3Variable* second = static_cast<OV3Variable*>(later->GetItem());
      if (!second || !second->GetName().Equals(first->GetName())) break;
      if (Messenger())
        Messenger()->ReportErrorVariableSeveralDeclaration(
            first->GetName(), first->GetFileDeclaration(), first->GetLineDeclaration(),
            second->GetFileDeclaration(), second->GetLineDeclaration());
      errorsFound = true;
    }
    // The copy belongs to this loop and has to be deleted on every pass, also when the inner walk
    // stopped early.
    delete later;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Extended classes and shared names.

int OV3CChecker::CheckExtendedClassesConsistency(bool& errorsFound, OV3StructuralNode& node,
                                                 UTAVLTree* classes) {
  // A node that extends nothing is consistent, even when there is no class tree to search.
  // Undefined classes are reported and flagged with a return of 0; 1 is left for a null item or a
  // missing class tree.
  if (!node.GetExtendedClasses()) return 0;
  int result = ForList(node.GetExtendedClasses(), [&](void* item) -> int {
    OV3ExtendedElement* element = static_cast<OV3ExtendedElement*>(item);
    if (!element) return 1;
    int found = CheckExtendedClassConsistency(&element->GetName(), classes);
    if (found == 1) return 1;
    if (found == 3) {
      if (Messenger())
        Messenger()->ReportErrorUndefinedExtendedClass(element->GetName(), node.GetName(),
                                                       element->GetFileDeclaration(),
                                                       element->GetLineDeclaration());
      errorsFound = true;
    }
    return 0;
  });
  return result == 1 ? 1 : 0;
}

// 0 means found, 3 undefined and 1 that the name or the tree is missing. Nothing is reported here,
// which lets CheckNode weigh a 3 against the pruned names first.
int OV3CChecker::CheckExtendedClassConsistency(const UTString* className, UTAVLTree* classes) {
  if (!className || !classes) return 1;
  return Find<OV3NamedElement>(classes, *className) ? 0 : 3;
}

// Compares each kind of element with the kinds that come after it: variables with parameters,
// events and observers, then parameters with events and observers, then events with observers.
// Each pair of kinds is thus visited once, and a clash is not reported again from the other side.
// The result is 0 in every case; clashes appear only in errorsFound.
int OV3CChecker::CheckNamesConsistency(bool& errorsFound, OV3StructuralNode& node,
                                       bool isClass) {
  UTAVLTree* parameters = node.GetParameters();
  UTAVLTree* events = node.GetEvents();
  UTAVLTree* observers = node.GetObservers();
  // The cast is valid only for a real OV3Class, so isClass must not be true for a block. Blocks
  // get a null list and have no embeds to compare.
  UTList* virtualEmbeds = isClass ? static_cast<OV3Class&>(node).GetVirtualEmbeds() : nullptr;
  // An embedded element takes up two names in the class, its own and its alias. A match on either
  // is a clash, and a match on both is still one report.
  auto embeds = [&](const OV3NamedElement& element) {
    ForList(virtualEmbeds, [&](void* item) -> int {
      OV3EmbeddedElement* embedded = static_cast<OV3EmbeddedElement*>(item);
      if (embedded && (embedded->GetName().Equals(element.GetName()) ||
                       embedded->GetAlias().Equals(element.GetName())))
        ReportSameName(errorsFound, element, embedded);
      return 0;
    });
  };
  ForTree(node.GetVariables(), [&](void* item) -> int {
    if (!item) return 0;
    const OV3NamedElement& element = *static_cast<OV3NamedElement*>(item);
    ReportSameName(errorsFound, element, Find<OV3NamedElement>(parameters, element.GetName()));
    ReportSameName(errorsFound, element, Find<OV3NamedElement>(events, element.GetName()));
    ReportSameName(errorsFound, element, Find<OV3NamedElement>(observers, element.GetName()));
    embeds(element);
    return 0;
  });
  ForTree(parameters, [&](void* item) -> int {
    if (!item) return 0;
    const OV3NamedElement& element = *static_cast<OV3NamedElement*>(item);
    ReportSameName(errorsFound, element, Find<OV3NamedElement>(events, element.GetName()));
    ReportSameName(errorsFound, element, Find<OV3NamedElement>(observers, element.GetName()));
    embeds(element);
    return 0;
  });
  ForTree(events, [&](void* item) -> int {
    if (!item) return 0;
    const OV3NamedElement& element = *static_cast<OV3NamedElement*>(item);
    ReportSameName(errorsFound, element, Find<OV3NamedElement>(observers, element.GetName()));
    embeds(element);
    return 0;
  });
  // Observers were already compared with the other kinds, so only the embeds remain, and those
  // exist just for classes.
  if (isClass) {
    ForTree(observers, [&](void* item) -> int {
      if (item) embeds(*static_cast<OV3NamedElement*>(item));
      return 0;
    });
  }
  return 0;
}

int OV3CChecker::CheckNamesConsistencyInBlock(bool& errorsFound, OV3StructuralNode& block,
                                              UTAVLTree* /*classes*/) {
  return CheckNamesConsistency(errorsFound, block, false);
}

int OV3CChecker::CheckNamesConsistencyInClass(bool& errorsFound, OV3StructuralNode& aClass,
                                              UTAVLTree* /*classes*/) {
  // The node's own kind decides, not the caller's choice, which protects the cast to OV3Class in
  // CheckNamesConsistency.
  return CheckNamesConsistency(errorsFound, aClass, !aClass.IsBlock());
}

// ---------------------------------------------------------------------------------------------
// Symbol values written as bare identifiers.

int OV3CChecker::RewriteSymbolValue(OV3StructuralNode& node, OV3Model& model) {
  // Rewrites the guards and actions of the transitions first, then the assertion. The model is
  // changed in place, so a failure part of the way leaves the earlier rewrites standing.
  int result = ForList(node.GetTransitions(), [&](void* item) -> int {
    OV3Transition* transition = static_cast<OV3Transition*>(item);
    if (!transition || !transition->GetSynchronizedEvents()) return 1;
    return ForList(transition->GetSynchronizedEvents(), [&](void* value) -> int {
      OV3SynchronizedEvent* member = static_cast<OV3SynchronizedEvent*>(value);
      if (!member) return 1;
      // Members of other types are skipped before the guard and action are tested, so they may
      // lack both. A member of type 1 must have the two.
      if (member->GetType() != 1) return 0;
      if (!member->GetGuard() || !member->GetAction()) return 1;
      int code = RewriteSymbolValueIntoExpression(member->GetGuard(), node, model);
      if (!IsGood(code)) return code;
      return RewriteSymbolValueIntoInstruction(member->GetAction(), node, model);
    });
  });
  if (!IsGood(result)) return result;
  return ForList(node.GetAssertion(), [&](void* item) -> int {
    if (!item) return 1;
    return RewriteSymbolValueIntoInstruction(static_cast<OV3Instruction*>(item), node, model);
  });
}

int OV3CChecker::RewriteSymbolValueIntoInstruction(OV3Instruction* instruction,
                                                   OV3StructuralNode& node, OV3Model& model) {
  // If-then chains are followed in a loop, not by recursion.
  while (instruction && instruction->GetType() == OV3Instruction::IF_THEN) {
    // Each condition along the chain is rewritten before moving on to its then part. For "if a
    // then if b then x := c" the loop handles a and b and leaves with the assignment.
    if (!instruction->GetCondition() || !instruction->GetThenInstruction()) return 1;
    int result = RewriteSymbolValueIntoExpression(instruction->GetCondition(), node, model);
    if (!IsGood(result)) return result;
    instruction = instruction->GetThenInstruction();
  }
  // Only a null argument gets here, as the loop refuses a missing then part itself.
  if (!instruction) return 1;
  switch (instruction->GetType()) {
    case OV3Instruction::BLOCK:
      if (!instruction->GetBlockOfInstructions()) return 1;
      return ForList(instruction->GetBlockOfInstructions(), [&](void* item) -> int {
        if (!item) return 1;
        return RewriteSymbolValueIntoInstruction(static_cast<OV3Instruction*>(item), node, model);
      });
    case OV3Instruction::FUNCTION_CALL:
      if (!instruction->GetFunctionArguments()) return 1;
      return ForList(instruction->GetFunctionArguments(), [&](void* item) -> int {
        return RewriteSymbolValueIntoExpression(static_cast<OV3Expression*>(item), node, model);
      });
    case OV3Instruction::ASSIGNMENT:
    case OV3Instruction::BIDIRECTIONAL: {
      if (!instruction->GetLeftHandSide() || !instruction->GetRightHandSide()) return 1;
      // The left side is rewritten like the right one. An assigned variable that is declared is
      // found by the lookup and stays as it is.
      int result = RewriteSymbolValueIntoExpression(instruction->GetLeftHandSide(), node, model);
      if (!IsGood(result)) return result;
      return RewriteSymbolValueIntoExpression(instruction->GetRightHandSide(), node, model);
    }
    default:
      return 0;
  }
}

// Descends through operators to the ELEMENT leaves, the only kind that can be a misread symbol.
// PARAMETER references, constants and other kinds are left untouched. An OPERATOR without an
// element list gives 1.
int OV3CChecker::RewriteSymbolValueIntoExpression(OV3Expression* expression,
                                                  OV3StructuralNode& node, OV3Model& model) {
  if (!expression) return 1;
  if (expression->GetType() == OV3Expression::ELEMENT)
    return RewriteSymbolValueIntoVariable(*expression, node, model);
  if (expression->GetType() != OV3Expression::OPERATOR) return 0;
  if (!expression->GetElements()) return 1;
  return ForList(expression->GetElements(), [&](void* item) -> int {
    return RewriteSymbolValueIntoExpression(static_cast<OV3Expression*>(item), node, model);
  });
}

// A dotted path (a sub-block's element, a record field, "main." or "owner.") and the node's
// observers are declared elements too: only a bare identifier that names nothing is a symbol.
int OV3CChecker::RewriteSymbolValueIntoVariable(OV3Expression& expression,
                                                OV3StructuralNode& node, OV3Model& model) {
  // The reference is to the expression's own name, and the expression is overwritten at the end,
  // so the name must not be read after that assignment.
  const UTString& name = expression.GetName();
  if (name.Contains('.')) return 0;
  // Takes an OV3FlatNode so that the same search serves the node itself and the classes it
  // extends.
  auto declaredIn = [&](OV3FlatNode& holder) {
    return Find<OV3NamedElement>(holder.GetVariables(), name) ||
           Find<OV3NamedElement>(holder.GetParameters(), name) ||
           Find<OV3NamedElement>(holder.GetObservers(), name);
  };
  if (declaredIn(node)) return 0;
  bool declared = false;
  int result = ForList(node.GetExtendedClasses(), [&](void* item) -> int {
    OV3ExtendedElement* element = static_cast<OV3ExtendedElement*>(item);
    if (!element) return 1;
    OV3StructuralNode* aClass = Find<OV3StructuralNode>(model.GetClasses(), element->GetName());
    // A class that is not found is skipped, since the extends checks deal with undefined classes.
    if (aClass && declaredIn(*aClass)) declared = true;
    return 0;
  });
  if (result == 1) return 1;
  // The model's parameters are the last place to look. In a guard "state == open" where state is a
  // variable and open is declared nowhere, state returns earlier and open goes on to become a
  // constant.
  if (declared || Find<OV3NamedElement>(model.GetParameters(), name)) return 0;
  OV3ExpressionFactory* factory = OV3ExpressionFactory::Get();
  OV3Expression* constant =
      factory ? factory->CreateExpression(expression.GetFileDeclaration(),
                                          expression.GetLineDeclaration(), UTVariant(name, 5))
              : nullptr;
  if (!constant) return 2;
  // The constant is copied over the existing object instead of replacing a pointer. The operator
  // lists and instructions that hold this expression see the new value without being updated.
  expression = *constant;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Delays.

int OV3CChecker::CheckDelayFunctionName(OV3Attribute* attribute) {
  return OV3CModelGenerator::CheckDelayFunctionName(attribute);
}

// Ensures that an event has a usable delay, changing the model where a default or a conversion is
// possible. Returns 0 when the delay is valid or was repaired, 1 for a reported error or a
// malformed attribute, and 2 when a repair could not create its objects.
int OV3CChecker::CheckDelayConsistency(OV3Event& event) {
  UTAVLTree* attributes = event.GetAttributes();
  OV3Attribute* delay = nullptr;
  bool hidden = false;
  const UTString delayName("delay");
  const UTString hiddenName("hidden");
  if (attributes) {
    UTAVLTreeCursor cursor(*attributes);
    // Stopping at the first delay loses nothing: hidden matters only when there is no delay, and
    // in that case all attributes are visited.
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem() && !delay; cursor.Increment()) {
      OV3Attribute* attribute = static_cast<OV3Attribute*>(cursor.GetItem());
      if (!attribute) continue;
      if (attribute->GetName().Equals(delayName)) {
        delay = attribute;
      } else if (attribute->GetName().Equals(hiddenName)) {
        OV3Expression* value = attribute->GetExpression();
        // The hidden attribute is read as it stands and not evaluated, so a value that is not a
        // constant gives 1.
        if (!value || value->GetType() != OV3Expression::CONSTANT) return 1;
        if (value->GetConstant().Equals(true)) hidden = true;
      }
    }
  }
  OV3CMessenger* messenger = Messenger();
  if (!delay) {
    // A hidden event may do without a delay, so it gets neither a warning nor a default. Any other
    // event is warned about and given constant(1.0).
    if (hidden) return 0;
    if (messenger) messenger->ReportWarningEventWithoutDelay(event.GetName(), UTString(), -1);
    return AddDefaultDelayToEvent(attributes, event.GetFileDeclaration(),
                                  event.GetLineDeclaration());
  }
  OV3Expression* value = delay->GetExpression();
  if (!value) return 1;
  if (IsNamedCall(value)) {
    const UTString& name = value->GetName();
    int expected = -1;
    // The names are matched as substrings, so a qualified or prefixed name is recognised too.
    // expected stays -1 for an unknown function; a Weibull call needs two arguments, so one with
    // three is reported and gives 1.
    if (name.Contains(UTString("constant")) || name.Contains(UTString("exponential")))
      expected = 1;
    else if (name.Contains(UTString("Dirac")))
      expected = 1;
    else if (name.Contains(UTString("Weibull")) || name.Contains(UTString("uniform")))
      expected = 2;
    if (expected < 0) {
      if (messenger)
        messenger->ReportErrorEventWithUndefinedFunctionDelay(
            event.GetName(), name, event.GetFileDeclaration(), event.GetLineDeclaration());
      return 1;
    }
    if (CheckIsGoodNumberOfArguments(*value, expected)) return 0;
    if (messenger)
      messenger->ReportErrorEventWithWrongArgumentNumberFunctionDelay(
          event.GetName(), name, event.GetFileDeclaration(), event.GetLineDeclaration());
    return 1;
  }
  // Only delays that are not named calls come here. A case that breaks goes on to the Dirac
  // conversion below; one that returns leaves the delay as it was.
  switch (value->GetType()) {
    case OV3Expression::OPERATOR:
      // An operator without an identifier, or one with "delay" in its name, is treated as a call
      // to an undefined function. Ordinary operators such as a sum break out and are wrapped as a
      // whole.
      if (value->GetOperatorIdentifier() == OV3Expression::NONE ||
          value->GetName().Contains(delayName)) {
        if (messenger)
          messenger->ReportErrorEventWithUndefinedFunctionDelay(event.GetName(), value->GetName(),
                                                                event.GetFileDeclaration(),
                                                                event.GetLineDeclaration());
        return 1;
      }
      break;
    case OV3Expression::CONSTANT:
    case OV3Expression::ELEMENT:
    case OV3Expression::PARAMETER:
      // A name containing "delay" is accepted as a delay in its own right and must not be wrapped
      // in a Dirac.
      if (value->GetName().Contains(delayName)) return 0;
      break;
    default:
      return 0;
  }
  // What remains is a plain value used as a delay. It is warned about and wrapped, so a delay of 5
  // becomes Dirac(5.0).
  if (messenger)
    messenger->ReportWarningEventWithConstantExpressionDelay(event.GetName(), UTString(), -1);
  return ChangeConstantExpressionToDiracDelay(*delay);
}

// A call without an argument list gives false for any count, so the caller reports a wrong number
// of arguments.
bool OV3CChecker::CheckIsGoodNumberOfArguments(OV3Expression& expression, int count) {
  return expression.GetElements() && expression.GetElements()->GetItemNumber() == count;
}

int OV3CChecker::ChangeConstantExpressionToDiracDelay(OV3Attribute& attribute) {
  OV3Expression* value = attribute.GetExpression();
  OV3ExpressionFactory* factory = OV3ExpressionFactory::Get();
  // A missing value gives 1, a missing factory 2.
  if (!value || !factory) return value ? 2 : 1;
  // An integer constant is turned into a real in place, so 3 becomes 3.0. Other expressions, such
  // as a parameter or a sum, become the argument unchanged.
  if (value->GetType() == OV3Expression::CONSTANT && !value->GetConstant().IsDouble())
    value->SetConstant(UTVariant(value->GetConstant().ToReal()));
  UTList* arguments = new UTList();
  // The old value itself becomes the argument; no copy is made. The attribute is switched to the
  // Dirac only after the Dirac has been created.
  arguments->InsertItemLast(value);
  OV3Expression* dirac = factory->CreateExpression(
      attribute.GetFileDeclaration(), attribute.GetLineDeclaration(), UTString("Dirac"), arguments);
  if (!dirac) {
    // No expression took the list over, so it is released here. The attribute still has its value.
    delete arguments;
    return 2;
  }
  attribute.SetExpression(dirac);
  return 0;
}

// Builds the attribute "delay" with the value constant(1.0), placed at the file and line of the
// event. A missing attribute tree or factory gives 1, a failed creation 2.
int OV3CChecker::AddDefaultDelayToEvent(UTAVLTree* attributes, const UTString& file, int line) {
  OV3ExpressionFactory* expressions = OV3ExpressionFactory::Get();
  OV3AttributeFactory* attributeFactory = OV3AttributeFactory::Get();
  if (!attributes || !expressions || !attributeFactory) return 1;
  OV3Expression* one = expressions->CreateExpression(file, line, UTVariant(1.0));
  if (!one) return 2;
  UTList* arguments = new UTList();
  arguments->InsertItemLast(one);
  OV3Expression* constant = expressions->CreateExpression(file, line, UTString("constant"),
                                                          arguments);
  if (!constant) {
    delete arguments;
    return 2;
  }
  OV3Attribute* delay = attributeFactory->NewAttribute(file, line, UTString("delay"), constant,
                                                       false);
  if (!delay) return 2;
  // The insertion is the last step, so the event never gets a half-built delay when a creation
  // fails.
  attributes->InsertItem(delay);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Variable use in actions and assertions.

bool OV3CChecker::CheckVariableActionAssertionConsistency(OV3Variable& variable, bool inAction) {
  // perf: asked once per assigned variable of a large model; the names are made once.
  static const UTString init("init");
  static const UTString reset("reset");
  // An assignment in an action needs a variable with an init, one in an assertion a variable with
  // a reset. The attribute's value is not looked at.
  return Find<OV3Attribute>(variable.GetAttributes(), inAction ? init : reset) != nullptr;
}

// Checks the names in an assigned expression: each ELEMENT must be a variable of the given tree
// with the attribute that the context asks for. Operators are searched through their elements;
// constants and parameters pass with 0. Unlike the model checks, a reported error here is returned
// as 1 and no flag is set.
int OV3CChecker::CheckVariablesInstructionExpressionConsistency(OV3Expression* expression,
                                                                UTAVLTree* variables,
                                                                bool inAction) {
  if (!expression) return 0;
  if (expression->GetType() == OV3Expression::OPERATOR) {
    return ForList(expression->GetElements(), [&](void* item) -> int {
      return CheckVariablesInstructionExpressionConsistency(static_cast<OV3Expression*>(item),
                                                            variables, inAction);
    });
  }
  if (expression->GetType() != OV3Expression::ELEMENT) return 0;
  OV3Variable* variable = Find<OV3Variable>(variables, expression->GetName());
  OV3CMessenger* messenger = Messenger();
  // The tree is searched with the full name of the element, so it has to hold every variable that
  // the instruction may assign, under the name used there.
  if (!variable) {
    if (messenger)
      messenger->ReportErrorUndefinedVariableConsistency(
          expression->GetName(), expression->GetFileDeclaration(), expression->GetLineDeclaration());
    return 1;
  }
  if (CheckVariableActionAssertionConsistency(*variable, inAction)) return 0;
  // The report names the variable but gives the position of its use, since the conflict lies in
  // the action or assertion and not in the declaration.
  if (messenger) {
    if (inAction)
      messenger->ReportErrorVariableActionConsistency(
          variable->GetName(), expression->GetFileDeclaration(), expression->GetLineDeclaration());
    else
      messenger->ReportErrorVariableAssertionConsistency(
          variable->GetName(), expression->GetFileDeclaration(), expression->GetLineDeclaration());
  }
  return 1;
}

int OV3CChecker::CheckVariablesInstructionConsistency(OV3Instruction* instruction,
                                                      UTAVLTree* variables, bool inAction) {
  // Conditions only read variables, so the chain is followed straight to the instruction at its
  // end. A missing then part ends the loop with null and counts as nothing to check, whereas the
  // symbol rewrite returns 1 for it.
  while (instruction && instruction->GetType() == OV3Instruction::IF_THEN)
    instruction = instruction->GetThenInstruction();
  if (!instruction) return 0;
  if (instruction->GetType() == OV3Instruction::BLOCK) {
    return ForList(instruction->GetBlockOfInstructions(), [&](void* item) -> int {
      return CheckVariablesInstructionConsistency(static_cast<OV3Instruction*>(item), variables,
                                                  inAction);
    });
  }
  // Only the left side is checked, because the init or reset rule concerns the variable that
  // receives a value. In "x := y" an action requires x to have an init and asks nothing of y.
  // Instruction kinds not handled here give 0.
  if (instruction->GetType() == OV3Instruction::ASSIGNMENT)
    return CheckVariablesInstructionExpressionConsistency(instruction->GetLeftHandSide(),
                                                          variables, inAction);
  return 0;
}
