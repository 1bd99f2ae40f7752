// VORTContainer: a declaration that holds declarations (model, block, class, instance,
// extension, clone): their list, the index by name, aliases, path lookup, reference resolution
// and counting.
#pragma once

#include "quil/src/Basics/QUILEnv.h"
#include "vort/model/VORTDeclaration.h"
#include "vort/model/VORTNameIndex.h"

class QUILAVLTree;
class QUILList;
class VORTAliasing;
class VORTBlock;
class VORTCCFGroup;
class VORTParameter;
class VORTTerm;
class VORTVariable;

// An alias of a container: the name stands for the path in lookups. Counted as "VORTAlias".
class VORTAlias {
public:
  // Copies the name; the path passes to the record.
  VORTAlias(const char* name, VORTPath* path);
  ~VORTAlias();
  VORTAlias(const VORTAlias&) = delete;
  VORTAlias& operator=(const VORTAlias&) = delete;

  const char* GetName() const { return _name; }
  VORTPath* GetPath() const { return _path; }
  // Deletes the former path; the new one passes to the record.
  void SetPath(VORTPath* path);

  static void Delete(void* alias);
  // Orders the alias table (two records) and searches it (a record and a bare name).
  static int CompareByName(void* a, void* b);
  static int CompareToName(void* alias, void* name);

private:
  char* _name;
  VORTPath* _path;
};

// Invariant: every declaration of the list has this container as parent; the name index holds
// only declarations whose path has one component, at most one per name (the first declared).
// Counted as "VORTContainer".
class VORTContainer : public VORTDeclaration {
public:
  VORTContainer(VORTContainer* parent, int kind, VORTPath* path);
  // Deletes the alias records, the index, then every declaration of the list.
  ~VORTContainer() override;

  bool IsContainer() override { return true; }

  // Owned declarations in creation order.
  QUILList* GetDeclarations() const { return _declarations; }
  // Declarations by name (not owned).
  VORTNameIndex* GetNameIndex() const { return _nameIndex; }
  // VORTAlias records by name (owned).
  QUILAVLTree* GetAliases() const { return _aliases; }

  // Factories: every path passes to the new declaration. Blocks, classes, parameters, events
  // and groups of a one-component path are indexed when the name finds nothing yet.
  VORTBlock* NewBlock(VORTPath* path);
  VORTBlock* NewClass(VORTPath* path);
  VORTBlock* NewInstance(VORTPath* path, VORTPath* classPath);
  VORTBlock* NewExtension(VORTPath* extendedPath);
  VORTBlock* NewClone(VORTPath* path, VORTPath* clonedPath);
  VORTAliasing* NewAliasing(VORTPath* path, VORTPath* embeddedPath);
  VORTParameter* NewParameter(VORTPath* path);
  // kind 301 to 304.
  VORTVariable* NewVariable(int kind, VORTPath* path);
  // kind 401 to 404.
  VORTCCFGroup* NewCCFGroup(int kind, VORTPath* path);
  // Takes in a declaration that has no parent (taken out of its former container's list and
  // index, or made without one): appends it and indexes it as the factories do.
  void Adopt(VORTDeclaration* declaration);

  // The declaration the path names from here, or null; *mismatch (may be null) is set when the
  // declaration found is not of the sort the predicate asks for. "main" climbs to the outermost
  // container, "owner" one level; aliases expand in place, at most 1000 times in one lookup
  // (an alias that names itself gives null, as an unknown name does).
  VORTDeclaration* LookForDeclaration(VORTPath* path, VORTDeclarationPredicate predicate,
                                      bool* mismatch);
  // LookForDeclaration with IsVariable; a variable of an unsuitable kind (301 asks for any,
  // 302 to 304 accept 301 and themselves) sets *mismatch.
  VORTDeclaration* LookForVariable(int kind, VORTPath* path, bool* mismatch);
  // Replaces the path of the alias of that name, or adds the alias; the path given stays the
  // caller's (a copy split at dots is kept).
  VORTAlias* SetAlias(const char* name, VORTPath* path);

  // Sets "__REFERRED_PORT__" on the references of the declaration's formulas that lead to a
  // declaration of the right sort from here; the others are left as they are.
  void ResolveReferences(VORTDeclaration* declaration);
  // Recounts "__numberOfReferences__" of the declarations referred to from the formulas of
  // this container and its models and blocks, looking every path up afresh.
  void CountReferences();
  // Removes the attribute from every declaration here and in every container among them.
  void RemoveAttributeFromDeclarations(const char* name);

  // Orders the name index (two declarations) and searches it (a declaration and a bare name).
  static int CompareDeclarationsByName(void* a, void* b);
  static int CompareDeclarationToName(void* declaration, void* name);

private:
  // Inserts a new declaration into the name index when its name is free.
  void _Index(VORTDeclaration* declaration);
  // The expression and gate rules of resolution, over one formula.
  void _ResolveExpression(VORTTerm* term);
  void _ResolveGate(VORTTerm* term);
  // The counting walks over one formula; gates use the gate lookup.
  void _CountIn(VORTTerm* term, bool gate);

  QUILList* _declarations;
  VORTNameIndex* _nameIndex;
  QUILAVLTree* _aliases;
};
