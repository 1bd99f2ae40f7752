// KOVAContainer: the operations every container builds on its virtual interface.
#include "treegen/kova/KOVAContainer.h"

#include "treegen/kova/KOVACursor.h"
#include "treegen/kova/KOVAFunction.h"

// Builds bulk operations from the virtual insert, remove and cursor calls, so one kind of
// container can feed another.
void KOVAContainer::DeleteWithItems(void (*free)(void*)) {
  DeleteItems(free);
  delete this;
}

void KOVAContainer::RemoveItems() { DeleteItems(KOVAFunction::DoNothing); }

void KOVAContainer::InsertItems(KOVAContainer* source) {
  // Inserting a container into itself would change it while its own cursor walks it.
  if (source == nullptr || source == this) return;
  KOVACursor* cursor = source->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    InsertItem(cursor->GetItem());
  }
  delete cursor;
}

void KOVAContainer::DeleteItems(KOVAContainer* source, void (*free)(void*)) {
  if (source == nullptr || source == this) return;
  // Each turn shortens the source, which ends the loop. The item has left the source and been
  // removed from this container before it is freed.
  while (!source->IsEmpty()) {
    void* item = source->RemoveFirstItem();
    RemoveItem(item);
    if (free) free(item);
  }
}

void KOVAContainer::RemoveItems(KOVAContainer* source) {
  DeleteItems(source, KOVAFunction::DoNothing);
}
