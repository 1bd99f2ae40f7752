// VORTContainer: declaration lists, the name index, aliases, path lookup, resolution and
// reference counting.
#include "vort/model/VORTContainer.h"

#include <cstring>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTAliasing.h"
#include "vort/model/VORTBlock.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTNameIndex.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"

namespace {

// One lookup expands at most this many aliases: an alias whose path begins with its own name
// would otherwise expand for ever.
const int MAXIMUM_ALIAS_EXPANSIONS = 1000;

// Dropping a null root here lets the walks below be started on a declaration without a definition;
// they then find an empty stack and do nothing.
void CollectTerms(VORTTerm* term, std::vector<VORTTerm*>& out) {
  if (term != nullptr) out.push_back(term);
}

// Pushes the children of a term onto a work stack.
void PushChildren(VORTTerm* term, std::vector<VORTTerm*>& stack) {
  VORTForEachItem(term->GetChildren(), [&](void* child) { stack.push_back(static_cast<VORTTerm*>(child)); });
}

// Expression terms of these kinds are leaves for the walks below: they are neither looked up nor
// descended into.
bool IsResolvedByNothing(int kind) { return kind >= 1 && kind <= 6; }

}  // namespace

// A null name is kept as the empty string. The path is taken over as it stands, not copied;
// SetAlias hands in a copy of its own.
VORTAlias::VORTAlias(const char* name, VORTPath* path)
    : _name(QUILRawString::New(name != nullptr ? name : "")), _path(path) {
  QUILMemoryManager::TraceNew(this, "VORTAlias");
}

VORTAlias::~VORTAlias() {
  if (_name != nullptr) QUILRawString::Delete(_name);
  delete _path;
  QUILMemoryManager::TraceDelete(this, "VORTAlias");
}

void VORTAlias::SetPath(VORTPath* path) {
  if (path == _path) return;
  delete _path;
  _path = path;
}

void VORTAlias::Delete(void* alias) { delete static_cast<VORTAlias*>(alias); }

int VORTAlias::CompareByName(void* a, void* b) {
  return VORTPath::CompareNames(static_cast<VORTAlias*>(a)->_name, static_cast<VORTAlias*>(b)->_name);
}

// Must order names exactly as CompareByName does, because the tree is built with that one and
// searched with this one.
int VORTAlias::CompareToName(void* alias, void* name) {
  return VORTPath::CompareNames(static_cast<VORTAlias*>(alias)->_name, static_cast<const char*>(name));
}

VORTContainer::VORTContainer(VORTContainer* parent, int kind, VORTPath* path)
    : VORTDeclaration(parent, kind, path), _declarations(nullptr), _nameIndex(nullptr), _aliases(nullptr) {
  // When one of these allocations fails, the destructor of this class does not run, so what was
  // already made is freed in the handler. The null initial values make the deletes harmless for
  // what was not yet made; _aliases comes last and needs none.
  try {
    _declarations = new QUILList();
    _nameIndex = new VORTNameIndex();
    _aliases = new QUILAVLTree(VORTAlias::CompareByName);
  } catch (...) {
    delete _nameIndex;
    delete _declarations;
    throw;
  }
  QUILMemoryManager::TraceNew(this, "VORTContainer");
}

VORTContainer::~VORTContainer() {
  _aliases->DeleteWithItems(VORTAlias::Delete);
  // The index only refers to declarations, while the list owns them. It goes first so that it
  // never holds pointers to deleted ones.
  delete _nameIndex;
  VORTDeclaration* d;
  while ((d = static_cast<VORTDeclaration*>(_declarations->RemoveFirstItem())) != nullptr) {
    // The parent is cleared first so that the declaration, while being destroyed, does not see a
    // container that is itself half destroyed.
    d->SetParent(nullptr);
    delete d;
  }
  delete _declarations;
  QUILMemoryManager::TraceDelete(this, "VORTContainer");
}

