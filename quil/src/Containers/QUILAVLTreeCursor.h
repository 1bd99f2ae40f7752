// QUILAVLTreeCursor: walks a QUILAVLTree in ascending order by son and father links.
#pragma once

#include "quil/src/Containers/QUILCursor.h"

class QUILAVLTree;
class QUILAVLTreeNode;

// States and common rules are those of QUILCursor. Steps need no stack and allocate nothing.
class QUILAVLTreeCursor : public QUILCursor {
public:
  explicit QUILAVLTreeCursor(QUILAVLTree* tree);
  ~QUILAVLTreeCursor() override;
  // A new cursor on the same tree, at the same place, with the same flags.
  QUILAVLTreeCursor* Copy();
  // Takes the tree, the place and the flags of other (nothing for null).
  void ResetOnCursor(QUILAVLTreeCursor* other);

  bool IsBeforeFirstItem() override;
  bool IsAfterLastItem() override;
  bool IsOnFirstItem() override;
  bool IsOnLastItem() override;
  void ResetOnFirstItem() override;
  void ResetOnLastItem() override;
  // n > 0: the n-th smallest; n < 0: the -n-th largest; n = 0 or |n| above the count: the
  // cursor is left as it was.
  void ResetInPosition(int n) override;
  // The first node met on the descent whose item compares equal to item; when none (also on an
  // empty tree), no node and both flags set.
  void ResetOnItem(void* item) override;
  void Increment() override;
  void Decrement() override;
  void* GetItem() override;
  // Both take out the very item under the cursor, also when other items compare equal to it.
  void* RemoveItemAndIncrement() override;
  void* RemoveItemAndDecrement() override;

private:
  QUILAVLTree* _tree;
  QUILAVLTreeNode* _node;
  bool _isBeforeFirst;
  bool _isAfterLast;
};
