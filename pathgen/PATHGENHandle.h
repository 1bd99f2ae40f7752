// PATHGENHandle: a named root of the sequence decision diagrams (a product or a set of
// products), numbered from 1 in creation order.
#pragma once

class PATHGENFactory;
class PATHGENNode;
class UTList;

class PATHGENHandle {
public:
  // The name is copied; null gives no name.
  PATHGENHandle(PATHGENFactory* factory, PATHGENNode* root, char const* name, int index);
  ~PATHGENHandle();

  PATHGENFactory* GetFactory() const { return _factory; }
  PATHGENNode* GetRootNode() const { return _root; }
  void SetRootNode(PATHGENNode* root) { _root = root; }
  int GetIndex() const { return _index; }
  void SetIndex(int index) { _index = index; }
  char const* GetName() const { return _name; }
  // Copies the name; null clears it.
  void SetName(char const* name);
  // The internal nodes below the root, in post-order.
  void CollectNodes(UTList* list);

  static void Delete(void* handle);

private:
  PATHGENHandle(PATHGENHandle const&) = delete;
  PATHGENHandle& operator=(PATHGENHandle const&) = delete;

  PATHGENFactory* _factory;
  PATHGENNode* _root;
  char* _name;
  int _index;
};
