// KOVAFactory: creation and ownership of constants, domains, variables, nodes and handles.
#include "treegen/kova/KOVAFactory.h"

#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVANode.h"
#include "treegen/kova/KOVAVariable.h"

// Creates the package's objects and hands back an existing one when an equal one is known, so
// constants and nodes can be compared by pointer. Constants are kept unique in _universe, domains
// and variables by name, and nodes in a table held by their variable. Plain and event variables
// have separate name trees but draw indices from one counter and share _variablesByIndex. NewNode
// builds diagrams from the two terminal nodes upward, handles give roots a name, and CheckTables
// verifies the ordering and sharing rules.
KOVAFactory::KOVAFactory()
    : _universe("Universe"),
      _domains(KOVADomain::CompareNames),
      _variables(KOVAVariable::CompareNames),
      _eventVariables(KOVAVariable::CompareNames),
      _variableCount(0),
      _nodeCount(1),
      _emptySet(nullptr),
      _emptyProduct(nullptr),
      _handleCount(0),
      _basicEvents(nullptr),
      _cacheInsertions(0),
      _generation(1),
      _cacheEnabled(true) {
  KOVAConstant* trueConstant = NewConstant(true);
  KOVAConstant* falseConstant = NewConstant(false);
  // The terminals take indices 0 and 1; _nodeCount starts at 1, so the first internal node gets 2.
  _emptySet = new KOVANode(0, nullptr, falseConstant, nullptr, nullptr);
  _emptyProduct = new KOVANode(1, nullptr, trueConstant, nullptr, nullptr);
}

KOVAFactory::~KOVAFactory() {
  // Release runs against the order of creation: handles are made on nodes, and nodes on variables
  // and constants, so the constants go last.
  _handles.DeleteItems(KOVAHandle::Delete);
  // The index table holds both plain and event variables, so one pass reaches the nodes of both
  // kinds.
  for (int i = 1; i <= _variableCount; ++i) {
    KOVAVariable* variable = static_cast<KOVAVariable*>(_variablesByIndex.GetItem(i));
    if (variable != nullptr) variable->DeleteNodes();
  }
  delete _emptySet;
  delete _emptyProduct;
  // Emptied without freeing, because the two name trees below delete the variables.
  _variablesByIndex.RemoveItems();
  _variables.DeleteItems(KOVAVariable::Delete);
  _eventVariables.DeleteItems(KOVAVariable::Delete);
  _domains.DeleteItems(KOVADomain::Delete);
  _universe.GetConstants().DeleteItems(KOVAConstant::Delete);
}

namespace {

// T selects the matching lookup and constructor overloads. Numbers of equal value share one
// constant: asking for real 1.0 after integer 1 returns the integer constant.
template <typename T>
KOVAConstant* FindOrAddConstant(KOVADomain& universe, T value) {
  KOVAConstant* constant = universe.LookForConstant(value);
  if (constant != nullptr) return constant;
  constant = new KOVAConstant(value);
  universe.InsertConstant(constant);
  return constant;
}

}  // namespace

KOVAConstant* KOVAFactory::NewConstant() {
  KOVAConstant* constant = _universe.LookForConstant();
  if (constant != nullptr) return constant;
  constant = new KOVAConstant();
  _universe.InsertConstant(constant);
  return constant;
}

KOVAConstant* KOVAFactory::NewConstant(bool value) { return FindOrAddConstant(_universe, value); }

KOVAConstant* KOVAFactory::NewConstant(int value) { return FindOrAddConstant(_universe, value); }

KOVAConstant* KOVAFactory::NewConstant(double value) {
  return FindOrAddConstant(_universe, value);
}

KOVAConstant* KOVAFactory::NewConstant(const char* symbol) {
  return FindOrAddConstant(_universe, symbol ? symbol : "");
}

KOVADomain* KOVAFactory::NewDomain(const char* name) {
  KOVADomain* domain = LookForDomain(name);
  if (domain != nullptr) {
    // The known domain is emptied but stays the same object, so pointers to it remain valid and
    // now see no constants.
    domain->RemoveConstants();
    return domain;
  }
  domain = new KOVADomain(name);
  _domains.InsertItem(domain);
  return domain;
}

KOVADomain* KOVAFactory::LookForDomain(const char* name) {
  return static_cast<KOVADomain*>(
      _domains.LookForItem(KOVADomain::CompareName, const_cast<char*>(name)));
}

void KOVAFactory::InsertConstantInDomain(KOVAConstant* constant, KOVADomain* domain) {
  if (domain != nullptr) domain->InsertConstant(constant);
}

