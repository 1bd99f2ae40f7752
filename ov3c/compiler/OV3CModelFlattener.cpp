// OV3CModelFlattener: copies the expanded Orvane model level by level into one flat node, each
// level qualifying names with its own prefix, so that a name collects one piece per level.
#include "ov3c/compiler/OV3CModelFlattener.h"

#include <set>
#include <string>

#include "ov3c/compiler/OV3CModelCloner.h"
#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3AttributeFactory.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3Class.h"
#include "ov3c/frontend/OV3Domain.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3ExtendedElement.h"
#include "ov3c/frontend/OV3FlatModel.h"
#include "ov3c/frontend/OV3FlatNode.h"
#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3Observer.h"
#include "ov3c/frontend/OV3Parameter.h"
#include "ov3c/frontend/OV3Record.h"
#include "ov3c/frontend/OV3StructuralNode.h"
#include "ov3c/frontend/OV3Transition.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"

namespace {

// Codes other than 0 can still mean success: ModifyVariableAttributes gives 5 when it has no
// override to apply. Results are therefore tested with this function; a plain comparison with 0
// would stop the flattening on such a code.
bool IsGood(int result) { return result == 0 || result == 3 || result == 5; }

// The cloner shares name-free values with their source and with the other copies, and an
// override writes over a value in place: an unmarked value is first replaced by a copy of its
// own. The copy is exact (it would lose only marks), and a marked value is never shared.
OV3Expression* OwnValue(OV3Expression* value) {
  OV3ExpressionFactory* factory = OV3ExpressionFactory::Get();
  if (!factory || value->GetIsEmbedded() || value->GetIsTemplate() || value->GetIsResolvedPath())
    return value;
  // The copy belongs to the expression factory, so neither it nor the value it replaces is deleted
  // in this file.
  return factory->CreateExpression(*value);
}

// Calls f on every item of the tree in order; stops at the first code that is not good.
template <class F>
int ForEachInTree(UTAVLTree* tree, F f) {
  // A null tree counts as an empty one. The callback also receives null items and decides itself:
  // most callbacks give 1 for them, those over typed elements and transitions skip them with 0.
  if (!tree || tree->IsEmpty()) return 0;
  UTAVLTreeCursor cursor(*tree);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    int result = f(cursor.GetItem());
    if (!IsGood(result)) return result;
  }
  // Good codes such as 5 from a single item are not passed on: a walk that reaches the end gives
  // 0.
  return 0;
}

// The list counterpart of ForEachInTree, with the same codes. Cells are numbered from 1. The next
// cell is read after the callback returns, so a callback must leave the current cell in place.
template <class F>
int ForEachInList(UTList* list, F f) {
  if (!list) return 0;
  for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    int result = f(cell->GetItem());
    if (!IsGood(result)) return result;
  }
  return 0;
}

// The tree must be ordered by name and hold items of type T, since the cast is unchecked. A null
// tree gives null, the same answer as a name that is not there. The const_cast serves only to pass
// the name as an untyped key.
template <class T>
T* Find(UTAVLTree* tree, const UTString& name) {
  if (!tree) return nullptr;
  return static_cast<T*>(
      tree->LookForItem(OV3NamedElement::CompareToName, const_cast<UTString*>(&name)));
}

UTString Concat(const UTString& a, const UTString& b) {
  UTString result(a);
  result.Append(b);
  return result;
}

// Extends a prefix by one instance: "pump." and "valve" give "pump.valve.". An empty instance
// leaves the prefix as it is, so that no lone dot gets into the names; extended classes and
// records rely on this, as their elements take the prefix of the extending element.
UTString Qualified(const UTString& prefix, const UTString& instance) {
  if (instance.IsEmpty()) return prefix;
  UTString result(prefix);
  result.Append(instance);
  result.Append(".");
  return result;
}

// Treats a missing container like an empty one. The flattening steps test with it before they
// dereference a container, because the cloner takes references.
bool HasItems(UTAVLTree* tree) { return tree && !tree->IsEmpty(); }
bool HasItems(UTList* list) { return list && !list->IsEmpty(); }

}  // namespace

// The trees are created by FlattenModel, not here. Direct copying is off until Flatten turns it on
// for its first pass.
OV3CModelFlattener::OV3CModelFlattener()
    : m_ModelParameters(nullptr), m_Classes(nullptr), m_Domains(nullptr), m_Records(nullptr),
      m_FlatDomains(nullptr), m_ClassCache(nullptr), m_RecordCache(nullptr),
      m_UsedParameters(nullptr), m_Direct(false) {}

// Flattens a class or record on its own (for its cache) inside a nested level: the enclosing
// prefixes are set aside meanwhile.
class OV3CModelFlattener::Standalone {
public:
  // Swaps two empty vectors with those of the flattener. The member vectors keep their addresses,
  // so a cloner attached in the meantime sees no enclosing level and makes names relative to the
  // class or record alone.
  explicit Standalone(OV3CModelFlattener& flattener) : m_Flattener(flattener) {
    m_Levels.swap(flattener.m_Levels);
    m_Joined.swap(flattener.m_Joined);
  }
  // Puts the prefixes back on every way out of the scope. This needs the pushes and pops made in
  // between to be balanced, as FlattenDeclaredBlocks keeps them.
  ~Standalone() {
    m_Levels.swap(m_Flattener.m_Levels);
    m_Joined.swap(m_Flattener.m_Joined);
  }
  // A copy would swap a second time when destroyed and so undo the restoring.
  Standalone(const Standalone&) = delete;
  Standalone& operator=(const Standalone&) = delete;

private:
  OV3CModelFlattener& m_Flattener;
  std::vector<UTString> m_Levels;
  std::vector<UTString> m_Joined;
};

