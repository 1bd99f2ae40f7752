// PATHGENNode: a node of the sequence decision diagrams: a variable with a then-son (the rest
// of the product) and an else-son (the other products). The two leaves carry no variable: the
// empty set (index 0) and the empty product (index 1).
#pragma once

class PATHGENVariable;
class UTList;

class PATHGENNode {
public:
  PATHGENNode(int index, int groupIndex, PATHGENVariable* variable, PATHGENNode* thenSon,
              PATHGENNode* elseSon);
  ~PATHGENNode();

  int GetIndex() const { return _index; }
  void SetIndex(int index) { _index = index; }
  int GetGroupIndex() const { return _groupIndex; }
  PATHGENVariable* GetVariable() const { return _variable; }
  PATHGENNode* GetThenSon() const { return _thenSon; }
  PATHGENNode* GetElseSon() const { return _elseSon; }
  void SetThenSon(PATHGENNode* son) { _thenSon = son; }
  void SetElseSon(PATHGENNode* son) { _elseSon = son; }
  int GetFlag() const { return _flag; }
  void SetFlag(int flag) { _flag = flag; }
  bool IsLeaf() const { return _variable == nullptr; }
  bool IsInternalNode() const { return _variable != nullptr; }
  // The variable's numbers; -1 for a leaf.
  int GetIndexOfVariable() const;
  int GetIndexOfVariableGroup() const;

  // Gives flag to this node, to every node of its else-chain and to the then-sons of all of
  // them, down to nodes that already hold it.
  void SetFlags(int flag);
  // Appends, in post-order, every internal node of the diagram whose flag is 0, marking each
  // with 1 so that it is appended once.
  void _CollectDescendants(UTList& list);
  // The same, then the marks are cleared.
  void CollectDescendants(UTList& list);
  // The first node of the else-chain from this node whose variable is not v (or a leaf).
  PATHGENNode* GetOtherwiseSon(PATHGENVariable* v);

  // Node-set order: variable index, then the then-sons' indices, then the else-sons'.
  static int Compare(void* a, void* b);
  static void Delete(void* node);

private:
  PATHGENNode(PATHGENNode const&) = delete;
  PATHGENNode& operator=(PATHGENNode const&) = delete;

  int _index;
  int _groupIndex;
  PATHGENVariable* _variable;
  PATHGENNode* _thenSon;
  PATHGENNode* _elseSon;
  int _flag;
};