int VORTContainer::CompareDeclarationsByName(void* a, void* b) {
  return VORTPath::CompareNames(static_cast<VORTDeclaration*>(a)->GetName(),
                                static_cast<VORTDeclaration*>(b)->GetName());
}

// Has to agree with the order of CompareDeclarationsByName, as both rest on
// VORTPath::CompareNames.
int VORTContainer::CompareDeclarationToName(void* declaration, void* name) {
  return VORTPath::CompareNames(static_cast<VORTDeclaration*>(declaration)->GetName(),
                                static_cast<const char*>(name));
}

// Only paths of one component are indexed, and the first holder of a name keeps it: a second
// parameter p stays in the container but a lookup of p still gives the first. The test is a full
// lookup, so a name that already leads to a declaration through an alias is not inserted either.
void VORTContainer::_Index(VORTDeclaration* declaration) {
  VORTPath* path = declaration->GetPath();
  if (path == nullptr || path->GetNumberOfComponents() != 1) return;
  bool mismatch = false;
  if (LookForDeclaration(path, VORTDeclaration::AcceptAll, &mismatch) != nullptr) return;
  _nameIndex->InsertItem(declaration);
}

namespace {

// Makes a declaration without its paths, then hands them over: the paths a factory receives are
// its to free when the declaration cannot be made, and handing them over allocates nothing.
template <class T, class Make> T* Made(VORTPath* path, VORTPath* target, Make make) {
  // On success only path is handed over here. The target serves just for the cleanup after a
  // failure, and the calling factory must pass it on with SetTargetPath.
  T* d;
  try {
    d = make();
  } catch (...) {
    delete path;
    delete target;
    throw;
  }
  d->SetPath(path);
  return d;
}

}  // namespace

VORTBlock* VORTContainer::NewBlock(VORTPath* path) {
  VORTBlock* block = Made<VORTBlock>(path, nullptr, [this] { return new VORTBlock(this, VORT_BLOCK, nullptr, nullptr); });
  // Indexing reads the declaration's path, so it can only follow Made, which sets that path after
  // construction. The other indexing factories keep the same order.
  _Index(block);
  return block;
}

VORTBlock* VORTContainer::NewClass(VORTPath* path) {
  VORTBlock* block = Made<VORTBlock>(path, nullptr, [this] { return new VORTBlock(this, VORT_CLASS, nullptr, nullptr); });
  _Index(block);
  return block;
}

VORTBlock* VORTContainer::NewInstance(VORTPath* path, VORTPath* classPath) {
  VORTBlock* block =
      Made<VORTBlock>(path, classPath, [this] { return new VORTBlock(this, VORT_INSTANCE, nullptr, nullptr); });
  // Instances are not passed to _Index, so a lookup by name does not reach them; the same holds
  // for extensions, clones and aliasings below.
  block->SetTargetPath(classPath);
  return block;
}

VORTBlock* VORTContainer::NewExtension(VORTPath* extendedPath) {
  VORTBlock* block =
      Made<VORTBlock>(nullptr, extendedPath, [this] { return new VORTBlock(this, VORT_EXTENSION, nullptr, nullptr); });
  block->SetTargetPath(extendedPath);
  return block;
}

VORTBlock* VORTContainer::NewClone(VORTPath* path, VORTPath* clonedPath) {
  VORTBlock* block =
      Made<VORTBlock>(path, clonedPath, [this] { return new VORTBlock(this, VORT_CLONE, nullptr, nullptr); });
  block->SetTargetPath(clonedPath);
  return block;
}

VORTAliasing* VORTContainer::NewAliasing(VORTPath* path, VORTPath* embeddedPath) {
  VORTAliasing* aliasing =
      Made<VORTAliasing>(path, embeddedPath, [this] { return new VORTAliasing(this, nullptr, nullptr); });
  aliasing->SetTargetPath(embeddedPath);
  return aliasing;
}

VORTParameter* VORTContainer::NewParameter(VORTPath* path) {
  VORTParameter* parameter = Made<VORTParameter>(path, nullptr, [this] { return new VORTParameter(this, nullptr); });
  _Index(parameter);
  return parameter;
}

