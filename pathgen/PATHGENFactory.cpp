// PATHGENFactory: variables, nodes and handles of the sequence decision diagrams, and the
// operations on products and sets. Each operation follows one skeleton: terminal cases; walk
// down with an explicit stack of pending frames (no recursion as deep as a product or a set);
// build the nodes back up. Nodes are never shared, so there is no unique table, and the
// operation cache is not in use.
#include "pathgen/PATHGENFactory.h"

#include <utility>
#include <vector>

#include "pathgen/PATHGENHandle.h"
#include "pathgen/PATHGENNode.h"
#include "pathgen/PATHGENVariable.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"

PATHGENFactory::PATHGENFactory()
    : _variables(nullptr), _variableArray(nullptr), _variableNumber(0), _nodeCounter(0),
      _emptySet(nullptr), _emptyProduct(nullptr), _handles(new UTList()), _handleNumber(0),
      _sequenceNumber(0) {
  _InitializeVariableManagement();
  _InitializeNodeManagement();
}

PATHGENFactory::~PATHGENFactory() {
  _TerminateHandleManagement();
  _TerminateNodeManagement();
  _TerminateVariableManagement();
}

void PATHGENFactory::_InitializeVariableManagement() {
  _variables = new UTAVLTree(PATHGENVariable::CompareNames);
  _variableArray = new UTArray();
  _variableNumber = 0;
}

void PATHGENFactory::_InitializeNodeManagement() {
  _emptySet = new PATHGENNode(0, -1, nullptr, nullptr, nullptr);
  _emptyProduct = new PATHGENNode(1, -1, nullptr, nullptr, nullptr);
  _nodeCounter = 1;
}

void PATHGENFactory::_TerminateHandleManagement() {
  _handles->DeleteWithItems(PATHGENHandle::Delete);
  _handles = nullptr;
}

void PATHGENFactory::_TerminateNodeManagement() {
  UTAVLTreeCursor cursor(_variables);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    static_cast<PATHGENVariable*>(cursor.GetItem())->DeleteNodes();
  }
  delete _emptySet;
  delete _emptyProduct;
  _emptySet = _emptyProduct = nullptr;
}

void PATHGENFactory::_TerminateVariableManagement() {
  delete _variableArray;
  _variables->DeleteWithItems(PATHGENVariable::Delete);
  _variableArray = nullptr;
  _variables = nullptr;
}

PATHGENVariable* PATHGENFactory::LookForVariable(char const* name) const {
  if (!name) return nullptr;
  return static_cast<PATHGENVariable*>(
      _variables->LookForItem(PATHGENVariable::CompareName, const_cast<char*>(name)));
}

PATHGENVariable* PATHGENFactory::LookForVariable(int index) const {
  if (index <= 0) return nullptr;
  return static_cast<PATHGENVariable*>(_variableArray->GetCell(index));
}

UTAVLTreeCursor* PATHGENFactory::NewCursorOnVariables() { return _variables->NewCursor(); }

PATHGENVariable* PATHGENFactory::NewVariable(char const* name, int groupIndex) {
  if (!name) return nullptr;
  if (PATHGENVariable* existing = LookForVariable(name)) return existing;
  PATHGENVariable* variable = new PATHGENVariable(this, name, ++_variableNumber, groupIndex);
  _variables->InsertItem(variable);
  _variableArray->SetCell(variable->GetIndex(), variable);
  return variable;
}

PATHGENNode* PATHGENFactory::NewNode(PATHGENVariable* variable, PATHGENNode* thenSon,
                                     PATHGENNode* elseSon) {
  if (thenSon == _emptySet) return elseSon;
  if (!variable) return nullptr;
  PATHGENNode* node =
      new PATHGENNode(++_nodeCounter, variable->GetGroupIndex(), variable, thenSon, elseSon);
  variable->InsertNode(node);
  return node;
}

PATHGENHandle* PATHGENFactory::NewHandle(PATHGENNode* root, char const* name) {
  PATHGENHandle* handle = new PATHGENHandle(this, root, name, ++_handleNumber);
  _handles->InsertItemLast(handle);
  return handle;
}

PATHGENHandle* PATHGENFactory::NewProduct(char const* name) {
  return NewHandle(_emptyProduct, name);
}

PATHGENHandle* PATHGENFactory::NewSumOfProducts(char const* name) {
  return NewHandle(_emptySet, name);
}

void PATHGENFactory::DeleteHandle(PATHGENHandle* handle) {
  if (!handle || !_handles->Contains(handle)) return;
  _handles->RemoveItem(handle);
  delete handle;
}

UTListCursor* PATHGENFactory::NewCursorOnHandles() { return _handles->NewCursor(); }

void PATHGENFactory::SetValueOfVariableInProduct(PATHGENVariable* v, PATHGENHandle* product) {
  if (!v || !product) return;
  product->SetRootNode(_SetValueOfVariableInProduct(v, product->GetRootNode()));
}