// Tells whether the blocks of this node may be written straight into the target with the prefix as
// an enclosing level. The test is on the end of the text, so "coowner." is refused just like
// "owner."; an empty prefix is accepted. A node with extended classes also takes the way through a
// set of its own.
bool OV3CModelFlattener::CanEnclose(const UTString& prefix, OV3StructuralNode& node) const {
  static const UTString main("main.");
  static const UTString owner("owner.");
  return prefix != main && !prefix.Ends(owner) && !HasItems(node.GetExtendedClasses());
}

// Hands over the addresses of the vectors, not their contents: the cloner follows later pushes and
// pops, and must not outlive the flattener. Both vectors must have the same size whenever
// something is copied.
void OV3CModelFlattener::Attach(OV3CModelCloner& cloner) const {
  cloner.SetEnclosingLevels(&m_Levels, &m_Joined);
}

// Gives the name under which an element stands in the target. With levels "a." and "b.", the last
// joined prefix is "a.b.", so "c.x" becomes "a.b.c.x". Lookups in a target need this form, because
// the cloner has declared the elements with the enclosing prefixes already in front.
UTString OV3CModelFlattener::Enclosed(const UTString& name) const {
  return m_Joined.empty() ? name : Concat(m_Joined.back(), name);
}

void OV3CModelFlattener::ResetCaches() {
  if (m_ClassCache) m_ClassCache->DeleteWithItems(OV3FlatNode::Free);
  if (m_RecordCache) m_RecordCache->DeleteWithItems(OV3Record::Free);
  // Only the tree is deleted: its items are parameters of the model, collected by reference.
  delete m_UsedParameters;
  if (m_FlatDomains) m_FlatDomains->DeleteWithItems(OV3Domain::Free);
  // FlattenModel creates a tree only where the pointer is null, so without these assignments the
  // next pass would work on deleted trees.
  m_ClassCache = nullptr;
  m_RecordCache = nullptr;
  m_UsedParameters = nullptr;
  m_FlatDomains = nullptr;
  m_Levels.clear();
  m_Joined.clear();
}

OV3CModelFlattener::~OV3CModelFlattener() {
  if (m_ClassCache) m_ClassCache->DeleteWithItems(OV3FlatNode::Free);
  if (m_RecordCache) m_RecordCache->DeleteWithItems(OV3Record::Free);
  if (m_UsedParameters) delete m_UsedParameters;
  // Left here only when no flat model took it.
  if (m_FlatDomains) m_FlatDomains->DeleteWithItems(OV3Domain::Free);
}

// Elements that are looked up later go into trees ordered by name, which Find needs; the others go
// into lists that keep their order. The pointers are overwritten unseen, so the set must come in
// empty. After a false result it may be partly filled and has to go to FreeTargetSet.
bool OV3CModelFlattener::NewTargetSet(TargetSet& set) {
  set.variables = new UTAVLTree(OV3NamedElement::CompareByName);
  set.events = new UTAVLTree(OV3NamedElement::CompareByName);
  set.parameters = new UTAVLTree(OV3NamedElement::CompareByName);
  set.observers = new UTAVLTree(OV3NamedElement::CompareByName);
  set.transitions = new UTList();
  set.hiddenEvents = new UTList();
  set.assertion = new UTList();
  return set.variables && set.events && set.parameters && set.observers && set.transitions &&
         set.hiddenEvents && set.assertion;
}

// Frees the containers with their elements and accepts a partly filled set. It must not be called
// once a flat node has taken the containers, since the node then owns them.
void OV3CModelFlattener::FreeTargetSet(TargetSet& set) {
  if (set.variables) set.variables->DeleteWithItems(OV3Variable::Free);
  if (set.events) set.events->DeleteWithItems(OV3Event::Free);
  if (set.parameters) set.parameters->DeleteWithItems(OV3Parameter::Free);
  if (set.observers) set.observers->DeleteWithItems(OV3Observer::Free);
  if (set.transitions) set.transitions->DeleteWithItems(OV3Transition::Free);
  if (set.hiddenEvents) set.hiddenEvents->DeleteWithItems(UTString::Free);
  delete set.assertion;  // the instructions belong to the instruction factory
  // With all pointers null again, a second call finds nothing to free.
  set = TargetSet();
}

// Tries the direct way first, with messages muted, as its failure is not final. If it fails, the
// model is flattened again level by level with messages on, and that second result counts. An
// error in the model is thus reported by the second pass only.
int OV3CModelFlattener::Flatten(OV3Model& model, OV3FlatModel*& flatModel) {
  OV3CMessenger* messenger = OV3CMessenger::Get();
  if (messenger) messenger->SetMuted(true);
  m_Direct = true;
  int result = FlattenModel(model, flatModel);
  m_Direct = false;
  if (messenger) messenger->SetMuted(false);
  if (IsGood(result)) return result;
  // The failed pass may have collected parameters and domains. Kept, they would enter the flat
  // model even if the second pass never met them.
  ResetCaches();
  return FlattenModel(model, flatModel);
}

