// KOVAHandle: a named root of a sum of products, owned by its factory.
#pragma once

class KOVAEvent;
class KOVAFactory;
class KOVANode;

class KOVAHandle {
public:
  // The name is copied when given.
  KOVAHandle(KOVAFactory* factory, KOVANode* root, const char* name, int index);
  ~KOVAHandle();
  KOVAHandle(KOVAHandle const&) = delete;
  KOVAHandle& operator=(KOVAHandle const&) = delete;

  KOVAFactory* GetFactory() const { return _factory; }
  KOVANode* GetRootNode() const { return _root; }
  void SetRootNode(KOVANode* root) { _root = root; }
  // Null until the sum is compiled into a fault tree.
  KOVAEvent* GetRootEvent() const { return _rootEvent; }
  void SetRootEvent(KOVAEvent* event) { _rootEvent = event; }
  // Null for an unnamed handle.
  const char* GetName() const { return _name; }
  // Frees the old copy and copies the new name; null removes the name.
  void SetName(const char* name);
  int GetIndex() const { return _index; }

  static void Delete(void* handle);

private:
  KOVAFactory* _factory;
  KOVANode* _root;
  KOVAEvent* _rootEvent;
  char* _name;
  int _index;
};
