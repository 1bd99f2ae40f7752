// KOVAVariable: a decision variable. Its 1-based index is the variable order of every diagram;
// its unique table holds, once each, the internal nodes labelled by it (it owns them).
#pragma once

#include "treegen/kova/KOVAAVLTree.h"

class GTSEvent;
class KOVAConstant;
class KOVADomain;
class KOVAFactory;
class KOVANode;

class KOVAVariable {
public:
  // The name is copied.
  KOVAVariable(KOVAFactory* factory, const char* name, int index, KOVADomain* domain);
  ~KOVAVariable();
  KOVAVariable(KOVAVariable const&) = delete;
  KOVAVariable& operator=(KOVAVariable const&) = delete;

  KOVAFactory* GetFactory() const { return _factory; }
  const char* GetName() const { return _name; }
  int GetIndex() const { return _index; }
  KOVADomain* GetDomain() const { return _domain; }
  void SetDomain(KOVADomain* domain) { _domain = domain; }
  // The model event this variable stands for (not owned), or null for a variable of values.
  GTSEvent* GetBasicEvent() const { return _basicEvent; }
  void SetBasicEvent(GTSEvent* event) { _basicEvent = event; }
  bool IsBasicEvent() const { return _basicEvent != nullptr; }
  KOVAAVLTree& GetNodes() { return _nodes; }

  // The node of the table equal to (this variable, constant, then, else), or null.
  KOVANode* LookForNode(KOVAConstant* constant, KOVANode* thenSon, KOVANode* elseSon);
  void InsertNode(KOVANode* node) { _nodes.InsertItem(node); }
  // Frees every node of the table and empties it.
  void DeleteNodes();

  static int CompareNames(void* a, void* b);
  // A stored variable against a bare C-string name.
  static int CompareName(void* variable, void* name);
  static void Delete(void* variable);

private:
  KOVAFactory* _factory;
  char* _name;
  int _index;
  KOVADomain* _domain;
  GTSEvent* _basicEvent;
  KOVAAVLTree _nodes;
};