// Builds the flat model in a fixed order: copy all elements, link transitions to events, bring in
// the model parameters used, gather domains, then wrap the sets in a node. flatModel is set only
// when a node could be made.
int OV3CModelFlattener::FlattenModel(OV3Model& model, OV3FlatModel*& flatModel) {
  m_ModelParameters = model.GetParameters();
  m_Classes = model.GetClasses();
  m_Domains = model.GetDomains();
  m_Records = model.GetRecords();
  if (!m_ModelParameters || !m_Classes || !m_Domains || !m_Records) return 1;
  // A successful run gives this tree away to the flat model and leaves the pointer null, hence the
  // test before each use.
  if (!m_FlatDomains) m_FlatDomains = new UTAVLTree(OV3NamedElement::CompareByName);
  if (!m_ClassCache) m_ClassCache = new UTAVLTree(OV3NamedElement::CompareByName);
  if (!m_RecordCache) m_RecordCache = new UTAVLTree(OV3NamedElement::CompareByName);
  if (!m_UsedParameters) m_UsedParameters = new UTAVLTree(OV3NamedElement::CompareByName);
  TargetSet target = TargetSet();
  if (!NewTargetSet(target) || !m_FlatDomains || !m_ClassCache || !m_RecordCache ||
      !m_UsedParameters) {
    FreeTargetSet(target);
    return 2;
  }
  // A model without main element is a success without result: the code is 0 and flatModel keeps
  // the value it came in with, so the caller has to set it beforehand.
  OV3StructuralNode* main = model.GetMainElement();
  if (!main) {
    FreeTargetSet(target);
    return 0;
  }
  // The main element adds no piece of its own: its variable x stays "x", while x of its block b
  // becomes "b.x".
  UTString empty;
  int result = main->IsBlock() ? FlattenBlock(empty, *main, target)
                               : FlattenClass(empty, *main, target);
  // Linking has to wait until the events of all levels are in the target, because a transition
  // finds its event by the full name.
  if (IsGood(result)) result = FlattenTransitions(target);
  // Must come after all copying, which fills m_UsedParameters, and before the domain scan, so that
  // the domains of the parameters added here are found as well.
  if (IsGood(result)) result = IntegrateExternalParameters(*target.parameters);
  // The domains named by parameters and observers are gathered once, from the final sets: each
  // copied element reaches the main level unchanged in type, so this adds exactly the domains a
  // per-level scan would, without rescanning the growing sets at every level.
  if (IsGood(result)) result = FlattenDomainsFromClonedParameters(*target.parameters);
  if (IsGood(result)) result = FlattenDomainsFromClonedObservers(*target.observers);
  if (!IsGood(result)) {
    // Events list their transitions without owning them: drop both together.
    FreeTargetSet(target);
    return result;
  }
  // From here on the node owns the containers of the target, so a later failure deletes the node
  // and no longer frees the set. For a main element "Plant" the node is named "FlattenedPlant".
  OV3FlatNode* node = new OV3FlatNode(main->GetFileDeclaration(), main->GetLineDeclaration(),
                                      Concat(UTString("Flattened"), main->GetName()),
                                      target.variables, target.events, target.parameters,
                                      target.observers, target.transitions,
                                      target.hiddenEvents, target.assertion);
  if (!node) {
    FreeTargetSet(target);
    return 2;
  }
  flatModel = new OV3FlatModel(m_FlatDomains, node);
  if (!flatModel) {
    delete node;
    return 2;
  }
  // The flat model owns the domains now. Without this line the destructor would free them a second
  // time.
  m_FlatDomains = nullptr;
  return 0;
}

// Parameters, events, observers, transitions, hidden events and assertion of a block or class,
// copied with the node's prefix.
int OV3CModelFlattener::FlattenOwnElements(const UTString& prefix, OV3StructuralNode& node,
                                           TargetSet& target) {
  OV3CModelCloner cloner(m_ModelParameters, m_UsedParameters);
  // Needed before the first copy, or the names would lack the enclosing prefixes. With "a." as the
  // last joined prefix and "b." as prefix, the event "start" is declared as "a.b.start". Variables
  // are not copied here, because one of a record or class type expands into several elements;
  // FlattenVariables does that.
  Attach(cloner);
  int result = 0;
  if (HasItems(node.GetParameters()))
    result = cloner.CloneParameters(prefix, *node.GetParameters(), *target.parameters);
  if (IsGood(result) && HasItems(node.GetEvents()))
    result = cloner.CloneEvents(prefix, *node.GetEvents(), *target.events);
  if (IsGood(result) && HasItems(node.GetObservers()))
    result = cloner.CloneObservers(prefix, *node.GetObservers(), *target.observers);
  if (IsGood(result) && HasItems(node.GetTransitions()))
    result = cloner.CloneTransitions(prefix, *node.GetTransitions(), *target.transitions);
  if (IsGood(result) && HasItems(node.GetHiddenEvents()))
    result = cloner.CloneHiddenEvents(prefix, *node.GetHiddenEvents(), *target.hiddenEvents);
  if (IsGood(result) && HasItems(node.GetAssertion()))
    result = cloner.CloneInstructions(prefix, *node.GetAssertion(), *target.assertion);
  return result;
}

// Nested blocks come before extended classes here, the reverse of FlattenClass. The order matters:
// overrides of an extended class search the target as filled so far, so those of a block can also
// reach elements of its nested blocks. It also fixes the order of transitions and assertion
// instructions in the lists.
int OV3CModelFlattener::FlattenBlock(const UTString& prefix, OV3StructuralNode& block,
                                     TargetSet& target) {
  int result = 0;
  if (HasItems(block.GetDeclaredBlocks())) result = FlattenDeclaredBlocks(prefix, block, target);
  if (IsGood(result) && HasItems(block.GetExtendedClasses()))
    result = FlattenExtendedClasses(prefix, block, target);
  if (IsGood(result) && HasItems(block.GetVariables()))
    result = FlattenVariables(prefix, *block.GetVariables(), target);
  if (IsGood(result)) result = FlattenOwnElements(prefix, block, target);
  return result;
}

