// VORTNameIndex: the name index of a container: the ordered tree of its declarations by name,
// with a hash table beside it so that a lookup by name costs one probe rather than a descent,
// and the tree itself built only when an operation needs its order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quil/src/Containers/QUILAVLTree.h"

class VORTDeclaration;

// Every operation answers as the tree would; only LookForItem with
// VORTContainer::CompareDeclarationToName and a name is answered by the table. Inserted items
// wait in a list, in insertion order, until an operation other than those two needs the tree:
// models are filled and searched by name, and their trees were most of the cost of indexing.
// Invariant: the items are those of the tree and of the waiting list; while they are as many as
// the table has counted, the table holds one slot per name among them, with the number of
// declarations of that name and, when it is one, that declaration. A name held by several
// declarations, and any count the table has not seen (a cursor removed an item), sends the
// lookup to the tree, which then rebuilds the table. Names are read from the declarations (their
// path text), which keep their paths while they are indexed. The tree operations that are not
// virtual are hidden here by ones that build the tree first: reach them through this class.
// Counted as "VORTNameIndex".
class VORTNameIndex : public QUILAVLTree {
public:
  VORTNameIndex();
  ~VORTNameIndex() override;

  int GetNumberOfItems() override;
  void* GetFirstItem() override;
  void* GetLastItem() override;
  void* GetNthItem(int n) override;
  bool DoesContainItem(void* item) override;
  void* LookForItem(QUILCompareFunction g, void* datum) override;
  void* LookForItem(QUILComparator* c, void* datum) override;
  void InsertItem(void* item) override;
  void RemoveItem(void* item) override;
  void* RemoveNthItem(int n) override;
  void* RemoveFirstItem() override;
  void* RemoveLastItem() override;
  void DeleteItems(QUILDeleteFunction d) override;
  void DeleteItems(QUILCompareFunction g, void* datum, QUILDeleteFunction d) override;
  void DeleteItems(QUILComparator* c, void* datum, QUILDeleteFunction d) override;
  using QUILAVLTree::DeleteItems;
  QUILCursor* NewCursor() override;
  QUILAVLTree* Copy();
  QUILAVLTree* CopyWithItems(QUILCopyFunction c);
  QUILList* CopyAsList();
  QUILAVLTree* BuildUnion(QUILContainer* other);
  QUILAVLTree* BuildIntersection(QUILContainer* other);
  QUILAVLTree* BuildDifference(QUILContainer* other);

private:
  // Inserts the waiting items into the tree, in the order they came.
  void _Flush();
  // Whether the table has counted every item.
  bool _Seen();
  struct Slot {
    VORTDeclaration* declaration;  // null: free; kRemoved: a removed name
    const char* name;              // the declaration's name, read without reaching it
    uint32_t hash;
    int count;
  };
  static uint32_t _Hash(const char* name);
  // The slot of the name, or null.
  Slot* _Find(const char* name, uint32_t hash);
  void _Add(VORTDeclaration* declaration);
  // Puts the slot in the first free place of its probe (the table has room).
  void _Place(const Slot& slot);
  // One declaration of that name fewer: the one left, if any, is found in the tree.
  void _Removed(const char* name);
  // Accounts for an item the tree gave up (null: none), seen telling whether the table had
  // counted every item before; returns the item.
  void* _Taken(void* item, bool seen);
  void _Rebuild();
  void _Grow();

  std::vector<void*> _waiting;
  std::vector<Slot> _slots;
  size_t _used;     // slots holding a name or a removed name
  int _counted;     // items of the tree the table has seen, those without a name included
  bool _valid;      // false until the table is rebuilt from the tree
};