VORTVariable* VORTContainer::NewVariable(int kind, VORTPath* path) {
  VORTVariable* variable =
      Made<VORTVariable>(path, nullptr, [this, kind] { return new VORTVariable(this, kind, nullptr); });
  _Index(variable);
  return variable;
}

VORTCCFGroup* VORTContainer::NewCCFGroup(int kind, VORTPath* path) {
  VORTCCFGroup* group = Made<VORTCCFGroup>(path, nullptr, [this, kind] { return new VORTCCFGroup(this, kind, nullptr); });
  _Index(group);
  return group;
}

// Takes ownership of a declaration that must no longer belong to another container, since nothing
// here removes it from one. The kinds indexed are the same as those the factories index.
void VORTContainer::Adopt(VORTDeclaration* declaration) {
  _declarations->InsertItemLast(declaration);
  declaration->SetParent(this);
  int kind = declaration->GetKind();
  if (kind == VORT_BLOCK || kind == VORT_CLASS || kind == VORT_PARAMETER || VORTDeclaration::IsVariableKind(kind) ||
      (kind >= VORT_BETA_FACTOR && kind <= VORT_PHI_FACTOR))
    _Index(declaration);
}

namespace {

// The names still to follow in a lookup, last pushed first out: the usual few on the stack
// (every reference of a model is looked up, and a heap vector each was a tenth of the
// allocations of loading), the rest on the heap.
class NameStack {
public:
  void Push(const char* name) {
    if (_size < kOnStack) {
      _onStack[_size] = name;
    } else {
      _beyond.push_back(name);
    }
    ++_size;
  }
  // Must not be called on an empty stack, as the unsigned size would wrap round. After the
  // decrement _size is the position of the entry to return: with nine entries it becomes 8 and the
  // name comes from _beyond, then 7 and the name comes from _onStack[7].
  const char* Pop() {
    --_size;
    if (_size < kOnStack) return _onStack[_size];
    const char* name = _beyond.back();
    _beyond.pop_back();
    return name;
  }
  bool IsEmpty() const { return _size == 0; }

private:
  static constexpr size_t kOnStack = 8;
  const char* _onStack[kOnStack];
  size_t _size = 0;
  // Entries kOnStack and above, in order.
  std::vector<const char*> _beyond;
};

}  // namespace

