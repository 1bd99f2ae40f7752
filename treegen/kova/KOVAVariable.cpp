// KOVAVariable: a decision variable with its unique table.
#include "treegen/kova/KOVAVariable.h"

#include "treegen/kova/KOVANode.h"
#include "utility/UTRawString.h"

// Holds a variable's name and the table of its nodes. A lookup builds a probe node and searches
// with the same comparison that orders the table, so a caller can look before inserting and keep
// each node unique. A null name is stored as an empty string.
KOVAVariable::KOVAVariable(KOVAFactory* factory, const char* name, int index, KOVADomain* domain)
    : _factory(factory),
      _name(UTRawString::Copy(name ? name : "")),
      _index(index),
      _domain(domain),
      _basicEvent(nullptr),
      _nodes(KOVANode::Compare) {}

KOVAVariable::~KOVAVariable() {
  DeleteNodes();
  UTRawString::Free(_name);
}

KOVANode* KOVAVariable::LookForNode(KOVAConstant* constant, KOVANode* thenSon,
                                    KOVANode* elseSon) {
  // The probe's index 0 takes no part in the comparison. Both sons must be non-null, since the
  // node constructor reads their product lengths.
  KOVANode key(0, this, constant, thenSon, elseSon);
  return static_cast<KOVANode*>(_nodes.LookForItem(KOVANode::Compare, &key));
}

// Deleting a node does not follow its sons, so nodes of other variables are untouched.
void KOVAVariable::DeleteNodes() { _nodes.DeleteItems(KOVANode::Delete); }

int KOVAVariable::CompareNames(void* a, void* b) {
  return UTRawString::Compare(static_cast<const void*>(static_cast<KOVAVariable*>(a)->_name),
                              static_cast<const void*>(static_cast<KOVAVariable*>(b)->_name));
}

int KOVAVariable::CompareName(void* variable, void* name) {
  return UTRawString::Compare(
      static_cast<const void*>(static_cast<KOVAVariable*>(variable)->_name),
      static_cast<const void*>(name));
}

void KOVAVariable::Delete(void* variable) { delete static_cast<KOVAVariable*>(variable); }
