// GTSSymbolSet: a set of symbols ordered by name.
#include "guardlint/src/Models/GTSSymbolSet.h"

#include <initializer_list>

#include "guardlint/src/Models/GTSSymbol.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILCursor.h"

namespace guardlint {

// Keeps symbols in a tree ordered by name, so walking two sets side by side is enough to compare
// them. A set is filled with AddSymbol or Union and may change until the model marks it
// registered; from then on its content is fixed.
GTSSymbolSet::GTSSymbolSet() : _symbols(nullptr), _registered(false) {
  QUILMemoryManager::TraceNew(this, "GTSSymbolSet");
  _symbols = new QUILAVLTree(GTSSymbol::CompareNames);
}

GTSSymbolSet::~GTSSymbolSet() {
  QUILMemoryManager::TraceDelete(this, "GTSSymbolSet");
  // Deletes the tree without its symbols, which belong to the model and may be in other sets.
  delete _symbols;
}

bool GTSSymbolSet::Contains(GTSSymbol* symbol) {
  return symbol != nullptr && _symbols->DoesContainItem(symbol);
}

bool GTSSymbolSet::Contains(GTSSymbolSet* other) {
  // A null set counts as empty and so is contained in any set.
  if (other == nullptr || other == this) return true;
  QUILCursor* cursor = other->_symbols->NewCursor();
  bool contained = true;
  // The walk stops at the first symbol that is not found here.
  for (cursor->ResetOnFirstItem(); contained && !cursor->IsAfterLastItem(); cursor->Increment()) {
    contained = Contains(static_cast<GTSSymbol*>(cursor->GetItem()));
  }
  delete cursor;
  return contained;
}

int GTSSymbolSet::GetNumberOfSymbols() { return _symbols->GetNumberOfItems(); }

QUILCursor* GTSSymbolSet::NewCursorOnSymbols() { return _symbols->NewCursor(); }

void GTSSymbolSet::AddSymbol(GTSSymbol* symbol) {
  // Symbols already present are skipped, so the count equals the number of distinct names.
  if (_registered || symbol == nullptr || Contains(symbol)) return;
  _symbols->InsertItem(symbol);
}

void GTSSymbolSet::RemoveSymbol(GTSSymbol* symbol) {
  if (_registered || symbol == nullptr) return;
  _symbols->RemoveItem(symbol);
}

// Walks both sets in name order and returns at the first difference. Zero means equal content,
// which is what lets the model find an identical set.
int GTSSymbolSet::Compare(GTSSymbolSet* other) {
  if (other == nullptr) return 1;
  QUILCursor* mine = _symbols->NewCursor();
  QUILCursor* theirs = other->_symbols->NewCursor();
  mine->ResetOnFirstItem();
  theirs->ResetOnFirstItem();
  int result = 0;
  while (result == 0) {
    bool mineEnded = mine->IsAfterLastItem();
    bool theirsEnded = theirs->IsAfterLastItem();
    if (mineEnded && theirsEnded) break;
    if (mineEnded) {
      // A set that runs out first sorts after the longer one: {a} against {a, b} gives 1, and the
      // reverse gives -1. The opposite signs keep the tree's order consistent.
      result = 1;
    } else if (theirsEnded) {
      result = -1;
    } else {
      result = static_cast<GTSSymbol*>(mine->GetItem())
                   ->CompareNames(static_cast<GTSSymbol*>(theirs->GetItem()));
      mine->Increment();
      theirs->Increment();
    }
  }
  delete mine;
  delete theirs;
  return result;
}

GTSSymbolSet* GTSSymbolSet::Union(GTSSymbolSet* set1, GTSSymbolSet* set2) {
  GTSSymbolSet* result = new GTSSymbolSet();
  // Null sets add nothing, and AddSymbol drops the symbols both sets share. The result is
  // unregistered and belongs to the caller.
  for (GTSSymbolSet* set : {set1, set2}) {
    if (set == nullptr) continue;
    QUILCursor* cursor = set->_symbols->NewCursor();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
      result->AddSymbol(static_cast<GTSSymbol*>(cursor->GetItem()));
    }
    delete cursor;
  }
  return result;
}

void GTSSymbolSet::Delete(void* set) { delete static_cast<GTSSymbolSet*>(set); }

int GTSSymbolSet::Compare(void* set, void* other) {
  return static_cast<GTSSymbolSet*>(set)->Compare(static_cast<GTSSymbolSet*>(other));
}

}  // namespace guardlint