// The result and the flag are read together: null with no mismatch means not found, while a
// declaration with mismatch means that the path led to something unsuitable. Callers must test
// both before using the result.
VORTDeclaration* VORTContainer::LookForDeclaration(VORTPath* path, VORTDeclarationPredicate predicate,
                                                   bool* mismatch) {
  bool ignored = false;
  if (mismatch == nullptr) mismatch = &ignored;
  if (predicate == nullptr) predicate = AcceptAll;
  // An absent path stands for this container itself, still subject to the predicate.
  if (path == nullptr || path->GetText() == nullptr) {
    *mismatch = !predicate(this);
    return *mismatch ? nullptr : this;
  }
  *mismatch = false;
  // The work list holds the names still to follow, first at the back; the texts belong to the
  // paths they come from, which stay alive during the lookup.
  NameStack names;
  // Components are numbered from 1 and pushed backwards, so for the components a, b, c the first
  // name popped is a.
  for (int i = path->GetNumberOfComponents(); i >= 1; i--) names.Push(path->GetComponent(i));
  VORTContainer* x = this;
  int expansions = 0;
  while (!names.IsEmpty()) {
    const char* name = names.Pop();
    // The words main and owner are tested before aliases and the index, so an alias or declaration
    // with such a name cannot be reached by a lookup.
    if (strcmp(name, "main") == 0) {
      while (x->GetParent() != nullptr) x = x->GetParent();
      continue;
    }
    if (strcmp(name, "owner") == 0) {
      x = x->GetParent();
      // The outermost container has no owner, so the path leads nowhere.
      if (x == nullptr) return nullptr;
      continue;
    }
    // Aliases come before declarations, so an alias hides a declaration of the same name in the
    // same container. Its path replaces the name and is followed from the same x: with a standing
    // for c, d, the names a, b become c, d, b.
    VORTAlias* alias = static_cast<VORTAlias*>(x->_aliases->LookForItem(VORTAlias::CompareToName,
                                                                        const_cast<char*>(name)));
    if (alias != nullptr) {
      // The count covers the whole lookup, not one alias. An alias a with the path a, x would add
      // one more x at each turn; the lookup gives up as not found at the 1001st expansion.
      if (++expansions > MAXIMUM_ALIAS_EXPANSIONS) return nullptr;
      VORTPath* target = alias->GetPath();
      if (target != nullptr)
        for (int i = target->GetNumberOfComponents(); i >= 1; i--)
          names.Push(target->GetComponent(i));
      continue;
    }
    VORTDeclaration* d = static_cast<VORTDeclaration*>(
        x->_nameIndex->LookForItem(CompareDeclarationToName, const_cast<char*>(name)));
    // Only x is searched; a name missing there is not sought in the enclosing containers.
    if (d == nullptr) return nullptr;
    if (names.IsEmpty()) {
      *mismatch = !predicate(d);
      return d;
    }
    // Names remain but this declaration cannot hold any. It is returned with mismatch set so that
    // the caller can tell this from a name that does not exist.
    if (!d->IsContainer()) {
      *mismatch = true;
      return d;
    }
    x = static_cast<VORTContainer*>(d);
  }
  // The names ran out on main, owner or an alias, none of which yields a declaration by itself;
  // only a name found in the index does.
  return nullptr;
}

VORTDeclaration* VORTContainer::LookForVariable(int kind, VORTPath* path, bool* mismatch) {
  bool ignored = false;
  if (mismatch == nullptr) mismatch = &ignored;
  VORTDeclaration* d = LookForDeclaration(path, VORTDeclaration::IsVariable, mismatch);
  if (d == nullptr || *mismatch) return d;
  int found = d->GetKind();
  // A request for VORT_EVENT accepts each kind of variable. A request for a definite kind accepts
  // that kind or a declaration still of kind VORT_EVENT: asking for a gate matches a gate or an
  // event, but a house event gives mismatch.
  switch (kind) {
  case VORT_EVENT: break;
  case VORT_BASIC_EVENT:
  case VORT_GATE:
  case VORT_HOUSE_EVENT: *mismatch = found != VORT_EVENT && found != kind; break;
  default: *mismatch = true; break;
  }
  return d;
}

VORTAlias* VORTContainer::SetAlias(const char* name, VORTPath* path) {
  VORTAlias* alias = static_cast<VORTAlias*>(
      _aliases->LookForItem(VORTAlias::CompareToName, const_cast<char*>(name != nullptr ? name : "")));
  // The copy leaves the caller's path with the caller. It is made before anything changes, so a
  // failure here keeps the former alias intact.
  VORTPath* copy = new VORTPath(path);
  if (alias != nullptr) {
    // Only the path is exchanged. The name, by which the tree is ordered, stays, so the alias
    // keeps its place and there is one alias per name.
    alias->SetPath(copy);
    return alias;
  }
  try {
    alias = new VORTAlias(name, copy);
  } catch (...) {
    delete copy;
    throw;
  }
  try {
    _aliases->InsertItem(alias);
  } catch (...) {
    // From here on the alias owns the copy, so deleting the alias frees both; in the handler above
    // the copy still had to be freed by itself.
    delete alias;
    throw;
  }
  return alias;
}

