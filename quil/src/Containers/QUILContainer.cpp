// QUILContainer: the generic algorithms shared by every container kind, written once on top of
// the virtual operations and a walking cursor.
#include "quil/src/Containers/QUILContainer.h"

#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Containers/QUILComparator.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"

namespace {

// Walks a container in its order and hands each item to visit, which answers false to stop.
// An allocation failure of the cursor (guardlint's build) visits nothing.
template <class Visit> void WalkItems(QUILContainer* container, Visit visit) {
  QUILCursor* cursor = container->NewCursor();
  if (!cursor)
    return;
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    if (!visit(cursor->GetItem()))
      break;
  }
  delete cursor;
}

// The same walk for an operation that inserts into `into`: when that is the walked container
// itself, a snapshot of its items is walked, so that the walk meets only the items it started
// with and ends.
template <class Visit>
void WalkItemsInto(QUILContainer* container, QUILContainer* into, Visit visit) {
  if (container != into) {
    WalkItems(container, visit);
    return;
  }
  QUILList snapshot;
  WalkItems(container, [&](void* x) {
    snapshot.InsertItem(x);
    return true;
  });
  WalkItems(&snapshot, visit);
}

} // namespace

void QUILContainer::DeleteWithItems(QUILDeleteFunction d) {
  DeleteItems(d);
  delete this;
}

bool QUILContainer::IsEmpty() {
  return GetNumberOfItems() == 0;
}

int QUILContainer::GetItemPosition(void* item) {
  int position = 0;
  int found = 0;
  WalkItems(this, [&](void* x) {
    ++position;
    if (x != item)
      return true;
    found = position;
    return false;
  });
  return found;
}

void* QUILContainer::SearchItem(QUILCompareFunction f, void* datum) {
  void* found = nullptr;
  WalkItems(this, [&](void* x) {
    if (f(x, datum) != 0)
      return true;
    found = x;
    return false;
  });
  return found;
}

void* QUILContainer::SearchItem(QUILComparator* c, void* datum) {
  void* found = nullptr;
  WalkItems(this, [&](void* x) {
    if (c->Compare(x, datum) != 0)
      return true;
    found = x;
    return false;
  });
  return found;
}

int QUILContainer::CountItems(QUILTestFunction t) {
  int count = 0;
  WalkItems(this, [&](void* x) {
    if (t(x))
      ++count;
    return true;
  });
  return count;
}

int QUILContainer::CountItems(QUILCompareFunction f, void* datum) {
  int count = 0;
  WalkItems(this, [&](void* x) {
    if (f(x, datum) == 0)
      ++count;
    return true;
  });
  return count;
}

int QUILContainer::CountItems(QUILComparator* c, void* datum) {
  int count = 0;
  WalkItems(this, [&](void* x) {
    if (c->Compare(x, datum) == 0)
      ++count;
    return true;
  });
  return count;
}

void QUILContainer::CollectItems(QUILContainer* into) {
  WalkItemsInto(this, into, [&](void* x) {
    into->InsertItem(x);
    return true;
  });
}

void QUILContainer::CollectItems(QUILTestFunction t, QUILContainer* into) {
  WalkItemsInto(this, into, [&](void* x) {
    if (t(x))
      into->InsertItem(x);
    return true;
  });
}

void QUILContainer::CollectItems(QUILCompareFunction f, void* datum, QUILContainer* into) {
  WalkItemsInto(this, into, [&](void* x) {
    if (f(x, datum) == 0)
      into->InsertItem(x);
    return true;
  });
}

void QUILContainer::CollectItems(QUILComparator* c, void* datum, QUILContainer* into) {
  WalkItemsInto(this, into, [&](void* x) {
    if (c->Compare(x, datum) == 0)
      into->InsertItem(x);
    return true;
  });
}

void QUILContainer::Apply(QUILActionFunction a, void* datum) {
  WalkItems(this, [&](void* x) {
    a(x, datum);
    return true;
  });
}

void QUILContainer::Apply(QUILComputationFunction g, void* datum, QUILContainer* into) {
  WalkItemsInto(this, into, [&](void* x) {
    void* result = g(x, datum);
    if (result)
      into->InsertItem(result);
    return true;
  });
}

void QUILContainer::InsertItems(QUILContainer* other) {
  other->CollectItems(this);
}

void QUILContainer::RemoveItems() {
  DeleteItems(QUILFunction::DoNothing);
}

void QUILContainer::RemoveItems(QUILContainer* other) {
  DeleteItems(other, QUILFunction::DoNothing);
}

void QUILContainer::RemoveItems(QUILCompareFunction f, void* datum) {
  DeleteItems(f, datum, QUILFunction::DoNothing);
}

void QUILContainer::RemoveItems(QUILComparator* c, void* datum) {
  DeleteItems(c, datum, QUILFunction::DoNothing);
}

void QUILContainer::DeleteItems(QUILContainer* other, QUILDeleteFunction d) {
  // Emptied from its front rather than walked, so that other may be this very container.
  while (!other->IsEmpty()) {
    int before = other->GetNumberOfItems();
    void* item = other->RemoveFirstItem();
    RemoveItem(item);
    d(item);
    if (other->GetNumberOfItems() >= before)
      break; // a container that cannot give up its first item would loop for ever
  }
}

void QUILContainer::CopyItems(QUILContainer* other, QUILCopyFunction c) {
  WalkItemsInto(other, this, [&](void* x) {
    InsertItem(c(x));
    return true;
  });
}

void QUILContainer::Add(QUILContainer* other) {
  if (other == this)
    return; // every item of a container is already in it
  WalkItems(other, [&](void* x) {
    if (!DoesContainItem(x))
      InsertItem(x);
    return true;
  });
}

void QUILContainer::Subtract(QUILContainer* other) {
  if (other == this) {
    RemoveItems();
    return;
  }
  WalkItems(other, [&](void* x) {
    RemoveItem(x);
    return true;
  });
}

void QUILContainer::Select(QUILContainer* other) {
  QUILCursor* cursor = NewCursor();
  if (!cursor)
    return;
  cursor->ResetOnFirstItem();
  while (!cursor->IsAfterLastItem()) {
    if (other->DoesContainItem(cursor->GetItem()))
      cursor->Increment();
    else
      cursor->RemoveItemAndIncrement();
  }
  delete cursor;
}

int QUILContainer::CountItemsOfUnion(QUILContainer* other) {
  int count = GetNumberOfItems();
  WalkItems(other, [&](void* x) {
    if (!DoesContainItem(x))
      ++count;
    return true;
  });
  return count;
}

int QUILContainer::CountItemsOfIntersection(QUILContainer* other) {
  int count = 0;
  WalkItems(other, [&](void* x) {
    if (DoesContainItem(x))
      ++count;
    return true;
  });
  return count;
}

int QUILContainer::CountItemsOfDifference(QUILContainer* other) {
  int count = 0;
  WalkItems(this, [&](void* x) {
    if (!other->DoesContainItem(x))
      ++count;
    return true;
  });
  return count;
}

bool QUILContainer::Contains(QUILContainer* other) {
  bool all = true;
  WalkItems(other, [&](void* x) {
    all = DoesContainItem(x);
    return all;
  });
  return all;
}

bool QUILContainer::DoesContainItems(QUILContainer* other) {
  return Contains(other);
}

bool QUILContainer::HasSameItems(QUILContainer* other) {
  return Contains(other) && other->Contains(this);
}
