// PATHGENFactory: a small decision-diagram package for sets of sequences of named variables.
// A product (one sequence) is a chain of then-links ordered by group index and ending in the
// empty-product leaf EP; a set hangs its products on else-links and ends in the empty-set
// leaf ES. A node whose then-son would be ES is never made (its else-son stands for it).
#pragma once

class PATHGENHandle;
class PATHGENNode;
class PATHGENVariable;
class UTArray;
class UTAVLTree;
class UTAVLTreeCursor;
class UTList;
class UTListCursor;

// Nodes are never shared or looked up: every NewNode makes a new node, owned by the node set
// of its variable; the factory frees everything at its destruction.
class PATHGENFactory {
public:
  PATHGENFactory();
  ~PATHGENFactory();

  int GetNumberOfVariables() const { return _variableNumber; }
  // By name (binary search) or by index; null when absent.
  PATHGENVariable* LookForVariable(char const* name) const;
  PATHGENVariable* LookForVariable(int index) const;
  // A new cursor in name order, deleted by the caller.
  UTAVLTreeCursor* NewCursorOnVariables();
  // The variable of that name, else a new one with the next index and that group index.
  PATHGENVariable* NewVariable(char const* name, int groupIndex);

  PATHGENNode* GetEmptyProductLeaf() const { return _emptyProduct; }
  bool IsEmptyProductLeaf(PATHGENNode const* node) const { return node == _emptyProduct; }
  PATHGENNode* GetEmptySetLeaf() const { return _emptySet; }
  bool IsEmptySetLeaf(PATHGENNode const* node) const { return node == _emptySet; }

  // elseSon when thenSon is ES; else a new node (indices from 2).
  PATHGENNode* NewNode(PATHGENVariable* variable, PATHGENNode* thenSon, PATHGENNode* elseSon);

  // Handles belong to the factory; DeleteHandle frees one at once.
  PATHGENHandle* NewHandle(PATHGENNode* root, char const* name);
  PATHGENHandle* NewProduct(char const* name);
  PATHGENHandle* NewSumOfProducts(char const* name);
  void DeleteHandle(PATHGENHandle* handle);
  // A new cursor over the handles in creation order, deleted by the caller.
  UTListCursor* NewCursorOnHandles();

  // The product of the handle with v added at its place by group index.
  void SetValueOfVariableInProduct(PATHGENVariable* v, PATHGENHandle* product);
  PATHGENNode* _SetValueOfVariableInProduct(PATHGENVariable* v, PATHGENNode* product);
  // Adds the product to the set (counted every time); returns the set's new root.
  PATHGENNode* AddSequence(PATHGENHandle* product, PATHGENHandle* set);
  PATHGENNode* _AddSequence(PATHGENNode* product, PATHGENNode* set);
  bool IsSequenceSubsumed(PATHGENHandle* set, PATHGENHandle* product);
  bool IsSequenceSubsumed(PATHGENNode* set, PATHGENNode* product);
  int GetSequenceNumber() const { return _sequenceNumber; }

  // The operation cache is not in use: nothing is found, nothing is stored.
  PATHGENNode* RetrieveOperationResult(int operation, bool commutative, PATHGENNode* a,
                                       PATHGENNode* b);
  PATHGENNode* StoreOperationResult(int operation, bool commutative, PATHGENNode* a,
                                    PATHGENNode* b, PATHGENNode* result);

private:
  PATHGENFactory(PATHGENFactory const&) = delete;
  PATHGENFactory& operator=(PATHGENFactory const&) = delete;

  void _InitializeVariableManagement();
  void _InitializeNodeManagement();
  void _TerminateVariableManagement();
  void _TerminateNodeManagement();
  void _TerminateHandleManagement();

  UTAVLTree* _variables;
  UTArray* _variableArray;
  int _variableNumber;
  int _nodeCounter;
  PATHGENNode* _emptySet;
  PATHGENNode* _emptyProduct;
  UTList* _handles;
  int _handleNumber;
  int _sequenceNumber;
};
