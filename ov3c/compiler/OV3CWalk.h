// OV3CWalk: small helpers shared by the checker and the expansion steps: walking the model's
// name trees and lists with a callback that may stop the walk, and the success test of codes.
#pragma once

#include "ov3c/frontend/OV3NamedElement.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"

namespace ov3cwalk {

// 0, 3 and 5 count as success wherever steps are chained.
inline bool IsGood(int code) { return code == 0 || code == 3 || code == 5; }

// Calls visit(item) on every item of the tree in order (null items included) while it returns
// a good code; gives the first bad code, else the last code (0 when the tree is empty or null).
template <class Visit>
int ForTree(UTAVLTree* tree, Visit visit) {
  if (!tree) return 0;
  int result = 0;
  UTAVLTreeCursor cursor(*tree);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    result = visit(cursor.GetItem());
    if (!IsGood(result)) return result;
  }
  return result;
}

// The same over a list, front to back.
template <class Visit>
int ForList(UTList* list, Visit visit) {
  if (!list) return 0;
  int result = 0;
  for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    result = visit(cell->GetItem());
    if (!IsGood(result)) return result;
  }
  return result;
}

// The element of that name in a name-ordered tree, or null; logarithmic.
template <class T>
T* Find(UTAVLTree* tree, const UTString& name) {
  if (!tree) return nullptr;
  return static_cast<T*>(
      tree->LookForItem(OV3NamedElement::CompareToName, const_cast<UTString*>(&name)));
}

}  // namespace ov3cwalk