// Walks the expression with an explicit stack, so deep nesting costs no recursion, and stores on
// each reference the parameter it names. The order of the walk does not matter, as each reference
// is resolved independently.
void VORTContainer::_ResolveExpression(VORTTerm* root) {
  std::vector<VORTTerm*> stack;
  CollectTerms(root, stack);
  while (!stack.empty()) {
    VORTTerm* term = stack.back();
    stack.pop_back();
    int kind = term->GetKind();
    if (kind == 0) {
      bool mismatch = false;
      VORTDeclaration* d =
          LookForDeclaration(term->GetReferredPortPath(), VORTDeclaration::IsParameter, &mismatch);
      // A reference that cannot be resolved keeps its attributes as they were, and nothing is
      // reported. DoNothing is passed with the pointer because the container owns the parameter
      // and the term merely refers to it.
      if (d != nullptr && !mismatch && term->GetReferredPortPath() != nullptr)
        term->GetAttributes()->SetAttribute("__REFERRED_PORT__", d, QUILFunction::DoNothing);
    } else if (!IsResolvedByNothing(kind) && kind != VORTStochasticExpression::EMPIRICAL_DISTRIBUTION) {
      PushChildren(term, stack);
    }
  }
}

void VORTContainer::_ResolveGate(VORTTerm* root) {
  std::vector<VORTTerm*> stack;
  CollectTerms(root, stack);
  while (!stack.empty()) {
    VORTTerm* term = stack.back();
    stack.pop_back();
    int kind = term->GetKind();
    if (kind == VORTGate::REFERENCE) {
      QUILAttributeList* attributes = term->GetAttributes();
      // Starts as true so that a reference without a type or a path, for which no lookup is made,
      // counts as unresolved.
      bool mismatch = true;
      VORTDeclaration* d = nullptr;
      if (attributes->GetAttribute("__REFERRED_PORT_TYPE__") != nullptr &&
          term->GetReferredPortPath() != nullptr) {
        int type = attributes->GetAttributeValueAsInt("__REFERRED_PORT_TYPE__", 0);
        d = LookForVariable(type, term->GetReferredPortPath(), &mismatch);
        // A reference typed as a plain event takes the kind actually found: one that leads to a
        // gate becomes VORT_GATE, and later lookups through it ask for a gate.
        if (d != nullptr && !mismatch && type == VORT_EVENT)
          attributes->SetAttribute("__REFERRED_PORT_TYPE__", d->GetKind());
      }
      if (d != nullptr && !mismatch)
        attributes->SetAttribute("__REFERRED_PORT__", d, QUILFunction::DoNothing);
    } else if (kind != VORTGate::CONSTANT) {
      PushChildren(term, stack);
    }
  }
}

// Names are looked up from this container, whatever the parent of the declaration, so the caller
// chooses the scope by the object it calls. Containers are not descended into.
void VORTContainer::ResolveReferences(VORTDeclaration* declaration) {
  if (declaration == nullptr) return;
  switch (declaration->GetKind()) {
  case VORT_PARAMETER: _ResolveExpression(static_cast<VORTPort*>(declaration)->GetDefinition()); break;
  case VORT_BASIC_EVENT:
    _ResolveExpression(static_cast<VORTVariable*>(declaration)->GetProbabilityExpression());
    break;
  case VORT_GATE:
  case VORT_HOUSE_EVENT: _ResolveGate(static_cast<VORTPort*>(declaration)->GetDefinition()); break;
  case VORT_BETA_FACTOR:
  case VORT_MGL:
  case VORT_ALPHA_FACTOR:
  case VORT_PHI_FACTOR: {
    VORTCCFGroup* group = static_cast<VORTCCFGroup*>(declaration);
    // The loops run over the size of the arrays rather than the number of items, because factors
    // are placed by level and may leave gaps. A null entry is harmless, as CollectTerms drops it.
    int n = group->GetMembers()->GetSize();
    for (int i = 0; i < n; i++) _ResolveGate(static_cast<VORTTerm*>(group->GetMembers()->GetItem(i)));
    n = group->GetFactors()->GetSize();
    for (int i = 0; i < n; i++)
      _ResolveExpression(static_cast<VORTTerm*>(group->GetFactors()->GetItem(i)));
    _ResolveExpression(group->GetTotal());
    break;
  }
  default: break;
  }
}

