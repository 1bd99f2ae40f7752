// GTSInterpretationContext: an execution context holding one owned heap value per slot; the
// number of slots is fixed at construction. Every write forgets the settling mark and takes a
// new write stamp, so that the stepper knows when the state is still the one it last saw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "gtsengine/GTSExecutionContext.h"
#include "utility/UTVariant.h"

class UTAVLTree;

class GTSInterpretationContext : public GTSExecutionContext {
public:
  explicit GTSInterpretationContext(int count);
  ~GTSInterpretationContext() override;

  int GetValue(int index, UTVariant& value) override;
  int SetValue(int index, UTVariant const& value) override;
  int GetItemNumber() override;
  int Clone(GTSExecutionContext*& copy) override;
  int Clone(GTSInterpretationContext*& copy);
  bool IsEqual(GTSExecutionContext& other) override;
  int Compare(GTSExecutionContext& other, bool verbose) override;
  int GenerateName(UTString** name) override;

  // Every slot back to nil; 1 at the first missing slot.
  int Reset();
  // Sets to nil the slot of each element (GTSTypedElement) of the tree, in tree order; a null
  // element or an id without slot ends the walk with 1.
  int Reset(UTAVLTree& elements);

  // Direct access to a slot for writing, null when it does not exist; the value stays owned by
  // the context. Counts as a write.
  UTVariant* GetSlot(int index) const;
  // Direct read of a slot, null when it does not exist.
  UTVariant const* PeekSlot(int index) const {
    if (index < 0 || index >= m_Count) return nullptr;
    return &m_Slots[static_cast<std::size_t>(index)];
  }

  // The propagation plan whose result the slots hold (null: none known); any write clears it,
  // a clone keeps it.
  void const* GetSettledBy() const { return m_SettledBy; }
  void SetSettledBy(void const* plan) { m_SettledBy = plan; }
  // A stamp taken at the last write, unique among all contexts of the process.
  unsigned long long GetWriteStamp() const { return m_WriteStamp; }

  // Undo journal, for going back: after a mark, the first write of each slot saves its old
  // value, so that a mark costs what the writes after it change, not the size of the context.
  void Mark();
  // The values (and settling) of the last mark back, and the mark dropped: 0, 3 when none.
  int RestoreMark();
  // The same, appending the index of every slot written back to restored (a slot may come
  // twice), so that what was computed from the other slots can be kept.
  int RestoreMark(std::vector<int>& restored);
  // 0, or 3 when there is no mark.
  int DropOldestMark();
  void ClearMarks() { m_Marks.clear(); }
  int GetMarkNumber() const { return static_cast<int>(m_Marks.size()); }

  static void Free(void* context);

private:
  // A saved old value in 4 bytes: the slot above bit 3 and a kind below it (nil, false, true,
  // int, other). An int lies in ints, an "other" value (double, string, symbol, pointer, or a
  // slot beyond 2^29) with its slot in others, both in the order of the entries. A firing of a
  // large model saves many flow values per mark, nearly all Booleans.
  struct MarkPoint {
    unsigned long long serial;
    void const* settledBy;
    // A deque: growing it never copies what was saved so far. The rarer kinds in vectors,
    // which cost nothing until used.
    std::deque<std::uint32_t> saved;
    std::vector<int> ints;
    std::vector<std::pair<int, UTVariant>> others;
  };
  int Restore(std::vector<int>* restored);
  // A write of the slot (-1: of no slot in particular) is about to happen.
  void Written(int index) const;
  static void Save(MarkPoint& mark, int index, UTVariant const& value);

  // The slots, side by side; their number never changes, so their addresses stay.
  mutable std::vector<UTVariant> m_Slots;
  int m_Count;
  mutable void const* m_SettledBy = nullptr;
  mutable unsigned long long m_WriteStamp = 0;
  mutable std::deque<MarkPoint> m_Marks;
  // The serial of the mark that saved each slot last (0: none).
  mutable std::vector<unsigned long long> m_SavedIn;
  unsigned long long m_MarkSerial = 0;
};
