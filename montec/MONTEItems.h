// MONTEItems: the items of a list or tree as a vector, in container order, for the generator's
// many walks (some stop early, some are read twice); null containers give no item.
#pragma once

#include <cstddef>
#include <vector>

#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"

inline std::vector<void*> MONTEItems(UTList* list) {
  std::vector<void*> items;
  if (!list)
    return items;
  items.reserve(static_cast<std::size_t>(list->GetItemNumber()));
  UTListCursor cursor(*list);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment())
    items.push_back(cursor.GetItem());
  return items;
}

inline std::vector<void*> MONTEItems(UTAVLTree* tree) {
  std::vector<void*> items;
  if (!tree)
    return items;
  items.reserve(static_cast<std::size_t>(tree->GetItemNumber()));
  UTAVLTreeCursor* cursor = tree->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    items.push_back(cursor->GetItem());
  delete cursor;
  return items;
}

// 0, 3 and 5 count as success wherever steps are chained.
inline bool MONTEIsGood(int result) { return result == 0 || result == 3 || result == 5; }
