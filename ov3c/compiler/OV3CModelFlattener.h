// OV3CModelFlattener: turns the expanded Orvane model into one flat model whose single node holds
// every element of the main element and of what it contains, under full dotted names.
#pragma once

#include <vector>

#include "utility/UTString.h"

class OV3Attribute;
class OV3CModelCloner;
class OV3Class;
class OV3Domain;
class OV3Expression;
class OV3FlatModel;
class OV3Model;
class OV3Record;
class OV3StructuralNode;
class OV3Variable;
class UTAVLTree;
class UTList;

// Result codes: 0 success (3 and 5 count as success too); 1 a model fault, reported (loops,
// undeclared names, clashes) or structural (missing tree or expression); 2 nothing could be made.
class OV3CModelFlattener {
public:
  // The seven collections a node is flattened into. Trees are ordered by name.
  struct TargetSet {
    UTAVLTree* variables;
    UTAVLTree* events;
    UTAVLTree* parameters;
    UTAVLTree* observers;
    UTList* transitions;
    UTList* hiddenEvents;
    UTList* assertion;
  };

  OV3CModelFlattener();
  ~OV3CModelFlattener();
  OV3CModelFlattener(const OV3CModelFlattener&) = delete;
  OV3CModelFlattener& operator=(const OV3CModelFlattener&) = delete;

  // Sets flatModel (owned by the caller) only on success; a model without main element gives 0
  // and no flat model.
  //
  // Flatten copies each element of a nested block once, straight into the flat node with every
  // enclosing prefix applied (see OV3CModelCloner::SetEnclosingLevels), instead of once per
  // level; the result is the same flat model. The operations below, called on their own, copy
  // level by level. A failure of the direct route is not reported: the model is then flattened
  // again level by level, which reports the failure at the level where it is met.
  int Flatten(OV3Model& model, OV3FlatModel*& flatModel);

  int FlattenBlock(const UTString& prefix, OV3StructuralNode& block, TargetSet& target);
  int FlattenClass(const UTString& prefix, OV3StructuralNode& aClass, TargetSet& target);
  int FlattenDeclaredBlocks(const UTString& prefix, OV3StructuralNode& node, TargetSet& target);
  int FlattenExtendedClasses(const UTString& prefix, OV3StructuralNode& node, TargetSet& target);
  // prefix is the instance's whole prefix (outer prefix, instance name and '.').
  int FlattenDeclaredClass(const UTString& className, const UTString& prefix, TargetSet& target);
  int FlattenVariables(const UTString& prefix, UTAVLTree& variables, TargetSet& target);
  // A variable of a domain type; no copy (and 0) when it has no attribute tree.
  int FlattenVariable(const UTString& prefix, OV3Variable& variable, OV3Variable*& copy);
  // Takes the copy: inserted, or deleted after the clash report (1).
  int InsertFlattenedVariable(OV3Variable* copy, UTAVLTree& variables);
  int FlattenRecord(const UTString& name, const UTString& prefix, UTAVLTree& variables);
  int FlattenRecord(OV3Record& record, UTAVLTree& variables);
  int FlattenExtendedRecords(OV3Record& record, UTAVLTree& variables);
  int FlattenRecordVariables(OV3Record& record, UTAVLTree& variables);
  // Overrides on a record variable (instance empty for a record's extends declaration).
  int ModifyVariableAttributes(const UTString& prefix, const UTString& instance,
                               UTAVLTree& attributes, UTAVLTree& variables);
  // Overrides on a class instance or an inherited class (instance empty).
  int ModifyAttributesOfElements(const UTString& prefix, const UTString& instance,
                                 UTAVLTree& attributes, TargetSet& target);
  int ModifyAttribute(const UTString& prefix, const UTString& name, OV3Attribute& override,
                      UTAVLTree* attributes);
  int FlattenDomain(OV3Domain& domain);
  // Add the domains named by the type names of the given parameters or observers.
  int FlattenDomainsFromClonedParameters(UTAVLTree& parameters);
  int FlattenDomainsFromClonedObservers(UTAVLTree& observers);
  int IntegrateExternalParameters(UTAVLTree& parameters);
  int FlattenTransitions(TargetSet& target);

private:
  class Standalone;

  int FlattenModel(OV3Model& model, OV3FlatModel*& flatModel);
  void ResetCaches();
  // Whether the blocks declared in node may be copied straight through node's level: the
  // prefix is neither "main." nor ends with "owner." (see the cloner), and node has no
  // inherited classes (a class copies those before its blocks, so that names of the node's
  // scope would be in the flat node before the blocks' own elements).
  bool CanEnclose(const UTString& prefix, OV3StructuralNode& node) const;
  void Attach(OV3CModelCloner& cloner) const;
  // The name under which an element named name at the current level stands in the flat node.
  UTString Enclosed(const UTString& name) const;

  bool NewTargetSet(TargetSet& set);
  static void FreeTargetSet(TargetSet& set);
  int CopyTargetSet(const UTString& prefix, TargetSet& source, TargetSet& target);
  int FlattenOwnElements(const UTString& prefix, OV3StructuralNode& node, TargetSet& target);
  OV3Domain* FindModelDomain(const UTString& name) const;
  int FlattenDomainsOfTypedElements(UTAVLTree& elements);

  UTAVLTree* m_ModelParameters;
  UTAVLTree* m_Classes;
  UTAVLTree* m_Domains;
  UTAVLTree* m_Records;
  UTAVLTree* m_FlatDomains;
  UTAVLTree* m_ClassCache;
  UTAVLTree* m_RecordCache;
  UTAVLTree* m_UsedParameters;
  // Direct route: the prefixes of the levels enclosing the current one, outermost first, and
  // their running concatenations.
  bool m_Direct;
  std::vector<UTString> m_Levels;
  std::vector<UTString> m_Joined;
};
