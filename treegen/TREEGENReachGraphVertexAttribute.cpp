// TREEGENReachGraphVertexAttribute: a reachable state with the event sets that reach it.
#include "treegen/TREEGENReachGraphVertexAttribute.h"

#include "gtscore/GTSEvent.h"
#include "gtsengine/GTSExecutionContext.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTBitSet.h"
#include "utility/UTList.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "utility/UTVariant.h"

// Ties one execution context, which identifies the state, to its graph vertex and to a growing
// tree of event sets. The attribute owns the context and the sets, while the vertex is only
// referred to. Sets come in through AddBitSet, which does not filter them, and ContainsBitSet
// tells whether a new one is already covered. The two compare callbacks order and search
// attributes by context alone, ignoring number, flag and sets.
TREEGENReachGraphVertexAttribute::TREEGENReachGraphVertexAttribute(int identifier,
                                                                   UTAdjacencyListVertex* vertex,
                                                                   GTSExecutionContext* context)
    : _identifier(identifier),
      _vertex(vertex),
      _context(context),
      _immediate(false),
      _bitSets(new UTAVLTree(UTBitSet::Compare)) {}

TREEGENReachGraphVertexAttribute::~TREEGENReachGraphVertexAttribute() {
  _bitSets->DeleteWithItems(UTBitSet::Free);
  delete _context;
}

// Stores the set even if ContainsBitSet would be true for it, so a caller that wants no redundant
// sets must ask first; larger sets stored earlier stay.
void TREEGENReachGraphVertexAttribute::AddBitSet(UTBitSet& set) { _bitSets->InsertItem(&set); }

bool TREEGENReachGraphVertexAttribute::ContainsBitSet(UTBitSet& set) const {
  UTAVLTreeCursor cursor(*_bitSets);
  // Inclusion is not the tree's order, so the sets are scanned one by one. With {1} stored, {1,3}
  // gives true; with only {1,3} stored, {1} gives false.
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    if (set.Dominates(*static_cast<UTBitSet*>(cursor.GetItem()))) return true;
  }
  return false;
}

void TREEGENReachGraphVertexAttribute::GetBitSetsAsAList(UTList& list) const {
  _bitSets->CollectItems(list);
}

void TREEGENReachGraphVertexAttribute::Dump(UTArray& events, UTTextWriter& writer) const {
  writer.Write(UTString("State "));
  writer.Write(UTString::ToString(_identifier));
  if (_immediate) writer.Write(UTString(" immediate "));
  writer.Write(UTString(" : ( "));
  int values = _context ? _context->GetItemNumber() : 0;
  for (int i = 0; i < values; ++i) {
    UTVariant value;
    // A value that cannot be read prints as nothing, but the spacing after it is still written.
    if (_context->GetValue(i, value) == 0) writer.Write(value.ToString());
    writer.Write(UTString("  "));
  }
  writer.Write(UTString(") :\n"));
  UTAVLTreeCursor cursor(*_bitSets);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    UTBitSet* set = static_cast<UTBitSet*>(cursor.GetItem());
    writer.Write(UTString("  "));
    // Bit i is matched with slot i of the events, and a clear bit puts "-" before the name: events
    // a, b, c with bits 0 and 2 set give "  a  -b  c  ".
    for (int i = 0; i < set->GetBitNumber(); ++i) {
      GTSEvent* event = static_cast<GTSEvent*>(events.GetCell(i));
      if (event) {
        if (!set->Test(i)) writer.Write(UTString("-"));
        writer.Write(event->GetName());
      }
      writer.Write(UTString("  "));
    }
    writer.Write(UTString("\n"));
  }
  writer.Write(UTString("\n"));
}

int TREEGENReachGraphVertexAttribute::CompareByExecutionContext(void* a, void* b) {
  if (!a) return b ? -1 : 0;
  if (!b) return 1;
  return GTSExecutionContext::Compare(
      static_cast<TREEGENReachGraphVertexAttribute*>(a)->_context,
      static_cast<TREEGENReachGraphVertexAttribute*>(b)->_context, false);
}

// Applies the same context comparison as CompareByExecutionContext, so attributes ordered by that
// one can be searched without building an attribute for the key.
int TREEGENReachGraphVertexAttribute::CompareToExecutionContext(void* attribute, void* context) {
  if (!attribute) return -1;
  if (!context) return 1;
  return GTSExecutionContext::Compare(
      static_cast<TREEGENReachGraphVertexAttribute*>(attribute)->_context,
      static_cast<GTSExecutionContext*>(context), false);
}

void TREEGENReachGraphVertexAttribute::Free(void* attribute) {
  delete static_cast<TREEGENReachGraphVertexAttribute*>(attribute);
}