KOVAVariable* KOVAFactory::NewVariable(const char* name, KOVADomain* domain) {
  KOVAVariable* variable = LookForVariable(name);
  if (variable != nullptr) {
    variable->SetDomain(domain);
    return variable;
  }
  // Incremented before use, so indices start at 1 and slot 0 of the table stays null.
  ++_variableCount;
  variable = new KOVAVariable(this, name, _variableCount, domain);
  _variables.InsertItem(variable);
  _variablesByIndex.SetItem(_variableCount, variable);
  return variable;
}

KOVAVariable* KOVAFactory::LookForVariable(const char* name) {
  return static_cast<KOVAVariable*>(
      _variables.LookForItem(KOVAVariable::CompareName, const_cast<char*>(name)));
}

KOVAVariable* KOVAFactory::NewEventVariable(GTSEvent* event, const char* name,
                                            KOVADomain* domain) {
  KOVAVariable* variable = LookForEventVariable(name);
  if (variable != nullptr) {
    variable->SetDomain(domain);
    // A null event leaves the known variable's event in place, whereas the domain is replaced in
    // either case.
    if (event != nullptr) variable->SetBasicEvent(event);
    return variable;
  }
  ++_variableCount;
  variable = new KOVAVariable(this, name, _variableCount, domain);
  variable->SetBasicEvent(event);
  _eventVariables.InsertItem(variable);
  _variablesByIndex.SetItem(_variableCount, variable);
  return variable;
}

KOVAVariable* KOVAFactory::LookForEventVariable(const char* name) {
  return static_cast<KOVAVariable*>(
      _eventVariables.LookForItem(KOVAVariable::CompareName, const_cast<char*>(name)));
}

KOVAVariable* KOVAFactory::GetVariable(int index) {
  return static_cast<KOVAVariable*>(_variablesByIndex.GetItem(index));
}

KOVANode* KOVAFactory::NewNode(KOVAVariable* x, KOVAConstant* c, KOVANode* thenSon,
                               KOVANode* elseSon) {
  // A node whose then son is the empty set would add no product, so its else son stands for it.
  // This keeps equal sets from having two forms.
  if (thenSon == _emptySet) return elseSon;
  // Looked up before creation, so the same variable, constant and sons give the same pointer; a
  // new index is spent only on a new node.
  KOVANode* node = x->LookForNode(c, thenSon, elseSon);
  if (node != nullptr) return node;
  ++_nodeCount;
  node = new KOVANode(_nodeCount, x, c, thenSon, elseSon);
  x->InsertNode(node);
  return node;
}

KOVAHandle* KOVAFactory::NewHandle(KOVANode* root, const char* name) {
  ++_handleCount;
  KOVAHandle* handle = new KOVAHandle(this, root, name, _handleCount);
  _handles.InsertItemLast(handle);
  return handle;
}

// A product starts as the terminal that holds just the empty product, a sum as the terminal with
// no product at all.
KOVAHandle* KOVAFactory::NewProduct(const char* name) { return NewHandle(_emptyProduct, name); }

KOVAHandle* KOVAFactory::NewSumOfProducts(const char* name) { return NewHandle(_emptySet, name); }

// Returns false at the first broken rule and changes nothing.
bool KOVAFactory::CheckTables() {
  for (int i = 1; i <= _variableCount; ++i) {
    KOVAVariable* x = GetVariable(i);
    if (x == nullptr || x->GetIndex() != i) return false;
    KOVAAVLTreeCursor cursor(&x->GetNodes());
    KOVANode* previous = nullptr;
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      KOVANode* n = static_cast<KOVANode*>(cursor.GetItem());
      KOVANode* t = n->GetThenSon();
      KOVANode* e = n->GetElseSon();
      if (n->GetVariable() != x || t == nullptr || e == nullptr) return false;
      if (n->GetIndex() < 2 || n->GetIndex() > _nodeCount) return false;
      // NewNode itself ensures the first condition; the second is left to its callers.
      if (t == _emptySet || e == _emptyProduct) return false;
      // Along a then branch the variable index must strictly grow, so a product uses each variable
      // at most once.
      if (t->IsInternalNode() && t->GetIndexOfVariable() <= i) return false;
      if (e->IsInternalNode()) {
        if (e->GetIndexOfVariable() < i) return false;
        // An else son may stay on the same variable, but only with a greater constant: from
        // constant 1 to 2 passes, from 2 to 2 or 1 fails.
        if (e->GetVariable() == x && e->GetConstant()->Compare(n->GetConstant()) <= 0) {
          return false;
        }
      }
      // An equal constant is not enough: it must be the very object in _universe, since sharing
      // relies on pointers.
      if (_universe.LookForConstant(n->GetConstant()) != n->GetConstant()) return false;
      // Neighbours must strictly increase; two that compare equal would be duplicates of one node.
      if (previous != nullptr && previous->Compare(n) >= 0) return false;
      previous = n;
    }
  }
  return true;
}
