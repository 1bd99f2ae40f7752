// VORTDeclaration: an element of a model held by a container: a model, block, class, instance,
// extension, clone, aliasing, parameter, event or common-cause group, named by its path.
#pragma once

#include "vort/model/VORTObject.h"

class VORTContainer;
class VORTPath;

// The constructor appends the declaration to its parent's list. The parent deletes its
// declarations; a declaration deleted while it still has a parent takes itself out of the
// parent's list and name index (callers that remove one may do so first and clear the parent).
// Counted as "VORTDeclaration".
class VORTDeclaration : public VORTObject {
public:
  // The path (or null, for an extension) passes to the declaration.
  VORTDeclaration(VORTContainer* parent, int kind, VORTPath* path);
  // Deletes the path, then the attributes.
  ~VORTDeclaration() override;

  virtual bool IsPort() { return false; }
  virtual bool IsConnection() { return false; }
  virtual bool IsContainer() { return false; }
  virtual bool IsModel() { return false; }

  // The container that holds the declaration; null for a model.
  VORTContainer* GetParent() const { return _parent; }
  void SetParent(VORTContainer* parent) { _parent = parent; }
  VORTPath* GetPath() const { return _path; }
  // Deletes the former path; the new one passes to the declaration.
  void SetPath(VORTPath* path);
  // The path's text (the name of an indexed declaration), null without a path.
  const char* GetName() const;
  // The visit mark of the walks: 0 between operations, 1 while visited.
  int GetMark() const { return _mark; }
  void SetMarkValue(int mark) { _mark = mark; }
  // The text of the "__label__" attribute, or null.
  const char* GetLabel();
  // The outermost container above the declaration (itself when it has no parent).
  VORTDeclaration* GetRoot();

  // The path from the model: the components of the enclosing blocks' paths (outermost first,
  // the model excluded; a container without a path adds nothing), then the declaration's own.
  // With withMain "main" comes first. The caller owns the result.
  VORTPath* NewFullPath(bool withMain);
  // The path that names target when looked up from this declaration's container: "owner" per
  // level up to the meeting container, then the names down to target; empty when target is
  // this declaration. The caller owns the result.
  VORTPath* NewRelativePath(VORTDeclaration* target);

  // Predicates on declarations (LookForDeclaration and the commands). Kind 301, an event of
  // unstated kind, passes every event predicate.
  static bool AcceptAll(VORTDeclaration* d);
  static bool IsModelOrBlock(VORTDeclaration* d);
  static bool IsClass(VORTDeclaration* d);
  static bool IsParameter(VORTDeclaration* d);
  static bool IsVariable(VORTDeclaration* d);
  static bool IsBasicEvent(VORTDeclaration* d);
  static bool IsGate(VORTDeclaration* d);
  static bool IsHouseEvent(VORTDeclaration* d);
  // A variable with "__numberOfReferences__" 0 or absent.
  static bool IsUnreferencedVariable(VORTDeclaration* d);
  static bool IsCCFGroup(VORTDeclaration* d);
  // Kind tests on a bare kind code.
  static bool IsVariableKind(int kind) { return kind >= 301 && kind <= 304; }

private:
  void _FillFullPath(VORTPath* result, bool withMain);
  void _FillRelativePath(VORTPath* result, VORTDeclaration* target);

  VORTContainer* _parent;
  VORTPath* _path;
  int _mark;
};

typedef bool (*VORTDeclarationPredicate)(VORTDeclaration* declaration);