// The flag gate tells which family the term belongs to, since the same kind number means different
// things in formulas and expressions; only kind 0, the reference, is common to both.
void VORTContainer::_CountIn(VORTTerm* root, bool gate) {
  std::vector<VORTTerm*> stack;
  CollectTerms(root, stack);
  while (!stack.empty()) {
    VORTTerm* term = stack.back();
    stack.pop_back();
    int kind = term->GetKind();
    if (kind == 0) {
      bool mismatch = true;
      VORTDeclaration* d = nullptr;
      if (term->GetReferredPortPath() != nullptr) {
        if (gate) {
          if (term->GetAttributes()->GetAttribute("__REFERRED_PORT_TYPE__") != nullptr)
            d = LookForVariable(term->GetAttributes()->GetAttributeValueAsInt("__REFERRED_PORT_TYPE__", 0),
                                term->GetReferredPortPath(), &mismatch);
        } else {
          d = LookForDeclaration(term->GetReferredPortPath(), VORTDeclaration::IsParameter, &mismatch);
        }
      }
      if (d != nullptr && !mismatch) {
        QUILAttributeList* attributes = d->GetAttributes();
        // The count sits on the declaration referred to and grows with each occurrence, so a
        // formula naming the same event twice adds 2. A declaration without references has no
        // attribute at all, which reads as 0 here.
        attributes->SetAttribute("__numberOfReferences__",
                                 attributes->GetAttributeValueAsInt("__numberOfReferences__", 0) + 1);
      }
    } else if (gate ? kind != VORTGate::CONSTANT
                    : !IsResolvedByNothing(kind) && kind != VORTStochasticExpression::EMPIRICAL_DISTRIBUTION) {
      PushChildren(term, stack);
    }
  }
}

void VORTContainer::CountReferences() {
  // Must come first, as _CountIn adds to whatever value it finds and a second call would otherwise
  // double the counts.
  RemoveAttributeFromDeclarations("__numberOfReferences__");
  // Nested models and blocks count from their own container; the walk over them is explicit.
  std::vector<VORTContainer*> containers{this};
  // The vector grows while it is walked, so the loop goes by index and reads the size anew at each
  // turn; an iterator could be left dangling by push_back.
  for (size_t next = 0; next < containers.size(); next++) {
    VORTContainer* c = containers[next];
    VORTForEachItem(c->_declarations, [&](void* item) {
      VORTDeclaration* d = static_cast<VORTDeclaration*>(item);
      switch (d->GetKind()) {
      case VORT_PARAMETER: c->_CountIn(static_cast<VORTPort*>(d)->GetDefinition(), false); break;
      case VORT_EVENT:
      case VORT_BASIC_EVENT: c->_CountIn(static_cast<VORTVariable*>(d)->GetProbabilityExpression(), false); break;
      case VORT_GATE: c->_CountIn(static_cast<VORTPort*>(d)->GetDefinition(), true); break;
      case VORT_MODEL:
      // Only models and blocks are followed; references inside classes, instances and the other
      // containers add nothing.
      case VORT_BLOCK: containers.push_back(static_cast<VORTContainer*>(d)); break;
      default: break;
      }
    });
  }
}

// Works on the declarations below this container, not on the container itself.
void VORTContainer::RemoveAttributeFromDeclarations(const char* name) {
  std::vector<VORTContainer*> containers{this};
  while (!containers.empty()) {
    VORTContainer* c = containers.back();
    containers.pop_back();
    VORTForEachItem(c->_declarations, [&](void* item) {
      VORTDeclaration* d = static_cast<VORTDeclaration*>(item);
      d->GetAttributes()->SetAttribute(name, static_cast<const char*>(nullptr));
      // Every kind of container is descended into, which is wider than the walk of
      // CountReferences, so no old count survives in a part that is not counted again.
      if (d->IsContainer()) containers.push_back(static_cast<VORTContainer*>(d));
    });
  }
}