// The flag marks a class whose flattening is under way; meeting it again means a loop. If A has a
// variable of class B and B one of class A, the second call for A finds the flag set, since A
// enters the cache only when finished.
int OV3CModelFlattener::FlattenClass(const UTString& prefix, OV3StructuralNode& aClass,
                                     TargetSet& target) {
  if (aClass.GetFlag()) {
    OV3CMessenger::Get()->ReportErrorLoopsInDeclaration(UTString("class"), aClass.GetName());
    return 1;
  }
  aClass.SetFlag(true);
  int result = 0;
  if (HasItems(aClass.GetExtendedClasses()))
    result = FlattenExtendedClasses(prefix, aClass, target);
  if (IsGood(result) && HasItems(aClass.GetDeclaredBlocks()))
    result = FlattenDeclaredBlocks(prefix, aClass, target);
  if (IsGood(result) && HasItems(aClass.GetVariables()))
    result = FlattenVariables(prefix, *aClass.GetVariables(), target);
  if (IsGood(result)) result = FlattenOwnElements(prefix, aClass, target);
  // Cleared after a failure too: the second pass of Flatten visits the same class objects and
  // would take a leftover flag for a loop.
  aClass.SetFlag(false);
  return result;
}

// Adds one level to elements that were flattened apart: with prefix "a.", the variable "b.x" is
// declared as "a.b.x", preceded by any enclosing prefixes. The source is left for the caller to
// free. All containers of both sets must exist, as they are dereferenced without a test.
int OV3CModelFlattener::CopyTargetSet(const UTString& prefix, TargetSet& source,
                                      TargetSet& target) {
  OV3CModelCloner cloner(m_ModelParameters, m_UsedParameters);
  Attach(cloner);
  int result = cloner.CloneVariables(prefix, *source.variables, *target.variables);
  if (IsGood(result)) result = cloner.CloneEvents(prefix, *source.events, *target.events);
  if (IsGood(result))
    result = cloner.CloneParameters(prefix, *source.parameters, *target.parameters);
  if (IsGood(result))
    result = cloner.CloneObservers(prefix, *source.observers, *target.observers);
  if (IsGood(result))
    result = cloner.CloneTransitions(prefix, *source.transitions, *target.transitions);
  if (IsGood(result))
    result = cloner.CloneHiddenEvents(prefix, *source.hiddenEvents, *target.hiddenEvents);
  if (IsGood(result))
    result = cloner.CloneInstructions(prefix, *source.assertion, *target.assertion);
  return result;
}

// Brings in each nested block in one of two ways with the same naming: straight into the target,
// with the prefix of this node as one more enclosing level, or through a set of its own that is
// then copied with that prefix.
int OV3CModelFlattener::FlattenDeclaredBlocks(const UTString& prefix, OV3StructuralNode& node,
                                              TargetSet& target) {
  return ForEachInTree(node.GetDeclaredBlocks(), [&](void* item) {
    OV3StructuralNode* block = static_cast<OV3StructuralNode*>(item);
    if (!block) return 1;
    if (m_Direct && CanEnclose(prefix, node)) {
      // The two vectors grow together. With "a." already open, prefix "b." and block "c", the
      // levels become "a.", "b." and the joined prefixes "a.", "a.b."; the block is flattened with
      // prefix "c.", so its variable x ends up as "a.b.c.x".
      m_Levels.push_back(prefix);
      m_Joined.push_back(m_Joined.empty() ? prefix : Concat(m_Joined.back(), prefix));
      int result = FlattenBlock(Concat(block->GetName(), UTString(".")), *block, target);
      // Popped before the result is looked at, so that a failing block leaves the levels as they
      // were for its siblings and callers.
      m_Levels.pop_back();
      m_Joined.pop_back();
      return result;
    }
    TargetSet fresh = TargetSet();
    if (!NewTargetSet(fresh)) {
      FreeTargetSet(fresh);
      return 2;
    }
    int result = 0;
    {
      // The enclosing prefixes are set aside only in this inner scope. They must be back for
      // CopyTargetSet, which adds them; left on during the flattening, they would be put in front
      // twice.
      Standalone standalone(*this);
      result = FlattenBlock(Concat(block->GetName(), UTString(".")), *block, fresh);
    }
    if (IsGood(result)) result = CopyTargetSet(prefix, fresh, target);
    // Freed on success as well, because the target has received copies.
    FreeTargetSet(fresh);
    return result;
  });
}

// Inherited elements take the prefix of the extending node without a further piece: x of an
// extended class becomes "p.x" under "p.". The overrides of each extension are applied before the
// next class is copied, so they can only reach elements already in the target.
int OV3CModelFlattener::FlattenExtendedClasses(const UTString& prefix, OV3StructuralNode& node,
                                               TargetSet& target) {
  UTString empty;
  return ForEachInList(node.GetExtendedClasses(), [&](void* item) {
    OV3ExtendedElement* extension = static_cast<OV3ExtendedElement*>(item);
    if (!extension) return 1;
    int result = FlattenDeclaredClass(extension->GetName(), prefix, target);
    if (IsGood(result) && HasItems(extension->GetAttributes()))
      result = ModifyAttributesOfElements(prefix, empty, *extension->GetAttributes(), target);
    return result;
  });
}

