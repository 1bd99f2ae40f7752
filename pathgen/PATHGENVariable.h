// PATHGENVariable: a named variable of the sequence decision diagrams, with its index (from 1,
// in creation order), its group index (the order of products) and the nodes labelled by it.
#pragma once

class PATHGENFactory;
class PATHGENNode;
class UTAVLTree;
class UTAVLTreeCursor;

class PATHGENVariable {
public:
  // The name is copied.
  PATHGENVariable(PATHGENFactory* factory, char const* name, int index, int groupIndex);
  // Frees the name and the node set, not the nodes (DeleteNodes frees them).
  ~PATHGENVariable();

  PATHGENFactory* GetFactory() const { return _factory; }
  char const* GetName() const { return _name; }
  // Copies the name.
  void SetName(char const* name);
  int GetIndex() const { return _index; }
  void SetIndex(int index) { _index = index; }
  int GetGroupIndex() const { return _groupIndex; }
  void SetGroupIndex(int groupIndex) { _groupIndex = groupIndex; }
  int GetFlag() const { return _flag; }
  void SetFlag(int flag) { _flag = flag; }

  int GetNumberOfNodes() const;
  void InsertNode(PATHGENNode* node);
  // Removes that very node (not freed).
  void RemoveNode(PATHGENNode* node);
  // Frees every node of the set.
  void DeleteNodes();
  // A new cursor in node-set order, deleted by the caller.
  UTAVLTreeCursor* NewCursorOnNodes();

  // strcmp order of the names (null first).
  int CompareName(char const* name) const;
  int CompareNames(PATHGENVariable const& other) const;
  // Callbacks: (variable, bare name) and (variable, variable).
  static int CompareName(void* variable, void* name);
  static int CompareNames(void* a, void* b);
  static void Delete(void* variable);

private:
  PATHGENVariable(PATHGENVariable const&) = delete;
  PATHGENVariable& operator=(PATHGENVariable const&) = delete;

  PATHGENFactory* _factory;
  char* _name;
  int _index;
  int _groupIndex;
  UTAVLTree* _nodes;
  int _flag;
};