PATHGENNode* PATHGENFactory::_SetValueOfVariableInProduct(PATHGENVariable* v, PATHGENNode* n) {
  if (!v || !n) return n;
  // Walk down past the nodes of a group not above v's: they are rebuilt above v's node.
  std::vector<PATHGENNode*> above;
  while (n->IsInternalNode() && v->GetGroupIndex() >= n->GetIndexOfVariableGroup()) {
    above.push_back(n);
    n = n->GetThenSon();
  }
  // Terminal cases and v's own node.
  PATHGENNode* result;
  if (n == _emptySet) {
    result = _emptySet;
  } else if (n == _emptyProduct) {
    result = NewNode(v, _emptyProduct, _emptySet);
  } else {
    result = NewNode(v, n, _emptySet);
  }
  // Rebuild the chain above.
  for (auto it = above.rbegin(); it != above.rend(); ++it) {
    result = NewNode((*it)->GetVariable(), result, _emptySet);
  }
  return result;
}

PATHGENNode* PATHGENFactory::AddSequence(PATHGENHandle* product, PATHGENHandle* set) {
  ++_sequenceNumber;
  if (!product || !set) return nullptr;
  PATHGENNode* p = product->GetRootNode();
  if (p == _emptySet) return _emptySet;
  if (p == _emptyProduct) {
    set->SetRootNode(_emptyProduct);
  } else {
    set->SetRootNode(_AddSequence(p, set->GetRootNode()));
  }
  return set->GetRootNode();
}

PATHGENNode* PATHGENFactory::_AddSequence(PATHGENNode* n, PATHGENNode* m) {
  // One pending frame per level: the variable of the node to make, which son the result of
  // the level below becomes, and the other son.
  struct Frame {
    PATHGENVariable* variable;
    bool resultIsThen;
    PATHGENNode* other;
  };
  std::vector<Frame> frames;
  PATHGENNode* result = nullptr;
  for (bool done = false; !done;) {
    // Terminal case: a set holding the empty product absorbs every product.
    if (m == _emptyProduct) {
      result = _emptyProduct;
      break;
    }
    PATHGENNode* nextN;
    PATHGENNode* nextM;
    if (m == _emptySet) {
      frames.push_back({n->GetVariable(), true, _emptySet});
      nextN = n->GetThenSon();
      nextM = _emptySet;
    } else if (n->GetVariable() == m->GetVariable()) {
      frames.push_back({n->GetVariable(), true, m->GetElseSon()});
      nextN = n->GetThenSon();
      nextM = m->GetThenSon();
    } else {
      frames.push_back({m->GetVariable(), false, m->GetThenSon()});
      nextN = n;
      nextM = m->GetElseSon();
    }
    // add(p, r): r when p is ES, EP when p is EP, else the next level.
    if (nextN == _emptySet || !nextN) {
      result = nextM;
      done = true;
    } else if (nextN == _emptyProduct) {
      result = _emptyProduct;
      done = true;
    } else {
      n = nextN;
      m = nextM;
    }
  }
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    result = it->resultIsThen ? NewNode(it->variable, result, it->other)
                              : NewNode(it->variable, it->other, result);
  }
  return result;
}

bool PATHGENFactory::IsSequenceSubsumed(PATHGENHandle* set, PATHGENHandle* product) {
  if (!set || !product) return false;
  return IsSequenceSubsumed(set->GetRootNode(), product->GetRootNode());
}

bool PATHGENFactory::IsSequenceSubsumed(PATHGENNode* n, PATHGENNode* m) {
  // Is some product of the set n a part of the product m? The products of a node are those
  // of its then-son with its variable added, and those of its else-son: the else-son waits on
  // the stack as the alternative of every node met. The variables of m come in ascending group
  // order, so m's variable can be passed over only while its group is not above n's (a
  // variable of a lower group cannot come later in m).
  std::vector<std::pair<PATHGENNode*, PATHGENNode*>> alternatives{{n, m}};
  while (!alternatives.empty()) {
    n = alternatives.back().first;
    m = alternatives.back().second;
    alternatives.pop_back();
    while (n && n != _emptyProduct) {
      if (n == _emptySet || !m || m == _emptyProduct || m == _emptySet) break;
      alternatives.emplace_back(n->GetElseSon(), m);
      if (n->GetIndexOfVariable() == m->GetIndexOfVariable()) {
        n = n->GetThenSon();
        m = m->GetThenSon();
      } else if (m->GetIndexOfVariableGroup() > n->GetIndexOfVariableGroup()) {
        break;
      } else {
        m = m->GetThenSon();
      }
    }
    if (n == _emptyProduct) return true;
  }
  return false;
}

PATHGENNode* PATHGENFactory::RetrieveOperationResult(int, bool, PATHGENNode*, PATHGENNode*) {
  return nullptr;
}

PATHGENNode* PATHGENFactory::StoreOperationResult(int, bool, PATHGENNode*, PATHGENNode*,
                                                  PATHGENNode* result) {
  return result;
}