// Flattens a class once, under an empty prefix, and serves each use with a copy from the cache.
// Overrides are then applied to the copy in the target and not to the cached node, which has to
// stay as declared for the next use.
int OV3CModelFlattener::FlattenDeclaredClass(const UTString& className, const UTString& prefix,
                                             TargetSet& target) {
  OV3FlatNode* cached = Find<OV3FlatNode>(m_ClassCache, className);
  if (!cached) {
    OV3StructuralNode* aClass = Find<OV3StructuralNode>(m_Classes, className);
    if (!aClass) {
      OV3CMessenger::Get()->ReportErrorUndeclaredElement(className, UTString(), -1);
      return 1;
    }
    TargetSet fresh = TargetSet();
    if (!NewTargetSet(fresh)) {
      FreeTargetSet(fresh);
      return 2;
    }
    int result = 0;
    {
      // The cached node serves uses under different prefixes, so the levels open at the first use
      // must not get into its names.
      Standalone standalone(*this);
      result = FlattenClass(UTString(), *aClass, fresh);
    }
    if (!IsGood(result)) {
      FreeTargetSet(fresh);
      return result;
    }
    // The node takes over the containers of the fresh set, which must not be freed after this
    // point.
    cached =
        new OV3FlatNode(aClass->GetFileDeclaration(), aClass->GetLineDeclaration(),
                        aClass->GetName(), fresh.variables, fresh.events, fresh.parameters,
                        fresh.observers, fresh.transitions, fresh.hiddenEvents, fresh.assertion);
    if (!cached) {
      FreeTargetSet(fresh);
      return 2;
    }
    // Only blocks declared by the class itself count; those that come from an extended class do
    // not set the mark. CloneFlatNode reads it when it copies the node.
    if (HasItems(aClass->GetDeclaredBlocks())) cached->SetIsClassWithBlock();
    // Inserted only when complete, so a class that failed or is still being flattened is never
    // found in the cache.
    m_ClassCache->InsertItem(cached);
  }
  OV3CModelCloner cloner(m_ModelParameters, m_UsedParameters);
  Attach(cloner);
  return cloner.CloneFlatNode(prefix, *cached, *target.variables, *target.events,
                              *target.parameters, *target.observers, *target.transitions,
                              *target.hiddenEvents, *target.assertion);
}

// The type decides what becomes of a variable: a type that is not NAMED is copied as it is, a
// named one is looked up among the records, then the domains, and otherwise taken for a class. A
// name used twice therefore means the record before the domain, and the domain before the class.
int OV3CModelFlattener::FlattenVariables(const UTString& prefix, UTAVLTree& variables,
                                         TargetSet& target) {
  return ForEachInTree(&variables, [&](void* item) {
    OV3Variable* variable = static_cast<OV3Variable*>(item);
    if (!variable) return 1;
    const UTString& typeName = variable->GetTypeName();
    if (variable->GetType() != OV3TypedElement::NAMED) {
      OV3CModelCloner cloner(m_ModelParameters, m_UsedParameters);
      Attach(cloner);
      OV3Variable* copy = nullptr;
      int result = cloner.CloneVariable(prefix, *variable, copy);
      // The cloner may succeed without making a copy; there is then nothing to insert and the walk
      // goes on.
      if (!IsGood(result) || !copy) return IsGood(result) ? 0 : result;
      return InsertFlattenedVariable(copy, *target.variables);
    }
    // A record variable is replaced by its fields: v under "p." with a field f yields "p.v.f", and
    // no variable "p.v" is inserted. Its own attributes are overrides for those fields.
    if (Find<OV3Record>(m_Records, typeName)) {
      int result = FlattenRecord(typeName, Qualified(prefix, variable->GetName()),
                                 *target.variables);
      if (IsGood(result) && HasItems(variable->GetAttributes()))
        result = ModifyVariableAttributes(prefix, variable->GetName(),
                                          *variable->GetAttributes(), *target.variables);
      return result;
    }
    if (OV3Domain* domain = FindModelDomain(typeName)) {
      // The copy keeps the type name, so the domain has to be in the flat model too.
      int result = FlattenDomain(*domain);
      if (!IsGood(result)) return result;
      OV3Variable* copy = nullptr;
      result = FlattenVariable(prefix, *variable, copy);
      if (!IsGood(result) || !copy) return IsGood(result) ? 0 : result;
      return InsertFlattenedVariable(copy, *target.variables);
    }
    // Elements of the class get the name of the variable as a further piece, "p.v." for v under
    // "p.". A type name that is no class either is reported in the called method.
    int result = FlattenDeclaredClass(typeName, Qualified(prefix, variable->GetName()), target);
    if (IsGood(result) && HasItems(variable->GetAttributes()))
      result = ModifyAttributesOfElements(prefix, variable->GetName(), *variable->GetAttributes(),
                                          target);
    return result;
  });
}

