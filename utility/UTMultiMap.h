// UTMultiMap: map from keys (compared as pointer values) to ordered sets of values, each kept in
// an AVL tree of its own.
#pragma once

#include "utility/UTAVLTree.h"

class UTList;

// The multimap owns its pairs and value trees, never keys or values.
class UTMultiMap {
public:
  // Values of a key ordered by UTFunction::CompareAddress.
  UTMultiMap();
  UTMultiMap(int (*valueOrder)(void*, void*));
  virtual ~UTMultiMap();

  // Number of keys; a key whose values were removed still counts.
  int GetItemNumber() const { return _pairs.GetItemNumber(); }
  // Appends the key's values, in value order, to the end of the list; nothing for an unknown key.
  void GetElements(void* key, UTList& list) const;

  // A value already stored under the key (that very pointer) is not added again.
  void AddElement(void* key, void* value);
  // Empties the key's value set (values not freed); null and unknown keys are ignored.
  void RemoveElements(void* key);
  // Frees the key's values with the callback and empties its set; the key stays.
  void DeleteElements(void* key, void (*free)(void*));

  // Deletes a heap multimap; null ignored.
  static void Free(void* map);

private:
  UTMultiMap(UTMultiMap const&) = delete;
  UTMultiMap& operator=(UTMultiMap const&) = delete;
  UTAVLTree* GetValues(void* key) const;

  UTAVLTree _pairs;
  int (*_valueOrder)(void*, void*);
};