// Copies a variable with a domain type. Without an attribute tree it gives 0 and leaves copy
// unset, so callers have to check both the code and the pointer.
int OV3CModelFlattener::FlattenVariable(const UTString& prefix, OV3Variable& variable,
                                        OV3Variable*& copy) {
  if (!variable.GetAttributes()) return 0;
  UTAVLTree* attributes = new UTAVLTree(OV3NamedElement::CompareByName);
  if (!attributes) return 2;
  OV3CModelCloner cloner(m_ModelParameters, m_UsedParameters);
  Attach(cloner);
  int result = cloner.CloneAttributes(prefix, *variable.GetAttributes(), *attributes);
  if (!IsGood(result)) {
    // Only the tree is deleted; the attributes copied into it belong to their factory.
    delete attributes;
    return result;
  }
  // The full name is built here by hand, enclosing prefixes included, to match what the cloner
  // gives to the elements it declares. The type name gets no prefix, since domains are looked up
  // for the whole model.
  copy = new OV3Variable(variable.GetFileDeclaration(), variable.GetLineDeclaration(),
                         Enclosed(Concat(prefix, variable.GetName())), variable.GetType(),
                         variable.GetKind(), attributes, variable.GetTypeName());
  if (!copy) {
    delete attributes;
    return 2;
  }
  return 0;
}

// Takes ownership of the copy in every case: it goes into the tree, or is deleted when its name is
// taken. The caller must not use it after a failure. The name has to be complete already, as it is
// compared as it stands.
int OV3CModelFlattener::InsertFlattenedVariable(OV3Variable* copy, UTAVLTree& variables) {
  if (!copy) return 1;
  if (Find<OV3Variable>(&variables, copy->GetName())) {
    OV3CMessenger::Get()->ReportErrorFlatAlreadyDeclaredVariable(copy->GetName());
    delete copy;
    return 1;
  }
  variables.InsertItem(copy);
  return 0;
}

// Works like FlattenDeclaredClass for records: the merged fields are cached under their bare names
// and copied with the prefix at each use. For a variable v under "p." the prefix is "p.v.", so
// field f becomes "p.v.f".
int OV3CModelFlattener::FlattenRecord(const UTString& name, const UTString& prefix,
                                      UTAVLTree& variables) {
  OV3Record* cached = Find<OV3Record>(m_RecordCache, name);
  if (!cached) {
    OV3Record* record = Find<OV3Record>(m_Records, name);
    if (!record) {
      OV3CMessenger::Get()->ReportUndeclaredElement(UTString("record"), name, UTString(), -1);
      return 1;
    }
    UTAVLTree* fields = new UTAVLTree(OV3NamedElement::CompareByName);
    // Stays empty in the cached record, because inherited fields are merged into its own fields.
    UTList* extended = new UTList();
    if (!fields || !extended) {
      delete fields;
      delete extended;
      return 2;
    }
    int result = 0;
    {
      Standalone standalone(*this);
      result = FlattenRecord(*record, *fields);
    }
    if (!IsGood(result)) {
      // Until the record is created, the fields already copied belong to this method and are freed
      // with their tree.
      fields->DeleteWithItems(OV3Variable::Free);
      delete extended;
      return result;
    }
    cached = new OV3Record(record->GetFileDeclaration(), record->GetLineDeclaration(),
                           record->GetName(), extended, fields);
    if (!cached) {
      fields->DeleteWithItems(OV3Variable::Free);
      delete extended;
      return 2;
    }
    m_RecordCache->InsertItem(cached);
  }
  if (!cached->GetVariables()) return 0;
  OV3CModelCloner cloner(m_ModelParameters, m_UsedParameters);
  Attach(cloner);
  return cloner.CloneVariables(prefix, *cached->GetVariables(), variables);
}

// Uses the flag as FlattenClass does: a record that extends itself, directly or through others, is
// met again with its flag set and reported. Inherited fields go in first, so an own field of the
// same name is refused as a duplicate and does not replace the inherited one.
int OV3CModelFlattener::FlattenRecord(OV3Record& record, UTAVLTree& variables) {
  if (record.GetFlag()) {
    OV3CMessenger::Get()->ReportErrorLoopsInDeclaration(UTString("record"), record.GetName());
    return 1;
  }
  record.SetFlag(true);
  int result = FlattenExtendedRecords(record, variables);
  if (IsGood(result)) result = FlattenRecordVariables(record, variables);
  record.SetFlag(false);
  return result;
}

int OV3CModelFlattener::FlattenExtendedRecords(OV3Record& record, UTAVLTree& variables) {
  UTString empty;
  return ForEachInList(record.GetExtendedRecords(), [&](void* item) {
    OV3ExtendedElement* extension = static_cast<OV3ExtendedElement*>(item);
    if (!extension) return 1;
    int result = FlattenRecord(extension->GetName(), empty, variables);
    if (IsGood(result) && HasItems(extension->GetAttributes()))
      result = ModifyVariableAttributes(empty, empty, *extension->GetAttributes(), variables);
    return result;
  });
}

int OV3CModelFlattener::FlattenRecordVariables(OV3Record& record, UTAVLTree& variables) {
  UTString empty;
  return ForEachInTree(record.GetVariables(), [&](void* item) {
    OV3Variable* field = static_cast<OV3Variable*>(item);
    if (!field) return 1;
    OV3Variable* copy = nullptr;
    int result = 0;
    if (field->GetType() != OV3TypedElement::NAMED) {
      OV3CModelCloner cloner(m_ModelParameters, m_UsedParameters);
      Attach(cloner);
      result = cloner.CloneVariable(empty, *field, copy);
    } else {
      // A field with a named type must be of a domain. Unlike in FlattenVariables, records and
      // classes are not tried, and such a type is reported as unknown.
      OV3Domain* domain = FindModelDomain(field->GetTypeName());
      if (!domain) {
        OV3CMessenger::Get()->ReportErrorUnknownType(field->GetTypeName(), UTString(), -1);
        return 1;
      }
      result = FlattenDomain(*domain);
      if (IsGood(result)) result = FlattenVariable(empty, *field, copy);
    }
    if (!IsGood(result) || !copy) return IsGood(result) ? 0 : result;
    return InsertFlattenedVariable(copy, variables);
  });
}

// Applies overrides to variables already in the tree. The name of an override ends in the
// attribute, and the part before it names the variable relative to the instance.
int OV3CModelFlattener::ModifyVariableAttributes(const UTString& prefix,
                                                 const UTString& instance,
                                                 UTAVLTree& attributes, UTAVLTree& variables) {
  // Nothing to apply; IsGood accepts this code as success.
  if (attributes.IsEmpty()) return 5;
  UTString head = Qualified(prefix, instance);
  return ForEachInTree(&attributes, [&](void* item) {
    OV3Attribute* override = static_cast<OV3Attribute*>(item);
    if (!override) return 1;
    const UTString& name = override->GetName();
    // Split at the last dot, since the variable part may contain dots itself. For "x.init" the dot
    // is at 1 and the length 6: the element is 1 character, "x", and the attribute the 4
    // characters from position 2, "init". Under prefix "p." and instance "sys" the variable sought
    // is "p.sys.x".
    int dot = name.GetLastCharPosition('.');
    UTString element = dot < 0 ? UTString() : name.Extract(0, dot);
    UTString attribute = dot < 0 ? name : name.Extract(dot + 1, name.GetLength() - dot - 1);
    UTString targetName = Concat(head, element);
    OV3Variable* variable = Find<OV3Variable>(&variables, Enclosed(targetName));
    if (!variable) {
      OV3CMessenger::Get()->ReportErrorUndeclaredElement(targetName, UTString(), -1);
      return 1;
    }
    // The plain prefix is passed, not the head: the value of an override is written in the scope
    // of the declaring element, so its names are qualified with "p." and not with "p.sys.".
    return ModifyAttribute(prefix, attribute, *override, variable->GetAttributes());
  });
}

// Like ModifyVariableAttributes, but for a whole class: an override may also set a parameter or an
// attribute of an event. Parameters are tried first with the undivided name, then variables and
// events with the part before the last dot.
int OV3CModelFlattener::ModifyAttributesOfElements(const UTString& prefix,
                                                   const UTString& instance,
                                                   UTAVLTree& attributes, TargetSet& target) {
  UTString head = Qualified(prefix, instance);
  return ForEachInTree(&attributes, [&](void* item) {
    OV3Attribute* override = static_cast<OV3Attribute*>(item);
    if (!override) return 1;
    const UTString& name = override->GetName();
    OV3Parameter* parameter =
        Find<OV3Parameter>(target.parameters, Enclosed(Concat(head, name)));
    if (parameter) {
      if (!override->GetExpression()) return 1;
      OV3CModelCloner cloner(m_ModelParameters, m_UsedParameters);
      Attach(cloner);
      OV3Expression* value = nullptr;
      int result = cloner.CloneExpression(prefix, *override->GetExpression(), value);
      if (!IsGood(result)) return result;
      if (!value) return 2;
      // An override replaces a parameter's value but does not give one to a parameter that has
      // none; that case fails.
      if (!parameter->GetExpression()) return 1;
      // Two steps: the pointer form installs a value this parameter holds alone, then the
      // reference form writes the override over it. Without the first, the change would show in
      // the cached class and in other copies that share the value.
      parameter->SetExpression(OwnValue(parameter->GetExpression()));
      parameter->SetExpression(*value);
      return 0;
    }
    int dot = name.GetLastCharPosition('.');
    UTString element = dot < 0 ? UTString() : name.Extract(0, dot);
    UTString attribute = dot < 0 ? name : name.Extract(dot + 1, name.GetLength() - dot - 1);
    UTString elementName = Enclosed(Concat(head, element));
    if (OV3Variable* variable = Find<OV3Variable>(target.variables, elementName))
      return ModifyAttribute(prefix, attribute, *override, variable->GetAttributes());
    if (OV3Event* event = Find<OV3Event>(target.events, elementName))
      return ModifyAttribute(prefix, attribute, *override, event->GetAttributes());
    OV3CMessenger::Get()->ReportErrorUndeclaredElement(attribute, override->GetFileDeclaration(),
                                                       override->GetLineDeclaration());
    return 1;
  });
}

// Sets one attribute of a variable or event, replacing its value or adding the attribute if it is
// absent. The value is copied with the prefix of the declaring element, while the attribute's own
// name stays unqualified.
int OV3CModelFlattener::ModifyAttribute(const UTString& prefix, const UTString& name,
                                        OV3Attribute& override, UTAVLTree* attributes) {
  if (!override.GetExpression() || !attributes) return 1;
  OV3CModelCloner cloner(m_ModelParameters, m_UsedParameters);
  Attach(cloner);
  OV3Expression* value = nullptr;
  int result = cloner.CloneExpression(prefix, *override.GetExpression(), value);
  if (!IsGood(result)) return result;
  if (!value) return 2;
  OV3Attribute* existing = Find<OV3Attribute>(attributes, name);
  if (existing) {
    if (existing->GetExpression()) {
      // Separates the value from those sharing it before it is overwritten, as for parameters
      // above.
      existing->SetExpression(OwnValue(existing->GetExpression()));
      existing->SetExpression(*value);
    } else {
      existing->SetExpression(value);
    }
    return 0;
  }
  OV3AttributeFactory* factory = OV3AttributeFactory::Get();
  if (!factory) return 1;
  // The new attribute takes the file and line of the override, which is where its value is
  // written.
  OV3Attribute* attribute = factory->NewAttribute(
      override.GetFileDeclaration(), override.GetLineDeclaration(), name, value, false);
  if (!attribute) return 2;
  attributes->InsertItem(attribute);
  return 0;
}

OV3Domain* OV3CModelFlattener::FindModelDomain(const UTString& name) const {
  return Find<OV3Domain>(m_Domains, name);
}

// Copies a domain at most once, so callers may ask for it at each element that uses it. The
// symbols are copied too, which lets the flat model own them independently of the source model.
int OV3CModelFlattener::FlattenDomain(OV3Domain& domain) {
  if (Find<OV3Domain>(m_FlatDomains, domain.GetName())) return 0;
  if (!domain.GetSymbols()) return 2;
  UTList* symbols = new UTList();
  if (!symbols) return 2;
  for (UTListCell* cell = domain.GetSymbols()->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTVariant* symbol = static_cast<UTVariant*>(cell->GetItem());
    // A null symbol is kept as a null entry, so the number and the order of the symbols stay the
    // same.
    symbols->InsertItemLast(symbol ? new UTVariant(*symbol) : nullptr);
  }
  OV3Domain* copy = new OV3Domain(domain.GetFileDeclaration(), domain.GetLineDeclaration(),
                                  domain.GetName(), symbols);
  if (!copy) {
    symbols->DeleteWithItems(UTVariant::Free);
    return 2;
  }
  m_FlatDomains->InsertItem(copy);
  return 0;
}

// A type name that is no domain of the model, such as that of a basic type, adds nothing and is no
// error.
int OV3CModelFlattener::FlattenDomainsOfTypedElements(UTAVLTree& elements) {
  return ForEachInTree(&elements, [&](void* item) {
    OV3TypedElement* element = static_cast<OV3TypedElement*>(item);
    if (!element) return 0;
    OV3Domain* domain = FindModelDomain(element->GetTypeName());
    return domain ? FlattenDomain(*domain) : 0;
  });
}

int OV3CModelFlattener::FlattenDomainsFromClonedParameters(UTAVLTree& parameters) {
  return FlattenDomainsOfTypedElements(parameters);
}

int OV3CModelFlattener::FlattenDomainsFromClonedObservers(UTAVLTree& observers) {
  return FlattenDomainsOfTypedElements(observers);
}

// The model parameters that copied expressions referred to, under their own names. Their own
// values are copied with the collector active, so that a model parameter used only inside
// another one's value is brought in as well; the loop runs until no new name appears.
int OV3CModelFlattener::IntegrateExternalParameters(UTAVLTree& parameters) {
  if (!m_UsedParameters || m_UsedParameters->IsEmpty()) return 0;
  // Names already handled. The collecting tree keeps its items from round to round, so without
  // this set the loop would copy them again and never end.
  std::set<std::string> integrated;
  bool added = true;
  while (added) {
    added = false;
    // Each round walks a list taken beforehand, because CloneParameter may insert into
    // m_UsedParameters meanwhile. If an expression uses A and the value of A names B, round one
    // copies A and collects B, round two copies B, and round three finds nothing new and ends the
    // loop.
    UTList pending;
    m_UsedParameters->CollectItems(pending);
    int result = ForEachInList(&pending, [&](void* item) {
      OV3Parameter* parameter = static_cast<OV3Parameter*>(item);
      if (!parameter) return 0;
      if (!integrated.insert(parameter->GetName().ToCString()).second) return 0;
      added = true;
      // A local parameter of the main element may bear the same name: two GTS parameters of
      // one name would make an ambiguous model, so the clash is reported.
      if (Find<OV3Parameter>(&parameters, parameter->GetName())) {
        OV3CMessenger::Get()->ReportErrorFlatAlreadyDeclaredParameter(parameter->GetName());
        return 1;
      }
      OV3CModelCloner cloner(m_ModelParameters, m_UsedParameters);
      Attach(cloner);
      OV3Parameter* copy = nullptr;
      // With an empty prefix and no enclosing level open at this stage, the parameter keeps its
      // own name, the one by which copied expressions refer to it.
      int code = cloner.CloneParameter(UTString(), *parameter, copy);
      if (!IsGood(code)) return code;
      if (!copy) return 0;
      parameters.InsertItem(copy);
      return 0;
    });
    if (!IsGood(result)) return result;
  }
  return 0;
}

// Links each transition to the event of the same full name, so "a.b.start" goes to the event
// "a.b.start". It runs once, on the final target: sets in the cache or made for a single block
// stay unlinked, as their transitions are only sources for copies.
int OV3CModelFlattener::FlattenTransitions(TargetSet& target) {
  return ForEachInList(target.transitions, [&](void* item) {
    OV3Transition* transition = static_cast<OV3Transition*>(item);
    if (!transition) return 0;
    OV3Event* event = Find<OV3Event>(target.events, transition->GetName());
    if (!event) {
      OV3CMessenger::Get()->ReportUndeclaredElement(UTString("event"), transition->GetName(),
                                                    transition->GetFileDeclaration(),
                                                    transition->GetLineDeclaration());
      return 1;
    }
    // The event only refers to the transition, which stays owned by the list, so events and
    // transitions have to be released together.
    event->AddTransition(*transition);
    return 0;
  });
}
